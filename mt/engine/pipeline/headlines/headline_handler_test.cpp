/*
 * Runs the headline handler on short sentences over small in-memory dictionaries and checks both
 * halves of its work: lowering capitals in the source and putting them back in the target. The
 * fixture writes its own settings file to a scratch directory and drops settings loaded before.
 * Its Analyse helper takes a sentence through cutting, tokenising, Init and AnalyzeSentence in
 * that order. The handler is a fixture member, so the decision of the last Analyse call is what a
 * later IsHeadline or RestoreCapitals call works from.
 */
#include "mt/engine/pipeline/headlines/headline_handler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mt/engine/pipeline/testing/sentence_fixture.h"
#include "mt/engine/pipeline/testing/token_cutter.h"
#include "mt/libraries/mtbase/testing/root_zero.h"
#include "mt/libraries/objectstate/testing/scratch_dir.h"

namespace {

using MTBase::CAlignmentRecord;
using MTBase::CLexicon;
using MTBase::CStrTripleList;
using MTBase::testing::Firsts;
using MTBase::testing::kEnglishCode;
using MTBase::testing::kSpanishCode;
using MTBase::testing::MemoryDict;
using Words = std::vector<std::string>;

constexpr uint32_t kProper = 0x100000;

class HeadlineHandlerTest : public ::testing::Test {
  protected:
    // The file has to be written before the settings are dropped, so that the handler's next use
    // reads this text and not settings kept from an earlier test. Spanish turns generation off and
    // English does not name it, which the RestoreCapitals test relies on.
    void SetUp() override {
        dir_.Write("headlines.cfg",
                   "Language = English\n"
                   "Stopwords = the of a\n"
                   "Language = Spanish\n"
                   "GenerateHeadlines = no\n"
                   "Stopwords = la de\n");
        UnloadHeadlineConfig();
    }
    void TearDown() override { UnloadHeadlineConfig(); }

    // What is left out matters as much as what is in: "See" has no entry and so stands for an
    // unknown word, while "brown" is there in lower case, so that only the title before it can
    // explain why "Brown" keeps its capital.
    CLexicon English() {
        auto* dict = new MemoryDict(kEnglishCode, kSpanishCode);
        for (const char* word :
             {"the", "house", "dog", "is", "big", "my", "friend", "of", "at", "find", "brown"}) {
            dict->AddWord(word, 1, 0);
        }
        dict->AddWord("may", 9, 0);
        dict->AddWord("London", 1, 0);          // known only capitalised
        dict->AddWord("Paris", 1, 0, kProper);  // a proper noun
        dict->AddWord("Dr.", 1, 0, 0, "+Title");
        return lexicons_.Over(dict, kEnglishCode, kSpanishCode);
    }
    // "del" has no entry of its own, only "de" and "el", the two words that the token "Del" is
    // split into.
    CLexicon Spanish() {
        auto* dict = new MemoryDict(kSpanishCode, kEnglishCode);
        for (const char* word : {"es", "la", "casa", "grande", "de", "el", "hombre"}) {
            dict->AddWord(word, 1, 0);
        }
        return lexicons_.Over(dict, kSpanishCode, kEnglishCode);
    }

    struct Result {
        bool headline;
        Words tokens;
        CHeadlineSet lowered;
    };
    // The tokens are changed in place by AnalyzeSentence, so they are read back only after it. Any
    // source other than English gets English as its target, which also covers the German call with
    // 1002.
    Result Analyse(CLexicon lexicon, const char* text, int32_t source = kEnglishCode) {
        const int32_t target = source == kEnglishCode ? kSpanishCode : kEnglishCode;
        CStrTripleList tokens = MTBase::testing::CutTokens(text, &record_);
        CSentenceBuilder builder = CSentenceBuilder::Create(source, target, lexicon, &record_);
        builder.GetRep()->Tokenise(tokens);
        handler_.Init(source, target);
        Result result;
        // A leftover index that no sentence here can produce: the expected sets hold only if
        // AnalyzeSentence clears the set itself, also when it finds no headline.
        result.lowered = {99};
        result.headline = handler_.AnalyzeSentence(builder, tokens, lexicon, result.lowered);
        result.tokens = Firsts(tokens);
        return result;
    }

    MTBase::testing::ScratchDir dir_;
    // Built from the path of dir_, so it must stay declared after it: members are initialised in
    // order of declaration.
    MTBase::testing::RootZero root_{dir_.Path()};
    MTBase::testing::SampleLexicons lexicons_{VANTREL_TEST_DATA_DIR};
    CAlignmentRecord record_;
    CHeadlineHandler handler_;
};

TEST_F(HeadlineHandlerTest, DecidesAndLowersTheCapitalisedCommonWords) {
    struct Case {
        const char* text;
        bool headline;
        Words tokens;
        CHeadlineSet lowered;
    };
    // The lowered sets hold token positions counted from 0, and only of tokens that changed. In
    // "The House of the Dog" these are 1 and 4, since "of" and "the" were lower case already; in
    // "The Dog Of Dr. Brown" the capitalised stop word "Of" at 2 is lowered too.
    const Case cases[] = {
        {"The House Is Big", true, {"The", "house", "is", "big"}, {1, 2, 3}},
        // A lower-case first word: never a headline.
        {"the House Is Big", false, {"the", "House", "Is", "Big"}, {}},
        // One capitalised common word beside a name is a normal sentence.
        {"Big London", false, {"Big", "London"}, {}},
        // Stop words may stay lower case; other lower-case words end it.
        {"The House of the Dog", true, {"The", "house", "of", "the", "dog"}, {1, 4}},
        {"The House at the Dog", false, {"The", "House", "at", "the", "Dog"}, {}},
        // A word that starts with a digit does not decide.
        {"The House 3d Big Dog", true, {"The", "house", "3d", "big", "dog"}, {1, 3, 4}},
        // A word known only capitalised, a proper noun and an unknown word
        // keep their capitals; "May" is lowered.
        {"My Friend May See London", true, {"My", "friend", "may", "See", "London"}, {1, 2}},
        {"My Big Friend Paris", true, {"My", "big", "friend", "Paris"}, {1, 2}},
        // The capitalised word after a title is a name, even one the
        // dictionary knows in lower case: it neither counts nor is lowered.
        {"Find Dr. Brown", false, {"Find", "Dr.", "Brown"}, {}},
        {"The Dog Of Dr. Brown", true, {"The", "dog", "of", "Dr.", "Brown"}, {1, 2}},
    };
    CLexicon english = English();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Result result = Analyse(english, c.text);
        EXPECT_EQ(result.headline, c.headline);
        // The stored decision must agree with the returned one, and as one handler serves all
        // cases, a headline must not carry over into the next sentence.
        EXPECT_EQ(handler_.IsHeadline(), c.headline);
        EXPECT_EQ(result.tokens, c.tokens);
        EXPECT_EQ(result.lowered, c.lowered);
    }
}

