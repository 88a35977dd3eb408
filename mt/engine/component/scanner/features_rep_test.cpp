#include "mt/engine/component/scanner/features_rep.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "mt/libraries/mtbase/generic/generic_text_reader.h"

namespace MTTarn {
namespace {

using MTBase::CUniStr;

// Every feature in order, so element i of a vector is feature i + 1.
const char16_t* const kAllFeatures =
    u"{period_chars = \".\", quote_chars = \"'\\\"\", paren_chars = \"()\","
    u" ellipse_chars = \"\u0085\", continue_chars = \",\", correction = 25,"
    u" features = (1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21),"
    u" abbreviations = [\"etc.\"]}";

CFeaturesRep AllFeatures() {
    return CFeaturesRep(MTBase::MTGenericParse(kAllFeatures));
}

// The feature numbers that fired for class `k`.
std::set<int32_t> Fired(const CFeaturesRep& features, const BoundaryCandidate& candidate,
                        int32_t k) {
    std::vector<double> values;
    features.ComputeFeatures(candidate, k, &values);
    EXPECT_EQ(values.size(), 22u);
    std::set<int32_t> fired;
    for (size_t i = 0; i + 1 < values.size(); ++i) {
        if (values[i] != 0.0) fired.insert(static_cast<int32_t>(i) + 1);
    }
    EXPECT_EQ(values.back(), 25.0 - static_cast<double>(fired.size()));
    return fired;
}

TEST(FeaturesRepTest, FeaturesFiredPerClass) {
    const CFeaturesRep features = AllFeatures();
    const struct {
        const char* what;
        const char16_t* word;
        int32_t at;  // index of the candidate character in the word
        const char16_t* next;
        std::set<int32_t> boundary;
        std::set<int32_t> noBoundary;
    } cases[] = {
        {"U.S. at its last period", u"U.S.", 3, u"economy", {1, 4}, {2, 12, 14, 21}},
        {"U.S. at its first period", u"U.S.", 1, u"economy", {1, 4}, {2, 12, 15, 21}},
        {"don't", u"don't", 3, u"go", {1, 10}, {2, 12, 15, 17, 21}},
        {"3. before a lower-case word", u"3.", 1, u"apples", {1, 4}, {2, 12, 13, 21}},
        {"(etc.)", u"(etc.)", 4, u"and", {1, 4, 20}, {2, 3, 12, 21}},
        {"the third of three periods", u"wait...", 6, u"Then", {1, 4, 11}, {2}},
        {"the first of three periods", u"wait...", 4, u"Then", {1, 4}, {2, 15}},
        {"an empty next word", u"end.", 3, u"", {1, 4, 16}, {2}},
        {"a next word without letters", u"end.", 3, u"--", {1, 4, 16}, {2}},
        {"a continue character next", u"end.", 3, u",so", {1, 4}, {2, 12}},
        {"an opening quote", u"'Yes", 0, u"he", {1, 10}, {2, 12, 15, 18, 21}},
        {"a closing quote", u"no'", 2, u"Then", {1, 10, 19}, {2}},
        {"an ellipsis character", u"so\u0085", 2, u"Then", {1, 11}, {2}},
        {"two quotes after the period", u"end.''", 3, u"Then", {1, 4, 20}, {2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CUniStr word(c.word);
        BoundaryCandidate candidate;
        candidate.word = word;
        candidate.leftPart = word.Mid(0, c.at);
        candidate.character = word.GetAt(c.at);
        candidate.rightPart = word.Mid(c.at + 1, word.GetLength());
        candidate.nextWord = c.next;
        EXPECT_EQ(Fired(features, candidate, 0), c.boundary);
        EXPECT_EQ(Fired(features, candidate, 1), c.noBoundary);
    }
}

TEST(FeaturesRepTest, StringTests) {
    const CFeaturesRep features = AllFeatures();
    for (const char16_t* text : {u"'", u")", u"''", u"'\""}) {
        EXPECT_TRUE(features.IsClosingSuffix(text)) << std::u16string(text).size();
    }
    for (const char16_t* text : {u"", u"a", u"')", u"'''", u"."}) {
        EXPECT_FALSE(features.IsClosingSuffix(text));
    }
    for (const char16_t* text : {u"t", u"T", u"d", u"D", u"s", u"S"}) {
        EXPECT_TRUE(CFeaturesRep::IsCliticLetter(text));
    }
    for (const char16_t* text : {u"", u"ts", u"m", u"'"}) {
        EXPECT_FALSE(CFeaturesRep::IsCliticLetter(text));
    }
    // The Latin-1 classes, with the signs and the units above U+00FF.
    EXPECT_TRUE(IsLatin1Lower(u'z') && IsLatin1Lower(0xE0) && IsLatin1Lower(0xFF));
    EXPECT_FALSE(IsLatin1Lower(u'Z') || IsLatin1Lower(0xF7) || IsLatin1Lower(0xDF) ||
                 IsLatin1Lower(0x0101));
    EXPECT_TRUE(IsLatin1LetterOrDigit(u'0') && IsLatin1LetterOrDigit(0xC0) &&
                IsLatin1LetterOrDigit(0xDF));
    EXPECT_FALSE(IsLatin1LetterOrDigit(0xD7) || IsLatin1LetterOrDigit(0xF7) ||
                 IsLatin1LetterOrDigit(0xBF) || IsLatin1LetterOrDigit(0x0100));
}

TEST(FeaturesRepTest, ReadsKeysWithTheirDefaults) {
    // Numbers truncate toward zero; a list element that is not a number
    // reads as 0; a list of abbreviations is no set and reads as none.
    const CFeaturesRep odd(MTBase::MTGenericParse(
        u"{features = (4.9 -2.5 \"x\"), abbreviations = (\"etc.\"), correction = \"1\"}"));
    EXPECT_EQ(odd.GetFeatureNumbers(), (std::vector<int32_t>{4, -2, 0}));
    EXPECT_TRUE(odd.GetAbbreviations().empty());
    EXPECT_EQ(odd.GetCorrection(), 0.0);

    // A value that is not a bundle reads as all defaults; a set member that
    // is not a string reads as the empty string.
    const CFeaturesRep none(MTBase::MTGenericParse(u"(1 2)"));
    EXPECT_TRUE(none.GetFeatureNumbers().empty());
    EXPECT_EQ(none.GetPeriodChars().GetLength(), 0);
    const CFeaturesRep mixed(MTBase::MTGenericParse(u"{abbreviations = [\"etc.\", 5]}"));
    ASSERT_EQ(mixed.GetAbbreviations().size(), 2u);
    EXPECT_EQ(mixed.GetAbbreviations()[1].GetLength(), 0);  // numbers follow strings

    // A clone reads the same configuration again.
    CFeaturesRep* copy = AllFeatures().Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetFeatureNumbers().size(), 21u);
    EXPECT_EQ(copy->GetCorrection(), 25.0);
    delete copy;
}

}  // namespace
}  // namespace MTTarn
