/*
 * Cuts UTF-16 text into lexemes with a table-driven automaton. Each unit is first mapped to one
 * byte, which keeps the transition table small, and the longest match wins. The read position
 * lives in the input object, so each call resumes where the previous one stopped.
 */
#include "platform/lr_parser/dfa_lexer.h"

#include <array>

#include "platform/blank_units.h"
#include "platform/code_page_tables.h"
#include "platform/lr_parser/parser_kit_exception.h"

namespace lr_parser {

namespace {

// Given to units without a byte of their own, NUL included.
constexpr uint8_t kLackingByte = 0x81;

const std::array<uint8_t, 0x10000>& UnitBytes() {
    static const std::array<uint8_t, 0x10000> bytes = [] {
        std::array<uint8_t, 0x10000> map;
        map.fill(kLackingByte);
        for (int b = 1; b < 0x80; ++b) map[b] = static_cast<uint8_t>(b);
        for (int b = 0xA0; b < 0x100; ++b) map[b] = static_cast<uint8_t>(b);
        for (int i = 0; i < 0x20; ++i) {
            map[platform::kWindows1252Upper[i]] = static_cast<uint8_t>(0x80 + i);
        }
        // Wider blanks become a plain newline or space, so token rules need to know only those
        // two.
        for (int u = 0x100; u < 0x10000; ++u) {
            const auto unit = static_cast<char16_t>(u);
            if (platform::IsBlankUnit(unit)) map[u] = platform::IsLineBreakUnit(unit) ? '\n' : ' ';
        }
        return map;
    }();
    return bytes;
}

}  // namespace

uint8_t CDfaLexer::ByteOf(char16_t unit) {
    return UnitBytes()[unit];
}

bool CDfaLexer::Next(CLexeme* lexeme) {
    const std::array<uint8_t, 0x10000>& bytes = UnitBytes();
    const std::u16string& text = m_input->Text();
    const CDfaTable& table = *m_table;
    size_t position = m_input->Position();
    while (position < text.size()) {
        uint32_t state = table.start;
        size_t matchEnd = position;
        uint32_t rule = 0;
        for (size_t i = position; i < text.size(); ++i) {
            state = table.Next(state, bytes[text[i]]);
            if (state == 0) break;
            // Scanning goes on after a match, so a longer one can replace it; if none follows, the
            // text read beyond it is scanned again.
            if (table.accepts[state] != 0) {
                matchEnd = i + 1;
                rule = table.accepts[state];
            }
        }
        if (rule == 0) {
            throw CParserKitException("lexer: no token matches at offset " +
                                      std::to_string(position));
        }
        const size_t start = position;
        position = matchEnd;
        // Moved before the skip check, so skipped text counts as consumed.
        m_input->SetPosition(position);
        // Rules count from 1 because 0 means no match.
        const int32_t token = table.tokens[rule - 1];
        if (token == CDfaTable::kSkip) continue;
        lexeme->token = token;
        lexeme->offset = static_cast<int32_t>(start);
        lexeme->length = static_cast<int32_t>(matchEnd - start);
        return true;
    }
    return false;
}

}  // namespace lr_parser
