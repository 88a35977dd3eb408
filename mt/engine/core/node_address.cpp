#include "mt/engine/core/node_address.h"

namespace MTBase {
namespace {

// Part-of-speech names of the trace text, by the address's name index. From
// 14 on they do not follow the engine's part-of-speech numbers (14 is "Note"
// here); traces and listings print them as they are.
constexpr const char* kTracePartOfSpeechNames[] = {
    "Unknown",       "Noun",          "Pronoun",       "Verb",        "Adjective", "Adverb",
    "Preposition",   "Conjunction",   "Demonstrative", "Article",     "Relative",  "Phrase",
    "PossAdjective", "Interrogative", "Note",          "Quantifier",  "Title",     "Pers Pronoun",
    "Prefix",        "Suffix",        "Intensifier",   "Grammatical",
};
constexpr uint8_t kTracePartOfSpeechCount =
    sizeof(kTracePartOfSpeechNames) / sizeof(kTracePartOfSpeechNames[0]);

// Appends name and "[First].", "[Last]." or "[n]." for a pair or translation
// index; nothing for 0 and other values.
void AppendIndex(CStrDyn& text, const char* name, int32_t index) {
    if (index <= 0 && index != kNodeAddressFirst && index != kNodeAddressLast) return;
    text.Append(name);
    if (index > 0) {
        text.AppendChar('[');
        text.Append(CStrDyn::ConstructFromLong(index));
        text.Append("].");
    } else {
        text.Append(index == kNodeAddressFirst ? "[First]." : "[Last].");
    }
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
    CStrDyn text = path.Format();
    if (text.GetLength() > 0) text.AppendChar('.');

    if (part == kNodeAddressPrimary) text.Append("Primary.");
    if (part == kNodeAddressReferents) text.Append("Referents.");

    AppendIndex(text, "CPair", pairIndex);

    if (translationIndex == kNodeAddressByName) {
        // A number beyond the table prints as the first name, "Unknown".
        const uint8_t pos = nameIndex < kTracePartOfSpeechCount ? nameIndex : 0;
        text.Append("Trans[");
        text.Append(kTracePartOfSpeechNames[pos]);
        text.Append("].");
    } else {
        AppendIndex(text, "Trans", translationIndex);
    }

    text.Append(side != 0 ? "Target" : "Source");
    return text;
}

static_assert(kNodeAddressFirst == kPartFirst && kNodeAddressLast == kPartLast);
static_assert(kNodeAddressFirst == kAlternativeFirst && kNodeAddressLast == kAlternativeLast &&
              kNodeAddressByName == kAlternativesOfPos && kNodeAddressNone == kAlternativesAll);

}  // namespace MTBase
