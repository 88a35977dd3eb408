// The sample installation's option files, as the server's pair loader will
// open them beside the engine library.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mt/engine/pipeline/options/option_set.h"
#include "mt/engine/pipeline/options/session_options.h"

using MTBase::CStrDyn;

namespace {

using Names = std::vector<std::string>;

// One expected file: the language pair its name is built from, and the English names that must be
// found in it.
struct SampleFile {
    int32_t source;
    int32_t target;
    Names options;  // English names in option order
    Names address;  // English value names of "Address"
};

const Names kEnglishAddress = {"Formal", "Familiar"};
const Names kFourAddress = {"Formal", "Familiar", "Formal Plural", "Familiar Plural"};
// Order matters in these lists: the test takes an option's number from its position, expects
// "Address" at 1, and skips the last two entries as free texts.
const Names kToEnglish = {"Audience", "Address", "Unfound Word Marker", "Var1", "Var2"};
const Names kToRomance = {"Author Gender", "Address", "Unfound Word Marker", "Var1", "Var2"};

// Opens each pair's file from the test data directory and compares it with its row, then reads two
// names through a session to check the defaults.
TEST(SampleOptionFiles, ReadSoundWithTheLayoutOfTheirTarget) {
    const SampleFile files[] = {
        {1000, 1001, kToRomance, kFourAddress},
        {1001, 1000, kToEnglish, kEnglishAddress},
        {1000,
         1002,
         {"Audience", "Address", "Unfound Word Marker", "Old Spelling", "Var1", "Var2"},
         kFourAddress},
        {1002, 1000, kToEnglish, kEnglishAddress},
        {1000, 1003, kToRomance, kEnglishAddress},
        {1003, 1000, kToEnglish, kEnglishAddress},
        {1000, 1004, kToRomance, {"Formal", "Informal", "Formal Plural", "Informal Plural"}},
        {1004, 1000, kToEnglish, kEnglishAddress},
        {1000,
         1005,
         kToRomance,
         {"Informal", "Informal Plural", "Formal Masculine", "Formal Masculine Plural",
          "Formal Feminine", "Formal Feminine Plural"}},
        {1005, 1000, kToEnglish, kEnglishAddress},
    };
    for (const SampleFile& f : files) {
        const CStrDyn name = OptionFileName(f.source, f.target);
        SCOPED_TRACE(name.GetText());
        const COptionSet set(StrDynConcat(VANTREL_TEST_DATA_DIR "/", name));
        ASSERT_EQ(set.GetStatus(), 0);
        // This must stop the test on a mismatch, because the loop below indexes f.options by the
        // set's own count.
        ASSERT_EQ(set.GetOptionCount(), static_cast<int32_t>(f.options.size()));
        const int32_t count = set.GetOptionCount();
        for (int32_t i = 0; i < count; ++i) {
            EXPECT_EQ(set.GetOptionName(i, 1000).GetText(), f.options[i]);
            EXPECT_EQ(set.GetListed(i), f.options[i] != "Var2");
            // Together these two checks also demand at least one value for every option, the free
            // texts included: with a count of 0 no default could pass.
            EXPECT_GE(set.GetDefaults().GetAt(i), 0);
            EXPECT_LT(set.GetDefaults().GetAt(i), set.GetValueCount(i));
            // Every option but the free texts is named in each language.
            for (int32_t language = 1001; language <= 1005 && i < count - 2; ++language) {
                // A language without its own name would give the English text, so being different
                // from it shows that a translation is present. With 5 options, numbers 0 to 2 are
                // checked.
                EXPECT_FALSE(set.GetOptionName(i, language).Equals(set.GetOptionName(i, 1000)));
            }
        }
        const int32_t address = set.FindOption("Address", 1000);
        // The loop below passes this number on, so a missing option has to end the test here.
        ASSERT_EQ(address, 1);
        Names values;
        for (int32_t v = 0; v < set.GetValueCount(address); ++v) {
            values.push_back(set.GetValueName(address, v, 1000).GetText());
        }
        EXPECT_EQ(values, f.address);
        const int32_t marker = set.FindOption("Unfound Word Marker", 1000);
        EXPECT_EQ(set.GetValueCount(marker), 3);
        EXPECT_STREQ(set.GetValueName(marker, 1, 1002).GetText(), "*");
        EXPECT_STREQ(set.GetValueName(marker, 2, 1005).GetText(), "[]");

        const CSessionOptions session(set, 1000);
        // No value has been set yet, so this is the English name of the marker's default value.
        // "Var3" is in none of the files and must give the empty text.
        EXPECT_STREQ(session.GetValueTextByName("Unfound Word Marker").GetText(), "None");
        EXPECT_STREQ(session.GetValueTextByName("Var3").GetText(), "");
    }
}

TEST(SampleOptionFiles, NamesComeInTheSessionLanguage) {
    const COptionSet set(StrDynConcat(VANTREL_TEST_DATA_DIR "/", OptionFileName(1000, 1002)));
    ASSERT_EQ(set.GetStatus(), 0);
    CSessionOptions session(set, 1002);
    // Both names are given in language 1002, the session's own. Option 3 is "Old Spelling" in this
    // pair's row, and the engine's lookup by English name must see the same choice as "Yes".
    session.SetValueByName("Alte Rechtschreibung", "Ja");
    EXPECT_STREQ(session.GetCurrentValueName(3).GetText(), "Ja");
    EXPECT_STREQ(session.GetValueTextByName("Old Spelling").GetText(), "Yes");
    // The text is Windows-1252, one byte for the accented letter; the escape ends at "r", which is
    // not a hexadecimal digit.
    EXPECT_STREQ(set.GetOptionName(2, 1002).GetText(), "Markierung unbekannter W\xF6rter");
    EXPECT_STREQ(set.GetValueName(0, 1, 1003).GetText(), "Public indirect");
}

}  // namespace
