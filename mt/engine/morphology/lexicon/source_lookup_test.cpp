// The source-word lookup and the word lookup over the sample installation:
// the general dictionaries of the six languages and their morphology
// tables, with the pair's feature flag choosing the slot builder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "mt/engine/dictionary/attributes/part_of_speech.h"
#include "mt/engine/dictionary/isam/t_dict_isam.h"
#include "mt/engine/dictionary/table_dict/t_dict_tbl.h"
#include "mt/engine/morphology/lexicon/compounds.h"
#include "mt/engine/morphology/lexicon/lexicon.h"
#include "mt/engine/morphology/tables/physical.h"
#include "mt/libraries/objectstate/testing/scratch_dir.h"

namespace MTBase {
namespace {

// The string is built from pointer and length, so it does not depend on a terminator. The bytes
// stay as the lexicon holds them, one byte per letter, which is why the expected texts spell
// letters such as \xFC as escapes.
std::string Text(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

// "source>target Pos attrs": the first alternative's words and part of
// speech (a compound's head part), then the rule attributes set on the
// slot: 10, 11, 60, 61=text, 64, 67, 70, 71, and for a compound 0=text
// (every word carries its text there).
std::string Describe(const CTranslationSlot& slot) {
    // A slot without a rep and a slot with no alternatives both read "(empty)", so GetAt(0) below
    // is reached only when there is a first alternative.
    const CTranslationSlotRep* rep = slot.GetRep();
    if (rep == nullptr || rep->GetCount() == 0) return "(empty)";
    const CTranslationUnit& unit = rep->alternatives.GetAt(0);
    // A default CAttrRef addresses the source side and side 1 the target, so the pair printed for
    // "The" is "the>der".
    CAttrRef target;
    target.side = 1;
    std::string out = Text(unit.GetWordInfo(CAttrRef()).GetWord()) + ">" +
                      Text(unit.GetWordInfo(target).GetWord()) + " " +
                      Text(GetPartOfSpeechName(unit.GetPartOfSpeech(CAttrRef())));
    if (unit.IsCompound()) out += " compound/" + std::to_string(unit.GetPartCount());
    // The fixed order of this list makes the text comparable: "USA" gives "10 11 61=USA", whatever
    // order the marks were set in. A new attribute added here changes the expected strings of the
    // tests that go through Describe.
    for (int32_t attr : {0, 10, 11, 60, 61, 64, 67, 70, 71}) {
        const CVarDyn value = slot.GetAttrValue(CAttrRef(), attr);
        if (attr == 0 && !unit.IsCompound()) continue;
        if (attr == 0 || attr == 61) {
            // A slot without a text in 61 prints nothing for it. That is how the expansion words
            // show up, such as "le>the Art. 11" after DONNE-LE, while the word they were detached
            // from keeps 61=DONNE-LE.
            if (value.type != kVarDynStr) continue;
            out += " " + std::to_string(attr) + "=" + Text(value.ToStrDyn());
        } else if (value.ToInt() == kValueTrue) {
            out += " " + std::to_string(attr);
        }
    }
    return out;
}

using Slots = std::vector<std::string>;

// Lexicons opened in one test share physical_, and gtest builds a new fixture for each test, so
// tables and pair flags do not carry over between tests. The language numbers follow the variable
// names used below: 1000 English, 1001 Spanish, 1002 German, 1003 French, 1004 Italian, 1005
// Portuguese.
class SourceLookupTest : public ::testing::Test {
  protected:
    SourceLookupTest() : physical_(VANTREL_TEST_DATA_DIR) {}

    // A lexicon over the named general dictionary; `slotList` sets the
    // pair's feature flag.
    CLexicon Open(const char* name, int32_t language, int32_t other, bool slotList = true) {
        // The flags are stored in physical_ per language pair, not in the returned lexicon.
        // Opening the same pair again with another slotList overwrites them, so finish with one
        // lexicon before opening the next of that pair with a different setting.
        physical_.SetPairFeatureFlags(language, other, slotList ? 1 : 0, slotList ? 1 : 0);
        auto* dict = new T_DICT_ISAM(
            language, other, CStrDyn((std::string(VANTREL_TEST_DATA_DIR) + "/" + name).c_str()));
        // This has to be an EXPECT, because gtest's ASSERT macros cannot be used in a function
        // that returns a value. After a failed open the test therefore runs on, and later
        // mismatches may only be a consequence of this one.
        EXPECT_FALSE(dict->HasError()) << name;
        return CLexicon(&physical_, language, other, dict);
    }
    // Unlike Check, this also requires the body's status to be 0 after the lookup, and it can pass
    // a cursor list on. The slots are returned as plain strings, so a later change to the slots
    // cannot alter a result kept for comparison.
    static Slots Lookup(CLexicon& lexicon, const char* word, uint8_t sentenceStart = 0,
                        CTokenCursorList* cursors = nullptr) {
        const CArrayDyn<CTranslationSlot> slots =
            lexicon.LookupSourceWord(word, sentenceStart, cursors);
        Slots out;
        for (uint32_t i = 0; i < slots.GetSize(); ++i) out.push_back(Describe(slots.GetAt(i)));
        EXPECT_EQ(lexicon.GetBody()->status, 0) << word;
        return out;
    }

    CPhysical physical_;
};

// The expected slots are compared as a whole vector, so their number and order count as well as
// their text.
struct Case {
    const char* word;
    uint8_t sentenceStart;
    Slots slots;
};

// The rows run in order on the lexicon passed in, so a later row meets whatever the earlier
// lookups left in it. Rows that need an untouched lexicon need their own Open.
void Check(CLexicon& lexicon, std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        CArrayDyn<CTranslationSlot> got =
            lexicon.LookupSourceWord(c.word, c.sentenceStart, nullptr);
        Slots described;
        for (uint32_t i = 0; i < got.GetSize(); ++i) described.push_back(Describe(got.GetAt(i)));
        EXPECT_EQ(described, c.slots) << c.word;
    }
}

TEST_F(SourceLookupTest, English) {
    CLexicon english = Open("EGGEN", 1000, 1002);
    Check(english, {
                       {"^$%ABC%$^", 0, {"ABC>ABC Noun 10 11 60 61=^$%ABC%$^ 67"}},
                       {"Qwertzu", 0, {"Qwertzu>Qwertzu Noun 10 60 61=Qwertzu"}},
                       {"The", 1, {"the>der Art. 61=The"}},
                       {"I", 1, {"I>ich PPro 10 11 61=I"}},
                       {"USA", 0, {"USA>USA Noun 10 11 61=USA"}},
                       {"I'm", 0, {"I>ich PPro 10 61=I", "am>sein Verb 61=am"}},
                       {"doesn't", 0, {"does>tun Verb 61=does", "not>nicht Adv. 61=not"}},
                       {"won't", 0, {"will>werden Verb 61=will", "not>nicht Adv. 61=not"}},
                       {"cannot", 0, {"can>k\xF6nnen Verb 61=can", "not>nicht Adv. 61=not"}},
                   });
    // An all-capital headword keeps AllCaps off outside English-German.
    CLexicon spanish = Open("ESGEN", 1000, 1001);
    Check(spanish, {{"USA", 0, {"USA>EE. UU. Noun 10 61=USA"}}});
}

// An unknown English word of small letters ending in a plural "-s" reads
// as a plural noun only; other unknown words keep both numbers, and so
// does an unknown word of another language.
TEST_F(SourceLookupTest, AnUnknownEnglishWordInSIsAPluralNoun) {
    CLexicon english = Open("ESGEN", 1000, 1001);
    CLexicon spanish = Open("SEGEN", 1001, 1000);
    // Asks the first slot whether its noun reading admits value 1 and then value 2, and joins the
    // names of those that match. The result is "plural", "singular", "plural singular" or an empty
    // string. Slot 0 must exist, so the word has to give at least one slot.
    const auto numbers = [](CLexicon& lexicon, const char* word) {
        const CArrayDyn<CTranslationSlot> slots = lexicon.LookupSourceWord(word, 0, nullptr);
        std::string out;
        for (const auto& [value, name] : {std::pair{1, "plural"}, std::pair{2, "singular"}}) {
            CAttrQuery query;
            query.code = kAttrQueryPosFeature;
            // 1 is the noun, the part of speech the lookup gives these unknown words, and it
            // restricts the question to that reading.
            query.partOfSpeech = 1;
            query.value = CVarDyn::ConstructInt(value);
            if (slots.GetAt(0).IsAttr(CAttrRef(), query))
                out += out.empty() ? name : std::string(" ") + name;
        }
        return out;
    };
    struct Row {
        CLexicon* lexicon;
        const char* word;
        const char* numbers;
    };
    // Each row after the first two breaks one condition of the rule: no final "-s", then the
    // endings "-ss", "-us" and "-is" that are not plurals, a capital at the start or throughout, a
    // digit inside the word, and last a source language other than English.
    for (const Row& row :
         {Row{&english, "girls", "plural"}, Row{&english, "blorfs", "plural"},
          Row{&english, "girl", "plural singular"}, Row{&english, "glass", "plural singular"},
          Row{&english, "cactus", "plural singular"}, Row{&english, "thesis", "plural singular"},
          Row{&english, "Girls", "plural singular"}, Row{&english, "GIRLS", "plural singular"},
          Row{&english, "mp3s", "plural singular"}, Row{&spanish, "girls", "plural singular"}}) {
        EXPECT_EQ(numbers(*row.lexicon, row.word), row.numbers) << row.word;
    }
    // The guess stays with the word when the lookup cache answers.
    EXPECT_EQ(numbers(english, "girls"), "plural");
}

TEST_F(SourceLookupTest, RepeatedLookupsAreNotReachedByChangesToEarlierSlots) {
    // The feature flag picks the slot builder, so both values are run to cover both builders. The
    // words take different ways through the lookup: a known word, a contraction, a name, an
    // unknown word and an unknown word with a contracted ending.
    for (const bool slotList : {true, false}) {
        CLexicon english = Open("EGGEN", 1000, 1002, slotList);
        for (const char* word : {"house", "I'm", "Paris", "Qwertzu", "qwertzu'll"}) {
            // The texts are taken before anything is changed. The changes then go to the slots of
            // a second lookup, and a third one must still describe the same.
            const Slots first = Lookup(english, word);
            CArrayDyn<CTranslationSlot> slots = english.LookupSourceWord(word, 0, nullptr);
            CAttrRef target;
            target.side = 1;
            for (uint32_t i = 0; i < slots.GetSize(); ++i) {
                // ElementAt gives access to the element inside the array, so the writes below act
                // on the slot the lookup returned and not on a copy made here.
                CTranslationSlot& slot = *slots.ElementAt(i);
                // The three writes reach different data: a source attribute, a target attribute
                // and the target headword. Describe shows only the first of them, hence the two
                // extra checks on "again" below.
                slot.SetAttrValue(CAttrRef(), 61, CVarDyn::ConstructStr("changed"));
                slot.SetAttrValue(target, 1, CVarDyn::ConstructStr("changed"));
                slot.SetHeadword(target, "changed", nullptr);
            }
            EXPECT_EQ(Lookup(english, word), first) << word;
            const CArrayDyn<CTranslationSlot> again = english.LookupSourceWord(word, 0, nullptr);
            // Attribute 1 of the target is normally an integer. The write above made it a string,
            // so the type alone tells whether the change leaked into a later lookup.
            EXPECT_EQ(again.GetAt(0).GetAttrValue(target, 1).type, kVarDynInt) << word;
            EXPECT_NE(Text(again.GetAt(0).GetWordInfo(target).GetHeadword()), "changed") << word;
        }
    }
}

// The slots of a word written in different ways, looked up one after the
// other, carry the marks of their own spelling (literal word, Capitalized,
// AllCaps), as a lexicon that saw none of the others gives them.
TEST_F(SourceLookupTest, EachSpellingKeepsItsOwnMarks) {
    // Spellings of one word follow each other closely and come back later in another order, as
    // "house", "House", "HOUSE" and then "house", "HOUSE", "House". Each is thus looked up after
    // differently written forms, and the repeats can be answered from results already kept.
    const std::vector<const char*> words = {
        "house", "House", "HOUSE",   "I'm",     "i'm",        "I'M",        "house",
        "HOUSE", "House", "i'm",     "Qwertzu", "qwertzu",    "QWERTZU",    "Q",
        "q",     "Q.",    "qwertzu", "Qwertzu", "qwertzu'll", "Qwertzu'll", "QWERTZU'LL"};
    CLexicon shared = Open("EGGEN", 1000, 1002);
    for (const char* word : words) {
        // A new lexicon for each word has seen no other spelling, so its answer is the reference
        // for the shared one. It must stay inside the loop; moved out, both sides would share the
        // same history and the comparison would show nothing.
        CLexicon alone = Open("EGGEN", 1000, 1002);
        EXPECT_EQ(Lookup(shared, word), Lookup(alone, word)) << word;
        // The second round repeats the word as the start of a sentence, a separate case for the
        // marks and for the lookup cache.
        EXPECT_EQ(Lookup(shared, word, 1), Lookup(alone, word, 1)) << word;
    }
}

TEST_F(SourceLookupTest, German) {
    CLexicon german = Open("GEGEN", 1002, 1000);
    // In a split word the capital mark 10 goes to the first piece, while the all-capital mark 11
    // goes to both: "ZUM" gives "zu" with 10 11 and "dem" with 11. The pieces of "dabei" come out
    // reversed, "bei" before "es". The unknown small-letter word "blorp" reads as an adjective
    // here, but as a noun through LookupWordNode.
    Check(german, {
                      {"^$%haus%$^", 0, {"haus>haus Adj. 60 61=^$%haus%$^ 67"}},
                      {"Zum", 0, {"zu>to Prep 10 61=Zu", "dem>the Art. 61=dem"}},
                      {"ZUM", 0, {"zu>to Prep 10 11 61=ZU", "dem>the Art. 11 61=dem"}},
                      {"dabei", 0, {"bei>at Prep 61=bei", "es>it PPro 61=es"}},
                      {"derselbe", 0, {"der>the Art. 61=der", "selbe>same Adj. 61=selbe"}},
                      {"anzufangen", 0, {"zu>to Prep 61=zu", "anfangen>begin Verb 61=anfangen"}},
                      {"Hollmer'sche",
                       0,
                       {"Hollmer>Hollmer Noun 10 60 61=Hollmer", "'sche>'sche Noun 60 61='sche"}},
                      {"blorp", 0, {"blorp>blorp Adj. 60 61=blorp"}},
                  });
    // Without "anfangen" the zu-infinitive is not split.
    CLexicon english = Open("EGGEN", 1002, 1000);
    Check(english, {{"anzufangen", 0, {"anzufangen>anzufangen Adj. 60 61=anzufangen"}}});
}

TEST_F(SourceLookupTest, RomanceElisionsAndContractions) {
    CLexicon french = Open("FEGEN", 1003, 1000);
    // An elided piece is completed before it is looked up, so "jusqu'au" has 61=jusque, and the
    // linking "t" of "a-t-il" gives no slot. A hyphenated compound differs: both slots keep the
    // whole written word in 61, and 70 and 71 tell the first part from the second.
    Check(french, {
                      {"L'homme", 0, {"l'>the Art. 10 61=L'", "homme>man Noun 61=homme"}},
                      {"jusqu'au", 0, {"jusque>until Prep 61=jusque", "au>to the Prep 61=au"}},
                      {"a-t-il", 0, {"a>has Verb 61=a", "il>he PPro 61=il"}},
                      // A second piece that is unknown is never Capitalized.
                      {"L'qwerty", 0, {"l'>the Art. 10 61=L'", "qwerty>qwerty Noun 60 61=qwerty"}},
                      {"porte-monnaie",
                       0,
                       {"porte>door Noun 61=porte-monnaie 64 70",
                        "monnaie>change Noun 61=porte-monnaie 64 71"}},
                      // The attached pronoun follows as an expansion word.
                      {"DONNE-LE", 0, {"donne>give Verb 10 11 61=DONNE-LE", "le>the Art. 11"}},
                  });
    CLexicon italian = Open("IEGEN", 1004, 1000);
    // One word can give three slots, as "dell'acqua" does. In "dammi" the stem slot keeps the
    // whole written word in 61 and the pronoun slot has none, unlike the pieces of a contraction,
    // which carry their own text.
    Check(italian,
          {
              {"dell'acqua",
               0,
               {"di>of Prep 61=di", "l'>the Art. 61=l'", "acqua>water Noun 61=acqua"}},
              {"quarant'anni", 0, {"quaranta>forty Adj. 61=quaranta", "anni>years Noun 61=anni"}},
              {"gl'italiani", 0, {"gli>him PPro 61=gli", "italiani>Italians Noun 61=italiani"}},
              {"c'\xE8", 0, {"ci>there Adv. 61=ci", "\xE8>is Verb 61=\xE8"}},
              {"dammi", 0, {"da'>give Verb 61=dammi", "mi>me PPro"}},
          });
    CLexicon portuguese = Open("PEGEN", 1005, 1000);
    Check(portuguese, {
                          {"d'\xE1gua", 0, {"de>of Prep 61=de", "\xE1gua>water Noun 61=\xE1gua"}},
                          // The detached pronoun follows as an expansion word.
                          {"vamo-nos", 0, {"vamos>go Verb 61=vamo-nos", "nos>us PPro"}},
                      });
    CLexicon spanish = Open("SEGEN", 1001, 1000);
    // A replaced abbreviation goes the same way as a contraction, with one piece. The mark 61 then
    // holds the replacement "Ud." and not the written "Vd".
    Check(spanish, {{"Vd", 0, {"Ud.>you PPro 10 61=Ud."}}});
}

TEST_F(SourceLookupTest, ContractionsOfTheSixLanguages) {
    // One row for SplitContraction: the return value, the three pieces and the first two numbers
    // it hands back. The third number is 0 in all rows and is checked apart.
    struct Split {
        const char* dictionary;
        int32_t language;
        const char* word;
        bool split;
        const char* pieces;  // "p1|p2|p3 r1 r2"
    };
    // A return of false does not mean untouched outputs: "geht's" leaves "s" in the third piece,
    // and the unsplit German rows still give 9 as the second number. A true result may have a
    // single piece, as "an" gives "a", or a gap, as "a-t-il" fills the first and third. Code using
    // the pieces must not stop at the first empty one.
    const Split cases[] = {
        {"EGGEN", 1000, "I'm", true, "I|am| 0 0"},
        {"EGGEN", 1000, "I'd", true, "I|'d| 0 0"},
        {"EGGEN", 1000, "a'd", false, "|| 0 0"},
        {"EGGEN", 1000, "he'd", true, "he|'d| 0 0"},
        {"EGGEN", 1000, "doesn't", true, "does|not| 0 0"},
        {"EGGEN", 1000, "won't", true, "will|not| 3 0"},
        {"EGGEN", 1000, "we'll", true, "we|will| 0 3"},
        {"EGGEN", 1000, "an", true, "a|| 0 0"},
        {"EGGEN", 1000, "house", false, "|| 0 0"},
        {"SEGEN", 1001, "del", true, "de|el| 0 0"},
        {"SEGEN", 1001, "Vd", true, "Ud.|| 0 0"},
        {"SEGEN", 1001, "VD", true, "UD.|| 0 0"},
        {"GEGEN", 1002, "Zum", true, "Zu|dem| 0 9"},
        {"GEGEN", 1002, "ZUM", true, "ZU|dem| 0 9"},
        {"GEGEN", 1002, "dabei", true, "bei|es| 0 9"},
        {"GEGEN", 1002, "derselbe", true, "der|selbe| 9 0"},
        {"GEGEN", 1002, "anzufangen", true, "zu|anfangen| 0 3"},
        {"GEGEN", 1002, "Hollmer'sche", true, "Hollmer|'sche| 0 9"},
        {"GEGEN", 1002, "geht's", false, "||s 0 9"},
        {"GEGEN", 1002, "w\xE4r's", true, "w\xE4re|es| 0 9"},
        // A prefix with nothing after it: the zu test stays inside the word.
        {"GEGEN", 1002, "abzn", false, "|| 0 9"},
        {"GEGEN", 1002, "an", false, "|| 0 9"},
        {"FEGEN", 1003, "L'homme", true, "L'|homme| 0 0"},
        {"FEGEN", 1003, "jusqu'au", true, "jusque|au| 0 0"},
        {"FEGEN", 1003, "D'au", true, "De|\xE0|le 0 0"},
        {"FEGEN", 1003, "celui-ci", false, "|| 0 0"},
        {"FEGEN", 1003, "ceux-l\xE0", false, "|| 0 0"},
        {"FEGEN", 1003, "cette-ci", true, "cette|ci| 0 0"},
        {"FEGEN", 1003, "a-t-il", true, "a||il 0 0"},
        {"IEGEN", 1004, "dell'acqua", true, "di|l'|acqua 0 0"},
        {"IEGEN", 1004, "quarant'anni", true, "quaranta|anni| 0 0"},
        {"IEGEN", 1004, "dov'\xE8", true, "dove||\xE8 0 0"},
        {"IEGEN", 1004, "gl'italiani", true, "gli|italiani| 14 0"},
        {"IEGEN", 1004, "buon'amica", true, "buona|amica| 0 0"},
        {"IEGEN", 1004, "c'\xE8", true, "ci|\xE8| 0 0"},
        {"IEGEN", 1004, "Glielo", true, "Gliw|lo| 0 0"},
        {"PEGEN", 1005, "d'\xE1gua", true, "de||\xE1gua 0 0"},
        {"PEGEN", 1005, "naquilo", true, "em|aquilo| 6 9"},
        {"PEGEN", 1005, "daquilo", true, "de|aquilo| 0 0"},
        {"PEGEN", 1005, "pelas", true, "por|as| 6 9"},
    };
    for (const Split& c : cases) {
        // A lexicon per row keeps the result of one split from depending on the one before.
        CLexicon lexicon = Open(c.dictionary, c.language, 1000);
        CStrDyn p1, p2, p3;
        // No row expects 7, so a number that SplitContraction failed to write would show up in the
        // comparison, also on the rows that return false.
        uint8_t r1 = 7, r2 = 7, r3 = 7;
        const bool split = lexicon.GetBody()->SplitContraction(c.word, p1, p2, p3, r1, r2, r3);
        EXPECT_EQ(split, c.split) << c.word;
        EXPECT_EQ(Text(p1) + "|" + Text(p2) + "|" + Text(p3) + " " + std::to_string(r1) + " " +
                      std::to_string(r2),
                  c.pieces)
            << c.word;
        EXPECT_EQ(r3, 0) << c.word;
    }
}

TEST_F(SourceLookupTest, WordLookupCacheAndPartOfSpeechFilter) {
    CLexicon english = Open("EGGEN", 1000, 1002);
    CLexiconRep& body = *english.GetBody();
    // Find needs somewhere to put a hit. The tests below look at its return value alone, so one
    // probe serves for all of them.
    CLexiconData probe(1000, 1002);
    ASSERT_TRUE(english.LookupWord("house", 0, 0));
    EXPECT_EQ(Text(body.GetData().GetLineTranslation(0)), "Haus");
    // The cache holds the result under the sentence-start flag it had.
    EXPECT_TRUE(body.GetLookupCache().Find("house", 0, 0, probe));
    // The flag is part of the cache key: after a lookup with 0, the entry for 1 is still missing
    // and appears only when the word is looked up with 1.
    EXPECT_FALSE(body.GetLookupCache().Find("house", 1, 0, probe));
    ASSERT_TRUE(english.LookupWord("house", 1, 0));
    EXPECT_TRUE(body.GetLookupCache().Find("house", 1, 0, probe));
    // This lookup finds the entry stored under flag 0, and the work area must again hold the full
    // result, not just a positive answer.
    ASSERT_TRUE(english.LookupWord("house", 0, 0));
    EXPECT_EQ(Text(body.GetData().GetLineTranslation(0)), "Haus");

    // A filter neither reads nor fills the cache, and fails when the word
    // has only other parts of speech.
    EXPECT_FALSE(english.LookupWord("color", 0, 3));
    EXPECT_FALSE(body.GetLookupCache().Find("color", 0, 0, probe));
    EXPECT_TRUE(english.LookupWord("color", 0, 1));
    EXPECT_FALSE(body.GetLookupCache().Find("color", 0, 0, probe));
    EXPECT_FALSE(english.LookupWord("qwertzu", 0, 0));
    // A word that is not found is an ordinary result: LookupWord returns false and the status
    // stays 0.
    EXPECT_EQ(body.status, 0);

    // A short word is never taken apart, even when its parts are known.
    CLexicon french = Open("FEGEN", 1003, 1000);
    EXPECT_FALSE(french.LookupWord("a-a", 0, 0));
    EXPECT_TRUE(french.LookupWord("a-a-a", 0, 0));
}

TEST_F(SourceLookupTest, WordNodesAndExactHeadwords) {
    for (bool slotList : {true, false}) {
        CLexicon german = Open("GEGEN", 1002, 1000, slotList);
        // No adjective reading for an unknown lower-case word here.
        EXPECT_EQ(Describe(german.LookupWordNode("blorp", 0, nullptr)),
                  "blorp>blorp Noun 60 61=blorp");
        EXPECT_EQ(Describe(german.LookupWordNode("Haus", 1, nullptr)),
                  "Haus>house Noun 10 61=Haus");
    }
    CLexicon german = Open("GEGEN", 1002, 1000);
    CLexiconRep& body = *german.GetBody();
    CLexiconData result(1002, 1000);
    // With 0 as last argument the headword must match in its exact spelling, so "t\xFCr" misses
    // "T\xFCr" and leaves the result without lines. With 1, as in the last check, the small-letter
    // form is accepted.
    EXPECT_FALSE(body.InflectEntry("t\xFCr", result, 0));
    EXPECT_EQ(result.GetLineCount(), 0u);
    ASSERT_TRUE(body.InflectEntry("T\xFCr", result, 0));
    EXPECT_EQ(Text(result.GetLineTranslation(0)), "door");
    EXPECT_TRUE(body.InflectEntry("t\xFCr", result, 1));
}

TEST_F(SourceLookupTest, SlotsOfTheWorkArea) {
    CLexicon english = Open("EGGEN", 1000, 1002);
    CLexiconRep& body = *english.GetBody();
    // A reference to the lexicon's own work area, not a copy. The slot builders read it and
    // LookupWord refills it, so the line counts and headwords read through "data" further down
    // belong to the latest lookup.
    CLexiconData& data = body.GetData();

    // Lines without a translation, and Note lines, give no alternative.
    data.RemoveAllLines();
    // The work area is filled by hand in place of LookupWord, which allows lines that no sample
    // dictionary needs to contain.
    data.SetLookupKey("xyz");
    data.AddLine(CDictLine("xyz", 1, 0, CInflectionMap(), CDictAttrSet(), "", "", ""));
    data.AddLine(CDictLine("xyz", 21, 0, CInflectionMap(), CDictAttrSet(), "note", "", ""));
    CTranslationSlot slot;
    // With no usable line the slot is still not empty: the word stands for itself as a noun,
    // "xyz>xyz", and without the mark 60 that unknown words get from the source lookup.
    EXPECT_EQ(Describe(body.BuildTranslationSlot(slot, nullptr)), "xyz>xyz Noun");
    CArrayDyn<CTranslationSlot> slots;
    body.BuildTranslationSlots(slots, "xyz", false, nullptr);
    ASSERT_EQ(slots.GetSize(), 1u);
    EXPECT_EQ(Describe(slots.GetAt(0)), "xyz>xyz Noun");
    data.AddLine(CDictLine("xyz", 1, 0, CInflectionMap(), CDictAttrSet(), "Xyz", "", ""));
    body.BuildTranslationSlot(slot, nullptr);
    EXPECT_EQ(slot.GetRep()->GetCount(), 1u);
    EXPECT_EQ(Describe(slot), "xyz>Xyz Noun");

    // A phrase line becomes a cursor only when a list is given.
    ASSERT_TRUE(english.LookupWord("ice", 0, 0));
    ASSERT_EQ(data.GetLineCount(), 2u);
    CTokenCursorList cursors;
    body.BuildTranslationSlot(slot, nullptr);
    EXPECT_EQ(slot.GetRep()->GetCount(), 1u);
    EXPECT_EQ(cursors.GetCount(), 0u);
    // The same work area is built a second time, now with a list. Building does not use up the
    // lines: the phrase line is still there afterwards, and the slot has one alternative with or
    // without the list.
    body.BuildTranslationSlot(slot, &cursors);
    EXPECT_EQ(slot.GetRep()->GetCount(), 1u);
    ASSERT_EQ(cursors.GetCount(), 1u);
    const CTokenCursor& cursor = cursors.GetAt(0);
    EXPECT_EQ(Text(cursor.GetPattern()), "ice cream:Eis;");
    EXPECT_EQ(cursor.GetTokenCount(), 2u);
    // The cursor's slot pairs the head word alone with the translation of the whole phrase, so
    // "ice cream" shows here as "ice>Eis". The full phrase is found in the pattern.
    EXPECT_EQ(Describe(cursor.GetSlot()), "ice>Eis Noun");
    EXPECT_EQ(Text(data.GetLineHeadword(1)), "ice cream");

    // Each phrase of a verb is a cursor of the verb, whose head token any
    // form of the verb matches; the verb's own line stays the slot's
    // alternative.
    ASSERT_TRUE(english.LookupWord("look", 0, 0));
    CTokenCursorList verbCursors;
    body.BuildTranslationSlot(slot, &verbCursors);
    EXPECT_EQ(Describe(slot), "look>schauen Verb");
    ASSERT_EQ(verbCursors.GetCount(), 2u);
    EXPECT_EQ(Text(verbCursors.GetAt(1).GetPattern()), "look at:anschauen;");
    // Reset and NextTokenInRange move the cursor, so the walk is done on a copy and the list keeps
    // its own position.
    CTokenCursor verb = verbCursors.GetAt(0);
    verb.Reset();
    EXPECT_EQ(Text(verb.GetPattern()), "look after:aufpassen auf;");
    EXPECT_EQ(verb.GetPartOfSpeech(), 3);
    ASSERT_TRUE(verb.NextTokenInRange());
    EXPECT_EQ(Text(verb.GetToken()), "look");
    // The mark 1 on the head token is what lets "looked after" match the phrase as well as "look
    // after". The following word has 0.
    EXPECT_EQ(verb.GetRepeatMark(), 1);
    ASSERT_TRUE(verb.NextTokenInRange());
    EXPECT_EQ(Text(verb.GetToken()), "after");
    EXPECT_EQ(verb.GetRepeatMark(), 0);
}

TEST_F(SourceLookupTest, CompoundsThroughTheWordLookup) {
    CLexicon german = Open("GEGEN", 1002, 1000);
    CLexiconRep& body = *german.GetBody();
    struct Compound {
        const char* word;
        const char* line0;  // empty: no compound
        uint32_t parts;
        uint8_t pos = 1;  // the last part's
    };
    // The parts' translations are joined by a hyphen and closed with "*". The linking "s" of
    // "Arbeitszimmer" belongs to neither part. The last three rows must fail: a rest that is no
    // word, a "*" and a blank inside the word.
    for (const Compound& c :
         {Compound{"Haust\xFCr", "house-door*", 2}, Compound{"Arbeitszimmer", "work-room*", 2},
          Compound{"hausgehen", "house-go*", 2, 3}, Compound{"Hausstr", "", 0},
          Compound{"Haus*", "", 0}, Compound{"Haus t\xFCr", "", 0}}) {
        CLexiconData result(1002, 1000);
        // The direct calls to SplitCompound here set the bound first. It is taken from the key of
        // the word, not from the written text, so it counts in the same units as the key.
        body.compoundBound = body.MakeKey(c.word).GetLength();
        const bool split = body.SplitCompound(CStrDynLang(1002, c.word), result);
        EXPECT_EQ(split, *c.line0 != '\0') << c.word;
        if (!split) continue;
        EXPECT_EQ(Text(result.GetLineTranslation(0)), c.line0) << c.word;
        EXPECT_EQ(result.GetAnalysisCount(), c.parts) << c.word;
        EXPECT_EQ(result.GetLinePos(0, true), c.pos) << c.word;
    }
    EXPECT_TRUE(german.LookupWord("Haust\xFCr", 0, 0));
    EXPECT_EQ(body.GetData().GetAnalysisCount(), 2u);
    EXPECT_FALSE(german.LookupWord("Hausstr", 0, 0));
    EXPECT_EQ(body.status, 0);

    CLexicon french = Open("FEGEN", 1003, 1000);
    CLexiconData result(1003, 1000);
    // 13 is the length of "porte-monnaie" with its hyphen. In French the hyphen is needed: the
    // same two parts written together are refused below, whereas German splits "Haust\xFCr"
    // without one.
    french.GetBody()->compoundBound = 13;
    ASSERT_TRUE(french.GetBody()->SplitCompound(CStrDynLang(1003, "porte-monnaie"), result));
    EXPECT_EQ(Text(result.GetLineTranslation(0)), "door-change*");
    EXPECT_FALSE(french.GetBody()->SplitCompound(CStrDynLang(1003, "portemonnaie"), result));

    // A noun head gives a slot per part, a verb head one compound slot.
    for (bool slotList : {true, false}) {
        CLexicon lexicon = Open("GEGEN", 1002, 1000, slotList);
        const Slots noun = Lookup(lexicon, "Haust\xFCr");
        const Slots verb = Lookup(lexicon, "hausgehen");
        // The flag changes the result for the noun only. With it set there are two slots, both
        // carrying the whole written word in 61 and told apart by 70 and 71; without it one
        // compound slot describes its head "T\xFCr" and keeps the text in 0. The verb gives one
        // compound slot either way.
        if (slotList) {
            EXPECT_EQ(noun, (Slots{"Haus>house Noun 10 61=Haust\xFCr 64 70",
                                   "T\xFCr>door Noun 10 61=Haust\xFCr 64 71"}));
            EXPECT_EQ(verb, (Slots{"gehen>go Verb compound/2 0=hausgehen 61=hausgehen"}));
        } else {
            EXPECT_EQ(noun, (Slots{"T\xFCr>door Noun compound/2 0=Haust\xFCr 10 61=Haust\xFCr"}));
            EXPECT_EQ(verb, (Slots{"gehen>go Verb compound/2 0=hausgehen 61=hausgehen"}));
        }
    }
}

TEST_F(SourceLookupTest, TheCompoundLogIsWrittenOnlyWhenItExists) {
    testing::ScratchDir scratch;
    const std::filesystem::path before = std::filesystem::current_path();
    // The log is looked for by a relative name, so the working directory decides whether it
    // exists. From here on a relative VANTREL_TEST_DATA_DIR would no longer resolve when Open
    // builds the dictionary path.
    std::filesystem::current_path(scratch.Path());
    CLexicon german = Open("GEGEN", 1002, 1000);
    CLexiconData result(1002, 1000);
    german.GetBody()->compoundBound = 4;

    // Whether to log is remembered for the whole process, so an earlier test that split a compound
    // may already have settled it. The reset makes the next split look for the file again.
    ResetCompoundLogForTesting();
    german.GetBody()->SplitCompound(CStrDynLang(1002, "Hausstr"), result);
    EXPECT_FALSE(std::filesystem::exists("CompoundLog.txt"));
    scratch.Write("CompoundLog.txt", "");
    german.GetBody()->SplitCompound(CStrDynLang(1002, "Hausstr"), result);
    EXPECT_EQ(scratch.Read("CompoundLog.txt"), "");  // decided once per process

    // After this reset the empty file is found, and both words are appended under a header of
    // their own. "Hausstr" is logged although it cannot be split, so the log records attempts, not
    // successes.
    ResetCompoundLogForTesting();
    german.GetBody()->SplitCompound(CStrDynLang(1002, "Hausstr"), result);
    german.GetBody()->SplitCompound(CStrDynLang(1002, "Zugt\xFCr"), result);
    EXPECT_EQ(scratch.Read("CompoundLog.txt"),
              "\n=========================\nHausstr\n"
              "\n=========================\nZugt\xFCr\n");
    // Later tests in the process must not inherit the decision to log, and the working directory
    // has to be left before the scratch directory goes away at the end of the scope. Nothing above
    // returns early; an ASSERT added there would skip both steps.
    ResetCompoundLogForTesting();
    std::filesystem::current_path(before);
}

TEST_F(SourceLookupTest, EncliticsAndDiminutives) {
    struct Enclitic {
        const char* dictionary;
        int32_t language;
        const char* word;
        const char* stem;  // empty: not split
        const char* detached;
    };
    // The stem is given in a form that can be looked up, not as cut from the word: "d\xE1-lo"
    // becomes "dar" with "o", "DAMMI" becomes "DA'", and "H\xE4uschen" loses its umlaut. Several
    // pronouns are joined by a blank, as "me lo". "dar-" and "-los" lack one of the two sides and
    // are not split.
    const Enclitic cases[] = {
        {"FEGEN", 1003, "DONNE-LE", "DONNE", "le"},
        // "-IL" (stem A-T) is tried before "-T-IL".
        {"FEGEN", 1003, "A-T-IL", "A", "il"},
        {"FEGEN", 1003, "A-T", "", ""},
        {"SEGEN", 1001, "DAMELO", "DA", "me lo"},
        {"SEGEN", 1001, "DIOS", "", ""},
        {"IEGEN", 1004, "DAMMI", "DA'", "mi"},
        {"PEGEN", 1005, "d\xE1-lo", "dar", "o"},
        {"PEGEN", 1005, "vamo-nos", "vamos", "nos"},
        {"PEGEN", 1005, "dar-", "", ""},
        {"PEGEN", 1005, "-los", "", ""},
        {"GEGEN", 1002, "H\xE4uschen", "Haus", "chen"},
        {"GEGEN", 1002, "Hauslein", "Haus", "lein"},
    };
    for (const Enclitic& c : cases) {
        CLexicon lexicon = Open(c.dictionary, c.language, 1000);
        CLexiconRep& body = *lexicon.GetBody();
        // The word goes in whole and comes back as the stem, and the pronoun or suffix comes back
        // in the second string. The messages below therefore print c.word, since "word" no longer
        // holds the input after a split.
        CStrDynLang word(c.language, c.word);
        CStrDynLang detached(c.language, "");
        CLexiconData result(c.language, 1000);
        const bool split = body.SplitEncliticOrDiminutive(result, word, detached);
        EXPECT_EQ(split, *c.stem != '\0') << c.word;
        if (!split) continue;
        EXPECT_EQ(Text(word), c.stem) << c.word;
        EXPECT_EQ(Text(detached), c.detached) << c.word;
        // Portuguese sets the part of speech for the expansion to 14; the other rows leave it at
        // 0.
        EXPECT_EQ(body.expansionPos, c.language == 1005 ? 14 : 0) << c.word;
        EXPECT_NE(result.GetLineCount(), 0u) << c.word;
    }

    // A failed row hands over to its fallback: with no verb "da", DAMELO
    // is "dame" + "lo"; DIOS is tried as "di" + "os".
    testing::ScratchDir scratch;
    // A table dictionary holding just "dame" and "di" forces the fallbacks, since the sample
    // Spanish one has the shorter stem that wins first. The scratch directory is declared before
    // the lexicon and so outlives it.
    auto* verbs = new T_DICT_TBL(1001, 1000, CStrDyn(scratch.File("VERBS").c_str()),
                                 T_DICT_TBL::kCreate, CStrDyn("verbs"));
    for (const char* verb : {"dame", "di"}) {
        CDictEntry entry;
        entry.MakeUnique();
        entry.GetMutableRep()->Reset();
        entry.SetHeadword(verb);
        entry.SetTranslation("give");
        entry.GetMutableRep()->partOfSpeech = 3;
        CDictEntryList lines;
        lines.entries.Add(entry);
        // AddEntries returns 0 on success. The entries are stored as verbs (3); the translation is
        // the same for both and is not looked at afterwards.
        ASSERT_EQ(verbs->AddEntries(0, CStrDyn(verb), &lines, nullptr), 0);
    }
    CLexicon spanish(&physical_, 1001, 1000, verbs);
    for (const auto& [written, stem, pronoun] :
         {std::tuple{"DAMELO", "DAME", "lo"}, std::tuple{"DIOS", "DI", "os"}}) {
        CStrDynLang word(1001, written);
        CStrDynLang detached(1001, "");
        CLexiconData lines(1001, 1000);
        ASSERT_TRUE(spanish.GetBody()->SplitEncliticOrDiminutive(lines, word, detached)) << written;
        EXPECT_EQ(Text(word), stem);
        EXPECT_EQ(Text(detached), pronoun);
    }

    // Three letters are never split.
    CLexicon french = Open("FEGEN", 1003, 1000);
    // Three characters with the hyphen counted, so the length alone rules the word out.
    CStrDynLang shortWord(1003, "A-Y");
    CStrDynLang detached(1003, "");
    CLexiconData result(1003, 1000);
    EXPECT_FALSE(french.GetBody()->SplitEncliticOrDiminutive(result, shortWord, detached));

    // The genitive diminutive marks its case cells.
    CLexicon german = Open("GEGEN", 1002, 1000);
    CStrDynLang genitive(1002, "H\xE4uschens");
    CLexiconData lines(1002, 1000);
    ASSERT_TRUE(german.GetBody()->SplitEncliticOrDiminutive(lines, genitive, detached));
    EXPECT_EQ(Text(genitive), "Haus");
    for (uint32_t i = 0; i < lines.GetLineCount(); ++i) {
        const CInflectionMap map = lines.GetLineFeatureMap(i);
        // Lines whose first cell is 0 are passed over; in the others the genitive ending has set
        // both the second and the third cell to 4.
        if (map.GetAt(1) == 0) continue;
        EXPECT_EQ(map.GetAt(2), 4);
        EXPECT_EQ(map.GetAt(3), 4);
    }
    // Through the normalised lookup the suffix is the expansion text.
    ASSERT_TRUE(german.LookupWord("H\xE4uschen", 0, 0));
    // Called directly, the split returns the suffix in its own string. After LookupWord it is read
    // from the work area, as the original text of the result.
    EXPECT_EQ(Text(german.GetBody()->GetData().GetOriginalText()), "chen");
}

}  // namespace
}  // namespace MTBase
