// Numbers of the rule language's built-in names.
//
// RuleToken: the grammar token numbers of the rule language: one per
// built-in word or per class of names (the symbol table's), then the
// punctuation and literals that the scanner cuts and the scanner's failure
// token (carried by no name). 320 and 344-346 are unused.
//
// The codes below are stored in compiled procedure images and rule
// databases, so they must never be renumbered. Each is named by its
// rule-language name (a code without one by its trace name, see
// rule_code_names.h); misspellings of the language are kept.
//
// RuleNodeType: what a node's GetNodeType answers. Word and number nodes
//   both answer WordNode; a group node answers its group type (100-153;
//   143 is not assigned).
// RuleAttr: attribute codes 0-80 (25-27 unassigned); 28-31 hold the 1-based
//   index of another node in the root's node list.
// RuleValue: attribute-value codes (1005 and 1061 unassigned). A flag
//   attribute is set when it holds True.
// RuleIntrinsic: operands of the intrinsic call.
// RuleStage: the rule stages the executor runs.
// RuleGlobal: indexes of the root's sentence values.
// RulePunct: punctuation kinds: 1-8 for multi-character and typographic
//   forms, otherwise the character's code as a signed byte (the question
//   mark, 63, has no name).
#pragma once

#include <cstdint>

namespace MTBase {

namespace RuleToken {
// Token numbers run from 258 (Comma) to 361 (OrOr), above the values of a single byte. The numbers
// skipped in this first group are mostly taken by the punctuation group below, such as 264 by
// LeftParen, so check both groups before giving a new token a number. All constants in this header
// are plain int32_t, so the compiler does not notice when a code of one namespace is used in place
// of another's.
inline constexpr int32_t Nil = 259;
inline constexpr int32_t AddPunct = 260;
inline constexpr int32_t AddSourceWord = 261;
inline constexpr int32_t AddTargetWord = 262;
inline constexpr int32_t Value = 263;
// From 14 on, these numbers differ from the indexes of the trace-name table that
// CNodeAddress::Format prints from, so one cannot serve as the other.
inline constexpr int32_t PartOfSpeechName = 265;  // value: part-of-speech number 0-20
inline constexpr int32_t AttributeName = 269;     // value: attribute code
inline constexpr int32_t GlobalVariable = 270;    // value: global-variable number
inline constexpr int32_t Node = 271;
inline constexpr int32_t CurNode = 273;
inline constexpr int32_t ExcludeMorph = 274;
inline constexpr int32_t ExcludeAttr = 275;
inline constexpr int32_t SetAttr = 276;
inline constexpr int32_t RefAttr = 277;
// One token covers two kinds of number. They do not overlap, since stages are 1-8 and value codes
// are 0 or 1000 and above, but the token alone does not tell which was written.
inline constexpr int32_t NamedConstant = 279;  // value: value code or stage number
inline constexpr int32_t AddGroup = 284;
inline constexpr int32_t If = 287;
inline constexpr int32_t Else = 290;
// Two words share the token, so the grammar treats them alike and only the attached value, 0 or 1,
// tells them apart. Several tokens below work in the same way.
inline constexpr int32_t VerbalPhrasal = 291;  // "Verbal" 0, "Phrasal" 1
inline constexpr int32_t Nominal = 292;
inline constexpr int32_t Category = 294;
inline constexpr int32_t InflectionFeature = 297;  // value: feature number 0-71
// The value is a bit position, not a mask: bit 14 stands for the mask 0x4000. LowestSetBitIndex
// makes this conversion for a mask with a single bit.
inline constexpr int32_t DictAttrFlag = 298;       // value: bit number 0-31
inline constexpr int32_t HasAttr = 299;
inline constexpr int32_t IsAttr = 300;
inline constexpr int32_t Source = 301;
inline constexpr int32_t Target = 302;
inline constexpr int32_t CPair = 303;
inline constexpr int32_t Last = 304;
inline constexpr int32_t First = 305;
inline constexpr int32_t Trans = 306;
// This token stands for a name out of RuleNodeType, such as NounPhrase, while NodeType, 323, is a
// token of its own. The pair PunctuationName and PunctType is split in the same manner.
inline constexpr int32_t NodeTypeName = 307;  // value: node-type code
inline constexpr int32_t Child = 308;         // "Child" 2, "PChild" 5
inline constexpr int32_t Parent = 309;
inline constexpr int32_t PunctuationName = 310;  // value: punctuation kind
inline constexpr int32_t DepthTraverse = 312;
inline constexpr int32_t LeftTraverse = 313;
inline constexpr int32_t RightReduce = 314;
inline constexpr int32_t TopTraverse = 315;
inline constexpr int32_t BottomUp = 316;
// Because this is what remains after the built-in names, adding a built-in word takes that word
// away from rule sources that use it as a name of their own.
inline constexpr int32_t Identifier = 317;  // any name not built in; value: the name
inline constexpr int32_t Procedure = 319;   // "Procedure" 0, "REDUCESETXXX" 1
inline constexpr int32_t NodeType = 323;
inline constexpr int32_t PunctType = 324;
inline constexpr int32_t Referents = 325;
inline constexpr int32_t Primary = 326;
inline constexpr int32_t All = 327;
inline constexpr int32_t Guess = 328;
inline constexpr int32_t Disambiguate = 329;
inline constexpr int32_t ObjectEdit = 330;          // "AddParticle" opcode 109, "Delete" 105
// The codes VerbSubject to DOPron have a token apart from AttributeName because what they hold is
// a reference to a node, not a value code.
inline constexpr int32_t ReferenceAttribute = 331;  // value: attribute code 28-31
inline constexpr int32_t IntrinsicFunction = 332;   // value: intrinsic id 300-304
inline constexpr int32_t AddAuxNode = 333;
inline constexpr int32_t AddAux2Node = 334;
inline constexpr int32_t AddAux3Node = 335;
inline constexpr int32_t AddStringNode = 336;
inline constexpr int32_t As = 337;
inline constexpr int32_t AgreesWith = 338;
inline constexpr int32_t IsParticleOf = 339;
inline constexpr int32_t AddSubjectPPro = 340;
inline constexpr int32_t CallKeyedRules = 341;
inline constexpr int32_t VerbFrame = 342;        // "VERBFRAME", "VerbFrame"
// These values are not RuleNodeType codes, although the numbers occur there with other meanings:
// 102 is NounBar, 110 is Object and 101 is Determiner.
inline constexpr int32_t VerbFrameObject = 343;  // "Obj" 102, "Adv" 110, "Particle" 101
inline constexpr int32_t AddObj = 347;           // opcode 97
inline constexpr int32_t Make = 348;             // "Make" opcode 96, "MakeAdverb" 111
inline constexpr int32_t ChangeWord = 349;
inline constexpr int32_t CombineParticle = 350;
inline constexpr int32_t ReduceSet = 351;
inline constexpr int32_t SetPrimary = 352;
inline constexpr int32_t AddSecondary = 353;
inline constexpr int32_t VerbAction = 354;
inline constexpr int32_t Stage = 356;
inline constexpr int32_t Keys = 357;
inline constexpr int32_t Traverse = 358;  // "Traverse", "Traversal"
inline constexpr int32_t Print = 359;     // "print"

// Punctuation, literals and the scanner's failure, cut by the scanner.
inline constexpr int32_t Comma = 258;
inline constexpr int32_t LeftParen = 264;
inline constexpr int32_t Plus = 266;
inline constexpr int32_t String = 267;  // a string literal; value: its text
inline constexpr int32_t RightParen = 268;
inline constexpr int32_t Dot = 272;
// The operators =, == and ==> begin alike, so the scanner has to prefer the longest form. Taking =
// first would cut == into two Assign tokens instead of one Equal.
inline constexpr int32_t Assign = 278;              // =
// An alias, not a further token: a number literal and a named constant look the same to the
// grammar, so a literal 2 and AnalysisStage arrive as the same token with the same number. A
// switch cannot list both names, as the case labels would be duplicates.
inline constexpr int32_t Constant = NamedConstant;  // also a number literal
inline constexpr int32_t Greater = 280;
inline constexpr int32_t LeftBracket = 281;
inline constexpr int32_t RightBracket = 282;
inline constexpr int32_t Less = 283;
inline constexpr int32_t Slash = 285;
inline constexpr int32_t Backslash = 286;
inline constexpr int32_t LeftBrace = 288;
inline constexpr int32_t RightBrace = 289;
inline constexpr int32_t Equal = 293;     // ==
inline constexpr int32_t NotEqual = 295;  // !=
inline constexpr int32_t Colon = 296;
inline constexpr int32_t Not = 311;  // !
inline constexpr int32_t Semicolon = 318;
inline constexpr int32_t Arrow = 321;          // ==>
inline constexpr int32_t CategoryValue = 322;  // produced by nothing
// The number lies between VerbAction, 354, and Stage, 356, so a range test over the built-in words
// would include the failure token.
inline constexpr int32_t ScannerFailure = 355;
inline constexpr int32_t AndAnd = 360;  // &&
inline constexpr int32_t OrOr = 361;    // ||
}  // namespace RuleToken

namespace RuleNodeType {
// Codes below 100 are single nodes and the root; group types start at 100. Within the low range,
// 51 is not assigned.
inline constexpr int32_t WordNode = 50;
inline constexpr int32_t PunctNode = 52;
inline constexpr int32_t Start = 53;
inline constexpr int32_t End = 54;
inline constexpr int32_t Root = 55;
// StringNode and AuxNode have no trace name, so RuleNodeTypeName prints both as "Unknown", the
// same text as for an invalid code.
inline constexpr int32_t StringNode = 56;
inline constexpr int32_t AuxNode = 57;
inline constexpr int32_t NounPhrase = 100;
inline constexpr int32_t Determiner = 101;
inline constexpr int32_t NounBar = 102;
inline constexpr int32_t NounTheta = 103;
inline constexpr int32_t AdjectivePhrase = 104;
inline constexpr int32_t AdjectiveBar = 105;
inline constexpr int32_t DeterminerBar = 106;
inline constexpr int32_t Statement = 107;
inline constexpr int32_t VerbBar = 108;
inline constexpr int32_t VerbPhrase = 109;
inline constexpr int32_t Object = 110;
inline constexpr int32_t Subject = 111;
inline constexpr int32_t DirectObject = 112;
inline constexpr int32_t IndirectObject = 113;
inline constexpr int32_t PrepositionPhrase = 114;
inline constexpr int32_t AdverbPhrase = 115;
inline constexpr int32_t CardinalTheta = 116;
inline constexpr int32_t RelativeBar = 117;
inline constexpr int32_t PredicateNominative = 118;
inline constexpr int32_t PredicateAdjective = 119;
inline constexpr int32_t RelativeClause = 120;
inline constexpr int32_t SubordinateClause = 121;
inline constexpr int32_t VerbPrepPhrase = 122;
inline constexpr int32_t EmbeddedClause = 123;
inline constexpr int32_t StatementAdverb = 124;
inline constexpr int32_t ComparativeAdjective = 125;
inline constexpr int32_t ComparativeAdverb = 126;
inline constexpr int32_t ComparativeNoun = 127;
inline constexpr int32_t EquativeAdjective = 128;
inline constexpr int32_t EquativeAdverb = 129;
inline constexpr int32_t EquativeNoun = 130;
inline constexpr int32_t NounComplex = 131;
// The reserved types are assigned codes with trace names of their own, "Reserve1" to "Reserve9",
// so 132-140 are not free for new types.
inline constexpr int32_t Reserve1 = 132;
inline constexpr int32_t Reserve2 = 133;
inline constexpr int32_t Reserve3 = 134;
inline constexpr int32_t Reserve4 = 135;
inline constexpr int32_t Reserve5 = 136;
inline constexpr int32_t Reserve6 = 137;
inline constexpr int32_t Reserve7 = 138;
inline constexpr int32_t Reserve8 = 139;
inline constexpr int32_t Reserve9 = 140;
// The trace prints "Particle" without the suffix, which is also the trace name of attribute 19.
inline constexpr int32_t ParticleNode = 141;
inline constexpr int32_t DeterminerPhrase = 142;
// The sequence resumes at 144 after the hole at 143, so a loop or table over the group types must
// allow for one code without a type.
inline constexpr int32_t QuantifierPhrase = 144;
inline constexpr int32_t QuantifierBar = 145;
inline constexpr int32_t GerundPhrase = 146;
inline constexpr int32_t ParticiplePhrase = 147;
inline constexpr int32_t InfinitivePhrase = 148;
inline constexpr int32_t AdverbGroup = 149;
inline constexpr int32_t PrepositionBar = 150;
inline constexpr int32_t SubordinateBar = 151;
inline constexpr int32_t InterrogativeBar = 152;
// The highest group type. A type added after it prints as "Unknown" until the trace names include
// it, and the full listing in rule_code_names_test.cpp has to grow with it.
inline constexpr int32_t IntensifierBar = 153;
}  // namespace RuleNodeType

namespace RuleAttr {
// Zero is a real attribute code, so it cannot double as a marker for "no attribute", and a truth
// test on a code would miss Word.
inline constexpr int32_t Word = 0;
inline constexpr int32_t TargetWord = 1;
inline constexpr int32_t Tense = 2;
inline constexpr int32_t Number = 3;
inline constexpr int32_t Mood = 4;
inline constexpr int32_t Perfect = 5;
inline constexpr int32_t Negative = 6;
inline constexpr int32_t Hidden = 7;
inline constexpr int32_t Voice = 8;
inline constexpr int32_t MorphologyDone = 9;
inline constexpr int32_t Capitalized = 10;
inline constexpr int32_t AllCaps = 11;
inline constexpr int32_t Comparison = 12;
inline constexpr int32_t Person = 13;
inline constexpr int32_t IsPossessive = 14;
inline constexpr int32_t Strength = 15;
inline constexpr int32_t Modal = 16;
inline constexpr int32_t Progressive = 17;
inline constexpr int32_t Question = 18;
// Named Particle2 here but printed as "Particle" in traces; search for both spellings when
// following this attribute.
inline constexpr int32_t Particle2 = 19;
inline constexpr int32_t Aux = 20;
inline constexpr int32_t Aux2 = 21;
inline constexpr int32_t Aux3 = 22;
inline constexpr int32_t Case = 23;
inline constexpr int32_t Gender = 24;
// For 28-31 the stored number is a position, not a RuleValue code. Counting from 1, a stored 3
// means the third node, which is element 2 of a zero-based array. Anything that inserts, removes
// or reorders nodes in that list has to keep these numbers in step.
inline constexpr int32_t VerbSubject = 28;
inline constexpr int32_t AgreeWith = 29;
inline constexpr int32_t IDOPron = 30;
inline constexpr int32_t DOPron = 31;
inline constexpr int32_t ObjectType = 32;
inline constexpr int32_t ObjectPrep = 33;
// The six codes go by person, with singular before plural: 34 + 2 * (person - 1), plus 1 for
// plural. Second person plural is 34 + 2 + 1 = 37. A code put between them would break this
// pattern.
inline constexpr int32_t CWFirstSingular = 34;
inline constexpr int32_t CWFirstPlural = 35;
inline constexpr int32_t CWSecondSingular = 36;
inline constexpr int32_t CWSecondPlural = 37;
inline constexpr int32_t CWThirdSingular = 38;
inline constexpr int32_t CWThirdPlural = 39;
inline constexpr int32_t TrailingWords = 40;
inline constexpr int32_t VerbOrder = 41;
inline constexpr int32_t Existential = 42;
inline constexpr int32_t NegationForm = 43;
inline constexpr int32_t SpecialPronoun = 44;
inline constexpr int32_t SupplementId = 45;
// The attribute is HumanFlag, while Human is one of the RuleValue codes, 1070. Both print as
// "Human", so a trace line has to be read by its position.
inline constexpr int32_t HumanFlag = 46;
// The four antecedent codes parallel Person 13, Number 3, Gender 24 and HumanFlag 46, but at no
// constant distance, so a conversion between the two sets needs a mapping, not an addition.
inline constexpr int32_t AntecedentPerson = 47;
inline constexpr int32_t AntecedentNumber = 48;
inline constexpr int32_t AntecedentGender = 49;
inline constexpr int32_t AntecedentHuman = 50;
inline constexpr int32_t PreventLexical = 51;
// Not the code after Modal, which is 16; 17 is Progressive. Aux2 and Aux3 do follow Aux directly,
// so stepping by one works for the auxiliaries but not for the modals.
inline constexpr int32_t Modal2 = 52;
inline constexpr int32_t Parenthetical = 53;
inline constexpr int32_t QuoteMark = 54;
inline constexpr int32_t FormatData = 55;
inline constexpr int32_t VerbReflexive = 56;
inline constexpr int32_t PrecedingWords = 57;
inline constexpr int32_t Partitive = 58;
inline constexpr int32_t AddressFamiliar = 59;
inline constexpr int32_t UnknownWord = 60;
inline constexpr int32_t LiteralWord = 61;
inline constexpr int32_t SynthOrdinal = 62;
inline constexpr int32_t SynthHour = 63;
inline constexpr int32_t IsFromCompound = 64;
inline constexpr int32_t FromContraction = 65;
inline constexpr int32_t IsFromPhrase = 66;
inline constexpr int32_t DontTranslate = 67;
// In the three Begin/End pairs, 68/69, 70/71 and 79/80, the end code is the begin code plus 1.
inline constexpr int32_t BeginPhrasal = 68;
inline constexpr int32_t EndPhrasal = 69;
inline constexpr int32_t BeginCompound = 70;
inline constexpr int32_t EndCompound = 71;
inline constexpr int32_t NoSecAux = 72;
inline constexpr int32_t ForceSecAux = 73;
inline constexpr int32_t Marker1 = 74;
inline constexpr int32_t Marker2 = 75;
inline constexpr int32_t Marker3 = 76;
inline constexpr int32_t LowerCaseInHeadline = 77;
inline constexpr int32_t PreventNewSp = 78;
inline constexpr int32_t BeginAngleBrackets = 79;
// The highest attribute code; with 0 counted, a table indexed directly by attribute code needs 81
// entries, including the unassigned 25-27.
inline constexpr int32_t EndAngleBrackets = 80;
}  // namespace RuleAttr

namespace RuleValue {
inline constexpr int32_t None = 0;
// Values start at 1000, clear of the attribute codes and node types. The engine language codes
// 1000-1005 use the same numbers, so 1000 is either TNS_Present or English depending on what holds
// it.
inline constexpr int32_t TNS_Present = 1000;
inline constexpr int32_t TNS_Infinitive = 1001;
inline constexpr int32_t TNS_PastTense = 1002;
inline constexpr int32_t TNS_Preterite = 1003;
inline constexpr int32_t TNS_Imperfect = 1004;
inline constexpr int32_t MOOD_Imperative = 1006;
inline constexpr int32_t MOOD_Indicative = 1007;
// True and False are both nonzero, so a flag has to be compared with True, 1008. Testing the
// stored number for nonzero would take False, 1009, as set.
inline constexpr int32_t True = 1008;
inline constexpr int32_t False = 1009;
inline constexpr int32_t ActiveVoice = 1010;
inline constexpr int32_t PassiveVoice = 1011;
inline constexpr int32_t TruePassiveVoice = 1012;
// The two degrees print without their prefix, unlike the later SX_ComparativeLess,
// SX_SuperlativeLeast and SX_ComparativeEqual, which keep it.
inline constexpr int32_t SX_Comparative = 1013;
inline constexpr int32_t SX_Superlative = 1014;
inline constexpr int32_t NUM_Singular = 1015;
inline constexpr int32_t NUM_Plural = 1016;
inline constexpr int32_t Weak = 1017;
inline constexpr int32_t Mixed = 1018;
inline constexpr int32_t Strong = 1019;
// The modals run from 1020 to 1033, but Modal_GoingTo is 1084, so a range test over this run
// misses it.
inline constexpr int32_t Modal_Be = 1020;
inline constexpr int32_t Modal_Have = 1021;
inline constexpr int32_t Modal_Will = 1022;
inline constexpr int32_t Modal_Would = 1023;
inline constexpr int32_t Modal_Should = 1024;
inline constexpr int32_t Modal_Might = 1025;
inline constexpr int32_t Modal_May = 1026;
inline constexpr int32_t Modal_Can = 1027;
inline constexpr int32_t Modal_Could = 1028;
inline constexpr int32_t Modal_Do = 1029;
inline constexpr int32_t Modal_Must = 1030;
inline constexpr int32_t Modal_UsedTo = 1031;
inline constexpr int32_t Modal_To = 1032;
inline constexpr int32_t Modal_Wollen = 1033;
inline constexpr int32_t CASE_Nominative = 1034;
inline constexpr int32_t CASE_Accusative = 1035;
inline constexpr int32_t CASE_Dative = 1036;
inline constexpr int32_t CASE_Genitive = 1037;
inline constexpr int32_t CASE_Undeclined = 1038;
inline constexpr int32_t CASE_FifthForm = 1039;
inline constexpr int32_t CASE_Reflexive = 1040;
inline constexpr int32_t CASE_ObjOfPrep = 1041;
inline constexpr int32_t GEN_Feminine = 1042;
inline constexpr int32_t GEN_Masculine = 1043;
inline constexpr int32_t GEN_Neuter = 1044;
// Tenses are scattered: 1000-1004, 1045, 1046, 1060, 1062, 1091-1093, 1100 and 1101. Test for them
// one by one or by these groups, since a single range would take in moods, modals and cases.
inline constexpr int32_t TNS_Future = 1045;
inline constexpr int32_t TNS_Conditional = 1046;
// The persons are consecutive, so person n is 1046 + n; the third person gives 1049.
inline constexpr int32_t FirstPerson = 1047;
inline constexpr int32_t SecondPerson = 1048;
inline constexpr int32_t ThirdPerson = 1049;
// The third mood lies far from MOOD_Imperative and MOOD_Indicative, 1006 and 1007, so a mood test
// needs this code as well as that pair.
inline constexpr int32_t MOOD_Subjunctive = 1050;
inline constexpr int32_t SX_Direct = 1051;
inline constexpr int32_t SX_Indirect = 1052;
inline constexpr int32_t SX_Benefactive = 1053;
inline constexpr int32_t SX_Agent = 1054;
inline constexpr int32_t SX_Patient = 1055;
inline constexpr int32_t SX_Dative = 1056;
inline constexpr int32_t SX_Instument = 1057;
inline constexpr int32_t SX_Locative = 1058;
inline constexpr int32_t SX_Associative = 1059;
inline constexpr int32_t TNS_Gerund = 1060;
inline constexpr int32_t TNS_PastParticiple = 1062;
inline constexpr int32_t VerbFirst = 1063;
inline constexpr int32_t VerbSecond = 1064;
inline constexpr int32_t VerbLast = 1065;
// The address forms come in two sets: 1066-1069 here, and 1094-1099, which split the formal ones
// by gender and number. Code that handles one set does not cover the other.
inline constexpr int32_t SX_Formal = 1066;
inline constexpr int32_t SX_Familiar = 1067;
inline constexpr int32_t SX_FormalPlural = 1068;
inline constexpr int32_t SX_FamiliarPlural = 1069;
inline constexpr int32_t Human = 1070;
inline constexpr int32_t NonHuman = 1071;
inline constexpr int32_t SX_ComparativeLess = 1072;
inline constexpr int32_t SX_SuperlativeLeast = 1073;
inline constexpr int32_t SX_ComparativeEqual = 1074;
inline constexpr int32_t SX_Subject = 1075;
inline constexpr int32_t SX_PredicateNominative = 1076;
inline constexpr int32_t SX_PredicateAdjective = 1077;
inline constexpr int32_t SX_Time = 1078;
inline constexpr int32_t SX_Particle = 1079;
inline constexpr int32_t SX_InfinitiveComplement = 1080;
inline constexpr int32_t SX_ParticipleComplement = 1081;
inline constexpr int32_t SX_BaseComplement = 1082;
inline constexpr int32_t SX_Causative = 1083;
inline constexpr int32_t Modal_GoingTo = 1084;
inline constexpr int32_t TemporaryPassive = 1085;
inline constexpr int32_t NonReversiblePassive = 1086;
inline constexpr int32_t DirectAudience = 1087;
inline constexpr int32_t IndirectAudience = 1088;
// Yes and No are codes apart from True and False. An attribute holding Yes, 1089, is not set in
// the sense of a flag, which requires 1008.
inline constexpr int32_t Yes = 1089;
inline constexpr int32_t No = 1090;
inline constexpr int32_t TNS_Pluperfect = 1091;
inline constexpr int32_t TNS_FutureSubj = 1092;
inline constexpr int32_t TNS_PersInfinitive = 1093;
inline constexpr int32_t SX_InformalSingular = 1094;
inline constexpr int32_t SX_InformalPlural = 1095;
inline constexpr int32_t SX_FormalMasculineSingular = 1096;
inline constexpr int32_t SX_FormalMasculinePlural = 1097;
inline constexpr int32_t SX_FormalFeminineSingular = 1098;
inline constexpr int32_t SX_FormalFemininePlural = 1099;
inline constexpr int32_t TNS_AdjFromPresPart = 1100;
inline constexpr int32_t TNS_AdjFromPastPart = 1101;
}  // namespace RuleValue

namespace RulePunct {
// The kind is negative because the byte is read as signed: 0xA6 is 166, and 166 - 256 = -90.
// Reading the character as unsigned gives 166, which matches no constant here.
inline constexpr int32_t P_Or = -90;
// Kinds 1-8 lie below the printable characters, which start at 32, so they cannot collide with the
// kinds taken from character codes.
inline constexpr int32_t Ellipsis = 1;
inline constexpr int32_t DoubleDash = 2;
inline constexpr int32_t LQuote = 3;
inline constexpr int32_t RQuote = 4;
inline constexpr int32_t LLQuote = 5;
inline constexpr int32_t RRQuote = 6;
// Hyphen, 7, and Dash, 45, are different kinds; the plain ASCII "-" has the code 45 and so is
// Dash. In the same way the ASCII quotation marks are Quote and Apostrophe, not the kinds 3-6.
inline constexpr int32_t Hyphen = 7;
inline constexpr int32_t P_Euro = 8;
inline constexpr int32_t Exclamation = 33;
inline constexpr int32_t Quote = 34;
inline constexpr int32_t P_Pound = 35;
inline constexpr int32_t P_Dollar = 36;
inline constexpr int32_t Percent = 37;
inline constexpr int32_t P_Ampersand = 38;
inline constexpr int32_t Apostrophe = 39;
inline constexpr int32_t LParen = 40;
inline constexpr int32_t RParen = 41;
inline constexpr int32_t P_Asterisk = 42;
inline constexpr int32_t P_Plus = 43;
inline constexpr int32_t Comma = 44;
inline constexpr int32_t Dash = 45;
inline constexpr int32_t Period = 46;
inline constexpr int32_t Slash = 47;
// The jump from 47 to 58 is where ASCII has the digits, which are not punctuation.
inline constexpr int32_t Colon = 58;
inline constexpr int32_t SemiColon = 59;
inline constexpr int32_t P_LessThan = 60;
inline constexpr int32_t P_GreaterThan = 62;
inline constexpr int32_t P_At = 64;
inline constexpr int32_t P_LeftBracket = 91;
inline constexpr int32_t BackSlash = 92;
inline constexpr int32_t P_RightBracket = 93;
inline constexpr int32_t P_Circumflex = 94;
inline constexpr int32_t P_LeftTick = 96;
inline constexpr int32_t P_LeftBrace = 123;
inline constexpr int32_t P_Bar = 124;
inline constexpr int32_t P_RightBrace = 125;
inline constexpr int32_t P_Tilde = 126;
}  // namespace RulePunct

namespace RuleIntrinsic {
// Intrinsic ids share their numbers with tokens: 300 is also RuleToken::IsAttr and 301 is Source.
// The id is the value that goes with the token IntrinsicFunction, never the token itself.
inline constexpr int32_t InflectWord = 300;
inline constexpr int32_t InflectVerb = 301;
inline constexpr int32_t ClassifyNP = 302;
inline constexpr int32_t CheckAntecedent = 303;
inline constexpr int32_t CheckVerbAntecedent = 304;
}  // namespace RuleIntrinsic

namespace RuleStage {
// Stages count from 1, so 0 names no stage. In rule sources a stage name arrives as the token
// NamedConstant with this number as its value.
inline constexpr int32_t DisambiguationStage = 1;
inline constexpr int32_t AnalysisStage = 2;
inline constexpr int32_t SourceTreeStage = 3;
inline constexpr int32_t FinalStage = 4;
inline constexpr int32_t PronounStage = 5;
inline constexpr int32_t LexicalRules = 6;
inline constexpr int32_t PostFrameStage = 7;
inline constexpr int32_t VerbFrameStage = 8;
}  // namespace RuleStage

// Numbers of the root's sentence values (kRootValueCount of them); 11 and
// 16-31 have no name.
namespace RuleGlobal {
// These are indexes from 0, not attribute codes: Parenthetical is 8 here, while
// RuleAttr::Parenthetical is 53.
inline constexpr int32_t IsQuestion = 0;
inline constexpr int32_t EndPunctuation = 1;
inline constexpr int32_t FirstWordCaps = 2;
inline constexpr int32_t SourceLanguage = 3;
inline constexpr int32_t TargetLanguage = 4;
inline constexpr int32_t AddressType = 5;
inline constexpr int32_t AuthorGender = 6;
inline constexpr int32_t Audience = 7;
inline constexpr int32_t Parenthetical = 8;
inline constexpr int32_t VariantSpelling = 9;
// The variables are not consecutive, because 11 lies unnamed between Var1 and Var2. From Var2 on
// the index is the variable's number plus 10, so Var5 is 15, but Var1 is 10 and not 11.
inline constexpr int32_t Var1 = 10;
inline constexpr int32_t Var2 = 12;
inline constexpr int32_t Var3 = 13;
inline constexpr int32_t Var4 = 14;
inline constexpr int32_t Var5 = 15;
}  // namespace RuleGlobal

}  // namespace MTBase
