#include "platform/lr_parser/lr_parser.h"

#include <utility>

#include "platform/lr_parser/parser_kit_exception.h"

namespace lr_parser {

namespace {

// Tokens shifted after an error before the next error is reported again.
constexpr int kRecoveryShifts = 3;

}  // namespace

CLrParser::CLrParser(CDfaLexer& lexer, const CLrTable& table) : m_lexer(&lexer), m_table(&table) {
    for (int32_t token : lexer.Table().tokens) {
        if (token != CDfaTable::kSkip && static_cast<uint32_t>(token) >= table.TerminalCount()) {
            throw CParserKitException("lexer token " + std::to_string(token) +
                                      " is not a terminal of the parser table");
        }
    }
    const uint32_t terminals = table.TerminalCount();
    m_actions.resize(table.actions.size());
    m_stateActions.resize(table.StateCount());
    for (uint32_t s = 0; s < table.StateCount(); ++s) {
        const int32_t byDefault = table.defaults[s] >= 0
                                      ? CLrTable::ReduceAction(table.defaults[s])
                                      : CLrTable::kErrorAction;
        bool explicitAction = false;
        for (uint32_t t = 0; t < terminals; ++t) {
            const int32_t action = table.Action(s, t);
            explicitAction = explicitAction || action != CLrTable::kNoAction;
            m_actions[size_t{s} * terminals + t] =
                action != CLrTable::kNoAction ? action : byDefault;
        }
        m_stateActions[s] = explicitAction || table.defaults[s] < 0 ? kByLookahead : byDefault;
    }
}

bool CLrParser::Error(uint32_t, int32_t) {
    return Recover();
}

void CLrParser::Reduce(uint32_t, uint32_t, CLrStackElement&) {}

void CLrParser::Reset() {
    m_depth = 0;
    m_haveLookahead = false;
    m_lookahead = &m_end;
    m_atEnd = false;
    m_errorStatus = 0;
    m_reducing = false;
    m_reduceSize = 0;
}

void CLrParser::CutTokens() {
    m_tokens.clear();
    m_nextToken = 0;
    m_lexError = nullptr;
    // The lexer writes each token in its place in the list: a copy would
    // wait for the lexer's stores to land.
    for (;;) {
        CLexeme& lexeme = m_tokens.emplace_back();
        bool more = false;
        try {
            more = m_lexer->Next(&lexeme);
        } catch (...) {
            m_lexError = std::current_exception();
        }
        if (!more) {
            m_tokens.pop_back();
            return;
        }
    }
}

void CLrParser::ReadEnd() {
    if (m_lexError) std::rethrow_exception(std::exchange(m_lexError, nullptr));
    m_atEnd = true;
    m_end.token = static_cast<int32_t>(m_table->endTerminal);
    m_end.offset = static_cast<int32_t>(m_lexer->Consumer().Text().size());
    m_end.length = 0;
    m_lookahead = &m_end;
    m_haveLookahead = true;
}

bool CLrParser::Recover() {
    if (m_errorStatus == kRecoveryShifts) {
        if (m_atEnd) return false;
        m_haveLookahead = false;  // drop the token that did not fit
    }
    m_errorStatus = kRecoveryShifts;
    int32_t action = CLrTable::kNoAction;
    for (;;) {
        action = m_table->Action(m_stack[m_depth - 1].state, m_table->errorTerminal);
        if (action > 0) break;
        if (m_depth == 1) return false;
        --m_depth;
    }
    Push(static_cast<uint32_t>(action - 1));
    return true;
}

bool CLrParser::Parse() {
    Reset();
    CutTokens();
    Push(0);
    const CLrTable& table = *m_table;
    const size_t terminals = table.TerminalCount();
    const size_t nonterminals = table.NonterminalCount();
    const int32_t* const actions = m_actions.data();
    const int32_t* const stateActions = m_stateActions.data();
    const CLrRule* const rules = table.rules.data();
    const int32_t* const gotos = table.gotos.data();
    // A table that loops through reductions without reading on is damaged:
    // between two shifts a generated one pops at most what the stack held,
    // with fewer than one chain of unit and empty reductions per state
    // between two pops.
    const size_t chainsPerPop = size_t{table.StateCount()} + 1;
    size_t reductionsLeft = 2 * chainsPerPop + 1;
    bool endShifted = false;
    // The stack in hand: m_depth is brought up to date for the actions.
    CLrStackElement* stack = m_stack.data();
    size_t depth = m_depth;
    // Room for one more element on the stack.
    const auto makeRoom = [&] {
        if (depth == m_stack.size()) {
            m_stack.resize(2 * depth);
            stack = m_stack.data();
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
                const bool goOn =
                    m_errorStatus == 0 ? Error(state, m_lookahead->token) : Recover();
                if (!goOn) return false;
                stack = m_stack.data();
                depth = m_depth;
                reductionsLeft = (depth + 1) * chainsPerPop + 1;
                state = stack[depth - 1].state;
                continue;
            }
            if (action > 0) {
                // A generated table shifts the end of the input once, into
                // the state that accepts; a damaged one could shift it
                // forever.
                if (m_atEnd && endShifted) {
                    throw CParserKitException("parser table: shifts past the end of the input");
                }
                endShifted = m_atEnd;
                state = static_cast<uint32_t>(action - 1);
                makeRoom();
                CLrStackElement& element = stack[depth++];
                element.state = state;
                if (!m_atEnd) {
                    const CLexeme& lexeme = *m_lookahead;
                    element.hasLexeme = true;
                    element.lexeme = lexeme;
                    element.text = {static_cast<uint32_t>(lexeme.offset),
                                    static_cast<uint32_t>(lexeme.length)};
                } else {
                    element.hasLexeme = false;
                    element.lexeme = CLexeme();
                    element.text = CTextSpan();
                }
                m_haveLookahead = false;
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
            throw CParserKitException("parser table: rule " + std::to_string(rule) +
                                      " reduces more elements than the stack holds");
        }
        m_depth = depth;
        m_reduceSize = production.length;
        m_reducing = true;
        CLrStackElement made;
        try {
            Reduce(rule, production.length, made);
        } catch (...) {
            m_reducing = false;
            throw;
        }
        m_reducing = false;
        if (--reductionsLeft == 0) {
            throw CParserKitException("parser table: reductions without end");
        }
        depth -= production.length;
        const int32_t target = gotos[stack[depth - 1].state * nonterminals + production.lhs];
        if (target < 0) {
            throw CParserKitException("parser table: no goto after rule " + std::to_string(rule));
        }
        state = static_cast<uint32_t>(target);
        makeRoom();  // an empty rule pops nothing
        // Field by field: the action has just written them, and a copy of
        // the whole element would wait for those writes to land.
        CLrStackElement& element = stack[depth++];
        element.state = state;
        element.hasLexeme = made.hasLexeme;
        element.lexeme.token = made.lexeme.token;
        element.lexeme.offset = made.lexeme.offset;
        element.lexeme.length = made.lexeme.length;
        element.text.offset = made.text.offset;
        element.text.length = made.text.length;
    }
}

}  // namespace lr_parser
