/*
 * Exercises the resource manager on real files: a test fills scratch folders with sample pair
 * files, builds a manager and checks its records, blocks, default orders and dictionary member
 * names. The folder settings belong to the process, so a fixture sets them before a manager is
 * made and clears them afterwards. A manager made with a null switch table loads its pairs in the
 * constructor, so files must be in place first; a default-made one starts empty and is filled
 * through LoadPair. The last fixture opens the sample installation itself instead of a copy.
 */
#include "mt/engine/server/resources/physical_rule.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "mt/engine/core/command_line_wordmate.h"
#include "mt/engine/dictionary/attributes/part_of_speech.h"
#include "mt/engine/dictionary/dict_list/t_dict_list.h"
#include "mt/engine/dictionary/table_dict/t_dict_tbl.h"
#include "mt/engine/pipeline/engine/engine.h"
#include "mt/libraries/objectstate/legacy_file/mt_file_functions.h"
#include "mt/libraries/objectstate/menu_text_file.h"
#include "mt/libraries/objectstate/menu_text_file_writer.h"
#include "mt/libraries/objectstate/testing/container_file_builder.h"
#include "mt/libraries/objectstate/testing/scratch_dir.h"
#include "platform/debug_sink.h"

using MTBase::CStrDyn;
using MTBase::T_DICT_LIST;

namespace {

namespace fs = std::filesystem;

// Two numberings of the same languages follow: records, LoadPair and GetPairBlock use the 1000
// series, the commands and pair list entries use the small ids. They can't be swapped: LoadPair
// given 9 and 10 loads nothing, since both lie outside 1000-1005.
constexpr int32_t kEnglish = 1000;
constexpr int32_t kSpanish = 1001;
constexpr int32_t kGerman = 1002;
constexpr int32_t kEnglishId = 9;
constexpr int32_t kSpanishId = 10;
constexpr int32_t kGermanId = 7;
constexpr int32_t kFrenchId = 12;
constexpr int32_t kItalianId = 16;
constexpr int32_t kPortugueseId = 22;

const std::string kEngine = VANTREL_TEST_DATA_DIR;

// The files of English-Spanish and English-German, from the sample
// installation; Spanish has no inflection module there, so an empty one
// (no records) stands in.
const std::vector<std::string> kPairFiles = {
    "ENGLISH.VER", "SPANISH.VER", "GERMAN.VER", "English.MOD", "German.MOD", "ESGEN.IDD",
    "ESGEN.IID",   "SEGEN.IDD",   "SEGEN.IID",  "EGGEN.IDD",   "EGGEN.IID",  "GEGEN.IDD",
    "GEGEN.IID",   "ES.bop",      "SE.bop",     "EG.bop",      "GE.bop",
};
// The length is given because a string made from the pointer alone would end at the first NUL and
// be empty instead of four bytes long.
const std::string kEmptyModule("\0\0\0\0", 4);

// Names come back in member order, so comparing the result checks the order of the dictionaries as
// well as their presence.
std::vector<std::string> MemberNames(const MTBase::CLexicon& lexicon) {
    std::vector<std::string> names;
    MTBase::T_DICT* list = lexicon.GetBody()->GetDictionaries();
    for (int32_t i = 0; i < list->GetMemberCount(); ++i) {
        const CStrDyn name = list->GetMemberName(i);
        names.emplace_back(name.GetText(), name.GetLength());
    }
    return names;
}

// The direction list of English paired with `others` in that order: two
// bound directions a pair, each pair's own first.
void ExpectEnglishPairs(const MTBase::CArrayDyn<CServerPairEntry>& list,
                        const std::vector<int32_t>& others) {
    // A failed ASSERT returns from this helper only, and the calling test goes on; a caller that
    // reads entries afterwards has to check the size itself.
    ASSERT_EQ(list.GetSize(), static_cast<int32_t>(2 * others.size()));
    for (int32_t i = 0; i < static_cast<int32_t>(list.GetSize()); ++i) {
        // Two neighbouring entries share one pair: with others {10, 7}, entries 2 and 3 both give
        // 7, entry 2 being 9 to 7 and entry 3 being 7 to 9.
        const int32_t other = others[i / 2];
        EXPECT_EQ(list.GetAt(i).source, i % 2 == 0 ? kEnglishId : other) << i;
        EXPECT_EQ(list.GetAt(i).target, i % 2 == 0 ? other : kEnglishId) << i;
        const CLexiconBlock& block = list.GetAt(i).block;
        ASSERT_TRUE(block.IsBound()) << i;
        EXPECT_NE(block.GetEngine(), nullptr);
        EXPECT_NE(block.GetSourceAbbreviations(), nullptr);
    }
}

// Makes the table dictionary `base` (a path without extension).
void MakeTable(int32_t source, int32_t target, const std::string& base) {
    // The table object goes away when the function returns, so it is no longer held when a manager
    // attaches the dictionary by name.
    MTBase::T_DICT_TBL table(source, target, CStrDyn(base.c_str()), MTBase::T_DICT_TBL::kCreate,
                             CStrDyn());
    ASSERT_FALSE(table.HasError()) << base;
}

// Gives a test an empty engine folder (root 0) and an empty writable folder (kind 6). A new
// fixture object is made for each test, so files left by one are not seen by the next.
class PhysicalRuleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MTBase::MTFileInitDirectories(CStrDyn((root_.Path() + "/").c_str()));
        MTBase::MTFileSetKindDir6(CStrDyn(writable_.Path().c_str()));
    }
    void TearDown() override {
        // SetUp leaves kind 7 alone, but a test may set it; left set, it would offer later tests
        // general dictionaries and tables from a folder that is gone.
        MTBase::MTFileSetKindDir7(CStrDyn());
        MTBase::MTFileSetKindDir6(CStrDyn());
        MTBase::MTFileInitDirectories(CStrDyn());
    }
    // Copies the pair files into `folder` (root 0 when empty).
    void InstallPairs(const std::string& folder = "") const {
        const fs::path to = folder.empty() ? fs::path(root_.Path()) : fs::path(folder);
        fs::create_directories(to);
        for (const std::string& name : kPairFiles) {
            // Tests call InstallPairs again in a loop to undo the removal or damage of the round
            // before. Without overwriting, the copy would throw on the second call.
            fs::copy_file(kEngine + "/" + name, to / name, fs::copy_options::overwrite_existing);
        }
        // Opening for output truncates, so a damaged module from an earlier round is also put back
        // to the four zero bytes.
        std::ofstream(to / "Spanish.MOD", std::ios::binary) << kEmptyModule;
    }

    MTBase::testing::ScratchDir root_;
    MTBase::testing::ScratchDir writable_;
};

