/*
 * Runs CDictImportJob on real files: a test writes a small text file into a scratch folder,
 * imports it, and checks the result code and what can then be looked up in the dictionary. The
 * fixture switches to the sample installation's directories first and puts the former ones back at
 * the end. Import makes a new job for each call, so imports in one test affect each other only
 * through the files in the folder. The tool manager's lexicons, the field cutter and a lookup
 * through a lexicon are checked as well.
 */
#include "mt/engine/morphology/import/dict_import_job.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "mt/engine/morphology/import/tool_physical.h"
#include "mt/engine/morphology/tables/physical.h"
#include "mt/libraries/mtbase/filespace/file_space_registry.h"
#include "mt/libraries/objectstate/dyn_trace.h"
#include "mt/libraries/objectstate/legacy_file/mt_file_functions.h"
#include "mt/libraries/objectstate/str_dyn_lang.h"
#include "mt/libraries/objectstate/testing/scratch_dir.h"

namespace MTBase {
namespace {

// Copies by length, so a NUL inside the text would be kept and would show up in a comparison.
std::string Text(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

// The language definitions and morphology tables of the sample
// installation, for the tests' lifetime.
class SampleResources {
  public:
    SampleResources()
        : savedRoot_(CXFileSpaceRegistry::Global().GetRootDirectories(0)),
          savedKind0_(MTFileGetKindDir0()),
          savedKind1_(MTFileMakePath(1, "")) {
        // The old settings are already saved here: member initialisers run before the
        // constructor's body, and after these two calls they could no longer be read back.
        CXFileSpaceRegistry::Global().SetRootDirectories(0, CStr(VANTREL_TEST_DATA_DIR));
        MTFileInitDirectories(VANTREL_TEST_DATA_DIR);
    }
    ~SampleResources() {
        CStr list;
        for (const CStr& folder : savedRoot_) {
            list = CStr::ConcatStrStr(CStr::ConcatStrText(list, ";"), folder);
        }
        // The registry takes its roots as one string, so the saved vector is joined with ";"
        // first. Kind directory 1 is set last, so that the saved value stays whatever
        // MTFileInitDirectories does to it.
        CXFileSpaceRegistry::Global().SetRootDirectories(0, list);
        MTFileInitDirectories(savedKind0_);
        MTFileSetKindDir1(savedKind1_);
    }

  private:
    std::vector<CStr> savedRoot_;
    CStrDyn savedKind0_;
    CStrDyn savedKind1_;
};

class DictImportTest : public ::testing::Test {
  protected:
    // Imports `content` written as the file `name` into the scratch folder.
    int32_t Import(const std::string& name, const std::string& content) {
        // The job is local to this call: its dictionary and text file are released before the
        // caller opens the same dictionary through Stored.
        dir_.Write(name, content);
        CDictImportJob job;
        return job.Open(dir_.File(name).c_str(), dir_.Path().c_str(), "test");
    }
    // "headword/pos/code/phrase=translation" of the stored lines of a word.
    std::vector<std::string> Stored(const std::string& base, const char* word,
                                    int32_t source = 1000, int32_t target = 1001) {
        // `base` is the text file's name without its extension, and the languages must match the
        // pair in that name; the defaults fit "ES" files. The key is folded and then upper-cased
        // as the import does it, so "dog" is looked up as "DOG".
        T_DICT_TBL dict(source, target, dir_.File(base).c_str(), T_DICT_TBL::kOpen, "");
        CStrDynLang key(source, word);
        key.Fold();
        key.MakeUpper();
        CDictionaryDataFull data(1, source, target);
        std::vector<std::string> out;
        // An absent word or dictionary gives an empty list, which callers compare with {} to show
        // that nothing was stored.
        if (!dict.LookupWord(key, &data)) return out;
        for (uint32_t i = 0; i < data.GetLineCount(); ++i) {
            const CDictLine& line = data.GetLineRef(i);
            out.push_back(Text(line.GetHeadword()) + "/" + std::to_string(line.GetPartOfSpeech()) +
                          "/" + std::to_string(line.GetMorphCode()) + "/" + Text(line.GetPhrase()) +
                          "=" + Text(line.GetTranslation()));
        }
        return out;
    }
    // Counts folders and hidden names too, so a temporary folder left behind would raise the
    // number.
    size_t FileCount() const {
        size_t n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir_.Path())) ++n;
        return n;
    }

