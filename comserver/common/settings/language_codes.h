// The language codes the program lists: 19 primary languages and 34
// secondary ones, as two-letter UTF-16 codes in a fixed order.
//
// The lists are filled once, on first use; concurrent first users wait for
// the one filling. They never change afterwards and live until the process
// ends, so the references below stay valid.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace comserver {

// Fills the lists unless they are filled already.
void FillLanguageCodeLists();

// "en", "ar", "zh", "nl", "fa", "fr", "de", "he", "id", "it", "ja", "ko",
// "pl", "pt", "ru", "es", "tl", "tr", "uk".
const std::vector<std::u16string>& PrimaryLanguageCodes();
// "af", "sq", "be", "bg", "ca", "hr", "cs", "da", "et", "fi", "gl", "el",
// "ht", "hi", "hu", "is", "ga", "lv", "lt", "mk", "ms", "ml", "mt", "no",
// "ro", "sr", "sk", "sl", "sw", "sv", "th", "vi", "cy", "yi".
const std::vector<std::u16string>& SecondaryLanguageCodes();
// The secondary codes followed by the primary ones.
const std::vector<std::u16string>& AllLanguageCodes();

// A copy of AllLanguageCodes when `all` is true, else of
// SecondaryLanguageCodes.
std::vector<std::u16string> GetLanguageCodes(bool all);
std::vector<std::u16string> GetPrimaryLanguageCodes();
// True when `code` equals (exactly) a code of the list GetLanguageCodes(all)
// returns.
bool IsListedLanguageCode(std::u16string_view code, bool all);

}  // namespace comserver
