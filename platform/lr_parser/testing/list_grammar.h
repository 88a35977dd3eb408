// A small grammar and lexer built by hand, for tests of the kit:
//   0  $accept : list $end
//   1  list : (empty)
//   2  list : list A
//   3  list : list error B
// Terminals: 0 $end, 1 error, 2 A, 3 B, 4 C (which no rule uses).
// Lexer rules: 1 "a+" gives A, 2 "b" gives B, 3 "c" gives C, 4 " +" is
// skipped.
#pragma once

#include "platform/lr_parser/dfa_table.h"
#include "platform/lr_parser/lr_table.h"

namespace lr_parser::testing_tables {

inline CLrTable ListGrammar() {
    CLrTable t;
    t.terminals = {"$end", "error", "A", "B", "C"};
    t.nonterminals = {"$accept", "list"};
    t.rules = {{0, 2}, {1, 0}, {1, 2}, {1, 3}};
    const uint32_t states = 6;
    t.actions.assign(states * 5, CLrTable::kNoAction);
    t.defaults.assign(states, -1);
    t.gotos.assign(states * 2, -1);
    auto action = [&](uint32_t s, uint32_t terminal, int32_t a) {
        t.actions[s * 5 + terminal] = a;
    };
    t.defaults[0] = 1;
    t.gotos[0 * 2 + 1] = 1;
    action(1, 0, CLrTable::ShiftAction(2));
    action(1, 1, CLrTable::ShiftAction(4));
    action(1, 2, CLrTable::ShiftAction(3));
    t.defaults[2] = 0;
    t.defaults[3] = 2;
    action(4, 3, CLrTable::ShiftAction(5));
    t.defaults[5] = 3;
    return t;
}

inline CDfaTable ListLexer() {
    CDfaTable d;
    d.classCount = 5;
    const unsigned char members[] = {'a', 'b', 'c', ' '};
    for (uint8_t k = 0; k < 4; ++k) d.classes[members[k]] = k + 1;
    const uint32_t states = 6;
    d.next.assign(states * 5, 0);
    d.accepts.assign(states, 0);
    d.start = 1;
    for (uint32_t c = 1; c < 5; ++c) d.next[1 * 5 + c] = c + 1;
    d.next[2 * 5 + 1] = 2;  // a+
    d.next[5 * 5 + 4] = 5;  // " +"
    d.accepts = {0, 0, 1, 2, 3, 4};
    d.tokens = {2, 3, 4, CDfaTable::kSkip};
    return d;
}

}  // namespace lr_parser::testing_tables
