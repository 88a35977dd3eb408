/*
 * Prepares a parser table for a fast parse loop and supplies the loop's slower steps: cutting
 * tokens, meeting the end of the input and recovering from errors. The constructor fills the
 * default reductions into a flat action array, then marks the shifts that can be joined with the
 * reduction after them. During a parse, tokens pass from the lexer through a batch to the
 * look-ahead. Recovery and the parse loop share the stack depth, the look-ahead and the error
 * status.
 */
#include "platform/lr_parser/lr_parser.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/lr_parser/parser_kit_exception.h"

namespace lr_parser {

namespace {

// Tokens shifted after an error before the next error is reported again.
constexpr int kRecoveryShifts = 3;

}  // namespace

CLrParser::CLrParser(CDfaLexer& lexer, const CLrTable& table) : m_lexer(&lexer), m_table(&table) {
    for (int32_t token : lexer.Table().tokens) {
        // The cast turns a negative number other than kSkip into a huge one, so it is refused too.
        if (token != CDfaTable::kSkip && static_cast<uint32_t>(token) >= table.TerminalCount()) {
            throw CParserKitException("lexer token " + std::to_string(token) +
                                      " is not a terminal of the parser table");
        }
    }
    const uint32_t terminals = table.TerminalCount();
    m_actions.resize(table.actions.size());
    m_stateActions.resize(table.StateCount());
    for (uint32_t s = 0; s < table.StateCount(); ++s) {
        const int32_t byDefault = table.defaults[s] >= 0 ? CLrTable::ReduceAction(table.defaults[s])
                                                         : CLrTable::kErrorAction;
        bool explicitAction = false;
        for (uint32_t t = 0; t < terminals; ++t) {
            const int32_t action = table.Action(s, t);
            explicitAction = explicitAction || action != CLrTable::kNoAction;
            m_actions[size_t{s} * terminals + t] =
                action != CLrTable::kNoAction ? action : byDefault;
        }
        // A state with only a default reduction acts without reading a token, so a lexer exception
        // further on cannot come before that reduction.
        m_stateActions[s] = explicitAction || table.defaults[s] < 0 ? kByLookahead : byDefault;
    }
    // Needs both arrays complete, as it follows a shift into the next state's action.
    MarkLoops();
}

void CLrParser::MarkLoops() {
    const CLrTable& table = *m_table;
    const uint32_t states = table.StateCount();
    const uint32_t terminals = table.TerminalCount();
    constexpr auto kMaxAction = static_cast<size_t>(std::numeric_limits<int32_t>::max());
    // Shifts are stored as state + 1, so with 5 states they take 1 to 5 and loops start at 6.
    m_loopBase = static_cast<int32_t>(std::min(size_t{states} + 1, kMaxAction));
    // The nonterminal each state is entered on; kNone for a state entered
    // on a terminal, on more than one symbol or at the start, whose element
    // may lie on anything.
    constexpr int64_t kUnseen = -1;
    constexpr int64_t kNone = -2;
    std::vector<int64_t> enteredOn(states, kUnseen);
    enteredOn[0] = kNone;
    for (uint32_t q = 0; q < states; ++q) {
        for (uint32_t n = 0; n < table.NonterminalCount(); ++n) {
            const int32_t target = table.Goto(q, n);
            if (target < 0) continue;
            int64_t& entered = enteredOn[static_cast<uint32_t>(target)];
            entered = entered == kUnseen || entered == n ? n : kNone;
        }
    }
    // Runs before the first loop is marked, while a positive entry is still a plain shift.
    for (const int32_t action : m_actions) {
        if (action > 0) enteredOn[static_cast<uint32_t>(action - 1)] = kNone;
    }
    for (uint32_t s = 0; s < states; ++s) {
        if (enteredOn[s] < 0) continue;
        for (uint32_t t = 0; t < terminals; ++t) {
            // The loop path stores its token as a lexeme, which the end and the error terminal
            // must not have.
            if (t == table.endTerminal || t == table.errorTerminal) continue;
            int32_t& action = m_actions[size_t{s} * terminals + t];
            if (action <= 0) continue;
            const int32_t next = m_stateActions[static_cast<uint32_t>(action - 1)];
            if (next >= 0 || next == CLrTable::kErrorAction) continue;
            // Reductions are stored as -(rule + 1): -3 is rule 2, and -1 is rule 0, which accepts.
            const auto rule = static_cast<uint32_t>(-(next + 1));
            if (rule == 0 || table.rules[rule].length != 2 ||
                table.rules[rule].lhs != enteredOn[s]) {
                continue;
            }
            const CLoop loop{rule, static_cast<uint32_t>(action - 1)};
            auto known = std::find_if(m_loops.begin(), m_loops.end(), [&](const CLoop& other) {
                return other.rule == loop.rule && other.state == loop.state;
            });
            if (known == m_loops.end()) {
                // With no number left, the entry stays a plain shift, which parses the same way in
                // two steps.
                if (size_t{static_cast<uint32_t>(m_loopBase)} + m_loops.size() >= kMaxAction)
                    continue;
                known = m_loops.insert(m_loops.end(), loop);
            }
            action = m_loopBase + static_cast<int32_t>(known - m_loops.begin());
        }
    }
}

// Reached only while the error status is 0. An override that returns true must have changed the
// stack or the look-ahead, or the loop meets the same error again.
bool CLrParser::Error(uint32_t, int32_t) {
    return Recover();
}

void CLrParser::Reduce(uint32_t, uint32_t, CLrStackElement&) {}

// Leaves the lexer's position alone: parsing the same input again needs SetPosition first.
void CLrParser::Reset() {
    m_depth = 0;
    m_haveLookahead = false;
    m_lookahead = &m_end;
    m_atEnd = false;
    m_errorStatus = 0;
    m_reducing = false;
    m_reduceSize = 0;
    m_tokenCount = 0;
    m_nextToken = 0;
    m_lexerDone = false;
    m_lexError = nullptr;
}

void CLrParser::CutTokens() {
    m_tokenCount = 0;
    m_nextToken = 0;
    if (m_lexerDone) return;
    // The lexer writes each token in its place in the list: a copy would
    // wait for the lexer's stores to land.
    try {
        // The count grows only after Next succeeds, so 300 tokens come as 256 and then 44, and one
        // that throws is not counted.
        while (m_tokenCount < kTokenBatch) {
            if (!m_lexer->Next(&m_tokens[m_tokenCount])) {
                m_lexerDone = true;
                return;
            }
            ++m_tokenCount;
        }
    } catch (...) {
        m_lexError = std::current_exception();
        m_lexerDone = true;
    }
}

void CLrParser::ReadEnd() {
    // Reached once the tokens cut before the exception are used up.
    if (m_lexError) std::rethrow_exception(std::exchange(m_lexError, nullptr));
    m_atEnd = true;
    m_end.token = static_cast<int32_t>(m_table->endTerminal);
    m_end.offset = static_cast<int32_t>(m_lexer->Consumer().Text().size());
    m_end.length = 0;
    m_lookahead = &m_end;
    m_haveLookahead = true;
}

bool CLrParser::Recover() {
    // A full status means that nothing was shifted since the last recovery. In "a c b", c is kept
    // at the first error, fails again with the status at 3 and is dropped, and b is read next.
    if (m_errorStatus == kRecoveryShifts) {
        if (m_atEnd) return false;
        m_haveLookahead = false;  // drop the token that did not fit
    }
    m_errorStatus = kRecoveryShifts;
    int32_t action = CLrTable::kNoAction;
    for (;;) {
        // Asks the table itself, where a positive action is a shift.
        action = m_table->Action(m_stack[m_depth - 1].state, m_table->errorTerminal);
        if (action > 0) break;
        // The start state's element stays, so the top of the stack can be read even after giving
        // up.
        if (m_depth == 1) return false;
        --m_depth;
    }
    Push(static_cast<uint32_t>(action - 1));
    return true;
}

bool CLrParser::Parse() {
    return ParseWith<CLrParser>();
}

void CLrParser::ThrowDamaged(const std::string& what) {
    throw CParserKitException("parser table: " + what);
}

}  // namespace lr_parser
