// CLrTable: the parse table of an LALR(1) grammar, read from and written to
// a ".llr" file.
//
// ".llr" format, little-endian, fields of the widths given:
//   magic "VLLR" (4 bytes), version u32 = 1
//   u32 terminal count T, u32 nonterminal count N, u32 rule count R,
//   u32 state count S, u32 error terminal, u32 end terminal
//   T terminal names, then N nonterminal names: u16 length + bytes (a
//     number the grammar leaves unused has an empty name)
//   R rules: u32 left-hand nonterminal, u32 right-hand length
//   S x T actions, state by state: i32, 0 = none (the state's default
//     reduction applies), k > 0 = shift and go to state k-1, k < 0 = reduce
//     by rule -k-1 (rule 0 accepts), INT32_MIN = error
//   S default reductions: i32 rule, or -1 for none
//   S x N gotos, state by state: i32 state, or -1 for none
// Parsing starts in state 0. Terminal and nonterminal numbers, rule
// numbers and state numbers are the generator's; the loader checks every
// index against its count and refuses trailing bytes, so that a parser
// running over a loaded table never reads outside it.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace lr_parser {

struct CLrRule {
    uint32_t lhs = 0;     // nonterminal number
    uint32_t length = 0;  // symbols on the right-hand side
};

class CLrTable {
  public:
    static constexpr int32_t kNoAction = 0;
    static constexpr int32_t kErrorAction = std::numeric_limits<int32_t>::min();

    static int32_t ShiftAction(uint32_t state) { return static_cast<int32_t>(state) + 1; }
    static int32_t ReduceAction(uint32_t rule) { return -static_cast<int32_t>(rule) - 1; }

    // Throws CParserKitException when the bytes are not a well-formed table.
    static CLrTable FromBytes(const std::string& bytes);
    static CLrTable Load(const std::string& path);
    std::string ToBytes() const;
    // Checks the fields (as the loader does) and writes through a
    // temporary name.
    void Save(const std::string& path) const;
    // Throws CParserKitException when an index is out of range.
    void Check() const;

    uint32_t TerminalCount() const { return static_cast<uint32_t>(terminals.size()); }
    uint32_t NonterminalCount() const { return static_cast<uint32_t>(nonterminals.size()); }
    uint32_t StateCount() const { return static_cast<uint32_t>(defaults.size()); }
    int32_t Action(uint32_t state, uint32_t terminal) const {
        return actions[static_cast<size_t>(state) * terminals.size() + terminal];
    }
    int32_t Goto(uint32_t state, uint32_t nonterminal) const {
        return gotos[static_cast<size_t>(state) * nonterminals.size() + nonterminal];
    }
    // The terminal named `name`, or -1.
    int32_t FindTerminal(const std::string& name) const;

    std::vector<std::string> terminals;
    std::vector<std::string> nonterminals;
    std::vector<CLrRule> rules;
    std::vector<int32_t> actions;   // StateCount() x TerminalCount()
    std::vector<int32_t> defaults;  // one per state
    std::vector<int32_t> gotos;     // StateCount() x NonterminalCount()
    uint32_t errorTerminal = 1;
    uint32_t endTerminal = 0;
};

}  // namespace lr_parser
