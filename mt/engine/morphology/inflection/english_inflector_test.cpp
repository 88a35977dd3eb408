/*
 * Checks the English inflector from its small text helpers up to whole verb groups and nominal
 * groups. The fixture inflects fake tree nodes against the morphology tables in the test data
 * directory, and the tests read the results back from the attributes that the inflector wrote.
 * Most of the behaviour is given as tables of cases, in which a node's word values stand beside
 * the expected texts. The last test covers the shifting of the verb chain, on which the verb
 * groups rest, at and below its capacity.
 */
#include "mt/engine/morphology/inflection/english_inflector.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/morphology/lexicon/lexicon.h"
#include "mt/engine/morphology/tables/physical.h"
#include "mt/engine/morphology/testing/fake_word_node.h"
#include "mt/engine/morphology/testing/memory_dict.h"
#include "mt/engine/morphology/testing/morph_fixture.h"

namespace MTBase {
namespace {

// Copies by length, so that a comparison covers the complete text and does not end at a zero byte.
std::string Text(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

TEST(EnglishInflector, ReflexiveMarker) {
    // Needs no morphology tables: StripReflexiveMarker works on the headword's text alone.
    CEnglishInflector inflector(nullptr, nullptr, 1000);
    const struct {
        const char* headword;
        bool stripped;
        const char* after;
    } cases[] = {
        {"behave oneself", true, "behave"},
        {"pride oneself on", true, "pride on"},
        {"see", false, "see"},
        {"oneself", false, "oneself"},  // the marker starts with a blank
    };
    for (const auto& c : cases) {
        CStrDyn headword(c.headword);
        EXPECT_EQ(inflector.StripReflexiveMarker(&headword), c.stripped) << c.headword;
        EXPECT_EQ(Text(headword), c.after);
    }
    // A null headword is refused before anything is read through it.
    EXPECT_FALSE(inflector.StripReflexiveMarker(nullptr));
}

TEST(EnglishInflector, AuxiliaryWordsAndContractions) {
    EXPECT_EQ(Text(CEnglishInflector::GetAuxiliaryWord(1020)), "be");
    EXPECT_EQ(Text(CEnglishInflector::GetAuxiliaryWord(1031)), "used to");
    EXPECT_EQ(Text(CEnglishInflector::GetAuxiliaryWord(1033)), "want to");
    EXPECT_EQ(Text(CEnglishInflector::GetAuxiliaryWord(1084)), "going");
    // 1019 and 1034 lie just outside the run from 1020 to 1033; 1084 stands apart from that run.
    EXPECT_EQ(Text(CEnglishInflector::GetAuxiliaryWord(1019)), "");
    EXPECT_EQ(Text(CEnglishInflector::GetAuxiliaryWord(1034)), "");

    // Only a whole text counts: "do not go" begins with a listed entry and is still kept, and "can
    // not" has no entry.
    const std::pair<const char*, const char*> contractions[] = {
        {"do not", "don't"},        {"will not", "won't"},
        {"does not", "doesn't"},    {"did not", "didn't"},
        {"is not", "is not"},       {"can not", "can not"},
        {"do not go", "do not go"}, {"", ""},
    };
    for (const auto& [full, contracted] : contractions) {
        EXPECT_EQ(Text(CEnglishInflector::ContractNegation(full)), contracted) << full;
    }
}

TEST(EnglishInflector, OrdinalSuffixes) {
    // "11" and "111" have 1 as their tens digit and take "th", where "1" and "21" take "st". An
    // empty number gives the bare suffix "th".
    const std::pair<const char*, const char*> cases[] = {
        {"1", "1st"},     {"2", "2nd"},     {"3", "3rd"},   {"4", "4th"},
        {"11", "11th"},   {"12", "12th"},   {"13", "13th"}, {"21", "21st"},
        {"111", "111th"}, {"102", "102nd"}, {"", "th"},
    };
    for (const auto& [number, ordinal] : cases) {
        EXPECT_EQ(std::string(number) + CEnglishInflector::OrdinalSuffix(number), ordinal);
    }
}

// Verb groups over the sample installation's English table.
class EnglishVerbGroupTest : public ::testing::Test {
  protected:
    EnglishVerbGroupTest()
        : physical_(VANTREL_TEST_DATA_DIR), inflector_(nullptr, &physical_, 1000) {}

    // An attribute that was not written shows as "<unset>", which differs from one written as an
    // empty text.
    struct Result {
        std::string aux;
        std::string target;
        bool done;
    };
    // Inflects a verb node of the headword with the word values; `subject`
    // (when given) is the root's item 1.
    Result Inflect(const char* headword, uint8_t code, const std::map<int32_t, int32_t>& values,
                   testing::CFakeWordNodeRep* subject = nullptr, const char* preceding = "0") {
        // The raw pointer is kept beside the handle made below, so that the attributes can be read
        // back after the call.
        auto* word = new testing::CFakeWordNodeRep;
        // 3 is the part of speech of verbs, and code selects the paradigm in the morphology table.
        word->info = testing::MakeWordInfo(headword, 3, code);
        for (const auto& [attr, value] : values) {
            word->info.RefAttrValues().SetValue(attr, CVarDyn::ConstructInt(value));
        }
        // The text "0" stands for no preceding words, which makes it the default.
        word->attrs[RuleAttr::PrecedingWords] = CVarDyn::ConstructStr(CStrDyn(preceding));
        const ::CTreeNode node(word);
        auto* rootRep = new testing::CFakeRootNodeRep;
        const ::CTreeNode root(rootRep);
        // The first element of items answers to item 1, the number that the cases give as
        // VerbSubject.
        if (subject != nullptr) rootRep->items.push_back(::CTreeNode(subject));
        inflector_.InflectVerb(node, root, nullptr, nullptr);
        const auto text = [&](int32_t attr) {
            // Uses find because operator[] would insert a missing attribute and hide that
            // InflectVerb had not written it.
            const auto it = word->attrs.find(attr);
            return it == word->attrs.end() ? std::string("<unset>") : Text(it->second.ToStrDyn());
        };
        return {text(RuleAttr::Aux), text(RuleAttr::TargetWord),
                word->attrs[RuleAttr::MorphologyDone].ToInt() == RuleValue::True};
    }
    // A number of 0 acts as singular in the cases: FirstPerson with 0 expects "am".
    static testing::CFakeWordNodeRep* Subject(int32_t person, int32_t number) {
        auto* s = new testing::CFakeWordNodeRep;
        s->attrs[RuleAttr::Person] = CVarDyn::ConstructInt(person);
        s->attrs[RuleAttr::Number] = CVarDyn::ConstructInt(number);
        return s;
    }

    // Must stay declared before inflector_, which is constructed with its address: members are
    // built in the order of their declaration and destroyed in reverse.
    CPhysical physical_;
    CEnglishInflector inflector_;
};

TEST_F(EnglishVerbGroupTest, VerbGroups) {
    using namespace RuleAttr;
    using namespace RuleValue;
    const testing::MorphFixture fixture;  // catches the trace
    constexpr int32_t kYes = True;
    struct Case {
        const char* name;
        const char* headword;
        uint8_t code;
        std::map<int32_t, int32_t> values;
        int32_t person;  // 0: no subject, the node itself
        int32_t number;
        const char* aux;
        const char* target;
    };
    // The split between aux and target follows the chain's length. "be negated" has two entries,
    // "is" and "not", which stay together in target. "do-support" has three, "does", "not" and
    // "walk", so the first two go to aux and contract to "doesn't". For "not want to" the chain is
    // "do", "not", "want", "to", "walk", and "do" becomes "does" for the third person. A lone "be"
    // lands in aux with an empty target, a lone "go" in target with an empty aux.
    const Case cases[] = {
        {"passive", "walk", 1, {{Voice, PassiveVoice}}, 0, 0, "is", "walked"},
        {"do-support", "walk", 1, {{Negative, kYes}}, 0, 0, "doesn't", "walk"},
        {"be negated", "be", 32, {{Negative, kYes}}, 0, 0, "", "is not"},
        {"be in a negated imperative",
         "be",
         32,
         {{Negative, kYes}, {Mood, MOOD_Imperative}},
         0,
         0,
         "don't",
         "be"},
        {"walk in a negated imperative",
         "walk",
         1,
         {{Negative, kYes}, {Mood, MOOD_Imperative}},
         0,
         0,
         "don't",
         "walk"},
        {"have in a negated imperative", "have", 43, {{Negative, kYes}, {Mood, MOOD_Imperative}},
         0, 0, "don't", "have"},
        {"go in a negated imperative", "go", 44, {{Negative, kYes}, {Mood, MOOD_Imperative}}, 0,
         0, "don't", "go"},
        {"eat in a negated imperative", "eat", 45, {{Negative, kYes}, {Mood, MOOD_Imperative}},
         0, 0, "don't", "eat"},
        {"be in a negated imperative to several", "be", 32,
         {{Negative, kYes}, {Mood, MOOD_Imperative}, {VerbSubject, 1}}, SecondPerson, NUM_Plural,
         "don't", "be"},
        {"go in an imperative", "go", 44, {{Mood, MOOD_Imperative}}, 0, 0, "", "go"},
        {"be in an imperative", "be", 32, {{Mood, MOOD_Imperative}}, 0, 0, "be", ""},
        {"can not", "walk", 1, {{Negative, kYes}, {Modal, Modal_Can}}, 0, 0, "can not", "walk"},
        {"won't", "walk", 1, {{Negative, kYes}, {Modal, Modal_Will}}, 0, 0, "won't", "walk"},
        {"had to",
         "walk",
         1,
         {{Modal, Modal_Must}, {Tense, TNS_Imperfect}},
         0,
         0,
         "had to",
         "walk"},
        {"going to",
         "walk",
         1,
         {{Modal, Modal_GoingTo}, {VerbSubject, 1}},
         ThirdPerson,
         NUM_Plural,
         "are",
         "going to walk"},
        {"perfect passive",
         "walk",
         1,
         {{Voice, PassiveVoice}, {Perfect, kYes}},
         0,
         0,
         "has",
         "been walked"},
        {"not want to",
         "walk",
         1,
         {{Negative, kYes}, {Modal, Modal_Wollen}},
         0,
         0,
         "doesn't",
         "want to walk"},
        {"am alone", "be", 32, {{VerbSubject, 1}}, FirstPerson, 0, "am", ""},
        {"past", "go", 44, {{Tense, TNS_PastTense}}, 0, 0, "", "went"},
        {"progressive past",
         "go",
         44,
         {{Progressive, kYes}, {Tense, TNS_PastTense}, {VerbSubject, 1}},
         SecondPerson,
         0,
         "were",
         "going"},
        {"code 0 keeps its headword", "zorp", 0, {}, 0, 0, "", "zorp"},
        {"all flags",
         "walk",
         1,
         {{Voice, PassiveVoice},
          {Modal, Modal_GoingTo},
          {Progressive, kYes},
          {Perfect, kYes},
          {Negative, kYes}},
         0,
         0,
         "has not",
         "been going to be walked"},
        {"subject past the root's items", "walk", 1, {{VerbSubject, 5}}, 0, 0, "", "walks"},
    };
    for (const Case& c : cases) {
        // A person of 0 gives no subject, so InflectVerb falls back to the verb node. That node
        // has no Person here and counts as third person singular: "is", "walks".
        testing::CFakeWordNodeRep* subject = c.person != 0 ? Subject(c.person, c.number) : nullptr;
        const Result r = Inflect(c.headword, c.code, c.values, subject);
        EXPECT_EQ(r.aux, c.aux) << c.name;
        EXPECT_EQ(r.target, c.target) << c.name;
        EXPECT_TRUE(r.done) << c.name;
    }
    // A full verb chain would leave a message. The longest chain here, "has not been going to be
    // walked", has seven entries and fits the capacity of 9.
    EXPECT_TRUE(testing::MorphFixture::Messages().empty());
}

TEST_F(EnglishVerbGroupTest, PrecedingWordsAndWordText) {
    // "0" adds nothing, while "really" stands before the finished form "walks", which shows that
    // the verb was looked up without it.
    EXPECT_EQ(Inflect("walk", 1, {}, nullptr, "0").target, "walks");
    EXPECT_EQ(Inflect("walk", 1, {}, nullptr, "really").target, "really walks");
}

TEST_F(EnglishVerbGroupTest, NonVerbsAndEmptyHandlesAreLeftAlone) {
    auto* noun = new testing::CFakeWordNodeRep;
    noun->info = testing::MakeWordInfo("house", 1, 1);
    const ::CTreeNode node(noun);
    // A noun gives no verb information, so InflectVerb returns before its first write; even
    // MorphologyDone stays unset.
    inflector_.InflectVerb(node, ::CTreeNode(), nullptr, nullptr);
    EXPECT_TRUE(noun->attrs.empty());
    // There is no node to examine afterwards: the call just has to return.
    inflector_.InflectVerb(::CTreeNode(), ::CTreeNode(), nullptr, nullptr);
    auto* bare = new testing::CFakeWordNodeRep;  // no word information
    const ::CTreeNode bareNode(bare);
    inflector_.InflectVerb(bareNode, ::CTreeNode(), nullptr, nullptr);
    EXPECT_TRUE(bare->attrs.empty());
}

TEST_F(EnglishVerbGroupTest, NominalForms) {
    using namespace RuleAttr;
    using namespace RuleValue;
    struct Case {
        const char* headword;
        uint8_t pos;
        uint8_t code;
        std::map<int32_t, int32_t> values;
        int32_t number;  // of the node itself
        const char* trailing;
        const char* target;
    };
    // The values lead to table columns. The plural "houses" is column 2; the possessive with
    // number 0 is 1 + 2 = 3, "house's"; the comparative "hotter" is 2; "himself" is 4. "attorney"
    // stays singular in spite of NUM_Plural, because it has a trailing word and nothing in the
    // group is marked. Part of speech 2 has no column choice in MakeNominalForm, so its word comes
    // back unchanged.
    const Case cases[] = {
        {"house", 1, 1, {}, NUM_Plural, "0", "houses"},
        {"house", 1, 1, {{IsPossessive, True}}, 0, "0", "house's"},
        {"hot", 4, 2, {{Comparison, SX_Comparative}}, 0, "0", "hotter"},
        {"he", 14, 2, {{RuleAttr::Case, CASE_Accusative}}, 0, "0", "him"},
        {"he", 14, 2, {{RuleAttr::Case, CASE_Reflexive}}, 0, "0", "himself"},
        {"he", 14, 2, {{RuleAttr::Case, CASE_Nominative}}, 0, "0", "he"},
        {"attorney", 1, 1, {}, NUM_Plural, "general", "attorney general"},
        {"house", 2, 1, {}, NUM_Plural, "0", "house"},  // not inflected here
    };
    for (const Case& c : cases) {
        auto* word = new testing::CFakeWordNodeRep;
        word->info = testing::MakeWordInfo(c.headword, c.pos, c.code);
        for (const auto& [attr, value] : c.values) {
            word->info.RefAttrValues().SetValue(attr, CVarDyn::ConstructInt(value));
        }
        // The root is empty in these cases, so a noun takes its number from this node itself.
        word->attrs[Number] = CVarDyn::ConstructInt(c.number);
        word->attrs[TrailingWords] = CVarDyn::ConstructStr(CStrDyn(c.trailing));
        const ::CTreeNode node(word);
        inflector_.InflectNominal(node, ::CTreeNode(), nullptr, nullptr);
        EXPECT_EQ(Text(word->attrs[TargetWord].ToStrDyn()), c.target) << c.headword;
        EXPECT_EQ(word->attrs[MorphologyDone].ToInt(), True);
        // Looks with count, which does not insert the attribute it asks for.
        EXPECT_EQ(word->attrs.count(UnknownWord), 0u) << c.headword;
        // "attorney general" already holds the trailing word, so the attribute must read as empty
        // after the call.
        EXPECT_EQ(Text(word->attrs[TrailingWords].ToStrDyn()), "");
    }

    // A plural agreeing with the root's item 1; no form: UnknownWord.
    auto* agreement = new testing::CFakeWordNodeRep;
    // The plural is set on this node alone. The word under test gets no Number, so "cities" can
    // only come from the agreement with item 1.
    agreement->attrs[Number] = CVarDyn::ConstructInt(NUM_Plural);
    auto* rootRep = new testing::CFakeRootNodeRep;
    const ::CTreeNode root(rootRep);
    rootRep->items.push_back(::CTreeNode(agreement));
    auto* word = new testing::CFakeWordNodeRep;
    word->info = testing::MakeWordInfo("city", 1, 2);
    // Points to the root's item 1, the first element of items.
    word->info.RefAttrValues().SetValue(AgreeWith, CVarDyn::ConstructInt(1));
    const ::CTreeNode node(word);
    inflector_.InflectNominal(node, root, nullptr, nullptr);
    EXPECT_EQ(Text(word->attrs[TargetWord].ToStrDyn()), "cities");
    // The same node is inflected a second time, with the attributes of the first run still on it.
    // UnknownWord was not set before, so it tells the two runs apart.
    word->info = testing::MakeWordInfo("", 1, 1);  // no text to inflect
    inflector_.InflectNominal(node, root, nullptr, nullptr);
    EXPECT_EQ(word->attrs[UnknownWord].ToInt(), True);
}

// The marked words of a group are looked up through the target lexicon
// and inflected; the unmarked ones stay as they are.
TEST_F(EnglishVerbGroupTest, MarkedWordsOfAGroup) {
    auto* dict = new testing::MemoryDict(1000, 1002);
    dict->AddWord("attorney", 1, 1);
    // With two entries of the same text, the part of speech has to tell the noun from the
    // adjective.
    dict->AddWord("general", 4, 1);  // an adjective beside the noun
    dict->AddWord("general", 1, 1);
    dict->AddWord("house", 1, 1);
    // Given to InflectNominal as the target lexicon, through which marked words get their word
    // information.
    CLexicon english(&physical_, 1000, 1002, dict);
    // The headword is the plural noun "general" throughout. A mark before it makes that other word
    // the head, so "attorney*" becomes "attorneys" and "general" stays singular. Without a mark
    // the group keeps its words in spite of the plural. "zorp*" is not in the dictionary and loses
    // only its star.
    const struct {
        const char* preceding;
        const char* trailing;
        const char* target;
    } cases[] = {
        {"attorney*", "0", "attorneys general"},
        {"attorney", "0", "attorney general"},
        {"zorp*", "0", "zorp general"},  // unknown: kept
        // A mark after the headword marks the headword as well.
        {"0", "of the house*", "generals of the houses"},
    };
    for (const auto& c : cases) {
        auto* word = new testing::CFakeWordNodeRep;
        word->info = testing::MakeWordInfo("general", 1, 1);
        word->attrs[RuleAttr::Number] = CVarDyn::ConstructInt(RuleValue::NUM_Plural);
        word->attrs[RuleAttr::PrecedingWords] = CVarDyn::ConstructStr(CStrDyn(c.preceding));
        word->attrs[RuleAttr::TrailingWords] = CVarDyn::ConstructStr(CStrDyn(c.trailing));
        const ::CTreeNode node(word);
        inflector_.InflectNominal(node, ::CTreeNode(), &english, nullptr);
        EXPECT_EQ(Text(word->attrs[RuleAttr::TargetWord].ToStrDyn()), c.target) << c.preceding;
    }
}

TEST_F(EnglishVerbGroupTest, SynthesizedOrdinals) {
    std::string got;
    for (const char* n : {"1", "2", "3", "4", "11", "12", "13", "21", "111"}) {
        auto* number = new testing::CFakeWordNodeRep;
        // InflectNominal knows a number by a debug text that starts with "Number". No word
        // information is set, because this path does not read any.
        number->debugText = CStrDyn("Number 1");
        number->attrs[RuleAttr::Word] = CVarDyn::ConstructStr(CStrDyn(n));
        // With a value other than 1 the number would be left without a TargetWord.
        number->attrs[RuleAttr::SynthOrdinal] = CVarDyn::ConstructInt(1);
        const ::CTreeNode node(number);
        inflector_.InflectNominal(node, ::CTreeNode(), nullptr, nullptr);
        got += Text(number->attrs[RuleAttr::TargetWord].ToStrDyn()) + " ";
    }
    EXPECT_EQ(got, "1st 2nd 3rd 4th 11th 12th 13th 21st 111th ");
    // Other node types and empty handles are left alone (ASan checks).
    const ::CTreeNode other(new testing::CFakeRootNodeRep);
    // Neither of the two is a word node, so the type check at the start of InflectNominal ends the
    // call.
    inflector_.InflectNominal(other, ::CTreeNode(), nullptr, nullptr);
    inflector_.InflectNominal(::CTreeNode(), ::CTreeNode(), nullptr, nullptr);
}

// The shared chain holds 8 entries, the English one 9; a shift at capacity
// writes nothing past it and is traced.
TEST(VerbChain, ShiftStaysWithinItsCapacity) {
    const testing::MorphFixture fixture;  // catches the trace
    // Makes eleven elements: 0 is unused, 1 to 9 cover the larger capacity, and 10 must still read
    // "guard" at the end. Entries above count hold "guard" too, so a write too far up shows in the
    // text.
    const auto chain = [](int32_t count) {
        std::vector<CStrDyn> entries(11, CStrDyn("guard"));
        for (int32_t i = 1; i <= count; ++i) entries[i] = CStrDyn(std::to_string(i).c_str());
        return entries;
    };
    // Lists from entry 1, because entry 0 does not belong to the chain.
    const auto texts = [](const std::vector<CStrDyn>& entries) {
        std::string out;
        for (size_t i = 1; i < entries.size(); ++i) out += Text(entries[i]) + " ";
        return out;
    };

    std::vector<CStrDyn> entries = chain(3);
    int32_t count = 3;
    CInflectorRep::ShiftVerbChain(entries.data(), count);
    EXPECT_EQ(count, 4);
    // Entries 2 and 3 have moved to 3 and 4, and entry 1 has stayed. The "2" appears twice because
    // the shift leaves the old text in entry 2 for the caller to overwrite, as InflectVerb does.
    EXPECT_EQ(texts(entries), "1 2 2 3 guard guard guard guard guard guard ");

    entries = chain(8);
    count = 8;
    CInflectorRep::ShiftVerbChain(entries.data(), count);
    EXPECT_EQ(count, 8);
    // At capacity the shift still opens entry 2, but the last entry, "8", is lost. Entry 9 keeps
    // its "guard", and count does not grow.
    EXPECT_EQ(texts(entries), "1 2 2 3 4 5 6 7 guard guard ");
    EXPECT_EQ(testing::MorphFixture::Messages(), std::vector<std::string>{"Verb chain full"});

    entries = chain(8);
    count = 8;
    // The same full chain of 8 has one place left under the English capacity of 9, so nothing is
    // lost and no message is added.
    CEnglishInflector::ShiftVerbChain(entries.data(), count);
    EXPECT_EQ(count, 9);
    EXPECT_EQ(texts(entries), "1 2 2 3 4 5 6 7 8 guard ");
    // Now the English chain is full as well: "8" drops out of entry 9, and entry 10 stays "guard".
    CEnglishInflector::ShiftVerbChain(entries.data(), count);
    EXPECT_EQ(count, 9);
    EXPECT_EQ(texts(entries), "1 2 2 2 3 4 5 6 7 guard ");
    // One message came from the shared shift at 8 and one from the English shift at 9; the step
    // from 8 to 9 in between left none.
    EXPECT_EQ(testing::MorphFixture::Messages().size(), 2u);
}

}  // namespace
}  // namespace MTBase
