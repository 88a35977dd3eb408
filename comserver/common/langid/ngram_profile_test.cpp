/*
 * Exercises profile parsing, scoring, counting and ranking, the language table and the resource
 * loader on small inputs whose results can be worked out by hand. Profiles come from literal text
 * in the stored form, and the expected distances repeat the order of operations used by Distance,
 * because the floats are compared for exact equality. The loader test installs a resource table of
 * its own, so its results rest on the bytes written in the test.
 */
#include "comserver/common/langid/ngram_profile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comserver/common/langid/language_table.h"
#include "comserver/resources/resource_table.h"

namespace comserver {
namespace {

TEST(LanguageProfile, ReadsKeyTabValueTabLines) {
    const LanguageProfile profile("xx",
                                  u"the\t84.03\t\n"
                                  u"he \t0.85\t\n"
                                  u"no closing\t5\n"
                                  u"two\t\t\n"
                                  u"\t7\t\n"
                                  u"the\t3\t\n"
                                  u" th\t 100.00\t\n"
                                  u"neg\t-12x\t\n"
                                  u"big\t99999999999\t\n"
                                  u"end\t42\t");
    const NgramCounts expected = {{u"the", 84},  {u"he ", 0},   {u"two", 0},          {u"", 7},
                                  {u" th", 100}, {u"neg", -12}, {u"big", 2147483647}, {u"end", 42}};
    EXPECT_EQ(profile.Entries(), expected);
    EXPECT_FALSE(profile.excluded);
}

TEST(LanguageProfile, Distance) {
    const LanguageProfile profile("xx", u"abc\t100\t\nbcd\t50000\t\n");
    EXPECT_EQ(profile.Distance({}), 99999.0f);
    EXPECT_EQ(LanguageProfile("xx", u"").Distance({{u"abc", 1}}), 99999.0f);
    NgramCounts many;
    // Sixty distinct keys, each one unit repeated three times, are enough for 2000 per key to
    // exceed the floor.
    for (int k = 0; k < 60; ++k) many[std::u16string(3, static_cast<char16_t>(u'A' + k))] = 1;
    EXPECT_EQ(LanguageProfile("xx", u"").Distance(many), 120000.0f);
    // Missing trigrams cost 30000 each.
    EXPECT_EQ(profile.Distance({{u"xyz", 2}, {u"zzz", 1}}), 300.0f);
    // A held trigram costs its value, at most 20000.
    EXPECT_EQ(profile.Distance({{u"abc", 3}, {u"bcd", 1}}), (300.0f + 20000.0f) / 100.0f / 4.0f);
    // Single characters: 60000 missing, cap 40000.
    EXPECT_EQ(LanguageProfile("ja", u"\u306E\t100\t").Distance({{u"\u306E", 1}, {u"x", 1}}),
              (100.0f + 60000.0f) / 100.0f / 2.0f);
    EXPECT_EQ(MissingNgramPenalty(1), 60000);
    EXPECT_EQ(PresentNgramCap(1), 40000);
    EXPECT_EQ(PresentNgramCap(3), 20000);
}

TEST(NgramProfile, CountsAndRanks) {
    NgramProfile profile("en");
    profile.Add(u" ", 4);
    EXPECT_TRUE(profile.Counts().empty());
    // Only a key of exactly one space is dropped; two spaces count like any other key.
    profile.Add(u"  ", 1);
    EXPECT_EQ(profile.Counts().at(u"  "), 1);

    NgramProfile ranked("en");
    ranked.Add(u"xyz", 10);
    ranked.Add(u"ab ", 5);
    ranked.Add(u" ab", 5);
    ranked.Rank();
    ASSERT_EQ(ranked.Ranked().size(), 3u);
    EXPECT_EQ(ranked.Ranked()[0].key, u"xyz");
    EXPECT_EQ(ranked.Ranked()[0].value, 100);
    // Both keys with count 5 get 10 * 100 / 5 = 200, and the tie goes to the key starting with a
    // space because a space sorts before "a".
    EXPECT_EQ(ranked.Ranked()[1].key, u" ab");
    EXPECT_EQ(ranked.Ranked()[1].value, 200);
    EXPECT_EQ(ranked.Ranked()[2].key, u"ab ");
    EXPECT_EQ(ranked.Ranked()[2].value, 200);
    EXPECT_EQ(ranked.Total(), 20);
    ranked.ClearCounts();
    EXPECT_EQ(ranked.Total(), 20);

    NgramProfile large("en");
    for (int k = 0; k < 1500; ++k) {
        large.Add(std::u16string{static_cast<char16_t>(0x4E00 + k)}, 1 + k % 7);
    }
    large.Rank();
    EXPECT_EQ(large.Ranked().size(), 1000u);
    EXPECT_EQ(large.Ranked().front().value, 100);
    // Counts 7, 6, 5 and 4 belong to 214 keys each, 856 together, so the 1000th place falls among
    // the keys with count 3, whose value is 700 / 3 = 233.
    EXPECT_EQ(large.Ranked().back().value, 700 / 3);

    NgramProfile empty("en");
    // An empty ranking must return before the top entry is read.
    empty.Rank();
    EXPECT_TRUE(empty.Ranked().empty());
}

TEST(NgramProfile, AddAllTakesEveryWholeNgram) {
    NgramProfile profile("en");
    profile.AddAll(u"abcde", 3, false);
    EXPECT_EQ(profile.Counts(), (NgramCounts{{u"abc", 1}, {u"bcd", 1}, {u"cde", 1}}));
    EXPECT_TRUE(profile.Built());
    EXPECT_TRUE(profile.Ranked().empty());
    profile.AddAll(u"ab", 3, true);  // too short: nothing, but ranked
    // The three n-grams come from the earlier call; this one contributes only the ranking.
    EXPECT_EQ(profile.Total(), 3);
    EXPECT_EQ(profile.Ranked().size(), 3u);
}

TEST(NgramProfile, TextForms) {
    NgramProfile profile("en");
    for (int k = 0; k < 50; ++k) {
        // The counts run from 50 down to 1 and add up to 1275, while the middle unit rises, so the
        // key order matches the rank order.
        profile.Add(std::u16string{u'a', static_cast<char16_t>(u'A' + k), u'z'}, 50 - k);
    }
    // Nothing has been ranked yet, so no entry follows the heading even though counts exist.
    EXPECT_TRUE(profile.StatisticsText().ends_with(u"Top ten entries:\n"));
    const std::u16string ranked = profile.RankedText();
    // The second key has count 49: 5000 / 49 is held as 102, and 100 / 102 * 100 prints as 98.04.
    EXPECT_TRUE(ranked.starts_with(u"aAz\t100.00\t\naBz\t98.04\t\n")) << ranked.size();
    const std::u16string statistics = profile.StatisticsText();
    EXPECT_TRUE(statistics.starts_with(
        u"Total entries = 1275, unique = 50\r\nTop ten entries:\naAz\t100.00\t\n"));
    std::size_t lines = 0;
    for (char16_t c : statistics) lines += c == u'\n';
    // Two heading lines and ten entries; the CR in the first line is not counted.
    EXPECT_EQ(lines, 12u);

    // The counts form reads back into the same counts.
    NgramProfile copy("en");
    copy.LoadCounts(profile.CountsText());
    EXPECT_EQ(copy.Counts(), profile.Counts());
    EXPECT_EQ(copy.Ranked().front().key, u"aAz");
}

TEST(LanguageNameTable, RowsAndNgramLengths) {
    EXPECT_EQ(LanguageNameTable::Rows().size(), 18u);
    EXPECT_EQ(NgramLengthOf("en"), 3);
    EXPECT_EQ(NgramLengthOf("zh_t"), 1);
    EXPECT_EQ(NgramLengthOf("xx"), 3);
    ASSERT_NE(LanguageNameTable::Find("tr"), nullptr);
    EXPECT_FALSE(LanguageNameTable::Find("tr")->foldCase);
    EXPECT_TRUE(LanguageNameTable::Find("pl")->foldCase);
    EXPECT_EQ(LanguageNameTable::Find("uk")->name, "ukrainian");
}

TEST(LoadTrigramResource, RequiresTheMarkAndReadsNothingPastTheEnd) {
    // The explicit lengths keep the zero bytes, at which a plain literal would end. The last block
    // is split because an "a" right after \xFE would be read as a further hex digit, and a "1"
    // right after \0 as a further octal digit.
    const std::vector<std::string> blocks = {"", "\xFF", std::string("a\0b\0", 4), "\xFF\xFE",
                                             std::string("\xFF\xFE"
                                                         "a\0\t\0"
                                                         "1\0\t\0z",
                                                         11)};
    const ProgramResource table[] = {
        {"TRIG", "KTRIGRAMDATASET_A_COOKED", blocks[0]},
        {"TRIG", "KTRIGRAMDATASET_B_COOKED", blocks[1]},
        {"TRIG", "KTRIGRAMDATASET_C_COOKED", blocks[2]},
        {"TRIG", "KTRIGRAMDATASET_D_COOKED", blocks[3]},
        {"TRIG", "KTRIGRAMDATASET_E_COOKED", blocks[4]},
        {"SYTX", "KTRIGRAMDATASET_F_COOKED", blocks[4]},
    };
    ScopedResourceTable installed(table);
    // "f" has well-formed text but is filed under another type, and "missing" has no row at all.
    for (const char* code : {"a", "b", "c", "d", "f", "missing"}) {
        EXPECT_EQ(LoadTrigramResource(code), u"") << code;
    }
    // The block has 11 bytes: the mark, four whole units and a lone "z", which is dropped.
    EXPECT_EQ(LoadTrigramResource("e"), u"a\t1\t");
    EXPECT_EQ(LoadTrigramResource("E"), u"a\t1\t");
}

}  // namespace
}  // namespace comserver
