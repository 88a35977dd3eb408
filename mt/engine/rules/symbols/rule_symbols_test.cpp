/*
 * Checks the rule language's names against expected tokens and values, then the table's hashing
 * and failure behaviour and the symbol value's conversions. The RuleSymbolsTest cases share the
 * process's one table: the suite setup writes a menu text file, opens it and fills the table, and
 * ExpectName then asks for a name's token and its value. A lookup adds the names it does not know,
 * so these cases leave entries behind, and one that changes a built-in name must put it back. The
 * cases at the end use a table of their own or plain values and need no setup.
 */
#include "mt/engine/rules/symbols/rule_symbol_table.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "mt/engine/core/rule_code_names.h"
#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/dictionary/attributes/name_table_texts.h"
#include "mt/engine/rules/symbols/rule_keyword_table.h"
#include "mt/libraries/objectstate/dyn_trace.h"
#include "mt/libraries/objectstate/legacy_file/mt_file_functions.h"
#include "mt/libraries/objectstate/menu_text_file.h"
#include "mt/libraries/objectstate/testing/dyn_heap_fault.h"
#include "mt/libraries/objectstate/menu_text_file_writer.h"
#include "mt/libraries/objectstate/testing/scratch_dir.h"

namespace MTBase {
namespace {

// The section that the setup fills and the language that PartOfSpeechNamesFromTheMenuTexts asks
// for; the two must stay the same number.
constexpr uint32_t kUiLanguage = 9;
// Entries 0 to 240 are all written, each with a text of its own ("M0" to "M240"), so two different
// entries cannot pass for one another.
constexpr uint16_t kMenuEntries = 241;

// Record gets only the text and no context, so what it gathers has to live in a global. A test
// clears it before use.
std::string g_trace;
void Record(const char* text) {
    g_trace += text;
}

// Built-in names by token: each line is a token and then name-value pairs.
constexpr const char* kBuiltIns = R"(
259 Nil 0
260 AddPunct 0
261 AddSourceWord 0
262 AddTargetWord 0
263 Value 0
270 IsQuestion 0 EndPunctuation 1 FirstWordCaps 2 SourceLanguage 3 TargetLanguage 4
270 AddressType 5 AuthorGender 6 Audience 7 Parenthetical 8 VariantSpelling 9 Var1 10
270 Var2 12 Var3 13 Var4 14 Var5 15
271 Node 0
273 CurNode 0
274 ExcludeMorph 0
275 ExcludeAttr 0
276 SetAttr 0
277 RefAttr 0
279 None 0 MOOD_Imperative 1006 MOOD_Indicative 1007 MOOD_Subjunctive 1050
279 SX_Comparative 1013 SX_Superlative 1014 DisambiguationStage 1 AnalysisStage 2
279 SourceTreeStage 3 FinalStage 4 PronounStage 5 LexicalRules 6 PostFrameStage 7
279 VerbFrameStage 8
284 AddGroup 0
287 if 0
290 else 0
291 Verbal 0 Phrasal 1
292 Nominal 0
294 Category 0
297 Nominative 0 Plural 1 Singular 2 Possessive 3 Accusative 4 Dative 5 Genitive 6
297 NotDeclined 7 SubjectPro 8 ObjectPro 9 PossPro 10 ObjectPrepPro 11 DirectPro 12
297 IndirectPro 41 ReflexivePro 13 FirstSingular 14 SecondSingular 15 ThirdSingular 16
297 FirstPlural 17 SecondPlural 18 ThirdPlural 19 PastPart 20 PresentPart 21 Gerund 22
297 Infinitive 23 Future 24 Conditional 25 Imperfect 26 Preterite 27 Present 28
297 Imperative 29 PresSubj 30 Pluperfect 66 AdjFromPastPart 70 AdjFromPresPart 69
297 FutureSubj 67 PersInfinitive 68 PastSubj 31 Subjunctive 32 Inflected 33
297 NoComparison 34 Comparative 35 Superlative 36 Diminutive 71 PluralAdj 37
297 MasculineMorph 38 FeminineMorph 39 NeuterMorph 43 Fraction 40 PastTense 42
297 StrongMorph 64 WeakMorph 65 MasculineNominative 44 MasculineAccusative 45
297 MasculineDative 46 MasculineGenitive 47 FeminineNominative 48
297 FeminineAccusative 49 FeminineDative 50 FeminineGenitive 51 NeuterNominative 52
297 NeuterAccusative 53 NeuterDative 54 NeuterGenitive 55 PluralNominative 56
297 PluralAccusative 57 PluralDative 58 PluralGenitive 59 PluralParticiple 60
297 MasculineParticiple 61 FeminineParticiple 62 SingularParticiple 63
298 Animate 0 N_Human 14 Family 1 Count 2 Mass 3 Collective 4 Material 5 Locative 6
298 Masculine 11 Feminine 12 Neuter 13 Proper 20 Day 17 Month 16 Unit 31 Language 30
298 N_Nationality 27 BothGenders 24 Occupation 19 Country 22 N_Time 18 Personal 5
298 PronounHuman 6 PProFirst 1 PProSecond 2 PProThird 3 PProFamiliar 6 PProPlural 0
298 PProMasculine 7 PProFeminine 5 Intransitive 13 Auxiliary 12 ModalVerb 11
298 Separable 6 Reversible 0 NeedsThat 2 TakesDative 5 PastIsImperfect 30
298 PastIsPreterite 29 TakesIDO 27 IDOUseTo 22 IDOUseFor 23 IDOUseOf 24 IDONoDOReq 25
298 IDONoPrepDelete 26 TakesDO 16 ForceDative 5 FollowedByInfin 28 FollowedByGerund 31
298 SecondAux 10 Reflexive 7 Impersonal 1 NoReorder 4 Linking 15 BeforeNoun 7
298 Attr_Superlative 4 Attr_Comparative 3 Adj_Nationality 10 ThatClause 12
298 ToInfinitive 11 Cardinal 0 Ordinal 1 Male 0 Female 1 Manner 0 Denomial 2
298 Sentence 3 Time 4 Preverbal 6 LocativeAdv 7 Continuous 5 Definite 0 Indefinite 1
298 Joining 2 Coordinate 0 Subordinate 1 PrepDative 0 PrepAccusative 1 PrepGenitive 2
299 HasAttr 0
300 IsAttr 0
301 Source 0
302 Target 0
303 CPair 0
304 Last 0
305 First 0
306 Trans 0
307 WordNode 50 PunctNode 52 Start 53 End 54 StringNode 56 AuxNode 57
308 Child 2 PChild 5
309 Parent 0
310 Comma 44 Quote 34 Period 46 Percent 37 Ellipsis 1 SemiColon 59 Colon 58 Dash 45
310 LParen 40 RParen 41 DoubleDash 2 Exclamation 33 Slash 47 BackSlash 92 P_Pound 35
310 P_Dollar 36 P_Euro 8 P_Ampersand 38 P_Asterisk 42 P_Plus 43 P_LessThan 60
310 P_GreaterThan 62 P_At 64 P_LeftBracket 91 P_RightBracket 93 P_Circumflex 94
310 P_LeftTick 96 P_LeftBrace 123 P_RightBrace 125 P_Bar 124 P_Tilde 126 P_Or -90
310 Hyphen 7 LQuote 3 RQuote 4 LLQuote 5 RRQuote 6 Apostrophe 39
312 DepthTraverse 0
313 LeftTraverse 0
314 RightReduce 0
315 TopTraverse 0
316 BottomUp 0
319 Procedure 0 REDUCESETXXX 1
323 NodeType 0
324 PunctType 0
325 Referents 0
326 Primary 0
327 ALL 0
328 Guess 0
329 Disambiguate 0
330 AddParticle 109 Delete 105
331 VerbSubject 28 AgreeWith 29 IDOPron 30 DOPron 31
332 InflectWord 300 InflectVerb 301 ClassifyNP 302 CheckAntecedent 303
332 CheckVerbAntecedent 304
333 AddAuxNode 0
334 AddAux2Node 0
335 AddAux3Node 0
336 AddStringNode 0
337 As 0
338 AgreesWith 0
339 IsParticleOf 0
340 AddSubjectPPro 0
341 CallKeyedRules 0
342 VERBFRAME 0 VerbFrame 0
343 Obj 102 Adv 110 Particle 101
347 AddObj 97
348 Make 96 MakeAdverb 111
349 ChangeWord 0
350 CombineParticle 0
351 ReduceSet 0
352 SetPrimary 0
353 AddSecondary 0
354 VerbAction 0
356 Stage 0
357 Keys 0
358 Traverse 0 Traversal 0
359 print 0
265 NonGrammatical 17
)";

// The keyword table over a menu text file whose interface-language section
// names every entry "M" and its number.
class RuleSymbolsTest : public ::testing::Test {
  protected:
    // The order matters: the file must be written and its directory set before the menu file
    // opens, and the menu file must be open before the keyword table is filled, since the
    // part-of-speech names come from its texts. A failed ASSERT leaves this function at once, and
    // the keyword table is then not filled.
    static void SetUpTestSuite() {
        dir_ = new testing::ScratchDir;
        CMenuTextFileWriter menu(kMenuEntries);
        for (uint16_t i = 0; i < kMenuEntries; ++i)
            menu.Set(kUiLanguage, i, "M" + std::to_string(i));
        dir_->Write(kMenuTextFileName, menu.Build());
        ASSERT_TRUE(MTFileInitDirectories(CStrDyn(dir_->Path().c_str())));
        ASSERT_TRUE(MenuTextFile().Open(CStrDyn(kMenuTextFileName)));
        // Drops what earlier code in the same process put into the shared table, so that the names
        // found later come from the fill below.
        RuleSymbolTable().Clear();
        // The fill runs once per process unless this flag is reset. Without the reset, a fill done
        // earlier would leave the table empty after Clear.
        ResetRuleKeywordTableOnceFlag();
        InitRuleKeywordTable();
    }
    static void TearDownTestSuite() {
        // Closed first, while the directory object that the file was written through still exists.
        MenuTextFile().Close();
        delete dir_;
    }

