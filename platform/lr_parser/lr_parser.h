// CLrParser: an LALR(1) parser driven by a CLrTable over the tokens of a
// CDfaLexer, with the generator's error recovery.
//
// The lexer cuts the whole input before the parse starts, so that its
// loop runs on its own rather than between reductions; a lexer exception
// is kept and thrown when the parse reaches the place where it arose.
//
// The stack holds its elements by value. A shifted token's element has its
// lexeme, and its text is the token's span of the input; every other
// element starts with an empty text. A subclass supplies the actions:
// Reduce fills the element of a reduced production (its state is the
// kit's) from the elements being reduced (1-based through
// ElementFromProduction), and Error is called on each syntax error met
// outside recovery.
//
// Recovery: after a syntax error the parser pops states until one shifts
// the error terminal and shifts it; when the next token fits nowhere it is
// dropped, until three tokens have been shifted without error. The parse
// gives up when the stack empties or the end of the input does not fit.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "platform/lr_parser/dfa_lexer.h"
#include "platform/lr_parser/lr_table.h"

namespace lr_parser {

// A piece of text: `length` units from `offset` of the lexer's input. A
// grammar may mark spans of texts it keeps for itself in their offsets.
struct CTextSpan {
    uint32_t offset = 0;
    uint32_t length = 0;
};

struct CLrStackElement {
    uint32_t state = 0;
    // Set for a shifted token (not for the end of input or the error
    // terminal).
    bool hasLexeme = false;
    CLexeme lexeme;
    CTextSpan text;
};

class CLrParser {
  public:
    // `lexer` and `table` must outlive the parser. Throws
    // CParserKitException when the lexer's table names a token the parser
    // table lacks.
    CLrParser(CDfaLexer& lexer, const CLrTable& table);
    virtual ~CLrParser() = default;
    CLrParser(const CLrParser&) = delete;
    CLrParser& operator=(const CLrParser&) = delete;

    // Drops the stack and the look-ahead of a previous parse.
    void Reset();
    // Parses the lexer's input from its position. True when the input is
    // accepted, false when recovery gives up. Exceptions of the lexer and
    // of the actions pass through; CParserKitException when the table
    // leads outside the stack.
    bool Parse();

    CDfaLexer& Lexer() const { return *m_lexer; }
    const CLrTable& Table() const { return *m_table; }

  protected:
    // A syntax error in `state` on `token`; the result says whether the
    // parse goes on. The kit's version returns Recover().
    virtual bool Error(uint32_t state, int32_t token);
    // Fills `made`, the element of the left-hand side of `rule` (of `size`
    // elements), which starts empty. The kit's version leaves it so.
    virtual void Reduce(uint32_t rule, uint32_t size, CLrStackElement& made);

    // The recovery described above; false when the parse must give up.
    bool Recover();
    // Element `index` (1-based) of the production being reduced; null
    // outside a reduction or past its size. A reduction may change it: it
    // is dropped when the reduction ends.
    CLrStackElement* ElementFromProduction(uint32_t index) {
        if (!m_reducing || index < 1 || index > m_reduceSize) return nullptr;
        return &m_stack[m_depth - m_reduceSize + index - 1];
    }
    // The text of a span of the lexer's input.
    std::u16string_view InputText(const CTextSpan& span) const {
        return std::u16string_view(m_lexer->Consumer().Text()).substr(span.offset, span.length);
    }

  private:
    // An entry of m_stateActions: the state's action depends on the next
    // token.
    static constexpr int32_t kByLookahead = 0;

    // Cuts the input into m_tokens, keeping a lexer exception in m_lexError.
    void CutTokens();
    // Points m_lookahead at the next token, or at the end of the input.
    void ReadLookahead() {
        if (m_nextToken < m_tokens.size()) {
            m_lookahead = &m_tokens[m_nextToken++];
            m_atEnd = false;
            m_haveLookahead = true;
        } else {
            ReadEnd();
        }
    }
    void ReadEnd();
    // Puts an element with `state` and nothing else on the stack.
    void Push(uint32_t state) {
        if (m_depth == m_stack.size()) m_stack.resize(2 * m_depth + 16);
        m_stack[m_depth++] = CLrStackElement{state, false, CLexeme(), CTextSpan()};
    }

    CDfaLexer* m_lexer;
    const CLrTable* m_table;
    // The table's actions with the default reductions filled in: per state
    // and terminal a shift, a reduction or kErrorAction.
    std::vector<int32_t> m_actions;
    // Per state: kByLookahead, or the one action it takes whatever comes
    // next.
    std::vector<int32_t> m_stateActions;
    // The stack is m_stack's first m_depth elements; the vector keeps its
    // size from parse to parse.
    std::vector<CLrStackElement> m_stack;
    size_t m_depth = 0;
    uint32_t m_reduceSize = 0;
    bool m_reducing = false;
    bool m_haveLookahead = false;
    bool m_atEnd = false;
    // The look-ahead: a token of m_tokens, or m_end.
    const CLexeme* m_lookahead = &m_end;
    CLexeme m_end;
    std::vector<CLexeme> m_tokens;
    size_t m_nextToken = 0;
    std::exception_ptr m_lexError;
    int m_errorStatus = 0;
};

}  // namespace lr_parser