// With no configuration file the built-in pairs are tried, and they fail for lack of files. That
// leaves the status at 0, because a missing pair file counts against its pair and not against the
// manager.
TEST_F(PhysicalRuleTest, NothingPresentLoadsNoPairs) {
    CPhysicalRule manager(nullptr);
    EXPECT_EQ(manager.GetPairCount(), 0);
    EXPECT_EQ(manager.GetStatus(), 0);
    MTBase::CArrayDyn<CServerPairEntry> list;
    EXPECT_TRUE(manager.BuildPairList(list));
    EXPECT_EQ(list.GetSize(), 0);
}

TEST_F(PhysicalRuleTest, BuiltinPairsLoadWithTheirBlocksAndFlags) {
    InstallPairs();
    CPhysicalRule manager(nullptr);
    EXPECT_EQ(manager.GetStatus(), 0);
    ASSERT_EQ(manager.GetPairCount(), 2);  // built-in order: English-Spanish, English-German
    EXPECT_EQ(manager.GetPair(0)->languageB, kSpanish);
    EXPECT_EQ(manager.GetPair(1)->languageB, kGerman);
    EXPECT_EQ(manager.GetPair(2), nullptr);

    MTBase::CArrayDyn<CServerPairEntry> list;
    manager.BuildPairList(list);
    ExpectEnglishPairs(list, {kSpanishId, kGermanId});
    // Entry 1 is the reverse direction of pair 0, so it must carry the BA objects. Comparing
    // pointers shows that the block shares the record's engine and lexicon body instead of holding
    // copies.
    EXPECT_EQ(list.GetAt(1).block.GetEngine(), manager.GetPair(0)->engineBA);
    EXPECT_EQ(list.GetAt(1).block.GetSourceLexicon().GetBody(),
              manager.GetPair(0)->lexiconBA.GetBody());

    // No flag file: the defaults.
    EXPECT_EQ(manager.GetPair(0)->flagAB, 1);
    EXPECT_EQ(manager.GetPair(0)->flagBA, 0);
    // The flags are kept twice, in the records and in the lexicons' flag table; these calls ask by
    // direction and must agree with what the records publish.
    EXPECT_EQ(manager.GetPairFeatureFlag(kEnglish, kSpanish), 1);
    EXPECT_EQ(manager.GetPairFeatureFlag(kGerman, kEnglish), 1);

    // Default orders: every member enabled.
    const auto order = manager.GetDefaultOrder(kEnglishId, kSpanishId);
    // An order entry joins a member index with its enabled mark, so {0, 1} is the general
    // dictionary, switched on.
    ASSERT_EQ(order.GetSize(), 1);
    EXPECT_EQ(order.GetAt(0).first, 0);
    EXPECT_EQ(order.GetAt(0).second, 1);

    EXPECT_FALSE(manager.GetPairBlock(kSpanish, kGerman).IsBound());
}