    // Asks for the token first and the value second. A name that is missing is added by the
    // LookupToken call as a plain identifier, so the Intern call then finds a string: both the
    // token check and the kind check fail, and the name stays in the table. SCOPED_TRACE puts the
    // name into the failure message, which matters because loops call this for hundreds of names.
    static void ExpectName(const std::string& name, int32_t token, int32_t value) {
        SCOPED_TRACE(name);
        EXPECT_EQ(RuleSymbolTable().LookupToken(CStrDyn(name.c_str())), token);
        const CRuleSymbolInfo info = RuleSymbolTable().Intern(CStrDyn(name.c_str()));
        EXPECT_EQ(info.GetKind(), kSymbolNumber);
        EXPECT_EQ(info.GetNumber(), value);
    }

    // Created by the suite setup and deleted by its teardown; a pointer, so that its life does not
    // begin at program start.
    static inline testing::ScratchDir* dir_ = nullptr;
};

TEST_F(RuleSymbolsTest, BuiltInNames) {
    struct Case {
        const char* name;
        int32_t token;
        int32_t value;
    };
    // Particle2 (19), HumanFlag (46) and ParticleNode (141) are codes that
    // CodesUnderTheirTraceNames skips, so their rule names are checked here. HumanFlag and Human
    // are two names with different tokens, and P_Or shows that a value may be negative.
    const Case cases[] = {
        {"NounPhrase", RuleToken::NodeTypeName, 100},
        {"Question", RuleToken::AttributeName, 18},
        {"BeginAngleBrackets", RuleToken::AttributeName, 79},
        {"EndCompound", RuleToken::AttributeName, 71},
        {"ParticleNode", RuleToken::NodeTypeName, 141},
        {"Reserve6", RuleToken::NodeTypeName, 137},
        {"P_Or", RuleToken::PunctuationName, -90},
        {"P_Euro", RuleToken::PunctuationName, 8},
        {"Particle2", RuleToken::AttributeName, 19},
        {"HumanFlag", RuleToken::AttributeName, 46},
        {"Human", RuleToken::NamedConstant, 1070},
        {"NUM_Singular", RuleToken::NamedConstant, 1015},
    };
    for (const Case& c : cases) ExpectName(c.name, c.token, c.value);

    std::istringstream lines(kBuiltIns);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        int32_t token = 0;
        // The raw text begins with a line break, so its first line is empty and has no token to
        // read; it is skipped here.
        if (!(words >> token)) continue;
        // Every line stands alone, so a long list repeats its token at the start of each line.
        // "291 Verbal 0 Phrasal 1" checks Verbal as 291 with 0, then Phrasal as 291 with 1. A name
        // must be followed by its number, because the first pair that cannot be read ends the
        // line.
        std::string name;
        int32_t value = 0;
        while (words >> name >> value) ExpectName(name, token, value);
    }
}

