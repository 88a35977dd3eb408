// The word node over hand-built slots and over the sample German lexicon:
// forwarding to the slot, output text, particles and changes of the
// dictionary word.
#include "mt/engine/rules/tree/word_node.h"

#include <gtest/gtest.h>

#include <string>

#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/dictionary/isam/t_dict_isam.h"
#include "mt/engine/dictionary/wordinfo/word_info.h"
#include "mt/engine/morphology/lexicon/lexicon.h"
#include "mt/engine/morphology/tables/physical.h"
#include "mt/engine/rules/tree/testing/word_nodes.h"
#include "mt/engine/rules/tree/tree_make.h"
#include "mt/libraries/objectstate/str_list.h"

namespace {

using MTBase::CAttrQuery;
using MTBase::CAttrRef;
using MTBase::CLexicon;
using MTBase::CNodeAddress;
using MTBase::CStrDyn;
using MTBase::CTranslationSlot;
using MTBase::CVarDyn;
using testing::kNounPos;
using testing::kVerbPos;
using testing::Str;
using testing::TextSlot;
namespace Attr = MTBase::RuleAttr;

// Language codes handed to the lexicon and its dictionary as source and target.
constexpr int32_t kGerman = 1002;
constexpr int32_t kEnglish = 1000;

// Builds the same query as the helper in word_node.cpp, which sits in an unnamed namespace and
// cannot be reached from here.
CAttrQuery Pos(uint8_t pos) {
    CAttrQuery query;
    query.code = MTBase::kAttrQueryPos;
    query.partOfSpeech = pos;
    return query;
}

// `name` holds a part of speech when `translation` is kNodeAddressByName; the other addresses in
// these tests pass 0 for it.
CNodeAddress Address(int32_t side, int32_t pair, int32_t translation, uint8_t name) {
    CNodeAddress address;
    address.side = side;
    address.pairIndex = pair;
    address.translationIndex = translation;
    address.nameIndex = name;
    return address;
}

// "run": a noun and a verb alternative, English to German.
CTranslationSlot NounAndVerb() {
    // Takes the single alternative out of a second slot and adds it to the first. With two parts
    // of speech present, a test can see whether one of them was selected or excluded.
    CTranslationSlot slot = TextSlot("run", kNounPos, "Lauf");
    slot.AddAlternative(TextSlot("run", kVerbPos, "laufen").GetRep()->alternatives.GetAt(0));
    return slot;
}

// Returns the Word attribute, not the headword; tests that need the headword go through
// GetWordInfo.
CStrDyn WordOf(const CTreeNode& node, int32_t side = 0) {
    CNodeAddress address;
    address.side = side;
    return node.GetAttrValue(address, Attr::Word).ToStrDyn();
}

// Every forwarding slot answers what the translation slot answers for the
// converted reference, on a slot of its own.
TEST(WordNodeTest, SlotsForwardWithTheConvertedReference) {
    // Covers the default address, both sides, selection by part of speech, and the first and last
    // selectors. The final entry uses translation index 2, one past the two alternatives of
    // NounAndVerb, so the node must also match the slot when nothing is there to select.
    const CNodeAddress addresses[] = {
        CNodeAddress(),
        Address(1, 0, 0, 0),
        Address(1, 0, MTBase::kNodeAddressByName, kVerbPos),
        Address(0, 0, MTBase::kNodeAddressByName, kNounPos),
        Address(0, MTBase::kNodeAddressFirst, MTBase::kNodeAddressLast, 0),
        Address(1, 0, 2, 0),
    };
    for (const CNodeAddress& address : addresses) {
        SCOPED_TRACE(Str(address.Format()));
        const CAttrRef ref = MTBase::ToAttrRef(address);
        // Pins the field mapping of ToAttrRef, on which the comparisons below rest.
        EXPECT_EQ(ref.side, address.side);
        EXPECT_EQ(ref.partSelector, address.pairIndex);
        EXPECT_EQ(ref.alternativeSelector, address.translationIndex);
        EXPECT_EQ(ref.partOfSpeech, address.nameIndex);

        // The slot and the node come from separate NounAndVerb calls, so a change to one cannot
        // show up in the other and hide a forwarding mistake.
        CTranslationSlot direct = NounAndVerb();
        const CTreeNode node = TreeMakeWordNode(NounAndVerb());
        // Only equality with the direct slot is checked here; which answer is right for an address
        // is not stated.
        for (const uint8_t pos : {kNounPos, kVerbPos}) {
            EXPECT_EQ(node.IsAttr(address, Pos(pos)), direct.IsAttr(ref, Pos(pos)));
            EXPECT_EQ(node.HasAttr(address, Pos(pos)), direct.HasAttr(ref, Pos(pos)));
        }
        for (const int32_t attr : {Attr::Word, Attr::TargetWord}) {
            EXPECT_TRUE(node.GetAttrValue(address, attr).Equals(direct.GetAttrValue(ref, attr)));
        }
        EXPECT_TRUE(node.GetAttrText(address, kVerbPos, "Transitive")
                        .Equals(direct.GetNamedAttr(ref, kVerbPos, "Transitive")));
        MTBase::CWordInfo info;
        node.GetWordInfo(address, info);
        EXPECT_EQ(Str(info.GetWord()), Str(direct.GetWordInfo(ref).GetWord()));

        // Changes, then the whole state compared through the debug text and
        // the values of both sides.
        const CVarDyn aux = CVarDyn::ConstructStr("hat");
        // Both sides go through the same changes in the same order, because each step works on the
        // state the previous one left. A call forwarded with a wrong reference or argument would
        // then show as a difference in the final state.
        node.SetAttrValue(address, Attr::Aux, aux);
        direct.SetAttrValue(ref, Attr::Aux, aux);
        node.GuessAttr(address, Pos(kVerbPos), 7);
        direct.PreferAttr(ref, Pos(kVerbPos), 7);
        node.ExcludeAttr(address, Pos(kNounPos));
        direct.ExcludeAttr(ref, Pos(kNounPos));
        node.SubtractAttr(address, Pos(kNounPos));
        direct.SubtractAttr(ref, Pos(kNounPos));
        node.SetAttr(address, Pos(kVerbPos));
        direct.SetAttr(ref, Pos(kVerbPos));
        node.ChangeWord(address, "walk", nullptr);
        direct.SetHeadword(ref, "walk", nullptr);
        EXPECT_EQ(Str(node.GetDebugText(0)), Str(direct.DebugText(0)));
        EXPECT_EQ(Str(node.GetWordTextRef()), Str(direct.GetCompoundText()));
        for (const int32_t side : {0, 1}) {
            // Reads with a plain address for each side instead of the loop's address, so a change
            // that landed on the wrong side is noticed.
            const CNodeAddress own = Address(side, 0, 0, 0);
            for (const int32_t attr : {Attr::Word, Attr::TargetWord, Attr::Aux}) {
                EXPECT_TRUE(node.GetAttrValue(own, attr).Equals(
                    direct.GetAttrValue(MTBase::ToAttrRef(own), attr)));
            }
            MTBase::CStrList fromNode, fromSlot;
            node.CollectHeadwords(fromNode, side);
            direct.CollectHeadword(MTBase::ToAttrRef(own), fromSlot);
            // Compares the number of headwords, not their texts.
            EXPECT_EQ(fromNode.GetCount(), fromSlot.GetCount());
        }
        // Swapping comes last, after the values of both sides have been compared in their original
        // places.
        node.GetRep()->SwapSides();
        direct.SwapSides();
        EXPECT_EQ(Str(node.GetDebugText(0)), Str(direct.DebugText(0)));
    }
}

// A default-constructed slot has no body, so this covers the empty answers: false for tests, an
// empty value for attributes and "" for the output text.
TEST(WordNodeTest, ASlotWithoutBodyAnswersEmpty) {
    const CTreeNode node = TreeMakeWordNode(CTranslationSlot());
    const CNodeAddress own;
    EXPECT_EQ(node.GetNodeType(), MTBase::RuleNodeType::WordNode);
    EXPECT_EQ(node.GetRep()->GetClassId(), 1);
    EXPECT_FALSE(node.IsAttr(own, Pos(kNounPos)));
    EXPECT_FALSE(node.HasAttr(own, Pos(kNounPos)));
    EXPECT_EQ(node.GetAttrValue(own, Attr::Word).type, MTBase::kVarDynEmpty);
    EXPECT_EQ(Str(node.GetRep()->GetText()), "");
    EXPECT_FALSE(node.AgreesWithBody(TreeMakeWordNode(NounAndVerb()), kNounPos, kNounPos));
    // A punctuation node fails the node type test, so agreement is false before any slot is
    // compared.
    EXPECT_FALSE(node.AgreesWithBody(TreeMakePunctNode(","), kNounPos, kNounPos));
}

// Each row sets target-side attributes and names the text that GetText must build. The hidden row
// yields "up" because the empty word plus " up" is trimmed, and the "`" row is too short for the
// backquote step. In the all-caps row the byte 0xE9 must become 0xC9, so upper-casing reaches
// beyond ASCII. The last row shows an integer value turned into text.
TEST(WordNodeTest, OutputText) {
    const CVarDyn yes = CVarDyn::ConstructInt(MTBase::RuleValue::True);
    const struct {
        CVarDyn targetWord;
        bool hidden, capitalized, allCaps;
        const char* trailing;
        const char* text;
    } cases[] = {
        {CVarDyn::ConstructStr("look"), false, false, false, "up", "look up"},
        {CVarDyn::ConstructStr("look"), true, false, false, "up", "up"},
        {CVarDyn::ConstructStr(" look "), false, false, false, "", "look"},
        {CVarDyn::ConstructStr("`a"), false, true, false, "", "`A"},
        {CVarDyn::ConstructStr("`"), false, true, false, "", "`"},
        {CVarDyn::ConstructStr("haus"), false, true, false, "", "Haus"},
        {CVarDyn::ConstructStr("\xE9t\xE9"), false, false, true, "", "\xC9T\xC9"},
        {CVarDyn::ConstructInt(42), false, false, false, "", "42"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.text);
        // A new node for each row keeps flags set by an earlier row from leaking into the next.
        const CTreeNode node = TreeMakeWordNode(TextSlot("x", kNounPos, "y"));
        const CNodeAddress target = Address(1, 0, 0, 0);
        node.SetAttrValue(target, Attr::TargetWord, k.targetWord);
        if (k.hidden) node.SetAttrValue(target, Attr::Hidden, yes);
        if (k.capitalized) node.SetAttrValue(target, Attr::Capitalized, yes);
        if (k.allCaps) node.SetAttrValue(target, Attr::AllCaps, yes);
        // Set even when the row has "", which exercises the length test in GetText: an empty
        // string adds no words.
        node.SetAttrValue(target, Attr::TrailingWords, CVarDyn::ConstructStr(k.trailing));
        EXPECT_EQ(Str(node.GetRep()->GetText()), k.text);
    }
}

// Two nodes are built from one slot handle, and only the first is changed. The second node and the
// original handle must still agree in their debug text, which holds only if the slot copies its
// body before a change.
TEST(WordNodeTest, NodesSharingASlotKeepTheirChangesApart) {
    const CTranslationSlot shared = NounAndVerb();
    const CTreeNode a = TreeMakeWordNode(shared), b = TreeMakeWordNode(shared);
    a.SetAttr(CNodeAddress(), Pos(kVerbPos));
    a.SetAttrValue(CNodeAddress(), Attr::Aux, CVarDyn::ConstructStr("hat"));
    EXPECT_TRUE(a.IsAttr(CNodeAddress(), Pos(kVerbPos)));
    // The second node still has its noun alternative beside the verb, so it is not simply a verb.
    EXPECT_FALSE(b.IsAttr(CNodeAddress(), Pos(kVerbPos)));
    EXPECT_NE(Str(b.GetAttrValue(CNodeAddress(), Attr::Aux).ToStrDyn()), "hat");
    EXPECT_EQ(Str(shared.DebugText(0)), Str(b.GetDebugText(0)));
}

// Over the sample installation's German-English dictionary, which holds
// "an", "fangen" and "anfangen".
class WordNodeLexiconTest : public ::testing::Test {
  protected:
    // `german_` is given the address of `physical_`, which is already constructed at this point
    // because it is declared first.
    WordNodeLexiconTest()
        : physical_(VANTREL_TEST_DATA_DIR),
          german_(&physical_, kGerman, kEnglish,
                  new MTBase::T_DICT_ISAM(
                      kGerman, kEnglish,
                      CStrDyn((std::string(VANTREL_TEST_DATA_DIR) + "/GEGEN").c_str()))) {}

