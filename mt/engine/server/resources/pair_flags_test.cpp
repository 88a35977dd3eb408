/*
 * Checks the flag parser, the built-in defaults and the loading from disk against records made
 * from the built-in pair table. The plain tests work in memory; the fixture tests point the file
 * layer at a scratch folder and write the flag file there. Each load starts from new records,
 * because flags that a load does not name stay as they were.
 */
#include "mt/engine/server/resources/pair_flags.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <stdexcept>
#include <tuple>

#include "mt/libraries/objectstate/legacy_file/mt_file_functions.h"
#include "mt/libraries/objectstate/testing/scratch_dir.h"

using MTBase::CStrDyn;

namespace {

// The engine language codes as plain numbers, so the expectations do not lean on the conversion
// under test.
constexpr int32_t kEnglish = 1000;
constexpr int32_t kSpanish = 1001;
constexpr int32_t kGerman = 1002;
constexpr int32_t kFrench = 1003;
constexpr int32_t kItalian = 1004;
constexpr int32_t kPortuguese = 1005;

// The records carry languages only; their flags start at 0, so any 1 found later was set by the
// call under test.
CPairRecords BuiltinRecords() {
    CPairRecords records;
    for (int32_t i = 0; i < GetBuiltinPairCount(); ++i) {
        auto record = std::make_unique<CPairResources>();
        std::tie(record->languageA, record->languageB) = GetBuiltinPair(i);
        records.push_back(std::move(record));
    }
    return records;
}

// Matches the stored order only, so callers must name the languages as the built-in table does:
// Italian then German, not the reverse. A wrong order throws and fails the test instead of passing
// a null reference on.
const CPairResources& Record(const CPairRecords& records, int32_t a, int32_t b) {
    for (const auto& record : records) {
        if (record->languageA == a && record->languageB == b) return *record;
    }
    throw std::logic_error("no such record");
}

TEST(PairFlagsTest, BuiltinPairs) {
    EXPECT_EQ(GetBuiltinPairCount(), 15);
    EXPECT_EQ(GetBuiltinPair(0), std::make_pair(kEnglish, kSpanish));
    EXPECT_EQ(GetBuiltinPair(7), std::make_pair(kItalian, kGerman));
    EXPECT_EQ(GetBuiltinPair(14), std::make_pair(kSpanish, kPortuguese));
    // The first index past the end and the first below zero both give the pair of 999.
    EXPECT_EQ(GetBuiltinPair(15), std::make_pair(999, 999));
    EXPECT_EQ(GetBuiltinPair(-1), std::make_pair(999, 999));
}

TEST(PairFlagsTest, Lines) {
    struct Case {
        const char* line;
        bool counts;
        int32_t source, target;
        uint8_t flag;
    };
    // For lines that do not count, the languages and flag are placeholders that are not compared.
    // The "XF:1" case shows that an unknown letter does not reject the line; it yields 999 as the
    // source.
    const Case cases[] = {
        {"SE:y", true, kSpanish, kEnglish, 1},
        {"  ef:1  ", true, kEnglish, kFrench, 1},
        {"EF:Y", true, kEnglish, kFrench, 1},
        {"EF:0", true, kEnglish, kFrench, 0},
        {"EF:n1", true, kEnglish, kFrench, 0},  // only the fourth character counts
        {"XF:1", true, 999, kFrench, 1},
        {"EF:", false, 0, 0, 0},   // three characters
        {"EF 1", false, 0, 0, 0},  // no colon third
        {"E:F1", false, 0, 0, 0},
        {"", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const std::optional<PairFlagLine> flag = ParsePairFlagLine(CStrDyn(c.line));
        // A wrong verdict ends the test here, so the fields below are read only when there is a
        // flag.
        ASSERT_EQ(flag.has_value(), c.counts) << c.line;
        if (!flag) continue;
        EXPECT_EQ(flag->source, c.source) << c.line;
        EXPECT_EQ(flag->target, c.target) << c.line;
        EXPECT_EQ(flag->flag, c.flag) << c.line;
    }
}

TEST(PairFlagsTest, DefaultsByDirection) {
    CPairRecords records = BuiltinRecords();
    ApplyPairFlags(GetDefaultPairFlags(), records);
    struct Expect {
        int32_t a, b;
        uint8_t ab, ba;
    };
    // The flags follow the stored order. Italian-German is stored with Italian first, so the
    // default "GI:1" lands in flagBA and "IG:0" in flagAB, giving 0 and 1. Pairs the defaults do
    // not name, such as French-Spanish, keep 0 and 0.
    const Expect expected[] = {
        {kEnglish, kSpanish, 1, 0}, {kEnglish, kFrench, 1, 1},     {kEnglish, kItalian, 1, 0},
        {kEnglish, kGerman, 1, 1},  {kEnglish, kPortuguese, 1, 0}, {kItalian, kGerman, 0, 1},
        {kGerman, kFrench, 1, 1},   {kItalian, kSpanish, 0, 0},    {kSpanish, kPortuguese, 0, 0},
        {kFrench, kSpanish, 0, 0},
    };
    for (const Expect& e : expected) {
        const CPairResources& record = Record(records, e.a, e.b);
        EXPECT_EQ(record.flagAB, e.ab) << e.a << "-" << e.b;
        EXPECT_EQ(record.flagBA, e.ba) << e.a << "-" << e.b;
    }
}

class PairFlagFileTest : public ::testing::Test {
  protected:
    void SetUp() override { MTBase::MTFileInitDirectories(CStrDyn((root_.Path() + "/").c_str())); }
    // Resets the folders, so later tests do not look into a scratch folder that is gone.
    void TearDown() override { MTBase::MTFileInitDirectories(CStrDyn()); }
    MTBase::testing::ScratchDir root_;
};

TEST_F(PairFlagFileTest, TheFileReplacesTheDefaults) {
    CPairRecords records = BuiltinRecords();
    EXPECT_EQ(LoadPairFlags(records), 0);
    EXPECT_EQ(Record(records, kEnglish, kSpanish).flagAB, 1) << "defaults without a file";
    EXPECT_EQ(Record(records, kEnglish, kSpanish).flagBA, 0);

    // New records are needed: the first set already has English to Spanish at 1 from the defaults,
    // and a file that does not name it would leave it so.
    CPairRecords fresh = BuiltinRecords();
    // The name is in capitals while the loader asks for "zunt.txt", so this also relies on a
    // lookup that ignores case. The first line ends in a carriage return, and only the first and
    // last lines count.
    root_.Write("ZUNT.TXT", "SE:y\r\nEF 1\nEF:\nFE:1\n");
    EXPECT_EQ(LoadPairFlags(fresh), 0);
    EXPECT_EQ(Record(fresh, kEnglish, kSpanish).flagAB, 0) << "not named: kept";
    EXPECT_EQ(Record(fresh, kEnglish, kSpanish).flagBA, 1);
    EXPECT_EQ(Record(fresh, kEnglish, kFrench).flagAB, 0) << "short and colon-less lines ignored";
    EXPECT_EQ(Record(fresh, kEnglish, kFrench).flagBA, 1);
    EXPECT_EQ(Record(fresh, kEnglish, kGerman).flagAB, 0) << "no defaults with a file";

    CPairRecords none = BuiltinRecords();
    root_.Write("ZUNT.TXT", "");
    EXPECT_EQ(LoadPairFlags(none), 0);
    EXPECT_EQ(Record(none, kEnglish, kSpanish).flagAB, 0) << "an empty file names no flag";
}

TEST_F(PairFlagFileTest, AnUnreadableFileGivesItsErrorAndNoFlags) {
    // A folder of that name: there, but never readable.
    ASSERT_EQ(::mkdir(root_.File("zunt.txt").c_str(), 0755), 0);
    CPairRecords records = BuiltinRecords();
    EXPECT_NE(LoadPairFlags(records), 0);
    // The defaults would have made this 1, so 0 shows that an error does not fall back to them.
    EXPECT_EQ(Record(records, kEnglish, kSpanish).flagAB, 0);
}

}  // namespace
