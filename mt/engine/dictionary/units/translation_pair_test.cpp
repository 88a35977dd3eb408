/*
 * Exercises how a source and target word pair is resolved against a target-language lexicon. Each
 * dictionary test fills a FakeLexicon, builds a CTranslationUnit, runs ApplyDictionaryData or
 * SetHeadword, and then reads the target back through side 1. The lists the fake keeps of its
 * lookups and checks matter as much as the results, because they pin which spellings are tried and
 * in what order. The last test needs no lexicon and covers how side numbers select the source or
 * the target.
 */
#include "mt/engine/dictionary/units/translation_pair.h"

#include <gtest/gtest.h>

#include "mt/engine/dictionary/units/testing/unit_fixtures.h"

namespace MTBase {
namespace {

using namespace MTBase::testing;

// These codes must agree with the ones the units use: the label test expects the text TPofS=Verb
// to select the line stored under 3.
constexpr uint8_t kNoun = 1;
constexpr uint8_t kVerb = 3;

// Reads from the target side and converts to text, which hides the value's type. Tests that care
// whether an empty result is really a string check the type separately.
std::string Value(const CTranslationUnit& unit, int32_t index) {
    return Text(unit.GetAttrValue(Ref(1), index).ToStrDyn());
}

TEST(TranslationPairTest, StarBeforeHyphenIsLookedUpAsHyphen) {
    FakeLexicon lexicon(kGerman);
    lexicon.Add("Ex-Mann", kNoun, "ex-husband");
    CTranslationUnit unit = Pair("ex-husband", kNoun, "Ex*-Mann");
    unit.ApplyDictionaryData(&lexicon, false);
    // The star is dropped for the lookup and the headword, while the stored word keeps it. One
    // lookup is expected, so the hyphenated form must not be split and tried in parts.
    EXPECT_EQ(lexicon.lookups, std::vector<std::string>{"Ex-Mann"});
    const CWordInfo target = unit.GetWordInfo(Ref(1));
    EXPECT_EQ(Text(target.GetHeadword()), "Ex-Mann");
    EXPECT_EQ(Text(target.GetWord()), "Ex*-Mann");
    // The fake reports 7 for a line it finds; the SetHeadword test relies on the same number.
    EXPECT_EQ(target.GetMorphCode(), 7);
    EXPECT_EQ(Value(unit, kAttrTrailingWords), "");
    EXPECT_EQ(unit.GetAttrValue(Ref(1), kAttrTrailingWords).type, kVarDynStr);
    EXPECT_EQ(unit.GetAttrValue(Ref(1), kAttrModal2).ToInt(), 0);
}

TEST(TranslationPairTest, TranslationTheTargetLexiconLacksKeepsItsWordListsAsText) {
    // One translation of a single word and one of two, both against an empty lexicon, since the
    // word count must not change the outcome.
    for (const char* translation : {"tun", "nachsehen bei"}) {
        FakeLexicon lexicon(kGerman);
        CTranslationUnit unit = Pair("do", kVerb, translation);
        unit.ApplyDictionaryData(&lexicon, false);
        EXPECT_EQ(Text(unit.GetWordInfo(Ref(1)).GetHeadword()), translation);
        for (int32_t index : {kAttrTrailingWords, kAttrLeadingWords}) {
            // An empty text and a value that was not set could both read as "", so the type is
            // checked as well.
            EXPECT_EQ(unit.GetAttrValue(Ref(1), index).type, kVarDynStr) << translation;
            EXPECT_EQ(Value(unit, index), "") << translation;
        }
    }
}

TEST(TranslationPairTest, StarredFirstWordOfTwoIsTheHeadOfASourceVerb) {
    FakeLexicon lexicon(kFrench);
    lexicon.Add("mettre", kVerb, "end");
    CTranslationUnit unit = Pair("end", kVerb, "mettre* fin");
    unit.ApplyDictionaryData(&lexicon, false);
    // The star names the head, so the whole phrase is not looked up first: "mettre" is the only
    // query, and "fin" becomes the trailing words.
    EXPECT_EQ(lexicon.lookups, std::vector<std::string>{"mettre"});
    const CWordInfo target = unit.GetWordInfo(Ref(1));
    EXPECT_EQ(Text(target.GetHeadword()), "mettre");
    EXPECT_EQ(Text(target.GetWord()), "mettre* fin");
    EXPECT_EQ(Value(unit, kAttrTrailingWords), "fin");
    EXPECT_EQ(Value(unit, kAttrLeadingWords), "");
    EXPECT_EQ(unit.GetAttrValue(Ref(1), kAttrModal2).ToInt(), 1);
    EXPECT_EQ(unit.GetAttrValue(Ref(1), kAttrVerbReflexive).ToInt(), kValueFalse);
}

TEST(TranslationPairTest, EarlierStarredWordIsTheHeadOnlyWhenFoundAsTheSourcesKind) {
    struct Case {
        bool knownAsVerb;
        const char* head;
        const char* leading;
        const char* trailing;
    };
    // "compte" is a verb in both cases; only the kind of "tenir" varies. As a verb it is the head
    // and "compte* de" trails with its star intact. As a noun it is passed over, so "compte" is
    // the head and "tenir*" leads.
    const Case cases[] = {{true, "tenir", "", "compte* de"}, {false, "compte", "tenir*", "de"}};
    for (const Case& c : cases) {
        FakeLexicon lexicon(kFrench);
        lexicon.Add("tenir", c.knownAsVerb ? kVerb : kNoun, "consider");
        lexicon.Add("compte", kVerb, "consider");
        CTranslationUnit unit = Pair("consider", kVerb, "tenir* compte* de");
        unit.ApplyDictionaryData(&lexicon, false);
        EXPECT_EQ(Text(unit.GetWordInfo(Ref(1)).GetHeadword()), c.head);
        EXPECT_EQ(Value(unit, kAttrLeadingWords), c.leading);
        EXPECT_EQ(Value(unit, kAttrTrailingWords), c.trailing);
        EXPECT_EQ(unit.GetAttrValue(Ref(1), kAttrModal2).ToInt(), 1);
    }
}

TEST(TranslationPairTest, FrenchReflexiveVerbsAreFoundWithoutThePronoun) {
    struct Case {
        const char* translation;
        bool wholeInDictionary;
        std::vector<std::string> lookups;
        const char* word;
        int32_t reflexive;
    };
    // The full form is tried first, with "s'" written out as "se ", and the bare verb only after
    // that fails. When the lexicon has "se laver" itself, the search stops there and the verb is
    // not marked reflexive.
    const Case cases[] = {
        {"se laver", false, {"se laver", "laver"}, "se laver", kValueTrue},
        {"s'habiller", false, {"se habiller", "habiller"}, "se habiller", kValueTrue},
        {"se laver", true, {"se laver"}, "se laver", kValueFalse},
    };
    for (const Case& c : cases) {
        FakeLexicon lexicon(kFrench);
        lexicon.Add("laver", kVerb, "wash");
        lexicon.Add("habiller", kVerb, "wash");
        if (c.wholeInDictionary) lexicon.Add("se laver", kVerb, "wash");
        CTranslationUnit unit = Pair("wash", kVerb, c.translation, kFrench);
        unit.ApplyDictionaryData(&lexicon, false);
        EXPECT_EQ(lexicon.lookups, c.lookups) << c.translation;
        EXPECT_EQ(Text(unit.GetWordInfo(Ref(1)).GetWord()), c.word);
        EXPECT_EQ(unit.GetAttrValue(Ref(1), kAttrVerbReflexive).ToInt(), c.reflexive);
    }
}

TEST(TranslationPairTest, RejoinAppendsTheTrailingWordsUnlessTheyAreZero) {
    struct Case {
        const char* trailing;
        const char* word;
    };
    // "0" and "" both mean that there are no trailing words. With "up", the lookup still asks for
    // "look" alone and the word is rejoined afterwards as "look up".
    for (const Case& c : {Case{"0", "look"}, Case{"", "look"}, Case{"up", "look up"}}) {
        FakeLexicon lexicon(kEnglish);
        lexicon.Add("look", kVerb, "schauen");
        CTranslationUnit unit(Word("schauen", kVerb, kGerman), Word("look", kVerb));
        unit.SetAttrValue(Ref(1), kAttrTrailingWords, CVarDyn::ConstructStr(c.trailing));
        unit.ApplyDictionaryData(&lexicon, true);
        EXPECT_EQ(lexicon.lookups, std::vector<std::string>{"look"});
        EXPECT_EQ(Text(unit.GetWordInfo(Ref(1)).GetWord()), c.word);
        // Comparing with a std::string compares the characters, not the pointers. A trailing "0"
        // must come out as "", while "up" stays in the attribute even after it was joined to the
        // word.
        EXPECT_EQ(Value(unit, kAttrTrailingWords), c.word == std::string("look") ? "" : "up");
    }
}

TEST(TranslationPairTest, NamedTargetPartOfSpeechChoosesTheLine) {
    FakeLexicon lexicon(kGerman);
    lexicon.Add("Lauf", kNoun, "run");
    lexicon.Add("Lauf", kVerb, "run");
    CWordInfo source = Word("run", kNoun);
    // The label sits on the source word, yet it decides which of the two "Lauf" lines the target
    // takes, overriding the noun code both words were built with.
    source.RefAttrNames().Add(CDictAttrItem::ConstructFromText("TPofS=Verb"));
    CTranslationUnit unit(source, Word("Lauf", kNoun, kGerman));
    unit.ApplyDictionaryData(&lexicon, false);
    EXPECT_EQ(unit.GetWordInfo(Ref(1)).GetPartOfSpeech(), kVerb);
    EXPECT_EQ(unit.GetAttrValue(Ref(1), kAttrVerbReflexive).ToInt(), kValueFalse);

    // Without the label the noun line is taken and nothing is said of
    // reflexives.
    CTranslationUnit plain = Pair("run", kNoun, "Lauf");
    plain.ApplyDictionaryData(&lexicon, false);
    EXPECT_EQ(plain.GetWordInfo(Ref(1)).GetPartOfSpeech(), kNoun);
    EXPECT_EQ(plain.GetAttrValue(Ref(1), kAttrVerbReflexive).type, kVarDynInt);
    EXPECT_EQ(plain.GetAttrValue(Ref(1), kAttrVerbReflexive).ToInt(), 0);
}

TEST(TranslationPairTest, TranslationInNoDictionarySetsOnlyTheMorphologyCode) {
    // 42 is the code the fake gives for a word it has no line for, so seeing it proves that the
    // fallback check was used and not a lookup result.
    FakeLexicon lexicon(kGerman, 42);
    lexicon.Add("Haus", kNoun, "house");
    CTranslationUnit unit = Pair("house", kNoun, "Zuhause");
    unit.SetAttrValue(Ref(1), kAttrTrailingWords, CVarDyn::ConstructStr("x"));
    unit.ApplyDictionaryData(&lexicon, false);
    EXPECT_EQ(lexicon.checked, std::vector<std::string>{"Zuhause"});
    const CWordInfo target = unit.GetWordInfo(Ref(1));
    EXPECT_EQ(target.GetMorphCode(), 42);
    EXPECT_EQ(Text(target.GetHeadword()), "Zuhause");
    // With no line found, the word lists set earlier must survive untouched.
    EXPECT_EQ(Value(unit, kAttrTrailingWords), "x");

    CTranslationUnit noLexicon = Pair("house", kNoun, "Haus");
    // A null lexicon is accepted: the code stays 0 and the headword keeps its text.
    noLexicon.ApplyDictionaryData(nullptr, false);
    EXPECT_EQ(noLexicon.GetWordInfo(Ref(1)).GetMorphCode(), 0);
    EXPECT_EQ(Text(noLexicon.GetWordInfo(Ref(1)).GetHeadword()), "Haus");
}

TEST(TranslationPairTest, SetHeadwordResolvesTheNewTranslation) {
    FakeLexicon lexicon(kGerman);
    lexicon.Add("Heim", kNoun, "house");
    CTranslationUnit unit = Pair("house", kNoun, "Haus");
    unit.SetAttrValue(Ref(1), kAttrLeadingWords, CVarDyn::ConstructStr("das"));
    // The call names side 0, but the checks are on side 1: the new text is looked up, the target
    // gets the found line's code, and the old leading "das" is cleared.
    unit.SetHeadword(Ref(0), "Heim", &lexicon);
    EXPECT_EQ(lexicon.lookups, std::vector<std::string>{"Heim"});
    EXPECT_EQ(unit.GetWordInfo(Ref(1)).GetMorphCode(), 7);
    EXPECT_EQ(Value(unit, kAttrLeadingWords), "");
}

TEST(TranslationPairTest, SidesOfTheWordOperations) {
    CTranslationUnit unit = Pair("house", kNoun, "Haus");
    EXPECT_TRUE(unit.IsAttr(Ref(0), IsHeadword("house")));
    EXPECT_TRUE(unit.IsAttr(Ref(2), IsHeadword("Haus")));  // any side but 0: the target
    const CInflectionMap map(0x04);
    unit.SetFeatureMaps(Ref(2), map, map, map);  // here only side 1 is the target
    // Side 2 was treated as the source by the setter, so the map shows up on side 0 and side 1 is
    // still without it.
    EXPECT_TRUE(unit.GetFeatureMap3(Ref(0)).Equals(map));
    EXPECT_FALSE(unit.GetFeatureMap3(Ref(1)).Equals(map));
    unit.SetFeatureMaps(Ref(1), map, map, map);
    EXPECT_TRUE(unit.GetFeatureMap3(Ref(1)).Equals(map));
    unit.SwapSides();
    EXPECT_TRUE(unit.IsAttr(Ref(0), IsHeadword("Haus")));
}

}  // namespace
}  // namespace MTBase
