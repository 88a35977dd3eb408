// The process-wide registry of per-language syntax lists.
//
// Each language's lists come from the program resource of type "SYTX" named
// "kSyntax_" + code (names match without regard to case). Its stored form is
// UTF-16LE text that begins with the mark FF FE, lines ending in CR LF. Lists
// stand in sections "<TAG>" ... "</TAG>"; text outside them is ignored:
//
//   WHITESPACE PUNCTUATION LEFTBRACKET RIGHTBRACKET QUOTES SENTENCEBEGIN
//   SENTENCEEND ABBREVIATIONSIGN CONTRACTIONSIGN   character sets
//   ABBREVIATIONS                                  strings
//
// Each entry is written "entry", (a double quote, the entry, a double quote
// and a comma); the double quote itself is """,. A character entry of one
// unit stands for that unit; a longer one is "0x" and hexadecimal digits.
// A resource that is missing, shorter than 2 bytes or without the mark
// counts as missing: the English lists stand in for it.
//
// Lists are loaded on first request and kept until the process ends; the
// references returned stay valid that long. Any thread may call.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "comserver/common/scanner/syntax_lists.h"

namespace comserver {

// The abbreviations of the lists requested as "en", or null before those are
// loaded. Languages whose own list is empty use it.
const AbbreviationList* EnglishAbbreviations();

// The body of the first "<tag>" section of `text`, empty when the opening or
// closing tag is missing.
std::u16string_view ExtractSection(std::u16string_view text, std::u16string_view tag);

class SyntaxRegistry {
  public:
    static SyntaxRegistry& Instance();

    // The lists of `language`, loaded on first request.
    const SyntaxLists& GetSyntax(const std::string& language);
    // Loads the lists of every known language, once.
    void LoadAll();

    // The text of the resource of `language`, empty when it is missing.
    static std::u16string LoadSyntaxText(std::string_view language);
    // Fills `lists` from a resource text.
    static void ParseLists(std::u16string_view text, SyntaxLists* lists);
    static void ParseCharacterSet(std::u16string_view section, SyntaxLists::CharacterSet* set);
    static void ParseAbbreviations(std::u16string_view section, AbbreviationList* list);

    // The number of languages loaded so far.
    std::size_t Size();

  private:
    SyntaxRegistry() = default;

    std::mutex m_mutex;
    std::map<std::string, std::unique_ptr<SyntaxLists>> m_lists;
    bool m_loadedAll = false;
};

}  // namespace comserver
