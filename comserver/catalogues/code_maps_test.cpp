/*
 * Checks the four code conversions against a table of inputs and answers, then calls them from
 * several threads and inspects the finished maps. The table pairs each input with a function
 * pointer, so one loop serves both directions and both maps. It includes inputs that no map knows,
 * where a part of speech comes back unchanged but a gender code text may become empty.
 */
#include "comserver/catalogues/code_maps.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace comserver {
namespace {

using Conversion = std::u16string (*)(std::u16string_view);

TEST(CodeMapsTest, Conversions) {
    // The conversions share one signature, which lets a table row name the function it tests.
    const Conversion posCodeToName = PosCodeToName, posNameToCode = PosNameToCode,
                     genderNameToCode = GenderNameToCode;
    const Conversion genderCodeToName = GenderCodeToName;
    const struct {
        Conversion convert;
        std::u16string_view input, expected;
    } cases[] = {
        {posCodeToName, u"0x00010000", u"Noun"},
        {posCodeToName, u"0x00060000", u"Noun"},  // Pronoun
        {posCodeToName, u"0x00040000", u"Adjective"},
        {posCodeToName, u"0x000a0000", u"Special"},
        {posCodeToName, u"0x000d0000", u"Adverb"},
        {posCodeToName, u"0x00130000", u"Interjection"},
        {posCodeToName, u"0x000A0000", u"0x000A0000"},  // upper-case digit
        {posCodeToName, u"0x00140000", u"0x00140000"},  // k = 20
        {posCodeToName, u"Noun", u"Noun"},
        {posNameToCode, u"Noun", u"0x00010000"},  // lowest of three codes
        {posNameToCode, u"Adjective", u"0x00030000"},
        {posNameToCode, u"Adverb", u"0x00050000"},
        {posNameToCode, u"Special", u"0x000a0000"},
        {posNameToCode, u"Article", u"0x000c0000"},
        {posNameToCode, u"Interjection", u"0x00130000"},
        {posNameToCode, u"noun", u"noun"},
        {posNameToCode, u"Pronoun", u"Pronoun"},
        {posNameToCode, u"", u""},
        {genderNameToCode, u"", u"0x00000000"},
        {genderNameToCode, u"Masculine", u"0x00000001"},
        {genderNameToCode, u"Both", u"0x00000004"},
        {genderNameToCode, u"BothGenders", u"BothGenders"},
        {genderNameToCode, u"neuter", u"neuter"},
        {genderCodeToName, u"0x00000000", u""},
        {genderCodeToName, u"0x00000002", u"Feminine"},
        {genderCodeToName, u"0x00000004", u"Both"},
        {genderCodeToName, u"0x00000005", u""},
        {genderCodeToName, u"BothGenders", u"Both"},
        {genderCodeToName, u"Both", u""},
        {genderCodeToName, u"+Feminine", u"Feminine"},
        {genderCodeToName, u"Feminine+Masculine", u"Masculine"},  // Masculine is tried first
        {genderCodeToName, u"+Neuter+BothGenders", u"Neuter"},
        {genderCodeToName, u"masculine", u""},
    };
    // A name shared by several codes does not survive a round trip: "0x00060000" gives "Noun", and
    // "Noun" gives "0x00010000".
    for (const auto& c : cases) {
        // The message narrows the input character by character, which keeps it readable because
        // the inputs are plain ASCII.
        EXPECT_EQ(c.convert(c.input), c.expected) << std::string(c.input.begin(), c.input.end());
    }
}

// Four threads use both maps in both directions. They meet the first fill only if nothing earlier
// in the process has used the maps.
TEST(CodeMapsTest, MapsAreFilledOnceFromManyThreads) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            for (int k = 0; k < 50; ++k) {
                PosCodeToName(u"0x00020000");
                PosNameToCode(u"Verb");
                GenderNameToCode(u"Neuter");
                GenderCodeToName(u"0x00000003");
            }
        });
    }
    // Joining first means that the checks below run after all the conversions have ended.
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(BuildPosCodeMap().size(), 19u);
    EXPECT_EQ(BuildGenderCodeMap().size(), 5u);
    // Codes have equal length and lower-case digits, so text order is numeric order. With the size
    // of 19, the two ends confirm that k ran from 1 to 19.
    EXPECT_EQ(BuildPosCodeMap().begin()->first, u"0x00010000");
    EXPECT_EQ(BuildPosCodeMap().rbegin()->first, u"0x00130000");
}

}  // namespace
}  // namespace comserver
