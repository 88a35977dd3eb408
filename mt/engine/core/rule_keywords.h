// Numbers of the rule language's built-in names.
//
// RuleToken: the grammar token numbers of the rule-language symbol table,
// one per built-in word or per class of names. Token numbers 264, 266-268,
// 272, 278, 280-283, 285, 286, 288, 289, 293, 295, 296, 311, 318, 320-322,
// 344-346 and 355 are carried by no built-in name.
//
// RuleAttr and RuleValue: attribute codes and attribute-value codes, under
// their rule-language names. They are stored in compiled procedure images
// and rule databases, so they must never be renumbered.
#pragma once

#include <cstdint>

namespace MTBase {

namespace RuleToken {
inline constexpr int32_t Nil = 259;
inline constexpr int32_t AddPunct = 260;
inline constexpr int32_t AddSourceWord = 261;
inline constexpr int32_t AddTargetWord = 262;
inline constexpr int32_t Value = 263;
inline constexpr int32_t PartOfSpeechName = 265;  // value: part-of-speech number 0-20
inline constexpr int32_t AttributeName = 269;     // value: attribute code
inline constexpr int32_t GlobalVariable = 270;    // value: global-variable number
inline constexpr int32_t Node = 271;
inline constexpr int32_t CurNode = 273;
inline constexpr int32_t ExcludeMorph = 274;
inline constexpr int32_t ExcludeAttr = 275;
inline constexpr int32_t SetAttr = 276;
inline constexpr int32_t RefAttr = 277;
inline constexpr int32_t NamedConstant = 279;  // value: value code or stage number
inline constexpr int32_t AddGroup = 284;
inline constexpr int32_t If = 287;
inline constexpr int32_t Else = 290;
inline constexpr int32_t VerbalPhrasal = 291;  // "Verbal" 0, "Phrasal" 1
inline constexpr int32_t Nominal = 292;
inline constexpr int32_t Category = 294;
inline constexpr int32_t InflectionFeature = 297;  // value: feature number 0-71
inline constexpr int32_t DictAttrFlag = 298;       // value: bit number 0-31
inline constexpr int32_t HasAttr = 299;
inline constexpr int32_t IsAttr = 300;
inline constexpr int32_t Source = 301;
inline constexpr int32_t Target = 302;
inline constexpr int32_t CPair = 303;
inline constexpr int32_t Last = 304;
inline constexpr int32_t First = 305;
inline constexpr int32_t Trans = 306;
inline constexpr int32_t NodeTypeName = 307;  // value: node-type code
inline constexpr int32_t Child = 308;         // "Child" 2, "PChild" 5
inline constexpr int32_t Parent = 309;
inline constexpr int32_t PunctuationName = 310;  // value: punctuation kind
inline constexpr int32_t DepthTraverse = 312;
inline constexpr int32_t LeftTraverse = 313;
inline constexpr int32_t RightReduce = 314;
inline constexpr int32_t TopTraverse = 315;
inline constexpr int32_t BottomUp = 316;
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
}  // namespace RuleToken

namespace RuleAttr {
inline constexpr int32_t TargetWord = 1;
inline constexpr int32_t Tense = 2;
inline constexpr int32_t Number = 3;
inline constexpr int32_t Mood = 4;
inline constexpr int32_t Perfect = 5;
inline constexpr int32_t Voice = 8;
inline constexpr int32_t MorphologyDone = 9;
inline constexpr int32_t Person = 13;
inline constexpr int32_t Case = 23;
inline constexpr int32_t Gender = 24;
inline constexpr int32_t CWFirstSingular = 34;
inline constexpr int32_t CWFirstPlural = 35;
inline constexpr int32_t CWSecondSingular = 36;
inline constexpr int32_t CWSecondPlural = 37;
inline constexpr int32_t CWThirdSingular = 38;
inline constexpr int32_t CWThirdPlural = 39;
inline constexpr int32_t TrailingWords = 40;
inline constexpr int32_t HumanFlag = 46;
inline constexpr int32_t AntecedentPerson = 47;
inline constexpr int32_t AntecedentNumber = 48;
inline constexpr int32_t AntecedentGender = 49;
inline constexpr int32_t AntecedentHuman = 50;
inline constexpr int32_t Modal2 = 52;
inline constexpr int32_t VerbReflexive = 56;
inline constexpr int32_t UnknownWord = 60;
}  // namespace RuleAttr

namespace RuleValue {
inline constexpr int32_t True = 1008;
inline constexpr int32_t False = 1009;
inline constexpr int32_t NUM_Singular = 1015;
inline constexpr int32_t NUM_Plural = 1016;
inline constexpr int32_t CASE_Nominative = 1034;
inline constexpr int32_t CASE_Accusative = 1035;
inline constexpr int32_t CASE_ObjOfPrep = 1041;
inline constexpr int32_t GEN_Feminine = 1042;
inline constexpr int32_t GEN_Masculine = 1043;
inline constexpr int32_t GEN_Neuter = 1044;
inline constexpr int32_t FirstPerson = 1047;
inline constexpr int32_t SecondPerson = 1048;
inline constexpr int32_t ThirdPerson = 1049;
inline constexpr int32_t Human = 1070;
inline constexpr int32_t NonHuman = 1071;
}  // namespace RuleValue

}  // namespace MTBase
