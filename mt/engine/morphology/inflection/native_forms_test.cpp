// Verb groups of the German and Romance inflectors as a native speaker
// writes them, made from the words of the installed dictionaries (their
// morphology codes and attributes as the build stored them) over the
// installed morphology tables.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "mt/engine/core/attr_query.h"
#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/dictionary/isam/t_dict_isam.h"
#include "mt/engine/morphology/inflection/french_inflector.h"
#include "mt/engine/morphology/inflection/german_inflector.h"
#include "mt/engine/morphology/inflection/italian_inflector.h"
#include "mt/engine/morphology/inflection/portuguese_inflector.h"
#include "mt/engine/morphology/inflection/spanish_inflector.h"
#include "mt/engine/morphology/lexicon/lexicon.h"
#include "mt/engine/morphology/tables/physical.h"
#include "mt/engine/morphology/testing/verb_group_kit.h"
#include "mt/libraries/objectstate/language_codes.h"

namespace MTBase {
namespace {

using namespace RuleAttr;
using namespace RuleValue;
using testing::AttrValues;
using testing::Text;
using testing::VerbGroupKit;

using MTBase::kEnglish;
using MTBase::kFrench;
using MTBase::kGerman;
using MTBase::kItalian;
using MTBase::kPortuguese;
using MTBase::kSpanish;
// Part of speech number that CWordInfo reports for verbs; Verb uses it to pass over other entries
// with the same spelling.
constexpr uint8_t kVerb = 3;

// Portuguese is the default here and in Inflector, so a language added to the rows needs its own
// case in both, or it silently runs as Portuguese.
const char* DictionaryOf(int32_t language) {
    switch (language) {
        case kSpanish:
            return "SEGEN";
        case kGerman:
            return "GEGEN";
        case kFrench:
            return "FEGEN";
        case kItalian:
            return "IEGEN";
        default:
            return "PEGEN";
    }
}

// Supplies the two things a row needs: the verb's entry from the real dictionary and an inflector
// for its language. Both work on the one physical_ member, so what a lookup sets there is still in
// force when the inflector runs.
class NativeVerbForms : public ::testing::Test {
  protected:
    NativeVerbForms() : physical_(VANTREL_TEST_DATA_DIR) {}

    // The verb line of `headword` in the language's installed dictionary.
    CWordInfo Verb(int32_t language, const char* headword) {
        // Changes the shared physical_ for this language pair and stays set after the return. The
        // test therefore looks the verb up first and builds the inflector of the same language
        // afterwards.
        physical_.SetPairFeatureFlags(language, kEnglish, 1, 1);
        // English is the fixed other half of the pair. The path is the data directory plus the
        // dictionary name, so it ends in "/IEGEN" for Italian. The temporary string lives to the
        // end of this statement, long enough for CStrDyn to be built from its characters.
        auto* dict = new T_DICT_ISAM(
            language, kEnglish,
            CStrDyn((std::string(VANTREL_TEST_DATA_DIR) + "/" + DictionaryOf(language)).c_str()));
        CLexicon lexicon(&physical_, language, kEnglish, dict);
        // The result is two levels deep: slots, and within a slot the alternatives that carry the
        // word information.
        const CArrayDyn<CTranslationSlot> slots = lexicon.LookupSourceWord(headword, 0, nullptr);
        for (uint32_t s = 0; s < slots.GetSize(); ++s) {
            const CTranslationSlotRep* rep = slots.GetAt(s).GetRep();
            // The null test sits in the loop condition, so a slot without a rep is passed over and
            // the search goes on with the next.
            for (uint32_t a = 0; rep != nullptr && a < rep->GetCount(); ++a) {
                const CWordInfo info = rep->alternatives.GetAt(a).GetWordInfo(CAttrRef());
                // The first match wins. Both tests count: the part of speech rules out a noun of
                // the same spelling, and the headword rules out a verb listed under another lemma.
                if (info.GetPartOfSpeech() == kVerb && Text(info.GetHeadword()) == headword) {
                    return info;
                }
            }
        }
        // ADD_FAILURE records the failure without leaving the function, which FAIL could not do
        // here because it returns no value. The empty CWordInfo then tells the caller to skip the
        // row.
        ADD_FAILURE() << headword << " is no verb of " << DictionaryOf(language);
        return CWordInfo();
    }

