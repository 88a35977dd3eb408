/*
 * Builds an English-to-Spanish engine over sample lexicons and a scratch folder, then checks its
 * output tokens, status and debug output. A test first puts its rules in that folder, as a
 * database or as a copied library, and calls MakeEngine afterwards, because the engine's status
 * already reflects what was found there. Translate then cuts a text into tokens and sends it
 * through the engine. The fixture holds the caches, switches, options and alignment record that
 * these calls share. The rule operation budget, headline configuration and rule log folder are set
 * through free functions, so they are put back or unloaded around the tests.
 */
#include "mt/engine/pipeline/engine/engine.h"
#include "mt/engine/pipeline/engine/sentence_steps.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "mt/engine/core/command_line_wordmate.h"
#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/pipeline/headlines/headline_config.h"
#include "mt/engine/pipeline/options/option_lines.h"
#include "mt/engine/pipeline/options/session_options.h"
#include "mt/engine/pipeline/testing/sentence_fixture.h"
#include "mt/engine/pipeline/testing/token_cutter.h"
#include "mt/engine/rules/executor/rule_profiler.h"
#include "mt/engine/rules/ruledb/rule_db_imp.h"
#include "mt/engine/rules/testing/rule_assembler.h"
#include "mt/engine/rules/tree/tree_make.h"
#include "mt/libraries/mtbase/testing/root_zero.h"
#include "mt/libraries/objectstate/testing/scratch_dir.h"
#include "platform/debug_sink.h"
#include "platform/shared_library.h"