TEST_F(PhysicalRuleTest, ReloadMovesTheRecordLastAndClearsItsFlags) {
    InstallPairs();
    CPhysicalRule manager(nullptr);
    ASSERT_EQ(manager.GetPairCount(), 2);
    const CLexiconBlock before = manager.GetPairBlock(kSpanish, kEnglish);

    // Spanish-English finds the record stored as English-Spanish, since orientation doesn't matter
    // for the match. The count therefore stays 2, German moves down to index 0 and the new record,
    // with Spanish as language A, goes last. Its flags are 0, not the 1 and 0 set at construction.
    EXPECT_EQ(manager.LoadLanguagePair(kSpanishId, kEnglishId, CStrDyn()), 0);
    ASSERT_EQ(manager.GetPairCount(), 2);
    EXPECT_EQ(manager.GetPair(0)->languageB, kGerman);
    EXPECT_EQ(manager.GetPair(1)->languageA, kSpanish) << "loaded in the order asked";
    EXPECT_EQ(manager.GetPair(1)->flagAB, 0);
    EXPECT_EQ(manager.GetPair(1)->flagBA, 0);
    EXPECT_EQ(manager.GetPairFeatureFlag(kEnglish, kSpanish), 0);

    // The block taken before the reload still works on its own objects.
    ASSERT_TRUE(before.IsBound());
    // Both engines translate Spanish to English: the old one was engineBA, the new one is engineAB
    // because the record's languages changed places. Different pointers show that the reload built
    // a new engine while the block keeps the old one alive.
    EXPECT_NE(before.GetEngine(), manager.GetPair(1)->engineAB);
    EXPECT_EQ(before.GetEngine()->GetSourceLanguage(), kSpanish);
    EXPECT_EQ(before.GetSourceLexicon().GetBody()->GetDictionaries()->GetMemberCount(), 1);

    EXPECT_EQ(manager.UnloadLanguagePair(kEnglishId, kSpanishId), 0);
    EXPECT_EQ(manager.UnloadLanguagePair(kEnglishId, kSpanishId), 0) << "absent: no effect";
    EXPECT_EQ(manager.GetPairCount(), 1);
    // The folder is checked before any record is touched, so the failure leaves the count at 1.
    // The two calls after it name no usable pair; they answer 0 and change nothing either.
    EXPECT_EQ(manager.LoadLanguagePair(kEnglishId, kSpanishId, CStrDyn("missing")), -1);
    EXPECT_EQ(manager.LoadLanguagePair(0, 0, CStrDyn()), 0) << "\"esp\": nothing, no error";
    EXPECT_EQ(manager.LoadLanguagePair(kEnglishId, kEnglishId, CStrDyn()), 0);
    EXPECT_EQ(manager.GetPairCount(), 1);
    EXPECT_EQ(manager.UnloadAll(), 0);
    EXPECT_EQ(manager.GetPairCount(), 0);
}

