/*
 * Runs SelectLinesBySpelling on lines built in memory and checks which of them survive, in what
 * order and with which features. MakeData gives each line a recognisable translation, Select runs
 * the selection on fresh data, and Translations reads the outcome back in line order. The tests
 * for feature bits and for analyses prepare their data themselves, because Select offers neither.
 * CopyWordShape, whose patterns and case classes decide every selection here, is checked on its
 * own first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mt/engine/morphology/lexicon/lexicon.h"
#include "mt/engine/morphology/lexicon/word_shape.h"

namespace MTBase {
namespace {

std::string Text(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

// An empty forms list sends the line through the headword branch of the selection; otherwise only
// its forms are tested.
struct LineSpec {
    const char* headword;
    std::vector<const char*> forms;  // each with feature 1, value 1
};

CLexiconData MakeData(int32_t language, const std::vector<LineSpec>& lines) {
    CLexiconData data(language, 1000);
    for (const LineSpec& l : lines) {
        // The "t:" prefix tells a line that was put in from a placeholder, whose translation is
        // the bare word.
        CDictLine line(l.headword, 1, 1, CInflectionMap(), CDictAttrSet(),
                       (std::string("t:") + l.headword).c_str(), "", "");
        for (const char* f : l.forms) line.RefInflForms().Add(CInflForm{0, 1, 1, f});
        data.AddLine(line);
    }
    return data;
}

std::vector<std::string> Translations(const CLexiconData& data) {
    std::vector<std::string> out;
    for (uint32_t i = 0; i < data.GetLineCount(); ++i)
        out.push_back(Text(data.GetLineTranslation(i)));
    return out;
}

TEST(WordShapeTest, CaseClassesAndAccentMarks) {
    struct Case {
        const char* word;
        int32_t language;
        const char* pattern;
        uint8_t caseClass;
    } const cases[] = {
        {"", 1000, "", kCaseLower},
        {"caf\xE9", 1003, "   /", kCaseLower},
        {"\xC9"
         "cole",
         1003, "/    ", kCaseCapitalised},
        {"PARIS", 1000, "     ", kCaseOther},
        {"McKay", 1000, "     ", kCaseOther},
        {"citt\xE0", 1004, "    *", kCaseLower},
        {"H\xE4user", 1002, " \"\"    ", kCaseCapitalised},
        {"Stra\xDF"
         "e",
         1002, "    ss ", kCaseCapitalised},
    };
    // The German words show that a pattern can be longer than its word: both have six letters and
    // a pattern of seven characters, because the umlaut and the sharp s take two each.
    for (const Case& c : cases) {
        const CWordShape s = CopyWordShape(c.word, c.language);
        EXPECT_EQ(Text(s.pattern), c.pattern) << c.word;
        EXPECT_EQ(s.caseClass, c.caseClass) << c.word;
    }
}

class LineSelectionTest : public ::testing::Test {
  protected:
    // The lexicon has no dictionaries and, for these languages, no table
    // files: selection needs neither.
    CLexiconRep& Lexicon(int32_t language) {
        // Kept in a member because the returned reference points into it; the next call replaces
        // this lexicon, so a reference must not be held across calls.
        lexicon_ = CLexicon(nullptr, language, 1000, nullptr);
        return *lexicon_.GetBody();
    }
    std::vector<std::string> Select(int32_t language, const char* word, bool sentenceStart,
                                    const std::vector<LineSpec>& lines, bool* ok = nullptr) {
        CLexiconData data = MakeData(language, lines);
        CStrDynLang w(language, word);
        const bool found = Lexicon(language).SelectLinesBySpelling(sentenceStart, w, data);
        if (ok != nullptr) *ok = found;
        return Translations(data);
    }
    CLexicon lexicon_;
};

using Lines = std::vector<std::string>;

// Where two lines survive, they are given in the opposite order to the wanted one, so keeping the
// input order would fail. "PARIS" with a capitalised and a lower-case line has index 32 + 8 + 4 +
// 1 = 45 and ranks {2, 0, 1}, which puts "paris" before "Paris".
TEST_F(LineSelectionTest, CaseAndAccentsRankTheLines) {
    struct Case {
        const char* name;
        int32_t language;
        const char* word;
        bool sentenceStart;
        std::vector<LineSpec> lines;
        Lines want;
    } const cases[] = {
        {"capitals take lower-case first",
         1000,
         "PARIS",
         false,
         {{"Paris", {}}, {"paris", {}}},
         {"t:paris", "t:Paris"}},
        {"sentence start, capitalised first",
         1000,
         "Bill",
         true,
         {{"bill", {}}, {"Bill", {}}},
         {"t:Bill", "t:bill"}},
        {"no sentence start, capitalised only",
         1000,
         "Bill",
         false,
         {{"bill", {}}, {"Bill", {}}},
         {"t:Bill"}},
        {"sentence-start The", 1000, "The", true, {{"the", {}}}, {"t:the"}},
        {"English lower word, capitalised entry", 1000, "paris", false, {{"Paris", {}}}, {}},
        {"German lower word, capitalised entry", 1002, "haus", false, {{"Haus", {}}}, {"t:Haus"}},
        {"capital lost its accent",
         1003,
         "Ecole",
         true,
         {{"\xE9"
           "cole",
           {}}},
         {"t:\xE9"
          "cole"}},
        {"accent missing from the word", 1003, "cafe", false, {{"caf\xE9", {}}}, {"t:caf\xE9"}},
        {"accent the entry lacks", 1003, "caf\xE9", false, {{"cafe", {}}}, {}},
        {"exact accents win",
         1003,
         "caf\xE9",
         false,
         {{"cafe", {}}, {"caf\xE9", {}}},
         {"t:caf\xE9"}},
        {"a line in two ranks is taken once",
         1000,
         "PARIS",
         false,
         {{"paris", {"Paris", "paris"}}},
         {"t:paris"}},
    };
    for (const Case& c : cases) {
        bool ok = false;
        EXPECT_EQ(Select(c.language, c.word, c.sentenceStart, c.lines, &ok), c.want) << c.name;
        // A case that wants no lines also expects the call to return false.
        EXPECT_EQ(ok, !c.want.empty()) << c.name;
    }
}

// The form "house" has five letters against the six of "houses", so it is refused and its bit 0x01
// stays clear in feature 1. The two accepted forms set 1 << 1 = 0x02 in feature 1 and 1 << 2 =
// 0x04 in feature 2, all on one line.
TEST_F(LineSelectionTest, AcceptedFormsSetTheirFeatureAndTheWord) {
    CLexiconData data(1000, 1001);
    CDictLine line("house", 1, 1, CInflectionMap(), CDictAttrSet(), "t:house", "", "");
    line.RefInflForms().Add(CInflForm{0, 1, 1, "house"});
    line.RefInflForms().Add(CInflForm{0, 1, 2, "houses"});
    line.RefInflForms().Add(CInflForm{0, 2, 3, "houses"});
    data.AddLine(line);
    CStrDynLang word(1000, "houses");
    ASSERT_TRUE(Lexicon(1000).SelectLinesBySpelling(false, word, data));
    ASSERT_EQ(data.GetLineCount(), 1u);
    // The forms as long as the word fit it; each sets its feature bit.
    EXPECT_EQ(data.GetLineFeatureMap(0).GetAt(1), 0x02);
    EXPECT_EQ(data.GetLineFeatureMap(0).GetAt(2), 0x04);
    EXPECT_EQ(Text(data.GetLineHeadword(0)), "house");
}

// The same three records run in both languages, because a part without a line ends the selection
// in German but gets a placeholder in English.
TEST_F(LineSelectionTest, AnalysesWithoutAFittingLine) {
    for (int32_t language : {1002, 1000}) {
        SCOPED_TRACE(language);
        // Analyses of "xab": "x" has only a line in capitals, which a
        // lower-case word never takes; "ab" fits line 1; the third record
        // points past the lines and the word.
        CLexiconData data = MakeData(language, {{"XX", {}}, {"ab", {}}});
        CDictAnalysis x, ab, bad;
        x.values[0] = 0, x.values[1] = 1, x.values[4] = 0, x.values[5] = 1;
        ab.values[0] = 1, ab.values[1] = 2, ab.values[4] = 1, ab.values[5] = 1;
        bad.values[0] = 7, bad.values[1] = 9, bad.values[4] = 5, bad.values[5] = 3;
        data.AddAnalysis(x);
        data.AddAnalysis(ab);
        data.AddAnalysis(bad);
        CStrDynLang word(language, "xab");
        const bool ok = Lexicon(language).SelectLinesBySpelling(false, word, data);
        // The part "x" already fails here, so the fitting line of "ab" is never reached and data
        // comes back empty.
        if (language == 1002) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(data.GetLineCount(), 0u);
            continue;
        }
        ASSERT_TRUE(ok);
        // The placeholder of "x", the line of "ab", the placeholder of the
        // empty text the bad record covers.
        EXPECT_EQ(Translations(data), (Lines{"x", "t:ab", ""}));
        ASSERT_EQ(data.GetAnalysisCount(), 3u);
        EXPECT_EQ(data.GetAnalysis(1).values[4], 1);
        EXPECT_EQ(data.GetAnalysis(1).values[5], 1);
        EXPECT_EQ(data.GetLinePos(0, false), 0);
        EXPECT_EQ(data.GetLineMorphCode(0), 0xFF);
    }
}

}  // namespace
}  // namespace MTBase
