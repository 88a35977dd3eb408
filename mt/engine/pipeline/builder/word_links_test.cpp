// Word links: the rebuilt alignment record and the links imposed again on
// the word nodes, over the sample dictionaries and over a recording node.
#include "mt/engine/pipeline/builder/word_links.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "mt/engine/core/attr_query.h"
#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/pipeline/builder/sentence_builder.h"
#include "mt/engine/pipeline/testing/sentence_fixture.h"
#include "mt/engine/pipeline/testing/token_cutter.h"

namespace {

using MTBase::CAlignmentRecord;
using MTBase::CAttrQuery;
using MTBase::CLexicon;
using MTBase::CNodeAddress;
using MTBase::CStrDyn;
using MTBase::CStrTripleList;
using MTBase::CTranslationSlot;
using MTBase::CVarDyn;
using MTBase::CWordLink;
using MTBase::testing::ChildAt;
using MTBase::testing::DescribeChildren;
using MTBase::testing::kEnglishCode;
using MTBase::testing::kSpanishCode;
using MTBase::testing::Str;
namespace Attr = MTBase::RuleAttr;
namespace Value = MTBase::RuleValue;
using Lines = std::vector<std::string>;

// Renders a query as "code/part of speech" plus "/value" when the value is a string or an integer,
// so 147 with part of speech 1 and "walk" gives "147/1/walk". The expected logs and the absent
// sets use this exact spelling; a value of another type is dropped from the text.
std::string QueryText(const CAttrQuery& query) {
    std::string out = std::to_string(query.code) + "/" + std::to_string(query.partOfSpeech);
    if (query.value.type == MTBase::kVarDynStr) return out + "/" + Str(query.value.ToStrDyn());
    if (query.value.type == MTBase::kVarDynInt)
        return out + "/" + std::to_string(query.value.ToInt());
    return out;
}

// A word node that has every attribute but those listed as absent, and
// logs the restrictions it is asked for.
class RecordingWordNode : public CTreeNodeRep {
  public:
    int32_t GetNodeType() const override { return MTBase::RuleNodeType::WordNode; }
    // Probing is not logged, so the log holds restrictions only. An attribute is missing only when
    // its full query text is listed: "144/1" in the set leaves "144/2" present.
    bool HasAttr(const CNodeAddress&, const CAttrQuery& query) override {
        return absent.count(QueryText(query)) == 0;
    }
    void SetAttr(const CNodeAddress&, const CAttrQuery& query) override {
        log.push_back("set " + QueryText(query));
    }
    void SubtractAttr(const CNodeAddress&, const CAttrQuery& query) override {
        log.push_back("sub " + QueryText(query));
    }
    // The default slot holds no alternatives, which makes the node a plain word; Apply() fills in
    // a compound where a case asks for one.
    void GetTranslationUnit(CTranslationSlot& out) override { out = slot; }

