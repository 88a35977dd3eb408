// CDfaLexer: cuts a UTF-16 text into tokens with a CDfaTable, taking the
// longest match and, among equal lengths, the rule the table accepts.
//
// Each UTF-16 unit reaches the automaton as its Windows-1252 byte; a space
// separator the code page lacks (platform/blank_units.h) as a space, the
// line and paragraph separators as a line feed; any
// other unit the code page lacks (and U+0000) as 0x81, which the grammars
// treat as a letter. Offsets and lengths count UTF-16 units of the input text.
#pragma once

#include <cstdint>
#include <string>

#include "platform/lr_parser/dfa_table.h"

namespace lr_parser {

// The input of a lexer: a text and the position reached in it.
class CLexStringConsumer {
  public:
    explicit CLexStringConsumer(std::u16string text) : m_text(std::move(text)) {}
    virtual ~CLexStringConsumer() = default;

    const std::u16string& Text() const { return m_text; }
    size_t Position() const { return m_position; }
    void SetPosition(size_t position) { m_position = position; }

  private:
    std::u16string m_text;
    size_t m_position = 0;
};

// A token: its number in the parser table, its first unit and its length.
struct CLexeme {
    int32_t token = 0;
    int32_t offset = 0;
    int32_t length = 0;
};

class CDfaLexer {
  public:
    // Both must outlive the lexer (or until SetConsumer gives another
    // input).
    CDfaLexer(CLexStringConsumer& input, const CDfaTable& table)
        : m_input(&input), m_table(&table) {}

    void SetConsumer(CLexStringConsumer& input) { m_input = &input; }
    CLexStringConsumer& Consumer() const { return *m_input; }
    const CDfaTable& Table() const { return *m_table; }

    // The next token after the input's position, passing over the texts of
    // skipped rules; false at the end of the input. Throws
    // CParserKitException when no rule matches at a position.
    bool Next(CLexeme* lexeme);

    // The byte a UTF-16 unit stands for.
    static uint8_t ByteOf(char16_t unit);

  private:
    CLexStringConsumer* m_input;
    const CDfaTable* m_table;
};

}  // namespace lr_parser
