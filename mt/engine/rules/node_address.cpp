#include "mt/engine/rules/node_address.h"

#include <string>

namespace MTBase {
namespace {

// Part-of-speech names of the trace text (their own numbering, fixed by the
// stored procedure images).
constexpr const char* kTracePartOfSpeechNames[] = {
    "Unknown",       "Noun",          "Pronoun",       "Verb",        "Adjective", "Adverb",
    "Preposition",   "Conjunction",   "Demonstrative", "Article",     "Relative",  "Phrase",
    "PossAdjective", "Interrogative", "Note",          "Quantifier",  "Title",     "Pers Pronoun",
    "Prefix",        "Suffix",        "Intensifier",   "Grammatical",
};
constexpr uint8_t kTracePartOfSpeechCount =
    sizeof(kTracePartOfSpeechNames) / sizeof(kTracePartOfSpeechNames[0]);

// "[First].", "[Last]." or "[n]." for a pair or translation index; empty for
// 0 and other values.
std::string IndexText(int32_t index) {
    if (index > 0) return "[" + std::to_string(index) + "].";
    if (index == kNodeAddressFirst) return "[First].";
    if (index == kNodeAddressLast) return "[Last].";
    return std::string();
}

}  // namespace

CNodeAddress::CNodeAddress(int32_t side, const CNodePath& path, uint8_t part, int32_t pairIndex,
                           int32_t translationIndex, uint8_t nameIndex)
    : path(path),
      part(part),
      side(side),
      pairIndex(pairIndex),
      translationIndex(translationIndex),
      nameIndex(nameIndex) {}

CStrDyn CNodeAddress::Format() const {
    const CStrDyn pathText = path.Format();
    std::string text(pathText.GetText(), pathText.GetLength());
    if (!text.empty()) text += '.';

    if (part == kNodeAddressPrimary) text += "Primary.";
    if (part == kNodeAddressReferents) text += "Referents.";

    const std::string pair = IndexText(pairIndex);
    if (!pair.empty()) text += "CPair" + pair;

    if (translationIndex == kNodeAddressByName) {
        // A number beyond the table prints as the first name, "Unknown".
        const uint8_t pos = nameIndex < kTracePartOfSpeechCount ? nameIndex : 0;
        text += std::string("Trans[") + kTracePartOfSpeechNames[pos] + "].";
    } else {
        const std::string translation = IndexText(translationIndex);
        if (!translation.empty()) text += "Trans" + translation;
    }

    text += side != 0 ? "Target." : "Source.";
    text.pop_back();
    return CStrDyn(text.data(), static_cast<uint32_t>(text.size()));
}

}  // namespace MTBase