    std::set<std::string> absent;
    std::vector<std::string> log;
    CTranslationSlot slot;
};

// A link with the flags set directly (no setter writes bits 0 and 1).
struct TestLink : CWordLink {
    // Overwrites the whole flags word, so every bit not passed in is cleared as well.
    void SetFlags(int32_t flags) { MutableRep()->flags = flags; }
};

// A slot whose single alternative is a compound of one part. Its own part need not match the texts
// under test, because RecordingWordNode answers from its absent set and not from the slot.
CTranslationSlot CompoundSlot() {
    CTranslationSlot part;
    part.InitFromText("Haus", 1, 0, "house", 1002, 1000);
    MTBase::CTranslationUnit unit;
    unit.AppendCompound(part);
    CTranslationSlot slot;
    slot.AddAlternative(unit);
    return slot;
}

// One link and the restrictions expected from it. The log is compared as a sequence, so the order
// of the calls is part of the expectation.
struct LinkCase {
    const char* text2;
    const char* text3;
    uint8_t mark;
    bool compound;
    Lines log;
};

// Builds a fresh node and link for each case, so no restriction carries over to the next one. The
// raw pointer stays usable beside the node handle, and the log is copied into the result before
// the handle is destroyed.
Lines Apply(const LinkCase& c, std::set<std::string> absent = {}) {
    auto* rep = new RecordingWordNode;
    CTreeNode node(rep);
    rep->absent = std::move(absent);
    if (c.compound) rep->slot = CompoundSlot();
    TestLink link;
    link.SetText2(c.text2);
    link.SetText3(c.text3);
    link.SetMarkByte(c.mark);
    ApplyWordLink(link, node, 0, "word", kEnglishCode, kSpanishCode);
    return rep->log;
}

TEST(WordLinkTextsTest, PlainAndCompoundTranslationTexts) {
    // In a "#" text the pieces are split at "--" and each piece but the last starts with a
    // part-of-speech letter counted from 'A'. "#BHaus--DBank--Ende" gives Haus with 1 and Bank
    // with 3, while the last piece has no letter and takes the link's mark, here 2. 'X' is 23 and
    // still accepted; 'Y' would be 24 and is dropped. The "#" form is read this way only when the
    // node's slot is a compound.
    const LinkCase cases[] = {
        {"", "", 0, false, {}},
        {"walk", "", 1, false, {"set 144/1", "set 147/1/walk"}},
        {"walk", "paseo", 0, false, {"set 147/0/walk", "set 147/0/paseo"}},
        // A "#" text of a word that is no compound is a plain text.
        {"#Bx--y", "", 0, false, {"set 147/0/#Bx--y"}},
        {"#BHaus--DBank--Ende",
         "#BHaus--Ende",
         2,
         true,
         {"set 144/2", "set 147/1/Haus", "set 147/1/Haus", "set 147/3/Bank", "set 147/2/Ende",
          "set 147/2/Ende"}},
        // Compound texts without "#" restrict nothing.
        {"BHaus--Ende", "", 0, true, {}},
        // Damaged compound texts: no letter, a letter below 'A', one past
        // the parts of speech, empty parts, a lone "#".
        {"#--Ende", "", 0, true, {"set 147/0/Ende"}},
        {"#@x--Ende", "", 0, true, {"set 147/0/Ende"}},
        {"#\x01x--", "", 0, true, {}},
        {"#Xx--Yy--", "", 0, true, {"set 147/23/x"}},
        {"#B--C--", "#B--", 0, true, {}},
        {"#", "#", 0, true, {}},
        {"#\xFFx----y", "--", 0, true, {"set 147/0/y"}},
    };
    for (const LinkCase& c : cases) {
        EXPECT_EQ(Apply(c), c.log) << c.text2 << " | " << c.text3;
    }
    // Nothing is restricted to what no alternative has.
    EXPECT_EQ(Apply({"walk", "", 1, false, {}}, {"144/1", "147/1/walk"}), Lines{});
}

TEST(WordLinkTextsTest, FixedSlots) {
    // The slots are 0 tense, 1 number, 2 person and 3 case. Each value is imposed by subtracting
    // its rivals rather than by setting it, hence the "sub" lines.
    struct SlotCase {
        int32_t slot, value;
        bool fixed;
        uint8_t mark;
        std::set<std::string> absent;
        Lines log;
    };
    // A fixed present keeps verb feature 28 and subtracts the other tenses, but if 28 itself is
    // absent nothing is subtracted, since the word would lose every tense. Tense and number need
    // the fixed flag, whereas person and case act without it. Number goes to the noun features
    // under mark 1 and to the verb features without a mark. Second person accepts either 15 or 18,
    // so it is skipped only when both are absent, and a mark of 3 switches person off.
    const SlotCase cases[] = {
        {0,
         Value::TNS_Present,
         true,
         0,
         {},
         {"sub 151/3/20", "sub 151/3/22", "sub 151/3/23", "sub 151/3/24", "sub 151/3/25",
          "sub 151/3/26", "sub 151/3/27", "sub 151/3/66", "sub 151/3/67", "sub 151/3/68",
          "sub 151/3/69", "sub 151/3/70"}},
        {0, Value::TNS_Present, false, 0, {}, {}},
        {0, Value::TNS_Present, true, 0, {"151/3/28"}, {}},
        {0, 1002, true, 0, {}, {}},
        {1, Value::NUM_Singular, true, 1, {}, {"set 144/1", "sub 148/1/1"}},
        {1, Value::NUM_Plural, true, 0, {}, {"sub 151/3/2"}},
        {1, Value::NUM_Plural, true, 0, {"151/3/1"}, {}},
        {1, Value::NUM_Plural, false, 0, {}, {}},
        {2,
         Value::SecondPerson,
         false,
         0,
         {"151/3/15"},
         {"sub 151/3/17", "sub 151/3/14", "sub 151/3/16", "sub 151/3/19"}},
        {2, Value::SecondPerson, false, 0, {"151/3/15", "151/3/18"}, {}},
        {2, Value::FirstPerson, false, 3, {}, {"set 144/3"}},
        {3, Value::CASE_Dative, false, 0, {}, {"sub 148/1/0", "sub 148/1/4", "sub 148/1/6"}},
        {3, Value::CASE_Undeclined, true, 0, {}, {}},
    };
    for (const SlotCase& c : cases) {
        auto* rep = new RecordingWordNode;
        CTreeNode node(rep);
        rep->absent = c.absent;
        TestLink link;
        link.SetMarkByte(c.mark);
        // The texts stay empty, so apart from the mark's "set 144" line the log comes from this
        // one slot.
        link.SetAttr(c.slot, c.value, c.fixed);
        ApplyWordLink(link, node, 0, "word", kEnglishCode, kSpanishCode);
        EXPECT_EQ(rep->log, c.log) << c.slot << " " << c.value;
    }
}

// Runs the real builder over sample dictionaries. The alignment record is shared by all Tokenise
// calls of one test, which is how a link stored after one call reaches the next.
class WordLinksTest : public ::testing::Test {
  protected:
    // Cuts the text and builds the tree against record_, so each call also rebuilds the record's
    // links and unit lists. Read or change a link after one call and before the next. A child node
    // taken from the tree remains usable after a temporary builder is gone.
    CSentenceBuilder Tokenise(const char* text, const char* dictionary = "ESGEN",
                              int32_t source = kEnglishCode, int32_t target = kSpanishCode) {
        CLexicon lexicon = lexicons_.Open(dictionary, source, target);
        CStrTripleList tokens = MTBase::testing::CutTokens(text, &record_);
        CSentenceBuilder builder = CSentenceBuilder::Create(source, target, lexicon, &record_);
        builder.GetRep()->Tokenise(tokens);
        return builder;
    }
    // Plays the client's part between two translations. The links the tests edit are their own
    // objects, so a change counts only once it is stored here.
    void SetLink(int32_t w, const CWordLink& link) { record_.SetWordLink(w, link); }
    // Without a value the query asks only about the part of speech; with one it asks about that
    // feature of the part of speech.
    static bool Has(const CTreeNode& node, int32_t code, uint8_t partOfSpeech,
                    const CVarDyn& value = CVarDyn()) {
        CAttrQuery query;
        query.code = code;
        query.partOfSpeech = partOfSpeech;
        query.value = value;
        return node.HasAttr(CNodeAddress(), query);
    }

