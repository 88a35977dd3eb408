/*
 * Turns an LR parse table into bytes and back, and refuses one whose indexes leave their arrays.
 * Loading goes from path to file bytes to a sequential reader, then runs Check over the finished
 * table; saving runs Check first, then the writer, then the file. The read and write sides must
 * list the fields in the same order, since the data does not mark where one ends. Failures are
 * thrown, so a caller does not receive a half-filled table.
 */
#include "platform/lr_parser/lr_table.h"

#include "platform/lr_parser/parser_kit_exception.h"
#include "platform/lr_parser/table_bytes.h"

namespace lr_parser {

namespace {

constexpr char kMagic[4] = {'V', 'L', 'L', 'R'};
constexpr uint32_t kVersion = 1;
constexpr const char* kKind = "parser";
// Far above any grammar's size; keeps the count products small.
constexpr uint32_t kMaxCount = 1u << 16;

[[noreturn]] void Fail(const std::string& what) {
    throw CParserKitException(std::string(kKind) + " table: " + what);
}

}  // namespace

// Unused numbers have an empty name, so an empty `name` gives -1 instead of matching one of them.
// With duplicate names the lowest number wins.
int32_t CLrTable::FindTerminal(const std::string& name) const {
    for (size_t i = 0; i < terminals.size(); ++i) {
        if (!name.empty() && terminals[i] == name) return static_cast<int32_t>(i);
    }
    return -1;
}

void CLrTable::Check() const {
    const uint64_t t = terminals.size();
    const uint64_t n = nonterminals.size();
    const uint64_t s = defaults.size();
    const uint64_t r = rules.size();
    if (t == 0 || n == 0 || r == 0 || s == 0) Fail("empty grammar");
    // With each count at most 65536, s * t and s * n stay at or below 2^32, so the 64-bit products
    // below cannot wrap.
    if (t > kMaxCount || n > kMaxCount || r > kMaxCount || s > kMaxCount) Fail("too large");
    if (actions.size() != s * t || gotos.size() != s * n) Fail("table sizes do not match");
    if (errorTerminal >= t || endTerminal >= t) Fail("error or end terminal out of range");
    for (size_t i = 0; i < rules.size(); ++i) {
        if (rules[i].lhs >= n) Fail("rule " + std::to_string(i) + ": left-hand side out of range");
        if (rules[i].length > kMaxCount) Fail("rule " + std::to_string(i) + ": too long");
    }
    for (size_t i = 0; i < actions.size(); ++i) {
        const int32_t a = actions[i];
        const std::string where = "state " + std::to_string(i / t);
        // Shifts are stored plus one: with 6 states, 6 goes to state 5 and 7 is refused.
        if (a > 0 && static_cast<uint64_t>(a - 1) >= s)
            Fail(where + ": shift to a state out of range");
        // Adding one before negating keeps the result within int32_t. With 4 rules, -4 gives rule
        // 3, and -5 gives rule 4, which is refused.
        if (a < 0 && a != kErrorAction && static_cast<uint64_t>(-(a + 1)) >= r) {
            Fail(where + ": reduction by a rule out of range");
        }
    }
    for (size_t i = 0; i < defaults.size(); ++i) {
        if (defaults[i] < -1 || (defaults[i] >= 0 && static_cast<uint64_t>(defaults[i]) >= r)) {
            Fail("state " + std::to_string(i) + ": default rule out of range");
        }
    }
    for (size_t i = 0; i < gotos.size(); ++i) {
        if (gotos[i] < -1 || (gotos[i] >= 0 && static_cast<uint64_t>(gotos[i]) >= s)) {
            Fail("state " + std::to_string(i / n) + ": goto a state out of range");
        }
    }
}

CLrTable CLrTable::FromBytes(const std::string& bytes) {
    CTableReader in(bytes, kKind);
    for (char c : kMagic) {
        if (in.U8() != static_cast<uint8_t>(c)) in.Fail("wrong magic");
    }
    if (in.U32() != kVersion) in.Fail("unknown version");
    CLrTable table;
    const uint32_t t = in.U32();
    const uint32_t n = in.U32();
    const uint32_t r = in.U32();
    const uint32_t s = in.U32();
    table.errorTerminal = in.U32();
    table.endTerminal = in.U32();
    if (t > kMaxCount || n > kMaxCount || r > kMaxCount || s > kMaxCount) in.Fail("too large");
    // A name takes at least its two length bytes, so this lower bound stops an inflated count
    // early; Name() still checks each length.
    in.Expect(uint64_t{t} + n, 2);
    for (uint32_t i = 0; i < t; ++i) table.terminals.push_back(in.Name());
    for (uint32_t i = 0; i < n; ++i) table.nonterminals.push_back(in.Name());
    in.Expect(r, 8);
    table.rules.resize(r);
    for (CLrRule& rule : table.rules) {
        rule.lhs = in.U32();
        rule.length = in.U32();
    }
    // Each state has t actions, one default and n gotos: 6 states, 5 terminals and 2 nonterminals
    // need 6 * 8 * 4 = 192 bytes. This must come before the resizes.
    in.Expect(uint64_t{s} * (t + 1 + n), 4);
    table.actions.resize(size_t{s} * t);
    for (int32_t& a : table.actions) a = in.I32();
    table.defaults.resize(s);
    for (int32_t& d : table.defaults) d = in.I32();
    table.gotos.resize(size_t{s} * n);
    for (int32_t& g : table.gotos) g = in.I32();
    in.ExpectEnd();
    table.Check();
    return table;
}

CLrTable CLrTable::Load(const std::string& path) {
    return FromBytes(ReadTableFile(path, kKind));
}

std::string CLrTable::ToBytes() const {
    Check();
    CTableWriter out;
    for (char c : kMagic) out.U8(static_cast<uint8_t>(c));
    out.U32(kVersion);
    out.U32(TerminalCount());
    out.U32(NonterminalCount());
    out.U32(static_cast<uint32_t>(rules.size()));
    out.U32(StateCount());
    out.U32(errorTerminal);
    out.U32(endTerminal);
    for (const std::string& name : terminals) out.Name(name);
    for (const std::string& name : nonterminals) out.Name(name);
    for (const CLrRule& rule : rules) {
        out.U32(rule.lhs);
        out.U32(rule.length);
    }
    for (int32_t a : actions) out.I32(a);
    for (int32_t d : defaults) out.I32(d);
    for (int32_t g : gotos) out.I32(g);
    return out.Bytes();
}

void CLrTable::Save(const std::string& path) const {
    // ToBytes() finishes before the file is touched, so a table that fails its checks leaves an
    // existing file as it was.
    WriteTableFile(path, ToBytes(), kKind);
}

}  // namespace lr_parser
