/*
 * Pins the vocabulary that clients see. One table sets the constants beside their texts written
 * out again as literals, and a second test walks the gender codes through GenderCodeToName,
 * including one code on either side of the named range. Nothing is shared between the tests, and
 * all comparisons are exact in case, blanks and underscores.
 */
#include "comserver/catalogues/field_vocabulary.h"

#include <gtest/gtest.h>

#include <string_view>

namespace comserver {
namespace {

TEST(FieldVocabularyTest, EveryConstantSpellsItsText) {
    // The texts are repeated by hand on purpose of comparison: renaming a constant's text fails
    // here until the row is changed too, which marks it as a change clients will notice. A
    // constant added to the header needs its own row to be checked. Equal texts such as "Prefix"
    // appear once per role, because each role has a separate constant.
    const struct {
        std::u16string_view constant, text;
    } cases[] = {
        {kPOS_Noun, u"Noun"},
        {kPOS_Verb, u"Verb"},
        {kPOS_Verb_Transitive, u"Verb_Transitive"},
        {kPOS_Verb_Intransitive, u"Verb_Intransitive"},
        {kPOS_Adjective, u"Adjective"},
        {kPOS_Adverb, u"Adverb"},
        {kPOS_Participle, u"Participle"},
        {kPOS_Preposition, u"Preposition"},
        {kPOS_Article, u"Article"},
        {kPOS_Conjunction, u"Conjunction"},
        {kPOS_Interjection, u"Interjection"},
        {kPOS_Prefix, u"Prefix"},
        {kPOS_Suffix, u"Suffix"},
        {kPOS_Special, u"Special"},
        {kPOS_PrepositionalPhrase, u"Prepositional Phrase"},
        {kPOS_Any, u"*"},
        {kGender_Masculine, u"Masculine"},
        {kGender_Feminine, u"Feminine"},
        {kGender_Neuter, u"Neuter"},
        {kGender_Both, u"Both"},
        {kValue_Plural, u"Plural"},
        {kValue_Special, u"Special"},
        {kField_Source, u"Source"},
        {kField_Translation, u"Translation"},
        {kField_POS, u"POS"},
        {kField_Inflection_Pattern, u"Inflection_Pattern"},
        {kField_Source_Inflections, u"Source_Inflections"},
        {kField_Gender, u"Gender"},
        {kField_Dictionary, u"Dictionary"},
        {kField_SemanticFeatures, u"SemanticFeatures"},
        {kField_Headword, u"Headword"},
        {kField_TranslationHeadword, u"TranslationHeadword"},
        {kField_SubPOS, u"SubPOS"},
        {kField_Translation_Inflections, u"Translation_Inflections"},
        {kField_TranslationInflectionPattern, u"TranslationInflectionPattern"},
        {kField_HebrewRoot, u"Hebrew Root"},
        {kField_VerbGroup, u"Verb Group"},
        {kField_PreferredPOS, u"PreferredPOS"},
        {kField_Preposition, u"Preposition"},
        {kField_AdjectiveToBe, u"Adjective ToBe"},
        {kField_AdjectivePlacement, u"Adjective Placement"},
        {kField_Verbal, u"Verbal"},
        {kField_Requires, u"Requires"},
        {kField_AttributeType, u"AttributeType"},
        {kField_FixedGender, u"FixedGender"},
        {kField_VerbAspect, u"VerbAspect"},
        {kField_VerbType, u"VerbType"},
        {kField_VerbRequiresThat, u"VerbRequiresThat"},
        {kField_Reflexive, u"Reflexive"},
        {kField_Noun_AnimateObject, u"Noun_AnimateObject"},
        {kField_Noun_Type, u"Noun_Type"},
        {kField_Noun_Person, u"Noun_Person"},
        {kField_Noun_Number, u"Noun_Number"},
        {kField_Noun_Article, u"Noun_Article"},
        {kField_Noun_DETranslation, u"Noun_DETranslation"},
        {kField_Noun_NITranslation, u"Noun_NITranslation"},
        {kField_Noun_GenitiveEnding, u"Noun_GenitiveEnding"},
        {kField_Adverb_Modifies, u"Adverb_Modifies"},
        {kField_Adverb_Negate, u"Adverb_Negate"},
        {kField_Adverb_Where, u"Adverb_Where"},
        {kField_Adjective_Restricted, u"Adjective_Restricted"},
        {kField_Adjective_Position, u"Adjective_Position"},
        {kField_Post_Position, u"Post_Position"},
        {kField_VerbPassive, u"VerbPassive"},
        {kField_SpecialInflections, u"SpecialInflections"},
        {kField_Adjective_Short, u"Adjective_Short"},
        {kField_Alteration, u"Alteration"},
        {kField_Prefix, u"Prefix"},
        {kField_Suffix, u"Suffix"},
        {kField_PartizipII, u"PartizipII"},
    };
    // A failure prints only the length of the expected text, which narrows the search without
    // naming the row: 4 fits "Noun", "Verb" and "Both" alike.
    for (const auto& c : cases) EXPECT_TRUE(c.constant == c.text) << c.text.size();
}

TEST(FieldVocabularyTest, GenderCodesNameTheFourGenders) {
    // The position in the array is the code, so the empty first and last entries stand for 0 and
    // 5, the nearest codes without a name.
    const std::u16string_view names[] = {u"", u"Masculine", u"Feminine", u"Neuter", u"Both", u""};
    // The bound equals the array's length; a further name needs both extended together, or the
    // index runs past the end or the new entry goes untested.
    for (uint32_t code = 0; code < 6; ++code) {
        EXPECT_TRUE(GenderCodeToName(code) == names[code]) << code;
    }
}

}  // namespace
}  // namespace comserver
