/*
 * Checks the symbol table's numbering, chaining, refusal of bad names, entry limit and behaviour
 * under several threads. Nearly all checks use a fresh local table, whose first new name gets
 * index 3, so exact indexes can be expected. The process-wide table is shared with other code, so
 * only its fixed entries are checked.
 */
#include "mt/libraries/mtbase/generic/symbol_table.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "mt/libraries/mtbase/generic/symbol.h"
#include "mt/libraries/mtbase/generic/testing/generic_values.h"

namespace MTBase {
namespace {

using testing::ExpectMTError;
using testing::Narrow;

TEST(GenericSymbolTableTest, StartsWithInvalidSymbolThenTrueAndFalse) {
    CGenericSymbolTable table;
    EXPECT_EQ(table.GetCount(), 3u);
    EXPECT_EQ(Narrow(table.GetName(0)), "*Invalid_Symbol*");
    EXPECT_EQ(table.Find(u"True"), 1u);
    EXPECT_EQ(table.Find(u"False"), 2u);
    EXPECT_EQ(CGenericSymbolTable::Instance().Find(u"True"), 1u);
    EXPECT_EQ(CGenericSymbolTable::Instance().Find(u"False"), 2u);
    EXPECT_EQ(MTSymbolTrue().GetSymbolRep()->GetIndex(), 1u);
    EXPECT_EQ(Narrow(MTSymbolFalse().GetName()), "False");

    // Entry 0 is in no chain: its name is absent, and interning it makes a
    // new, ordinary entry.
    EXPECT_EQ(table.Find(u"*Invalid_Symbol*"), 0u);
    EXPECT_EQ(table.Intern(u"*Invalid_Symbol*"), 3u);
    EXPECT_EQ(table.Find(u"*Invalid_Symbol*"), 3u);
    // Four entries exist by now, so index 4 is the first one past the end.
    EXPECT_TRUE(table.GetName(4).GetLength() == 0);
}

TEST(GenericSymbolTableTest, InterningReturnsOneIndexPerName) {
    CGenericSymbolTable table;
    const uint32_t noun = table.Intern(u"Noun");
    const uint32_t verb = table.Intern(u"Verb");
    EXPECT_EQ(table.Intern(u"Noun"), noun);
    EXPECT_EQ(table.EnsureInterned(CUniStr(u"Verb")), verb);
    EXPECT_GT(verb, noun);
    EXPECT_EQ(table.Find(u"Adjective"), 0u);
    // With no units to hash, the empty name has hash 0 and goes into chain 0.
    EXPECT_EQ(table.Intern(u""), verb + 1);  // the empty name is valid
    EXPECT_EQ(table.Intern(nullptr), verb + 1);
}

TEST(GenericSymbolTableTest, NamesOfOneChainAreAllFound) {
    // "A" (65) and U+0448 (65 + 1031) fall into the same chain; the newer
    // entry heads it, so finding "A" walks past it.
    CGenericSymbolTable table;
    const uint32_t a = table.Intern(u"A");
    const uint32_t sha = table.Intern(u"\u0448");
    EXPECT_NE(a, sha);
    EXPECT_EQ(table.Find(u"A"), a);
    EXPECT_EQ(table.Find(u"\u0448"), sha);
    // U+0449 is 1097, and 1097 % 1031 = 66, so this search runs in a different chain from the two
    // names above.
    EXPECT_EQ(table.Find(u"\u0449"), 0u);
}

TEST(GenericSymbolTableTest, RefusesBlanksAndControlCharacters) {
    CGenericSymbolTable table;
    // The refused unit stands in the middle, first or last, so a check of only one end of the name
    // would fail here.
    for (const char16_t* name : {u"Noun Phrase", u"\tx", u"x\n", u"!x\u0020"}) {
        SCOPED_TRACE(Narrow(CUniStr(name)));
        const std::string expected = "Invalid symbol - \"" + Narrow(CUniStr(name)) + "\" !";
        try {
            table.Intern(name);
            ADD_FAILURE() << "no exception";
        } catch (const CMTSimpleException& error) {
            EXPECT_EQ(error.GetCode(), 10001);
            EXPECT_EQ(Narrow(error.GetMessage()), expected);
        }
        ExpectMTError([&] { table.Find(CUniStr(name)); }, 10001);
    }
    // Hash throws before anything is appended, so the refused names used up no index.
    EXPECT_EQ(table.GetCount(), 3u);
    EXPECT_EQ(table.Intern(u"!x"), 3u);  // 33 and above are accepted
}

TEST(GenericSymbolTableTest, FullTableRefusesNewNamesOnly) {
    // The limit counts the three starting entries too, which leaves room for two names.
    CGenericSymbolTable table(5);
    EXPECT_EQ(table.Intern(u"a"), 3u);
    EXPECT_EQ(table.Intern(u"b"), 4u);
    ExpectMTError([&] { table.Intern(u"c"); }, 10001, u"Symbol table is full");
    EXPECT_EQ(table.GetCount(), 5u);
    EXPECT_EQ(table.Find(u"c"), 0u);
    // Known names are found before the limit is tested, so they still resolve in a full table.
    EXPECT_EQ(table.Intern(u"a"), 3u);
    EXPECT_EQ(table.Intern(u"True"), 1u);
}

TEST(GenericSymbolTableTest, ThreadsInterningTheSameNamesAgree) {
    CGenericSymbolTable table;
    constexpr int kThreads = 4;
    constexpr int kNames = 300;
    // Sized before the threads start, and each thread writes only its own row, so the results need
    // no lock.
    std::vector<std::vector<uint32_t>> seen(kThreads, std::vector<uint32_t>(kNames));
    std::vector<std::thread> threads;
    // A step sharing no factor with 300 reaches each n exactly once: step 7 gives 0, 7, 14 and so
    // on, and k = 43 gives 301 % 300 = 1. A step of 6 would skip names and leave zeros in the row.
    const int kOrder[kThreads] = {1, 7, 11, 13};  // steps prime to kNames
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int k = 0; k < kNames; ++k) {
                // Each thread walks the names in its own order.
                const int n = (k * kOrder[t]) % kNames;
                // The two letters encode n without collisions: n = 299 gives 299 % 26 = 13 and 299
                // / 26 = 11, hence "nNl".
                const std::u16string name = u"n" + std::u16string(1, char16_t(u'A' + n % 26)) +
                                            std::u16string(1, char16_t(u'a' + n / 26));
                seen[t][n] = table.Intern(name.c_str());
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    // A name appended twice by racing threads would push the count above 303.
    EXPECT_EQ(table.GetCount(), 3u + kNames);
    for (int t = 1; t < kThreads; ++t) EXPECT_EQ(seen[t], seen[0]);
}

}  // namespace
}  // namespace MTBase