    // Declared before dir_ and therefore destroyed after it: the sample directories stay in force
    // for the whole life of the scratch folder.
    SampleResources resources_;
    testing::ScratchDir dir_;
};

// Each case has its own file name, because a dictionary left by one import would receive the
// entries of the next import of that name. For lines cut short, the number of TABs decides the
// code: ES15 has four, so field 5 is missing (309); ES16 has five, so field 6 is (310); ES19 has
// six, so field 7 is (311).
TEST_F(DictImportTest, ResultCodesOfSmallFiles) {
    const struct {
        const char* name;
        const char* content;
        int32_t result;
    } cases[] = {
        {"ES1.txt", "dog\tperro\t1\t\t\t\t1\t\r\n", 0},
        {"ES2.txt", "house\tcasa\t\t\t\t\t\t\r\ndog\tperro\t\t\t\t\t\t\r\n", 303},
        {"ES3.txt", "_dog\tperro\t\t\t\t\t\t\r\n", 304},
        {"ES4.txt", "d\\og\tperro\t\t\t\t\t\t\r\n", 304},
        {"ES5.txt", "ice  cream\thelado\t\t\t\t\t\t\r\n", 304},
        {"ES6.txt", " dog\tperro\t\t\t\t\t\t\r\n", 304},
        {"ES7.txt", "\tperro\t\t\t\t\t\t\r\n", 304},
        {"ES8.txt", "dog perro\r\n", 304},
        {"ES9.txt", "dog\tperro\r\n", 305},  // the translation is the last field
        {"ES10.txt", "dog\t\t1\t\t\t\t\t\r\n", 305},
        {"ES11.txt", "dog\tper_ro\t1\t\t\t\t\t\r\n", 305},
        {"ES12.txt", "dog\tperro\t\r\n", 306},  // ends right after the translation's TAB
        {"ES13.txt", "dog\tperro\t22\t\t\t\t\t\r\n", 306},
        {"ES14.txt", "dog\tperro\t1\r\n", 306},
        {"ES22.txt", "dog\tperro\t1\tMasculine\r\n", 307},
        {"ES15.txt", "dog\tperro\t1\t\t\r\n", 309},
        {"ES16.txt", "dog\tperro\t1\t\t\t\r\n", 310},
        {"ES17.txt", "dog\tperro\t1\t\t\tcat\t\t\r\n", 310},
        {"ES18.txt", "dog\tperro\t1\t\t\td_g\t\t\r\n", 310},
        {"ES19.txt", "dog\tperro\t1\t\t\t\t\r\n", 311},
        {"ES20.txt", "dog\tperro\t1\t\t\t\t200\t\r\n", 314},  // nouns have codes 1-10
        {"GE1.txt", "Haus\thouse\t1\t\t\t\t\t\r\n", 308},
        {"GE2.txt", "Haus\thouse\t1\tNeuter\t\t\t\t\r\n", 0},
        {"EG1.txt", "house\tHaus\t1\t\t\t\t\t\r\n", 0},  // English nouns need no gender
        {"PE1.txt", "casa\thouse\t1\tNoArticle\t\t\t\t\r\n", 0},
        {"SE1.txt", "casa\thouse\t1\tNoArticle\t\t\t\t\r\n", 308},
        {"XY1.txt", "dog\tperro\t1\t\t\t\t\t\r\n", 302},
        {"GI1.txt", "Haus\tcasa\t1\tNeuter\t\t\t\t\r\n", 302},  // no such pair
    };
    for (const auto& c : cases) EXPECT_EQ(Import(c.name, c.content), c.result) << c.name;

    // An entry that sorts before its predecessor is still imported.
    EXPECT_EQ(Stored("ES2", "dog"), std::vector<std::string>{"dog/1/0/=perro"});
    // A refused line is reported with its number.
    static std::vector<std::string> messages;
    // The hook captures nothing and can reach `messages` only because that is static. The saved
    // hook goes back before the next import, whose refusal would otherwise be collected too.
    const DynTraceHook saved = DynSetTraceHook([](const char* text) { messages.push_back(text); });
    EXPECT_EQ(Import("ES23.txt", "ant\thormiga\t\t\t\t\t\t\r\n\r\nbee\t\r\n"), 305);
    DynSetTraceHook(saved);
    EXPECT_EQ(messages, std::vector<std::string>{"Dictionary import: line 3 refused with 305"});

    // A refused import leaves no dictionary, not even of the groups read
    // before the refused line.
    EXPECT_EQ(Import("ES21.txt",
                     "ant\thormiga\t\t\t\t\t\t\r\ncat\tgato\t\t\t\t\t\t\r\n"
                     "dog\tperro\t\r\n"),
              306);
    EXPECT_FALSE(std::filesystem::exists(dir_.File("ES21.CDS")));
    EXPECT_EQ(Stored("ES21", "ant"), std::vector<std::string>{});
}

// The three words come in ascending order, so the first import gives 0 and not 303.
TEST_F(DictImportTest, LineFeedsEndLinesAndALineTooLongIsRefused) {
    // LF alone ends a line as CR LF does.
    EXPECT_EQ(Import("ES.txt",
                     "ant\thormiga\t\t\t\t\t\t\n"
                     "bee\tabeja\t\t\t\t\t\t\r\n"
                     "cat\tgato\t\t\t\t\t\t\n"),
              0);
    for (const auto& [word, line] :
         {std::pair{"ant", "ant/1/0/=hormiga"}, std::pair{"bee", "bee/1/0/=abeja"},
          std::pair{"cat", "cat/1/0/=gato"}}) {
        EXPECT_EQ(Stored("ES", word), std::vector<std::string>{line}) << word;
    }

    // A line longer than the reader's piece is refused with its number; its
    // tail never becomes an entry.
    static std::vector<std::string> messages;
    const DynTraceHook saved = DynSetTraceHook([](const char* text) { messages.push_back(text); });
    const std::string tail = "dog\tperro\t\t\t\t\t\t\r\n";
    // The filler alone has kFileAsciiMaxLine characters, so the line is too long whatever that
    // constant is. It sits in the comment field, which puts "dog" in the headword field: read
    // whole, the line would give 310, so 304 shows that the length refused it.
    const std::string longLine =
        "eel\tanguila\t\t\t" + std::string(kFileAsciiMaxLine, 'x') + "\t" + tail;
    dir_.Write("ESlong.txt", "ant\thormiga\t\t\t\t\t\t\r\n" + longLine);
    // Import would drop its job on return; this one is kept so that GetLineNumber can be asked
    // after the refusal.
    CDictImportJob job;
    EXPECT_EQ(job.Open(dir_.File("ESlong.txt").c_str(), dir_.Path().c_str(), "test"), 304);
    DynSetTraceHook(saved);
    EXPECT_EQ(job.GetLineNumber(), 2);
    EXPECT_EQ(messages, std::vector<std::string>{"Dictionary import: line 2 refused with 304"});
    EXPECT_FALSE(std::filesystem::exists(dir_.File("ESlong.CDS")));
}

TEST_F(DictImportTest, ARefusedImportLeavesAnExistingDictionaryAsItWas) {
    ASSERT_EQ(Import("ES.txt", "ant\thormiga\t\t\t\t\t\t\r\n"), 0);
    // The same file name aims at the dictionary just made. Two good lines come first, so entries
    // have already been read when the third ends before its part of speech.
    EXPECT_EQ(Import("ES.txt",
                     "bee\tabeja\t\t\t\t\t\t\r\ncow\tvaca\t\t\t\t\t\t\r\n"
                     "dog\tperro\t\r\n"),
              306);
    EXPECT_EQ(Stored("ES", "ant"), std::vector<std::string>{"ant/1/0/=hormiga"});
    EXPECT_EQ(Stored("ES", "bee"), std::vector<std::string>{});
    // A whole import still adds to it; no temporary folder stays behind.
    EXPECT_EQ(Import("ES.txt", "bee\tabeja\t\t\t\t\t\t\r\n"), 0);
    EXPECT_EQ(Stored("ES", "ant"), std::vector<std::string>{"ant/1/0/=hormiga"});
    EXPECT_EQ(Stored("ES", "bee"), std::vector<std::string>{"bee/1/0/=abeja"});
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) {
        // rfind with position 0 matches only at the start of the name, so npos means that the name
        // lacks the prefix CImportFolder::Prepare gives its work folder.
        EXPECT_EQ(entry.path().filename().string().rfind(".import", 0), std::string::npos);
    }
}

