/*
 * Builds small target trees by hand, runs GenerateOutput on them and checks the output tokens, the
 * word links and the target index table. A test adds nodes to a Sentence in target order, sets
 * root values, and calls Generate last, since that closes the tree; output and links are read
 * after it. What ties a node to a source word is its SupplementId, the number of the word's link
 * plus 1. The last test starts from tokenised text instead and passes the record of one run on to
 * the next.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "mt/engine/core/alignment_record.h"
#include "mt/engine/core/attr_query.h"
#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/dictionary/units/testing/unit_fixtures.h"
#include "mt/engine/pipeline/builder/sentence_builder.h"
#include "mt/engine/pipeline/testing/sentence_fixture.h"
#include "mt/engine/pipeline/testing/token_cutter.h"
#include "mt/engine/rules/tree/testing/word_nodes.h"
#include "mt/engine/rules/tree/tree_make.h"
#include "mt/libraries/objectstate/language_codes.h"

using MTBase::CAlignmentRecord;
using MTBase::CNodeAddress;
using MTBase::CStrDyn;
using MTBase::CStrTripleList;
using MTBase::CVarDyn;
using MTBase::CWordLink;
using testing::Str;
namespace RuleAttr = MTBase::RuleAttr;
namespace RuleGlobal = MTBase::RuleGlobal;

namespace {

using Texts = std::vector<std::string>;

// Side 0 is the source side of the node and side 1 the target side, the same numbers that
// SourceSide and TargetSide use in the generation.
void SetInt(const CTreeNode& node, int32_t attr, int32_t value, int32_t side = 0) {
    CNodeAddress address;
    address.side = side;
    node.SetAttrValue(address, attr, CVarDyn::ConstructInt(value));
}

void SetText(const CTreeNode& node, int32_t attr, const char* text, int32_t side = 0) {
    CNodeAddress address;
    address.side = side;
    node.SetAttrValue(address, attr, CVarDyn::ConstructStr(text));
}

// A builder body after the rule run: Start, the nodes added, End under its
// root, and an alignment record that holds what the test puts there.
class Sentence {
  public:
    explicit Sentence(int32_t target = MTBase::kEnglish)
        : builder_(MTBase::kEnglish, target, MTBase::CLexicon(), &record) {
        // The argument 1 makes the Start node; Generate passes 0 for the End node. With Start in
        // place, the first word added is child 1, not child 0.
        builder_.root.AppendChild(TreeMakeTerminalNode(1));
    }

    CTreeNode Add(const CTreeNode& node) {
        builder_.root.AppendChild(node);
        return node;
    }
    // A word node translated as `target`, with SupplementId `id` when
    // non-zero.
    CTreeNode Word(const char* target, int32_t id = 0, uint8_t pos = testing::kNounPos) {
        // The headword is "src" for each node made here, which is why the link tests expect "src"
        // as text 2.
        const CTreeNode node = Add(TreeMakeWordNode(
            testing::TextSlot("src", pos, target, MTBase::kEnglish, builder_.targetLanguage)));
        SetText(node, RuleAttr::TargetWord, target, 1);
        if (id != 0) SetInt(node, RuleAttr::SupplementId, id);
        return node;
    }
    CTreeNode Punct(const char* text) { return Add(TreeMakePunctNode(text)); }
    // Source words 0 .. n - 1 with links {source i, target -1}, as the
    // tokeniser leaves them, and n input tokens.
    void SourceWords(int32_t n) {
        // The input grows together with the links because LinkPiece compares a link number with
        // the input count: from that count on, a piece that gets an appended link looks for its
        // source word in the keyed lists.
        for (int32_t i = 0; i < n; ++i) {
            CWordLink link;
            link.SetSourceIndex(i);
            record.SetWordLink(i, link);
            input.AddPair("t", "");
        }
    }
    void EndWith(const char* punctuation) {
        builder_.root.SetRootValue(RuleGlobal::EndPunctuation, CVarDyn::ConstructStr(punctuation));
    }
    void FirstWordCaps() {
        builder_.root.SetRootValue(RuleGlobal::FirstWordCaps,
                                   CVarDyn::ConstructInt(MTBase::RuleValue::True));
    }
    CSentenceBuilderRep& Builder() { return builder_; }

    void Generate() {
        // End is appended only now, so nodes have to be added before this call to stand between
        // Start and End. A second call would add another End node.
        builder_.root.AppendChild(TreeMakeTerminalNode(0));
        builder_.GenerateOutput(input, output);
    }
    // With `formats` set, the second text of each output pair, its format, is returned in place of
    // the word.
    Texts Output(bool formats = false) const {
        Texts out;
        for (uint32_t i = 0; i < output.GetCount(); ++i) {
            const auto k = static_cast<int32_t>(i);
            out.push_back(Str(formats ? output.GetSecondAt(k) : output.GetFirstAt(k)));
        }
        return out;
    }
    CWordLink Link(int32_t i) const { return record.GetWordLink(i); }

    CAlignmentRecord record;
    CStrTripleList input;
    CStrTripleList output;

  private:
    // Declared after `record`, whose address it is given, so that the record is constructed before
    // the builder and destroyed after it.
    CSentenceBuilderRep builder_;
};

TEST(OutputGenerationTest, SpanishInvertedMark) {
    // The first text in the tree is a word, so PlaceInvertedMark emits the mark before any node is
    // output, with an empty format.
    Sentence plain(MTBase::kSpanish);
    plain.Word("vienes");
    plain.EndWith("?");
    plain.Generate();
    EXPECT_EQ(plain.Output(), (Texts{"\xBF", "vienes", "?"}));
    EXPECT_EQ(plain.Output(true), (Texts{"", "", ""}));

    // Here the first text is a quotation marker, so PlaceInvertedMark only sets markPending_. The
    // mark is emitted right after the marker's piece and takes that piece's format, hence "q"
    // twice.
    Sentence quoted(MTBase::kSpanish);
    SetText(quoted.Punct("\"-"), RuleAttr::FormatData, "q");
    quoted.Word("vienes");
    quoted.EndWith("!");
    quoted.Generate();
    EXPECT_EQ(quoted.Output(), (Texts{"\"-", "\xA1", "vienes", "!"}));
    EXPECT_EQ(quoted.Output(true), (Texts{"q", "q", "", ""}));

    // For an English target the mark's text stays empty, and PlaceInvertedMark returns at once.
    Sentence english(MTBase::kEnglish);
    english.Word("come");
    english.EndWith("?");
    english.Generate();
    EXPECT_EQ(english.Output(), (Texts{"come", "?"}));
}

TEST(OutputGenerationTest, FullStopGoesInsideTheClosingQuote) {
    // In the first two rows the closing quote is added a second time and the full stop then
    // overwrites its earlier place, which swaps the two. The third row ends with an opening marker
    // and the fourth with a mark other than ".", "?" or "!", so there the end punctuation is
    // simply appended.
    const struct {
        const char* end;
        const char* closing;
        Texts want;
    } cases[] = {
        {".", "-\"", {"he", "left", ".", "-\""}},
        {"!", "\x94", {"he", "left", "!", "\x94"}},
        {".", "\"-", {"he", "left", "\"-", "."}},
        {";", "-\"", {"he", "left", "-\"", ";"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.end) + c.closing);
        Sentence s;
        s.Word("he");
        s.Word("left");
        SetText(s.Punct(c.closing), RuleAttr::FormatData, "f");
        s.EndWith(c.end);
        s.Generate();
        EXPECT_EQ(s.Output(), c.want);
    }
}

// A sentence that ends with an abbreviation has no end punctuation of its
// own: its period is the full stop, which a target word without a period
// takes, and one with a period does not take twice.
TEST(OutputGenerationTest, AbbreviationThatEndsTheSentence) {
    // EndsWithAbbreviation asks for more than one character, so the lone "." of the last row
    // counts as punctuation and adds nothing. EndWith is not called, because a non-empty end
    // punctuation would be handled before the abbreviation is looked at.
    const struct {
        const char* lastInput;
        const char* lastWord;
        Texts want;
    } cases[] = {
        {"EE. UU.", "USA", {"see", "USA", "."}},
        {"Dr.", "Dr.", {"see", "Dr."}},
        {"dog", "dog", {"see", "dog"}},
        {".", "dog", {"see", "dog"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lastInput);
        Sentence s;
        // The input is filled by hand, since the rule reads the last input token and not the
        // source side of the tree.
        s.input.AddPair("veo", "");
        s.input.AddPair(c.lastInput, "");
        s.Word("see");
        s.Word(c.lastWord);
        s.Generate();
        EXPECT_EQ(s.Output(), c.want);
    }
}

TEST(OutputGenerationTest, QuotationMarksFromQuoteMark) {
    // A quotation opens or closes where the QuoteMark value changes from one word to the next. In
    // the second row no closing mark comes, because only word, auxiliary and string nodes can
    // change the open value and End is none of these. In the third row "(|)" changes to "[|]"
    // between two words, so ")" is placed first and "[" after it. In the last row "0" counts as no
    // value, and a value without a bar has no parts to insert.
    const struct {
        std::vector<const char*> marks;
        Texts want;
    } cases[] = {
        {{"", "\xAB|\xBB", "\xAB|\xBB", ""}, {"w0", "\xAB", "w1", "w2", "\xBB", "w3"}},
        {{"", "\xAB|\xBB", "\xAB|\xBB"}, {"w0", "\xAB", "w1", "w2"}},
        {{"(|)", "[|]"}, {"(", "w0", ")", "[", "w1"}},
        {{"0", "no bar", ""}, {"w0", "w1", "w2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.want.size());
        Sentence s;
        for (size_t i = 0; i < c.marks.size(); ++i) {
            const CTreeNode word = s.Word(("w" + std::to_string(i)).c_str());
            // An empty entry leaves the attribute unset, which the generation reads as no
            // quotation.
            if (*c.marks[i] != 0) SetText(word, RuleAttr::QuoteMark, c.marks[i]);
        }
        s.Generate();
        EXPECT_EQ(s.Output(), c.want);
    }
}

TEST(OutputGenerationTest, FirstWordCapitals) {
    // The capital depends on the FirstWordCaps root value alone. A punctuation node does not use
    // up the first-word state, so in the third row the word after the quote still gets it. In the
    // last row the character after the grave accent is raised through the upper-case table, which
    // turns "`abc" into "`Abc".
    const struct {
        const char* name;
        bool caps;
        std::vector<const char*> words;  // "P:" a punctuation node
        Texts want;
    } cases[] = {
        {"lowered by the rules", true, {"house", "stands"}, {"House", "stands"}},
        {"no capital in the source", false, {"house"}, {"house"}},
        {"after a quote", true, {"P:\"-", "house"}, {"\"-", "House"}},
        {"grave accent", true, {"`abc"}, {"`Abc"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sentence s;
        for (const char* w : c.words) {
            // rfind from position 0 can only match at the start, so this is a prefix test; w + 2
            // then skips the "P:".
            if (std::string(w).rfind("P:", 0) == 0) {
                s.Punct(w + 2);
            } else {
                s.Word(w);
            }
        }
        if (c.caps) s.FirstWordCaps();
        s.Generate();
        EXPECT_EQ(s.Output(), c.want);
    }
}

TEST(OutputGenerationTest, SentenceInCapitals) {
    Sentence s;
    s.Word("the");
    s.Word("house");
    s.EndWith(".");
    // Capitals are applied to each unit's text while the output list is filled, after the surface
    // fixes and contractions have run, so FirstWordCaps is not needed here.
    s.Builder().allCaps = 1;
    s.Generate();
    EXPECT_EQ(s.Output(), (Texts{"THE", "HOUSE", "."}));
}

TEST(OutputGenerationTest, TwoWordTranslationLinksBothWords) {
    Sentence s;
    s.SourceWords(1);
    s.Word("ice cream", 1);
    s.Generate();
    EXPECT_EQ(s.Output(), (Texts{"ice", "cream"}));
    // "ice" is not the last piece, so it gets an appended link, number 1, with source 0 and target
    // 0. "cream" is the last piece and fills the word's own link 0 with target 1. Text 3 keeps the
    // whole translation, while text 4 holds just the piece.
    EXPECT_EQ(s.record.GetWordLinkCount(), 2u);
    EXPECT_EQ(s.Link(0).GetTargetIndex(), 1);
    EXPECT_EQ(Str(s.Link(0).GetText4()), "cream");
    EXPECT_EQ(Str(s.Link(0).GetText2()), "src");
    EXPECT_EQ(Str(s.Link(0).GetText3()), "ice cream");
    EXPECT_EQ(s.Link(1).GetSourceIndex(), 0);
    EXPECT_EQ(s.Link(1).GetTargetIndex(), 0);
    EXPECT_EQ(Str(s.Link(1).GetText4()), "ice");
}

TEST(OutputGenerationTest, WordsWithoutTargetTakeTheNextWordsTarget) {
    Sentence s;
    s.SourceWords(5);
    s.Word("a", 1);
    s.Word("", 2);  // silent: no text
    // Source word 3 has no node at all.
    s.Word("d", 4);
    s.Word("e", 5);
    s.Generate();
    EXPECT_EQ(s.Output(), (Texts{"a", "d", "e"}));
    // Links 1 and 2 reach FinishLinks with target -1. Going backwards, link 2 (source 2) takes
    // target 1 from link 3, and link 1 then takes that 1 from link 2. Going forwards, link 1 would
    // copy the -1 still standing in link 2.
    const int32_t want[] = {0, 1, 1, 1, 2};
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(s.Link(i).GetTargetIndex(), want[i]) << i;
    // A node without text has no pieces, so LinkPiece is not called for it; LinkSilentWord writes
    // its headword and part of speech.
    EXPECT_EQ(Str(s.Link(1).GetText2()), "src");
    EXPECT_EQ(s.Link(1).GetMarkByte(), testing::kNounPos);
}

TEST(OutputGenerationTest, RuleMadeWordsTakeTheNextSource) {
    Sentence s;
    s.SourceWords(2);
    s.Word("a", 1);
    s.Word("made");  // by the rules, no SupplementId
    s.Punct(",");    // a node of another kind without SupplementId
    s.Word("b", 2);
    s.Generate();
    EXPECT_EQ(s.Output(), (Texts{"a", "made", ",", "b"}));
    // Two links come from SourceWords, and "made" and "," append one each, as numbers 2 and 3.
    // Only a word node's link joins the pending list, so when "b" fills link 1 its source index 1
    // goes to link 2, while link 3 keeps -1.
    ASSERT_EQ(s.record.GetWordLinkCount(), 4u);
    EXPECT_EQ(s.Link(2).GetSourceIndex(), 1);  // "made" waited for "b"
    EXPECT_EQ(s.Link(2).GetTargetIndex(), 1);
    EXPECT_EQ(s.Link(3).GetSourceIndex(), -1);  // "," has no source word
    EXPECT_EQ(s.Link(3).GetTargetIndex(), 2);
    EXPECT_EQ(s.Link(1).GetTargetIndex(), 3);
}

TEST(OutputGenerationTest, ReplacedWordsAndAuxiliaries) {
    Sentence s;
    s.SourceWords(2);
    // The rules put "went" (source word 0) in place of source word 1 too.
    MTBase::CKeyedIndexList group;
    // The key 0 is the link number of "went", and the index 1 is the link of the other source word
    // it stands for. LinkPiece gives link 1 the target of "went" because that link has none yet.
    group.key = 0;
    group.indexes.Add(1);
    s.record.GetAlignmentInfo().AddKeyedList(group);
    const CTreeNode went = s.Word("went", 1);
    SetText(went, RuleAttr::Aux, "has", 1);
    // An auxiliary has its link appended and takes the source from the node it refers to:
    // SupplementId 1 on "went" gives source 0. The text "has" comes from the Aux attribute set on
    // the target side above.
    s.Add(TreeMakeAuxNode(s.Builder().root, went, 1));
    s.Generate();
    EXPECT_EQ(s.Output(), (Texts{"went", "has"}));
    EXPECT_EQ(s.Link(1).GetTargetIndex(), 0);
    ASSERT_EQ(s.record.GetWordLinkCount(), 3u);
    EXPECT_EQ(s.Link(2).GetSourceIndex(), 0);
    EXPECT_EQ(s.Link(2).GetTargetIndex(), 1);
    EXPECT_EQ(Str(s.Link(2).GetText4()), "has");
}

TEST(OutputGenerationTest, FixedSlotIsKept) {
    Sentence s;
    s.SourceWords(1);
    CWordLink fixed = s.Link(0);
    // Slot 4 enters the run marked as fixed, so the Tense value 1000 set below reaches slot 0 but
    // does not replace the past tense in slot 4. Slot 5 is not fixed and takes the Number value
    // 1015, without becoming fixed.
    fixed.SetAttr(4, MTBase::RuleValue::TNS_PastTense, true);
    s.record.SetWordLink(0, fixed);
    const CTreeNode word = s.Word("went", 1, testing::kVerbPos);
    SetInt(word, RuleAttr::Tense, 1000, 1);
    SetInt(word, RuleAttr::Tense, 1000, 0);
    SetInt(word, RuleAttr::Number, 1015, 1);
    s.Generate();
    const CWordLink link = s.Link(0);
    EXPECT_TRUE(link.IsAttrFixed(4));
    EXPECT_EQ(link.GetAttrValue(4), MTBase::RuleValue::TNS_PastTense);
    EXPECT_EQ(link.GetAttrValue(0), 1000);
    EXPECT_EQ(link.GetAttrValue(5), 1015);
    EXPECT_FALSE(link.IsAttrFixed(5));
    EXPECT_EQ(link.GetMarkByte(), testing::kVerbPos);
}

TEST(OutputGenerationTest, CompoundTexts) {
    using MTBase::testing::Compound;
    using MTBase::testing::Pair;
    using MTBase::testing::Slot;
    MTBase::CTranslationSlot compound =
        Slot({Compound({Slot({Pair("ice", 4, "Eis")}), Slot({Pair("cream", 1, "Creme")})})});
    Sentence s(MTBase::kGerman);
    s.SourceWords(1);
    const CTreeNode word = s.Add(TreeMakeWordNode(compound));
    SetText(word, RuleAttr::TargetWord, "Eiscreme", 1);
    SetInt(word, RuleAttr::SupplementId, 1);
    s.Generate();
    // For a compound both texts list the parts after "#E", joined by "--". They replace the
    // headword and the plain target word, so "Eiscreme" does not show in text 3.
    EXPECT_EQ(Str(s.Link(0).GetText2()), "#Eice--cream");
    EXPECT_EQ(Str(s.Link(0).GetText3()), "#EEis--Creme");
}

TEST(OutputGenerationTest, EndPunctuationLinkAndTheRecord) {
    Sentence s;
    s.SourceWords(3);
    // The length of this list, 3, becomes the number of the end punctuation's link, one past the
    // links 0 to 2 that SourceWords made.
    s.record.SetUnitList(CAlignmentRecord::kSourceWords, s.input);  // three node texts
    s.Word("he", 1);
    s.Word("sleeps", 2);
    s.EndWith(".");
    s.Generate();
    EXPECT_EQ(s.Output(), (Texts{"he", "sleeps", "."}));
    // FinishLinks runs when two tokens have been emitted and before the "." is added, so the index
    // 2 that it writes is the place the "." takes next.
    EXPECT_EQ(s.Link(3).GetTargetIndex(), 2);
    const CStrTripleList words = s.record.GetUnitList(CAlignmentRecord::kTargetWords);
    const CStrTripleList units = s.record.GetUnitList(CAlignmentRecord::kTargetUnits);
    // Words and units are equal in number because no fix joins two words here.
    EXPECT_EQ(words.GetCount(), 3u);
    EXPECT_EQ(units.GetCount(), 3u);
    EXPECT_EQ(Str(units.GetFirstAt(1)), "sleeps");
    EXPECT_EQ(s.record.GetTargetIndexTable().GetUnitCount(), 3);
}

TEST(OutputGenerationTest, SurfaceFixJoinsZuDem) {
    Sentence s(MTBase::kGerman);
    s.Word("zu");
    s.Word("dem");
    s.Word("Haus");
    s.Generate();
    EXPECT_EQ(s.Output(), (Texts{"zum", "Haus"}));
    // The joined words keep an entry each but share unit 0: the first covers the 3 bytes of "zum",
    // the second starts at offset 3 with length 0. "Haus" therefore moves from unit 2 to unit 1.
    const MTBase::CWordIndexTable table = s.record.GetTargetIndexTable();
    ASSERT_EQ(table.GetSize(), 3u);
    EXPECT_EQ(table.GetAt(0).unit, 0);
    EXPECT_EQ(table.GetAt(0).length, 3);  // "zum"
    EXPECT_EQ(table.GetAt(1).unit, 0);
    EXPECT_EQ(table.GetAt(1).offset, 3);
    EXPECT_EQ(table.GetAt(1).length, 0);
    EXPECT_EQ(table.GetAt(2).unit, 1);

    Sentence french(MTBase::kFrench);
    french.Word("le");
    french.Word("ami");
    french.Word("de");
    french.Word("le");
    french.Word("chat");
    french.Generate();
    // Only "le" before the vowel of "ami" is elided and joined; "de", "le" and "chat" stay units
    // of their own.
    EXPECT_EQ(french.Output(), (Texts{"l'ami", "de", "le", "chat"}));
}

// A fix that rewrites the earlier word in place is kept, and the word's
// entry ends where its new text ends.
TEST(OutputGenerationTest, SurfaceFixesThatRewriteAWord) {
    // The "university" row guards against a fix that looks only at the first letter: it is a
    // vowel, yet "a" has to stay. The "hour" row is the opposite case.
    const struct {
        int32_t language;
        std::vector<const char*> words;
        Texts output;
    } cases[] = {
        {MTBase::kEnglish, {"a", "hour"}, {"an", "hour"}},
        {MTBase::kEnglish, {"a", "university"}, {"a", "university"}},
        {MTBase::kItalian, {"il", "gnomo"}, {"lo", "gnomo"}},
        {MTBase::kItalian, {"il", "psicologo"}, {"lo", "psicologo"}},
        {MTBase::kItalian, {"e", "entra"}, {"ed", "entra"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.words[0]) + " " + c.words[1]);
        Sentence s(c.language);
        for (const char* word : c.words) s.Word(word);
        s.Generate();
        EXPECT_EQ(s.Output(), c.output);
        const MTBase::CWordIndexTable table = s.record.GetTargetIndexTable();
        // A rewrite in place merges nothing, so there is still one entry per word. For "a hour"
        // the length of entry 0 has to grow from 1 to 2 along with its text.
        ASSERT_EQ(table.GetSize(), c.words.size());
        for (uint32_t k = 0; k < table.GetSize(); ++k) {
            EXPECT_EQ(table.GetAt(k).length, static_cast<int32_t>(c.output[k].size())) << k;
        }
    }
}

TEST(OutputGenerationTest, BadTreeValuesStayBounded) {
    // A node's link number is its id minus 1, computed in 64 bits so that even INT_MIN does not
    // overflow. Numbers outside the record's bound are skipped, and so are the numbers inside a
    // keyed list. The output must be the same in each row, since links do not decide which pieces
    // are emitted.
    const struct {
        const char* name;
        int32_t supplementId;
        std::vector<int32_t> keyed;  // the keyed list of link supplementId - 1
    } cases[] = {
        {"zero", 0, {}},
        {"negative", -5, {}},
        {"largest", INT_MAX, {}},
        {"smallest", INT_MIN, {}},
        {"keyed list out of range", 1, {-3, INT_MAX, 1000000}},
        {"keyed list for a huge id", INT_MAX, {INT_MAX}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sentence s;
        s.SourceWords(2);
        if (c.supplementId > 0 && !c.keyed.empty()) {
            MTBase::CKeyedIndexList group;
            // LinkPiece looks lists up by link number, so the key is the id minus 1.
            group.key = c.supplementId - 1;
            for (const int32_t k : c.keyed) group.indexes.Add(k);
            s.record.GetAlignmentInfo().AddKeyedList(group);
        }
        s.Word("a two", c.supplementId);
        s.Word("", c.supplementId);  // silent
        SetInt(s.Punct(","), RuleAttr::SupplementId, c.supplementId);
        // An auxiliary node whose referenced node is not in the root's list.
        s.Add(TreeMakeAuxNode(CTreeNode(), CTreeNode(), 0));
        s.Generate();
        EXPECT_EQ(s.Output(), (Texts{"a", "two", ","}));
        // With the id INT_MAX only "a" appends a link, making 3; "two", the silent word and the
        // comma find their number out of range and write nothing. With the id 0 the pieces "a",
        // "two" and "," append one each, making 5. Writing at link 2147483646 instead would break
        // this limit at once.
        EXPECT_LE(s.record.GetWordLinkCount(), 12u);
    }
}

}  // namespace

namespace {

// Tokenises `text` over the sample English-Spanish dictionary into a new
// builder that uses `record`.
CSentenceBuilder TokeniseSample(MTBase::testing::SampleLexicons& lexicons, const char* text,
                                CAlignmentRecord& record, CStrTripleList& tokens) {
    const MTBase::CLexicon lexicon = lexicons.Open("ESGEN", MTBase::kEnglish, MTBase::kSpanish);
    CSentenceBuilder builder =
        CSentenceBuilder::Create(MTBase::kEnglish, MTBase::kSpanish, lexicon, &record);
    // The cutter gets the same record as the builder, so links left by an earlier run are there
    // for both the cutting and the tokenising.
    tokens = MTBase::testing::CutTokens(text, &record);
    builder.GetRep()->Tokenise(tokens);
    return builder;
}

MTBase::CWordInfo TargetInfo(const CTreeNode& node) {
    CNodeAddress target;
    target.side = 1;
    MTBase::CWordInfo info;
    node.GetWordInfo(target, info);
    return info;
}

TEST(OutputGenerationTest, LinksWrittenAreImposedOnTheNextTokenising) {
    MTBase::testing::SampleLexicons lexicons(VANTREL_TEST_DATA_DIR);
    // This record outlives the first builder and is what carries the chosen word from the first
    // run to the second.
    CAlignmentRecord record;
    CStrTripleList tokens;
    {
        // The rules choose the noun "walk" and write the target words.
        const CSentenceBuilder builder = TokeniseSample(lexicons, "the walk .", record, tokens);
        // Child 0 is Start, so the second word is child 2, while its link in the record is number
        // 1.
        const CTreeNode walk = MTBase::testing::ChildAt(builder.GetTree(), 2);
        // On an empty record the tokenising yields "caminar", so finding "paseo" after the second
        // tokenising shows that the link was used.
        ASSERT_EQ(Str(TargetInfo(walk).GetWord()), "caminar");
        MTBase::CAttrQuery noun;
        noun.code = MTBase::kAttrQueryPos;
        noun.partOfSpeech = testing::kNounPos;
        walk.SetAttr(CNodeAddress(), noun);
        SetText(MTBase::testing::ChildAt(builder.GetTree(), 1), RuleAttr::TargetWord, "el", 1);
        SetText(walk, RuleAttr::TargetWord, "paseo", 1);
        CStrTripleList output;
        builder.GetRep()->GenerateOutput(tokens, output);
        ASSERT_EQ(output.GetCount(), 3u);
        EXPECT_EQ(Str(output.GetFirstAt(1)), "paseo");
        EXPECT_EQ(Str(record.GetWordLink(1).GetText3()), "paseo");
        EXPECT_EQ(record.GetWordLink(1).GetMarkByte(), testing::kNounPos);
        EXPECT_EQ(record.GetWordLink(1).GetTargetIndex(), 1);
    }
    const CSentenceBuilder again = TokeniseSample(lexicons, "the walk .", record, tokens);
    const CTreeNode walk = MTBase::testing::ChildAt(again.GetTree(), 2);
    EXPECT_EQ(Str(TargetInfo(walk).GetWord()), "paseo");
    EXPECT_EQ(Str(record.GetWordLink(1).GetText3()), "paseo");
    // The chosen word is kept but the target index is back at -1, the value that LinkPiece and
    // FinishLinks take to mean that no target has been found yet.
    EXPECT_EQ(record.GetWordLink(1).GetTargetIndex(), -1);
}

}  // namespace
