/*
 * Drives a table-backed dictionary through real files in a scratch directory and compares what
 * comes back with short "headword=translation" strings, so that the order of lines is tested along
 * with their content. Most tests fill a dictionary, then look words up through the same object, a
 * second one, or one opened later on the same base path; destroying the first object before
 * reopening makes the answers come from the files. Where the public interface cannot produce a
 * needed state, a test opens the underlying tables directly to plant or inspect records and
 * properties. Failures are read as status numbers, either returned by an edit or fetched from the
 * dictionary after construction or a failed lookup.
 */
#include "mt/engine/dictionary/table_dict/t_dict_tbl.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "mt/engine/dictionary/testing/infl_forms.h"
#include "mt/libraries/objectstate/legacy_file/mt_file_functions.h"
#include "mt/libraries/objectstate/testing/scratch_dir.h"
#include "platform/keyed_store.h"

namespace MTBase {

namespace {

using CInflFormList = T_DICT::CInflFormList;

std::string Str(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

// Part of speech defaults to 1. BrowsingAndNearestLookups gives "run" a 2 instead, so that a step
// filtered on 1 has something to skip.
CDictEntry Record(const char* headword, const char* translation, uint8_t pos = 1) {
    CDictEntry entry;
    entry.MakeUnique();
    entry.GetMutableRep()->Reset();
    entry.SetHeadword(headword);
    entry.SetTranslation(translation);
    entry.GetMutableRep()->partOfSpeech = pos;
    return entry;
}

// Keeps the order of the arguments, which the edit tests depend on when they predict the order of
// the resulting lines.
CDictEntryList Records(std::initializer_list<CDictEntry> records) {
    CDictEntryList list;
    for (const CDictEntry& r : records) list.entries.Add(r);
    return list;
}

// "headword=translation" of each line.
std::vector<std::string> Lines(const CDictionaryDataVirtual& data) {
    std::vector<std::string> out;
    for (uint32_t i = 0; i < data.GetLineCount(); ++i) {
        out.push_back(Str(data.GetLineHeadword(i)) + "=" + Str(data.GetLineTranslation(i)));
    }
    return out;
}

// Gives entry lists the same text form as Lines, so results of GetEntries and GetEntriesForUpdate
// compare with plain string vectors.
std::vector<std::string> Entries(const CDictEntryList& list) {
    std::vector<std::string> out;
    for (uint32_t i = 0; i < list.entries.GetSize(); ++i) {
        const CDictEntry& e = list.entries.GetAt(i);
        out.push_back(Str(e.GetHeadword()) + "=" + Str(e.GetTranslation()));
    }
    return out;
}

// GoogleTest builds a new fixture object for each test, so dictionaries share files only when one
// test opens the same name more than once.
class TableDictTest : public ::testing::Test {
  protected:
    // A base path has no extension. Tests append ".CDS", ".CDD", ".CDI" and the like to reach the
    // single files behind a dictionary.
    std::string Base(const char* name = "ENUSER") const { return dir_.File(name); }
    // Construction also does the opening or creating that the mode asks for. A failure does not
    // throw here but is left as a status, so callers check TakeStatus before relying on the
    // object.
    std::unique_ptr<T_DICT_TBL> Dict(int32_t mode, const char* name = "ENUSER",
                                     int32_t language = 1000) const {
        return std::make_unique<T_DICT_TBL>(language, 1001, CStrDyn(Base(name).c_str()), mode,
                                            CStrDyn("my words"));
    }
    // A new dictionary holding one line per record.
    std::unique_ptr<T_DICT_TBL> Filled(std::initializer_list<CDictEntry> records,
                                       int32_t language = 1000, const char* name = "ENUSER") {
        auto dict = Dict(T_DICT_TBL::kCreate, name, language);
        // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros return without a value and
        // cannot be used in a function that returns one.
        EXPECT_EQ(dict->TakeStatus(), 0);
        for (const CDictEntry& r : records) {
            // Each record goes in by its own call under its own headword, so a repeated headword
            // tests adding to lines already stored rather than one bulk write.
            CDictEntryList one = Records({r});
            EXPECT_EQ(dict->AddEntries(0, r.GetHeadword(), &one, nullptr), 0);
        }
        return dict;
    }
    // The key goes to LookupWord unchanged, so callers pass it already folded and in capitals. A
    // miss yields one string with the status: "status 0" means the word is simply not there, any
    // other number an error.
    static std::vector<std::string> Find(T_DICT& dict, const char* key) {
        CDictionaryDataFull data(1, 1000, 1001);
        if (!dict.LookupWord(CStrDyn(key), &data))
            return {"status " + std::to_string(dict.TakeStatus())};
        return Lines(data);
    }

    testing::ScratchDir dir_;
};

TEST_F(TableDictTest, OpenIfPresentStaysClosedUntilTheFirstWriteCreatesIt) {
    auto dict = Dict(T_DICT_TBL::kOpenIfPresent);
    EXPECT_EQ(dict->TakeStatus(), 0);
    // Closed and writable at once is the special state of this mode: lookups miss without an error
    // and leave no file behind, while the first AddEntries creates the dictionary.
    EXPECT_FALSE(dict->IsOpen());
    EXPECT_TRUE(dict->IsWritable());
    EXPECT_EQ(Find(*dict, "DOG"), std::vector<std::string>{"status 0"});
    EXPECT_FALSE(std::filesystem::exists(Base() + ".CDS"));

    CDictEntryList dog = Records({Record("dog", "perro")});
    EXPECT_EQ(dict->AddEntries(0, CStrDyn("dog"), &dog, nullptr), 0);
    EXPECT_TRUE(std::filesystem::exists(Base() + ".CDS"));
    EXPECT_EQ(Find(*dict, "DOG"), std::vector<std::string>{"dog=perro"});
    // Destroyed before reopening, so the properties and the entry checked below must have come
    // from the files.
    dict.reset();

    auto reopened = Dict(T_DICT_TBL::kOpen);
    EXPECT_EQ(reopened->TakeStatus(), 0);
    EXPECT_EQ(Str(reopened->GetProperty(T_DICT_TBL::kPropertyVersion)), T_DICT_TBL::kVersionText);
    EXPECT_EQ(Str(reopened->GetProperty(T_DICT_TBL::kPropertyDescription)), "my words");
    EXPECT_EQ(Str(reopened->GetProperty(T_DICT_TBL::kPropertyJournal)), "");
    EXPECT_EQ(Str(reopened->GetProperty(T_DICT_TBL::kPropertyAbbreviations)), "");
    EXPECT_EQ(reopened->GetEntryCount(), 1);
}

TEST_F(TableDictTest, OpenAndCreateModes) {
    // kOpen requires an existing dictionary and reports 25 when there is none. kCreate is the
    // opposite and reports 37 further down when the file already exists.
    EXPECT_EQ(Dict(T_DICT_TBL::kOpen)->TakeStatus(), 25);
    {
        auto created = Dict(T_DICT_TBL::kCreate);
        EXPECT_EQ(created->TakeStatus(), 0);
        EXPECT_TRUE(created->IsOpen());
        EXPECT_TRUE(created->HasInflectionTable());
    }
    // The bytes are kept to show that the refused create leaves the file untouched. The check for
    // emptiness matters because two failed reads could otherwise compare equal.
    const std::string before = dir_.Read("ENUSER.CDS");
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(Dict(T_DICT_TBL::kCreate)->TakeStatus(), 37);
    EXPECT_EQ(dir_.Read("ENUSER.CDS"), before);

    // Mode 0 looks in the base directory for a file that is not where named.
    ASSERT_TRUE(MTFileInitDirectories(CStrDyn((dir_.Path() + "/").c_str())));
    auto fallback =
        std::make_unique<T_DICT_TBL>(1000, 1001, CStrDyn("/nowhere/ENUSER"), 0, CStrDyn(""));
    EXPECT_EQ(fallback->TakeStatus(), 0);
    EXPECT_TRUE(fallback->IsOpen());
    // GetBasePath gives the path that was really opened: "/nowhere/ENUSER" was passed in, and
    // ENUSER in the scratch directory comes out.
    EXPECT_EQ(Str(fallback->GetBasePath()), Base());
}

// An empty dictionary copied under another name (the installation's
// blank.CDS as a user dictionary's missing direction) opens as a
// dictionary of that name, takes entries with their forms and keeps them.
TEST_F(TableDictTest, ACopyUnderAnotherNameOpensAsThatDictionary) {
    { auto made = Dict(T_DICT_TBL::kCreate, "blank"); }
    const std::string installed = std::string(VANTREL_TEST_DATA_DIR) + "/blank.CDS";
    // Runs once with a blank dictionary made by the current code and once with the stored test
    // file, so a format change that breaks the stored file shows up here.
    for (const std::string& source : {Base("blank") + ".CDS", installed}) {
        // Only the .CDS file is copied. A blank dictionary must therefore open, inflection table
        // included, without any companion file under the new name.
        ASSERT_EQ(platform::StoreCopyFile(source, Base("SEMINE") + ".CDS"), platform::kStoreOk)
            << source;
        {
            auto copy = Dict(T_DICT_TBL::kOpen, "SEMINE");
            ASSERT_EQ(copy->TakeStatus(), 0) << source;
            EXPECT_TRUE(copy->IsOpen());
            EXPECT_TRUE(copy->HasInflectionTable());
            EXPECT_EQ(copy->GetEntryCount(), 0);
            CDictEntryList dog = Records({Record("dog", "perro")});
            CInflFormList forms = Forms({Form("dogs", 1)});
            EXPECT_EQ(copy->AddEntries(0, CStrDyn("dog"), &dog, &forms), 0);
        }
        auto reopened = Dict(T_DICT_TBL::kOpen, "SEMINE");
        EXPECT_EQ(Find(*reopened, "DOG"), std::vector<std::string>{"dog=perro"}) << source;
        CInflFormList found;
        EXPECT_TRUE(reopened->LookupInflections(CStrDyn("DOGS"), found)) << source;
        EXPECT_EQ(Str(reopened->GetProperty(T_DICT_TBL::kPropertyVersion)),
                  T_DICT_TBL::kVersionText);
        // Closed before the delete, and deleted so that the second round starts again from a blank
        // copy; a leftover "dog" would break the entry count of 0.
        reopened.reset();
        ASSERT_EQ(platform::StoreDeleteFile(Base("SEMINE") + ".CDS"), platform::kStoreOk);
    }
}

TEST_F(TableDictTest, StoreWithoutVersionReadsEmptyAndIsNeverCreatedOver) {
    {
        // Declared before the table that receives its address, so it is destroyed after the table.
        CStructBigSyntVantrel codec(1000, 1001);
        auto table = CTableCT::ConstructOpen(
            CStrDyn((Base() + ".CDS").c_str()), CStrDyn((Base() + ".CDD").c_str()),
            CStrDyn((Base() + ".CDI").c_str()), &codec, CTableProperties());
        // ConstructOpen was tried on files that do not exist yet, so the state it left is set back
        // to 0 before Create.
        table->state = 0;
        ASSERT_TRUE(table->Create(CStrDyn((Base() + ".CDS").c_str()),
                                  CStrDyn((Base() + ".CDD").c_str()),
                                  CStrDyn((Base() + ".CDI").c_str()), false));
    }
    const std::string before = dir_.Read("ENUSER.CDS");
    auto dict = Dict(T_DICT_TBL::kOpenIfPresent);
    // A file without the version property is not an error in this mode. The dictionary stays
    // closed with status 0, as if no file were present, but the write below must not create a new
    // one over it.
    EXPECT_EQ(dict->TakeStatus(), 0);
    EXPECT_FALSE(dict->IsOpen());
    EXPECT_EQ(Find(*dict, "DOG"), std::vector<std::string>{"status 0"});
    CDictEntryList dog = Records({Record("dog", "perro")});
    // Only the refusal is fixed here, not its number. The byte comparison that follows is the real
    // guarantee.
    EXPECT_NE(dict->AddEntries(0, CStrDyn("dog"), &dog, nullptr), 0);
    EXPECT_EQ(dir_.Read("ENUSER.CDS"), before);
}

TEST_F(TableDictTest, InfoAbbreviationsAndJournal) {
    // Both headwords end in a period, and that puts them in the abbreviation list, in capitals:
    // "etc." becomes "ETC.".
    auto dict = Filled({Record("etc.", "etcetera"), Record("usw.", "and so on")});
    CDictInfo info = dict->GetInfo();
    // The name is the base file name without its first two letters, so ENUSER gives "USER".
    EXPECT_EQ(Str(info.name), "USER");
    EXPECT_EQ(Str(info.description), "my words");
    // The info uses another numbering for languages than the constructor: 1000 is reported as 9
    // and 1001 as 10.
    EXPECT_EQ(info.sourceLanguage, 9);
    EXPECT_EQ(info.targetLanguage, 10);
    EXPECT_EQ(info.writable, 1);
    EXPECT_EQ(info.journaled, 0);
    EXPECT_EQ(info.modifiable, 0);  // a path with a directory part
    MTFileSetKindDir6(CStrDyn("/users/"));
    // A bare name without a directory part counts as modifiable even though no such dictionary
    // exists, in contrast to the full path checked above.
    EXPECT_EQ(T_DICT_TBL(1000, 1001, CStrDyn("ZZNOWHERE"), 2, CStrDyn()).GetInfo().modifiable, 1);
    // The directory is set by a free function and outlives the dictionary object, so it is put
    // back to empty for whatever runs next.
    MTFileSetKindDir6(CStrDyn());
    EXPECT_EQ(Str(dict->GetAbbreviations()->ToText()), "ETC.|USW.");
    // Deleting the entry must also take its abbreviation out of the list, while "ETC." stays.
    EXPECT_EQ(dict->DeleteEntries(0, CStrDyn("usw."), nullptr), 0);
    EXPECT_FALSE(dict->GetAbbreviations()->Contains(CStrDyn("USW.")));
    EXPECT_TRUE(dict->GetAbbreviations()->Contains(CStrDyn("ETC.")));

    // The "abbr" property as read by the next opener, here made with blanks.
    ASSERT_TRUE(dict->IsOpen());
    // Closed first, because the table opened below works on the same files and changes their
    // properties.
    dict.reset();
    {
        CStructBigSyntVantrel codec(1000, 1001);
        auto table = CTableCT::ConstructOpen(CStrDyn((Base() + ".CDS").c_str()), "", "", &codec,
                                             CTableProperties());
        table = CTableCT::ConstructOpen(CStrDyn((Base() + ".CDS").c_str()),
                                        CStrDyn((Base() + ".CDD").c_str()),
                                        CStrDyn((Base() + ".CDI").c_str()), &codec, [] {
                                            CTableProperties p;
                                            p.Add({66001, "journal", "", false});
                                            p.Add({66002, "abbr", "", false});
                                            return p;
                                        }());
        ASSERT_TRUE(table->IsOpen()) << table->state;
        // The stored text ends each abbreviation with a bar, whereas ToText puts bars only between
        // them: "ETC.|" here, "ETC.|USW." above.
        EXPECT_EQ(Str(table->GetProperties().FindById(66002)), "ETC.|");
        // Blanks around the items must be dropped on reading, so " ETC. | Z. |" comes back from
        // the dictionary as "ETC.|Z.".
        ASSERT_TRUE(table->UpdateProperty(66002, "abbr", " ETC. | Z. |"));
        ASSERT_TRUE(table->UpdateProperty(66001, "journal", "1"));
    }
    dict = Dict(T_DICT_TBL::kOpen);
    EXPECT_EQ(Str(dict->GetAbbreviations()->ToText()), "ETC.|Z.");
    EXPECT_EQ(dict->GetInfo().journaled, 1);
    // Opening a journaled dictionary does not create the journal. The file appears only with the
    // first edit, here the ReplaceEntries below.
    EXPECT_FALSE(std::filesystem::exists(Base() + ".CJS"));
    CDictEntryList replaced = Records({Record("etc.", "and the rest")});
    EXPECT_EQ(dict->ReplaceEntries(0, CStrDyn("etc."), &replaced, nullptr, nullptr), 0);
    EXPECT_TRUE(std::filesystem::exists(Base() + ".CJS"));
    // The codec is also where the result lands: ReadCurrent on the journal table decodes the
    // record into it, and GetEntry then hands it out.
    CStructJournal codec(1000, 1001);
    auto journal = CTableCT::ConstructOpen(
        CStrDyn((Base() + ".CJS").c_str()), CStrDyn((Base() + ".CJD").c_str()),
        CStrDyn((Base() + ".CJI").c_str()), &codec, CTableProperties());
    journal->First();
    journal->ReadCurrent();
    ASSERT_EQ(journal->state, 0);
    // The journal keeps the line as it was before the edit, "etcetera", not the new "and the
    // rest".
    EXPECT_EQ(Lines(codec.GetEntry()), std::vector<std::string>{"etc.=etcetera"});
}

TEST_F(TableDictTest, KeysFoldThenUpperCaseAndShareTheirFirst40Bytes) {
    // With 40 letters here and one more added below, the two headwords differ only in byte 41,
    // beyond what the key holds, and so land in one record.
    const std::string longA(40, 'a');
    // \xDF is the sharp s in Latin-1 and folds to "ss", giving the key STRASSE. The literal is
    // split after it because a following "e" would be read as another hex digit of the escape.
    auto dict = Filled({Record("Dog", "Perro"), Record("dog", "perro"),
                        Record("stra\xDF"
                               "e",
                               "calle"),
                        Record((longA + "x").c_str(), "x"), Record((longA + "y").c_str(), "y")},
                       1002);
    // German keeps the stored order of headwords that are not all capitals.
    EXPECT_EQ(Find(*dict, "DOG"), (std::vector<std::string>{"Dog=Perro", "dog=perro"}));
    EXPECT_EQ(Find(*dict, "STRASSE"), std::vector<std::string>{"stra\xDF"
                                                               "e=calle"});
    EXPECT_EQ(Find(*dict, std::string(40, 'A').c_str()).size(), 2u);
    // HasHeadword and GetEntries compare the headword exactly, so "DOG" is not found although its
    // key exists. HasEntry works on the key and accepts "DOG".
    EXPECT_TRUE(dict->HasHeadword(0, CStrDyn("Dog")));
    EXPECT_TRUE(dict->HasHeadword(0, CStrDyn("dog")));
    EXPECT_FALSE(dict->HasHeadword(0, CStrDyn("DOG")));
    EXPECT_EQ(Entries(dict->GetEntries(0, CStrDyn("Dog"))), std::vector<std::string>{"Dog=Perro"});
    EXPECT_TRUE(dict->HasEntry(CStrDyn("DOG")));
    EXPECT_FALSE(dict->HasEntry(CStrDyn("CAT")));
    // The miss on "CAT" is an answer, not an error, and leaves no status behind.
    EXPECT_EQ(dict->GetStatus(), 0);
}

TEST_F(TableDictTest, EditsKeepTheLineOrder) {
    auto dict = Filled({Record("dog", "perro"), Record("Dog", "Perro"), Record("dog", "can")});
    // Lines of one headword stay together: "dog=can" was added last but comes out before
    // "Dog=Perro".
    EXPECT_EQ(Find(*dict, "DOG"), (std::vector<std::string>{"dog=perro", "dog=can", "Dog=Perro"}));

    // The word's new lines come first; a headword below the word goes last.
    CDictEntryList lines = Records({Record("dog", "chucho"), Record("Dog", "Can")});
    // Starting from perro, can, Perro, both "dog" lines go and "Dog=Perro" stays. "dog=chucho"
    // takes the front, and "Dog=Can" is put after the "Dog" line that was already there.
    EXPECT_EQ(dict->ReplaceEntries(0, CStrDyn("dog"), &lines, nullptr, nullptr), 0);
    EXPECT_EQ(Find(*dict, "DOG"), (std::vector<std::string>{"dog=chucho", "Dog=Perro", "Dog=Can"}));

    // Removes both "Dog" lines and leaves "dog", although the two headwords share a key.
    EXPECT_EQ(dict->DeleteEntries(0, CStrDyn("Dog"), nullptr), 0);
    EXPECT_EQ(Find(*dict, "DOG"), std::vector<std::string>{"dog=chucho"});
    EXPECT_EQ(dict->DeleteEntries(0, CStrDyn("dog"), nullptr), 0);
    // Once its last line is deleted the word reads as absent, with no error.
    EXPECT_EQ(Find(*dict, "DOG"), std::vector<std::string>{"status 0"});
    EXPECT_FALSE(dict->RemoveEntry(CStrDyn("DOG")));
    // Removing a missing entry does set a status, 3, unlike looking one up.
    EXPECT_EQ(dict->TakeStatus(), 3);
}

TEST_F(TableDictTest, ARecordHeldForUpdateRefusesOtherEditors) {
    // The dictionary is destroyed at once and only its files are wanted, so that the two editors
    // below are the only objects open on them.
    Filled({Record("dog", "perro")}).reset();
    auto editor = Dict(T_DICT_TBL::kOpen);
    auto other = Dict(T_DICT_TBL::kOpen);
    // Reading for update also locks the record. Another object in the same process is refused with
    // 35 until ReleaseEntry, so a caller that reads this way has to release.
    EXPECT_EQ(Entries(editor->GetEntriesForUpdate(0, CStrDyn("dog"))),
              std::vector<std::string>{"dog=perro"});
    CDictEntryList lines = Records({Record("dog", "can")});
    EXPECT_EQ(other->ReplaceEntries(0, CStrDyn("dog"), &lines, nullptr, nullptr), 35);
    // UpdateEntries writes and keeps the lock.
    EXPECT_EQ(editor->UpdateEntries(0, CStrDyn("dog"), &lines, nullptr, nullptr), 0);
    // Still refused after the write above, which shows that UpdateEntries does not end the lock.
    EXPECT_EQ(other->AddEntries(0, CStrDyn("dog"), &lines, nullptr), 35);
    EXPECT_EQ(editor->ReleaseEntry(0, CStrDyn("dog")), 0);
    EXPECT_EQ(other->AddEntries(0, CStrDyn("dog"), &lines, nullptr), 0);
    // The first "dog=can" is the editor's update, the second the addition made after the release.
    // Equal lines are not merged.
    EXPECT_EQ(Find(*other, "DOG"), (std::vector<std::string>{"dog=can", "dog=can"}));
}

TEST_F(TableDictTest, FrequentWordsComeFromMemoryUntilThisDictionaryWrites) {
    auto dict = Filled({Record("dog", "perro"), Record("cat", "gato")});
    CInflFormList forms = Forms({Form("dogs", 1)});
    CDictEntryList more = Records({Record("dog", "can")});
    dict.reset();
    // The list of frequent words is deliberately untidy: a trailing tab, CRLF and LF endings,
    // blanks around "cat" and a repeated "dog". It has to exist before the dictionary is opened
    // below.
    dir_.Write("ENUSER.frq", "dog\t\r\n  cat  \ndog\n");
    dict = Dict(T_DICT_TBL::kOpen);
    auto other = Dict(T_DICT_TBL::kOpen);
    // Written through the second object, so the first one gets no notice and goes on answering
    // "DOG" from memory.
    EXPECT_EQ(other->AddEntries(0, CStrDyn("dog"), &more, nullptr), 0);
    EXPECT_EQ(Find(*dict, "DOG"), std::vector<std::string>{"dog=perro"});  // cached
    EXPECT_EQ(Find(*other, "DOG"), (std::vector<std::string>{"dog=perro", "dog=can"}));
    other.reset();

    CDictionaryDataFull data(1, 1000, 1001);
    ASSERT_TRUE(dict->LookupWord(CStrDyn("CAT"), &data));
    EXPECT_EQ(data.GetLineRef(0).RefInflForms().GetSize(), 0u);
    // The cache hands out copies: a caller's stamp and forms stay its own.
    const int32_t index = data.GetLineRef(0).GetIndex();
    // Changes the caller's result in two ways, a shifted index and an added form. If the cache
    // shared its lines, the second lookup of "CAT" would show both.
    data.GetLineRef(0).SetIndex(index + 7);
    data.GetLineRef(0).RefInflForms().Add(Form("cats", 1));
    CDictionaryDataFull again(1, 1000, 1001);
    ASSERT_TRUE(dict->LookupWord(CStrDyn("CAT"), &again));
    EXPECT_EQ(again.GetLineRef(0).GetIndex(), index);
    EXPECT_EQ(again.GetLineRef(0).RefInflForms().GetSize(), 0u);
    EXPECT_EQ(dict->AddEntries(0, CStrDyn("dog"), &more, nullptr), 0);
    // After its own write the dictionary reads the record afresh, so the other object's "dog=can"
    // appears as well as its own.
    EXPECT_EQ(Find(*dict, "DOG"), (std::vector<std::string>{"dog=perro", "dog=can", "dog=can"}));
}

TEST_F(TableDictTest, BrowsingAndNearestLookups) {
    auto dict = Filled({Record("apple", "manzana", 1), Record("house", "casa", 1),
                        Record("run", "correr", 2), Record("sun", "sol", 1),
                        Record("sunflower", "girasol", 1)});
    CDictionaryDataFull data(1, 1000, 1001);
    // HOUSEBOAT sorts between HOUSE and RUN, so HOUSE is the nearest key below it.
    ASSERT_TRUE(dict->Lookup(CStrDyn("HOUSEBOAT"), &data));  // the greatest key not above
    EXPECT_EQ(Lines(data), std::vector<std::string>{"house=casa"});
    ASSERT_TRUE(dict->Lookup(CStrDyn("AAA"), &data));  // else the least above
    EXPECT_EQ(Lines(data), std::vector<std::string>{"apple=manzana"});

    int32_t length = 0;
    ASSERT_TRUE(dict->LookupLongestPrefix(CStrDyn("SUNFLOWERS"), length, &data));
    EXPECT_EQ(length, 9);
    // SUNFLOWER is the greatest key below SUNSHINE but not a prefix of it, so taking the nearest
    // key is not enough; the search has to go on to the shorter SUN.
    ASSERT_TRUE(dict->LookupLongestPrefix(CStrDyn("SUNSHINE"), length, &data));
    EXPECT_EQ(length, 3);
    EXPECT_EQ(Lines(data), std::vector<std::string>{"sun=sol"});
    EXPECT_FALSE(dict->LookupLongestPrefix(CStrDyn("QUIET"), length, &data));
    // A failed search empties the result, so the "sun=sol" of the previous call does not linger.
    EXPECT_EQ(data.GetLineCount(), 0u);

    CDictionaryDataFull step(1, 1000, 1001);
    // StepEntry takes its starting point from the line already in the data object and replaces it
    // with the entry found, so successive calls walk on from each other. "apple" is the seed.
    step.AddLine(CDictLineFull("apple", 1, 0, CInflectionMap(), CDictAttrSet(), "", "", ""));
    ASSERT_TRUE(dict->StepEntry(1, 0, &step));
    EXPECT_EQ(Lines(step), std::vector<std::string>{"house=casa"});
    // The second argument restricts the step to one part of speech, and 0 accepts any. From
    // "house", a filter of 1 passes "run" and stops at "sun".
    ASSERT_TRUE(dict->StepEntry(1, 1, &step));  // skips "run"
    EXPECT_EQ(Lines(step), std::vector<std::string>{"sun=sol"});
    // A negative direction walks back: from "sun" the nearest earlier entry with part of speech 2
    // is "run".
    ASSERT_TRUE(dict->StepEntry(-1, 2, &step));
    EXPECT_EQ(Lines(step), std::vector<std::string>{"run=correr"});
    ASSERT_TRUE(dict->StepEntry(1, 0, &step));
    ASSERT_TRUE(dict->StepEntry(1, 0, &step));
    EXPECT_FALSE(dict->StepEntry(1, 0, &step));  // past the last entry
    // Running off the end returns false without setting a status.
    EXPECT_EQ(dict->GetStatus(), 0);

    // NewIndex returns a raw pointer that the caller must delete, hence the unique_ptr.
    std::unique_ptr<T_INDEX> index(dict->NewIndex());
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->GetOrigin(), 2);
    ASSERT_TRUE(index->SeekAtOrAfter(&data, CStrDyn("RUN")));
    // The seek itself already delivered "run", so the next read moves on to "sun". Two steps back
    // from there pass "run" and reach "house".
    ASSERT_TRUE(index->ReadNext(&data));
    EXPECT_EQ(Lines(data), std::vector<std::string>{"sun=sol"});
    ASSERT_TRUE(index->ReadPrev(&data));
    ASSERT_TRUE(index->ReadPrev(&data));
    EXPECT_EQ(Lines(data), std::vector<std::string>{"house=casa"});
    EXPECT_TRUE(index->ReadCurrent(&data));
    EXPECT_EQ(Lines(data), std::vector<std::string>{"house=casa"});
    EXPECT_TRUE(index->SeekExact(&data, CStrDyn("SUN")));
    // An exact seek fails on a missing key instead of settling on a neighbour as Lookup does.
    EXPECT_FALSE(index->SeekExact(&data, CStrDyn("SUNNY")));

    EXPECT_EQ(dict->CountEntries(true), 5);
    EXPECT_EQ(dict->CountEntries(false), 5);
}

TEST_F(TableDictTest, HeadwordListsStepThroughCaseVariantsFirst) {
    auto dict = Filled({Record("ant", "hormiga"), Record("Dog", "Perro"), Record("dog", "perro"),
                        Record("eel", "anguila")});
    // Within one key "dog" comes before "Dog", although "Dog" was added first; only then does the
    // walk go on to the next key.
    EXPECT_EQ(Str(dict->GetNextHeadword(0, CStrDyn("dog"))), "Dog");
    EXPECT_EQ(Str(dict->GetNextHeadword(0, CStrDyn("Dog"))), "eel");
    EXPECT_EQ(Str(dict->GetPrevHeadword(0, CStrDyn("Dog"))), "dog");
    EXPECT_EQ(Str(dict->GetPrevHeadword(0, CStrDyn("dog"))), "ant");
    // The starting word need not exist: from "cat" the walk continues with the first headword
    // after it.
    EXPECT_EQ(Str(dict->GetNextHeadword(0, CStrDyn("cat"))), "dog");
    EXPECT_EQ(Str(dict->GetNextEntryWord(CStrDyn("eel"))), "");
    // Four, not three: "Dog" and "dog" share a key but are counted separately.
    EXPECT_EQ(dict->CountEntries(false), 4);
}

TEST_F(TableDictTest, AFormStaysWhileAnotherHeadwordOfItsKeyGivesIt) {
    auto dict = Filled({Record("ant", "hormiga")});
    CInflFormList dogs = Forms({Form("DOGS", 1)});
    for (const char* headword : {"Dog", "dog"}) {
        CDictEntryList lines = Records({Record(headword, "perro")});
        ASSERT_EQ(dict->AddEntries(0, CStrDyn(headword), &lines, &dogs), 0);
    }
    // The forms named in a delete are only candidates for removal. "dog" has the same key and
    // still gives DOGS, so the record must survive.
    EXPECT_EQ(dict->DeleteEntries(0, CStrDyn("Dog"), &dogs), 0);
    dict.reset();
    dict = Dict(T_DICT_TBL::kOpen);
    CInflFormList found;
    ASSERT_TRUE(dict->LookupInflections(CStrDyn("DOGS"), found));
    ASSERT_EQ(found.GetSize(), 1u);
    // The form's record holds the key DOG once, though two headwords supplied it.
    EXPECT_EQ(Str(found.GetAt(0).form), "DOG");

    EXPECT_EQ(dict->DeleteEntries(0, CStrDyn("dog"), &dogs), 0);
    EXPECT_FALSE(dict->LookupInflections(CStrDyn("DOGS"), found));
}

// Three headwords of one key share a form: it stays, read again after
// each reopening, until the last of them is deleted, whatever the order.
TEST_F(TableDictTest, ASharedFormGoesWithItsLastHeadwordInEveryOrder) {
    // Starts in ascending byte order, capitals before small letters, because next_permutation goes
    // through the six orders only from the lowest one.
    std::vector<const char*> order = {"DOG", "Dog", "dog"};
    int round = 0;
    do {
        SCOPED_TRACE(std::string(order[0]) + " " + order[1] + " " + order[2]);
        // Each order gets its own files, so nothing is left over from the round before.
        const std::string name = "ORDER" + std::to_string(++round);
        auto dict = Filled({Record("ant", "hormiga")}, 1000, name.c_str());
        CInflFormList dogs = Forms({Form("DOGS", 1)});
        // The order of adding stays fixed; only the order of deleting varies.
        for (const char* headword : {"dog", "DOG", "Dog"}) {
            CDictEntryList lines = Records({Record(headword, "perro")});
            ASSERT_EQ(dict->AddEntries(0, CStrDyn(headword), &lines, &dogs), 0);
        }
        for (size_t deleted = 1; deleted <= order.size(); ++deleted) {
            EXPECT_EQ(dict->DeleteEntries(0, CStrDyn(order[deleted - 1]), &dogs), 0);
            dict.reset();
            dict = Dict(T_DICT_TBL::kOpen, name.c_str());
            CInflFormList found;
            // With three headwords the form must be found after the first and second deletions (1
            // < 3, 2 < 3) and be gone after the third.
            EXPECT_EQ(dict->LookupInflections(CStrDyn("DOGS"), found), deleted < order.size())
                << "after " << order[deleted - 1];
        }
    } while (std::next_permutation(order.begin(), order.end(), [](const char* a, const char* b) {
        // Compares the text; without this the permutation would order the pointers.
        return std::string(a) < b;
    }));
}

TEST_F(TableDictTest, InflectedFormsJoinTheMergedWordLists) {
    auto dict = Filled({Record("baum", "arbol")}, 1002);
    CDictEntryList street =
        Records({Record("stra\xDF"
                        "e",
                        "calle")});
    CInflFormList forms = Forms({Form("STRASSEN", 1)});
    EXPECT_EQ(dict->AddEntries(0,
                               CStrDyn("stra\xDF"
                                       "e"),
                               &street, &forms),
              0);
    CDictEntryList go = Records({Record("go", "ir")});
    CInflFormList went = Forms({Form("WENT", 1), Form("GONE", 2)});
    EXPECT_EQ(dict->AddEntries(0, CStrDyn("go"), &go, &went), 0);

    // A form's record names the headwords it belongs to.
    CInflFormList found;
    ASSERT_TRUE(dict->LookupInflections(CStrDyn("STRASSEN"), found));
    ASSERT_EQ(found.GetSize(), 1u);
    // The record names the headword by its folded key, STRASSE, not by its spelling with the sharp
    // s.
    EXPECT_EQ(Str(found.GetAt(0).form), "STRASSE");
    CInflFormList none;
    EXPECT_FALSE(dict->LookupInflections(CStrDyn("STRASSE"), none));

    // 9 is neither of the two expected answers, so the check shows that the call really sets it. 1
    // marks a headword and 0 an inflected form.
    uint8_t kind = 9;
    EXPECT_TRUE(dict->IsKnownWordForm(CStrDyn("Stra\xDF"
                                              "e"),
                                      kind));
    EXPECT_EQ(kind, 1);
    EXPECT_TRUE(dict->IsKnownWordForm(CStrDyn("gone"), kind));
    EXPECT_EQ(kind, 0);
    // Headwords and forms are browsed as one sorted list: BAUM, GO, GONE, STRASSE, STRASSEN, WENT.
    // The argument may be in small letters; the answers are keys.
    EXPECT_EQ(Str(dict->GetNextWordForm(CStrDyn("baum"), kind)), "GO");
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(Str(dict->GetNextWordForm(CStrDyn("go"), kind)), "GONE");
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(Str(dict->GetPrevWordForm(CStrDyn("stra\xDF"
                                                "e"),
                                        kind)),
              "GONE");
    EXPECT_EQ(kind, 0);
    // "west" is not in the list, and WENT is the greatest word below it. In the same way "bear"
    // falls between BAUM and GO and gives BAUM.
    EXPECT_EQ(Str(dict->GetNearestWordForm(CStrDyn("west"), kind)), "WENT");
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(Str(dict->GetNearestWordForm(CStrDyn("bear"), kind)), "BAUM");
    EXPECT_EQ(kind, 1);

    // Deleting a headword's last line takes its forms away; browsing
    // passes over it.
    EXPECT_EQ(dict->DeleteEntries(0, CStrDyn("go"), &went), 0);
    EXPECT_FALSE(dict->IsKnownWordForm(CStrDyn("went"), kind));
    EXPECT_FALSE(dict->IsKnownWordForm(CStrDyn("go"), kind));
    // With GO and GONE both gone, the word after BAUM is STRASSE.
    EXPECT_EQ(Str(dict->GetNextWordForm(CStrDyn("baum"), kind)), "STRASSE");
    EXPECT_EQ(kind, 1);

    // Rewriting the lines with the old forms named drops those forms.
    EXPECT_EQ(dict->ReplaceEntries(0,
                                   CStrDyn("stra\xDF"
                                           "e"),
                                   &street, nullptr, &forms),
              0);
    EXPECT_FALSE(dict->LookupInflections(CStrDyn("STRASSEN"), none));
}

// What a dictionary written with the earlier keying holds: the forms under
// their headword's key, and no "forms" property.
void WriteFormsKeyedByHeadword(const std::string& base) {
    auto dict = std::make_unique<T_DICT_TBL>(1000, 1001, CStrDyn(base.c_str()), T_DICT_TBL::kCreate,
                                             CStrDyn("my words"));
    // In a helper, ASSERT leaves only the helper. The calling test runs on and is merely marked as
    // failed.
    ASSERT_EQ(dict->TakeStatus(), 0);
    for (const CDictEntry& r : {Record("go", "ir"), Record("sheep", "oveja")}) {
        CDictEntryList one = Records({r});
        // No forms are passed, so the inflected-form table holds no records until the block below
        // writes them in the older layout.
        ASSERT_EQ(dict->AddEntries(0, r.GetHeadword(), &one, nullptr), 0);
    }
    dict.reset();
    {
        auto table = CInflFormTable::ConstructOpen(CStrDyn(base.c_str()), 1000);
        ASSERT_TRUE(table->IsOpen());
        // The record GO lists WENT and GONE. In the present layout it is the other way round: the
        // records WENT and GONE each name GO.
        ASSERT_TRUE(table->AddForms(CStrDyn("GO"), Forms({Form("WENT", 1), Form("GONE", 2)})));
        // Here form and headword are the same word, so the key is SHEEP in either layout. The
        // record has to survive the turn, and its final 2 is checked later as code2.
        ASSERT_TRUE(table->AddForms(CStrDyn("SHEEP"), Forms({Form("SHEEP", 1, 1, 2)})));
    }
    // Neither the entry table nor the inflected-form table says "form".
    CStructBigSyntVantrel codec(1000, 1001);
    CStructInflections inflectionCodec;
    // Two tables live under one .CDS file, each with its own data and index file and its own
    // codec. The property is blanked in both, so that neither claims to be keyed by form.
    for (auto [data, index, tableCodec] :
         {std::tuple<const char*, const char*, CStruct*>{".CDD", ".CDI", &codec},
          {".CID", ".CII", &inflectionCodec}}) {
        auto table = CTableCT::ConstructOpen(
            CStrDyn((base + ".CDS").c_str()), CStrDyn((base + data).c_str()),
            CStrDyn((base + index).c_str()), tableCodec, CTableProperties());
        ASSERT_TRUE(table->UpdateProperty(T_DICT_TBL::kPropertyFormKeys, "forms", ""));
    }
}

void ExpectTurned(T_DICT_TBL& dict) {
    CInflFormList forms;
    ASSERT_TRUE(dict.LookupInflections(CStrDyn("WENT"), forms));
    ASSERT_EQ(forms.GetSize(), 1u);
    EXPECT_EQ(Str(forms.GetAt(0).form), "GO");
    EXPECT_EQ(forms.GetAt(0).number, 1);
    // Cleared so that the count of 1 below belongs to the second lookup alone.
    forms.RemoveAll();
    ASSERT_TRUE(dict.LookupInflections(CStrDyn("SHEEP"), forms));
    ASSERT_EQ(forms.GetSize(), 1u);
    EXPECT_EQ(Str(forms.GetAt(0).form), "SHEEP");
    EXPECT_EQ(forms.GetAt(0).code2, 2);
    // The old record under the headword must be gone, otherwise GO would pass for an inflected
    // form.
    EXPECT_FALSE(dict.LookupInflections(CStrDyn("GO"), forms));
    EXPECT_EQ(Str(dict.GetProperty(T_DICT_TBL::kPropertyFormKeys)), "form");
}

TEST_F(TableDictTest, FormsKeyedByHeadwordAreTurnedAroundWhenOpenedForWriting) {
    WriteFormsKeyedByHeadword(Base());
    // Opening for writing does the conversion, so the result can be checked without any further
    // call.
    auto dict = Dict(T_DICT_TBL::kOpen);
    EXPECT_EQ(dict->TakeStatus(), 0);
    ExpectTurned(*dict);
    // Turned once: opening again changes nothing.
    dict = Dict(T_DICT_TBL::kOpen);
    ExpectTurned(*dict);
    EXPECT_EQ(dict->TakeStatus(), 0);
}

// A rebuild cut short by a failed write (as a crash between two store
// transactions leaves it) leaves the inflected-form table wholly keyed one
// way, and the next open ends with it keyed by form.
TEST_F(TableDictTest, ARebuildCutShortLeavesNoMixedTableAndIsFinishedByTheNextOpen) {
    // Whether each open that a failed write cut short left the records
    // turned.
    std::vector<bool> turnedWhenCut;
    // Fails the first write of an open, then the second, and so on, each time on fresh files. The
    // loop ends when n is larger than the number of writes the open makes, since nothing is cut
    // short then.
    for (int n = 1;; ++n) {
        // Stops a loop that would otherwise run on if the failure fired in every round.
        ASSERT_LT(n, 50);
        const std::string name = "CUT" + std::to_string(n);
        WriteFormsKeyedByHeadword(Base(name.c_str()));
        // Armed only after the files are prepared, so that the count covers the writes of the open
        // itself.
        platform::StoreFailWrite(n);
        Dict(T_DICT_TBL::kOpen, name.c_str()).reset();
        // Disarms the failure and tells whether it fired: 0 means that the nth write was reached.
        const bool cut = platform::StoreFailWrite(0) == 0;
        {
            auto table = CInflFormTable::ConstructOpen(CStrDyn(Base(name.c_str()).c_str()), 1000);
            ASSERT_TRUE(table->IsOpen());
            CStrDyn go("GO");
            CStrDyn went("WENT");
            CInflFormList byHeadword;
            CInflFormList byForm;
            const bool old = table->ReadForms(go, byHeadword);
            const bool turned = table->ReadForms(went, byForm);
            // Exactly one of the keys GO and WENT may be present. Both would mean a mixed table,
            // neither a loss of records.
            ASSERT_NE(old, turned) << "after failing write " << n;
            if (old) {
                // If the old layout is still there it must be whole, with WENT and GONE both
                // listed.
                EXPECT_EQ(byHeadword.GetSize(), 2u);
            }
            // The table's own mark must agree with its records, since a wrong mark would make the
            // next open skip the turn or repeat it.
            EXPECT_EQ(table->IsKeyedByForm(), turned);
            if (cut) turnedWhenCut.push_back(turned);
        }
        // Nothing is set to fail now, so this open has to finish the job from wherever the cut
        // left it.
        auto dict = Dict(T_DICT_TBL::kOpen, name.c_str());
        EXPECT_EQ(dict->TakeStatus(), 0);
        ExpectTurned(*dict);
        if (!cut) break;
    }
    // Both cuts happened: before the records were turned, and after that
    // but before the dictionary's property was set.
    EXPECT_NE(std::count(turnedWhenCut.begin(), turnedWhenCut.end(), false), 0);
    EXPECT_NE(std::count(turnedWhenCut.begin(), turnedWhenCut.end(), true), 0);
}

TEST_F(TableDictTest, OpenedWhileAnotherProcessWritesIsReadOnly) {
    Filled({Record("dog", "perro")}).reset();
    // The child uses "ready" to say that it holds the dictionary open, and waits on "release"
    // until the parent is done. This fixes the order without any timing.
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    pid_t pid = fork();
    if (pid == 0) {
        close(ready[0]);
        // The child must drop its own writing end of "release", or its read below would never see
        // the end of the pipe.
        close(release[1]);
        auto writer = Dict(T_DICT_TBL::kOpen);
        char c = writer->IsOpen() && writer->IsWritable() ? 'y' : 'n';
        // The read blocks until the parent closes its end and then returns 0, so no byte has to be
        // sent.
        if (write(ready[1], &c, 1) != 1 || read(release[0], &c, 1) < 0) _exit(1);
        // _exit ends the child at once, without running destructors or going on with the test run
        // inherited from the parent.
        _exit(0);
    }
    // Without this the read below could wait forever if the child died before answering, because
    // the parent would itself hold a writing end open.
    close(ready[1]);
    close(release[0]);
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    {
        auto reader = Dict(T_DICT_TBL::kOpen);
        // Being locked out of writing is not an error: the open succeeds with status 0, lookups
        // work, and only edits are refused.
        EXPECT_EQ(reader->TakeStatus(), 0);
        EXPECT_FALSE(reader->IsWritable());
        EXPECT_EQ(reader->GetInfo().writable, 0);
        EXPECT_EQ(Find(*reader, "DOG"), std::vector<std::string>{"dog=perro"});
        CDictEntryList lines = Records({Record("dog", "can")});
        EXPECT_NE(reader->AddEntries(0, CStrDyn("dog"), &lines, nullptr), 0);
    }
    // Closing this end lets the child go on and exit. It comes after the reader's block, so the
    // writer is alive throughout the checks.
    close(release[1]);
    int status = 0;
    // Waits until the child has ended, so that it no longer has the files open when the fixture is
    // torn down.
    waitpid(pid, &status, 0);
    close(ready[0]);
}

}  // namespace

}  // namespace MTBase
