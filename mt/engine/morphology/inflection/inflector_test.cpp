/*
 * Exercises the inflector handle, its shared body and the two tables the body draws on: the morph
 * table and the table of inflection choices. The fixture supplies a folder and a physical manager;
 * most tests write their files there, then build a CInflector or load a choice table from them.
 * Files must exist before that step, because loading happens in it. Module bytes can be given a
 * header that disagrees with their rows, which reaches the clamping and error paths. The tests
 * without the fixture cover row patterns, the text source of a module and attribute comparison.
 */
#include "mt/engine/morphology/inflection/inflector.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "mt/engine/morphology/inflection/english_inflector.h"
#include "mt/engine/morphology/inflection/inflection_module.h"
#include "mt/engine/morphology/inflection/spanish_inflector.h"
#include "mt/engine/morphology/testing/memory_dict.h"
#include "mt/engine/morphology/testing/morph_fixture.h"
#include "mt/libraries/objectstate/language_codes.h"

namespace MTBase {
namespace {

using ModuleRow = CInflectionTableRow;

// Stands for "keep the size the writer stored". It lies outside the 16-bit size field, so it
// cannot collide with a size under test; a negative marker would, since -56 is one of the cases.
constexpr int kRowsOwnSize = 1 << 20;

// Module bytes with the header's row count `rowCount` and area size
// `areaBytes` (by default the rows').
std::string Module(int rowCount, const std::vector<ModuleRow>& rows, int areaBytes = kRowsOwnSize) {
    std::string out;
    EXPECT_TRUE(WriteInflectionModule(rows, out));
    // The header is four bytes, low byte first: the row count in bytes 0-1 and the area size in
    // bytes 2-3. The writer's count is overwritten on each call, so callers must pass the count
    // even when it is the true one. An area of -56 is stored as C8 FF.
    out[0] = static_cast<char>(rowCount & 0xFF);
    out[1] = static_cast<char>((rowCount >> 8) & 0xFF);
    if (areaBytes != kRowsOwnSize) {
        out[2] = static_cast<char>(areaBytes & 0xFF);
        out[3] = static_cast<char>((areaBytes >> 8) & 0xFF);
    }
    return out;
}

// The endings after "$" count from 1, so "ing" is the fifth; AnalyseWordThroughTheTable expects
// that number in "1.5".
const char kTableSource[] = R"(
pos 0 base 0
code 1
pos 3 base 20 categories 1
code 1
cat 1 chain $ _ s ed ed ing
)";

class InflectorTest : public ::testing::Test {
  protected:
    void WriteTable() {
        fixture_.WriteTable(kEnglish, testing::MorphFixture::Compile(kTableSource));
    }
    // Opening the stream truncates the file, so a test can call this repeatedly and each module
    // replaces the one before. Binary mode keeps line-feed bytes in the data unchanged on every
    // platform.
    void WriteModule(const std::string& bytes) {
        std::ofstream out(fixture_.Folder() + "/English.MOD", std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    testing::MorphFixture fixture_;
};

// An unknown language leaves the handle without a body, so its calls have nothing to forward to.
// They must still return: the stripping call answers false and leaves the headword as it was.
TEST_F(InflectorTest, UnknownLanguageHasNoBody) {
    CInflector inflector(nullptr, &fixture_.Physical(), 999);
    EXPECT_EQ(inflector.status, 3000);
    EXPECT_EQ(inflector.GetBody(), nullptr);
    CStrDyn headword("wash oneself");
    EXPECT_FALSE(inflector.StripReflexiveMarker(&headword));
    EXPECT_STREQ(headword.GetText(), "wash oneself");
    inflector.InflectVerb(::CTreeNode(), ::CTreeNode(), nullptr, nullptr);  // does nothing
}

TEST_F(InflectorTest, SlotDefaultsAndTheLanguagesClass) {
    WriteTable();
    WriteModule(Module(1, {{1, 2, "Plural", "-"}}));
    CInflector inflector(nullptr, &fixture_.Physical(), kEnglish);
    ASSERT_EQ(inflector.status, 0);
    CInflectorRep* body = inflector.GetBody();
    ASSERT_NE(dynamic_cast<CEnglishInflector*>(body), nullptr);
    // The handle holds the sole reference; the raw pointer taken above adds none.
    EXPECT_EQ(body->refCount, 1);
    EXPECT_TRUE(body->IsEnglishStyle());
    CStrDyn headword("wash");
    EXPECT_FALSE(inflector.StripReflexiveMarker(&headword));
    // Empty dictionary data and the small table leave the queries below nothing to find, so they
    // show the defaults: false or an empty text.
    CDictionaryData data;
    EXPECT_FALSE(body->IsSpecialVerb(&data));
    EXPECT_FALSE(body->HasFormFor(&data, 3, 1));
    EXPECT_FALSE(body->HasAttributeValue(&data, 3, 1));
    EXPECT_EQ(body->GetParadigmTitle(3, 1).GetLength(), 0u);
    EXPECT_EQ(body->DescribeForm(3, 1, 1).GetLength(), 0u);
    EXPECT_STREQ(body->FindRowText(1, 2).GetText(), "Plural");
    EXPECT_EQ(body->FindRowText(1, 3).GetLength(), 0u);
    // The row number is compared with the number's low byte.
    EXPECT_STREQ(body->FindRowText(1, 0x102).GetText(), "Plural");
}

// The Romance inflectors' special-verb test asks features 17, 11 and 10.
TEST_F(InflectorTest, SharedSpecialVerbTest) {
    struct Probe : CSpanishInflector {
        using CSpanishInflector::CSpanishInflector;
        // Questions are recorded as part of speech times 100 plus feature, so 317 is feature 17
        // asked of part of speech 3. The order of the entries is the order of the calls.
        std::vector<int> asked;
        // No question is about feature 0, so the initial value makes every answer false.
        uint8_t yes = 0;
        bool HasAttributeValue(CDictionaryDataVirtual*, uint8_t pos, uint8_t feature) override {
            asked.push_back(pos * 100 + feature);
            return feature == yes;
        }
    };
    Probe probe(nullptr, nullptr, 1001);
    CDictionaryData data;
    EXPECT_FALSE(probe.IsSpecialVerb(&data));
    EXPECT_EQ(probe.asked, std::vector<int>({317, 311, 310}));
    // The recorder accumulates, so it is emptied before the second run.
    probe.asked.clear();
    probe.yes = 11;
    EXPECT_TRUE(probe.IsSpecialVerb(&data));
    // The first yes ends the test: feature 11 answers true and feature 10 is not asked.
    EXPECT_EQ(probe.asked, std::vector<int>({317, 311}));
}

TEST_F(InflectorTest, FailedTableSkipsTheModule) {
    // No table file: the table's status becomes the inflector's, and the
    // module is never asked for (the manager's status stays 0).
    CInflector inflector(nullptr, &fixture_.Physical(), kEnglish);
    EXPECT_EQ(inflector.status, kMorphTableNotLoaded);
    // A body exists even though loading failed, and its own status stays 0. The failure shows in
    // the handle's status, so a body alone does not prove that the tables are loaded.
    ASSERT_NE(inflector.GetBody(), nullptr);
    EXPECT_EQ(inflector.GetBody()->status, 0);
    EXPECT_EQ(inflector.GetBody()->GetInflectionTable().GetBody(), nullptr);
    EXPECT_EQ(fixture_.Physical().GetStatus(), 0);
}

// Unlike the morph table, the module is optional. The failed read is recorded in the manager's
// status but not passed on to the inflector, which gets a choice table with no rows.
TEST_F(InflectorTest, MissingModuleIsNoError) {
    WriteTable();
    CInflector inflector(nullptr, &fixture_.Physical(), kEnglish);
    EXPECT_EQ(inflector.status, 0);
    const CInflectionTable* table = inflector.GetBody()->GetInflectionTable().GetBody();
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->GetRows().empty());
    EXPECT_EQ(fixture_.Physical().GetStatus(), kPhysicalModuleFailed);
}

TEST_F(InflectorTest, ModuleRowsAreClamped) {
    struct Case {
        const char* name;
        std::string bytes;
        // The number of whole rows read from the area; the next field is the count after clamping,
        // which bounds searches. The two differ when the header claims fewer rows than the area
        // holds.
        size_t rows;
        int rowCount;
        bool ok;
    };
    const std::vector<ModuleRow> three = {{1, 1, "a", ""}, {1, 2, "b", ""}, {1, 3, "c", ""}};
    // The count ends as the smaller of the header's count and the whole rows read: 5 claimed with
    // 3 present gives 3. An area of 2 * 56 + 20 = 132 bytes holds two whole rows, and its last 20
    // bytes are ignored. A negative area counts as empty, whereas an area or header that the file
    // cannot fill makes the read fail.
    const Case cases[] = {
        {"count over the rows read", Module(5, three), 3, 3, true},
        {"count under the rows read", Module(2, three), 3, 2, true},
        {"a trailing partial row", Module(3, three, 2 * 56 + 20), 2, 2, true},
        {"a negative area", Module(3, three, -56), 0, 0, true},
        {"an empty area", Module(0, {}), 0, 0, true},
        {"an area longer than the file", Module(3, three, 4 * 56), 0, 0, false},
        {"a short header", std::string("\x01", 1), 0, 0, false},
    };
    for (const Case& c : cases) {
        WriteModule(c.bytes);
        // A failed read leaves its mark in the manager's status, so each case starts again from 0.
        fixture_.Physical().SetStatus(0);
        CInflectionTable table(kEnglish);
        EXPECT_EQ(fixture_.Physical().ReadModule(table, kEnglish), c.ok) << c.name;
        EXPECT_EQ(table.GetRows().size(), c.rows) << c.name;
        EXPECT_EQ(table.rowCount, c.rowCount) << c.name;
    }
    // Rows past the count are not searched.
    WriteModule(Module(2, three));
    CInflectionTable table(kEnglish);
    ASSERT_TRUE(fixture_.Physical().ReadModule(table, kEnglish));
    EXPECT_STREQ(table.FindRowText(1, 2).GetText(), "b");
    // The third row was read into the table but lies past the count of 2, so the search does not
    // reach it.
    EXPECT_EQ(table.FindRowText(1, 3).GetLength(), 0u);
}

TEST_F(InflectorTest, LongTextsAreCutToTheirFields) {
    // The first row starts at byte 4, behind the header. Within its 56 bytes the text length is at
    // offset 4 with 21 characters after it, and the pattern length at offset 26 with 29 characters
    // after it: 26 + 1 + 29 = 56.
    std::string bytes = Module(1, {{1, 1, "text", "pattern"}});
    bytes[4 + 4] = static_cast<char>(200);   // choice text length
    bytes[4 + 26] = static_cast<char>(255);  // pattern length
    WriteModule(bytes);
    CInflectionTable table(kEnglish);
    ASSERT_TRUE(fixture_.Physical().ReadModule(table, kEnglish));
    // Lengths are clamped to the field width, so 200 becomes 21 and 255 becomes 29, and neither
    // text runs into the next field.
    EXPECT_EQ(table.GetRows()[0].text.GetLength(), kInflectionChoiceTextMax);
    EXPECT_EQ(table.GetRows()[0].pattern.GetLength(), kInflectionPatternMax);
}

TEST_F(InflectorTest, ShortRowAreaIsAnError) {
    // The header promises 168 bytes of rows and the file holds 56. Rows missing from the file are
    // an error, whereas a count too high for the area is merely lowered.
    WriteModule(Module(3, {{1, 1, "a", ""}}, 3 * 56));
    CInflectionTable table(kEnglish);
    EXPECT_FALSE(fixture_.Physical().ReadModule(table, kEnglish));
    EXPECT_EQ(fixture_.Physical().GetStatus(), kPhysicalModuleFailed);
    EXPECT_EQ(testing::MorphFixture::Messages(), std::vector<std::string>({"File I/O error"}));
}

// In a load round a language's table and module are read once: the second
// inflector of the round needs neither file; after the round they are read
// again.
TEST_F(InflectorTest, ALoadRoundReadsALanguagesFilesOnce) {
    WriteTable();
    WriteModule(Module(1, {{1, 2, "Plural", "-"}}));
    const auto removeFiles = [this] {
        for (const auto& entry : std::filesystem::directory_iterator(fixture_.Folder())) {
            std::filesystem::remove(entry.path());
        }
    };
    {
        // The round lasts as long as this object, so the block's closing brace ends it, and
        // "after" is built outside.
        const CPhysical::LoadRound round(fixture_.Physical());
        CInflector first(nullptr, &fixture_.Physical(), kEnglish);
        ASSERT_EQ(first.status, 0);
        // With the files gone, the second inflector can succeed only from what the round has kept.
        removeFiles();
        CInflector second(nullptr, &fixture_.Physical(), kEnglish);
        ASSERT_EQ(second.status, 0);
        EXPECT_STREQ(second.GetBody()->FindRowText(1, 2).GetText(), "Plural");
        // Comparing addresses shows that both tables share one content object rather than holding
        // equal copies.
        EXPECT_EQ(&second.GetBody()->GetMorphTable().GetBody()->GetContent(),
                  &first.GetBody()->GetMorphTable().GetBody()->GetContent());
    }
    CInflector after(nullptr, &fixture_.Physical(), kEnglish);
    // The round's data is no longer used, so this load looks for the deleted files and fails.
    EXPECT_NE(after.status, 0);
}

TEST_F(InflectorTest, LastReleaseFreesTablesUnlessHeldElsewhere) {
    WriteTable();
    WriteModule(Module(1, {{1, 2, "Plural", "-"}}));
    CInflector inflector(nullptr, &fixture_.Physical(), kEnglish);
    // Copying a handle shares the body and raises its count. The two table handles taken below
    // hold references of their own, independent of the inflector's body.
    CInflector copy = inflector;
    EXPECT_EQ(inflector.GetBody()->refCount, 2);
    CMorphTable table = inflector.GetBody()->GetMorphTable();
    CInflectionTableRef choices = inflector.GetBody()->GetInflectionTable();
    inflector.Release();
    EXPECT_EQ(inflector.GetBody(), nullptr);
    EXPECT_EQ(copy.GetBody()->refCount, 1);
    // This drops the last reference to the inflector's body, and with it the body's hold on both
    // tables.
    copy.Release();
    // The other holders keep both tables alive (ASan checks the reads).
    EXPECT_EQ(table.CountVowelClosings("THEATER"), 2);
    EXPECT_STREQ(choices.FindRowText(1, 2).GetText(), "Plural");
    // A count of 1 shows that the body gave up its reference when it was freed, leaving this
    // handle as the sole owner.
    EXPECT_EQ(choices.GetBody()->refCount, 1);
}

TEST_F(InflectorTest, HandlesAssignedToThemselvesKeepTheirBodies) {
    WriteTable();
    WriteModule(Module(1, {{1, 2, "Plural", "-"}}));
    CInflector inflector(nullptr, &fixture_.Physical(), kEnglish);
    CMorphTable table = inflector.GetBody()->GetMorphTable();
    CInflectionTableRef choices = inflector.GetBody()->GetInflectionTable();
    // The references alias the handles, so the assignments below are self-assignments. An operator
    // that released its old body before taking the new one would bring the inflector's count from
    // 1 to 0 and free the body it is about to keep.
    const CInflector& sameInflector = inflector;
    const CMorphTable& sameTable = table;
    const CInflectionTableRef& sameChoices = choices;
    inflector = sameInflector;
    table = sameTable;
    choices = sameChoices;
    ASSERT_NE(inflector.GetBody(), nullptr);
    EXPECT_EQ(inflector.GetBody()->refCount, 1);
    EXPECT_EQ(table.CountVowelClosings("THEATER"), 2);
    EXPECT_EQ(table.GetBody(), inflector.GetBody()->GetMorphTable().GetBody());
    EXPECT_STREQ(choices.FindRowText(1, 2).GetText(), "Plural");
    // One reference belongs to this handle and one to the inflector's body.
    EXPECT_EQ(choices.GetBody()->refCount, 2);
}

TEST_F(InflectorTest, AnalyseWordThroughTheTable) {
    WriteTable();
    testing::MemoryDict dict(kEnglish);
    // The dictionary knows only the base form, so "WALKING" can be found only by way of the
    // table's "ing" ending. The result names the base form and gives the word in lower case.
    dict.AddWord("walk", 3, 1);
    CInflector inflector(&dict, &fixture_.Physical(), kEnglish);
    CLexiconData result(kEnglish, 999);
    EXPECT_TRUE(inflector.GetBody()->AnalyseWord(CStrDynLang(kEnglish, "WALKING"), result));
    EXPECT_EQ(testing::DescribeLines(result), std::vector<std::string>({"walk/3: 1.5 walking"}));
    EXPECT_FALSE(inflector.GetBody()->AnalyseWord(CStrDynLang(kEnglish, ""), result));
}

// Letters before a colon ask for at least one of the named genders; the conditions after it must
// all hold. "+" asks for an ending and "&" forbids one, "^" looks for letters inside the word, and
// "!" compares the whole word. Empty fields and a lone "-" test nothing.
TEST(InflectionTableRow, PatternCases) {
    constexpr uint32_t kMasculine = 0x800;
    constexpr uint32_t kFeminine = 0x1000;
    constexpr uint32_t kNeuter = 0x2000;
    struct Case {
        const char* pattern;
        const char* word;
        uint32_t attrs;
        bool matches;
    };
    // In "N:+aus,&Maus", "Haus" passes: the neuter bit is set, the extra masculine bit does no
    // harm, the word ends in "aus" and not in "Maus". In "+s,,&us" it passes "+s", the empty field
    // is skipped, and "&us" refuses it. "&S" refuses more than the letter s: "Satz" and a final
    // \xDF fail too.
    const Case cases[] = {
        {"MF:+e", "Lampe", kFeminine, true},
        {"MF:+e", "Lampe", 0, false},  // neither gender
        {"MF:+e", "Lampe", kNeuter, false},
        {"MF:+e", "Tür", kFeminine, false},
        {"+e", "Lampe", 0, true},  // no colon: no letter test
        {"&S", "Haus", 0, false},
        {"&S", "Fu\xDF", 0, false},
        {"&S", "Satz", 0, false},
        {"&S", "Hand", 0, true},
        {"&en", "Garten", 0, false},
        {"&en", "Auto", 0, true},
        {"^ei", "Leiter", 0, true},
        {"^ei", "Blei", 0, false},  // too near the end
        {"^ei", "ei", 0, true},     // no limit under three characters
        {"^xy", "Leiter", 0, false},
        {"!gehen", "gehen", 0, true},
        {"!gehen", "ausgehen", 0, false},
        {"=en", "gehen", 0, true},
        {"-,-;-", "anything", 0, true},  // only "-" conditions
        {"", "anything", 0, true},
        {"+abcdefghijklm", "abcdefghijklm", 0, false},  // 13 characters never equal
        {"&abcdefghijklm", "abcdefghijklm", 0, true},
        {"N:+aus,&Maus", "Haus", kNeuter | kMasculine, true},
        {"+s,xyz", "Haus", 0, true},  // a field without a marker is ignored
        {"+s,,&us", "Haus", 0, false},
    };
    for (const Case& c : cases) {
        const CInflectionTableRow row{1, 7, "label", c.pattern};
        EXPECT_EQ(row.Matches(c.word, 1, CDictAttrSet::ConstructFromBits(c.attrs)), c.matches)
            << c.pattern << " on " << c.word;
    }
    // The empty pattern fits any word, so the refusal comes from the key alone: the row has 3 and
    // the question asks for 1.
    const CInflectionTableRow other{3, 7, "label", ""};
    EXPECT_FALSE(other.Matches("walk", 1, CDictAttrSet()));
}

TEST_F(InflectorTest, ListChoicesAppendsMatchesOfTheRowsRead) {
    // Five rows in the header, three read; two of them fit a feminine
    // word ending in "e".
    WriteModule(Module(5, {{1, 0x105, "Lampe, Lampen", "F:+e"},
                           {1, 2, "Haus, H\xE4user", "N:+aus"},
                           {1, 3, "Blume, Blumen", "+e"}}));
    CInflectionTableRef ref;
    ref.Load(&fixture_.Physical(), kEnglish);
    ASSERT_EQ(ref.GetBody()->rowCount, 3);
    CArrayDyn<CStrFlag> list;
    list.Add(CStrFlag("before", 1));
    list.Add(CStrFlag("before", 2));
    const CDictAttrSet feminine = CDictAttrSet::ConstructFromBits(0x1000);
    // The result is the length of the whole list, not the number of matches: two entries were
    // there and two were appended, in row order.
    EXPECT_EQ(ref.ListChoices("Lampe", 1, feminine, list), 4);
    EXPECT_STREQ(list.GetAt(2).text.GetText(), "Lampe, Lampen");
    EXPECT_EQ(list.GetAt(2).flag, 5);  // the number's low byte
    EXPECT_EQ(list.GetAt(3).flag, 3);
    // Two entries plus one match.
    CArrayDyn<CStrFlag> two;
    two.Add(CStrFlag("a", 1));
    two.Add(CStrFlag("b", 2));
    // Without the feminine bit the "F:" row drops out, which leaves "+e" as the one match.
    EXPECT_EQ(ref.ListChoices("Lampe", 1, CDictAttrSet(), two), 3);
    // A handle without a table adds nothing and returns the list's present length.
    EXPECT_EQ(CInflectionTableRef().ListChoices("Lampe", 1, feminine, two), 3);
}

TEST(InflectionModuleSource, RoundTripThroughTheWriterAndReader) {
    // The source covers a comment line, a trailing comment, a blank line, fields with and without
    // spaces around them, and an empty pattern. The number 300 does not fit in one byte, so it
    // shows that both bytes of the number survive.
    const std::string source =
        "# key | number | text | pattern\n"
        "1 | 1 | Haus, H\xE4user | MN:+aus  # comment\n"
        "\n"
        "  1|300|Lampe, Lampen|F:+e\n"
        "3 | 2 | like, liked |\n";
    std::vector<CInflectionTableRow> rows;
    std::string error;
    ASSERT_TRUE(ParseInflectionModuleSource(source, "german.txt", rows, error)) << error;
    std::string bytes;
    ASSERT_TRUE(WriteInflectionModule(rows, bytes));
    size_t at = 0;
    const MorphByteReader read = [&](void* buffer, uint32_t n) {
        // A request past the end fails as a whole: nothing is copied and the position stays put.
        if (at + n > bytes.size()) return false;
        bytes.copy(static_cast<char*>(buffer), n, at);
        at += n;
        return true;
    };
    CInflectionTable table(1002);
    ASSERT_EQ(ReadInflectionModule(read, table), ModuleReadResult::kOk);
    ASSERT_EQ(table.rowCount, 3);
    const auto describe = [](const CInflectionTableRow& r) {
        return std::to_string(r.key) + " " + std::to_string(r.number) + " [" + r.text.GetText() +
               "] [" + r.pattern.GetText() + "]";
    };
    std::vector<std::string> got;
    for (const CInflectionTableRow& r : table.GetRows()) got.push_back(describe(r));
    EXPECT_EQ(got,
              (std::vector<std::string>{"1 1 [Haus, H\xE4user] [MN:+aus]",
                                        "1 300 [Lampe, Lampen] [F:+e]", "3 2 [like, liked] []"}));

    // 672 rows of 56 bytes take 37632 bytes, more than the 32767 a signed 16-bit area size can
    // hold, so the writer refuses them.
    const std::vector<CInflectionTableRow> tooMany(kInflectionModuleRowSize * 12, rows[0]);
    EXPECT_FALSE(WriteInflectionModule(tooMany, bytes));

    // Errors start with the source name and a line number counted from 1, blank lines included, so
    // the bad key after an empty line is reported at 2. The long text has 22 characters and the
    // long pattern 30, each one over its limit.
    const struct {
        const char* source;
        const char* error;
    } refused[] = {
        {"1 | 2 | text\n", "m:1: a row has four fields split by \"|\""},
        {"\n256 | 2 | t | p\n", "m:2: the key is not a number 0-255"},
        {"1 | x | t | p\n", "m:1: the choice number is not a number 0-65535"},
        {"1 | 2 | abcdefghijklmnopqrstuv | p\n", "m:1: the text is longer than 21 characters"},
        {"1 | 2 | t | abcdefghijklmnopqrstuvwxyz1234\n",
         "m:1: the pattern is longer than 29 characters"},
    };
    for (const auto& r : refused) {
        EXPECT_FALSE(ParseInflectionModuleSource(r.source, "m", rows, error));
        EXPECT_EQ(error, r.error);
    }
}

// The relation is inclusion and not symmetric: the first set must carry every bit of the second
// and may have more. 0x240 contains 0x200 but not the reverse, and an empty second set fits any
// first.
TEST(InflFeatureMapsEqual, EveryBitOfTheSecond) {
    const auto set = [](uint32_t v) { return CDictAttrSet::ConstructFromBits(v); };
    EXPECT_TRUE(InflFeatureMapsEqual(set(0x240), set(0x200)));
    EXPECT_TRUE(InflFeatureMapsEqual(set(0x240), set(0)));
    EXPECT_FALSE(InflFeatureMapsEqual(set(0x200), set(0x240)));
    EXPECT_FALSE(InflFeatureMapsEqual(CDictAttrSet(), set(0x40)));
}

}  // namespace
}  // namespace MTBase