TEST_F(DictImportTest, FieldsBecomeTheLineOfTheEntry) {
    // "ice cube" names "cube" as its headword and "ice cream" names none, so their keys are CUBE
    // and ICE. The keys then rise from ANT to ZEBRA and the result is 0. 256 has no low eight bits
    // set, so it reads as 0 and becomes 1.
    EXPECT_EQ(Import("ES.txt",
                     "ant\thormiga\t\t\t\t\t\t\r\n"
                     "bee\tabeja\t0\t\t\t\t\t\r\n"
                     "cow\tvaca\t256\t\t\t\t\t\r\n"
                     "ice cube\tcubito\t1\t\t\tcube\t\t\r\n"
                     "ice cream\thelado\t1\t\t\t\t\t\r\n"
                     "walk\tcaminar\t3\t\tregular\twalk\t1\tann\t42\textra\r\n"
                     "zebra\tcebra\t1\t\t\t\t1\t"),  // the last line has no line end
              0);
    // Part of speech empty, 0 and 256 all read as a noun.
    EXPECT_EQ(Stored("ES", "ant"), std::vector<std::string>{"ant/1/0/=hormiga"});
    EXPECT_EQ(Stored("ES", "bee"), std::vector<std::string>{"bee/1/0/=abeja"});
    EXPECT_EQ(Stored("ES", "cow"), std::vector<std::string>{"cow/1/0/=vaca"});
    // A phrase is stored under its headword with the full text in the phrase part; for a single
    // word that part is empty, as in "ant/1/0/=hormiga".
    EXPECT_EQ(Stored("ES", "ice"), std::vector<std::string>{"ice/1/0/ice cream=helado"});
    EXPECT_EQ(Stored("ES", "cube"), std::vector<std::string>{"cube/1/0/ice cube=cubito"});
    EXPECT_EQ(Stored("ES", "walk"), std::vector<std::string>{"walk/3/1/=caminar"});
    EXPECT_EQ(Stored("ES", "zebra"), std::vector<std::string>{"zebra/1/1/=cebra"});

    T_DICT_TBL dict(1000, 1001, dir_.File("ES").c_str(), T_DICT_TBL::kOpen, "");
    CDictionaryDataFull data(1, 1000, 1001);
    // Stored does not show comment, user and date, so the line is read directly, with the key
    // already in upper case.
    ASSERT_TRUE(dict.LookupWord("WALK", &data));
    EXPECT_EQ(Text(data.GetLineRef(0).GetComment()), "regular");
    EXPECT_EQ(Text(data.GetLineRef(0).GetUser()), "ann");
    EXPECT_EQ(data.GetLineRef(0).GetDate(), 42);
}