TEST_F(HeadlineHandlerTest, LowersTheTokenOfEachNodeWhenTokensAndNodesDoNotPair) {
    // "¿" makes no node; "Del" makes two.
    const Result question = Analyse(Spanish(),
                                    "\xBF"
                                    "Es La Casa Grande?",
                                    kSpanishCode);
    EXPECT_TRUE(question.headline);
    // The mark at position 0 does not count as the first word: "Es" at 1 keeps its capital, and
    // lowering starts at 2.
    EXPECT_EQ(question.tokens, (Words{"\xBF", "Es", "la", "casa", "grande", "?"}));
    EXPECT_EQ(question.lowered, (CHeadlineSet{2, 3, 4}));

    const Result contraction = Analyse(Spanish(), "La Casa Del Hombre Grande", kSpanishCode);
    EXPECT_TRUE(contraction.headline);
    EXPECT_EQ(contraction.tokens, (Words{"La", "casa", "del", "hombre", "grande"}));
    // The positions are those of tokens, not nodes. "Del" makes two nodes, so by nodes "hombre"
    // and "grande" would be 4 and 5, while as tokens they are 3 and 4.
    EXPECT_EQ(contraction.lowered, (CHeadlineSet{1, 2, 3, 4}));

    // The two words of one token are one capitalised word, no headline.
    const Result alone = Analyse(Spanish(), "Del de la", kSpanishCode);
    EXPECT_FALSE(alone.headline);
    EXPECT_EQ(alone.tokens, (Words{"Del", "de", "la"}));
}

TEST_F(HeadlineHandlerTest, NoSettingsOrDetectionOffLeavesTheSentence) {
    // German is not named in the settings.
    MTBase::testing::ScratchDir empty;
    {
        const Result result = Analyse(English(), "The House Is Big", 1002);
        EXPECT_FALSE(result.headline);
        EXPECT_EQ(result.tokens, (Words{"The", "House", "Is", "Big"}));
        // The preset 99 must be gone even though this language has no settings.
        EXPECT_TRUE(result.lowered.empty());
    }
    // Moves the root to a directory without a settings file. The unload has to follow, or the
    // settings read by the call above would still be in use.
    MTBase::testing::RootZero elsewhere(empty.Path());
    UnloadHeadlineConfig();
    const Result result = Analyse(English(), "The House Is Big");
    EXPECT_FALSE(result.headline);
    EXPECT_EQ(result.tokens, (Words{"The", "House", "Is", "Big"}));
}

TEST_F(HeadlineHandlerTest, RestoresCapitalsInTheTargetWhenGenerationIsOn) {
    // A default builder is enough here, as the checks depend only on the handler's state and the
    // output words.
    CSentenceBuilder builder;
    const auto output = [](std::initializer_list<const char*> words) {
        CStrTripleList list;
        for (const char* word : words) list.AddPair(word, "");
        return list;
    };
    // English into Spanish: Spanish has GenerateHeadlines no.
    ASSERT_TRUE(Analyse(English(), "The House Is Big").headline);
    CStrTripleList spanish = output({"La", "casa", "es", "grande"});
    EXPECT_FALSE(handler_.RestoreCapitals(builder, spanish));
    EXPECT_EQ(Firsts(spanish), (Words{"La", "casa", "es", "grande"}));

    // Spanish into English: English stop words stay, words with capitals
    // are left alone.
    ASSERT_TRUE(Analyse(Spanish(), "La Casa De El Hombre", kSpanishCode).headline);
    // Only "house" changes: "of" and "the" are English stop words, and "McMan" shows that capitals
    // inside a word survive.
    CStrTripleList english = output({"The", "house", "of", "the", "McMan", "."});
    EXPECT_TRUE(handler_.RestoreCapitals(builder, english));
    EXPECT_EQ(Firsts(english), (Words{"The", "House", "of", "the", "McMan", "."}));

    // No headline: nothing changes.
    ASSERT_FALSE(Analyse(Spanish(), "la casa", kSpanishCode).headline);
    // The same words would gain a capital after a headline, as above. The handler has just seen
    // two headlines, so this also shows that the new analysis replaces their result.
    CStrTripleList plain = output({"the", "house"});
    EXPECT_FALSE(handler_.RestoreCapitals(builder, plain));
}

}  // namespace
