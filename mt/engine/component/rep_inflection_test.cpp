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
        record_->patternCalls.clear();
        body_->GetAvailableMorphologies3(c.entry);
        ASSERT_FALSE(record_->patternCalls.empty());
        EXPECT_EQ((PatternCall{"casa", 1, c.gender}), record_->patternCalls[0]);
    }
}

TEST_F(InflectionQueries, TheDerivedPatternComesFirst) {
    const std::u16string entry = u"word=casa\tpartofspeech=0x00010000\t";
    record_->choices = {{"a", 3}, {"b", 5}, {"c", 7}};
    record_->derived = 7;
    EXPECT_EQ((Items{u"morphology=0x00000007\tcomment=c\t", u"morphology=0x00000003\tcomment=a\t",
                     u"morphology=0x00000005\tcomment=b\t"}),
              body_->GetAvailableMorphologies3(entry));
    EXPECT_EQ(0, body_->GetLastResult());

    record_->choices->clear();
    EXPECT_EQ((Items{u"morphology=0x00000000\t"}), body_->GetAvailableMorphologies3(entry));
    EXPECT_EQ(0, body_->GetLastResult());
    record_->choiceCount = -1;
    EXPECT_TRUE(body_->GetAvailableMorphologies3(entry).empty());
    EXPECT_EQ(124, body_->GetLastResult());
    EXPECT_TRUE(body_->GetAvailableMorphologies3(u"word=casa\t").empty());
    EXPECT_EQ(118, body_->GetLastResult());
}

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
        SCOPED_TRACE(std::string(c.entry.begin(), c.entry.end()));
        ASSERT_EQ(0, body_->SetActiveLanguagePair3(c.source, c.target));
        EXPECT_EQ(c.patterns, body_->GetAvailableMorphologies3(c.entry));
        EXPECT_EQ(0, body_->GetLastResult());
    }
}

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
        const Items forms = body_->InflectWord3(c.entry);
        EXPECT_EQ(0, body_->GetLastResult());
        EXPECT_EQ(c.forms, forms);
    }
    // Every category and value in order: casa's follow house's 2 and buy's 5.
    ASSERT_EQ(17u, record_->inflections.size());
    const std::vector<std::array<int32_t, 3>> casa(record_->inflections.begin() + 7,
                                                   record_->inflections.begin() + 11);
    EXPECT_EQ((std::vector<std::array<int32_t, 3>>{{1, 0, 0}, {1, 0, 1}, {1, 1, 0}, {1, 1, 1}}),
              casa);
    EXPECT_TRUE(body_->InflectWord3(u"word=casa\tpartofspeech=0x00010000\t").empty());
    EXPECT_EQ(118, body_->GetLastResult());
}

// "Standard" (pattern 0, an entry added without one) inflects as the
// pattern the word's ending gives it, else as the regular pattern.
TEST_F(InflectionQueries, PatternZeroIsTheWordsDerivedPattern) {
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

// The forms of a word under "Standard" in the languages whose patterns go
// by the word's ending, and every person of a German verb, in the order
// the inflection definitions list them (an adjective's gender forms keep
// the plural the number forms set last).
TEST_F(InflectionQueries, StandardFollowsTheEndingAndGermanVerbsListEveryPerson) {
    constexpr char16_t kNoun[] = u"0x00010000";
    constexpr char16_t kVerb[] = u"0x00020000";
    constexpr char16_t kAdjective[] = u"0x00030000";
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
        const std::u16string entry =
            u"word=" + std::u16string(c.word) + u"\tpartofspeech=" + c.pos + u"\tmorphology=0\t";
        SCOPED_TRACE(std::string(entry.begin(), entry.end()));
        ASSERT_EQ(0, body_->SetActiveLanguagePair3(c.source, 9));
        std::u16string forms;
        for (const std::u16string& item : body_->InflectWord3(entry)) {
            const size_t start = item.find(u"word=") + 5;
            forms += (forms.empty() ? u"" : u" ") + item.substr(start, item.find(u'\t') - start);
        }
        EXPECT_EQ(c.forms, forms);
    }
}

TEST_F(InflectionQueries, EntryFormsAreTheDistinctHeadwords) {
    EXPECT_EQ((Items{u"headword=walk\t"}), body_->GetEntryForms3(u"word=walks\t"));
    EXPECT_EQ(0, body_->GetLastResult());
    EXPECT_TRUE(body_->GetEntryForms3(u"word=zorblat\t").empty());
    EXPECT_EQ(123, body_->GetLastResult());

    char16_t out[64];
    uint32_t length = 5;
    EXPECT_EQ(109, body_->GetEntryForms(u"word=walks\t", out, &length));
    EXPECT_EQ(16u, length);
    EXPECT_EQ(0, body_->GetEntryForms(u"word=walks\t", out, &length));
    EXPECT_EQ(u"headword=walk\t", std::u16string(out));
    length = 64;
    EXPECT_EQ(123, body_->GetEntryForms(u"word=zorblat\t", out, &length));
    EXPECT_EQ(0u, length);
    EXPECT_EQ(116, body_->InflectWord(nullptr, out, &length));

    ASSERT_EQ(0, body_->UnloadAllLanguagePairs3());
    for (const auto& query :
         {&CVantrelComponentRep::GetAvailableMorphologies3, &CVantrelComponentRep::InflectWord3,
          &CVantrelComponentRep::GetEntryForms3}) {
        EXPECT_TRUE(((*body_).*query)(u"word=house\tpartofspeech=1\tmorphology=1\t").empty());
        EXPECT_EQ(121, body_->GetLastResult());
    }
}

}  // namespace
}  // namespace Vantrel
