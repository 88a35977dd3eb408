// CDfaTable: the deterministic automaton of a lexer over bytes, read from
// and written to a ".dfa" file.
//
// ".dfa" format, little-endian, fields of the widths given:
//   magic "VDFA" (4 bytes), version u32 = 1
//   u32 state count S (state 0 is the dead state), u32 class count C,
//   u32 rule count R, u32 start state
//   256 x u8: the class of each byte
//   S x C transitions, state by state: u32 next state, 0 = none
//   S x u32: the rule a state accepts (1..R), 0 = none
//   R x i32: the token of each rule, or -1 for a rule whose text is
//     skipped
// The loader checks every index against its count and refuses trailing
// bytes. Token numbers are checked against a parser table when a parser is
// made over the lexer (lr_parser.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lr_parser {

class CDfaTable {
  public:
    static constexpr int32_t kSkip = -1;

    // Throws CParserKitException when the bytes are not a well-formed table.
    static CDfaTable FromBytes(const std::string& bytes);
    static CDfaTable Load(const std::string& path);
    std::string ToBytes() const;
    void Save(const std::string& path) const;
    // Throws CParserKitException when an index is out of range.
    void Check() const;

    uint32_t StateCount() const { return static_cast<uint32_t>(accepts.size()); }
    uint32_t Next(uint32_t state, uint8_t byte) const {
        return next[static_cast<size_t>(state) * classCount + classes[byte]];
    }

    uint32_t classCount = 0;
    uint32_t start = 1;
    uint8_t classes[256] = {};
    std::vector<uint32_t> next;     // StateCount() x classCount
    std::vector<uint32_t> accepts;  // one per state
    std::vector<int32_t> tokens;    // one per rule; rule r is tokens[r - 1]
};

}  // namespace lr_parser
