// The vocabulary of dictionary entries as clients see them: part-of-speech
// names, gender names and the names of entry fields, which are the element
// names of entries in browse results, entry updates, private commands and the
// MetaData and FieldUINames documents. Compile-time constants, usable from
// any thread at any time; every comparison with them is exact (case-sensitive,
// blanks and underscores included: "noun" is not "Noun").
//
// "Preposition", "Prefix" and "Suffix" are names of a part of speech and of
// a field, and "Special" of a part of speech and of a further value: each
// role has its own constant.
#pragma once

#include <cstdint>
#include <string_view>

namespace comserver {

// Part-of-speech names. "*" stands for any part of speech in a browse
// request; "Special" is the part of speech of patch phrases.
constexpr std::u16string_view kPOS_Noun = u"Noun";
constexpr std::u16string_view kPOS_Verb = u"Verb";
constexpr std::u16string_view kPOS_Verb_Transitive = u"Verb_Transitive";
constexpr std::u16string_view kPOS_Verb_Intransitive = u"Verb_Intransitive";
constexpr std::u16string_view kPOS_Adjective = u"Adjective";
constexpr std::u16string_view kPOS_Adverb = u"Adverb";
constexpr std::u16string_view kPOS_Participle = u"Participle";
constexpr std::u16string_view kPOS_Preposition = u"Preposition";
constexpr std::u16string_view kPOS_Article = u"Article";
constexpr std::u16string_view kPOS_Conjunction = u"Conjunction";
constexpr std::u16string_view kPOS_Interjection = u"Interjection";
constexpr std::u16string_view kPOS_Prefix = u"Prefix";
constexpr std::u16string_view kPOS_Suffix = u"Suffix";
constexpr std::u16string_view kPOS_Special = u"Special";
constexpr std::u16string_view kPOS_PrepositionalPhrase = u"Prepositional Phrase";
constexpr std::u16string_view kPOS_Any = u"*";

// Gender names, the names of the engine's gender codes 1 to 4.
constexpr std::u16string_view kGender_Masculine = u"Masculine";
constexpr std::u16string_view kGender_Feminine = u"Feminine";
constexpr std::u16string_view kGender_Neuter = u"Neuter";
constexpr std::u16string_view kGender_Both = u"Both";

constexpr std::u16string_view kValue_Plural = u"Plural";
constexpr std::u16string_view kValue_Special = u"Special";

// Fields that documents and requests carry.
constexpr std::u16string_view kField_Source = u"Source";
constexpr std::u16string_view kField_Translation = u"Translation";
constexpr std::u16string_view kField_POS = u"POS";
constexpr std::u16string_view kField_Inflection_Pattern = u"Inflection_Pattern";
constexpr std::u16string_view kField_Source_Inflections = u"Source_Inflections";
constexpr std::u16string_view kField_Gender = u"Gender";
constexpr std::u16string_view kField_Dictionary = u"Dictionary";
constexpr std::u16string_view kField_SemanticFeatures = u"SemanticFeatures";
constexpr std::u16string_view kField_Headword = u"Headword";
constexpr std::u16string_view kField_TranslationHeadword = u"TranslationHeadword";

// Further fields of an entry; several begin the names of attribute values
// ("Noun_Type_Common", "VerbType_AuxiliaryHebben").
constexpr std::u16string_view kField_SubPOS = u"SubPOS";
constexpr std::u16string_view kField_Translation_Inflections = u"Translation_Inflections";
constexpr std::u16string_view kField_TranslationInflectionPattern = u"TranslationInflectionPattern";
constexpr std::u16string_view kField_HebrewRoot = u"Hebrew Root";
constexpr std::u16string_view kField_VerbGroup = u"Verb Group";
constexpr std::u16string_view kField_PreferredPOS = u"PreferredPOS";
constexpr std::u16string_view kField_Preposition = u"Preposition";
constexpr std::u16string_view kField_AdjectiveToBe = u"Adjective ToBe";
constexpr std::u16string_view kField_AdjectivePlacement = u"Adjective Placement";
constexpr std::u16string_view kField_Verbal = u"Verbal";
constexpr std::u16string_view kField_Requires = u"Requires";
constexpr std::u16string_view kField_AttributeType = u"AttributeType";
constexpr std::u16string_view kField_FixedGender = u"FixedGender";
constexpr std::u16string_view kField_VerbAspect = u"VerbAspect";
constexpr std::u16string_view kField_VerbType = u"VerbType";
constexpr std::u16string_view kField_VerbRequiresThat = u"VerbRequiresThat";
constexpr std::u16string_view kField_Reflexive = u"Reflexive";
constexpr std::u16string_view kField_Noun_AnimateObject = u"Noun_AnimateObject";
constexpr std::u16string_view kField_Noun_Type = u"Noun_Type";
constexpr std::u16string_view kField_Noun_Person = u"Noun_Person";
constexpr std::u16string_view kField_Noun_Number = u"Noun_Number";
constexpr std::u16string_view kField_Noun_Article = u"Noun_Article";
constexpr std::u16string_view kField_Noun_DETranslation = u"Noun_DETranslation";
constexpr std::u16string_view kField_Noun_NITranslation = u"Noun_NITranslation";
constexpr std::u16string_view kField_Noun_GenitiveEnding = u"Noun_GenitiveEnding";
constexpr std::u16string_view kField_Adverb_Modifies = u"Adverb_Modifies";
constexpr std::u16string_view kField_Adverb_Negate = u"Adverb_Negate";
constexpr std::u16string_view kField_Adverb_Where = u"Adverb_Where";
constexpr std::u16string_view kField_Adjective_Restricted = u"Adjective_Restricted";
constexpr std::u16string_view kField_Adjective_Position = u"Adjective_Position";
constexpr std::u16string_view kField_Post_Position = u"Post_Position";
constexpr std::u16string_view kField_VerbPassive = u"VerbPassive";
constexpr std::u16string_view kField_SpecialInflections = u"SpecialInflections";
constexpr std::u16string_view kField_Adjective_Short = u"Adjective_Short";
constexpr std::u16string_view kField_Alteration = u"Alteration";
constexpr std::u16string_view kField_Prefix = u"Prefix";
constexpr std::u16string_view kField_Suffix = u"Suffix";
constexpr std::u16string_view kField_PartizipII = u"PartizipII";

// The name of an engine gender code: Masculine, Feminine, Neuter and Both
// for 1 to 4; empty for 0 and any other code.
std::u16string_view GenderCodeToName(uint32_t code);

}  // namespace comserver