TEST_F(PhysicalRuleTest, TheConfigurationDecidesWhetherBuiltinPairsLoad) {
    struct Case {
        const char* file;
        std::vector<int32_t> targets;  // of the English records, in order
        bool reported;
    };
    // An empty file still counts as a configuration, which is why the first case loads nothing. In
    // the third, GE loads first, then the second line fails and the built-ins run: Spanish is
    // added, German is replaced and moves last, giving Spanish, German.
    const Case cases[] = {
        {"", {}, false},                    // no commands: no built-ins
        {"loadlp GE\n", {kGerman}, false},  // German-English only
        // The built-ins then load again, in their own order.
        {"loadlp ge\n;loadlp es\n", {kSpanish, kGerman}, true},
        {"LOADALL \"\"\n", {kSpanish, kGerman}, false},
    };
    for (const Case& c : cases) {
        InstallPairs();
        root_.Write("Vantrel.cfg", c.file);
        // The writable folder lasts for the whole test, so the report of the third case would
        // still be there in the fourth, which expects none.
        fs::remove(writable_.File(kConfigErrorFileName));
        CPhysicalRule manager(nullptr);
        std::vector<int32_t> targets;
        for (int32_t i = 0; i < manager.GetPairCount(); ++i) {
            const CPairResources* pair = manager.GetPair(i);
            // English can stand on either side of a record: "loadlp GE" makes German language A.
            // The other language is the one compared.
            targets.push_back(pair->languageA == kEnglish ? pair->languageB : pair->languageA);
        }
        EXPECT_EQ(targets, c.targets) << c.file;
        EXPECT_EQ(writable_.Read(kConfigErrorFileName).empty(), !c.reported) << c.file;
    }
}

TEST_F(PhysicalRuleTest, TablesFromTheAlternativeFolderOnceItIsSet) {
    InstallPairs();
    MTBase::testing::ScratchDir alternative;
    // Both pairs need the English table, so moving this one file takes the count from 2 to 0. A
    // rename works only within one file system, so both scratch folders must share one.
    fs::rename(root_.File("ENGLISH.VER"), alternative.File("ENGLISH.VER"));
    EXPECT_EQ(CPhysicalRule(nullptr).GetPairCount(), 0);
    MTBase::MTFileSetKindDir7(CStrDyn(alternative.Path().c_str()));
    EXPECT_EQ(CPhysicalRule(nullptr).GetPairCount(), 2);
}

TEST_F(PhysicalRuleTest, ContainersAndMenuTexts) {
    root_.Write("extra.LEX", MTBase::testing::ContainerFileBuilder().Add("NOTE.TXT", "n").Build());
    root_.Write("plain.txt", "not a container");
    EXPECT_FALSE(MTBase::MTFileExists(0, CStrDyn("NOTE.TXT")));
    const CStrDyn folder((root_.Path() + "/").c_str());
    // The pattern is "*.lex" and the file ends in ".LEX", so this also checks that case is
    // ignored. Once registered, the container's member is found like a plain file of root 0.
    CPhysicalRule::RegisterLexContainers(folder);
    CPhysicalRule::RegisterLexContainers(folder);  // once is enough; twice does no harm
    EXPECT_TRUE(MTBase::MTFileExists(0, CStrDyn("NOTE.TXT")));
    std::unique_ptr<MTBase::CFileBinary> member(MTBase::MTFileOpenRead(0, CStrDyn("NOTE.TXT")));
    EXPECT_NE(member, nullptr);
    // The open member is released before the containers are unregistered, so no reader is left on
    // a container that the file layer has dropped.
    member.reset();
    MTBase::MTFileUnregisterAllContainers();

    root_.Write(MTBase::kMenuTextFileName,
                MTBase::CMenuTextFileWriter(241).Set(9, 220, "Phrase label").Build());
    CPhysicalRule::OpenMenuTexts(9);
    EXPECT_EQ(std::string(MTBase::GetPartOfSpeechLabel(22).GetText()), "Phrase label");
    // The menu texts are one object for the whole process; closing it keeps this test's file from
    // staying open after its folder is deleted.
    MTBase::MenuTextFile().Close();
}