    // The inflector keeps to the tables of this fixture through a plain pointer, so it must not be
    // used after the fixture is gone.
    std::unique_ptr<CInflectorRep> Inflector(int32_t language) {
        switch (language) {
            case kSpanish:
                return std::make_unique<CSpanishInflector>(nullptr, &physical_, language);
            case kGerman:
                return std::make_unique<CGermanInflector>(nullptr, &physical_, language);
            case kFrench:
                return std::make_unique<CFrenchInflector>(nullptr, &physical_, language);
            case kItalian:
                return std::make_unique<CItalianInflector>(nullptr, &physical_, language);
            default:
                return std::make_unique<CPortugueseInflector>(nullptr, &physical_, language);
        }
    }

    CPhysical physical_;
};

// Zero for number acts as singular, and zero for gender leaves participles in the masculine form.
// The function's name hides the attribute of the same name, so the attribute has to be written
// RuleAttr::Person here.
AttrValues Person(int32_t person, int32_t number = 0, int32_t gender = 0) {
    return {{RuleAttr::Person, person}, {Number, number}, {Gender, gender}};
}

// Adds the case to the list Person builds; the case is what separates a direct object such as "lo"
// from an indirect one such as "le".
AttrValues Pronoun(int32_t person, int32_t number, int32_t gender, int32_t grammaticalCase) {
    AttrValues values = Person(person, number, gender);
    values.push_back({RuleAttr::Case, grammaticalCase});
    return values;
}

// Rows name just the headword. Morphology code, second auxiliary and reflexive marking come from
// the dictionary entry, so a changed dictionary can change a result here with no change in an
// inflector.
TEST_F(NativeVerbForms, VerbGroups) {
    struct Case {
        int32_t language;
        const char* headword;
        std::function<void(VerbGroupKit&)> setUp;
        // Compares the group in reading order and does not show which attribute holds which word.
        // For German this makes the split of separable verbs visible: "fängt an" in a main clause,
        // "anfängt" with VerbLast, while "kennenlernen" stays two words in both orders, "lernt
        // kennen" and "kennen lernt".
        const char* group;  // Aux, Aux2, TargetWord and Aux3 joined by blanks
    };
    // Builds a row's setup from attribute lists. An empty list links no node at all, and without a
    // subject the finite verb falls back to third person singular, as in "si alza"; a bare {} also
    // serves to skip a place and reach a later argument.
    const auto with = [](AttrValues values, AttrValues subject = {}, AttrValues direct = {},
                         AttrValues indirect = {}) {
        // Copies the lists, since they are parameters that end with this call while the closure
        // runs later, in the loop over the cases.
        return [=](VerbGroupKit& k) {
            k.Values(values);
            if (!subject.empty()) k.Link(VerbSubject, subject);
            if (!direct.empty()) k.Link(DOPron, direct);
            if (!indirect.empty()) k.Link(IDOPron, indirect);
        };
    };
    // Supplies the second negation word "pas" for the French rows. It does not negate by itself:
    // the values passed in must include Negative, which brings the "ne" or "n'" in front.
    const auto negated = [](AttrValues values, AttrValues subject) {
        return [=](VerbGroupKit& k) {
            k.Values(values).AttrText(NegationForm, "pas");
            k.Link(VerbSubject, subject);
        };
    };
    // The names are the Spanish forms, but the attributes belong to no language. The same list
    // gives "le" or "l'" in French and "o" or "no" in Portuguese.
    const AttrValues lo = Pronoun(ThirdPerson, 0, GEN_Masculine, CASE_Accusative);
    // In Portuguese this becomes "na" after the nasal ending of "tem", giving "tem-na comprado".
    // The participle stays "comprado" there, whereas Italian participles agree with a direct
    // clitic, as in "li ho comprati".
    const AttrValues la = Pronoun(ThirdPerson, 0, GEN_Feminine, CASE_Accusative);
    const AttrValues los = Pronoun(ThirdPerson, NUM_Plural, GEN_Masculine, CASE_Accusative);
    const AttrValues las = Pronoun(ThirdPerson, NUM_Plural, GEN_Feminine, CASE_Accusative);
    const AttrValues me = Pronoun(FirstPerson, 0, 0, CASE_Dative);
    const AttrValues te = Pronoun(SecondPerson, 0, 0, CASE_Dative);
    // Has no gender, because the dative form is the same for both. Before a direct clitic it
    // appears as "se": comprar with this and "las" gives "comprárselas".
    const AttrValues le = Pronoun(ThirdPerson, 0, 0, CASE_Dative);
    const AttrValues les = Pronoun(ThirdPerson, NUM_Plural, 0, CASE_Dative);
    // Second person plural must not fall under the change to "se" that third person datives
    // undergo, so dar with "los" gives "os los doy".
    const AttrValues os = Pronoun(SecondPerson, NUM_Plural, 0, CASE_Dative);
    // "you" as the rules send it: the familiar register.
    AttrValues tu = Person(SecondPerson);
    // Reflexive and finite rows rely on this list for "tú" forms such as "lavarte". The first two
    // hablar imperatives leave the flag out and still expect the familiar "háblalo" and
    // "habladlo".
    tu.push_back({AddressFamiliar, True});
    AttrValues vosotros = Person(SecondPerson, NUM_Plural);
    vosotros.push_back({AddressFamiliar, True});
    // An accent is due when a clitic pushes the stress too far from the end. "come" plus "lo" has
    // three syllables with the stress on the first, so it becomes "cómelo"; "comed" plus "lo"
    // keeps the stress on the last but one and stays "comedlo".
    const AttrValues imperative = {{Mood, MOOD_Imperative}};
    // One clitic leaves the infinitive unaccented, "comerlo", and a second one calls for the
    // accent, "comérmelo". For reflexive headwords the final "se" or "si" is replaced to suit the
    // subject: "lavarse" gives "lavarnos" and "alzarsi" gives "alzarci".
    const AttrValues infinitive = {{Tense, TNS_Infinitive}};
    // A gerund is already stressed on the last but one syllable, so a single clitic is enough to
    // need the accent: "comiendo" plus "lo" gives "comiéndolo".
    const AttrValues gerund = {{Tense, TNS_Gerund}};
    // One value, two constructions: French and Italian put the future ending on the verb,
    // "donnerai", while Portuguese conjugates ir and keeps the infinitive, "vou comer".
    const AttrValues goingTo = {{Modal, Modal_GoingTo}};
    // No row sets an auxiliary by hand, so these results show the choice stored with the verb: "ha
    // mangiato" but "è andata", and "hat angefangen" but "ist gegangen". With essere or être the
    // participle also agrees with the subject.
    const AttrValues perfect = {{Perfect, True}};
    // Accented letters are single Latin-1 bytes. A hex escape takes in every hex digit that
    // follows it, so a literal is split where the next letter is one of a to f: "\xE9" and "crire"
    // must stay apart, while "\xE8te" can stay whole because "t" is no hex digit.
    const Case cases[] = {
        // French and Italian "going to" is the future.
        {kFrench, "manger", with({{Modal, Modal_GoingTo}}), "mangera"},
        {kFrench, "manger", with({{Modal, Modal_GoingTo}}, Person(FirstPerson, NUM_Plural)),
         "mangerons"},
        {kFrench, "manger", with({{Modal, Modal_GoingTo}, {Perfect, True}}), "aura mang\xE9"},
        {kItalian, "mangiare", with({{Modal, Modal_GoingTo}}), "manger\xE0"},
        // French elision before o and a mute h.
        {kFrench, "manger",
         negated({{Perfect, True}, {Negative, True}}, Person(ThirdPerson, NUM_Plural)),
         "n'ont pas mang\xE9"},
        {kFrench, "manger", with({{Perfect, True}}, Person(ThirdPerson, NUM_Plural), lo),
         "l'ont mang\xE9"},
        {kFrench, "habiter", negated({{Negative, True}}, Person(ThirdPerson)), "n'habite pas"},
        // Second auxiliaries of the sample dictionaries.
        {kFrench, "aller", with({{Perfect, True}}, Person(ThirdPerson, 0, GEN_Feminine)),
         "est all\xE9"
         "e"},
        {kItalian, "andare", with({{Perfect, True}}, Person(ThirdPerson, 0, GEN_Feminine)),
         "\xE8 andata"},
        {kItalian, "essere", with({{Perfect, True}}), "\xE8 stato"},
        // Italian reflexive verbs and clitics.
        {kItalian, "alzarsi", with({}), "si alza"},
        {kItalian, "alzarsi", with({{Perfect, True}}, Person(ThirdPerson, 0, GEN_Feminine)),
         "si \xE8 alzata"},
        {kItalian, "alzarsi", with({{Tense, TNS_Infinitive}}, Person(FirstPerson)), "alzarmi"},
        {kItalian, "amare",
         with({{Perfect, True}}, Person(FirstPerson),
              Pronoun(ThirdPerson, NUM_Plural, GEN_Feminine, CASE_Accusative)),
         "le ho amate"},
        // Spanish clitics and accents.
        {kSpanish, "hablar", with({{Mood, MOOD_Imperative}}, Person(SecondPerson, NUM_Plural), lo),
         "habladlo"},
        {kSpanish, "hablar", with({{Mood, MOOD_Imperative}}, Person(SecondPerson), lo),
         "h\xE1"
         "blalo"},
        {kSpanish, "dar",
         with({{Tense, TNS_Infinitive}}, {}, lo, Pronoun(FirstPerson, 0, 0, CASE_Dative)),
         "d\xE1rmelo"},
        {kSpanish, "dar", with({{Tense, TNS_Infinitive}}, {}, lo), "darlo"},
        {kSpanish, "lavarse", with({{Tense, TNS_Infinitive}}, Person(FirstPerson)), "lavarme"},
        {kSpanish, "hablar", with({}, {}, Pronoun(SecondPerson, NUM_Plural, 0, CASE_Accusative)),
         "os habla"},
        // Spanish: every conjugation's imperative, infinitive and gerund
        // with one and two clitics; an accent where the stress would move.
        {kSpanish, "comer", with(imperative, vosotros, lo), "comedlo"},
        {kSpanish, "escribir", with(imperative, vosotros, la), "escribidla"},
        {kSpanish, "mirar", with(imperative, vosotros, los), "miradlos"},
        {kSpanish, "leer", with(imperative, vosotros, las), "leedlas"},
        {kSpanish, "comer", with(imperative, tu, lo), "c\xF3melo"},
        {kSpanish, "escribir", with(imperative, tu, la), "escr\xED" "bela"},
        {kSpanish, "comprar", with(imperative, tu, lo, me), "c\xF3mpramelo"},
        {kSpanish, "dar", with(imperative, tu, lo, me), "d\xE1melo"},
        {kSpanish, "comer", with(infinitive, {}, lo), "comerlo"},
        {kSpanish, "comer", with(infinitive, {}, lo, me), "com\xE9rmelo"},
        {kSpanish, "escribir", with(infinitive, {}, lo, te), "escrib\xEDrtelo"},
        {kSpanish, "leer", with(infinitive, {}, la, me), "le\xE9rmela"},
        {kSpanish, "ver", with(infinitive, {}, lo, me), "v\xE9rmelo"},
        {kSpanish, "comprar", with(infinitive, {}, las, le), "compr\xE1rselas"},
        {kSpanish, "comer", with(gerund, {}, lo), "comi\xE9ndolo"},
        {kSpanish, "escribir", with(gerund, {}, la), "escribi\xE9ndola"},
        {kSpanish, "mirar", with(gerund, {}, los), "mir\xE1ndolos"},
        {kSpanish, "comprar", with(gerund, {}, lo, me), "compr\xE1ndomelo"},
        {kSpanish, "lavarse", with(infinitive, tu), "lavarte"},
        {kSpanish, "lavarse", with(infinitive, Person(FirstPerson, NUM_Plural)), "lavarnos"},
        {kSpanish, "lavarse", with(infinitive, vosotros), "lavaros"},
        {kSpanish, "lavarse", with(infinitive, Person(ThirdPerson, NUM_Plural)), "lavarse"},
        {kSpanish, "lavarse", with({}, Person(FirstPerson)), "me lavo"},
        {kSpanish, "lavarse", with({}, vosotros), "os lav\xE1is"},
        // Spanish le/les before lo/la/los/las is se; os stays os.
        {kSpanish, "comprar", with({}, Person(ThirdPerson), lo, le), "se lo compra"},
        {kSpanish, "comprar", with({}, Person(ThirdPerson), las, les), "se las compra"},
        {kSpanish, "dar", with({}, Person(FirstPerson), la, les), "se la doy"},
        {kSpanish, "dar", with({}, Person(FirstPerson), los, os), "os los doy"},
        {kSpanish, "escribir", with({}, Person(ThirdPerson), {}, te), "te escribe"},
        // Italian reflexive verbs in every person; essere verbs agree.
        {kItalian, "alzarsi", with(infinitive, tu), "alzarti"},
        {kItalian, "alzarsi", with(infinitive, Person(FirstPerson, NUM_Plural)), "alzarci"},
        {kItalian, "alzarsi", with(infinitive, vosotros), "alzarvi"},
        {kItalian, "alzarsi", with(infinitive, Person(ThirdPerson, NUM_Plural)), "alzarsi"},
        {kItalian, "prendersi", with(infinitive, Person(FirstPerson)), "prendermi"},
        {kItalian, "alzarsi", with({}, Person(FirstPerson)), "mi alzo"},
        {kItalian, "alzarsi", with({}, Person(FirstPerson, NUM_Plural)), "ci alziamo"},
        {kItalian, "alzarsi", with({}, vosotros), "vi alzate"},
        {kItalian, "alzarsi", with(perfect, Person(FirstPerson, NUM_Plural, GEN_Feminine)),
         "ci siamo alzate"},
        {kItalian, "alzarsi", with(perfect, Person(FirstPerson, 0, GEN_Masculine)),
         "mi sono alzato"},
        {kItalian, "andare", with(perfect, Person(ThirdPerson, NUM_Plural, GEN_Masculine)),
         "sono andati"},
        {kItalian, "andare", with(perfect, Person(FirstPerson, NUM_Plural, GEN_Feminine)),
         "siamo andate"},
        {kItalian, "stare", with(perfect, Person(ThirdPerson, 0, GEN_Feminine)), "\xE8 stata"},
        {kItalian, "mangiare", with(perfect, Person(ThirdPerson, 0, GEN_Feminine)),
         "ha mangiato"},
        {kItalian, "comprare",
         with(perfect, Person(FirstPerson), Pronoun(ThirdPerson, NUM_Plural, GEN_Masculine,
                                                    CASE_Accusative)),
         "li ho comprati"},
        // "Going to" is the future in French and Italian for every verb.
        {kItalian, "scrivere", with(goingTo, Person(ThirdPerson, NUM_Plural)), "scriveranno"},
        {kItalian, "comprare", with(goingTo, Person(FirstPerson)), "comprer\xF2"},
        {kItalian, "guardare", with(goingTo, vosotros), "guarderete"},
        {kFrench, "regarder", with(goingTo, vosotros), "regarderez"},
        {kFrench, "acheter", with(goingTo, Person(ThirdPerson, NUM_Plural)), "ach\xE8teront"},
        {kFrench, "donner", with(goingTo, Person(FirstPerson)), "donnerai"},
        {kFrench, "regarder", with({{Modal, Modal_GoingTo}, {Perfect, True}}, tu),
         "auras regard\xE9"},
        // French elision before every vowel and mute h, none before an
        // aspirated h; aller agrees with its subject.
        {kFrench, "acheter", negated({{Negative, True}}, Person(ThirdPerson)),
         "n'ach\xE8te pas"},
        {kFrench, "\xE9" "crire", negated({{Negative, True}}, Person(ThirdPerson)),
         "n'\xE9" "crit pas"},
        {kFrench, "occuper", negated({{Negative, True}}, Person(ThirdPerson)), "n'occupe pas"},
        {kFrench, "hurler", negated({{Negative, True}}, Person(ThirdPerson)), "ne hurle pas"},
        {kFrench, "regarder", negated({{Negative, True}}, Person(ThirdPerson)),
         "ne regarde pas"},
        {kFrench, "acheter", with({}, Person(ThirdPerson), la), "l'ach\xE8te"},
        {kFrench, "\xE9" "crire", with({}, Person(ThirdPerson), lo), "l'\xE9" "crit"},
        {kFrench, "habiter", with({}, Person(ThirdPerson), lo), "l'habite"},
        {kFrench, "hurler", with({}, Person(ThirdPerson), lo), "le hurle"},
        {kFrench, "\xE9" "crire", with({}, Person(ThirdPerson), {}, me), "m'\xE9" "crit"},
        {kFrench, "aller", with(perfect, Person(ThirdPerson, NUM_Plural, GEN_Feminine)),
         "sont all\xE9" "es"},
        {kFrench, "aller", with(perfect, Person(FirstPerson, NUM_Plural, GEN_Masculine)),
         "sommes all\xE9" "s"},
        // Portuguese "going to" and clitics with other verbs and persons.
        {kPortuguese, "comer", with(goingTo, Person(FirstPerson)), "vou comer"},
        {kPortuguese, "escrever", with(goingTo, Person(ThirdPerson, NUM_Plural)),
         "v\xE3o escrever"},
        {kPortuguese, "ler", with(goingTo, Person(FirstPerson, NUM_Plural)), "vamos ler"},
        {kPortuguese, "comprar", with(perfect, {}, la), "tem-na comprado"},
        {kPortuguese, "comer", with(perfect, {}, los), "tem-nos comido"},
        {kPortuguese, "ver", with(perfect, Person(FirstPerson), lo), "tenho-o visto"},
        // German second auxiliaries and verbs of two words in a main clause.
        {kGerman, "gehen", with({{Perfect, True}}), "ist gegangen"},
        {kGerman, "laufen", with({{Perfect, True}}), "ist gelaufen"},
        {kGerman, "kennenlernen", with({}), "lernt kennen"},
        {kGerman, "kennenlernen", with({{VerbOrder, VerbLast}}), "kennen lernt"},
        {kGerman, "anfangen", with({}), "f\xE4ngt an"},
        {kGerman, "aufpassen", with({}, Person(FirstPerson)), "passe auf"},
        {kGerman, "anfangen", with({{VerbOrder, VerbLast}}), "anf\xE4ngt"},
        {kGerman, "anfangen", with(perfect), "hat angefangen"},
        {kGerman, "aufpassen", with(perfect), "hat aufgepasst"},
        {kGerman, "spazierengehen", with({}, Person(ThirdPerson, NUM_Plural)), "gehen spazieren"},
        {kGerman, "rennen", with(perfect), "ist gerannt"},
        // Portuguese "going to" and clitics in the perfect.
        {kPortuguese, "falar", with({{Modal, Modal_GoingTo}}), "vai falar"},
        {kPortuguese, "falar", with({{Perfect, True}}, {}, lo), "tem-no falado"},
    };
    for (const Case& c : cases) {
        // Failures below do not stop the loop, so this label tells which row one belongs to,
        // including a failure recorded inside Verb.
        SCOPED_TRACE(std::string(c.headword) + " -> " + c.group);
        const CWordInfo info = Verb(c.language, c.headword);
        // The failure has already been recorded by Verb; skipping only this row lets the others
        // still be checked.
        if (info.IsNull()) continue;
        VerbGroupKit kit(c.headword, info.GetMorphCode());
        // The code alone is not enough. The whole entry replaces the kit's own one so that the
        // inflector sees the stored attributes as well, and it goes in before setUp, which adds
        // the row's values on top.
        kit.verb->info = info;
        c.setUp(kit);
        // Made anew for the row, and after Verb has set physical_ for the same language.
        const std::unique_ptr<CInflectorRep> inflector = Inflector(c.language);
        kit.Run(*inflector);
        std::string group;
        // This is the order in which the words are read, with Aux3 behind the verb.
        for (const int32_t attr : {Aux, Aux2, TargetWord, Aux3}) {
            std::string part = kit.Get(attr);
            // Output generation trims the blanks around a node's text.
            part.erase(0, part.find_first_not_of(' '));
            // A part made of blanks alone is empty by now: find_first_not_of finds nothing and
            // returns npos, and erase then removes the whole string. "<unset>" is the kit's text
            // for an attribute that was not written.
            if (part.empty() || part == "<unset>") continue;
            // A blank goes between any two parts, so elided and hyphenated forms such as "n'ont"
            // or "tem-no" pass only if the inflector wrote them into one attribute.
            group += (group.empty() ? "" : " ") + part;
        }
        EXPECT_EQ(group, c.group);
    }
}

}  // namespace
}  // namespace MTBase
