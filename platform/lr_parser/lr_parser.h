// CLrParser: an LALR(1) parser driven by a CLrTable over the tokens of a
// CDfaLexer, with the generator's error recovery.
//
// A subclass supplies the actions: StackElement makes the elements the
// parser pushes (every element on the stack comes from it, so a subclass
// may cast them back to its own type), Reduce builds the element of a
// reduced production from the elements being reduced (1-based through
// ElementFromProduction), and Error is called on each syntax error met
// outside recovery.
//
// Elements dropped from the stack are kept for reuse until the parser is
// destroyed: a StackElement may hand one out again (TakeSpareElement), so
// that a parse does not allocate an element per token and reduction. An
// element therefore stays valid while the parser lives, but its contents
// change once it is handed out again.
//
// Recovery: after a syntax error the parser pops states until one shifts
// the error terminal and shifts it; when the next token fits nowhere it is
// dropped, until three tokens have been shifted without error. The parse
// gives up when the stack empties or the end of the input does not fit.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/lr_parser/dfa_lexer.h"
#include "platform/lr_parser/lr_table.h"

namespace lr_parser {

class CLrStackElement {
  public:
    virtual ~CLrStackElement() = default;

    uint32_t state = 0;
    // Set for a shifted token (not for the end of input or the error
    // terminal): its text and where it lies in the input. The text views
    // the lexer's input, valid until that input changes.
    bool hasLexeme = false;
    CLexeme lexeme;
    std::u16string_view lexemeText;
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
    // A new element without lexeme or text; the kit's version reuses a
    // dropped element when there is one.
    virtual std::unique_ptr<CLrStackElement> StackElement();
    // A syntax error in `state` on `token`; the result says whether the
    // parse goes on. The kit's version returns Recover().
    virtual bool Error(uint32_t state, int32_t token);
    // The element of the left-hand side of `rule` (of `size` elements).
    // The kit's version returns StackElement().
    virtual std::unique_ptr<CLrStackElement> Reduce(uint32_t rule, uint32_t size);

    // The recovery described above; false when the parse must give up.
    bool Recover();
    // Element `index` (1-based) of the production being reduced; null
    // outside a reduction or past its size.
    CLrStackElement* ElementFromProduction(uint32_t index) const {
        if (!m_reducing || index < 1 || index > m_reduceSize) return nullptr;
        return m_stack[m_stack.size() - m_reduceSize + index - 1].get();
    }
    // An element dropped from the stack earlier, its kit fields reset (the
    // fields of a subclass keep their values), or null when there is none.
    std::unique_ptr<CLrStackElement> TakeSpareElement() {
        if (m_spare.empty()) return nullptr;
        std::unique_ptr<CLrStackElement> element = std::move(m_spare.back());
        m_spare.pop_back();
        element->state = 0;
        element->hasLexeme = false;
        element->lexeme = CLexeme();
        element->lexemeText = {};
        return element;
    }

  private:
    void ReadLookahead();
    // Moves the top `count` elements of the stack to the spare elements.
    void Drop(size_t count);

    CDfaLexer* m_lexer;
    const CLrTable* m_table;
    // Per state: whether its action depends on the next token.
    std::vector<bool> m_needsLookahead;
    std::vector<std::unique_ptr<CLrStackElement>> m_stack;
    std::vector<std::unique_ptr<CLrStackElement>> m_spare;
    uint32_t m_reduceSize = 0;
    bool m_reducing = false;
    bool m_haveLookahead = false;
    bool m_atEnd = false;
    CLexeme m_lookahead;
    int m_errorStatus = 0;
};

}  // namespace lr_parser