TEST_F(PhysicalRuleTest, APairLackingAFileDoesNotLoad) {
    // The four files belong to the Spanish pair alone, so German must still load and become record
    // 0. Each round starts by restoring the file removed in the one before.
    for (const char* removed : {"SEGEN.IDD", "SE.bop", "SPANISH.VER", "Spanish.MOD"}) {
        InstallPairs();
        fs::remove(root_.File(removed));
        // The capture has to exist before the manager, because the loading, and with it the log
        // line, happens in the constructor.
        const platform::DebugSinkCapture log;
        CPhysicalRule manager(nullptr);
        ASSERT_EQ(manager.GetPairCount(), 1) << removed;
        EXPECT_EQ(manager.GetPair(0)->languageB, kGerman) << removed;
        EXPECT_EQ(manager.GetStatus(), 0) << removed;
        // Two truth values are compared: the log names the module path exactly when the module is
        // the file removed. For "SE.bop" both sides are false.
        EXPECT_EQ(log.Text().find(root_.File("Spanish.MOD")) != std::string::npos,
                  std::string(removed) == "Spanish.MOD")
            << log.Text();
    }
}

TEST_F(PhysicalRuleTest, DamagedFilesFailOnlyTheirPair) {
    // Contents holding a NUL are given with their length, else they would be cut short. The
    // one-byte module is shorter than the four bytes of a valid empty one.
    const std::pair<const char*, std::string> cases[] = {
        {"ES.bop", "damaged option file"},
        {"SPANISH.VER", std::string(100, 'x')},
        {"Spanish.MOD", std::string("\0\0\x70\0", 4) + std::string(20, 'x')},
        {"Spanish.MOD", std::string("\0", 1)},
        {"SEGEN.IDD", ""},
    };
    for (const auto& [name, bytes] : cases) {
        InstallPairs();
        root_.Write(name, bytes);
        // Taken after the damage and compared after the load: the bytes show a changed file, the
        // time one rewritten with the same content. The empty "SEGEN.IDD" must not be filled in as
        // a new dictionary.
        const auto written = fs::last_write_time(root_.File(name));
        const platform::DebugSinkCapture log;
        CPhysicalRule manager(nullptr);
        ASSERT_EQ(manager.GetPairCount(), 1) << name;
        EXPECT_EQ(manager.GetPair(0)->languageB, kGerman) << name;
        EXPECT_EQ(manager.GetStatus(), 0) << name;
        if (std::string(name) == "Spanish.MOD") {
            EXPECT_NE(log.Text().find("Inflection module " + root_.File(name)), std::string::npos)
                << log.Text();
        }
        EXPECT_EQ(root_.Read(name), bytes) << name << " was written";
        EXPECT_EQ(fs::last_write_time(root_.File(name)), written) << name;
    }
}

