// Tokenising: the slash pre-pass, the nodes of the main pass and the word
// lookup, over words held in memory and over the sample dictionaries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mt/engine/core/attr_ref.h"
#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/pipeline/builder/sentence_builder.h"
#include "mt/engine/pipeline/builder/tokenise.h"
#include "mt/engine/pipeline/testing/sentence_fixture.h"
#include "mt/engine/pipeline/testing/token_cutter.h"
#include "mt/engine/rules/tree/tree_make.h"

namespace {

using MTBase::CAlignmentRecord;
using MTBase::CLexicon;
using MTBase::CNodeAddress;
using MTBase::CStrTripleList;
using MTBase::CVarDyn;
using MTBase::CWordIndexTable;
using MTBase::testing::DescribeChildren;
using MTBase::testing::Firsts;
using MTBase::testing::kEnglishCode;
using MTBase::testing::kSpanishCode;
using MTBase::testing::MemoryDict;
using MTBase::testing::Str;
using MTBase::testing::TokenSpec;
namespace Attr = MTBase::RuleAttr;
namespace Global = MTBase::RuleGlobal;
using Lines = std::vector<std::string>;

constexpr int32_t kTrue = MTBase::RuleValue::True;

// Anything but a string is shown as its number, so an attribute that was not set reads "0"; the
// tests below use that to check that a mark is absent.
std::string Value(const CVarDyn& value) {
    return value.type == MTBase::kVarDynStr ? Str(value.ToStrDyn()) : std::to_string(value.ToInt());
}

std::string NodeValue(const CTreeNode& node, int32_t attr) {
    return Value(node.GetAttrValue(CNodeAddress(), attr));
}

// "{word,unit,offset,length}" per entry.
std::string Entries(const CWordIndexTable& table) {
    std::string out;
    for (uint32_t i = 0; i < table.GetSize(); ++i) {
        const MTBase::CWordIndexEntry& e = table.GetAt(i);
        out += "{" + std::to_string(e.word) + "," + std::to_string(e.unit) + "," +
               std::to_string(e.offset) + "," + std::to_string(e.length) + "}";
    }
    return out;
}

std::vector<int32_t> Offsets(CAlignmentRecord& record) {
    const MTBase::CArrayDyn<int32_t>& starts = record.GetAlignmentInfo().sourceUnitStarts;
    std::vector<int32_t> out;
    for (uint32_t i = 0; i < starts.GetSize(); ++i) out.push_back(starts.GetAt(i));
    return out;
}

// One record_ serves all the calls of a test. It carries the token offsets in, and the word index
// and the unit lists out, so a test reads it straight after the call it is about.
class TokeniseTest : public ::testing::Test {
  protected:
    // An English lexicon of a few words held in memory.
    CLexicon English(std::initializer_list<const char*> extra = {}) {
        auto* dict = new MemoryDict(kEnglishCode, kSpanishCode);
        // "and" and "or" are known but "and/or" is not, so that token splits unless a test passes
        // it in `extra`.
        for (const char* word : {"cat", "cats", "dog", "dogs", "and", "or", "the"}) {
            dict->AddWord(word, 1, 0);
        }
        for (const char* word : extra) dict->AddWord(word, 1, 0);
        return lexicons_.Over(dict, kEnglishCode, kSpanishCode);
    }
    // Changes `tokens` in place when a slash token splits, which is how the tests see the result
    // of the pre-pass.
    CSentenceBuilder Tokenise(const CLexicon& lexicon, CStrTripleList& tokens,
                              int32_t language = kEnglishCode) {
        CSentenceBuilder builder = CSentenceBuilder::Create(language, 1000, lexicon, &record_);
        builder.GetRep()->Tokenise(tokens);
        return builder;
    }
    CSentenceBuilder Tokenise(const CLexicon& lexicon, const char* text,
                              int32_t language = kEnglishCode) {
        // Cutting also fills the offsets in record_, so it has to come before the builder reads
        // them.
        CStrTripleList tokens = MTBase::testing::CutTokens(text, &record_);
        return Tokenise(lexicon, tokens, language);
    }

