// Real words of the six languages analysed over the sample installation as
// the server opens it: the built general dictionaries (with the inflected
// forms the build generated from the entries' morphology codes) and the
// compiled morphology tables in the engine folder.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "mt/engine/core/attr_query.h"
#include "mt/engine/dictionary/attributes/part_of_speech.h"
#include "mt/engine/dictionary/isam/t_dict_isam.h"
#include "mt/engine/morphology/lexicon/lexicon.h"
#include "mt/engine/morphology/tables/physical.h"

namespace MTBase {
namespace {

// Three tests drive a CLexicon over dictionary and table files on disk and compare the results
// with literal expectations. The parameterised fixture opens one language per instance: its first
// test checks the word lookup and then the source-word lookup, its second asks the readings about
// single features. The last test opens English by itself and checks spelling variants. Readings of
// a source word are reached from slot to alternatives to word info, and two of the tests flatten
// them to text such as "house/Noun", so that a mismatch prints readably.
std::string Text(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

// "headword/Pos c.k c.k": a line with its forms (category.column).
std::string Describe(const CDictLine& line) {
    // A line for "house" with the codes 1/1 and 1/2 would read "house/Noun 1.1 1.2". The blank
    // before each form lets the caller search for a whole form between blanks.
    std::string out =
        Text(line.GetHeadword()) + "/" + Text(GetPartOfSpeechName(line.GetPartOfSpeech()));
    // The parameter is const, so the forms are reached through a local copy; the reference taken
    // from it is used only while that copy lives.
    CDictLine copy = line;
    const CArrayDyn<CInflForm>& forms = copy.RefInflForms();
    for (uint32_t i = 0; i < forms.GetSize(); ++i) {
        out +=
            " " + std::to_string(forms.GetAt(i).code1) + "." + std::to_string(forms.GetAt(i).code2);
    }
    return out;
}

// One expectation. The surface is what gets looked up; headword and pos are joined to
// "headword/pos" and compared exactly, while the form only has to be among the line's forms.
struct Word {
    const char* surface;  // as written
    const char* headword;
    // Must be spelled just as GetPartOfSpeechName returns it, so adjectives are "Adj." with the
    // dot.
    const char* pos;
    const char* form;  // one of the line's forms: "category.column"
};

// One parameter of the suite: a dictionary, its language pair and the words to try in it.
struct Language {
    // Used twice: as the file name under the test data folder and as the name of the test
    // instance. It therefore has to be unique and made of letters, digits or underscores, which is
    // what googletest accepts in a name.
    const char* dictionary;
    // The source side of the pair, the language of the words below; `other` is 1000 in each entry
    // except the first, which is itself 1000 and takes 1001.
    int32_t language;
    int32_t other;
    std::vector<Word> words;
};

// Accented letters are single bytes written as hex escapes. A hex escape takes in as many hex
// digits as follow it, so a literal is cut in two where the next letter is one of a to f:
// "Bahnh\xF6" and "fe" stand apart, while "H\xE4user" needs no cut because "u" is no hex digit. A
// word may have more readings than the one named here; extra ones do not fail the test.
const Language kLanguages[] = {
    {"ESGEN",
     1000,
     1001,
     {{"houses", "house", "Noun", "1.2"},
      {"walked", "walk", "Verb", "1.3"},
      {"goes", "go", "Verb", "1.2"},
      {"went", "go", "Verb", "1.3"},
      {"men", "man", "Noun", "1.2"},
      {"hotter", "hot", "Adj.", "1.2"},
      {"is", "be", "Verb", "1.2"},
      {"was", "be", "Verb", "1.3"},
      {"children", "child", "Noun", "1.2"},
      {"women", "woman", "Noun", "1.2"},
      {"ate", "eat", "Verb", "1.3"},
      {"written", "write", "Verb", "1.4"},
      {"biggest", "big", "Adj.", "1.3"},
      {"happier", "happy", "Adj.", "1.2"},
      {"better", "good", "Adj.", "1.2"},
      {"seen", "see", "Verb", "1.4"},
      {"wrote", "write", "Verb", "1.3"},
      {"ran", "run", "Verb", "1.3"},
      {"saw", "see", "Verb", "1.3"}}},
    {"GEGEN",
     1002,
     1000,
     {{"H\xE4user", "Haus", "Noun", "6.1"},
      {"Hauses", "Haus", "Noun", "5.4"},
      {"ging", "gehen", "Verb", "5.1"},
      {"gemacht", "machen", "Verb", "1.2"},
      {"angefangen", "anfangen", "Verb", "1.2"},
      {"ist", "sein", "Verb", "2.3"},
      {"bin", "sein", "Verb", "2.1"},
      {"gewesen", "sein", "Verb", "1.2"},
      {"Bahnh\xF6"
       "fe",
       "Bahnhof", "Noun", "2.1"},
      {"bestellt", "bestellen", "Verb", "1.2"},
      {"M\xE4nner", "Mann", "Noun", "2.1"},
      {"T\xFCren", "T\xFCr", "Noun", "4.1"},
      {"gegessen", "essen", "Verb", "1.2"},
      {"liest", "lesen", "Verb", "2.3"},
      {"M\xFCtter", "Mutter", "Noun", "4.1"},
      {"Kinder", "Kind", "Noun", "6.1"}}},
    {"SEGEN",
     1001,
     1000,
     {{"casas", "casa", "Noun", "1.3"},
      {"hablamos", "hablar", "Verb", "2.4"},
      {"habladas", "hablada", "Adj.", "1.4"},
      {"doy", "dar", "Verb", "2.1"},
      {"es", "ser", "Verb", "2.3"},
      {"fue", "ser", "Verb", "3.3"},
      {"ciudades", "ciudad", "Noun", "1.3"},
      {"libros", "libro", "Noun", "1.3"},
      {"voy", "ir", "Verb", "2.1"},
      {"somos", "ser", "Verb", "2.4"},
      {"hablaba", "hablar", "Verb", "4.1"},
      {"dimos", "dar", "Verb", "3.4"},
      {"hablado", "hablado", "Adj.", "1.1"},
      {"iremos", "ir", "Verb", "5.4"},
      {"hablen", "hablar", "Verb", "7.6"},
      {"hombres", "hombre", "Noun", "1.3"}}},
    {"FEGEN",
     1003,
     1000,
     {{"maisons", "maison", "Noun", "1.3"},
      {"sommes", "\xEAtre", "Verb", "2.4"},
      {"fatigu\xE9"
       "es",
       "fatigu\xE9", "Adj.", "1.4"},
      {"allons", "aller", "Verb", "2.4"},
      {"vais", "aller", "Verb", "2.1"},
      {"irons", "aller", "Verb", "5.4"},
      {"fatiguons", "fatiguer", "Verb", "2.4"},
      {"\xE9"
       "coles",
       "\xE9"
       "cole",
       "Noun", "1.3"},
      {"hommes", "homme", "Noun", "1.3"},
      {"est", "\xEAtre", "Verb", "2.3"},
      {"fut", "\xEAtre", "Verb", "3.3"},
      {"serons", "\xEAtre", "Verb", "5.4"},
      {"fatigu\xE9"
       "e",
       "fatigu\xE9", "Adj.", "1.2"},
      {"allait", "aller", "Verb", "4.3"},
      {"portes", "porte", "Noun", "1.3"},
      {"lu", "lu", "Adj.", "1.1"},
      {"vu", "vu", "Adj.", "1.1"},
      {"all\xE9", "all\xE9", "Adj.", "1.1"},
      {"couru", "couru", "Adj.", "1.1"}}},
    {"IEGEN",
     1004,
     1000,
     {{"amanti", "amante", "Adj.", "1.3"},
      {"stanno", "stare", "Verb", "2.6"},
      {"case", "casa", "Noun", "1.3"},
      {"sono", "essere", "Verb", "2.1"},
      {"libri", "libro", "Noun", "1.3"},
      {"amiche", "amica", "Noun", "1.3"},
      {"amiamo", "amare", "Verb", "2.4"},
      {"vanno", "andare", "Verb", "2.6"},
      {"andiamo", "andare", "Verb", "2.4"},
      {"siamo", "essere", "Verb", "2.4"},
      {"era", "essere", "Verb", "4.3"},
      {"stette", "stare", "Verb", "3.3"},
      {"amava", "amare", "Verb", "4.3"},
      {"acque", "acqua", "Noun", "1.3"},
      {"andr\xF2", "andare", "Verb", "5.1"},
      {"uomini", "uomo", "Noun", "1.3"},
      {"and\xF2", "andare", "Verb", "3.3"}}},
    {"PEGEN",
     1005,
     1000,
     {{"falamos", "falar", "Verb", "2.4"},
      {"t\xEAm", "ter", "Verb", "2.6"},
      {"casas", "casa", "Noun", "1.3"},
      {"fui", "ir", "Verb", "3.1"},
      {"livros", "livro", "Noun", "1.3"},
      {"cidades", "cidade", "Noun", "1.3"},
      {"vou", "ir", "Verb", "2.1"},
      {"dou", "dar", "Verb", "2.1"},
      {"deu", "dar", "Verb", "3.3"},
      {"tenho", "ter", "Verb", "2.1"},
      {"teve", "ter", "Verb", "3.3"},
      {"falou", "falar", "Verb", "3.3"},
      {"falava", "falar", "Verb", "4.1"},
      {"\xE1guas", "\xE1gua", "Noun", "1.3"},
      {"foram", "ir", "Verb", "3.6"},
      {"homens", "homem", "Noun", "1.3"},
      {"foi", "ir", "Verb", "3.3"}}},
};

// Googletest builds a new fixture for each test and parameter, so the pair flags set for one
// language never reach another.
class SampleWordsTest : public ::testing::TestWithParam<Language> {
  protected:
    SampleWordsTest() : physical_(VANTREL_TEST_DATA_DIR) {}
    // Sets the pair's feature flags on the tables first, then opens the dictionary and builds the
    // lexicon over both. The lexicon gets the raw dictionary pointer, and the fixture keeps none
    // of its own.
    CLexicon Open(const Language& l) {
        physical_.SetPairFeatureFlags(l.language, l.other, 1, 1);
        auto* dict = new T_DICT_ISAM(
            l.language, l.other,
            CStrDyn((std::string(VANTREL_TEST_DATA_DIR) + "/" + l.dictionary).c_str()));
        // This has to be EXPECT: the ASSERT macros return without a value and do not compile in a
        // function that returns one. The callers stop the test themselves by asserting that the
        // lexicon is usable.
        EXPECT_FALSE(dict->HasError()) << l.dictionary;
        return CLexicon(&physical_, l.language, l.other, dict);
    }
    // The lexicon is given this object's address. As a member it outlives the lexicon, which is
    // local to the test body.
    CPhysical physical_;
};

TEST_P(SampleWordsTest, FormsReachTheirHeadwordsThroughTheLexiconAndTheSourceWordLookup) {
    const Language& l = GetParam();
    CLexicon lexicon = Open(l);
    ASSERT_FALSE(lexicon.IsUnusable()) << lexicon.GetBody()->status;
    // Guards against a table cut short by mistake; the shortest lists, German and Spanish, hold 16
    // words.
    EXPECT_GE(l.words.size(), 15u);
    for (const Word& w : l.words) {
        const std::string wanted = std::string(w.headword) + "/" + w.pos;
        // The lexicon's word lookup: the line with its forms.
        std::vector<std::string> lines;
        bool found = false;
        // The lines are read from the lexicon's data before LookupSourceWord is called below,
        // because that call runs a word lookup of its own.
        if (lexicon.LookupWord(w.surface, 0, 0)) {
            CLexiconData& data = lexicon.GetBody()->GetData();
            for (uint32_t i = 0; i < data.GetLineCount(); ++i) {
                const std::string line = Describe(data.GetLineRef(i));
                lines.push_back(line);
                // The first test anchors "man/Noun " at the start of the line, its blank ruling
                // out a longer name and demanding at least one form. The second adds a blank to
                // the end of the line, so that " 1.2 " also matches the last form but never part
                // of "1.21".
                if (line.rfind(wanted + " ", 0) == 0 &&
                    (line + " ").find(std::string(" ") + w.form + " ") != std::string::npos) {
                    found = true;
                }
            }
        }
        EXPECT_TRUE(found) << w.surface << ": wanted " << wanted << " " << w.form << ", got "
                           << ::testing::PrintToString(lines);
        // The source-word lookup: a slot whose alternatives hold the line.
        std::set<std::string> alternatives;
        // The array is kept in a local for the whole walk, since the reps read below belong to its
        // slots.
        const CArrayDyn<CTranslationSlot> slots = lexicon.LookupSourceWord(w.surface, 0, nullptr);
        for (uint32_t s = 0; s < slots.GetSize(); ++s) {
            const CTranslationSlotRep* rep = slots.GetAt(s).GetRep();
            // A slot without a rep adds no alternatives; the word then fails on the missing
            // reading below instead of crashing here.
            for (uint32_t a = 0; rep != nullptr && a < rep->GetCount(); ++a) {
                const CTranslationUnit& unit = rep->alternatives.GetAt(a);
                alternatives.insert(Text(unit.GetWordInfo(CAttrRef()).GetHeadword()) + "/" +
                                    Text(GetPartOfSpeechName(unit.GetPartOfSpeech(CAttrRef()))));
            }
        }
        // None of these words is expected to split into pieces or to bring in expansion words, so
        // exactly one slot must come back.
        EXPECT_EQ(slots.GetSize(), 1u) << w.surface;
        // Only headword and part of speech are compared on this route; the features of the form
        // are left to the next test.
        EXPECT_TRUE(alternatives.count(wanted)) << w.surface << ": wanted " << wanted << ", got "
                                                << ::testing::PrintToString(alternatives);
        // LookupSourceWord sets the status to 0 on entry, so this value speaks for the current
        // word's source lookup and not for an earlier word.
        EXPECT_EQ(lexicon.GetBody()->status, 0) << w.surface;
    }
}

// The features of the form a word was read as, which the rules test on
// its source side ("IsAttr Verb:PastTense"): the form's own, not every
// form of its headword.
TEST_P(SampleWordsTest, TheSourceWordCarriesTheFeaturesOfItsForm) {
    const Language& l = GetParam();
    CLexicon lexicon = Open(l);
    ASSERT_FALSE(lexicon.IsUnusable());
    // Feature numbers as the attribute query takes them. They are read together with a part of
    // speech, 1 for the nouns and 3 for the verbs in the cases below.
    constexpr int32_t kPlural = 1, kSingular = 2, kFirstSingular = 14, kThirdSingular = 16,
                      kThirdPlural = 19, kPreterite = 27, kPresent = 28, kPastTense = 42,
                      kPluralParticiple = 60, kSingularParticiple = 63;
    // `holds` says whether the feature must be present or absent. The false cases matter as much
    // as the true ones: they fail if a word is given the features of its headword's other forms.
    struct Case {
        int32_t language;
        const char* surface;
        uint8_t pos;
        int32_t feature;
        bool holds;
    };
    // For example "Kinder" must answer yes to plural (1) and no to singular (2), though its
    // headword "Kind" has singular forms too.
    const Case cases[] = {
        {1002, "Kinder", 1, kPlural, true},      {1002, "Kinder", 1, kSingular, false},
        {1002, "liefen", 3, kPastTense, true},   {1002, "liefen", 3, kPresent, false},
        {1002, "liefen", 3, kThirdPlural, true}, {1002, "liefen", 3, kFirstSingular, false},
        {1002, "liest", 3, kPresent, true},      {1002, "liest", 3, kPastTense, false},
        {1001, "casas", 1, kPlural, true},       {1001, "casas", 1, kSingular, false},
        {1001, "fue", 3, kPreterite, true},      {1001, "fue", 3, kPresent, false},
        {1001, "fue", 3, kThirdSingular, true},  {1001, "fue", 3, kFirstSingular, false},
        // The participle's number, which tells "sono andati" (they) from
        // "sono andato" (I).
        {1004, "andati", 3, kPluralParticiple, true},
        {1004, "andati", 3, kSingularParticiple, false},
        {1004, "andate", 3, kPluralParticiple, true},
        {1004, "andata", 3, kSingularParticiple, true},
        {1004, "andata", 3, kPluralParticiple, false},
    };
    for (const Case& c : cases) {
        // All languages run this test, but only 1001, 1002 and 1004 have cases; the others pass
        // once their lexicon opens.
        if (c.language != l.language) continue;
        SCOPED_TRACE(std::string(c.surface) + " feature " + std::to_string(c.feature));
        const CArrayDyn<CTranslationSlot> slots = lexicon.LookupSourceWord(c.surface, 0, nullptr);
        bool seen = false;
        for (uint32_t s = 0; s < slots.GetSize(); ++s) {
            const CTranslationSlotRep* rep = slots.GetAt(s).GetRep();
            for (uint32_t a = 0; rep != nullptr && a < rep->GetCount(); ++a) {
                const CWordInfo info = rep->alternatives.GetAt(a).GetWordInfo(CAttrRef());
                // A surface may also be read as another part of speech, to which the expected
                // feature does not apply.
                if (info.GetPartOfSpeech() != c.pos) continue;
                CAttrQuery query;
                query.code = kAttrQueryPosFeature;
                query.partOfSpeech = c.pos;
                query.value = CVarDyn::ConstructInt(c.feature);
                // Checked for each alternative with the wanted part of speech, so one reading with
                // the wrong features is enough to fail.
                EXPECT_EQ(info.TestAttr(query), c.holds);
                seen = true;
            }
        }
        // Without this a word that has no reading of the wanted part of speech would pass with
        // nothing checked.
        EXPECT_TRUE(seen);
    }
}

// Runs both parameterised tests once per language and ends each name with the dictionary, as in
// ".../GEGEN", so that a single language can be picked by filter.
INSTANTIATE_TEST_SUITE_P(SixLanguages, SampleWordsTest, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<Language>& info) {
                             return std::string(info.param.dictionary);
                         });

}  // namespace
}  // namespace MTBase