    MTBase::testing::SampleLexicons lexicons_{VANTREL_TEST_DATA_DIR};
    // GoogleTest makes a new fixture object for each test, so the links of one test cannot reach
    // another.
    CAlignmentRecord record_;
};

TEST_F(WordLinksTest, AFirstTranslationGivesEveryWordAFreshLink) {
    // The record starts with leftovers of an earlier run. The text has to survive the rebuild,
    // while the old target units have to be emptied.
    record_.SetText("kept");
    MTBase::CAntecedentTable table;
    record_.SetAntecedentTables(table, table);
    record_.SetUnitList(CAlignmentRecord::kTargetUnits, MTBase::testing::CutTokens("old output"));
    CSentenceBuilder builder = Tokenise("the dog xyzzy .");
    const CTreeNode root = builder.GetTree();
    // ChildAt counts from 0 and child 0 is Start, so word w is child w + 1. SupplementId counts
    // words from 1 and happens to be the same number.
    for (int32_t w = 0; w < 3; ++w) {
        EXPECT_EQ(ChildAt(root, w + 1).GetAttrValue(CNodeAddress(), Attr::SupplementId).ToInt(),
                  w + 1);
        EXPECT_EQ(ChildAt(root, w + 1).GetAttrValue(CNodeAddress(), Attr::PreventLexical).ToInt(),
                  0);
    }
    // Three words and the full stop make four links. This is an ASSERT because the loop below
    // reads all four by index.
    ASSERT_EQ(record_.GetWordLinkCount(), 4u);
    // The full stop has a link of its own with an empty text, and it does not count as an unknown
    // word.
    const struct {
        const char* text;
        bool unknown;
    } links[] = {{"the", false}, {"dog", false}, {"xyzzy", true}, {"", false}};
    for (int32_t w = 0; w < 4; ++w) {
        const CWordLink link = record_.GetWordLink(w);
        EXPECT_EQ(Str(link.GetText1()), links[w].text) << w;
        EXPECT_EQ(link.GetSourceIndex(), w);
        // -1 stands for no target word, since nothing has been translated yet.
        EXPECT_EQ(link.GetTargetIndex(), -1);
        EXPECT_EQ(link.IsFlag2Set(), links[w].unknown) << w;
        EXPECT_EQ(link.GetMarkByte(), 0);
    }
    EXPECT_EQ(Str(record_.GetText()), "kept");
    EXPECT_EQ(record_.GetAlignmentInfo().sourceUnitStarts.GetSize(), 4u);
    // Units include the full stop; the word list checked next leaves it out.
    EXPECT_EQ(MTBase::testing::Firsts(record_.GetUnitList(CAlignmentRecord::kSourceUnits)),
              (Lines{"the", "dog", "xyzzy", "."}));
    EXPECT_EQ(MTBase::testing::Firsts(record_.GetUnitList(CAlignmentRecord::kSourceWords)),
              (Lines{"the", "dog", "xyzzy"}));
    EXPECT_EQ(record_.GetUnitList(CAlignmentRecord::kTargetUnits).GetCount(), 0u);
    EXPECT_EQ(record_.GetUnitList(CAlignmentRecord::kTargetWords).GetCount(), 0u);
    EXPECT_EQ(record_.GetTargetIndexTable().GetSize(), 0u);
    EXPECT_EQ(record_.GetSourceIndexTable().GetWordCount(), 4);
}

TEST_F(WordLinksTest, AClientsFixIsImposedOnTheSameWordOnly) {
    // The first pass only fills the record, so that there is a link for "walk" to fix.
    Tokenise("the dog walk .");
    CWordLink fixed = record_.GetWordLink(2);
    fixed.SetMarkByte(1);  // the noun "walk"
    fixed.SetText2("walk");
    // A leftover target position. The second pass must bring it back to -1 although it keeps the
    // mark.
    fixed.SetTargetIndex(7);
    SetLink(2, fixed);
    CSentenceBuilder again = Tokenise("the dog walk .");
    const CTreeNode walk = ChildAt(again.GetTree(), 3);
    EXPECT_TRUE(Has(walk, MTBase::kAttrQueryPos, 1));
    EXPECT_FALSE(Has(walk, MTBase::kAttrQueryPos, 3));
    EXPECT_EQ(record_.GetWordLink(2).GetMarkByte(), 1);
    EXPECT_EQ(record_.GetWordLink(2).GetTargetIndex(), -1);

    // Another word in that place gets a fresh link and keeps its verbs.
    CSentenceBuilder changed = Tokenise("the dog walks .");
    // "walks" differs from the stored "walk", so the noun mark is not carried over and part of
    // speech 3 is still there.
    EXPECT_TRUE(Has(ChildAt(changed.GetTree(), 3), MTBase::kAttrQueryPos, 3));
    EXPECT_EQ(Str(record_.GetWordLink(2).GetText1()), "walks");
    EXPECT_EQ(record_.GetWordLink(2).GetMarkByte(), 0);
}

TEST_F(WordLinksTest, ALiteralLinkMakesALiteralWordInPlace) {
    Tokenise("the xyzzy dog");
    TestLink literal;
    // A link made from scratch needs the word text and number that a first translation would have
    // stored, because a link is only carried over to the same word.
    literal.SetText1("xyzzy");
    literal.SetSourceIndex(1);
    literal.SetFlags(MTBase::kWordLinkFlag0);
    SetLink(1, literal);
    TestLink prevent;
    prevent.SetText1("dog");
    prevent.SetSourceIndex(2);
    prevent.SetFlags(MTBase::kWordLinkFlag1);
    SetLink(2, prevent);
    CSentenceBuilder builder = Tokenise("the xyzzy dog");
    const CTreeNode root = builder.GetTree();
    // The literal node takes the old one's place: the order and number of the children are
    // unchanged, so the word numbers of its neighbours hold.
    EXPECT_EQ(DescribeChildren(root), (Lines{"Start", "W:the", "W:xyzzy", "W:dog", "End"}));
    const CTreeNode word = ChildAt(root, 2);
    // Word number 1 counted from 0 gives SupplementId 2.
    EXPECT_EQ(word.GetAttrValue(CNodeAddress(), Attr::SupplementId).ToInt(), 2);
    EXPECT_EQ(word.GetAttrValue(CNodeAddress(), Attr::PreventLexical).ToInt(), Value::True);
    // The lexicon does not know "xyzzy", yet a literal word is not reported as unknown, neither on
    // the node nor in the rebuilt link.
    EXPECT_EQ(word.GetAttrValue(CNodeAddress(), Attr::UnknownWord).ToInt(), 0);
    CTranslationSlot slot;
    word.GetTranslationUnit(slot);
    EXPECT_EQ(Str(slot.DebugText(0)), "Word(Unknown((xyzzy, xyzzy), 0))");
    EXPECT_FALSE(record_.GetWordLink(1).IsFlag2Set());
    // Flag bit 1 alone sets PreventLexical on the existing node and puts no literal in its place.
    EXPECT_EQ(ChildAt(root, 3).GetAttrValue(CNodeAddress(), Attr::PreventLexical).ToInt(),
              Value::True);
}

TEST_F(WordLinksTest, FixedValuesOnSampleWords) {
    // "put" is present and past; a fixed present keeps only the present.
    Tokenise("she put the book");
    CWordLink put = record_.GetWordLink(1);
    put.SetAttr0(Value::TNS_Present, true);
    SetLink(1, put);
    // The builder is a temporary that ends with this statement; the node handle keeps what the
    // checks below need.
    CTreeNode verb = ChildAt(Tokenise("she put the book").GetTree(), 2);
    // Feature 28 is the present that the link fixes, and 27 is one of the rival tenses it
    // subtracts.
    EXPECT_TRUE(Has(verb, MTBase::kAttrQueryPosFeature, 3, CVarDyn::ConstructInt(28)));
    EXPECT_FALSE(Has(verb, MTBase::kAttrQueryPosFeature, 3, CVarDyn::ConstructInt(27)));

    // German "Frau" fixed as a dative singular noun.
    Tokenise("die Frau", "GEGEN", 1002, 1000);
    CWordLink frau = record_.GetWordLink(1);
    // Mark 1 makes the number below act on the noun's features; without a mark it would be looked
    // for among the verb's.
    frau.SetMarkByte(1);
    frau.SetAttr1(Value::NUM_Singular, true);
    frau.SetAttr3(Value::CASE_Dative, false);
    SetLink(1, frau);
    CTreeNode noun = ChildAt(Tokenise("die Frau", "GEGEN", 1002, 1000).GetTree(), 2);
    // Dative keeps case feature 5 and removes 0; singular keeps number feature 2 and removes 1.
    EXPECT_TRUE(Has(noun, MTBase::kAttrQueryFeature, 1, CVarDyn::ConstructInt(5)));
    EXPECT_FALSE(Has(noun, MTBase::kAttrQueryFeature, 1, CVarDyn::ConstructInt(0)));
    EXPECT_TRUE(Has(noun, MTBase::kAttrQueryFeature, 1, CVarDyn::ConstructInt(2)));
    EXPECT_FALSE(Has(noun, MTBase::kAttrQueryFeature, 1, CVarDyn::ConstructInt(1)));
}

TEST_F(WordLinksTest, WordNumbersShiftAfterTheInvertedMark) {
    // The space after \xBF ends the hex escape; without it the letters "ca" of "casa" would be
    // read as further hex digits.
    CSentenceBuilder builder = Tokenise("\xBF casa ?", "SEGEN", kSpanishCode, kEnglishCode);
    const CTreeNode root = builder.GetTree();
    EXPECT_EQ(DescribeChildren(root), (Lines{"Start", "W:casa", "End"}));
    // "casa" is the second token but the first word: the inverted mark gets no node and no number
    // before it, so link 0 is the word's. The record still holds three links for the three tokens.
    EXPECT_EQ(ChildAt(root, 1).GetAttrValue(CNodeAddress(), Attr::SupplementId).ToInt(), 1);
    EXPECT_EQ(Str(record_.GetWordLink(0).GetText1()), "casa");
    EXPECT_EQ(record_.GetWordLinkCount(), 3u);
}

TEST_F(WordLinksTest, AllCapitals) {
    // Punctuation and numbers do not count against capitals, while a single word in lower or mixed
    // case clears the flag for the whole sentence.
    const struct {
        const char* text;
        uint8_t allCaps;
    } cases[] = {{"HOUSE .", 1},
                 {"HOUSE , 1", 1},
                 {"House dog", 0},
                 {"HOUSE dog", 0},
                 {"the dog", 0},
                 // The English-Spanish lexicon does not mark its all-capital
                 // headword "USA" as written in capitals.
                 {"USA", 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(Tokenise(c.text).GetRep()->allCaps, c.allCaps) << c.text;
    }
}

}  // namespace
