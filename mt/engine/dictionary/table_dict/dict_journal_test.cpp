/*
 * Runs the journal on files in a scratch directory and checks the outcome by opening the table
 * directly with a separate codec. A fixed clock makes two entries collide on one stamp every time,
 * while the stamp arithmetic is tested without files. Each file test closes its journal by ending
 * a scope before Records() opens the same table.
 */
#include "mt/engine/dictionary/table_dict/dict_journal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "mt/engine/dictionary/wordinfo/word_info.h"
#include "mt/libraries/objectstate/testing/scratch_dir.h"

namespace MTBase {

namespace {

std::string Str(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

MTBase::CDictionaryDataFull Entry(const char* headword, const char* translation) {
    // The language pair 1000, 1001 is the one given to the journals and to the reading codec.
    MTBase::CDictionaryDataFull entry(1, 1000, 1001);
    entry.AddLine(MTBase::CDictLineFull(headword, 1, 0, MTBase::CInflectionMap(),
                                        MTBase::CDictAttrSet(), translation, "", ""));
    return entry;
}

// The value is a multiple of 16, so it converts to double exactly; its stamp is 4171044160.
uint64_t FixedClock() {
    return 134000000000000000ULL;
}

class DictJournalTest : public ::testing::Test {
  protected:
    CStrDyn Name(const char* ext) const { return CStrDyn((dir_.File("D") + ext).c_str()); }
    // Every key of the journal and the translation of its first line.
    std::vector<std::string> Records() {
        CStructJournal codec(1000, 1001);
        auto table = CTableCT::ConstructOpen(Name(".CJS"), Name(".CJD"), Name(".CJI"), &codec,
                                             CTableProperties());
        EXPECT_TRUE(table->IsOpen()) << table->state;
        std::vector<std::string> out;
        // First and Next report the end through a nonzero status, which stops the walk;
        // ReadCurrent puts the record into the codec passed at opening.
        for (table->First(); table->state == 0; table->Next()) {
            table->ReadCurrent();
            MTBase::CDictionaryDataFull entry;
            codec.GetData(&entry);
            out.push_back(Str(table->GetCurrentKey()) + "=" + Str(entry.GetLineTranslation(0)));
        }
        return out;
    }

    MTBase::testing::ScratchDir dir_;
};

TEST_F(DictJournalTest, FirstEntryCreatesTheJournalAndEntriesOfOneInstantAreAllKept) {
    const std::string stamp = std::to_string(CDictJournal::StampOf(FixedClock()));
    {
        CDictJournal journal(Name(""), 1000, 1001);
        EXPECT_EQ(journal.state, 0);
        EXPECT_FALSE(journal.IsOpen());
        EXPECT_FALSE(std::filesystem::exists(dir_.File("D.CJS")));
        journal.SetClock(&FixedClock);
        ASSERT_TRUE(journal.AddEntry(Entry("house", "casa")));
        EXPECT_TRUE(std::filesystem::exists(dir_.File("D.CJS")));
        ASSERT_TRUE(journal.AddEntry(Entry("house", "hogar")));
    }
    // The second entry finds 4171044160 taken and gets 4171044161. Both have ten digits, so the
    // keys sort in the order written.
    const std::string next = std::to_string(CDictJournal::StampOf(FixedClock()) + 1);
    EXPECT_EQ(Records(),
              (std::vector<std::string>{"HOUSE" + stamp + "=casa", "HOUSE" + next + "=hogar"}));
}

TEST_F(DictJournalTest, LongKeysKeepTwentyNineCharactersBeforeTheStamp) {
    const std::string word(35, 'x');
    {
        // The real clock runs here, so the digits are unknown and only their number and kind are
        // checked.
        CDictJournal journal(Name(""), 1000, 1001);
        ASSERT_TRUE(journal.AddEntry(Entry(word.c_str(), "y")));
    }
    const auto records = Records();
    ASSERT_EQ(records.size(), 1u);
    const std::string key = records[0].substr(0, records[0].find('='));
    EXPECT_EQ(key.substr(0, 29), std::string(29, 'X'));
    // A 32-bit stamp has one to ten digits, which gives 29 + 1 = 30 to 29 + 10 = 39 characters.
    EXPECT_GE(key.size(), 30u);
    EXPECT_LE(key.size(), 39u);
    EXPECT_EQ(key.find_first_not_of("0123456789", 29), std::string::npos);
}

TEST(DictJournalStampTest, StampIsTheShiftedFileTimeCutToThirtyTwoBits) {
    EXPECT_EQ(CDictJournal::StampOf(1196026560ULL + 42), 42u);
    EXPECT_EQ(CDictJournal::StampOf(1196026560ULL + (uint64_t{1} << 32) + 7), 7u);
}

}  // namespace

}  // namespace MTBase
