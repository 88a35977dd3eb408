// CLrParser: an LALR(1) parser driven by a CLrTable over the tokens of a
// CDfaLexer, with the generator's error recovery.
//
// The lexer cuts the input a batch of tokens at a time, so that its loop
// runs on its own rather than between reductions while the units and
// tokens the parse reads are still in the cache; a lexer exception is kept
// and thrown when the parse reaches the place where it arose.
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

#include <array>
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

// 32 bytes: an element is cleared and filled in two halves, whose parts
// are read back at once without waiting for overlapping stores, and the
// stack is indexed by a shift.
struct alignas(8) CLrStackElement {
    uint32_t state = 0;
    // Set for a shifted token (not for the end of input or the error
    // terminal).
    bool hasLexeme = false;
    CLexeme lexeme;
    CTextSpan text;
};
static_assert(sizeof(CLrStackElement) == 32);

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
    // Parse() with the reductions of `Grammar`, this parser's class: when
    // its Reduce is final they are called directly. `Grammar` befriends the
    // kit when its Reduce is not public.
    template <typename Grammar>
    bool ParseWith();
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

    // Marks the entries of m_actions where the token is shifted into a
    // state that at once reduces it with the element below by a rule
    // A : A token, the element below having been entered on A: the rule
    // leads back to the state the token came in, so the token is reduced
    // into the top element without leaving that state. Such an entry is
    // m_loopBase + its index in m_loops (every shift is smaller).
    void MarkLoops();
    // A loop: the rule and the state the token is shifted into.
    struct CLoop {
        uint32_t rule;
        uint32_t state;
    };

    // Tokens cut at a time.
    static constexpr size_t kTokenBatch = 256;

    // Cuts the next batch of tokens into m_tokens (none once the lexer has
    // met the end or an exception, which it keeps in m_lexError).
    void CutTokens();
    // Points m_lookahead at the next token, or at the end of the input.
    void ReadLookahead() {
        if (m_nextToken == m_tokenCount) CutTokens();
        if (m_nextToken < m_tokenCount) {
            m_lookahead = &m_tokens[m_nextToken++];
            m_atEnd = false;
            m_haveLookahead = true;
        } else {
            ReadEnd();
        }
    }
    void ReadEnd();
    [[noreturn]] static void ThrowDamaged(const std::string& what);
    // Makes `element` that of the look-ahead token, shifted into `state`,
    // and consumes the token.
    void ShiftToken(CLrStackElement& element, uint32_t state) {
        const CLexeme& lexeme = *m_lookahead;
        element.state = state;
        element.hasLexeme = true;
        element.lexeme = lexeme;
        element.text = {static_cast<uint32_t>(lexeme.offset), static_cast<uint32_t>(lexeme.length)};
        m_haveLookahead = false;
    }
    // Gives `element` what a reduction made, keeping its state. Part by
    // part: the action has just written them, and a copy of the whole
    // element would wait for those writes to land.
    static void SetFromReduction(CLrStackElement& element, const CLrStackElement& made) {
        element.hasLexeme = made.hasLexeme;
        element.lexeme = made.lexeme;
        element.text = made.text;
    }
    // Calls Reduce with the production's `size` elements on top of the
    // stack's first `depth`.
    template <typename Grammar>
    void RunReduce(uint32_t rule, uint32_t size, size_t depth, CLrStackElement& made) {
        m_depth = depth;
        m_reduceSize = size;
        m_reducing = true;
        try {
            static_cast<Grammar*>(this)->Reduce(rule, size, made);
        } catch (...) {
            m_reducing = false;
            throw;
        }
        m_reducing = false;
    }
    // Puts an element with `state` and nothing else on the stack.
    void Push(uint32_t state) {
        if (m_depth == m_stack.size()) m_stack.resize(2 * m_depth + 16);
        m_stack[m_depth++] = CLrStackElement{state, false, CLexeme(), CTextSpan()};
    }

    CDfaLexer* m_lexer;
    const CLrTable* m_table;
    // The table's actions with the default reductions filled in: per state
    // and terminal a shift, a reduction, kErrorAction or a loop (above).
    std::vector<int32_t> m_actions;
    int32_t m_loopBase = 0;
    std::vector<CLoop> m_loops;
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
    // The batch: m_tokens' first m_tokenCount tokens.
    std::array<CLexeme, kTokenBatch> m_tokens;
    size_t m_tokenCount = 0;
    size_t m_nextToken = 0;
    bool m_lexerDone = false;
    std::exception_ptr m_lexError;
    int m_errorStatus = 0;
};