TEST_F(DictImportTest, HeadwordsOfOneKeyAreStoredTogether) {
    // schön and schoen share a key: written as one entry, both lines kept.
    EXPECT_EQ(Import("GE.txt",
                     "sch\xF6n\tbeautiful\t4\t\t\t\t\t\r\n"
                     "schoen\tnice\t4\t\t\t\t\t\r\n"),
              0);
    EXPECT_EQ(Stored("GE", "schoen", 1002, 1000),
              (std::vector<std::string>{"sch\xF6n/4/0/=beautiful", "schoen/4/0/=nice"}));
}

TEST_F(DictImportTest, NothingIsCreatedWhenNothingIsImported) {
    EXPECT_EQ(Import("ES.txt", ""), 0);
    EXPECT_EQ(Import("ES2.txt", "\r\n\r\n"), 0);
    EXPECT_EQ(Import("XY.txt", "dog\tperro\t1\t\t\t\t\t\r\n"), 302);
    EXPECT_EQ(FileCount(), 3u);  // the three text files

    CDictImportJob job;
    // The text file exists, so the 300 comes from the folder, which the import must not create.
    // The same job is then opened again: a failed Open does not prevent another.
    EXPECT_EQ(job.Open(dir_.File("ES.txt").c_str(), dir_.File("missing").c_str(), "test"), 300);
    EXPECT_FALSE(std::filesystem::exists(dir_.File("missing")));
    EXPECT_EQ(job.Open(dir_.File("ESnone.txt").c_str(), dir_.Path().c_str(), "test"), 301);
    EXPECT_EQ(FileCount(), 3u);
}

TEST_F(DictImportTest, ADictionaryThatCannotBeWrittenStopsTheImport) {
    // The superfile's name leads nowhere: the dictionary opens as absent
    // and its first write fails.
    std::filesystem::create_symlink("/nonexistent/folder/ES.CDS", dir_.File("ES.CDS"));
    // The link's name is one that DictionaryFiles lists for the stem "ES". copy_file follows the
    // link, finds no target and reports an error, on which Prepare returns false.
    EXPECT_EQ(Import("ES.txt", "dog\tperro\t1\t\t\t\t1\t\r\n"), 300);
}

TEST_F(DictImportTest, AReadOnlyFileImports) {
    dir_.Write("ES.txt", "dog\tperro\t1\t\t\t\t1\t\r\n");
    // Mode 0444 denies writing to the owner as well, so for an ordinary user this import works
    // only if the text file is opened for reading alone.
    ASSERT_EQ(chmod(dir_.File("ES.txt").c_str(), 0444), 0);
    CDictImportJob job;
    EXPECT_EQ(job.Open(dir_.File("ES.txt").c_str(), dir_.Path().c_str(), "test"), 0);
    EXPECT_EQ(Stored("ES", "dog"), std::vector<std::string>{"dog/1/1/=perro"});
}

