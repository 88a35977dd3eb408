/*
 * Exercises the lexicon body through the CLexiconData handle, with small word lists built by Line
 * and Lexicon. The tests cover how a selection changes the answers, which lines may be flagged,
 * what happens past the end of a list, and how copies and conversions share or separate their
 * contents. Two of them simulate nothing but plain data; the analysis test also makes the heap
 * fail on purpose and has to put the earlier hook back each time.
 */
#include <gtest/gtest.h>

#include "mt/engine/dictionary/dictdata/dictionary_data.h"
#include "mt/libraries/objectstate/dict_attr_list.h"
#include "mt/libraries/objectstate/dyn_heap.h"

namespace MTBase {
namespace {

// A non-empty phrase makes the line count as part of speech 11 wherever phrases are told apart,
// whatever pos says.
CDictLine Line(const char* headword, uint8_t pos, const char* translation = "",
               const char* phrase = "") {
    return CDictLine(headword, pos, 1, CInflectionMap(), CDictAttrSet(), translation, "", phrase);
}

// The source language matters only to the suffix test, which passes its own; the others take the
// default.
CLexiconData Lexicon(std::initializer_list<CDictLine> lines, int32_t source = 1002) {
    CLexiconData data(source, 1000);
    for (const CDictLine& line : lines) data.AddLine(line);
    return data;
}

TEST(LexiconDataTest, SingleLineAndCommonPos) {
    struct Case {
        std::initializer_list<CDictLine> lines;
        bool single;
        uint8_t common;
    };
    const Case cases[] = {
        {{Line("a", 1), Line("b", 0), Line("c", 0)}, true, 0},
        {{Line("a", 1), Line("b", 3)}, false, 0},
        {{Line("a", 1), Line("b", 1, "", "b c"), Line("c", 1)}, false, 1},
        {{Line("a", 1, "", "a b"), Line("b", 1)}, false, 0},
        {{}, true, 0},
    };
    for (const Case& c : cases) {
        CLexiconData data = Lexicon(c.lines);
        EXPECT_EQ(data.IsSingleLine(), c.single) << data.GetLineCount();
        EXPECT_EQ(data.GetCommonPos(), c.common) << data.GetLineCount();
    }

    CLexiconData selected = Lexicon({Line("a", 1), Line("b", 3)});
    // The parts 1 and 3 would give 0 without a selection; the selected line alone decides now.
    selected.SelectLine(1);
    EXPECT_EQ(selected.GetCommonPos(), 3);

    // Plain data has no selection and no common part of speech.
    CDictionaryData plain(1000, 1002);
    plain.AddLine(Line("a", 1));
    plain.SelectLine(0);
    EXPECT_FALSE(plain.HasSelectedLine());
    EXPECT_EQ(plain.GetCommonPos(), 0);
}

TEST(LexiconDataTest, SelectionAnswersForTheData) {
    CLexiconData data = Lexicon({Line("Haus", 1, "house"), Line("gehen", 3, "go")});
    EXPECT_FALSE(data.HasSelectedLine());
    EXPECT_TRUE(data.HasLineOfPos(3));
    EXPECT_STREQ(data.GetFirstHeadword().GetText(), "Haus");

    // The search goes through translations, so "go" finds the second line, whose headword is
    // "gehen".
    EXPECT_TRUE(data.SelectLineByHeadword("go"));
    EXPECT_STREQ(data.GetSelectedHeadword().GetText(), "gehen");
    EXPECT_STREQ(data.GetFirstHeadword().GetText(), "gehen");
    EXPECT_STREQ(data.GetSelectedTranslation().GetText(), "go");
    EXPECT_FALSE(data.HasLineOfPos(1));
    EXPECT_FALSE(data.SelectLineByHeadword("run"));
    // "house" exists only with part of speech 1, so both the text and the part must match on the
    // same line.
    EXPECT_FALSE(data.SelectLineByPosHeadword("house", 3));
    EXPECT_TRUE(data.SelectLineByPosHeadword("house", 1));
    EXPECT_STREQ(data.GetSelectedLine().GetWord().GetText(), "Haus");
    EXPECT_STREQ(data.GetLexiconLineTranslation(7).GetText(), "house");

    data.SelectLine(9);  // past the end: an empty line, no selection
    EXPECT_FALSE(data.HasSelectedLine());
}

TEST(LexiconDataTest, FilterSuffixLines) {
    // The line is stored with part of speech 1, not 16, so only its attribute can make it answer a
    // search for 16.
    CDictLine suffix = Line("-heit", 1);
    suffix.RefAttrNames() = CDictAttrList::ConstructFromText("+Suffix");
    struct Case {
        int32_t language;
        uint8_t pos;
        bool found;
        const char* selected;
    };
    const Case cases[] = {
        {1002, 16, true, "-heit"},  // German: the "Suffix" attribute decides
        {1002, 1, true, "Haus"},   {1002, 3, false, ""},
        {1000, 1, true, "-heit"},  // other languages: the first noun
        {1000, 16, false, ""},
    };
    // Each case starts from fresh data, because a failed filter would otherwise leave the previous
    // case's selection in place and the empty expected headword would not hold.
    for (const Case& c : cases) {
        CLexiconData data = Lexicon({suffix, Line("Haus", 1)}, c.language);
        EXPECT_EQ(data.FilterSuffixLines(c.pos), c.found) << c.language << " " << int{c.pos};
        EXPECT_STREQ(data.GetSelectedHeadword().GetText(), c.selected);
    }
}

TEST(LexiconDataTest, SelectedLineKeepsItsFlagAndLinesGo) {
    // Line 2 has the selected line's contents in a body of its own.
    CLexiconData data = Lexicon({Line("Haus", 1), Line("Hof", 1), Line("Haus", 1)});
    data.SelectLine(0);
    const struct {
        uint32_t index;
        uint8_t value;
        bool result;
        uint32_t line;  // the line whose flag is then read
        uint8_t flag;
    } cases[] = {
        {0, 1, true, 0, 0},  // equal to the selection: left unflagged
        {9, 1, true, 0, 0},  // past the end: line 0
        {2, 1, true, 2, 0},  // equal contents count, not the body
        {1, 1, true, 1, 1}, {1, 0, true, 1, 0}, {0, 0, true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << " " << int{c.value});
        EXPECT_EQ(data.SetLineFlag(c.index, c.value), c.result);
        EXPECT_EQ(data.GetLineFlag(c.line), c.flag);
    }
    // With no lines there is nothing to flag, and the answer is false both with languages given
    // and with the default constructor.
    CLexiconData empty(1002, 1000);
    EXPECT_FALSE(empty.SetLineFlag(0, 1));
    CLexiconData none;
    EXPECT_FALSE(none.SetLineFlag(0, 1));

    data.RemoveLine(2);
    EXPECT_EQ(data.GetLineCount(), 2u);
    // Index 2 is now past the end, and removing there changes nothing.
    data.RemoveLine(2);
    EXPECT_EQ(data.GetLineCount(), 2u);
    data.RemoveLine(0);
    EXPECT_STREQ(data.GetLineHeadword(0).GetText(), "Hof");
    EXPECT_STREQ(data.GetSelectedHeadword().GetText(), "Haus");  // the selection stays
}

TEST(LexiconDataTest, AnalysesTextsAndRemoveAllLines) {
    CLexiconData data = Lexicon({Line("Haus", 1)});
    EXPECT_FALSE(data.HasAnalyses());
    CDictAnalysis record;
    record.values[0] = 1;
    record.values[7] = 8;
    EXPECT_TRUE(data.AddAnalysis(record));
    // Only record 0 exists, so storing at 2 grows the list to three and leaves record 1 filled
    // with zeros.
    EXPECT_TRUE(data.SetAnalysis(2, record));
    EXPECT_EQ(data.GetAnalysisCount(), 3u);
    EXPECT_EQ(data.GetAnalysis(2).values[7], 8);
    EXPECT_EQ(data.GetAnalysis(1).values[0], 0);
    EXPECT_EQ(data.GetAnalysis(5).values[0], 0);
    EXPECT_TRUE(data.HasAnalyses());
    data.SetLookupKey("HAUS");
    data.SetOriginalText("s");
    EXPECT_TRUE(data.HasOriginalText());
    data.SelectLine(0);

    {
        // A record list that cannot grow reports it, and the failure stays.
        CLexiconData failing = data;
        const DynHeapFailHook previous = DynHeapSetFailHook([](size_t) { return true; });
        EXPECT_FALSE(failing.AddAnalysis(record));  // the clone cannot be made
        DynHeapSetFailHook(previous);
        CLexiconData grown = Lexicon({Line("Hof", 1)});
        // Its own body is secured while the heap still works, so the failure below comes from
        // growing the list and not from cloning.
        grown.MakeUnique();
        DynHeapSetFailHook([](size_t) { return true; });
        EXPECT_FALSE(grown.SetAnalysis(100, record));
        DynHeapSetFailHook(previous);
        // The heap works again here, but the list keeps its failed state and holds no records.
        EXPECT_FALSE(grown.AddAnalysis(record));
        EXPECT_EQ(grown.GetAnalysisCount(), 0u);
    }

    CLexiconData copy = data;
    copy.SetOriginalText("");  // unique: data keeps its text
    EXPECT_STREQ(data.GetOriginalText().GetText(), "s");

    data.RemoveAllLines();
    EXPECT_FALSE(data.HasSelectedLine());
    EXPECT_EQ(data.GetAnalysisCount(), 0u);
    EXPECT_STREQ(data.GetLookupKey().GetText(), "");
    EXPECT_FALSE(data.HasOriginalText());
    // The copy got a body of its own when its text was changed, so clearing data leaves its
    // records and selection intact.
    EXPECT_EQ(copy.GetAnalysisCount(), 3u);
    EXPECT_TRUE(copy.HasSelectedLine());
}

TEST(LexiconDataTest, ConvertFromSharesTheLines) {
    CDictionaryDataFull full(1, 1003, 1000);
    full.AddLine(Line("maison", 1, "house"));
    CLexiconData data(full);
    EXPECT_EQ(data.GetSourceLanguage(), 1003);
    EXPECT_EQ(data.GetLineCount(), 1u);
    // One reference belongs to full and one to data: the conversion shares line bodies instead of
    // copying them.
    EXPECT_EQ(full.GetLineRef(0).GetRefCount(), 2);
    data.SetLookupKey("MAISON");  // a lexicon body
    EXPECT_STREQ(data.GetLookupKey().GetText(), "MAISON");

    // Source and target are the same object here; the lines must survive, while the lookup key is
    // dropped as in any conversion.
    data.ConvertFrom(data);  // from itself
    EXPECT_EQ(data.GetLineCount(), 1u);
    EXPECT_STREQ(data.GetLookupKey().GetText(), "");
}

}  // namespace
}  // namespace MTBase
