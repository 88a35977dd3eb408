/*
 * Builds the display name of a language pair from a pattern and two language names. The forms that
 * take a pair text or wide codes first reduce their input to two narrow codes and then call
 * GetLocalizedPairName, while the plain joiners use neither the table nor the message language.
 */
#include "comserver/common/names/language_pair_names.h"

#include <utility>

#include "comserver/common/exceptions/message_language.h"
#include "comserver/common/names/language_display_names.h"
#include "comserver/common/text/text_conversion.h"
#include "comserver/common/text/text_utilities.h"

namespace comserver {
namespace {

// Indexed by NameColumn. Dutch reads the English words with its own names.
constexpr const char* kPairPatterns[kNameColumnCount] = {
    "<1> to <2>",   "<1>到<2>",     "<1> to <2>",   "<1> à <2>",
    "<1> nach <2>", "Da <1> a <2>", "<1> para <2>", "<1> a <2>",
};

}  // namespace

std::string GetLocalizedPairName(const std::string& source, const std::string& target) {
    // Read once, so that the pattern and both names come from the same column.
    const NameColumn column = NameColumnOf(GetMessageLanguage());
    std::string targetName = LanguageNameInColumn(target, column);
    std::string sourceName = LanguageNameInColumn(source, column);
    // Both names go in with one call; filling the places one after the other could replace a "<2>"
    // that came from the source name.
    return FormatPlaceholders(kPairPatterns[static_cast<int>(column)],
                              {std::move(sourceName), std::move(targetName)});
}

void SplitLanguagePair(const std::string& pair, std::string* source, std::string* target) {
    if (source != nullptr) {
        const size_t first = pair.find(' ');
        if (first != std::string::npos) *source = pair.substr(0, first);
    }
    if (target != nullptr) {
        const size_t last = pair.rfind(' ');
        // When the space is the last character, last + 1 equals the length, and substr gives an
        // empty text instead of throwing.
        if (last != std::string::npos) *target = pair.substr(last + 1);
    }
}

std::string GetLocalizedPairNameFromText(const std::string& pair) {
    // Both start empty and stay so when `pair` has no space: "en" gives " to " in English, not
    // "en".
    std::string source;
    std::string target;
    SplitLanguagePair(pair, &source, &target);
    return GetLocalizedPairName(source, target);
}

std::string GetLocalizedPairNameFromWide(const std::u16string& source,
                                         const std::u16string& target) {
    return GetLocalizedPairName(WideToNarrowAcp(source), WideToNarrowAcp(target));
}

std::string FormatLanguagePairNameNarrow(const std::string& first, const std::string& second) {
    return first + " to " + second;
}

std::u16string FormatLanguagePairName(const std::u16string& first, const std::u16string& second) {
    return first + u" to " + second;
}

}  // namespace comserver