// Every attribute, group type and value code with a trace name is a rule
// name, except those the language leaves out or names differently.
TEST_F(RuleSymbolsTest, CodesUnderTheirTraceNames) {
    for (int32_t code = 0; code <= 80; ++code) {
        const CStrDyn name = RuleAttributeName(code);
        // The rule language has other names for these two codes; BuiltInNames checks them as
        // Particle2 and HumanFlag.
        const bool renamed = code == 19 || code == 46;
        const bool unnamed = code == 45 || code == 53 || code == 54 || code == 55 || code == 57;
        if (name.GetLength() == 0 || renamed || unnamed) continue;
        // Codes 28 to 31 carry a token of their own. In kBuiltIns the same four values stand under
        // 331, from VerbSubject to DOPron.
        const bool reference = code >= 28 && code <= 31;
        ExpectName(name.GetText(),
                   reference ? RuleToken::ReferenceAttribute : RuleToken::AttributeName, code);
    }
    // Unlike the loops before and after, this one does not skip empty names: each code from 100 to
    // 153, apart from the two left out, must have a trace name that is also a rule name.
    for (int32_t code = 100; code <= 153; ++code) {
        if (code != 141 && code != 143)
            ExpectName(RuleNodeTypeName(code).GetText(), RuleToken::NodeTypeName, code);
    }
    for (int32_t code = 1000; code <= 1101; ++code) {
        const CStrDyn name = RuleAttributeValueName(code);
        // These five values have a prefix in the rule language, MOOD_ for 1006, 1007 and 1050 and
        // SX_ for 1013 and 1014. kBuiltIns checks them under token 279.
        const bool prefixed =
            code == 1006 || code == 1007 || code == 1050 || code == 1013 || code == 1014;
        if (name.GetLength() != 0 && !prefixed)
            ExpectName(name.GetText(), RuleToken::NamedConstant, code);
    }
}