    MTBase::testing::SampleLexicons lexicons_{VANTREL_TEST_DATA_DIR};
    CAlignmentRecord record_;
};

TEST_F(TokeniseTest, SlashTokens) {
    struct Case {
        std::initializer_list<TokenSpec> tokens;
        std::initializer_list<int32_t> offsets;
        Lines texts, tags;
        std::vector<int32_t> starts;
        // Adds "and/or" to the lexicon, which alone is enough to keep the token whole.
        bool knowsAndOr = false;
    };
    // The case that begins with "a1/bc" holds one token for each rule that spares a token the
    // lookup: a digit, a dot, a double slash, too short a text and the tag. The first case shows
    // that the parts keep the tag "X" while the slash between them has none.
    const Case cases[] = {
        {{{"cats"}, {"and/or", "", "X"}, {"dogs"}},
         {0, 5, 12},
         {"cats", "and", "/", "or", "dogs"},
         {"", "X", "", "X", ""},
         {0, 5, 8, 9, 12}},
        {{{"cats"}, {"and/or", "", "X"}}, {0, 5}, {"cats", "and/or"}, {"", "X"}, {0, 5}, true},
        {{{"ab/c"}, {"a/b"}}, {0, 5}, {"ab", "/", "c", "a/b"}, {"", "", "", ""}, {0, 2, 3, 5}},
        {{{"/ab/"}}, {4}, {"/", "ab", "/"}, {"", "", ""}, {4, 5, 7}},
        {{{"a1/bc"}, {"ab./c"}, {"ab//cd"}, {"a/"}, {"<ab/c>", "", "AngleBracketTag"}},
         {0, 6, 12, 19, 22},
         {"a1/bc", "ab./c", "ab//cd", "a/", "<ab/c>"},
         {"", "", "", "", "AngleBracketTag"},
         {0, 6, 12, 19, 22}},
        // Offsets missing from a short array read 0.
        {{{"cats"}, {"ab/c"}}, {7}, {"cats", "ab", "/", "c"}, {"", "", "", ""}, {7, 0, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts.back());
        // LinkWords carries word links over from the record it is given, so a fresh one keeps the
        // cases independent of each other.
        record_ = CAlignmentRecord();
        MTBase::testing::SetTokenOffsets(record_, c.offsets);
        CStrTripleList tokens = MTBase::testing::MakeTokens(c.tokens);
        // Set on the incoming list to check that it survives a split, where the whole list is
        // replaced by a new one.
        tokens.SetExtra("extra");
        Tokenise(c.knowsAndOr ? English({"and/or"}) : English(), tokens);
        EXPECT_EQ(Firsts(tokens), c.texts);
        EXPECT_EQ(MTBase::testing::Thirds(tokens), c.tags);
        EXPECT_EQ(Str(tokens.GetExtra()), "extra");
        EXPECT_EQ(Offsets(record_), c.starts);
        // The record's source units are the tokens after the pre-pass, not those handed in.
        EXPECT_EQ(Firsts(record_.GetUnitList(CAlignmentRecord::kSourceUnits)), c.texts);
    }
}

TEST_F(TokeniseTest, ASplitClearsTheFormatDataOfEveryToken) {
    CStrTripleList tokens = MTBase::testing::MakeTokens({{"the", "F0"}, {"cat/dg", "F1"}});
    const CSentenceBuilder builder = Tokenise(English(), tokens);
    // The split leaves four tokens: "the", "cat", "/" and "dg". Even "the", which did not split,
    // has lost its "F0", because the whole list was rebuilt.
    EXPECT_EQ(MTBase::testing::Seconds(tokens), Lines(4, ""));
    const CTreeNode root = builder.GetTree();
    ASSERT_EQ(DescribeChildren(root), (Lines{"Start", "W:the", "W:cat", "P:/", "W:dg", "End"}));
    // Child 0 is the Start node, so the four tokens are children 1 to 4.
    for (int32_t n = 1; n <= 4; ++n) {
        EXPECT_EQ(NodeValue(MTBase::testing::ChildAt(root, n), Attr::FormatData), "") << n;
    }
    // Unsplit, every node keeps its token's format data.
    tokens = MTBase::testing::MakeTokens({{"the", "F0"}, {"cat", "F1"}, {",", "F2"}});
    const CTreeNode kept = Tokenise(English(), tokens).GetTree();
    EXPECT_EQ(NodeValue(MTBase::testing::ChildAt(kept, 2), Attr::FormatData), "F1");
    EXPECT_EQ(NodeValue(MTBase::testing::ChildAt(kept, 3), Attr::FormatData), "F2");
}

// "cat" is in lower case in both texts, so the flag can come only from the slash token. The main
// pass treats "cat" as a first word again, but that lookup does not clear a flag already set.
TEST_F(TokeniseTest, ALookedUpSlashTokenIsTheSentencesFirstWord) {
    // The pre-pass looks "Ab/cd" up before the main pass meets "cat".
    EXPECT_EQ(Value(Tokenise(English(), "cat Ab/cd").GetTree().GetRootValue(Global::FirstWordCaps)),
              std::to_string(kTrue));
    EXPECT_EQ(Value(Tokenise(English(), "cat ab/cd").GetTree().GetRootValue(Global::FirstWordCaps)),
              "0");
}

TEST_F(TokeniseTest, NodesOfTheMainPass) {
    struct Case {
        Lines tokens;
        Lines nodes;
        // A blank stands for no final punctuation; EndPunctuation is then expected to read "0".
        char final;
        bool question;
    };
    // After "cat" and ".", a closing quote leaves the full stop held and final, while an opening
    // quote pushes it out as a node. With "?" and "!" as separate tokens the "?" becomes a node
    // and the "!" is final; as one token "?!" is not held, so there is no final mark, yet the
    // sentence is still a question.
    const Case cases[] = {
        {{}, {"Start", "End"}, ' ', false},
        {{"cat", "."}, {"Start", "W:cat", "End"}, '.', false},
        {{"cat", "?"}, {"Start", "W:cat", "End"}, '?', true},
        {{"cat", ".", "-\""}, {"Start", "W:cat", "P:-\"", "End"}, '.', false},
        {{"cat", ".", "\"-"}, {"Start", "W:cat", "P:.", "P:\"-", "End"}, ' ', false},
        {{"cat", ".", "dog"}, {"Start", "W:cat", "P:.", "W:dog", "End"}, ' ', false},
        {{"\xBF", "cat", "?"}, {"Start", "W:cat", "End"}, '?', true},
        {{"\xA1", "cat", ",", "dog", "!"}, {"Start", "W:cat", "P:,", "W:dog", "End"}, '!', false},
        {{"cat", "?", "!"}, {"Start", "W:cat", "P:?", "End"}, '!', true},
        {{"cat", "?!"}, {"Start", "W:cat", "P:?!", "End"}, ' ', true},
        {{"3/4", "-12", "--", "cats"},
         {"Start", "N:3/4", "N:-12", "P:--", "W:cats", "End"},
         ' ',
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nodes.size());
        record_ = CAlignmentRecord();
        CStrTripleList tokens;
        // No offsets are set for these tokens. The pre-pass reads them as 0 and, as none of the
        // tokens splits, writes nothing back.
        for (const std::string& token : c.tokens) tokens.AddTriple(token.c_str(), "", "");
        const CSentenceBuilder builder = Tokenise(English(), tokens);
        const CSentenceBuilderRep& rep = *builder.GetRep();
        EXPECT_EQ(DescribeChildren(rep.root), c.nodes);
        EXPECT_EQ(rep.finalPunctuation, c.final);
        // The builder's field and the tree's root value are set by separate statements, so each is
        // checked.
        EXPECT_EQ(Value(rep.root.GetRootValue(Global::EndPunctuation)),
                  c.final == ' ' ? "0" : std::string(1, c.final));
        EXPECT_EQ(rep.isQuestion, c.question ? 1 : 0);
        EXPECT_EQ(Value(rep.root.GetRootValue(Global::IsQuestion)),
                  c.question ? std::to_string(kTrue) : "0");
    }
}

TEST_F(TokeniseTest, WordsSplitByTheLexicon) {
    // Spanish "del" from the sample dictionary: two pieces of one token.
    CLexicon spanish = lexicons_.Open("SEGEN", kSpanishCode, kEnglishCode);
    CSentenceBuilder builder = Tokenise(spanish, "casa del", kSpanishCode);
    CTreeNode root = builder.GetTree();
    EXPECT_EQ(DescribeChildren(root), (Lines{"Start", "W:casa", "W:de", "W:el", "End"}));
    // "casa" stayed one word and has no FromContraction, whereas both halves of "del" name the
    // token they came from.
    EXPECT_EQ(NodeValue(MTBase::testing::ChildAt(root, 1), Attr::FromContraction), "0");
    EXPECT_EQ(NodeValue(MTBase::testing::ChildAt(root, 2), Attr::FromContraction), "del");
    EXPECT_EQ(NodeValue(MTBase::testing::ChildAt(root, 3), Attr::FromContraction), "del");
    // Both pieces of "del" carry unit 1, their token, while the word numbers run on from 1 to 2.
    EXPECT_EQ(Entries(record_.GetSourceIndexTable()), "{0,0,0,4}{1,1,0,1}{2,1,1,2}");
    EXPECT_EQ(Firsts(record_.GetUnitList(CAlignmentRecord::kSourceWords)),
              (Lines{"casa", "de", "el"}));

    // A three-way split of six letters into three words of two.
    auto* dict = new MemoryDict(kSpanishCode, kEnglishCode);
    dict->AddWord("da", 3, 0);
    dict->AddWord("me", 14, 0);
    dict->AddWord("lo", 14, 0);
    builder = Tokenise(lexicons_.Over(dict, kSpanishCode, kEnglishCode), "damelo .", kSpanishCode);
    EXPECT_EQ(DescribeChildren(builder.GetTree()), (Lines{"Start", "W:da", "W:me", "W:lo", "End"}));
    // The full stop is held to the end and makes no node, but it keeps its entry as word 3,
    // because the index is built from the tokens before any mark is held back. The list of source
    // words below has only the three words that became nodes.
    EXPECT_EQ(Entries(record_.GetSourceIndexTable()), "{0,0,0,2}{1,0,2,2}{2,0,4,2}{3,1,0,1}");
    EXPECT_EQ(Firsts(record_.GetUnitList(CAlignmentRecord::kSourceWords)),
              (Lines{"da", "me", "lo"}));
}

TEST_F(TokeniseTest, WordsMarksAndTags) {
    CStrTripleList tokens = MTBase::testing::MakeTokens({{"<b>", "", "AngleBracketTag"},
                                                         {"well\x96known", "F"},
                                                         {"don\x92t"},
                                                         {"</b>", "", "AngleBracketTag"}});
    const CSentenceBuilder builder = Tokenise(English(), tokens);
    const CTreeNode root = builder.GetTree();
    const CTreeNode open = MTBase::testing::ChildAt(root, 1);
    EXPECT_EQ(NodeValue(open, Attr::BeginAngleBrackets), std::to_string(kTrue));
    EXPECT_EQ(NodeValue(open, Attr::EndAngleBrackets), "0");
    // The last child is the End node, so the closing tag is the one before it.
    const CTreeNode close = root.GetLastChild().GetPrevSibling();
    EXPECT_EQ(NodeValue(close, Attr::EndAngleBrackets), std::to_string(kTrue));
    EXPECT_EQ(NodeValue(close, Attr::BeginAngleBrackets), "0");
    EXPECT_EQ(NodeValue(MTBase::testing::ChildAt(root, 2), Attr::FormatData), "F");
    // The \x92 in the third token becomes a plain apostrophe before the lookup, which then splits
    // "don't" into "do" and "not". The texts listed are the words of the nodes, not the tokens.
    EXPECT_EQ(Firsts(record_.GetUnitList(CAlignmentRecord::kSourceWords)),
              (Lines{"<b>", "well-known", "do", "not", "</b>"}));
    // The token list itself keeps the text as cut.
    EXPECT_EQ(Str(tokens.GetFirstAt(1)), "well\x96known");
}

TEST_F(TokeniseTest, AmountsAmongUnknownWords) {
    const CTreeNode root = Tokenise(English(), "US$25 US$0 $1.50 5th").GetTree();
    // "US$0" is not taken for an amount and stays a word node, unlike "US$25" beside it.
    EXPECT_EQ(DescribeChildren(root),
              (Lines{"Start", "N:US$25", "W:US$0", "N:$1.50", "N:5", "End"}));
    EXPECT_EQ(NodeValue(MTBase::testing::ChildAt(root, 1), Attr::LiteralWord), "US$25");

    // An amount keeps the compound marks of its analysis.
    MTBase::CTranslationSlot analysis;
    analysis.InitFromText("US$30", 1, 0, "US$30", kEnglishCode, kSpanishCode);
    // BeginCompound is left out, so that the checks below can tell copying each mark from setting
    // all three.
    for (const int32_t attr : {Attr::UnknownWord, Attr::IsFromCompound, Attr::EndCompound}) {
        analysis.SetAttrValue(MTBase::CAttrRef(), attr, CVarDyn::ConstructInt(kTrue));
    }
    CTreeNode start = TreeMakeTerminalNode(1);
    CTreeNode parent = TreeMakeRootNode();
    // The cursor has to stand in a tree already, since the new node is linked after it as a
    // sibling.
    parent.AppendChild(start);
    CTreeNode cursor = start;
    // The source differs from the analysis's own text, so the FromContraction check can pass only
    // if the source argument was used.
    AddAnalysisNode(analysis, cursor, "F", "US$30x", kEnglishCode);
    EXPECT_EQ(MTBase::testing::DescribeNode(cursor), "N:US$30");
    // `start` is a handle of its own and still names the old node, while the cursor has moved on
    // to the new one.
    EXPECT_TRUE(cursor.IsSame(start.GetNextSibling()));
    EXPECT_EQ(NodeValue(cursor, Attr::IsFromCompound), std::to_string(kTrue));
    EXPECT_EQ(NodeValue(cursor, Attr::EndCompound), std::to_string(kTrue));
    EXPECT_EQ(NodeValue(cursor, Attr::BeginCompound), "0");
    EXPECT_EQ(NodeValue(cursor, Attr::FromContraction), "US$30x");
    EXPECT_EQ(NodeValue(cursor, Attr::FormatData), "F");
    // The analysis went to the node; a known word is never an amount.
    EXPECT_TRUE(analysis.IsNull());
    // The same text again, but without UnknownWord, so the amount branch is not taken.
    analysis.InitFromText("US$30", 1, 0, "US$30", kEnglishCode, kSpanishCode);
    AddAnalysisNode(analysis, cursor, "", "", kEnglishCode);
    EXPECT_EQ(MTBase::testing::DescribeNode(cursor), "W:US$30");
}

TEST_F(TokeniseTest, FirstWordCapitalsAndTheFormsOfUsted) {
    // Only words that are looked up count as first words. In "3 cat" and ". cat" the number and
    // the mark are passed over and "cat" decides, while "5th" is itself looked up and its leading
    // digit counts as a capital. The last two texts check that accented letters follow the same
    // rule.
    const struct {
        const char* text;
        bool caps;
    } cases[] = {{"Cat", true},    {"cat", false},      {"5th cat", true},   {". cat", false},
                 {"3 cat", false}, {"\xC9t\xE9", true}, {"\xE9t\xE9", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(Value(Tokenise(English(), c.text).GetTree().GetRootValue(Global::FirstWordCaps)),
                  c.caps ? std::to_string(kTrue) : "0")
            << c.text;
    }
    CLexicon spanish = lexicons_.Open("SEGEN", kSpanishCode, kEnglishCode);
    // The builder is dropped at once; the rewritten word is read from record_, where LinkWords
    // stored the node texts.
    Tokenise(spanish, "Vd habla", kSpanishCode);
    EXPECT_EQ(Firsts(record_.GetUnitList(CAlignmentRecord::kSourceWords)),
              (Lines{"usted", "habla"}));
    // The same "Vd" with English as the source language is left alone.
    Tokenise(English(), "Vd cat");
    EXPECT_EQ(Firsts(record_.GetUnitList(CAlignmentRecord::kSourceWords)), (Lines{"Vd", "cat"}));
}

TEST_F(TokeniseTest, WithoutALexiconWordsAreEmptyAnalyses) {
    // There is no alignment record either, so the offsets and the rebuilt record live in scratch
    // objects.
    CSentenceBuilder builder =
        CSentenceBuilder::Create(kEnglishCode, kSpanishCode, CLexicon(), nullptr);
    CStrTripleList tokens = MTBase::testing::CutTokens("Cats and/or 12 dogs .");
    builder.GetRep()->Tokenise(tokens);
    // Nothing is known, so nothing splits; an empty analysis list gives
    // four empty word nodes per word.
    EXPECT_EQ(Firsts(tokens), (Lines{"Cats", "and/or", "12", "dogs", "."}));
    // Two terminal nodes, four empty word nodes each for "Cats", "and/or" and "dogs", and one
    // number node for "12". The full stop is held to the end and adds none.
    EXPECT_EQ(builder.GetTree().GetChildCount(), 2 + 4 + 4 + 1 + 4);
    EXPECT_EQ(builder.GetRep()->finalPunctuation, '.');
}

}  // namespace