template <typename Grammar>
bool CLrParser::ParseWith() {
    Reset();
    Push(0);
    const CLrTable& table = *m_table;
    const size_t terminals = table.TerminalCount();
    const size_t nonterminals = table.NonterminalCount();
    const int32_t* const actions = m_actions.data();
    const int32_t* const stateActions = m_stateActions.data();
    const CLrRule* const rules = table.rules.data();
    const int32_t* const gotos = table.gotos.data();
    const int32_t loopBase = m_loopBase;
    const CLoop* const loops = m_loops.data();
    // A table that loops through reductions without reading on is damaged:
    // between two shifts a generated one pops at most what the stack held,
    // with fewer than one chain of unit and empty reductions per state
    // between two pops.
    const size_t chainsPerPop = size_t{table.StateCount()} + 1;
    size_t reductionsLeft = 2 * chainsPerPop + 1;
    bool endShifted = false;
    // The stack in hand: m_depth is brought up to date for the actions.
    CLrStackElement* stack = m_stack.data();
    size_t stackSize = m_stack.size();
    size_t depth = m_depth;
    // Room for one more element on the stack.
    const auto makeRoom = [&] {
        if (depth == stackSize) {
            m_stack.resize(2 * depth);
            stack = m_stack.data();
            stackSize = m_stack.size();
        }
    };
    uint32_t state = 0;  // the state on top of the stack
    for (;;) {
        int32_t action = stateActions[state];
        if (action == kByLookahead) {
            if (!m_haveLookahead) ReadLookahead();
            action = actions[state * terminals + static_cast<uint32_t>(m_lookahead->token)];
            if (action == CLrTable::kErrorAction) {
                m_depth = depth;
                const bool goOn = m_errorStatus == 0 ? Error(state, m_lookahead->token) : Recover();
                if (!goOn) return false;
                stack = m_stack.data();
                stackSize = m_stack.size();
                depth = m_depth;
                reductionsLeft = (depth + 1) * chainsPerPop + 1;
                state = stack[depth - 1].state;
                continue;
            }
            if (action >= loopBase) {
                // The token and the top element are reduced into the top
                // element, whose state stays (MarkLoops).
                const CLoop loop = loops[action - loopBase];
                makeRoom();
                ShiftToken(stack[depth], loop.state);
                if (m_errorStatus > 0) --m_errorStatus;
                reductionsLeft = (depth + 2) * chainsPerPop;
                CLrStackElement made;
                RunReduce<Grammar>(loop.rule, 2, depth + 1, made);
                SetFromReduction(stack[depth - 1], made);
                continue;
            }
            if (action > 0) {
                // A generated table shifts the end of the input once, into
                // the state that accepts; a damaged one could shift it
                // forever.
                if (m_atEnd && endShifted) {
                    ThrowDamaged("shifts past the end of the input");
                }
                endShifted = m_atEnd;
                state = static_cast<uint32_t>(action - 1);
                makeRoom();
                CLrStackElement& element = stack[depth++];
                if (!m_atEnd) {
                    ShiftToken(element, state);
                } else {
                    element = CLrStackElement{state, false, CLexeme(), CTextSpan()};
                    m_haveLookahead = false;
                }
                reductionsLeft = (depth + 1) * chainsPerPop + 1;
                if (m_errorStatus > 0) --m_errorStatus;
                // Most tokens are reduced at once: that state's reduction
                // follows here rather than at the top of the loop.
                action = stateActions[state];
                if (action == kByLookahead) continue;
            }
        }
        // A reduction.
        const uint32_t rule = static_cast<uint32_t>(-(action + 1));
        if (rule == 0) {
            m_depth = depth;
            return true;
        }
        const CLrRule production = rules[rule];
        if (production.length >= depth) {
            ThrowDamaged("rule " + std::to_string(rule) +
                         " reduces more elements than the stack holds");
        }
        CLrStackElement made;
        RunReduce<Grammar>(rule, production.length, depth, made);
        if (--reductionsLeft == 0) {
            ThrowDamaged("reductions without end");
        }
        depth -= production.length;
        const int32_t target = gotos[stack[depth - 1].state * nonterminals + production.lhs];
        if (target < 0) {
            ThrowDamaged("no goto after rule " + std::to_string(rule));
        }
        state = static_cast<uint32_t>(target);
        makeRoom();  // an empty rule pops nothing
        CLrStackElement& element = stack[depth++];
        element.state = state;
        SetFromReduction(element, made);
    }
}

}  // namespace lr_parser