TEST_F(RuleSymbolsTest, PartOfSpeechNamesFromTheMenuTexts) {
    // Each part of speech answers one pair of texts, and both halves must be rule names with the
    // same token and with the part of speech as their value. ASSERT_EQ guards the GetAt(0) calls
    // below against an empty list.
    for (uint32_t pos = 0; pos < 21; ++pos) {
        CArrayDyn<CStrPair> texts;
        BuildPartOfSpeechDescriptor(texts, pos, kUiLanguage);
        ASSERT_EQ(texts.GetSize(), 1u);
        ExpectName(texts.GetAt(0).first.GetText(), RuleToken::PartOfSpeechName,
                   static_cast<int32_t>(pos));
        ExpectName(texts.GetAt(0).second.GetText(), RuleToken::PartOfSpeechName,
                   static_cast<int32_t>(pos));
    }
}

TEST_F(RuleSymbolsTest, PlainIdentifiersAndSecondInit) {
    // The first lookup may add the name and the second finds it; both must answer alike. "IF" is
    // here because only the lower-case "if" is built in.
    for (const char* name : {"Root", "IF", "SupplementId", "someName"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(RuleSymbolTable().LookupToken(CStrDyn(name)), RuleToken::Identifier);
        EXPECT_EQ(RuleSymbolTable().LookupToken(CStrDyn(name)), RuleToken::Identifier);
        const CRuleSymbolInfo info = RuleSymbolTable().Intern(CStrDyn(name));
        EXPECT_EQ(info.GetKind(), kSymbolString);
        EXPECT_STREQ(info.ToText().GetText(), name);
    }
    const CRuleSymbolInfo fresh = RuleSymbolTable().Intern(CStrDyn("freshName"));
    EXPECT_EQ(fresh.GetKind(), kSymbolString);
    EXPECT_EQ(RuleSymbolTable().LookupToken(CStrDyn("freshName")), RuleToken::Identifier);

    // Gives a built-in name a token and value that the fill would not give it. If the second fill
    // registered names again, Question would go back to an attribute name with 18 and the check
    // for 63 would fail.
    RuleSymbolTable().Define(CStrDyn("Question"), RuleToken::PunctuationName,
                             CRuleSymbolInfo::ConstructNumber(63));
    InitRuleKeywordTable();  // registers nothing again
    ExpectName("Question", RuleToken::PunctuationName, 63);
    // Puts the built-in meaning back, since BuiltInNames expects 18 from the same table whichever
    // test runs first.
    RuleSymbolTable().Define(CStrDyn("Question"), RuleToken::AttributeName,
                             CRuleSymbolInfo::ConstructNumber(18));
}

TEST_F(RuleSymbolsTest, LookupTraceWhenSwitchedOn) {
    // The first lookup runs with the trace off and the second with it on, so exactly one line in
    // g_trace proves that the switch decides. The switch and the earlier hook are both restored
    // before the check, so later tests run untraced.
    const DynTraceHook previous = DynSetTraceHook(Record);
    g_trace.clear();
    RuleSymbolTable().LookupToken(CStrDyn("if"));
    SetRuleParserTrace(true);
    RuleSymbolTable().LookupToken(CStrDyn("if"));
    SetRuleParserTrace(false);
    DynSetTraceHook(previous);
    EXPECT_EQ(g_trace, "recognizing symbol: \"if\"\n");
}

// For "if" the steps are h = 105, then 105 * 16 + 102 = 1782, and 1782 modulo 61 is 13. In the
// long name the bytes 0xFF must count as 255, not as -1. Its literal is split before "abc" because
// a, b and c are hex digits and would otherwise be read as part of the last escape.
TEST(RuleSymbolTable, HashName) {
    EXPECT_EQ(CRuleSymbolTable::HashName(CStrDyn("")), 0u);
    EXPECT_EQ(CRuleSymbolTable::HashName(CStrDyn("if")), 13u);
    // Long names wrap the 32-bit word: h = 4293817651 for these bytes.
    EXPECT_EQ(CRuleSymbolTable::HashName(CStrDyn("\xff\xff\xff\xff\xff\xff\xff\xff"
                                                 "abc")),
              18u);
}

TEST(RuleSymbolTable, FailedAllocationKeepsNormalAnswers) {
    // A local table, because the status stays 1 once an allocation has failed and the shared table
    // should not carry that. Kept is defined before the fault starts, so it must still be found
    // while allocations fail.
    CRuleSymbolTable table;
    table.Define(CStrDyn("Kept"), RuleToken::Keys, CRuleSymbolInfo::ConstructNumber(0));
    {
        ScopedDynHeapFault fault;
        EXPECT_EQ(table.LookupToken(CStrDyn("lost")), RuleToken::Identifier);
        const CRuleSymbolInfo info = table.Intern(CStrDyn("lost2"));
        EXPECT_EQ(info.GetKind(), kSymbolString);
        EXPECT_STREQ(info.ToText().GetText(), "lost2");
        table.Define(CStrDyn("Defined"), RuleToken::Keys, CRuleSymbolInfo::ConstructNumber(1));
        EXPECT_EQ(table.LookupToken(CStrDyn("Kept")), RuleToken::Keys);
        // Proves that the fault really struck; without it the checks above could pass with every
        // allocation succeeding.
        EXPECT_GT(fault.Failures(), 0);
    }
    EXPECT_EQ(table.GetStatus(), 1);
    EXPECT_EQ(table.Intern(CStrDyn("Defined")).GetKind(), kSymbolString);  // was not added
}

// A string converts to a number when its text is one ("42" gives 42) and to 0 otherwise ("x"). A
// second number is kept apart from a plain one: GetNumber answers 0 and ToText is empty, and its 5
// comes out through GetValue only. The last lines assign a number over a string, so the old kind
// must not linger.
TEST(RuleSymbolInfo, ConversionsByKind) {
    const CRuleSymbolInfo empty;
    const CRuleSymbolInfo number = CRuleSymbolInfo::ConstructNumber(-7);
    const CRuleSymbolInfo text = CRuleSymbolInfo::ConstructString(CStrDyn("42"));
    const CRuleSymbolInfo word = CRuleSymbolInfo::ConstructString(CStrDyn("x"));
    const CRuleSymbolInfo second = CRuleSymbolInfo::ConstructSecondNumber(5);
    const CRuleSymbolInfo address = CRuleSymbolInfo::ConstructNodeAddress(CNodeAddress());
    EXPECT_STREQ(number.ToText().GetText(), "-7");
    EXPECT_STREQ(text.ToText().GetText(), "42");
    EXPECT_EQ(second.ToText().GetLength(), 0u);
    EXPECT_EQ(empty.GetNumber(), 0);
    EXPECT_EQ(number.GetNumber(), -7);
    EXPECT_EQ(text.GetNumber(), 42);
    EXPECT_EQ(word.GetNumber(), 0);
    EXPECT_EQ(second.GetNumber(), 0);
    EXPECT_EQ(address.GetKind(), kSymbolNodeAddress);
    EXPECT_EQ(second.GetValue().type, kVarDynInt);
    EXPECT_EQ(second.GetValue().value, 5);
    EXPECT_EQ(text.GetValue().type, kVarDynStr);
    EXPECT_EQ(address.GetValue().type, kVarDynEmpty);
    CRuleSymbolInfo copy = text;
    copy = number;
    EXPECT_EQ(copy.GetNumber(), -7);
}

}  // namespace
}  // namespace MTBase
