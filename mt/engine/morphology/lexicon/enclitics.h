// The enclitic pronoun tables of the Romance source languages
// (enclitics.cpp): the pronoun groups a verb may end with, as they end the
// folded, upper-cased word, and the pronoun text handed back for each.
// Texts are Windows-1252; the row order is the search order.
#pragma once

#include <cstdint>
#include <span>

namespace MTBase {

inline constexpr uint16_t kNoEncliticFallback = 0xFFFF;

struct CEncliticRow {
    const char* surface;
    const char* expansion;
    int32_t twoPronouns;  // the group holds two pronouns
    uint16_t fallback;    // Spanish: the row tried next when this one fails
};

std::span<const CEncliticRow> FrenchEncliticTable();
std::span<const CEncliticRow> ItalianEncliticTable();
std::span<const CEncliticRow> SpanishEncliticTable();
std::span<const CEncliticRow> PortugueseEncliticTable();

}  // namespace MTBase
