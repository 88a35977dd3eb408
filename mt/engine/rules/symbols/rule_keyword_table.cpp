/*
 * Fills the symbol table behind RuleSymbolTable() with the built-in names of the rule language, so
 * that looking one up yields a token and a number. Constant arrays hold the fixed names;
 * part-of-speech texts and the trace names of node types, attributes and values are fetched by
 * code and merged with a few renamings. InitRuleKeywordTable runs the groups behind a once flag,
 * and each registration ends in Define, where a later equal name overwrites the earlier one. The
 * order of the groups and of the steps inside the loops is therefore part of the result.
 */
#include "mt/engine/rules/symbols/rule_keyword_table.h"

#include <cstdint>
#include <iterator>

#include "mt/engine/core/lowest_set_bit.h"
#include "mt/engine/core/rule_code_names.h"
#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/dictionary/attributes/name_table_texts.h"
#include "mt/engine/rules/symbols/rule_symbol_table.h"

namespace MTBase {
namespace {

// The interface language whose part-of-speech texts name the parts of
// speech in rule sources.
constexpr uint32_t kDefaultUiLanguage = 9;
constexpr int32_t kPartOfSpeechCount = 21;
constexpr int32_t kNonGrammatical = 17;

// Guards InitRuleKeywordTable but does not follow the state of the table: after the symbol table's
// Clear it is still set, and InitRuleKeywordTable brings the names back only once
// ResetRuleKeywordTableOnceFlag has run.
bool g_registered = false;

// Names may share a token. With different numbers, such as Verbal 0 and Phrasal 1, the number
// tells them apart; with the same number, such as Traverse and Traversal, they are synonyms.
struct Keyword {
    const char* name;
    int32_t token;
    int32_t value;
};

struct NamedValue {
    const char* name;
    int32_t value;
};

// VERBFRAME and VerbFrame are two entries because the symbol table compares names exactly. This
// group is registered before the part-of-speech texts, so a text equal to one of these words would
// take its place.
constexpr Keyword kVerbFrameWords[] = {
    {"VERBFRAME", RuleToken::VerbFrame, 0},
    {"VerbFrame", RuleToken::VerbFrame, 0},
    {"Obj", RuleToken::VerbFrameObject, 102},
    {"Adv", RuleToken::VerbFrameObject, 110},
    {"Particle", RuleToken::VerbFrameObject, 101},
    {"AddObj", RuleToken::AddObj, 97},
    {"Make", RuleToken::Make, 96},
    {"MakeAdverb", RuleToken::Make, 111},
    {"AddParticle", RuleToken::ObjectEdit, 109},
    {"Delete", RuleToken::ObjectEdit, 105},
    {"ChangeWord", RuleToken::ChangeWord, 0},
    {"CombineParticle", RuleToken::CombineParticle, 0},
    {"ReduceSet", RuleToken::ReduceSet, 0},
    {"SetPrimary", RuleToken::SetPrimary, 0},
    {"AddSecondary", RuleToken::AddSecondary, 0},
    {"VerbAction", RuleToken::VerbAction, 0},
    {"AddGroup", RuleToken::AddGroup, 0},
    {"AddTargetWord", RuleToken::AddTargetWord, 0},
    {"AddPunct", RuleToken::AddPunct, 0},
    {"AddSourceWord", RuleToken::AddSourceWord, 0},
};

constexpr Keyword kStructuralWords[] = {
    {"Node", RuleToken::Node, 0},
    {"CurNode", RuleToken::CurNode, 0},
    {"ExcludeMorph", RuleToken::ExcludeMorph, 0},
    {"ExcludeAttr", RuleToken::ExcludeAttr, 0},
    {"SetAttr", RuleToken::SetAttr, 0},
    {"RefAttr", RuleToken::RefAttr, 0},
    {"if", RuleToken::If, 0},
    {"else", RuleToken::Else, 0},
    {"Verbal", RuleToken::VerbalPhrasal, 0},
    {"Phrasal", RuleToken::VerbalPhrasal, 1},
    {"Nominal", RuleToken::Nominal, 0},
    {"Category", RuleToken::Category, 0},
    {"HasAttr", RuleToken::HasAttr, 0},
    {"IsAttr", RuleToken::IsAttr, 0},
    {"Source", RuleToken::Source, 0},
    {"Target", RuleToken::Target, 0},
    {"CPair", RuleToken::CPair, 0},
    {"Last", RuleToken::Last, 0},
    {"First", RuleToken::First, 0},
    {"Trans", RuleToken::Trans, 0},
    {"Child", RuleToken::Child, 2},
    {"PChild", RuleToken::Child, 5},
    {"Parent", RuleToken::Parent, 0},
    {"DepthTraverse", RuleToken::DepthTraverse, 0},
    {"LeftTraverse", RuleToken::LeftTraverse, 0},
    {"RightReduce", RuleToken::RightReduce, 0},
    {"TopTraverse", RuleToken::TopTraverse, 0},
    {"BottomUp", RuleToken::BottomUp, 0},
    {"Procedure", RuleToken::Procedure, 0},
    {"REDUCESETXXX", RuleToken::Procedure, 1},
    {"NodeType", RuleToken::NodeType, 0},
    {"PunctType", RuleToken::PunctType, 0},
    {"ALL", RuleToken::All, 0},
    {"Value", RuleToken::Value, 0},
    {"print", RuleToken::Print, 0},
    {"AddAuxNode", RuleToken::AddAuxNode, 0},
    {"AddAux2Node", RuleToken::AddAux2Node, 0},
    {"AddAux3Node", RuleToken::AddAux3Node, 0},
    {"AddStringNode", RuleToken::AddStringNode, 0},
    {"As", RuleToken::As, 0},
    {"AgreesWith", RuleToken::AgreesWith, 0},
    {"IsParticleOf", RuleToken::IsParticleOf, 0},
    {"AddSubjectPPro", RuleToken::AddSubjectPPro, 0},
};

// Node types without a group trace name, and the group that the rule
// language names differently from its trace.
constexpr NamedValue kNodeTypes[] = {
    {"WordNode", 50},   {"PunctNode", 52}, {"Start", 53},         {"End", 54},
    {"StringNode", 56}, {"AuxNode", 57},   {"ParticleNode", 141},
};
// The group types are walked as a full range with both ends included, so widening it makes
// DefineNodeTypes ask RuleNodeTypeName for each added code.
constexpr int32_t kFirstGroupType = 100;
constexpr int32_t kLastGroupType = 153;
constexpr int32_t kUnnamedGroupType = 143;
constexpr int32_t kParticleGroupType = 141;

constexpr Keyword kMiddleWords[] = {
    {"InflectWord", RuleToken::IntrinsicFunction, 300},
    {"InflectVerb", RuleToken::IntrinsicFunction, 301},
    {"ClassifyNP", RuleToken::IntrinsicFunction, 302},
    {"CheckAntecedent", RuleToken::IntrinsicFunction, 303},
    {"CheckVerbAntecedent", RuleToken::IntrinsicFunction, 304},
    {"Keys", RuleToken::Keys, 0},
    {"Stage", RuleToken::Stage, 0},
    {"Traverse", RuleToken::Traverse, 0},
    {"Traversal", RuleToken::Traverse, 0},
    {"CallKeyedRules", RuleToken::CallKeyedRules, 0},
    {"DisambiguationStage", RuleToken::NamedConstant, 1},
    {"AnalysisStage", RuleToken::NamedConstant, 2},
    {"SourceTreeStage", RuleToken::NamedConstant, 3},
    {"FinalStage", RuleToken::NamedConstant, 4},
    {"PronounStage", RuleToken::NamedConstant, 5},
    {"LexicalRules", RuleToken::NamedConstant, 6},
    {"PostFrameStage", RuleToken::NamedConstant, 7},
    {"VerbFrameStage", RuleToken::NamedConstant, 8},
    {"Referents", RuleToken::Referents, 0},
    {"Primary", RuleToken::Primary, 0},
    {"Nil", RuleToken::Nil, 0},
    {"Guess", RuleToken::Guess, 0},
    {"Disambiguate", RuleToken::Disambiguate, 0},
};

// Most marks are stored as their ASCII code, for example Comma as 44 and P_Tilde as 126. Marks
// without an ASCII code of their own use 1 to 8, and P_Or is negative, so no two names here share
// a number.
constexpr NamedValue kPunctuation[] = {
    {"Comma", 44},         {"Quote", 34},          {"Period", 46},        {"Percent", 37},
    {"Ellipsis", 1},       {"SemiColon", 59},      {"Colon", 58},         {"Dash", 45},
    {"LParen", 40},        {"RParen", 41},         {"DoubleDash", 2},     {"Exclamation", 33},
    {"Question", 63},      {"Slash", 47},          {"BackSlash", 92},     {"P_Pound", 35},
    {"P_Dollar", 36},      {"P_Euro", 8},          {"P_Ampersand", 38},   {"P_Asterisk", 42},
    {"P_Plus", 43},        {"P_LessThan", 60},     {"P_GreaterThan", 62}, {"P_At", 64},
    {"P_LeftBracket", 91}, {"P_RightBracket", 93}, {"P_Circumflex", 94},  {"P_LeftTick", 96},
    {"P_LeftBrace", 123},  {"P_RightBrace", 125},  {"P_Bar", 124},        {"P_Tilde", 126},
    {"P_Or", -90},         {"Hyphen", 7},          {"LQuote", 3},         {"RQuote", 4},
    {"LLQuote", 5},        {"RRQuote", 6},         {"Apostrophe", 39},
};

// The numbers 0 to 71 each occur once although the list is not sorted, so a new feature needs a
// number outside that range to stay distinct. The position in the list carries no meaning.
constexpr NamedValue kInflectionFeatures[] = {
    {"Nominative", 0},
    {"Plural", 1},
    {"Singular", 2},
    {"Possessive", 3},
    {"Accusative", 4},
    {"Dative", 5},
    {"Genitive", 6},
    {"NotDeclined", 7},
    {"SubjectPro", 8},
    {"ObjectPro", 9},
    {"PossPro", 10},
    {"ObjectPrepPro", 11},
    {"DirectPro", 12},
    {"IndirectPro", 41},
    {"ReflexivePro", 13},
    {"FirstSingular", 14},
    {"SecondSingular", 15},
    {"ThirdSingular", 16},
    {"FirstPlural", 17},
    {"SecondPlural", 18},
    {"ThirdPlural", 19},
    {"PastPart", 20},
    {"PresentPart", 21},
    {"Gerund", 22},
    {"Infinitive", 23},
    {"Future", 24},
    {"Conditional", 25},
    {"Imperfect", 26},
    {"Preterite", 27},
    {"Present", 28},
    {"Imperative", 29},
    {"PresSubj", 30},
    {"Pluperfect", 66},
    {"AdjFromPastPart", 70},
    {"AdjFromPresPart", 69},
    {"FutureSubj", 67},
    {"PersInfinitive", 68},
    {"PastSubj", 31},
    {"Subjunctive", 32},
    {"Inflected", 33},
    {"NoComparison", 34},
    {"Comparative", 35},
    {"Superlative", 36},
    {"Diminutive", 71},
    {"PluralAdj", 37},
    {"MasculineMorph", 38},
    {"FeminineMorph", 39},
    {"NeuterMorph", 43},
    {"Fraction", 40},
    {"PastTense", 42},
    {"StrongMorph", 64},
    {"WeakMorph", 65},
    {"MasculineNominative", 44},
    {"MasculineAccusative", 45},
    {"MasculineDative", 46},
    {"MasculineGenitive", 47},
    {"FeminineNominative", 48},
    {"FeminineAccusative", 49},
    {"FeminineDative", 50},
    {"FeminineGenitive", 51},
    {"NeuterNominative", 52},
    {"NeuterAccusative", 53},
    {"NeuterDative", 54},
    {"NeuterGenitive", 55},
    {"PluralNominative", 56},
    {"PluralAccusative", 57},
    {"PluralDative", 58},
    {"PluralGenitive", 59},
    {"PluralParticiple", 60},
    {"MasculineParticiple", 61},
    {"FeminineParticiple", 62},
    {"SingularParticiple", 63},
};

// Dictionary attribute flags by their bit number; each is registered as
// the lowest set bit of its mask.
constexpr NamedValue kDictionaryFlags[] = {
    {"Animate", 0},
    {"N_Human", 14},
    {"Family", 1},
    {"Count", 2},
    {"Mass", 3},
    {"Collective", 4},
    {"Material", 5},
    {"Locative", 6},
    {"Masculine", 11},
    {"Feminine", 12},
    {"Neuter", 13},
    {"Proper", 20},
    {"Day", 17},
    {"Month", 16},
    {"Unit", 31},
    {"Language", 30},
    {"N_Nationality", 27},
    {"BothGenders", 24},
    {"Occupation", 19},
    {"Country", 22},
    {"N_Time", 18},
    {"Personal", 5},
    {"PronounHuman", 6},
    {"PProFirst", 1},
    {"PProSecond", 2},
    {"PProThird", 3},
    {"PProFamiliar", 6},
    {"PProPlural", 0},
    {"PProMasculine", 7},
    {"PProFeminine", 5},
    {"Intransitive", 13},
    {"Auxiliary", 12},
    {"ModalVerb", 11},
    {"Separable", 6},
    {"Reversible", 0},
    {"NeedsThat", 2},
    {"TakesDative", 5},
    {"PastIsImperfect", 30},
    {"PastIsPreterite", 29},
    {"TakesIDO", 27},
    {"IDOUseTo", 22},
    {"IDOUseFor", 23},
    {"IDOUseOf", 24},
    {"IDONoDOReq", 25},
    {"IDONoPrepDelete", 26},
    {"TakesDO", 16},
    {"ForceDative", 5},
    {"FollowedByInfin", 28},
    {"FollowedByGerund", 31},
    {"SecondAux", 10},
    {"Reflexive", 7},
    {"Impersonal", 1},
    {"NoReorder", 4},
    {"Linking", 15},
    {"BeforeNoun", 7},
    {"Attr_Superlative", 4},
    {"Attr_Comparative", 3},
    {"Adj_Nationality", 10},
    {"ThatClause", 12},
    {"ToInfinitive", 11},
    {"Cardinal", 0},
    {"Ordinal", 1},
    {"Male", 0},
    {"Female", 1},
    {"Manner", 0},
    {"Denomial", 2},
    {"Sentence", 3},
    {"Time", 4},
    {"Preverbal", 6},
    {"LocativeAdv", 7},
    {"Continuous", 5},
    {"Definite", 0},
    {"Indefinite", 1},
    {"Joining", 2},
    {"Coordinate", 0},
    {"Subordinate", 1},
    {"PrepDative", 0},
    {"PrepAccusative", 1},
    {"PrepGenitive", 2},
};

// The numbers are not the positions: 11 is left out, so Var2 stands at index 11 but has the number
// 12.
constexpr NamedValue kGlobalVariables[] = {
    {"IsQuestion", 0},     {"EndPunctuation", 1},  {"FirstWordCaps", 2}, {"SourceLanguage", 3},
    {"TargetLanguage", 4}, {"AddressType", 5},     {"AuthorGender", 6},  {"Audience", 7},
    {"Parenthetical", 8},  {"VariantSpelling", 9}, {"Var1", 10},         {"Var2", 12},
    {"Var3", 13},          {"Var4", 14},           {"Var5", 15},
};

// Attribute codes whose rule-language name differs from the trace name, or
// that have none.
constexpr NamedValue kAttributeNames[] = {{"Particle2", 19}, {"HumanFlag", 46}};
// These codes are skipped even when RuleAttributeName has a text for them.
constexpr int32_t kUnnamedAttributes[] = {45, 53, 54, 55, 57};
constexpr int32_t kFirstReferenceAttribute = 28;
constexpr int32_t kLastReferenceAttribute = 31;
constexpr int32_t kLastAttribute = 80;

// Value codes whose rule-language name keeps the prefix the trace drops.
constexpr NamedValue kValueNames[] = {
    {"MOOD_Imperative", 1006}, {"MOOD_Indicative", 1007}, {"MOOD_Subjunctive", 1050},
    {"SX_Comparative", 1013},  {"SX_Superlative", 1014},
};
// The range gives 102 value codes and sets the length of the loop in DefineAttributesAndValues. It
// must stay at least as long as the attribute range, 0 to 80, and the global variable array, or
// their tails would not be reached.
constexpr int32_t kFirstValue = 1000;
constexpr int32_t kLastValue = 1101;

// Stores the number as kind 1, so both GetNumber and GetValue of the symbol can read it. A name
// already in the table gets the new token and number in place.
void Define(const CStrDyn& name, int32_t token, int32_t value) {
    RuleSymbolTable().Define(name, token, CRuleSymbolInfo::ConstructNumber(value));
}

template <size_t N>
void DefineAll(const Keyword (&words)[N]) {
    for (const Keyword& w : words) Define(CStrDyn(w.name), w.token, w.value);
}

template <size_t N>
void DefineAll(const NamedValue (&names)[N], int32_t token) {
    for (const NamedValue& n : names) Define(CStrDyn(n.name), token, n.value);
}

// Returns the rule-language name for a code, or null to tell the caller to fall back on the trace
// name. The pointer refers to a string literal, so it stays valid after the call.
template <size_t N>
const char* Rename(const NamedValue (&names)[N], int32_t code) {
    for (const NamedValue& n : names) {
        if (n.value == code) return n.name;
    }
    return nullptr;
}

bool IsUnnamedAttribute(int32_t code) {
    for (int32_t c : kUnnamedAttributes) {
        if (c == code) return true;
    }
    return false;
}

void DefinePartsOfSpeech() {
    Define(CStrDyn("NonGrammatical"), RuleToken::PartOfSpeechName, kNonGrammatical);
    for (int32_t pos = 0; pos < kPartOfSpeechCount; ++pos) {
        CArrayDyn<CStrPair> texts;
        BuildPartOfSpeechDescriptor(texts, static_cast<uint32_t>(pos), kDefaultUiLanguage);
        // Both texts of a pair lead to the same code. If two parts of speech share a text, the
        // higher code keeps it, because the loop overwrites; a code without pairs adds nothing.
        for (uint32_t i = 0; i < texts.GetSize(); ++i) {
            Define(texts.GetAt(i).first, RuleToken::PartOfSpeechName, pos);
            Define(texts.GetAt(i).second, RuleToken::PartOfSpeechName, pos);
        }
    }
}

void DefineNodeTypes() {
    for (const NamedValue& n : kNodeTypes) {
        // ParticleNode, 141, is held back here because the range loop below registers it in its
        // numeric place, instead of the trace name for that code.
        if (n.value < kFirstGroupType) Define(CStrDyn(n.name), RuleToken::NodeTypeName, n.value);
    }
    for (int32_t code = kFirstGroupType; code <= kLastGroupType; ++code) {
        if (code == kUnnamedGroupType) continue;
        const char* renamed = code == kParticleGroupType ? Rename(kNodeTypes, code) : nullptr;
        Define(renamed != nullptr ? CStrDyn(renamed) : RuleNodeTypeName(code),
               RuleToken::NodeTypeName, code);
    }
}

void DefineDictionaryFlags() {
    for (const NamedValue& n : kDictionaryFlags) {
        // The mask starts from an unsigned 1 so that bit 31, used by Unit and FollowedByGerund,
        // can be reached; a bit number of 32 or more would make the shift undefined. Bits repeat
        // between names (Animate, Reversible and Cardinal all use bit 0), so the registered number
        // alone does not identify a flag.
        Define(CStrDyn(n.name), RuleToken::DictAttrFlag, LowestSetBitIndex(uint32_t{1} << n.value));
    }
}

// Attributes (with the reference attributes in their place), global
// variables and value constants, interleaved attribute by attribute.
void DefineAttributesAndValues() {
    Define(CStrDyn("None"), RuleToken::NamedConstant, 0);
    const int32_t globals = static_cast<int32_t>(std::size(kGlobalVariables));
    // One step handles attribute i, then global variable i, then value 1000 + i. Among equal names
    // the last one registered stays: value 1018 would replace an equal attribute 18, but attribute
    // 18 would replace an equal value 1017.
    for (int32_t i = 0; i <= kLastValue - kFirstValue; ++i) {
        if (i <= kLastAttribute) {
            const bool reference = i >= kFirstReferenceAttribute && i <= kLastReferenceAttribute;
            const char* renamed = Rename(kAttributeNames, i);
            // Step 19 yields Particle2 and step 46 HumanFlag; other codes take the trace name, and
            // an empty one leaves the code unregistered.
            const CStrDyn name = renamed != nullptr ? CStrDyn(renamed) : RuleAttributeName(i);
            const bool unnamed = IsUnnamedAttribute(i);
            if (name.GetLength() != 0 && !unnamed) {
                Define(name, reference ? RuleToken::ReferenceAttribute : RuleToken::AttributeName,
                       i);
            }
        }
        if (i < globals) {
            // The stored number is registered, not i, because the two part ways from Var2 on.
            Define(CStrDyn(kGlobalVariables[i].name), RuleToken::GlobalVariable,
                   kGlobalVariables[i].value);
        }
        const int32_t code = kFirstValue + i;
        // The kept prefixes matter because the inflection features are registered earlier: a value
        // registered as plain Imperative would overwrite feature 29 of that name, while
        // MOOD_Imperative, 1006, leaves it alone.
        const char* renamed = Rename(kValueNames, code);
        const CStrDyn name = renamed != nullptr ? CStrDyn(renamed) : RuleAttributeValueName(code);
        if (name.GetLength() != 0) Define(name, RuleToken::NamedConstant, code);
    }
}

}  // namespace

// The order of the calls decides who owns a shared name. Groups after DefinePartsOfSpeech win over
// its texts, and attributes, global variables and values, coming last, win over the punctuation,
// inflection and dictionary names.
void InitRuleKeywordTable() {
    if (g_registered) return;
    g_registered = true;
    DefineAll(kVerbFrameWords);
    DefinePartsOfSpeech();
    DefineAll(kStructuralWords);
    DefineNodeTypes();
    DefineAll(kMiddleWords);
    DefineAll(kPunctuation, RuleToken::PunctuationName);
    DefineAll(kInflectionFeatures, RuleToken::InflectionFeature);
    DefineDictionaryFlags();
    DefineAttributesAndValues();
}

// Leaves the table's contents alone. The next InitRuleKeywordTable finds the names still present
// and overwrites them in place, so repeated registration adds no duplicate entries.
void ResetRuleKeywordTableOnceFlag() {
    g_registered = false;
}

}  // namespace MTBase
