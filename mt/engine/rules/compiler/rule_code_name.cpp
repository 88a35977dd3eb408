/*
 * Turns a numeric code and a section kind into the text the rule compiler prints for it. The three
 * string tables are indexed by position, so an entry's place in its array is its code, less 1000
 * for the attribute values. RuleCodeName picks the table, from the kind first and then, for kind
 * 1, from the size of the code. Lookup checks the index against that table's length and builds the
 * string. The tables are constants and no state is kept between calls, so calls can come in any
 * order.
 */
#include "mt/engine/rules/compiler/rule_code_name.h"

#include <iterator>

namespace MTBase {
namespace {

// Names of the attribute codes below 1000, in code order. The number after each entry is only a
// comment and the compiler does not check it, so inserting or removing a line in the middle
// silently moves each later name to a wrong code. The empty entries (25 to 27, 45, 53 to 55 and
// 57) hold the places of codes without a name: with the three at 25 to 27 removed, "VerbSubject"
// would answer for 25 instead of 28. A new code goes at the end, and the array length follows by
// itself.
constexpr const char* kAttributes[] = {
    "Word",                 // 0
    "TargetWord",           // 1
    "Tense",                // 2
    "Number",               // 3
    "Mood",                 // 4
    "Perfect",              // 5
    "Negative",             // 6
    "Hidden",               // 7
    "Voice",                // 8
    "MorphologyDone",       // 9
    "Capitalized",          // 10
    "AllCaps",              // 11
    "Comparison",           // 12
    "Person",               // 13
    "IsPossessive",         // 14
    "Strength",             // 15
    "Modal",                // 16
    "Progressive",          // 17
    "Question",             // 18
    "Particle2",            // 19
    "Aux",                  // 20
    "Aux2",                 // 21
    "Aux3",                 // 22
    "Case",                 // 23
    "Gender",               // 24
    "",                     // 25
    "",                     // 26
    "",                     // 27
    "VerbSubject",          // 28
    "AgreeWith",            // 29
    "IDOPron",              // 30
    "DOPron",               // 31
    "ObjectType",           // 32
    "ObjectPrep",           // 33
    "CWFirstSingular",      // 34
    "CWFirstPlural",        // 35
    "CWSecondSingular",     // 36
    "CWSecondPlural",       // 37
    "CWThirdSingular",      // 38
    "CWThirdPlural",        // 39
    "TrailingWords",        // 40
    "VerbOrder",            // 41
    "Existential",          // 42
    "NegationForm",         // 43
    "SpecialPronoun",       // 44
    "",                     // 45
    "HumanFlag",            // 46
    "AntecedentPerson",     // 47
    "AntecedentNumber",     // 48
    "AntecedentGender",     // 49
    "AntecedentHuman",      // 50
    "PreventLexical",       // 51
    "Modal2",               // 52
    "",                     // 53
    "",                     // 54
    "",                     // 55
    "VerbReflexive",        // 56
    "",                     // 57
    "Partitive",            // 58
    "AddressFamiliar",      // 59
    "UnknownWord",          // 60
    "LiteralWord",          // 61
    "SynthOrdinal",         // 62
    "SynthHour",            // 63
    "IsFromCompound",       // 64
    "FromContraction",      // 65
    "IsFromPhrase",         // 66
    "DontTranslate",        // 67
    "BeginPhrasal",         // 68
    "EndPhrasal",           // 69
    "BeginCompound",        // 70
    "EndCompound",          // 71
    "NoSecAux",             // 72
    "ForceSecAux",          // 73
    "Marker1",              // 74
    "Marker2",              // 75
    "Marker3",              // 76
    "LowerCaseInHeadline",  // 77
    "PreventNewSp",         // 78
};

// Entry i names code 1000 + i: "TNS_Present" at index 0 is 1000 and "TNS_AdjFromPastPart" at index
// 101 is 1101. The empty entries at 1005 and 1061 keep the later names in place. The texts are
// returned letter for letter, with the "case " in front where it stands, and the unit test
// compares several of them exactly, the one for 1057 included, so respelling an entry changes what
// the listings print.
constexpr const char* kValues[] = {
    "TNS_Present",                      // 1000
    "TNS_Infinitive",                   // 1001
    "TNS_PastTense",                    // 1002
    "TNS_Preterite",                    // 1003
    "TNS_Imperfect",                    // 1004
    "",                                 // 1005
    "MOOD_Imperative",                  // 1006
    "MOOD_Indicative",                  // 1007
    "True",                             // 1008
    "False",                            // 1009
    "ActiveVoice",                      // 1010
    "PassiveVoice",                     // 1011
    "TruePassiveVoice",                 // 1012
    "case SX_Comparative",              // 1013
    "case SX_Superlative",              // 1014
    "NUM_Singular",                     // 1015
    "NUM_Plural",                       // 1016
    "Weak",                             // 1017
    "Mixed",                            // 1018
    "Strong",                           // 1019
    "Modal_Be",                         // 1020
    "Modal_Have",                       // 1021
    "Modal_Will",                       // 1022
    "Modal_Would",                      // 1023
    "Modal_Should",                     // 1024
    "Modal_Might",                      // 1025
    "Modal_May",                        // 1026
    "Modal_Can",                        // 1027
    "Modal_Could",                      // 1028
    "Modal_Do",                         // 1029
    "Modal_Must",                       // 1030
    "Modal_UsedTo",                     // 1031
    "Modal_To",                         // 1032
    "Modal_Wollen",                     // 1033
    "CASE_Nominative",                  // 1034
    "CASE_Accusative",                  // 1035
    "CASE_Dative",                      // 1036
    "CASE_Genitive",                    // 1037
    "CASE_Undeclined",                  // 1038
    "CASE_FifthForm",                   // 1039
    "CASE_Reflexive",                   // 1040
    "CASE_ObjOfPrep",                   // 1041
    "GEN_Feminine",                     // 1042
    "GEN_Masculine",                    // 1043
    "GEN_Neuter",                       // 1044
    "TNS_Future",                       // 1045
    "TNS_Conditional",                  // 1046
    "FirstPerson",                      // 1047
    "SecondPerson",                     // 1048
    "ThirdPerson",                      // 1049
    "MOOD_Subjunctive",                 // 1050
    "case SX_Direct",                   // 1051
    "case SX_Indirect",                 // 1052
    "case SX_Benefactive",              // 1053
    "case SX_Agent",                    // 1054
    "case SX_Patient",                  // 1055
    "case SX_Dative",                   // 1056
    "case SX_Instument",                // 1057
    "case SX_Locative",                 // 1058
    "case SX_Associative",              // 1059
    "TNS_Gerund",                       // 1060
    "",                                 // 1061
    "TNS_PastParticiple",               // 1062
    "VerbFirst",                        // 1063
    "VerbSecond",                       // 1064
    "VerbLast",                         // 1065
    "case SX_Formal",                   // 1066
    "case SX_Familiar",                 // 1067
    "case SX_FormalPlural",             // 1068
    "case SX_FamiliarPlural",           // 1069
    "Human",                            // 1070
    "NonHuman",                         // 1071
    "case SX_ComparativeLess",          // 1072
    "case SX_SuperlativeLeast",         // 1073
    "case SX_ComparativeEqual",         // 1074
    "case SX_Subject",                  // 1075
    "case SX_PredicateNominative",      // 1076
    "case SX_PredicateAdjective",       // 1077
    "case SX_Time",                     // 1078
    "case SX_Particle",                 // 1079
    "case SX_InfinitiveComplement",     // 1080
    "case SX_ParticipleComplement",     // 1081
    "case SX_BaseComplement",           // 1082
    "case SX_Causative",                // 1083
    "Modal_GoingTo",                    // 1084
    "TemporaryPassive",                 // 1085
    "NonReversiblePassive",             // 1086
    "DirectAudience",                   // 1087
    "IndirectAudience",                 // 1088
    "Yes",                              // 1089
    "No",                               // 1090
    "TNS_Pluperfect",                   // 1091
    "TNS_FutureSubj",                   // 1092
    "TNS_PersInfinitive",               // 1093
    "case SX_InformalSingular",         // 1094
    "case SX_InformalPlural",           // 1095
    "case SX_FormalMasculineSingular",  // 1096
    "case SX_FormalMasculinePlural",    // 1097
    "case SX_FormalFeminineSingular",   // 1098
    "case SX_FormalFemininePlural",     // 1099
    "TNS_AdjFromPresPart",              // 1100
    "TNS_AdjFromPastPart",              // 1101
};

// The forms have a numbering of their own: code 2 is "Singular" here but "Tense" in kAttributes,
// which is why a caller has to pass the kind along with the code. The wording differs from kValues
// too, for example "Comparative" (35) here and "case SX_Comparative" (1013) there, so one table
// cannot stand in for the other. There are no gaps, so an empty answer for this kind means the
// code lies outside 0 to 71.
constexpr const char* kForms[] = {
    "Nominative",           // 0
    "Plural",               // 1
    "Singular",             // 2
    "Possessive",           // 3
    "Accusative",           // 4
    "Dative",               // 5
    "Genitive",             // 6
    "NotDeclined",          // 7
    "SubjectPro",           // 8
    "ObjectPro",            // 9
    "PossPro",              // 10
    "ObjectPrepPro",        // 11
    "DirectPro",            // 12
    "ReflexivePro",         // 13
    "FirstSingular",        // 14
    "SecondSingular",       // 15
    "ThirdSingular",        // 16
    "FirstPlural",          // 17
    "SecondPlural",         // 18
    "ThirdPlural",          // 19
    "PastPart",             // 20
    "PresentPart",          // 21
    "Gerund",               // 22
    "Infinitive",           // 23
    "Future",               // 24
    "Conditional",          // 25
    "Imperfect",            // 26
    "Preterite",            // 27
    "Present",              // 28
    "Imperative",           // 29
    "PresSubj",             // 30
    "PastSubj",             // 31
    "Subjunctive",          // 32
    "Inflected",            // 33
    "NoComparison",         // 34
    "Comparative",          // 35
    "Superlative",          // 36
    "PluralAdj",            // 37
    "MasculineMorph",       // 38
    "FeminineMorph",        // 39
    "Fraction",             // 40
    "IndirectPro",          // 41
    "PastTense",            // 42
    "NeuterMorph",          // 43
    "MasculineNominative",  // 44
    "MasculineAccusative",  // 45
    "MasculineDative",      // 46
    "MasculineGenitive",    // 47
    "FeminineNominative",   // 48
    "FeminineAccusative",   // 49
    "FeminineDative",       // 50
    "FeminineGenitive",     // 51
    "NeuterNominative",     // 52
    "NeuterAccusative",     // 53
    "NeuterDative",         // 54
    "NeuterGenitive",       // 55
    "PluralNominative",     // 56
    "PluralAccusative",     // 57
    "PluralDative",         // 58
    "PluralGenitive",       // 59
    "PluralParticiple",     // 60
    "MasculineParticiple",  // 61
    "FeminineParticiple",   // 62
    "SingularParticiple",   // 63
    "StrongMorph",          // 64
    "WeakMorph",            // 65
    "Pluperfect",           // 66
    "FutureSubj",           // 67
    "PersInfinitive",       // 68
    "AdjFromPresPart",      // 69
    "AdjFromPastPart",      // 70
    "Diminutive",           // 71
};

// The border between the two ranges of kind 1 and also the code of kValues[0]. RuleCodeName both
// compares with it and subtracts it, so the first value code lands on index 0. Codes 79 to 999
// stay below the border, go to kAttributes and run past its end, which makes them empty.
constexpr int32_t kFirstValue = 1000;

// Takes the array by reference so that its length N stays part of the type. The bound therefore
// grows with the table when an entry is added, with no separate count to keep in step; a plain
// pointer parameter would lose the length.
template <size_t N>
CStrDyn Lookup(const char* const (&names)[N], int32_t index) {
    // The sign is tested before the cast, so only non-negative numbers are converted to size_t.
    // With kForms N is 72: 71 passes, 72 gives the empty string, and -1 already stops at the first
    // test.
    if (index < 0 || static_cast<size_t>(index) >= N) return CStrDyn();
    // A gap in the table yields an empty text as well, so a caller cannot tell a code without a
    // name (25) from one out of range (79) by the result.
    return CStrDyn(names[index]);
}

}  // namespace

// Looks at the kind before the code, because the same number means different things in each
// section. With kind 1, code 1013 becomes index 13 of kValues and gives "case SX_Comparative",
// while code 13 gives "Person" from kAttributes. With kind 3, code 13 gives "ReflexivePro".
CStrDyn RuleCodeName(int32_t code, int32_t kind) {
    // The subtraction runs only for codes of 1000 and up, so it can neither overflow nor turn
    // negative. A negative code takes the other branch unchanged and is refused by the sign test
    // in Lookup.
    if (kind == kRuleCodeAttribute)
        return code >= kFirstValue ? Lookup(kValues, code - kFirstValue)
                                   : Lookup(kAttributes, code);
    // Form codes start at 0, so no offset is taken off; a code from the 1000 range passed with
    // this kind is simply out of bounds and comes back empty.
    if (kind == kRuleCodeMorphologyForm) return Lookup(kForms, code);
    // An unknown kind, such as 2, is not an error: the caller gets an empty string and its output
    // shows a blank where the name would be.
    return CStrDyn();
}

}  // namespace MTBase