TEST_F(PhysicalRuleTest, ThePairFolderGivesFurtherDictionariesAndDomains) {
    const std::string folder = root_.File("esmed");
    InstallPairs(folder);
    MakeTable(kEnglish, kSpanish, folder + "/ESMED");
    MakeTable(kEnglish, kSpanish, folder + "/ESTECH_user");  // never on its own
    fs::copy_file(kEngine + "/ESGEN.IDD", folder + "/EStech.IDD");

    CPhysicalRule manager;
    ASSERT_TRUE(manager.LoadPair(kEnglish, kSpanish, CStrDyn("esmed")));
    // The reference stays good through the domain commands below, because they change the lists
    // inside the record and records don't move in memory.
    const CPairResources& record = *manager.GetPair(0);
    EXPECT_EQ(MemberNames(record.lexiconAB),
              (std::vector<std::string>{"ESGEN", "ESMED", "EStech"}));
    EXPECT_EQ(MemberNames(record.lexiconBA), std::vector<std::string>{"SEGEN"});
    // Only the base name counts, in any case, so the folder and extension given here don't matter.
    // Overlay names are known too: that of EStech and, though this test puts no such file in the
    // folder, ESUSER of the general dictionary.
    EXPECT_TRUE(manager.IsKnownDictionaryName(CStrDyn("x/estech_USER.CDS")));
    EXPECT_TRUE(manager.IsKnownDictionaryName(CStrDyn("ESUSER.CDD")));
    EXPECT_FALSE(manager.IsKnownDictionaryName(CStrDyn("ESNEW.CDS")));

    int32_t index = -1;
    // Reloading a domain replaces its member (names in any case).
    EXPECT_EQ(manager.LoadDomain(kEnglishId, kSpanishId, CStrDyn("esmed"), index, CStrDyn("med")),
              0);
    // ESMED is taken out of place 1 and attached again at the end, so the list is no longer in
    // name order and the last index is 2.
    EXPECT_EQ(MemberNames(record.lexiconAB),
              (std::vector<std::string>{"ESGEN", "EStech", "ESMED"}));
    EXPECT_EQ(index, 2);
    // Argument order picks the direction of the index.
    EXPECT_EQ(manager.LoadDomain(kSpanishId, kEnglishId, CStrDyn("esmed"), index, CStrDyn("med")),
              0);
    // The folder has no SE file for this domain, so the Spanish-English list holds just SEGEN and
    // its last index is 0.
    EXPECT_EQ(index, 0);
    // An empty name: every member but the general one, then all again.
    EXPECT_EQ(manager.LoadDomain(kEnglishId, kSpanishId, CStrDyn("esmed"), index, CStrDyn()), 0);
    EXPECT_EQ(MemberNames(record.lexiconAB),
              (std::vector<std::string>{"ESGEN", "ESMED", "EStech"}));
    EXPECT_EQ(manager.GetDefaultOrder(kEnglishId, kSpanishId).GetSize(), 3);

    // The name is checked before the old members are removed; in the other order a bad name would
    // cost the pair its dictionaries.
    for (const char* bad : {"../med", "m*d", "a/b", "a\\b", "\"med\"", "..", "m\x01"}) {
        EXPECT_EQ(manager.LoadDomain(kEnglishId, kSpanishId, CStrDyn("esmed"), index, CStrDyn(bad)),
                  -1)
            << bad;
        EXPECT_EQ(MemberNames(record.lexiconAB).size(), 3u) << bad << " removed something";
    }
    EXPECT_EQ(manager.LoadDomain(kEnglishId, kGermanId, CStrDyn("esmed"), index, CStrDyn("med")),
              -1);
    EXPECT_EQ(manager.LoadDomain(kEnglishId, kSpanishId, CStrDyn("nowhere"), index, CStrDyn("med")),
              -1);

    EXPECT_EQ(manager.UnloadDomain(kEnglishId, kSpanishId, 0), 0);
    EXPECT_EQ(MemberNames(record.lexiconAB).size(), 3u) << "member 0 stays";
    // One index is applied to both directions. Member 1 of the English-Spanish list is ESMED,
    // while the Spanish-English list has no member 1 and keeps SEGEN. The default order shrinks
    // with the list, from 3 entries to 2.
    EXPECT_EQ(manager.UnloadDomain(kSpanishId, kEnglishId, 1), 0);
    EXPECT_EQ(MemberNames(record.lexiconAB), (std::vector<std::string>{"ESGEN", "EStech"}));
    EXPECT_EQ(manager.GetDefaultOrder(kEnglishId, kSpanishId).GetSize(), 2);
    EXPECT_EQ(manager.UnloadDomain(kEnglishId, kGermanId, 1), -1);
}

TEST_F(PhysicalRuleTest, AListTakesFiftyMembers) {
    const std::string folder = root_.File("many");
    InstallPairs(folder);
    // Makes ESD100 to ESD150. With ESGEN that is 52 dictionaries for a list of 50, and the load
    // must still succeed, leaving two tables out.
    for (int i = 0; i < 51; ++i)
        MakeTable(kEnglish, kSpanish, folder + "/ESD" + std::to_string(100 + i));
    CPhysicalRule manager;
    ASSERT_TRUE(manager.LoadPair(kEnglish, kSpanish, CStrDyn("many")));
    EXPECT_EQ(MemberNames(manager.GetPair(0)->lexiconAB).size(), 50u);
}

TEST_F(PhysicalRuleTest, GeneralDictionaryFromTheAlternativeFolder) {
    // The pair folder lacks SEGEN; the writable folder (no kind 7 set)
    // has it. Only Spanish-English takes it from there.
    const std::string folder = root_.File("pair");
    InstallPairs(folder);
    fs::rename(folder + "/SEGEN.IDD", writable_.File("SEGEN.IDD"));
    fs::rename(folder + "/SEGEN.IID", writable_.File("SEGEN.IID"));
    CPhysicalRule manager;
    // SEextra is needed for the load itself: with SEGEN moved away the pair folder would hold no
    // SE dictionary, and a pair needs at least one per direction there. Making it after the
    // manager is fine, as the folder is read by LoadPair.
    MakeTable(kSpanish, kEnglish, folder + "/SEextra");
    ASSERT_TRUE(manager.LoadPair(kEnglish, kSpanish, CStrDyn("pair")));
    EXPECT_EQ(MemberNames(manager.GetPair(0)->lexiconBA),
              (std::vector<std::string>{"SEGEN", "SEextra"}));
    EXPECT_EQ(MemberNames(manager.GetPair(0)->lexiconAB), std::vector<std::string>{"ESGEN"});
}

