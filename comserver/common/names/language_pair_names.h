// Display names of language pairs ("English to French" in English,
// "Englisch nach Französisch" in German) and the plain "to" joiners.
//
// Results are UTF-8. The localized operations read the message language of
// the calling thread once per call: one kind picks the pair's pattern and
// both names. Nothing is reported: a code that is not in the language table
// appears unchanged.
#pragma once

#include <string>

namespace comserver {

// The pair pattern of the message language filled with the name of
// `source` (GetLocalizedLanguageName) in the first place and that of
// `target` in the second. English and every kind without its own pattern
// read "<1> to <2>".
std::string GetLocalizedPairName(const std::string& source, const std::string& target);

// Splits a pair text such as "en fr". `source`, when given, receives the text
// before the first space; `target`, when given, the text after the last
// space; text between them goes to neither. Without a space an output keeps
// its former value.
void SplitLanguagePair(const std::string& pair, std::string* source, std::string* target);

// GetLocalizedPairName of the two codes split from `pair`; a code missing
// from the text is empty.
std::string GetLocalizedPairNameFromText(const std::string& pair);

// GetLocalizedPairName of the codes converted to the program's narrow text.
std::string GetLocalizedPairNameFromWide(const std::u16string& source,
                                         const std::u16string& target);

// "<first> to <second>" in every message language.
std::string FormatLanguagePairNameNarrow(const std::string& first, const std::string& second);
std::u16string FormatLanguagePairName(const std::u16string& first, const std::u16string& second);

}  // namespace comserver
