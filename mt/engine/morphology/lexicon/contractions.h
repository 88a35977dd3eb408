// The constant word tables of the contraction split (contractions.cpp):
// the Italian preposition-article contractions and the Italian elided
// number and adjective forms. Texts are Windows-1252; the row order is the
// search order.
#pragma once

#include <span>

namespace MTBase {

// {expansion, surface}, each stored with a blank on both sides (" a il ",
// " al "); the split compares and cuts the texts without them.
struct CItalianContraction {
    const char* expansion;
    const char* surface;
};
std::span<const CItalianContraction> ItalianContractionTable();

// {surface, expansion}: an elided word and the word it stands for.
struct CItalianElision {
    const char* surface;
    const char* expansion;
};
std::span<const CItalianElision> ItalianElisionTable();

}  // namespace MTBase
