/*
 * Runs phrases against small hand-made sentences and mostly compares the result as one string of
 * literals joined by bars. The fixture's RunPhrases creates an executor and begins a one-rule
 * procedure, which sorts and marks the phrases; resuming it reaches the keyed call that merges
 * them. Expansion and single-node matching are tested by calling the executor directly once the
 * run has begun. The tree and the alignment record are shared between these steps, so tests
 * inspect them after the run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/rules/executor/rule_executor.h"
#include "mt/engine/rules/testing/recording_inflector.h"
#include "mt/engine/rules/testing/rule_run_fixture.h"
#include "mt/engine/rules/tree/testing/word_nodes.h"
#include "mt/engine/rules/tree/tree_make.h"

namespace {

using MTBase::CStrDyn;
using MTBase::CTokenCursor;
using MTBase::CTokenCursorList;
using MTBase::CVarDyn;
namespace NT = MTBase::RuleNodeType;
namespace RA = MTBase::RuleAttr;
namespace RV = MTBase::RuleValue;

CVarDyn True() {
    return CVarDyn::ConstructInt(RV::True);
}

// A noun phrase with the pattern's head (no token carries the repeat
// mark, as a verb's first would) and a tail.
CTokenCursor Phrase(const char* head, const char* translation = "x") {
    CTokenCursor cursor;
    // The text form is head, colon, translation, semicolon: "look after" with "cuidar" becomes
    // "look after:cuidar;", and expansion later reads "cuidar" back as the tail.
    cursor.Init(1000, "look", 1, 0, CStrDyn((std::string(head) + ":" + translation + ";").c_str()),
                testing::TextSlot(head, 1, translation));
    return cursor;
}

class RulePhrasesTest : public RuleRunFixture {
  protected:
    // Beginning this procedure only marks phrases; CallKeyedRules 6 does the merging and runs only
    // once the procedure is resumed.
    RulePhrasesTest() { Add("procedure 10 main\n  CallKeyedRules 6\n  Return\n"); }

    // A word (test node of type 50) with its literal text.
    CTreeNode Word(const std::string& name, const std::string& literal = "") {
        // `name` serves as the node's Word attribute and `literal` as its text in the sentence.
        // They are given separately where a test must show which of the two matched.
        CTreeNode node = MakeTestNode(NT::WordNode, name);
        TestRep(node).attrs[RA::LiteralWord] =
            CVarDyn::ConstructStr((literal.empty() ? name : literal).c_str());
        return node;
    }
    // The words between a start and an end marker.
    void Sentence(const std::vector<CTreeNode>& words) {
        // The markers are more than decoration: a match needs a node after its last word, and the
        // end marker is that node when the phrase closes the sentence.
        tree = TreeMakeRootNode();
        tree.AppendChild(TreeMakeTerminalNode(1));
        for (const CTreeNode& word : words) tree.AppendChild(word);
        tree.AppendChild(TreeMakeTerminalNode(0));
    }
    // Begins a run with the phrases (marking them); with `merge` runs it,
    // which merges them.
    void RunPhrases(const std::vector<CTokenCursor>& cursors, bool merge,
                    const MTBase::CLexicon& lexicon = MTBase::CLexicon()) {
        CTokenCursorList list;
        for (const CTokenCursor& cursor : cursors) list.Add(cursor);
        // A new executor for each call, so phrases and run state from an earlier call do not carry
        // over; the record does.
        handle.Create(0, lexicon, MTBase::CLexicon(), &record, &cache, nullptr);
        ASSERT_TRUE(handle->BeginProcedure(list, &db, "main", tree, 0));
        if (merge) {
            EXPECT_EQ(handle->Resume(0), kRunEnded);
            EXPECT_EQ(handle->GetStatus(), 0);
        }
    }
    // The words' literal texts, or for terminals their labels.
    std::string Literals() const {
        std::string text;
        for (CTreeNode n = tree.GetFirstChild(); !n.IsEmpty(); n = n.GetNextSibling()) {
            const CVarDyn literal = n.GetAttrValue(MTBase::CNodeAddress(), RA::LiteralWord);
            text += (literal.type == MTBase::kVarDynStr ? testing::Str(literal.ToStrDyn())
                                                        : testing::Str(RuleNodeLabel(n))) +
                    "|";
        }
        return text;
    }
};

TEST_F(RulePhrasesTest, LongerPhrasesMergeFirst) {
    CTreeNode look = Word("look"), after = Word("after"), it = Word("it");
    TestRep(look).attrs[RA::SupplementId] = CVarDyn::ConstructInt(1);
    TestRep(after).attrs[RA::SupplementId] = CVarDyn::ConstructInt(2);
    // Links 0 and 1 belong to the ids 1 and 2 set above; "it" is left without an id.
    for (int i = 0; i < 2; ++i) record.SetWordLink(i, MTBase::CWordLink());
    Sentence({look, after, it});
    // The shorter phrase is listed first on purpose. Without sorting it would match at "look" and
    // leave "look after|it".
    RunPhrases({Phrase("look after"), Phrase("look after it")}, true);
    EXPECT_EQ(Literals(), "START|look after it|END|");
    const CTreeNode merged = tree.GetChild(2);
    EXPECT_EQ(merged.GetAttrValue(MTBase::CNodeAddress(), RA::IsFromPhrase).ToInt(), RV::True);
    // The merge is committed: a new link for the merged word, keyed to the
    // links of the words it took in.
    ASSERT_EQ(record.GetWordLinkCount(), 3u);
    MTBase::CArrayDyn<int32_t> keyed;
    // The merged word's link is the third one, so its key is 2.
    ASSERT_TRUE(record.GetAlignmentInfo().GetKeyedList(2, keyed));
    ASSERT_EQ(keyed.GetSize(), 3u);
    EXPECT_EQ(keyed.GetAt(0), 0);
    EXPECT_EQ(keyed.GetAt(1), 1);
    // The consumed word without a SupplementId is recorded as -1 and not left out.
    EXPECT_EQ(keyed.GetAt(2), -1);
}

TEST_F(RulePhrasesTest, ExpansionRewritesTheSourceWordFromThePattern) {
    Sentence({Word("look"), Word("after"), Word("it")});
    RunPhrases({Phrase("look after", "cuidar")}, false);
    // Beginning the run has already sorted the phrases and set up the first entry's frame, which
    // expansion uses, so the procedure need not be resumed.
    handle->ExpandWordNodes();
    // The literal is still the sentence's own text; only the Word attribute checked below comes
    // from the phrase.
    EXPECT_EQ(Literals(), "START|look after|it|END|");
    const CTreeNode merged = tree.GetChild(2);
    EXPECT_EQ(testing::Str(merged.GetAttrValue(MTBase::CNodeAddress(), RA::Word).ToStrDyn()),
              "cuidar");
    EXPECT_EQ(handle->GetCurrentFrame()->createdNodes.GetSize(), 0u);  // committed
}

TEST_F(RulePhrasesTest, WhereAPhraseDoesNotMatch) {
    struct Case {
        const char* what;
        bool markers;  // start and end markers around the words
        bool prevent;
    };
    for (const Case& c : {Case{"PreventLexical on the first word", true, true},
                          Case{"the root's first and last child", false, false}}) {
        CTreeNode look = Word("look");
        if (c.prevent) TestRep(look).attrs[RA::PreventLexical] = True();
        if (c.markers) {
            Sentence({look, Word("after")});
        } else {
            // Without markers "after" is the last child, so the walker passes the end right after
            // matching it and the phrase is refused.
            tree = TreeMakeRootNode();
            tree.AppendChild(look);
            tree.AppendChild(Word("after"));
        }
        const std::string before = Literals();
        RunPhrases({Phrase("look after")}, true);
        EXPECT_EQ(Literals(), before) << c.what;
    }
}

TEST_F(RulePhrasesTest, AContractionIsOneToken) {
    CTreeNode does = Word("does"), nt = Word("n't");
    TestRep(does).attrs[RA::FromContraction] = CVarDyn::ConstructStr("doesn't");
    TestRep(nt).attrs[RA::FromContraction] = CVarDyn::ConstructStr("doesn't");
    Sentence({does, nt, Word("care")});
    RunPhrases({Phrase("doesn't care")}, true);
    // Each token gives the literal of its first node, hence "does" and not "doesn't".
    EXPECT_EQ(Literals(), "START|does care|END|");
    // The second part added nothing to the text but was still consumed, so it must have left the
    // tree.
    EXPECT_TRUE(nt.GetParent().IsEmpty());
}

TEST_F(RulePhrasesTest, MatchNodeCases) {
    // The first number is the source language; 1000 is the value MatchNode treats as English.
    RecordingLexicon english{1000, 1001};
    Sentence({Word("a")});
    RunPhrases({}, false, english.lexicon);
    CRuleExecutor& executor = *handle.Get();
    // A compound part whose own word is "haus" but whose literal is the whole compound. `end`
    // makes it the last part, which turns the result from 2 into 1.
    auto part = [&](bool end) {
        CTreeNode node = Word("haus", "Haustür");
        TestRep(node).attrs[RA::IsFromCompound] = True();
        if (end) TestRep(node).attrs[RA::EndCompound] = True();
        return node;
    };
    // Only the other-headword query knows "go" here, so this node matches for English and fails
    // for another language until the plain headword is set further down.
    CTreeNode repeated = Word("goes");
    TestRep(repeated).attrs[MTBase::kAttrQueryOtherHeadword] = CVarDyn::ConstructStr("go");
    CTreeNode verb = Word("looks");
    TestRep(verb).attrs[MTBase::kAttrQueryHeadword] = CVarDyn::ConstructStr("look");
    CTreeNode headline = Word("Big", "big");
    TestRep(headline).attrs[RA::LowerCaseInHeadline] = True();
    CTreeNode group = MakeTestNode(NT::NounPhrase, "it");
    struct Case {
        const char* what;
        CTreeNode node;
        const char* token;
        uint8_t repeat;
        int32_t expected;
    };
    for (const Case& c : {
             Case{"compound part", part(false), "Haustür", 0, 2},
             Case{"compound's last part", part(true), "Haustür", 0, 1},
             Case{"repeat mark: query 222 for English", repeated, "go", 1, 1},
             Case{"repeat mark: upper case retried", repeated, "Go", 1, 1},
             Case{"repeat mark: no such headword", repeated, "goes", 1, 0},
             Case{"repeat mark: a verb's form for English (query 147)", verb, "look", 1, 1},
             Case{"headline: capital token", headline, "Big", 0, 1},
             Case{"lower-case word", Word("x", "y"), "x", 0, 1},
             Case{"capitalised word", Word("X", "y"), "X", 0, 0},
             Case{"not a word", group, "it", 0, 0},
         }) {
        // None of these nodes comes from a contraction, so the walker is not moved and need not
        // stand on the node.
        CTreeWalker scan(tree, CTreeNode());
        EXPECT_EQ(executor.MatchNode(CStrDyn(c.token), c.repeat, c.node, scan), c.expected)
            << c.what;
    }
    // Another source language asks query 147.
    handle.Create(0, MTBase::CLexicon(), MTBase::CLexicon(), &record, &cache, nullptr);
    CTreeWalker scan(tree, CTreeNode());
    // The default lexicon is not English, so just the plain headword query is asked, and this node
    // has no answer to it yet.
    EXPECT_EQ(handle->MatchNode(CStrDyn("go"), 1, repeated, scan), 0);
    TestRep(repeated).attrs[MTBase::kAttrQueryHeadword] = CVarDyn::ConstructStr("go");
    EXPECT_EQ(handle->MatchNode(CStrDyn("go"), 1, repeated, scan), 1);
}

// A phrase is marked and merged over the nodes its match consumed: a
// compound's parts under one token, a contraction's parts under another.
TEST_F(RulePhrasesTest, MarksAndMergesCoverTheNodesTheMatchConsumed) {
    struct Case {
        const char* what;
        const char* firstPart;  // literal of the compound's first part; "" for no compound
        const char* marked;     // literals of the nodes marked Begin and End
        const char* merged;
    };
    for (const Case& c : {
             Case{"compound of three tür parts", "tür", "tür(B) tür tür auf(E)",
                  "START|tür auf|END|"},
             Case{"compound whose first part differs", "haus", "haus tür(B) tür auf(E)",
                  "START|haus|tür auf|END|"},
             Case{"contraction in the middle", "", "cerca(B) de el mar(E)",
                  "START|cerca de mar|END|"},
         }) {
        for (const bool merge : {false, true}) {
            // The words are built anew for each mode, because marking writes attributes on them
            // and merging removes them from the tree.
            std::vector<CTreeNode> words;
            if (c.firstPart[0] != '\0') {
                for (int i = 0; i < 3; ++i) {
                    // The names p0 to p2 differ from every token, so the parts can match only by
                    // their literals.
                    CTreeNode node = Word("p" + std::to_string(i), i == 0 ? c.firstPart : "tür");
                    TestRep(node).attrs[RA::IsFromCompound] = True();
                    words.push_back(node);
                }
                TestRep(words[0]).attrs[RA::BeginCompound] = True();
                TestRep(words[2]).attrs[RA::EndCompound] = True();
                words.push_back(Word("auf"));
            } else {
                words = {Word("cerca"), Word("de"), Word("el"), Word("mar")};
                // Both nodes name the contraction "del", which lets a single token cover "de" and
                // "el".
                for (int i : {1, 2}) {
                    TestRep(words[i]).attrs[RA::FromContraction] = CVarDyn::ConstructStr("del");
                }
            }
            Sentence(words);
            RunPhrases({Phrase(c.firstPart[0] != '\0' ? "tür auf" : "cerca del mar")}, merge);
            if (merge) {
                // In the haus case the match starts at the second part: "tür" covers two nodes,
                // and haus stays behind as a word of its own.
                EXPECT_EQ(Literals(), c.merged) << c.what;
                continue;
            }
            std::string marked;
            for (const CTreeNode& word : words) {
                if (!marked.empty()) marked += " ";
                marked += testing::Str(TestRep(word).attrs[RA::LiteralWord].ToStrDyn());
                if (TestRep(word).attrs[RA::BeginPhrasal].ToInt() == RV::True) marked += "(B)";
                if (TestRep(word).attrs[RA::EndPhrasal].ToInt() == RV::True) marked += "(E)";
            }
            EXPECT_EQ(marked, c.marked) << c.what;
        }
    }
}

TEST_F(RulePhrasesTest, SortingTracesEachNewLargestSizeOnce) {
    // Builds a head of that many words: 3 gives "w w w".
    auto sized = [](int words) {
        std::string head = "w";
        for (int i = 1; i < words; ++i) head += " w";
        return Phrase(head.c_str());
    };
    Sentence({Word("a")});
    // The largest size is the process's: small ones have been seen before.
    RunPhrases({sized(2), sized(3)}, false);
    platform::DebugSinkCapture output;
    // The second 40 is no new largest size and must not be traced again. The limit lasts as long
    // as the process, so a test that sorted 40 or more words before this one would keep the
    // expected lines from appearing.
    RunPhrases({sized(2), sized(40), sized(41), sized(40)}, false);
    // The trace's own line feed comes out of the capture as a carriage return and line feed.
    EXPECT_EQ(output.Text(), "new max patterns = 40\r\nnew max patterns = 41\r\n");
    const CTokenCursorList& sorted = handle->GetPhrases();
    ASSERT_EQ(sorted.GetCount(), 4u);
    // The full order is 41, 40, 40, 2.
    EXPECT_EQ(sorted.GetAt(0).GetTokenCount(), 41u);
    EXPECT_EQ(sorted.GetAt(3).GetTokenCount(), 2u);
    RunPhrases({sized(41)}, false);
    EXPECT_EQ(output.Text(), "new max patterns = 40\r\nnew max patterns = 41\r\n");

    // Sizes past one byte are not cut: a 257-word head needs all its words.
    Sentence({Word("w"), Word("w")});
    // Cut to one byte, 257 would be 1 and a single "w" would be enough to match. Uncut, the two
    // words run out and the sentence stays as it was.
    RunPhrases({sized(257)}, true);
    EXPECT_EQ(Literals(), "START|w|w|END|");
    EXPECT_EQ(handle->GetPhrases().GetAt(0).GetTokenCount(), 257u);
}

}  // namespace