namespace {

namespace fs = std::filesystem;
using MTBase::CAlignmentRecord;
using MTBase::CStrDyn;
using MTBase::CStrTripleList;
using MTBase::testing::Firsts;
using MTBase::testing::kEnglishCode;
using MTBase::testing::kSpanishCode;
using Words = std::vector<std::string>;

// Its only visible effect is the "x" sent to the debug sink, so captured text counts the runs:
// "xx" means main ran twice, and an empty capture means it did not run.
constexpr char kPrintMain[] = "procedure 10 main\n  PushConstant \"x\"\n  print\n  Return\n";

// Nine options of one value each; tests rename the values by setting them.
std::string OptionFile() {
    std::string text = "OptionFile\n1\n0\n";
    for (const char* name : {"Author Gender", "Audience", "Old Spelling", "Address", "Var1", "Var2",
                             "Var3", "Var4", "Var5"}) {
        // The format is read line by line, so braces, names and numbers each sit on their own
        // line. Index 0 selects the single value "Default", which matches none of the texts that
        // SetRootOptions looks for.
        text += std::string("optionDescription:\noptionName:\n{\n") + name +
                "\n1000\n}\noptionValues:\ngroup\n{\nDefault\n1000\n}\nend\ndefaultIndex:\n0\n";
    }
    return text + "end\n";
}

// An engine of English into Spanish over the installed sample's lexicons,
// with its rules database (ESGEN.RUL) and precompiled-rules library
// (esgen.so) in a scratch data folder.
class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The lexicons get a pointer to switches_, not a snapshot, so a test can change a switch
        // after MakeEngine and still affect the engine.
        lexicons_.Physical().SetCommandLine(&switches_);
        const std::string file = OptionFile();
        COptionLineReader lines(file);
        // Zero means the file was read. The fatal check keeps options_ from being built on a
        // partly filled option set.
        ASSERT_EQ(optionSet_.ReadFile(lines), 0);
        options_ = CSessionOptions(optionSet_, 1000);
        // A headline configuration loaded earlier in the process would otherwise stay in force and
        // hide a headlines.cfg that the test writes itself.
        UnloadHeadlineConfig();
    }
    void TearDown() override {
        UnloadHeadlineConfig();
        // Runs even when a fatal assertion ends a test early, so a budget lowered to 1 cannot
        // reach the next test.
        SetRuleOperationBudget(5000000);
    }

    // Stores `main` (assembler text) as the database's procedure "main".
    void StoreMain(const std::string& main) {
        // The database object is local, so it is gone before the caller goes on to build an engine
        // over the same folder. A fatal assertion in this helper returns from the helper only; the
        // calling test carries on.
        MTBase::CRuleDBImp made("ESGEN", kEnglishCode, kSpanishCode, Folder());
        // The group has to exist before a procedure is stored under its name below.
        ASSERT_EQ(made.AddGroup("Main", ""), 0);
        const MTBase::AssembledProcedure procedure = MTBase::AssembleRuleProcedure(main);
        ASSERT_EQ(procedure.error, "");
        ASSERT_TRUE(
            made.StoreRuleSetBinary("Main", procedure.image->GetName(), procedure.record, 10, 101));
    }
    void InstallLibrary(const char* built, fs::perms extra = fs::perms::none) {
        const std::string path = dir_.File("esgen.so");
        // copy_file throws when the target already exists, so a test that installs more than one
        // library must remove esgen.so in between.
        fs::copy_file(fs::path(VANTREL_ENGINE_PLUGIN_DIR) / built, path);
        // Replaces the whole mode rather than adding to it, so the result does not depend on how
        // the library was built: 0700 by default, 0702 with others_write.
        fs::permissions(path, fs::perms::owner_all | extra);
    }
    CStrDyn Folder() const { return CStrDyn((dir_.Path() + "/").c_str()); }
    // An export of the installed library, which the engine has loaded.
    template <typename Function>
    Function* PluginExport(const char* name) {
        // Opening the same path again yields the copy already in memory, so counters and flags
        // reached through the export are the ones the engine's calls use. canonical throws if the
        // library has not been installed.
        void* library = platform::OpenSharedLibrary(fs::canonical(dir_.File("esgen.so")));
        EXPECT_NE(library, nullptr);
        auto* function =
            reinterpret_cast<Function*>(platform::FindSharedLibrarySymbol(library, name));
        // Drops only the reference taken here. The returned pointer stays usable because the
        // engine still holds the library, so callers must keep the engine alive while they use it.
        platform::CloseSharedLibrary(library);
        return function;
    }

    // Call this after the rules files are in place. The caches are passed as pointers to fixture
    // members, which outlive the engine held by the test.
    std::unique_ptr<CEngine20> MakeEngine(const char* base = "englspan.QVX") {
        const CStrDyn folder = Folder();
        auto engine = std::make_unique<CEngine20>(CStrDyn(base), kEnglishCode, kSpanishCode,
                                                  &images_, &lists_, &folder);
        engine->SetSourceLexicon(lexicons_.Open("ESGEN", kEnglishCode, kSpanishCode));
        // The target lexicon is the opposite direction, Spanish into English, hence the swapped
        // language codes.
        engine->SetTargetLexicon(lexicons_.Open("SEGEN", kSpanishCode, kEnglishCode));
        return engine;
    }

    // Translates `text`; the output tokens' texts, `output` given as the
    // list to fill.
    Words Translate(CEngine20& engine, const char* text, CStrTripleList output = {}) {
        // Cutting the tokens also fills record_, which the engine then receives with them. Since
        // `output` is a copy, a caller can pass a list holding "kept" and see from the result
        // whether the engine wrote to it.
        CStrTripleList input = MTBase::testing::CutTokens(text, &record_);
        engine.TranslateSentence(nullptr, input, output, record_, CTreeNode(), options_, nullptr,
                                 nullptr, 0, 0);
        return Firsts(output);
    }

    MTBase::testing::ScratchDir dir_;
    // Must follow dir_, because members are initialised in declaration order and this one reads
    // its path.
    MTBase::testing::RootZero root_{dir_.Path()};
    // Declared before lexicons_ so that it is destroyed after them; they keep a pointer to it.
    MTBase::CCommandLineWordmate switches_;
    MTBase::testing::SampleLexicons lexicons_{VANTREL_TEST_DATA_DIR};
    MTBase::CProcedureImageCache images_;
    MTBase::CStrFlagListCache lists_;
    COptionSet optionSet_;
    CSessionOptions options_;
    CAlignmentRecord record_;
};

TEST_F(EngineTest, RulesLibraryNames) {
    // The name is the first and fifth letters of the base name followed by "gen.so".
    // "germengl.QVX" gives g and e, so "gegen.so"; "engl" has no fifth letter and gives "egen.so";
    // an empty name leaves just "gen.so".
    const std::pair<const char*, const char*> cases[] = {
        {"englspan.QVX", "esgen.so"},
        {"germengl.QVX", "gegen.so"},
        {"engl", "egen.so"},
        {"abcde", "aegen.so"},
        {"e", "egen.so"},
        {"", "gen.so"},
    };
    for (const auto& [base, name] : cases) {
        EXPECT_EQ(CEngine20::RulesLibraryName(CStrDyn(base)), name) << base;
    }
}

