/*
 * Reads, checks and writes the automaton tables a lexer runs on. Loading goes from a file to a
 * byte string to a table, and saving takes the same path back. Check sits on both: a table is
 * returned or turned into bytes only after it passes. The fields are public, so code that changes
 * a table directly must call Check itself to have its indexes tested again.
 */
#include "platform/lr_parser/dfa_table.h"

#include "platform/lr_parser/parser_kit_exception.h"
#include "platform/lr_parser/table_bytes.h"

namespace lr_parser {

namespace {

constexpr char kMagic[4] = {'V', 'D', 'F', 'A'};
constexpr uint32_t kVersion = 1;
constexpr const char* kKind = "lexer";
constexpr uint32_t kMaxCount = 1u << 16;

[[noreturn]] void Fail(const std::string& what) {
    throw CParserKitException(std::string(kKind) + " table: " + what);
}

}  // namespace

void CDfaTable::Check() const {
    const uint64_t s = accepts.size();
    // Two states are the least, since state 0 is dead and the start must be another one.
    if (s < 2 || classCount == 0 || tokens.empty()) Fail("empty automaton");
    if (s > kMaxCount || classCount > 256 || tokens.size() > kMaxCount) Fail("too large");
    if (next.size() != s * classCount) Fail("table sizes do not match");
    if (start == 0 || start >= s) Fail("start state out of range");
    for (int b = 0; b < 256; ++b) {
        if (classes[b] >= classCount) Fail("byte " + std::to_string(b) + ": class out of range");
    }
    for (size_t i = 0; i < next.size(); ++i) {
        // Dividing the flat index gives back the state: with 2 classes, entry 5 belongs to state
        // 2.
        if (next[i] >= s)
            Fail("state " + std::to_string(i / classCount) + ": next state out of range");
    }
    for (size_t i = 0; i < accepts.size(); ++i) {
        // Equality is allowed because rules count from 1: with 3 rules, 3 means tokens[2].
        if (accepts[i] > tokens.size()) Fail("state " + std::to_string(i) + ": rule out of range");
    }
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i] < kSkip) Fail("rule " + std::to_string(i + 1) + ": token out of range");
    }
}

CDfaTable CDfaTable::FromBytes(const std::string& bytes) {
    CTableReader in(bytes, kKind);
    for (char c : kMagic) {
        if (in.U8() != static_cast<uint8_t>(c)) in.Fail("wrong magic");
    }
    if (in.U32() != kVersion) in.Fail("unknown version");
    CDfaTable table;
    const uint32_t s = in.U32();
    table.classCount = in.U32();
    const uint32_t r = in.U32();
    table.start = in.U32();
    // Tested before the resizes, so damaged counts cannot ask for huge vectors.
    if (s > kMaxCount || table.classCount > 256 || r > kMaxCount) in.Fail("too large");
    for (uint8_t& c : table.classes) c = in.U8();
    // The + 1 is each state's accepted rule: 3 states, 2 classes and 1 rule make 3 x 3 + 1 = 10
    // fields.
    in.Expect(uint64_t{s} * (table.classCount + 1) + r, 4);
    table.next.resize(size_t{s} * table.classCount);
    for (uint32_t& n : table.next) n = in.U32();
    table.accepts.resize(s);
    for (uint32_t& a : table.accepts) a = in.U32();
    table.tokens.resize(r);
    for (int32_t& t : table.tokens) t = in.I32();
    in.ExpectEnd();
    // Zero counts pass the limits above and are refused here.
    table.Check();
    return table;
}

CDfaTable CDfaTable::Load(const std::string& path) {
    return FromBytes(ReadTableFile(path, kKind));
}

std::string CDfaTable::ToBytes() const {
    Check();
    CTableWriter out;
    for (char c : kMagic) out.U8(static_cast<uint8_t>(c));
    out.U32(kVersion);
    out.U32(StateCount());
    out.U32(classCount);
    out.U32(static_cast<uint32_t>(tokens.size()));
    out.U32(start);
    for (uint8_t c : classes) out.U8(c);
    for (uint32_t n : next) out.U32(n);
    for (uint32_t a : accepts) out.U32(a);
    for (int32_t t : tokens) out.I32(t);
    return out.Bytes();
}

void CDfaTable::Save(const std::string& path) const {
    // ToBytes finishes before the write begins, so a table that fails Check leaves the file alone.
    WriteTableFile(path, ToBytes(), kKind);
}

}  // namespace lr_parser
