/*
 * Checks how a component body answers three text queries about a word: which inflection patterns
 * fit it, which forms a pattern gives it, and which headwords a form belongs to. An entry goes in
 * as tab-terminated key=value fields, and the answer comes back as a list of items in the same
 * style, with the outcome of the call read separately through GetLastResult. The early tests steer
 * and inspect the exchange through record_, while the later ones select a language pair and
 * compare whole lists of real word forms. Order matters throughout: the pair has to be selected
 * before the query, and the result code read before the next call replaces it.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "mt/engine/component/testing/scratch_body.h"

namespace Vantrel {
namespace {

using Items = std::vector<std::u16string>;
using PatternCall = testing::EntryServerRecord::PatternCall;

using InflectionQueries = testing::ScratchBody;

// An explicit gender field wins over the attributes: the last case has +Feminine, which alone
// gives 2, yet gender=3 is what gets passed on. With +Neuter+Masculine the answer is 1, the
// masculine value, although Neuter is written first. With neither field the gender is 0.
TEST_F(InflectionQueries, TheGenderComesFromTheAttributesWhenNotGiven) {
    const struct {
        std::u16string entry;
        int32_t gender;
    } cases[] = {
        {u"word=casa\tpartofspeech=0x00010000\tattribute=+Feminine\t", 2},
        {u"word=casa\tpartofspeech=0x00010000\tattribute=+Neuter+Masculine\t", 1},
        {u"word=casa\tpartofspeech=0x00010000\t", 0},
        {u"word=casa\tpartofspeech=0x00010000\tattribute=+Feminine\tgender=3\t", 3},
    };
    for (const auto& c : cases) {
        // The record keeps calls from earlier queries, so without this clear patternCalls[0] would
        // still be the first case's call in the later rounds.
        record_->patternCalls.clear();
        body_->GetAvailableMorphologies3(c.entry);
        // Fatal on purpose, because indexing an empty vector on the next line would be undefined
        // behaviour.
        ASSERT_FALSE(record_->patternCalls.empty());
        // The word reaches the record as narrow text, and the 1 goes with the part of speech
        // 0x00010000 that the four entries share.
        EXPECT_EQ((PatternCall{"casa", 1, c.gender}), record_->patternCalls[0]);
    }
}

// With the derived pattern at 7 and choices 3, 5, 7, the item for 7 moves to the front and the
// other two keep their order: 7, 3, 5. Pattern numbers are written as 0x and eight hex digits, and
// each choice's text follows as the comment field.
TEST_F(InflectionQueries, TheDerivedPatternComesFirst) {
    const std::u16string entry = u"word=casa\tpartofspeech=0x00010000\t";
    record_->choices = {{"a", 3}, {"b", 5}, {"c", 7}};
    record_->derived = 7;
    EXPECT_EQ((Items{u"morphology=0x00000007\tcomment=c\t", u"morphology=0x00000003\tcomment=a\t",
                     u"morphology=0x00000005\tcomment=b\t"}),
              body_->GetAvailableMorphologies3(entry));
    EXPECT_EQ(0, body_->GetLastResult());

    // The derived pattern is still 7 here, but with no choices to pick from it does not appear.
    // The answer is a single item for pattern 0 without a comment, and this counts as success.
    record_->choices->clear();
    EXPECT_EQ((Items{u"morphology=0x00000000\t"}), body_->GetAvailableMorphologies3(entry));
    EXPECT_EQ(0, body_->GetLastResult());
    // A negative count is a failure, unlike an empty list: the answer has no items at all, not
    // even pattern 0, and the result is 124.
    record_->choiceCount = -1;
    EXPECT_TRUE(body_->GetAvailableMorphologies3(entry).empty());
    EXPECT_EQ(124, body_->GetLastResult());
    // The count is still -1, yet the result is 118 and not 124, so an entry without a part of
    // speech is refused before the count has a say.
    EXPECT_TRUE(body_->GetAvailableMorphologies3(u"word=casa\t").empty());
    EXPECT_EQ(118, body_->GetLastResult());
}

// Nothing is put into record_->choices here, so the patterns are those that come with the selected
// pair. The comment field shows a sample word of the pattern and not the entry's own word: Lampe,
// feminine through its attribute, gets pattern 2 with "Tür, Türen". For house the list has just
// pattern 0, with no sample.
TEST_F(InflectionQueries, ThePatternsOfTheInstalledLanguages) {
    const struct {
        int source;
        int target;
        std::u16string entry;
        Items patterns;
    } cases[] = {
        {7,
         9,
         u"word=Haus\tpartofspeech=0x00010000\tgender=1\t",
         {u"morphology=0x00000001\tcomment=Haus, H\u00E4user\t"}},
        {7,
         9,
         u"word=Lampe\tpartofspeech=0x00010000\tattribute=+Feminine\t",
         {u"morphology=0x00000002\tcomment=T\u00FCr, T\u00FCren\t"}},
        {9, 10, u"word=house\tpartofspeech=0x00010000\t", {u"morphology=0x00000000\t"}},
    };
    for (const auto& c : cases) {
        // Copying char16_t units into a std::string narrows them one by one, which keeps the trace
        // readable as long as the entries are plain ASCII, as they are in this table. A word with
        // an accent would come out garbled in the trace, though the comparison itself would not
        // suffer.
        SCOPED_TRACE(std::string(c.entry.begin(), c.entry.end()));
        // Fatal, since after a failed switch the remaining checks would compare this row with the
        // answer of some other pair.
        ASSERT_EQ(0, body_->SetActiveLanguagePair3(c.source, c.target));
        EXPECT_EQ(c.patterns, body_->GetAvailableMorphologies3(c.entry));
        EXPECT_EQ(0, body_->GetLastResult());
    }
}

// Each label reads "[part of speech] category - value", and equal forms are not merged: buy yields
// "buys" once as the present tense and again as the third person singular. A change that removed
// duplicates would break both this list and the count of recorded inflections further down.
TEST_F(InflectionQueries, EveryFormIsLabelledWithItsCategoryAndValue) {
    const struct {
        int source;
        int target;
        std::u16string entry;
        Items forms;
    } cases[] = {
        {9,
         10,
         u"word=house\tpartofspeech=0x00010000\tmorphology=1\t",
         {u"word=house\tcomment=[Noun] Number - Singular\t",
          u"word=houses\tcomment=[Noun] Number - Plural\t"}},
        {9,
         10,
         u"word=buy\tpartofspeech=0x00020000\tmorphology=51\t",
         {u"word=buys\tcomment=[Verb] Tense - Present\t",
          u"word=bought\tcomment=[Verb] Tense - Past\t",
          u"word=buy\tcomment=[Verb] Tense - Future\t",
          u"word=buys\tcomment=[Verb] Person - Third person singular\t",
          u"word=buy\tcomment=[Verb] Person - Third person plural\t"}},
        {10,
         9,
         u"word=casa\tpartofspeech=0x00010000\tmorphology=1\tgender=2\t",
         {u"word=casa\tcomment=[Noun] Number - Singular\t",
          u"word=casas\tcomment=[Noun] Number - Plural\t",
          u"word=casa\tcomment=[Noun] Gender - Masculine\t",
          u"word=casa\tcomment=[Noun] Gender - Feminine\t"}},
        {10,
         9,
         u"word=comprar\tpartofspeech=0x00020000\tmorphology=1\t",
         {u"word=compra\tcomment=[Verb] Tense - Present\t",
          u"word=compr\u00F3\tcomment=[Verb] Tense - Preterite\t",
          u"word=compraba\tcomment=[Verb] Tense - Imperfect\t",
          u"word=comprar\u00E1\tcomment=[Verb] Tense - Future\t",
          u"word=compre\tcomment=[Verb] Mood - Present subjunctive\t",
          u"word=compre\tcomment=[Verb] Mood - Imperative\t"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.entry.begin(), c.entry.end()));
        ASSERT_EQ(0, body_->SetActiveLanguagePair3(c.source, c.target));
        // The forms are kept in a variable so that the result code can be checked first; a failing
        // call then shows its code ahead of the mismatch in the lists.
        const Items forms = body_->InflectWord3(c.entry);
        EXPECT_EQ(0, body_->GetLastResult());
        EXPECT_EQ(c.forms, forms);
    }
    // Every category and value in order: casa's follow house's 2 and buy's 5.
    ASSERT_EQ(17u, record_->inflections.size());
    const std::vector<std::array<int32_t, 3>> casa(record_->inflections.begin() + 7,
                                                   record_->inflections.begin() + 11);
    // The second number is the category and the third the value within it, both counted from 0,
    // with the value moving fastest. For casa, {1, 0, 1} is Number - Plural and {1, 1, 0} is
    // Gender - Masculine, matching the order of the labelled forms above.
    EXPECT_EQ((std::vector<std::array<int32_t, 3>>{{1, 0, 0}, {1, 0, 1}, {1, 1, 0}, {1, 1, 1}}),
              casa);
    // Leaving the pattern out is an error (118), which is not the same as giving pattern 0; that
    // one is accepted, as the next test shows.
    EXPECT_TRUE(body_->InflectWord3(u"word=casa\tpartofspeech=0x00010000\t").empty());
    EXPECT_EQ(118, body_->GetLastResult());
}

// "Standard" (pattern 0, an entry added without one) inflects as the
// pattern the word's ending gives it, else as the regular pattern.
TEST_F(InflectionQueries, PatternZeroIsTheWordsDerivedPattern) {
    // The expected lists equal those the previous test gets with morphology=1 for the same two
    // words, so 0 must resolve to a pattern that yields the same forms. The two rows also write
    // zero differently, as 0x00000000 and as 0, and both spellings have to be read alike. The
    // entry for casa has no gender, and its two gender forms are listed all the same.
    const struct {
        int source;
        int target;
        std::u16string entry;
        Items forms;
    } cases[] = {
        {10,
         9,
         u"word=casa\tpartofspeech=0x00010000\tmorphology=0x00000000\t",
         {u"word=casa\tcomment=[Noun] Number - Singular\t",
          u"word=casas\tcomment=[Noun] Number - Plural\t",
          u"word=casa\tcomment=[Noun] Gender - Masculine\t",
          u"word=casa\tcomment=[Noun] Gender - Feminine\t"}},
        {9,
         10,
         u"word=house\tpartofspeech=0x00010000\tmorphology=0\t",
         {u"word=house\tcomment=[Noun] Number - Singular\t",
          u"word=houses\tcomment=[Noun] Number - Plural\t"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.entry.begin(), c.entry.end()));
        ASSERT_EQ(0, body_->SetActiveLanguagePair3(c.source, c.target));
        EXPECT_EQ(c.forms, body_->InflectWord3(c.entry));
        EXPECT_EQ(0, body_->GetLastResult());
    }
}

// The forms Inflect gives a word entered without a pattern, joined by
// blanks (a form of no text as an empty one).
std::u16string StandardForms(CVantrelComponentRep& body, int source, const char16_t* word,
                             const char16_t* pos, const char16_t* attributes) {
    // The attributes text is appended as it stands, so it must be empty or a complete field with
    // its closing tab, such as "attribute=+Masculine\t".
    const std::u16string entry = u"word=" + std::u16string(word) + u"\tpartofspeech=" + pos +
                                 u"\tmorphology=0\t" + attributes;
    // The target is 9 for the other sources and 10 when the source is 9 itself, so that the two
    // sides of the pair differ. This is a non-fatal check because gtest's fatal ones return
    // without a value and cannot be used in a function that returns a string.
    EXPECT_EQ(0, body.SetActiveLanguagePair3(source, source == 9 ? 10 : 9));
    std::u16string forms;
    for (const std::u16string& item : body.InflectWord3(entry)) {
        const size_t start = item.find(u"word=");
        // Cuts out the text between "word=" and the tab. In "word=casas\tcomment=..." the tab is
        // at 10 and start is 0, so the length is 10 - 0 - 5 = 5, "casas". The tab is searched from
        // the beginning of the item, which relies on word being its first field.
        const std::u16string form = start == std::u16string::npos
                                        ? u""
                                        : item.substr(start + 5, item.find(u'\t') - start - 5);
        // The blank goes in front of a form once there is text before it, so an empty form in the
        // middle shows as two blanks in a row and still changes the comparison.
        forms += (forms.empty() ? u"" : u" ") + form;
    }
    // The result code of the inflection is not checked here. A failed query gives no items and so
    // an empty string, which the callers notice because their expected texts are not empty.
    return forms;
}

// The forms of a word under "Standard" in the languages whose patterns go
// by the word's ending, and every person of a German verb, in the order
// the inflection definitions list them (an adjective's gender forms keep
// the plural the number forms set last).
TEST_F(InflectionQueries, StandardFollowsTheEndingAndGermanVerbsListEveryPerson) {
    // Kept as text and not as numbers because StandardForms pastes them straight into the entry.
    constexpr char16_t kNoun[] = u"0x00010000";
    constexpr char16_t kVerb[] = u"0x00020000";
    constexpr char16_t kAdjective[] = u"0x00030000";
    // The forms are compared by text and position, without their labels. "petit petits petit
    // petite" is singular, plural, masculine, feminine, while a noun here has just the first two.
    // The plural follows the ending: cheval gives chevaux, and papel gives papéis with an added
    // accent. The row for machen has 26 forms, four runs of six persons and a final pair, so one
    // missing person shifts everything after it.
    const struct {
        int source;
        const char16_t* word;
        const char16_t* pos;
        std::u16string forms;
    } cases[] = {
        {12, u"maison", kNoun, u"maison maisons"},
        {12, u"cheval", kNoun, u"cheval chevaux"},
        {12, u"bateau", kNoun, u"bateau bateaux"},
        {12, u"jeu", kNoun, u"jeu jeux"},
        {12, u"pays", kNoun, u"pays pays"},
        {12, u"nez", kNoun, u"nez nez"},
        {12, u"petit", kAdjective, u"petit petits petit petite"},
        {12, u"rouge", kAdjective, u"rouge rouges rouge rouge"},
        {12, u"ancien", kAdjective, u"ancien anciens ancien ancienne"},
        {12, u"heureux", kAdjective, u"heureux heureux heureux heureuse"},
        {12, u"beau", kAdjective, u"beau beaux beau belle"},
        {12, u"national", kAdjective, u"national nationaux national nationale"},
        {12, u"gris", kAdjective, u"gris gris gris grise"},
        {12, u"actif", kAdjective, u"actif actifs actif active"},
        {12, u"premier", kAdjective, u"premier premiers premier premi\u00e8re"},
        {12, u"cruel", kAdjective, u"cruel cruels cruel cruelle"},
        {12, u"pareil", kAdjective, u"pareil pareils pareil pareille"},
        {12, u"donner", kVerb, u"donne donnait donnera donne"},
        {12, u"manger", kVerb, u"mange mangeait mangera mange"},
        {12, u"finir", kVerb, u"finit finissait finira finisse"},
        {12, u"vendre", kVerb, u"vend vendait vendra vende"},
        {22, u"casa", kNoun, u"casa casas"},
        {22, u"homem", kNoun, u"homem homens"},
        {22, u"flor", kNoun, u"flor flores"},
        {22, u"luz", kNoun, u"luz luzes"},
        {22, u"animal", kNoun, u"animal animais"},
        {22, u"papel", kNoun, u"papel pap\u00e9is"},
        {22, u"anzol", kNoun, u"anzol anz\u00f3is"},
        {22, u"vermelho", kAdjective, u"vermelho vermelhos vermelho vermelha"},
        {22, u"grande", kAdjective, u"grande grandes grande grande"},
        {22, u"feliz", kAdjective, u"feliz felizes feliz feliz"},
        {22, u"superior", kAdjective, u"superior superiores superior superior"},
        {22, u"normal", kAdjective, u"normal normais normal normal"},
        {22, u"fiel", kAdjective, u"fiel fi\u00e9is fiel fiel"},
        {22, u"poss\u00edvel", kAdjective,
         u"poss\u00edvel poss\u00edveis poss\u00edvel poss\u00edvel"},
        {22, u"comum", kAdjective, u"comum comuns comum comum"},
        {22, u"falar", kVerb, u"fala falou falava falar\u00e1 fale"},
        {22, u"comer", kVerb, u"come comeu comia comer\u00e1 coma"},
        {22, u"partir", kVerb, u"parte partiu partia partir\u00e1 parta"},
        {7, u"machen", kVerb,
         u"mache machst macht machen macht machen "
         u"machte machtest machte machten machtet machten "
         u"mache machest mache machen machet machen "
         u"machte machtest machte machten machtet machten "
         u"mache macht"},
    };
    for (const auto& c : cases) {
        // No attributes are passed, so the entry says nothing about gender and the forms have to
        // follow from the word, its part of speech and the language.
        EXPECT_EQ(c.forms, StandardForms(*body_, c.source, c.word, c.pos, u""));
    }
}

// Under "Standard" the endings that change the stem's spelling before an
// ending (c/qu, g/gu, z/c, g/j, ç, è, ll, tt, y/i, -isc-), the plurals an
// ending decides (-ões, -is/-eis, -ces, the accent that goes, -chi/-ci) and
// the German forms a noun's gender and ending decide.
TEST_F(InflectionQueries, StandardSpellsTheFormsTheEndingAsks) {
    constexpr char16_t kNoun[] = u"0x00010000";
    constexpr char16_t kVerb[] = u"0x00020000";
    constexpr char16_t kAdjective[] = u"0x00030000";
    // The closing tab belongs to the constant because StandardForms adds no separator of its own
    // after the attributes.
    constexpr char16_t kMasculine[] = u"attribute=+Masculine\t";
    constexpr char16_t kFeminine[] = u"attribute=+Feminine\t";
    constexpr char16_t kNeuter[] = u"attribute=+Neuter\t";
    // Many rows come in pairs that share an ending but part ways, so a rule that looks at the last
    // letters alone will satisfy one and break the other: geler gives gèle but rappeler rappelle,
    // dormire gives dorme but capire capisce, parco gives parchi but medico medici, and plan
    // doubles its consonant in planned while visit does not. When changing a rule, look for the
    // row that goes the other way.
    const struct {
        int source;
        const char16_t* word;
        const char16_t* pos;
        std::u16string forms;
        // Defaults to no attribute, so only the German nouns need to fill it in. There it decides
        // the forms: Lampe and Kollege both end in -e, but the feminine one stays Lampe after its
        // plural, while the masculine one turns to Kollegen in its last three forms.
        const char16_t* gender = u"";
    } cases[] = {
        {12, u"avancer", kVerb, u"avance avan\u00e7ait avancera avance"},
        {12, u"geler", kVerb, u"g\u00e8le gelait g\u00e8lera g\u00e8le"},
        {12, u"rappeler", kVerb, u"rappelle rappelait rappellera rappelle"},
        {12, u"projeter", kVerb, u"projette projetait projettera projette"},
        {12, u"racheter", kVerb, u"rach\u00e8te rachetait rach\u00e8tera rach\u00e8te"},
        {12, u"nettoyer", kVerb, u"nettoie nettoyait nettoiera nettoie"},
        {12, u"essuyer", kVerb, u"essuie essuyait essuiera essuie"},
        {10, u"vivir", kVerb, u"vive vivi\u00f3 viv\u00eda vivir\u00e1 viva viva"},
        {10, u"beber", kVerb, u"bebe bebi\u00f3 beb\u00eda beber\u00e1 beba beba"},
        {10, u"pagar", kVerb, u"paga pag\u00f3 pagaba pagar\u00e1 pague pague"},
        {10, u"cruzar", kVerb, u"cruza cruz\u00f3 cruzaba cruzar\u00e1 cruce cruce"},
        {10, u"recoger", kVerb, u"recoge recogi\u00f3 recog\u00eda recoger\u00e1 recoja recoja"},
        {10, u"dirigir", kVerb, u"dirige dirigi\u00f3 dirig\u00eda dirigir\u00e1 dirija dirija"},
        {10, u"luz", kNoun, u"luz luces luz luz"},
        {10, u"canci\u00f3n", kNoun, u"canci\u00f3n canciones canci\u00f3n canci\u00f3n"},
        {10, u"autob\u00fas", kNoun, u"autob\u00fas autobuses autob\u00fas autob\u00fas"},
        {10, u"jard\u00edn", kNoun, u"jard\u00edn jardines jard\u00edn jard\u00edn"},
        {10, u"crisis", kNoun, u"crisis crisis crisis crisis"},
        {10, u"\u00e1rbol", kNoun, u"\u00e1rbol \u00e1rboles \u00e1rbol \u00e1rbol"},
        {10, u"examen", kNoun, u"examen ex\u00e1menes examen examen"},
        {10, u"franc\u00e9s", kAdjective, u"franc\u00e9s franceses franc\u00e9s francesa"},
        {10, u"alem\u00e1n", kAdjective, u"alem\u00e1n alemanes alem\u00e1n alemana"},
        {10, u"trabajador", kAdjective, u"trabajador trabajadores trabajador trabajadora"},
        {10, u"azul", kAdjective, u"azul azules azul azul"},
        {10, u"joven", kAdjective, u"joven j\u00f3venes joven joven"},
        {16, u"cercare", kVerb, u"cerca cerc\u00f2 cercava cercher\u00e0 cerchi"},
        {16, u"pagare", kVerb, u"paga pag\u00f2 pagava pagher\u00e0 paghi"},
        {16, u"cominciare", kVerb, u"comincia cominci\u00f2 cominciava comincer\u00e0 cominci"},
        {16, u"studiare", kVerb, u"studia studi\u00f2 studiava studier\u00e0 studi"},
        {16, u"credere", kVerb, u"crede cred\u00e9 credeva creder\u00e0 creda"},
        {16, u"dormire", kVerb, u"dorme dorm\u00ec dormiva dormir\u00e0 dorma"},
        {16, u"capire", kVerb, u"capisce cap\u00ec capiva capir\u00e0 capisca"},
        {16, u"amica", kNoun, u"amica amiche"},
        {16, u"arancia", kNoun, u"arancia arance"},
        {16, u"camicia", kNoun, u"camicia camicie"},
        {16, u"negozio", kNoun, u"negozio negozi"},
        {16, u"parco", kNoun, u"parco parchi"},
        {16, u"medico", kNoun, u"medico medici"},
        {16, u"biologo", kNoun, u"biologo biologi"},
        {16, u"citt\u00e0", kNoun, u"citt\u00e0 citt\u00e0"},
        {16, u"film", kNoun, u"film film"},
        {16, u"bianco", kAdjective, u"bianco bianchi bianco bianca"},
        {16, u"pratico", kAdjective, u"pratico pratici pratico pratica"},
        {16, u"grigio", kAdjective, u"grigio grigi grigio grigia"},
        {16, u"ottimista", kAdjective, u"ottimista ottimisti ottimista ottimista"},
        {22, u"le\u00e3o", kNoun, u"le\u00e3o le\u00f5es"},
        {22, u"esta\u00e7\u00e3o", kNoun, u"esta\u00e7\u00e3o esta\u00e7\u00f5es"},
        {22, u"funil", kNoun, u"funil funis"},
        {22, u"f\u00f3ssil", kNoun, u"f\u00f3ssil f\u00f3sseis"},
        {22, u"f\u00e1cil", kAdjective, u"f\u00e1cil f\u00e1ceis f\u00e1cil f\u00e1cil"},
        {22, u"gentil", kAdjective, u"gentil gentis gentil gentil"},
        {22, u"ficar", kVerb, u"fica ficou ficava ficar\u00e1 fique"},
        {22, u"chegar", kVerb, u"chega chegou chegava chegar\u00e1 chegue"},
        {22, u"come\u00e7ar", kVerb,
         u"come\u00e7a come\u00e7ou come\u00e7ava come\u00e7ar\u00e1 comece"},
        {22, u"conhecer", kVerb, u"conhece conheceu conhecia conhecer\u00e1 conhe\u00e7a"},
        {22, u"proteger", kVerb, u"protege protegeu protegia proteger\u00e1 proteja"},
        {22, u"dirigir", kVerb, u"dirige dirigiu dirigia dirigir\u00e1 dirija"},
        {9, u"carry", kVerb, u"carries carried carry carries carry"},
        {9, u"push", kVerb, u"pushes pushed push pushes push"},
        {9, u"agree", kVerb, u"agrees agreed agree agrees agree"},
        {9, u"die", kVerb, u"dies died die dies die"},
        {9, u"plan", kVerb, u"plans planned plan plans plan"},
        {9, u"visit", kVerb, u"visits visited visit visits visit"},
        {9, u"church", kNoun, u"church churches"},
        {9, u"bus", kNoun, u"bus buses"},
        {9, u"big", kAdjective, u"big bigger biggest"},
        {9, u"large", kAdjective, u"large larger largest"},
        {7, u"Zeitung", kNoun, u"Zeitung Zeitungen Zeitung Zeitung Zeitung Zeitung", kFeminine},
        {7, u"Lampe", kNoun, u"Lampe Lampen Lampe Lampe Lampe Lampe", kFeminine},
        {7, u"Lehrerin", kNoun, u"Lehrerin Lehrerinnen Lehrerin Lehrerin Lehrerin Lehrerin",
         kFeminine},
        {7, u"Tisch", kNoun, u"Tisch Tische Tisch Tisch Tisch Tisches", kMasculine},
        {7, u"Lehrer", kNoun, u"Lehrer Lehrer Lehrer Lehrer Lehrer Lehrers", kMasculine},
        {7, u"Kollege", kNoun, u"Kollege Kollegen Kollege Kollegen Kollegen Kollegen", kMasculine},
        {7, u"Jahr", kNoun, u"Jahr Jahre Jahr Jahr Jahr Jahres", kNeuter},
        // Other words of the same endings.
        {10, u"l\u00e1piz", kNoun, u"l\u00e1piz l\u00e1pices l\u00e1piz l\u00e1piz"},
        {10, u"rey", kNoun, u"rey reyes rey rey"},
        {10, u"mes", kNoun, u"mes meses mes mes"},
        {10, u"dios", kNoun, u"dios dioses dios dios"},
        {10, u"lunes", kNoun, u"lunes lunes lunes lunes"},
        {10, u"tesis", kNoun, u"tesis tesis tesis tesis"},
        {10, u"gris", kAdjective, u"gris grises gris gris"},
        {10, u"sof\u00e1", kNoun, u"sof\u00e1 sof\u00e1s sof\u00e1 sof\u00e1"},
        {10, u"portugu\u00e9s", kAdjective,
         u"portugu\u00e9s portugueses portugu\u00e9s portuguesa"},
        {10, u"tocar", kVerb, u"toca toc\u00f3 tocaba tocar\u00e1 toque toque"},
        {10, u"llegar", kVerb, u"llega lleg\u00f3 llegaba llegar\u00e1 llegue llegue"},
        {12, u"g\u00e2teau", kNoun, u"g\u00e2teau g\u00e2teaux"},
        {12, u"journal", kNoun, u"journal journaux"},
        {12, u"lancer", kVerb, u"lance lan\u00e7ait lancera lance"},
        {12, u"nager", kVerb, u"nage nageait nagera nage"},
        {12, u"appeler", kVerb, u"appelle appelait appellera appelle"},
        {16, u"lago", kNoun, u"lago laghi"},
        {16, u"banca", kNoun, u"banca banche"},
        {16, u"mangiare", kVerb, u"mangia mangi\u00f2 mangiava manger\u00e0 mangi"},
        {16, u"giocare", kVerb, u"gioca gioc\u00f2 giocava giocher\u00e0 giochi"},
        {16, u"lungo", kAdjective, u"lungo lunghi lungo lunga"},
        {22, u"cora\u00e7\u00e3o", kNoun, u"cora\u00e7\u00e3o cora\u00e7\u00f5es"},
        {22, u"jornal", kNoun, u"jornal jornais"},
        {22, u"jardim", kNoun, u"jardim jardins"},
        {22, u"tocar", kVerb, u"toca tocou tocava tocar\u00e1 toque"},
        {22, u"pagar", kVerb, u"paga pagou pagava pagar\u00e1 pague"},
        {9, u"box", kNoun, u"box boxes"},
        {9, u"city", kNoun, u"city cities"},
        {9, u"day", kNoun, u"day days"},
        {9, u"stop", kVerb, u"stops stopped stop stops stop"},
        {9, u"play", kVerb, u"plays played play plays play"},
        {9, u"try", kVerb, u"tries tried try tries try"},
        {9, u"hot", kAdjective, u"hot hotter hottest"},
        {9, u"happy", kAdjective, u"happy happier happiest"},
        {7, u"Freundin", kNoun, u"Freundin Freundinnen Freundin Freundin Freundin Freundin",
         kFeminine},
        {7, u"Blume", kNoun, u"Blume Blumen Blume Blume Blume Blume", kFeminine},
        {7, u"M\u00e4dchen", kNoun,
         u"M\u00e4dchen M\u00e4dchen M\u00e4dchen M\u00e4dchen M\u00e4dchen M\u00e4dchens",
         kNeuter},
        {7, u"Kino", kNoun, u"Kino Kinos Kino Kino Kino Kinos", kNeuter},
        {7, u"laut", kAdjective, u"laut lauter lautest"},
        {7, u"arbeiten", kVerb,
         u"arbeite arbeitest arbeitet arbeiten arbeitet arbeiten "
         u"arbeitete arbeitetest arbeitete arbeiteten arbeitetet arbeiteten "
         u"arbeite arbeitest arbeite arbeiten arbeitet arbeiten "
         u"arbeitete arbeitetest arbeitete arbeiteten arbeitetet arbeiteten "
         u"arbeite arbeitet"},
        {7, u"sammeln", kVerb,
         u"sammle sammelst sammelt sammeln sammelt sammeln "
         u"sammelte sammeltest sammelte sammelten sammeltet sammelten "
         u"sammele sammelst sammele sammeln sammelt sammeln "
         u"sammelte sammeltest sammelte sammelten sammeltet sammelten "
         u"sammle sammelt"},
        {7, u"tanzen", kVerb,
         u"tanze tanzt tanzt tanzen tanzt tanzen "
         u"tanzte tanztest tanzte tanzten tanztet tanzten "
         u"tanze tanzest tanze tanzen tanzet tanzen "
         u"tanzte tanztest tanzte tanzten tanztet tanzten "
         u"tanze tanzt"},
    };
    for (const auto& c : cases) {
        // Unlike in the previous test, the row's gender goes along as the attribute field, or as
        // nothing where the row has none.
        EXPECT_EQ(c.forms, StandardForms(*body_, c.source, c.word, c.pos, c.gender));
    }
}

// Looks a form up in the other direction: walks leads to the headword walk, listed once. A word
// that is not found gives an empty list and result 123, so emptiness alone does not tell the
// reason. No pair is selected here, so the test depends on one being loaded by the fixture.
TEST_F(InflectionQueries, EntryFormsAreTheDistinctHeadwords) {
    EXPECT_EQ((Items{u"headword=walk\t"}), body_->GetEntryForms3(u"word=walks\t"));
    EXPECT_EQ(0, body_->GetLastResult());
    EXPECT_TRUE(body_->GetEntryForms3(u"word=zorblat\t").empty());
    EXPECT_EQ(123, body_->GetLastResult());

    char16_t out[64];
    // Length goes in as the room in the buffer and comes out as the size needed. Five units are
    // too few, so the call returns 109 and reports 16, two more than the 14 characters of
    // "headword=walk\t".
    uint32_t length = 5;
    EXPECT_EQ(109, body_->GetEntryForms(u"word=walks\t", out, &length));
    EXPECT_EQ(16u, length);
    // Passes the 16 left by the failed call, which shows that the reported size is enough for the
    // retry.
    EXPECT_EQ(0, body_->GetEntryForms(u"word=walks\t", out, &length));
    // Building the string from a pointer stops at the first null, so this also checks that the
    // item is followed by one.
    EXPECT_EQ(u"headword=walk\t", std::u16string(out));
    // Restores the full room, so that the 123 below concerns the unknown word and not the space.
    // The length then drops to 0, as nothing is found.
    length = 64;
    EXPECT_EQ(123, body_->GetEntryForms(u"word=zorblat\t", out, &length));
    EXPECT_EQ(0u, length);
    // Length is 0 at this point, yet the answer is 116 for the null entry and not 109 for lack of
    // room.
    EXPECT_EQ(116, body_->InflectWord(nullptr, out, &length));

    // From here on no pair is loaded, so this has to stay behind the checks above, which need one.
    ASSERT_EQ(0, body_->UnloadAllLanguagePairs3());
    // The braced list works because the three methods have the same signature, so their pointers
    // share one type; a method with different parameters would need its own check.
    for (const auto& query :
         {&CVantrelComponentRep::GetAvailableMorphologies3, &CVantrelComponentRep::InflectWord3,
          &CVantrelComponentRep::GetEntryForms3}) {
        // The entry carries a part of speech and a pattern as well as the word, so that the 121
        // comes from the absence of a language pair and is not hidden by the 118 that a missing
        // field gives.
        EXPECT_TRUE(((*body_).*query)(u"word=house\tpartofspeech=1\tmorphology=1\t").empty());
        EXPECT_EQ(121, body_->GetLastResult());
    }
}

}  // namespace
}  // namespace Vantrel
