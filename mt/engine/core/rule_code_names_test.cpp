/*
 * Pins the trace names to their codes, so that a changed, lost or added name between -1 and 2000
 * fails a test. Listing runs one of the four mapping functions over that range and joins the named
 * codes into a single string for comparison. The other tests probe single codes: first by number,
 * where no name exists, then through the constants of rule_keywords.h, which ties those constants
 * to the tables as well.
 */
#include "mt/engine/core/rule_code_names.h"

#include <gtest/gtest.h>

#include <string>

#include "mt/engine/core/rule_keywords.h"

namespace MTBase {
namespace {

std::string Text(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

// "code name" for every code from `first` to `last` whose name is not
// `absent`, joined by ", ".
std::string Listing(CStrDyn (*name)(int32_t), int32_t first, int32_t last, const char* absent) {
    std::string listing;
    // Both ends are included: -1 tries a code below the tables, and 2000 lies far above the last
    // named code, 1101.
    for (int32_t code = first; code <= last; ++code) {
        const std::string text = Text(name(code));
        // A skipped code leaves no mark, so a gap shows only as a jump in the numbers, as from 142
        // to 144.
        if (text == absent) continue;
        // The separator goes before an entry, not after it, so the expected text has no trailing
        // comma.
        if (!listing.empty()) listing += ", ";
        listing += std::to_string(code) + " " + text;
    }
    return listing;
}

TEST(RuleCodeNamesTest, EveryNamedCode) {
    // Adjacent literals form one string, so a space at the edge of a piece belongs to the text.
    // The jumps are part of the check: 50 is followed by 52 and 55 by 100, because 51 and 56-99
    // answer "Unknown".
    EXPECT_EQ(Listing(RuleNodeTypeName, -1, 2000, "Unknown"),
              "50 WordNode, 52 PunctNode, 53 Start, 54 End, 55 Root, 100 NounPhrase, 101 "
              "Determiner, 102 NounBar, 103 NounTheta, 104 AdjectivePhrase, 105 AdjectiveBar, 106 "
              "DeterminerBar, 107 Statement, 108 VerbBar, 109 VerbPhrase, 110 Object, 111 Subject, "
              "112 DirectObject, 113 IndirectObject, 114 PrepositionPhrase, 115 AdverbPhrase, 116 "
              "CardinalTheta, 117 RelativeBar, 118 PredicateNominative, 119 PredicateAdjective, 120"
              " RelativeClause, 121 SubordinateClause, 122 VerbPrepPhrase, 123 EmbeddedClause, 124 "
              "StatementAdverb, 125 ComparativeAdjective, 126 ComparativeAdverb, 127 "
              "ComparativeNoun, 128 EquativeAdjective, 129 EquativeAdverb, 130 EquativeNoun, 131 "
              "NounComplex, 132 Reserve1, 133 Reserve2, 134 Reserve3, 135 Reserve4, 136 Reserve5, "
              "137 Reserve6, 138 Reserve7, 139 Reserve8, 140 Reserve9, 141 Particle, 142 "
              "DeterminerPhrase, 144 QuantifierPhrase, 145 QuantifierBar, 146 GerundPhrase, 147 "
              "ParticiplePhrase, 148 InfinitivePhrase, 149 AdverbGroup, 150 PrepositionBar, 151 "
              "SubordinateBar, 152 InterrogativeBar, 153 IntensifierBar");
    // Absence is the empty string here, not "Unknown" as for node types. Code 0 is a real
    // attribute, Word, and 24 is followed by 28.
    EXPECT_EQ(Listing(RuleAttributeName, -1, 2000, ""),
              "0 Word, 1 TargetWord, 2 Tense, 3 Number, 4 Mood, 5 Perfect, 6 Negative, 7 Hidden, 8 "
              "Voice, 9 MorphologyDone, 10 Capitalized, 11 AllCaps, 12 Comparison, 13 Person, 14 "
              "IsPossessive, 15 Strength, 16 Modal, 17 Progressive, 18 Question, 19 Particle, 20 "
              "Aux, 21 Aux2, 22 Aux3, 23 Case, 24 Gender, 28 VerbSubject, 29 AgreeWith, 30 IDOPron,"
              " 31 DOPron, 32 ObjectType, 33 ObjectPrep, 34 CWFirstSingular, 35 CWFirstPlural, 36 "
              "CWSecondSingular, 37 CWSecondPlural, 38 CWThirdSingular, 39 CWThirdPlural, 40 "
              "TrailingWords, 41 VerbOrder, 42 Existential, 43 NegationForm, 44 SpecialPronoun, 45 "
              "SupplementId, 46 Human, 47 AntecedentPerson, 48 AntecedentNumber, 49 "
              "AntecedentGender, 50 AntecedentHuman, 51 PreventLexical, 52 Modal2, 53 "
              "Parenthetical, 54 QuoteMark, 55 FormatData, 56 VerbReflexive, 57 PrecedingWords, 58 "
              "Partitive, 59 AddressFamiliar, 60 UnknownWord, 61 LiteralWord, 62 SynthOrdinal, 63 "
              "SynthHour, 64 IsFromCompound, 65 FromContraction, 66 IsFromPhrase, 67 DontTranslate,"
              " 68 BeginPhrasal, 69 EndPhrasal, 70 BeginCompound, 71 EndCompound, 72 NoSecAux, 73 "
              "ForceSecAux, 74 Marker1, 75 Marker2, 76 Marker3, 77 LowerCaseInHeadline, 78 "
              "PreventNewSp, 79 BeginAngleBrackets, 80 EndAngleBrackets");
    // None at 0 stands apart from the run that starts at 1000; within the run, 1004 is followed by
    // 1006 and 1060 by 1062.
    EXPECT_EQ(Listing(RuleAttributeValueName, -1, 2000, ""),
              "0 None, 1000 TNS_Present, 1001 TNS_Infinitive, 1002 TNS_PastTense, 1003 "
              "TNS_Preterite, 1004 TNS_Imperfect, 1006 Imperative, 1007 Indicative, 1008 True, 1009"
              " False, 1010 ActiveVoice, 1011 PassiveVoice, 1012 TruePassiveVoice, 1013 "
              "Comparative, 1014 Superlative, 1015 NUM_Singular, 1016 NUM_Plural, 1017 Weak, 1018 "
              "Mixed, 1019 Strong, 1020 Modal_Be, 1021 Modal_Have, 1022 Modal_Will, 1023 "
              "Modal_Would, 1024 Modal_Should, 1025 Modal_Might, 1026 Modal_May, 1027 Modal_Can, "
              "1028 Modal_Could, 1029 Modal_Do, 1030 Modal_Must, 1031 Modal_UsedTo, 1032 Modal_To, "
              "1033 Modal_Wollen, 1034 CASE_Nominative, 1035 CASE_Accusative, 1036 CASE_Dative, "
              "1037 CASE_Genitive, 1038 CASE_Undeclined, 1039 CASE_FifthForm, 1040 CASE_Reflexive, "
              "1041 CASE_ObjOfPrep, 1042 GEN_Feminine, 1043 GEN_Masculine, 1044 GEN_Neuter, 1045 "
              "TNS_Future, 1046 TNS_Conditional, 1047 FirstPerson, 1048 SecondPerson, 1049 "
              "ThirdPerson, 1050 Subjunctive, 1051 SX_Direct, 1052 SX_Indirect, 1053 "
              "SX_Benefactive, 1054 SX_Agent, 1055 SX_Patient, 1056 SX_Dative, 1057 SX_Instument, "
              "1058 SX_Locative, 1059 SX_Associative, 1060 TNS_Gerund, 1062 TNS_PastParticiple, "
              "1063 VerbFirst, 1064 VerbSecond, 1065 VerbLast, 1066 SX_Formal, 1067 SX_Familiar, "
              "1068 SX_FormalPlural, 1069 SX_FamiliarPlural, 1070 Human, 1071 NonHuman, 1072 "
              "SX_ComparativeLess, 1073 SX_SuperlativeLeast, 1074 SX_ComparativeEqual, 1075 "
              "SX_Subject, 1076 SX_PredicateNominative, 1077 SX_PredicateAdjective, 1078 SX_Time, "
              "1079 SX_Particle, 1080 SX_InfinitiveComplement, 1081 SX_ParticipleComplement, 1082 "
              "SX_BaseComplement, 1083 SX_Causative, 1084 Modal_GoingTo, 1085 TemporaryPassive, "
              "1086 NonReversiblePassive, 1087 DirectAudience, 1088 IndirectAudience, 1089 Yes, "
              "1090 No, 1091 TNS_Pluperfect, 1092 TNS_FutureSubj, 1093 TNS_PersInfinitive, 1094 "
              "SX_InformalSingular, 1095 SX_InformalPlural, 1096 SX_FormalMasculineSingular, 1097 "
              "SX_FormalMasculinePlural, 1098 SX_FormalFeminineSingular, 1099 "
              "SX_FormalFemininePlural, 1100 TNS_AdjFromPresPart, 1101 TNS_AdjFromPastPart");
    // Of the intrinsic ids 300-304 just one has a trace name, so the whole listing is a single
    // entry without a separator.
    EXPECT_EQ(Listing(RuleIntrinsicName, -1, 2000, ""), "300 InflectWord");
}

TEST(RuleCodeNamesTest, UnnamedCodes) {
    // 0 and -50 lie below the named codes, 143 is the hole between 142 and 144, and 154 is the
    // first number past IntensifierBar. 56 and 57 have constants but no trace name.
    for (int32_t code : {0, 56, 57, 143, 154, -50})
        EXPECT_EQ(Text(RuleNodeTypeName(code)), "Unknown");
    // 25-27 are the hole inside the attribute codes; 81 and -1 are the first numbers outside them.
    for (int32_t code : {25, 26, 27, 81, -1}) EXPECT_EQ(Text(RuleAttributeName(code)), "");
    for (int32_t code : {1005, 1061, 1102, 1}) EXPECT_EQ(Text(RuleAttributeValueName(code)), "");
    // These ids have constants, InflectVerb to CheckVerbAntecedent, so an empty name does not
    // prove that an id is invalid.
    for (int32_t code : {301, 302, 303, 304}) EXPECT_EQ(Text(RuleIntrinsicName(code)), "");
}

// The rule-language names of the constants against the trace names they
// print with, where the two differ.
TEST(RuleCodeNamesTest, LanguageNamesThatDifferFromTraceNames) {
    EXPECT_EQ(Text(RuleNodeTypeName(RuleNodeType::ParticleNode)), "Particle");
    EXPECT_EQ(Text(RuleNodeTypeName(RuleNodeType::Root)), "Root");
    // Printed names are unique only within one kind of code: node type 141 and attribute 19 both
    // print "Particle", and attribute 46 and value 1070 both print "Human". Trace text therefore
    // cannot be turned back into a code without knowing its kind.
    EXPECT_EQ(Text(RuleAttributeName(RuleAttr::Particle2)), "Particle");
    EXPECT_EQ(Text(RuleAttributeName(RuleAttr::HumanFlag)), "Human");
    EXPECT_EQ(Text(RuleAttributeValueName(RuleValue::MOOD_Imperative)), "Imperative");
    EXPECT_EQ(Text(RuleAttributeValueName(RuleValue::MOOD_Indicative)), "Indicative");
    EXPECT_EQ(Text(RuleAttributeValueName(RuleValue::MOOD_Subjunctive)), "Subjunctive");
    EXPECT_EQ(Text(RuleAttributeValueName(RuleValue::SX_Comparative)), "Comparative");
    EXPECT_EQ(Text(RuleAttributeValueName(RuleValue::SX_Superlative)), "Superlative");
    // Constant and trace name share this spelling; a change to the printed one alone fails here
    // and in the listing above.
    EXPECT_EQ(Text(RuleAttributeValueName(RuleValue::SX_Instument)), "SX_Instument");
    EXPECT_EQ(Text(RuleIntrinsicName(RuleIntrinsic::InflectWord)), "InflectWord");
}

}  // namespace
}  // namespace MTBase