TEST_F(DictImportTest, TheToolManagerHoldsALexiconForEachDirectionOfEveryPair) {
    CToolPhysical physical;
    EXPECT_EQ(physical.GetPairs().size(), CToolPhysical::GetBuiltinPairs().size());
    EXPECT_FALSE(physical.GetPairs().empty());
    const struct {
        int32_t source, target, language;
    } cases[] = {{1000, 1001, 1000}, {1001, 1000, 1001}, {1002, 1003, 1002}, {1003, 1002, 1003}};
    // The rows take two pairs in both directions; the lexicon's language is expected to be the
    // source, so 1000>1001 gives 1000 and 1001>1000 gives 1001.
    for (const auto& c : cases) {
        CLexicon* lexicon = physical.FindPairLexicon(c.source, c.target);
        // Stops the test here, since the next lines use the pointer.
        ASSERT_NE(lexicon, nullptr) << c.source << ">" << c.target;
        EXPECT_FALSE(lexicon->IsUnusable());
        EXPECT_EQ(lexicon->GetLanguage(), c.language);
    }
    EXPECT_EQ(physical.FindPairLexicon(1002, 1004), nullptr);
    // 999 is the value a job's languages have before a file name has set them.
    EXPECT_EQ(physical.FindPairLexicon(999, 1000), nullptr);
}

TEST_F(DictImportTest, NextFieldCutsAtTabs) {
    const CStrDyn line("a\t\tbc");
    uint32_t position = 0;
    uint16_t status = 0;
    CStrDyn out;
    std::vector<std::string> seen;
    // Position carries over from call to call: "a" moves it from 0 to 2, the empty field to 3, and
    // "bc" ends the line without a TAB. The fourth call finds nothing left and returns an empty
    // text with status 2.
    for (int i = 0; i < 4; ++i) {
        CDictImportJob::NextField(out, line, position, status);
        seen.push_back(Text(out) + ":" + std::to_string(status));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a:0", ":4", "bc:3", ":2"}));
    // Starts again at 0, so that the status tells an empty line from a position past the end.
    position = 0;
    CDictImportJob::NextField(out, CStrDyn(), position, status);
    EXPECT_EQ(status, kFieldEmptyLine);
}

TEST_F(DictImportTest, TheSampleFileLooksUpThroughALexicon) {
    std::ifstream in(std::string(VANTREL_TEST_DATA_DIR) + "/esdemo.txt", std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    ASSERT_FALSE(content.str().empty());
    // The lower-case name must be accepted as the pair E, S, and 0 requires the sample to be
    // sorted by key.
    ASSERT_EQ(Import("esdemo.txt", content.str()), 0);

    // Declared before the lexicon that holds its address, so it is destroyed after it.
    CPhysical physical(VANTREL_TEST_DATA_DIR);
    CLexicon lexicon(
        &physical, 1000, 1001,
        new T_DICT_TBL(1000, 1001, dir_.File("esdemo").c_str(), T_DICT_TBL::kOpen, ""));
    std::istringstream lines(content.str());
    std::string text;
    int entries = 0;
    while (std::getline(lines, text)) {
        const std::string entry = text.substr(0, text.find('\t'));
        // For "dog", TAB, "perro", TAB the entry has 3 characters and the second TAB is at 9, so 9
        // - 3 - 1 = 5 characters are taken from position 4. A CR left by getline does no harm, as
        // both fields end at a TAB.
        const std::string translation =
            text.substr(entry.size() + 1, text.find('\t', entry.size() + 1) - entry.size() - 1);
        // Without a blank, find gives npos and the whole entry is taken. This is the import's
        // default headword, so the sample's field 6 must be empty or agree with it.
        const std::string headword = entry.substr(0, entry.find(' '));
        CLexiconData data(1000, 1001);
        ASSERT_TRUE(lexicon.GetBody()->LookupInDictionaries(
            lexicon.GetBody()->MakeKey(headword.c_str()), data))
            << entry;
        // Only the first line found is compared, so two sample entries with one headword and
        // different translations would fail here.
        EXPECT_EQ(Text(data.GetLineTranslation(0)), translation) << entry;
        ++entries;
    }
    // Guards against a sample so short that the loop proves little.
    EXPECT_GE(entries, 20);
}

}  // namespace
}  // namespace MTBase