    // Returns a node over the slot the lexicon hands out for the text, so tests that change it
    // also exercise copying before a change.
    CTreeNode Word(const char* text) {
        return TreeMakeWordNode(german_.LookupWordNode(text, 0, nullptr));
    }

    // Keep this declaration order: members are built top to bottom and destroyed in reverse, so
    // `physical_` outlives the lexicon that was given its address.
    MTBase::CPhysical physical_;
    CLexicon german_;
};

TEST_F(WordNodeLexiconTest, ParticleOfAVerb) {
    // Stops here if the dictionary could not be used, since the false results below would
    // otherwise pass for the wrong reason.
    ASSERT_FALSE(german_.IsUnusable());
    const CTreeNode an = Word("an"), fangen = Word("fangen");
    // "an" joined with "fangen" gives "anfangen", a verb whose headword equals the particle plus
    // the dictionary word "fangen".
    EXPECT_TRUE(an.IsParticleOf(fangen, &german_));
    EXPECT_FALSE(an.IsParticleOf(Word("Haus"), &german_));   // not a verb
    EXPECT_FALSE(an.IsParticleOf(Word("gehen"), &german_));  // no "angehen"
    // Fails on the node type, before any word information is read.
    EXPECT_FALSE(an.IsParticleOf(TreeMakePunctNode(","), &german_));
    EXPECT_FALSE(an.IsParticleOf(fangen, nullptr));
    EXPECT_TRUE(an.IsParticleOfAs(fangen, &german_, kVerbPos));
    // Same words, but the joined text is asked for as a noun, so the part of speech passed in
    // decides the result.
    EXPECT_FALSE(an.IsParticleOfAs(fangen, &german_, kNounPos));
    // The As form skips the verb test and compares upper-cased.
    const CTreeNode capitalAn = TreeMakeWordNode(TextSlot("AN", 9, "at", kGerman, kEnglish));
    // The joined text is "ANfangen". IsParticleOf compares that spelling exactly and fails, while
    // the As form compares "ANFANGEN" on both sides.
    EXPECT_FALSE(capitalAn.IsParticleOf(fangen, &german_));
    EXPECT_TRUE(capitalAn.IsParticleOfAs(fangen, &german_, kVerbPos));
}

TEST_F(WordNodeLexiconTest, CombiningAParticleLooksUpTheJoinedVerb) {
    const CTreeNode verb = Word("fangen");
    // The capital in "Fangen" must not survive: the joined Word is expected to be "anfangen", not
    // "anFangen".
    verb.SetAttrValue(CNodeAddress(), Attr::Word, CVarDyn::ConstructStr("Fangen"));
    verb.SetAttrValue(CNodeAddress(), Attr::Aux, CVarDyn::ConstructStr("hat"));
    verb.CDCombineParticle(CNodeAddress(), "an", &german_, nullptr);
    EXPECT_EQ(Str(WordOf(verb)), "anfangen");
    MTBase::CWordInfo info;
    verb.GetWordInfo(CNodeAddress(), info);
    EXPECT_EQ(Str(info.GetWord()), "anfangen");
    // The attribute set before the change is still there, whereas the As form below must lose it.
    // This is the same difference as between ChangeDictionaryWord and ReplaceDictionaryWord.
    EXPECT_EQ(Str(verb.GetAttrValue(CNodeAddress(), Attr::Aux).ToStrDyn()), "hat");

    const CTreeNode other = Word("fangen");
    other.SetAttrValue(CNodeAddress(), Attr::Aux, CVarDyn::ConstructStr("hat"));
    other.CDCombineParticleAs(CNodeAddress(), "an", &german_, nullptr, kVerbPos);
    EXPECT_EQ(Str(WordOf(other)), "anfangen");
    EXPECT_TRUE(other.IsAttr(CNodeAddress(), Pos(kVerbPos)));
    EXPECT_NE(Str(other.GetAttrValue(CNodeAddress(), Attr::Aux).ToStrDyn()), "hat");
}

TEST_F(WordNodeLexiconTest, ChangingTheDictionaryWord) {
    // "an" is only a preposition; "Bank" only nouns: the new word keeps the
    // parts of speech the old one had.
    const CTreeNode node = Word("an");
    // One marker goes on each side, under different attributes, so a copy loop that covered a
    // single side would fail one of the checks below.
    node.SetAttrValue(Address(0, 0, 0, 0), Attr::Aux, CVarDyn::ConstructStr("src"));
    node.SetAttrValue(Address(1, 0, 0, 0), Attr::Aux2, CVarDyn::ConstructStr("tgt"));
    node.ChangeDictionaryWord(CNodeAddress(), "anfangen", &german_, nullptr);
    MTBase::CWordInfo info;
    node.GetWordInfo(CNodeAddress(), info);
    EXPECT_EQ(Str(info.GetWord()), "anfangen");
    EXPECT_EQ(Str(node.GetAttrValue(Address(0, 0, 0, 0), Attr::Aux).ToStrDyn()), "src");
    EXPECT_EQ(Str(node.GetAttrValue(Address(1, 0, 0, 0), Attr::Aux2).ToStrDyn()), "tgt");
    EXPECT_EQ(Str(WordOf(node)), "an");  // Word is one of the values copied

    // English "walk" is a verb and a noun: over a verb, the noun goes.
    CLexicon english(
        &physical_, kEnglish, 1001,
        new MTBase::T_DICT_ISAM(kEnglish, 1001,
                                CStrDyn((std::string(VANTREL_TEST_DATA_DIR) + "/ESGEN").c_str())));
    // Confirms that "walk" has a noun alternative to begin with; without this the check that the
    // noun is gone would prove nothing.
    ASSERT_TRUE(TreeMakeWordNode(english.LookupWordNode("walk", 0, nullptr))
                    .HasAttr(CNodeAddress(), Pos(kNounPos)));
    // Hand-built with one part of speech, so the old word has exactly one that the new word may
    // keep.
    const CTreeNode verb = TreeMakeWordNode(TextSlot("stroll", kVerbPos, "pasear", kEnglish, 1001));
    verb.ChangeDictionaryWord(CNodeAddress(), "walk", &english, nullptr);
    EXPECT_FALSE(verb.HasAttr(CNodeAddress(), Pos(kNounPos)));
    EXPECT_TRUE(verb.IsAttr(CNodeAddress(), Pos(kVerbPos)));
    // The mirrored case: over a noun it is the verb that has to go, which rules out a fixed
    // preference for one part of speech.
    const CTreeNode noun = TreeMakeWordNode(TextSlot("stroll", kNounPos, "paseo", kEnglish, 1001));
    noun.ChangeDictionaryWord(CNodeAddress(), "walk", &english, nullptr);
    EXPECT_FALSE(noun.HasAttr(CNodeAddress(), Pos(kVerbPos)));

    // The target side only changes the word, without the source lexicon.
    const CTreeNode target = Word("Haus");
    // Passing null for the source lexicon shows that this branch does no lookup of the new word.
    target.ChangeDictionaryWord(Address(1, 0, 0, 0), "home", nullptr, nullptr);
    const CTreeNode direct = Word("Haus");
    CTranslationSlot slot;
    direct.GetTranslationUnit(slot);
    // Repeats the expected effect directly on the slot of a second "Haus" node, so the debug texts
    // can be compared as a whole.
    slot.SetHeadword(CAttrRef(), "home", nullptr);
    EXPECT_EQ(Str(target.GetDebugText(0)), Str(slot.DebugText(0)));
}

TEST_F(WordNodeLexiconTest, ReplacingTheDictionaryWordLeavesTheLexiconsSlotsAlone) {
    // Taken before any replacement, to be compared at the end with a new lookup of the same word.
    const std::string before = Str(Word("anfangen").GetDebugText(0));
    const CTreeNode node = Word("an");
    node.SetAttrValue(CNodeAddress(), Attr::Aux, CVarDyn::ConstructStr("hat"));
    // The same lexicon serves as source and target, so dictionary data is written while the
    // lexicon's own slot for "anfangen" may still be in use. The body must therefore be copied
    // first.
    node.ReplaceDictionaryWord(CNodeAddress(), "anfangen", &german_, &german_);
    EXPECT_NE(Str(node.GetAttrValue(CNodeAddress(), Attr::Aux).ToStrDyn()), "hat");
    CTranslationSlot slot;
    node.GetTranslationUnit(slot);
    ASSERT_NE(slot.GetRep(), nullptr);
    // A higher count would mean that someone else, such as the lexicon, still shares the body that
    // was written to.
    EXPECT_EQ(slot.GetRefCount(), 2);  // the node's and this copy
    for (uint32_t i = 0; i < slot.GetRep()->GetCount(); ++i) {
        // The alternatives have to be copied too: a new body holding shared alternatives would
        // still let dictionary data reach the lexicon's slot.
        EXPECT_EQ(slot.GetRep()->alternatives.GetAt(i).GetRefCount(), 1);
    }
    EXPECT_EQ(Str(Word("anfangen").GetDebugText(0)), before);
}

}  // namespace