TEST_F(EngineTest, RulesComeFromTheDatabaseElseATrustedLibrary) {
    struct Case {
        const char* what;
        bool database;  // a sound ESGEN.RUL
        bool damaged;   // a damaged ESGEN.RUL
        const char* library;
        fs::perms libraryExtra;
        int32_t status;
        bool usesDatabase;
        bool usesObject;
    };
    // A readable database wins even with a library beside it; a damaged one falls back to the
    // library. The rows that end with no usable rules expect status 3000.
    const Case cases[] = {
        {"database beats library", true, false, "rules_object.so", fs::perms::none, 0, true, false},
        {"damaged database, library", false, true, "rules_object.so", fs::perms::none, 0, false,
         true},
        {"library without the export", false, false, "no_export.so", fs::perms::none, 3000, false,
         false},
        {"library others may write", false, false, "rules_object.so", fs::perms::others_write, 3000,
         false, false},
        {"neither", false, false, nullptr, fs::perms::none, 3000, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All rows share one folder, so leftovers of the previous row would decide this one.
        // Removing a file that does not exist is not an error.
        fs::remove(dir_.File("ESGEN.RUL"));
        fs::remove(dir_.File("esgen.so"));
        if (c.database) StoreMain(kPrintMain);
        if (c.damaged) dir_.Write("ESGEN.RUL", "not a store");
        if (c.library != nullptr) InstallLibrary(c.library, c.libraryExtra);
        const std::unique_ptr<CEngine20> engine = MakeEngine();
        EXPECT_EQ(engine->GetStatus(), c.status);
        EXPECT_EQ(engine->GetRulesDatabase() != nullptr && c.status == 0 && !c.usesObject,
                  c.usesDatabase);
        EXPECT_EQ(engine->GetRulesObject() != nullptr, c.usesObject);
        if (c.usesObject) {
            EXPECT_EQ(engine->GetRulesObject()->status, 0);
            auto* runs = PluginExport<int32_t()>("PluginRuns");
            ASSERT_NE(runs, nullptr);
            // The count lives in the library and may not start at zero, so the check is on the
            // difference: one sentence without parentheses adds exactly 1.
            const int32_t before = runs();
            platform::DebugSinkCapture output;
            EXPECT_FALSE(Translate(*engine, "the house").empty());
            EXPECT_EQ(runs(), before + 1);
            EXPECT_EQ(output.Text(), "");  // the database's main did not run
        }
        if (c.usesDatabase) {
            platform::DebugSinkCapture output;
            Translate(*engine, "the house");
            EXPECT_EQ(output.Text(), "x");
        }
        if (c.status != 0) {
            const CStrTripleList untouched = MTBase::testing::MakeTokens({{"kept"}});
            // With a status other than 0 the engine returns before touching the output list, so
            // the token put there beforehand survives.
            EXPECT_EQ(Translate(*engine, "the house", untouched), Words{"kept"});
        }
    }
}

TEST_F(EngineTest, RunMainOnTreeGivesTheSlotOfASingleWord) {
    StoreMain(kPrintMain);
    const std::unique_ptr<CEngine20> engine = MakeEngine();
    ASSERT_EQ(engine->GetStatus(), 0);
    // Only a lone word yields a slot: "house" gives one, while two words or a single punctuation
    // mark give none, without setting an error status.
    const std::pair<const char*, uint32_t> cases[] = {{"house", 1}, {"big house", 0}, {".", 0}};
    for (const auto& [text, slots] : cases) {
        SCOPED_TRACE(text);
        CStrTripleList tokens = MTBase::testing::CutTokens(text, &record_);
        MTBase::CArrayDyn<MTBase::CTranslationSlot> result;
        platform::DebugSinkCapture output;
        engine->RunMainOnTree(nullptr, tokens, result, record_, CTreeNode());
        ASSERT_EQ(result.GetSize(), slots);
        EXPECT_EQ(output.Text(), "");  // begun, never run
        EXPECT_EQ(engine->GetStatus(), 0);
    }
    // Repeated outside the loop to look inside the slot. Its word is still the English "house", as
    // main was begun but not run.
    CStrTripleList tokens = MTBase::testing::CutTokens("house", &record_);
    MTBase::CArrayDyn<MTBase::CTranslationSlot> result;
    engine->RunMainOnTree(nullptr, tokens, result, record_, CTreeNode());
    ASSERT_EQ(result.GetSize(), 1u);
    EXPECT_EQ(MTBase::testing::Str(result.GetAt(0).GetWordInfo(MTBase::CAttrRef()).GetWord()),
              "house");
}

TEST_F(EngineTest, AFailedRunStopsTheOutputAndTheNextSentenceTranslatesAfterClearing) {
    StoreMain(kPrintMain);
    const std::unique_ptr<CEngine20> engine = MakeEngine();
    // The procedure has three instructions, so a budget of one operation makes the run fail
    // partway and sets status 500.
    SetRuleOperationBudget(1);
    const CStrTripleList untouched = MTBase::testing::MakeTokens({{"kept"}});
    EXPECT_EQ(Translate(*engine, "the house", untouched), Words{"kept"});
    EXPECT_EQ(engine->GetStatus(), 500);
    // Until the status is cleared nothing runs.
    SetRuleOperationBudget(5000000);
    // The budget is ample again, yet the output stays untouched: the status of the failed run
    // blocks later sentences until ClearStatus.
    EXPECT_EQ(Translate(*engine, "the house", untouched), Words{"kept"});
    engine->ClearStatus();
    EXPECT_EQ(Translate(*engine, "the house").size(), 2u);
    EXPECT_EQ(engine->GetStatus(), 0);
}

TEST_F(EngineTest, AFailingRulesObjectStopsTheOutput) {
    InstallLibrary("rules_object.so");
    const std::unique_ptr<CEngine20> engine = MakeEngine();
    auto* fail = PluginExport<void(bool)>("PluginFail");
    ASSERT_NE(fail, nullptr);
    // Sets a flag inside the loaded library, which makes the engine's next call into it fail.
    fail(true);
    const CStrTripleList untouched = MTBase::testing::MakeTokens({{"kept"}});
    EXPECT_EQ(Translate(*engine, "the house", untouched), Words{"kept"});
    EXPECT_EQ(engine->GetStatus(), 500);
    // Switched off while the engine is still alive, since that is what keeps the library loaded
    // and `fail` callable.
    fail(false);
}

TEST_F(EngineTest, EachSegmentRunsTheRulesOnce) {
    StoreMain(kPrintMain);
    const std::unique_ptr<CEngine20> engine = MakeEngine();
    // The sentence around the parentheses is one segment and each parenthetical is another. In the
    // second case "the house is big" and "the dog" run separately, giving "xx".
    const std::pair<const char*, const char*> cases[] = {
        {"the house is big", "x"},
        {"the house ( the dog ) is big", "xx"},
        {"the house ( the dog ) is ( big )", "xxx"},
    };
    for (const auto& [text, runs] : cases) {
        SCOPED_TRACE(text);
        platform::DebugSinkCapture output;
        Translate(*engine, text);
        EXPECT_EQ(output.Text(), runs);
    }
    // The parenthetical is back in place (the words untranslated: these
    // rules translate nothing).
    const Words words = Translate(*engine, "the house ( the dog ) is big");
    // Eight tokens in the original order: the, house, (, the, dog, ), is, big. That puts the
    // brackets at indexes 2 and 5.
    ASSERT_EQ(words.size(), 8u);
    EXPECT_EQ(words[2], "(");
    EXPECT_EQ(words[5], ")");
}

TEST_F(EngineTest, OptionsBecomeRootValues) {
    namespace Global = MTBase::RuleGlobal;
    struct Case {
        std::vector<std::pair<const char*, const char*>> options;
        int32_t gender, audience, spelling, address;
    };
    // Values are compared byte for byte: "formal" and "feminine" match
    // nothing.
    const Case cases[] = {
        {{}, 1043, 1088, 1090, 0},
        {{{"Author Gender", "Feminine"},
          {"Audience", "Direct Audience"},
          {"Old Spelling", "Yes"},
          {"Address", "Formal"}},
         1042,
         1087,
         1089,
         1066},
        {{{"Author Gender", "feminine"}, {"Address", "formal"}}, 1043, 1088, 1090, 0},
        {{{"Address", "Informal Plural"}}, 1043, 1088, 1090, 1095},
        {{{"Address", "Formal Feminine Plural"}}, 1043, 1088, 1090, 1099},
    };
    for (const Case& c : cases) {
        // Fresh options for each row, so a value set by an earlier row cannot carry over.
        CSessionOptions options(optionSet_, 1000);
        for (const auto& [name, value] : c.options) options.SetValueByName(name, value);
        const CTreeNode root = TreeMakeRootNode();
        // The last argument marks the tree as a parenthetical: true gives the root value 1009,
        // false gives 0 as checked at the end of the test.
        SetRootOptions(root, options, true);
        EXPECT_EQ(root.GetRootValue(Global::AuthorGender).ToInt(), c.gender);
        EXPECT_EQ(root.GetRootValue(Global::Audience).ToInt(), c.audience);
        EXPECT_EQ(root.GetRootValue(Global::VariantSpelling).ToInt(), c.spelling);
        EXPECT_EQ(root.GetRootValue(Global::AddressType).ToInt(), c.address);
        EXPECT_EQ(root.GetRootValue(Global::Parenthetical).ToInt(), 1009);
    }
    CSessionOptions options(optionSet_, 1000);
    const std::pair<const char*, int32_t> variables[] = {{"Var1", Global::Var1},
                                                         {"Var2", Global::Var2},
                                                         {"Var3", Global::Var3},
                                                         {"Var4", Global::Var4},
                                                         {"Var5", Global::Var5}};
    // Each variable is set to its own name, so two variables crossed on their way to the root
    // would show up as a mismatch.
    for (const auto& [name, global] : variables) options.SetValueByName(name, name);
    const CTreeNode root = TreeMakeRootNode();
    SetRootOptions(root, options, false);
    for (const auto& [name, global] : variables) {
        EXPECT_EQ(MTBase::testing::Str(root.GetRootValue(global).ToStrDyn()), name);
    }
    EXPECT_EQ(root.GetRootValue(Global::Parenthetical).ToInt(), 0);
}

TEST_F(EngineTest, NoTranslationLeavesEverythingAsGiven) {
    StoreMain(kPrintMain);
    const std::unique_ptr<CEngine20> engine = MakeEngine();
    // Set after the engine exists; it takes effect through the pointer handed to the lexicons in
    // SetUp.
    ASSERT_TRUE(switches_.SetSwitchValue(MTBase::kSwitchNoTranslation, "1"));
    const CStrTripleList untouched = MTBase::testing::MakeTokens({{"kept"}});
    platform::DebugSinkCapture output;
    EXPECT_EQ(Translate(*engine, "the house", untouched), Words{"kept"});
    EXPECT_EQ(output.Text(), "");
    // Status 0 separates this deliberate skip from a failed run, which leaves the output untouched
    // too.
    EXPECT_EQ(engine->GetStatus(), 0);

    CStrTripleList input = MTBase::testing::CutTokens("the house", &record_);
    // A separate record, because CutTokens has already filled record_. The empty unit list below
    // therefore shows that the engine added nothing.
    CAlignmentRecord record;
    CStrTripleList words;
    engine->BuildAlignmentRecords(nullptr, input, record, CTreeNode(), options_, nullptr, words);
    EXPECT_EQ(words.GetCount(), 0u);
    EXPECT_EQ(record.GetUnitList(CAlignmentRecord::kSourceUnits).GetCount(), 0u);
}

TEST_F(EngineTest, TheTreeDumpIsOwnerOnlyAndAnUnwritableFolderDoesNotStopTranslation) {
    StoreMain(kPrintMain);
    const std::unique_ptr<CEngine20> engine = MakeEngine();
    ASSERT_TRUE(switches_.SetSwitchValue(MTBase::kSwitchDump, "1"));
    MTBase::testing::ScratchDir logs;
    // Without write permission on the folder the dump file cannot be created, while the folder can
    // still be listed and entered.
    fs::permissions(logs.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    SetRuleLogFolder(CStrDyn(logs.Path().c_str()));
    if (::access(logs.Path().c_str(), W_OK) != 0) {  // root writes anyway
        EXPECT_EQ(Translate(*engine, "the house").size(), 2u);
        EXPECT_EQ(engine->GetStatus(), 0);
        EXPECT_FALSE(fs::exists(logs.File("treedump.txt")));
    }
    // Gives back write permission, which the dump needs now and which deleting the folder's
    // contents needs later.
    fs::permissions(logs.Path(), fs::perms::owner_all);
    EXPECT_EQ(Translate(*engine, "the house").size(), 2u);
    const std::string dump = logs.Read("treedump.txt");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The dump opens with the sentence, a space following each word.
    EXPECT_EQ(dump.rfind("the house \n", 0), 0u) << dump;
    struct stat info {};
    ASSERT_EQ(::stat(logs.File("treedump.txt").c_str(), &info), 0);
    // The mask removes the file type bits and leaves the permissions: read and write for the
    // owner, nothing for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // `logs` is deleted when the test body ends, so the log folder must not keep pointing at it.
    SetRuleLogFolder(CStrDyn(dir_.Path().c_str()));
}

TEST_F(EngineTest, SteppedRunNeedsTheDatabase) {
    StoreMain(kPrintMain);
    const std::unique_ptr<CEngine20> engine = MakeEngine();
    // A recognisable value, looked up on the run's root below to show that the session options
    // reach a stepped run.
    options_.SetValueByName("Var2", "two");
    CStrTripleList input = MTBase::testing::CutTokens("the house", &record_);
    CStrTripleList output;
    CRuleExecutorHandle executor;
    MTBase::CReferentStack referents;
    engine->PrepareSteppedRun(nullptr, input, output, record_, CTreeNode(), executor, options_,
                              &referents);
    ASSERT_NE(executor.Get(), nullptr);
    EXPECT_EQ(executor->GetTraceState(), 1);  // begun, waiting for its steps
    EXPECT_EQ(referents.GetSize(), 1u);
    const CTreeNode root = executor->GetRunRoot();
    EXPECT_EQ(root.GetChildCount(), 4);
    EXPECT_EQ(MTBase::testing::Str(root.GetRootValue(MTBase::RuleGlobal::Var2).ToStrDyn()), "two");
    EXPECT_EQ(root.GetRootValue(MTBase::RuleGlobal::Parenthetical).ToInt(), 0);

    // With only a rules object, the executor is left empty.
    fs::remove(dir_.File("ESGEN.RUL"));
    InstallLibrary("rules_object.so");
    // A second engine is needed because the first one was built while the database was there.
    const std::unique_ptr<CEngine20> library = MakeEngine();
    ASSERT_NE(library->GetRulesObject(), nullptr);
    // `executor` still holds the first run at this point, so the null check below shows that the
    // call empties the handle rather than leaving it alone.
    library->PrepareSteppedRun(nullptr, input, output, record_, CTreeNode(), executor, options_,
                               nullptr);
    EXPECT_EQ(executor.Get(), nullptr);
}

TEST_F(EngineTest, SourceAnalysisListsTheWordsWithoutRules) {
    // Written to the scratch folder, which root_ makes the data root, before the first analysis
    // needs it.
    dir_.Write("headlines.cfg", "Language = English\nStopwords = the\n");
    const std::unique_ptr<CEngine20> engine = MakeEngine();
    ASSERT_EQ(engine->GetStatus(), 3000);
    engine->ClearStatus();  // an engine without rules still analyses
    // The closing period is left out of the word list but the comma is kept, so six tokens give
    // five words.
    const std::pair<const char*, Words> cases[] = {
        {"the house , the dog .", {"the", "house", ",", "the", "dog"}},
        // A headline's words come back lowered.
        {"The Big House", {"the", "big", "house"}},
        {"The Big USA", {"the", "big", "USA"}},
    };
    for (const auto& [text, words] : cases) {
        SCOPED_TRACE(text);
        CStrTripleList input = MTBase::testing::CutTokens(text, &record_);
        CStrTripleList output;
        engine->BuildAlignmentRecords(nullptr, input, record_, CTreeNode(), options_, nullptr,
                                      output);
        EXPECT_EQ(Firsts(output), words);
        // Source units are counted per token, not per listed word: the first case has six units,
        // its final period included, against five words.
        EXPECT_EQ(record_.GetUnitList(CAlignmentRecord::kSourceUnits).GetCount(), input.GetCount());
    }
}

}  // namespace