TEST_F(PhysicalRuleTest, SwitchesChooseTheGeneralDictionaryKind) {
    const std::string folder = root_.File("tables");
    InstallPairs(folder);
    MakeTable(kEnglish, kSpanish, folder + "/ESGEN2");
    fs::remove(folder + "/ESGEN.IDD");
    fs::remove(folder + "/ESGEN.IID");
    MakeTable(kEnglish, kSpanish, folder + "/ESGEN");
    for (const uint32_t sw : {MTBase::kSwitchBtree, MTBase::kSwitchLive}) {
        // Declared before the manager, which keeps a pointer to it, so it is destroyed after the
        // manager.
        MTBase::CCommandLineWordmate line;
        line.SetSwitchValue(sw, "1");
        CPhysicalRule manager;
        manager.SetCommandLine(&line);
        T_DICT_LIST list(kEnglish, kSpanish);
        // The path stays empty because a general dictionary is named from folder and prefix; the
        // path serves further dictionaries only.
        ASSERT_TRUE(manager.AttachPairDictionary(CStrDyn((folder + "/").c_str()), CStrDyn(),
                                                 CStrDyn("ES"), false,
                                                 CPhysicalRule::kGeneralDictionary, list))
            << sw;
        EXPECT_EQ(list.GetMemberCount(), 1);
        EXPECT_EQ(manager.IsKnownDictionaryName(CStrDyn("ESUSER")), sw == MTBase::kSwitchBtree);
    }
    CPhysicalRule manager;
    T_DICT_LIST list(kEnglish, kSpanish);
    EXPECT_FALSE(manager.AttachPairDictionary(CStrDyn((folder + "/").c_str()), CStrDyn(),
                                              CStrDyn("ES"), false,
                                              CPhysicalRule::kGeneralDictionary, list))
        << "no ISAM general dictionary without BTREE";
}

}  // namespace

namespace {

// The sample installation as the server opens it: root 0 is the engine
// folder with its "Vantrel.cfg".
class SampleInstallationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Root 0 is the shared sample folder itself, so tests here must not change it. The
        // configuration error report goes to the scratch folder set as kind 6.
        MTBase::MTFileInitDirectories(CStrDyn((kEngine + "/").c_str()));
        MTBase::MTFileSetKindDir6(CStrDyn(writable_.Path().c_str()));
    }
    void TearDown() override {
        MTBase::MTFileSetKindDir6(CStrDyn());
        MTBase::MTFileInitDirectories(CStrDyn());
    }
    MTBase::testing::ScratchDir writable_;
};

TEST_F(SampleInstallationTest, TheConfiguredPairsLoad) {
    CPhysicalRule manager(nullptr);
    EXPECT_EQ(manager.GetStatus(), 0);
    EXPECT_EQ(writable_.Read(kConfigErrorFileName), "");
    MTBase::CArrayDyn<CServerPairEntry> list;
    manager.BuildPairList(list);
    ExpectEnglishPairs(list, {kSpanishId, kGermanId, kFrenchId, kItalianId, kPortugueseId});
    // The size check in ExpectEnglishPairs ends only that helper, so this guard keeps GetAt(0)
    // from reading an empty list. Five pairs give ten directions.
    if (list.GetSize() != 10) return;
    CLexiconBlock englishSpanish = list.GetAt(0).block;
    EXPECT_EQ(MemberNames(englishSpanish.GetSourceLexicon()),
              (std::vector<std::string>{"ESGEN", "esdemo"}));
    EXPECT_TRUE(englishSpanish.GetSourceLexicon().IsKnownWord("house"));
    EXPECT_EQ(manager.GetDefaultOrder(kEnglishId, kSpanishId).GetSize(), 2);
}

}  // namespace
