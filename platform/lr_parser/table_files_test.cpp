// Round trips and damaged files of both table formats.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/lr_parser/dfa_table.h"
#include "platform/lr_parser/lr_table.h"
#include "platform/lr_parser/parser_kit_exception.h"
#include "platform/lr_parser/testing/list_grammar.h"

namespace lr_parser {
namespace {

// Patches four bytes in place, lowest first, so at + 3 must lie inside the string. A negative
// argument wraps: -20 is stored as 0xFFFFFFEC and read back as -20.
void PutU32(std::string* bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) (*bytes)[at + i] = static_cast<char>(value >> (8 * i));
}

TEST(LrTable, RoundTripsThroughAFile) {
    const CLrTable table = testing_tables::ListGrammar();
    // The process id keeps test runs that share a temporary folder from using the same file.
    const std::string path = ::testing::TempDir() + "/list_" + std::to_string(::getpid()) + ".llr";
    table.Save(path);
    const CLrTable loaded = CLrTable::Load(path);
    // Removed before the checks, so a failing expectation leaves nothing behind and the last one
    // finds no file to open.
    std::remove(path.c_str());
    // Comparing the serialized forms covers rules, actions, defaults and gotos without an equality
    // operator for the table.
    EXPECT_EQ(loaded.ToBytes(), table.ToBytes());
    EXPECT_EQ(loaded.terminals, table.terminals);
    EXPECT_EQ(loaded.FindTerminal("B"), 3);
    EXPECT_EQ(loaded.FindTerminal("Z"), -1);
    EXPECT_THROW(CLrTable::Load(path), CParserKitException);
}

TEST(DfaTable, RoundTripsThroughAFile) {
    const CDfaTable table = testing_tables::ListLexer();
    const std::string path = ::testing::TempDir() + "/list_" + std::to_string(::getpid()) + ".dfa";
    table.Save(path);
    const CDfaTable loaded = CDfaTable::Load(path);
    std::remove(path.c_str());
    EXPECT_EQ(loaded.ToBytes(), table.ToBytes());
}

struct Damage {
    const char* what;
    std::function<void(std::string*)> apply;
};

// Every damage must be refused by the loader, and every cut length too.
void ExpectRefused(const std::string& good, const std::vector<Damage>& damages,
                   const std::function<void(const std::string&)>& load) {
    // Stops one short of the full size, since the complete bytes are valid; length 0 covers the
    // empty file.
    for (size_t length = 0; length < good.size(); ++length) {
        EXPECT_THROW(load(good.substr(0, length)), CParserKitException) << "cut at " << length;
    }
    for (const Damage& d : damages) {
        // Each damage starts from a fresh copy, so a refusal comes from that edit alone.
        std::string bytes = good;
        d.apply(&bytes);
        EXPECT_THROW(load(bytes), CParserKitException) << d.what;
    }
}

TEST(LrTable, RefusesDamagedFiles) {
    const CLrTable table = testing_tables::ListGrammar();
    const std::string good = table.ToBytes();
    // Header: magic 4, version 4, six counts of 4; names; rules (8 each);
    // actions, defaults, gotos.
    size_t names = 32;
    // A name costs two length bytes plus its characters: the terminals take 22 bytes and the
    // nonterminals 15, so the rules start at 32 + 37 = 69.
    for (const auto& n : table.terminals) names += 2 + n.size();
    for (const auto& n : table.nonterminals) names += 2 + n.size();
    const size_t rules = names;
    // With 4 rules, 6 states, 5 terminals and 2 nonterminals, actions start at 101, defaults at
    // 221 and gotos at 245.
    const size_t actions = rules + 8 * table.rules.size();
    const size_t defaults = actions + 4 * table.actions.size();
    const size_t gotos = defaults + 4 * table.defaults.size();
    // Action entry 5 is state 1 on terminal 0, where 99 would shift to state 98 and -20 would
    // reduce by rule 19. The default 4 and the goto 6 are each one past the last valid index,
    // which tests the exact bound.
    ExpectRefused(good,
                  {
                      {"magic", [](std::string* b) { (*b)[0] = 'X'; }},
                      {"version", [](std::string* b) { PutU32(b, 4, 2); }},
                      {"huge terminal count", [](std::string* b) { PutU32(b, 8, 0xFFFFFFFF); }},
                      {"error terminal", [](std::string* b) { PutU32(b, 24, 9); }},
                      {"rule lhs", [&](std::string* b) { PutU32(b, rules + 8, 7); }},
                      {"shift target", [&](std::string* b) { PutU32(b, actions + 4 * 5, 99); }},
                      {"reduce rule", [&](std::string* b) { PutU32(b, actions + 4 * 5, -20); }},
                      {"default rule", [&](std::string* b) { PutU32(b, defaults, 4); }},
                      {"goto target", [&](std::string* b) { PutU32(b, gotos + 4, 6); }},
                      {"trailing byte", [](std::string* b) { b->push_back('\0'); }},
                  },
                  [](const std::string& bytes) { CLrTable::FromBytes(bytes); });
}

TEST(DfaTable, RefusesDamagedFiles) {
    const CDfaTable table = testing_tables::ListLexer();
    const std::string good = table.ToBytes();
    // Header: magic 4, version 4, four counts of 4; classes 256; next,
    // accepts, tokens.
    const size_t classes = 24;
    // `classes` is a constant, so the byte-class lambda can use it without a capture; the offsets
    // from here on depend on the table. With 6 states of 5 classes, next starts at 280, accepts at
    // 400 and tokens at 424.
    const size_t next = classes + 256;
    const size_t accepts = next + 4 * table.next.size();
    const size_t tokens = accepts + 4 * table.accepts.size();
    // Entry 6 of next is state 1 on class 1. Its new target 6 is one past the last of 6 states, as
    // is start state 6; class 9 and rule 5 lie beyond the 5 classes and 4 rules.
    ExpectRefused(good,
                  {
                      {"magic", [](std::string* b) { (*b)[3] = 'X'; }},
                      {"start state", [](std::string* b) { PutU32(b, 20, 6); }},
                      {"huge state count", [](std::string* b) { PutU32(b, 8, 0x7FFFFFFF); }},
                      {"byte class", [](std::string* b) { (*b)[classes + 'a'] = 9; }},
                      {"next state", [&](std::string* b) { PutU32(b, next + 4 * 6, 6); }},
                      {"accepted rule", [&](std::string* b) { PutU32(b, accepts + 4, 5); }},
                      {"token", [&](std::string* b) { PutU32(b, tokens, -2); }},
                      {"trailing byte", [](std::string* b) { b->push_back('\0'); }},
                  },
                  [](const std::string& bytes) { CDfaTable::FromBytes(bytes); });
}

}  // namespace
}  // namespace lr_parser
