/*
 * Checks the search by short name and the reading of short names by record number, including
 * misses and numbers past the table.
 */
#include "mt/engine/dictionary/attributes/part_of_speech.h"

#include <gtest/gtest.h>

namespace MTBase {
namespace {

TEST(PartOfSpeechTest, FindByName) {
    // "Nou" and "Noun." give 0: neither a shorter nor a longer text matches.
    const struct {
        const char* text;
        uint8_t pos;
    } cases[] = {
        {"Noun", 1},  {" noun ", 1}, {"NOUN", 1}, {"Phr.", 11}, {"Slot", 11}, {"mis2", 15},
        {"Prfx", 15}, {"Note", 21},  {"Unk.", 0}, {"Nou", 0},   {"", 0},      {"Noun.", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FindPartOfSpeechByName(CStrDyn(c.text)), c.pos);
    }
}

TEST(PartOfSpeechTest, ShortNameOfRecordAndOutOfRange) {
    EXPECT_STREQ(GetPartOfSpeechName(3).GetText(), "Verb");
    EXPECT_STREQ(GetPartOfSpeechName(23).GetText(), "Phr.");
    // 24 is the first number past the end.
    EXPECT_STREQ(GetPartOfSpeechName(24).GetText(), "Unk.");
    EXPECT_STREQ(GetPartOfSpeechName(1000).GetText(), "Unk.");
}

}  // namespace
}  // namespace MTBase