namespace MTBase {
namespace {

// British spellings reach the entries of their dictionary spelling, judged
// by the variant in the word's own case; other words are not touched.
TEST(SampleSpellingVariants, BritishSpellingsReachTheirEntries) {
    // Declared before the lexicon that takes its address, and so destroyed after it.
    CPhysical physical(VANTREL_TEST_DATA_DIR);
    physical.SetPairFeatureFlags(1000, 1001, 1, 1);
    CLexicon lexicon(
        &physical, 1000, 1001,
        new T_DICT_ISAM(1000, 1001,
                        CStrDyn((std::string(VANTREL_TEST_DATA_DIR) + "/ESGEN").c_str())));
    struct Case {
        const char* word;
        uint8_t sentenceStart;
        // "text as written (attribute 61): word>headword/Pos" of the first
        // alternative
        const char* slot;
    };
    // In "colours" the written text stays under attribute 61, the word becomes "colors" and the
    // headword "color". "Colour" at a sentence start keeps its capital only in the written text.
    // The last four cases must come through unchanged.
    const Case cases[] = {
        {"colour", 0, "colour: color>color/Noun"},
        {"Colour", 1, "Colour: color>color/Noun"},
        {"colours", 0, "colours: colors>color/Noun"},
        {"centre", 0, "centre: center>center/Noun"},
        {"color", 0, "color: color>color/Noun"},
        {"house", 0, "house: house>house/Noun"},
        {"Dr.", 0, "Dr.: Dr.>Dr./Noun"},
        {"Mr.", 0, "Mr.: Mr.>Mr./Noun"},
    };
    for (const Case& c : cases) {
        const CArrayDyn<CTranslationSlot> slots =
            lexicon.LookupSourceWord(c.word, c.sentenceStart, nullptr);
        // Fatal, because the next lines take element 0 of the slots and of the alternatives.
        ASSERT_EQ(slots.GetSize(), 1u) << c.word;
        const CTranslationSlotRep* rep = slots.GetAt(0).GetRep();
        ASSERT_TRUE(rep != nullptr && rep->GetCount() != 0) << c.word;
        // Only the first alternative is compared, so the order of the readings counts here.
        const CTranslationUnit& unit = rep->alternatives.GetAt(0);
        const CWordInfo source = unit.GetWordInfo(CAttrRef());
        EXPECT_EQ(Text(slots.GetAt(0).GetAttrValue(CAttrRef(), 61).ToStrDyn()) + ": " +
                      Text(source.GetWord()) + ">" + Text(source.GetHeadword()) + "/" +
                      Text(GetPartOfSpeechName(unit.GetPartOfSpeech(CAttrRef()))),
                  c.slot)
            << c.word;
    }
}

}  // namespace
}  // namespace MTBase
