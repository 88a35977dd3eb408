// Display names of the languages the program knows, in eight user-interface
// languages, and the conversions between codes and names.
//
// Every name is UTF-8 text, returned exactly as the table holds it. The
// spellings are the program's own; clients show them as they are and send
// them back, so they are matched byte for byte.
//
// All operations are pure functions of their arguments and of the message
// language in force on the calling thread (message_language.h), which each
// call reads once. They take no lock and report no errors: a text that is
// not in the table comes back unchanged, so an empty text gives an empty one.
#pragma once

#include <span>
#include <string>

#include "comserver/common/exceptions/message_language.h"

namespace comserver {

// The columns of the localized tables, in table order.
enum class NameColumn {
    kEnglish,
    kChinese,
    kDutch,
    kFrench,
    kGerman,
    kItalian,
    kPortuguese,
    kSpanish,
};
inline constexpr int kNameColumnCount = 8;

// The column a message language reads: Chinese, Dutch, French, German,
// Italian, Portuguese and Spanish their own, every other kind English.
NameColumn NameColumnOf(MessageLanguage kind);

struct LanguageDisplayName {
    const char* code;                     // two lower-case letters, or "zh_s" / "zh_t"
    const char* names[kNameColumnCount];  // indexed by NameColumn
};

// The 57 languages in their fixed order. Codes are unique, and so is every
// name within its column; the table lives as long as the program.
std::span<const LanguageDisplayName> LanguageDisplayNameTable();

// The name of `code` in `column`; `code` itself when it is not in the table.
std::string LanguageNameInColumn(const std::string& code, NameColumn column);

// The English name of `code`, whatever the message language.
std::string LanguageCodeToEnglishName(const std::string& code);

// The code of an English name, whatever the message language.
std::string EnglishNameToLanguageCode(const std::string& name);

// The name of `code` in the column of the message language.
std::string GetLocalizedLanguageName(const std::string& code);

// The code whose name in the column of the message language is `name`; only
// that column is searched.
std::string LocalizedNameToLanguageCode(const std::string& name);

// GetLocalizedLanguageName of the code converted to the program's narrow
// text.
std::string GetLocalizedLanguageNameFromWide(const std::u16string& code);

// A copy of `text`.
std::string CopyNarrowText(const std::string& text);

}  // namespace comserver
