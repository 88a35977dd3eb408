/*
 * Checks CInflFormTable on a plain record and key file pair in a scratch directory. ConstructOpen
 * does not create a pair, so a test that needs one calls Create before Open; the test without
 * Create covers the missing pair. Records are then written through AddForms and RemoveForms and
 * compared as text through Read, which keeps the order of the list visible.
 */
#include "mt/engine/dictionary/table_dict/infl_form_table.h"

#include <gtest/gtest.h>

#include <string>

#include "mt/engine/dictionary/testing/infl_forms.h"

#include "mt/libraries/objectstate/testing/scratch_dir.h"

namespace MTBase {

namespace {

using List = CInflFormTable::CInflFormList;

std::string Str(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

// "TEXT/number/a/b " per form, or "absent".
std::string Read(CInflFormTable& table, const char* key) {
    // ReadForms replaces its key with the stored one, so the output shows which record answered:
    // "DOGS'" read in English gives "DOGS:".
    CStrDyn k = key;
    List forms;
    // A false return with state 0 means the key is not stored; any other state is a table failure.
    if (!table.ReadForms(k, forms)) return table.state == 0 ? "absent" : "status";
    std::string out = Str(k) + ":";
    for (uint32_t i = 0; i < forms.GetSize(); ++i) {
        const CInflForm& f = forms.GetAt(i);
        out += " " + Str(f.form) + "/" + std::to_string(f.number) + "/" + std::to_string(f.code1) +
               "/" + std::to_string(f.code2);
    }
    return out;
}

class InflFormTableTest : public ::testing::Test {
  protected:
    std::unique_ptr<CInflFormTable> Open(int32_t language) {
        auto table = CInflFormTable::ConstructOpen(base_, language);
        EXPECT_EQ(table->state, 0);
        return table;
    }
    // Creates the plain table pair, as a dictionary does for a new table.
    void Create() {
        auto table = Open(1000);
        EXPECT_FALSE(table->IsOpen());
        // Declared before raw, which is given its address, so that it is destroyed after raw.
        CStructInflections codec;
        auto raw =
            CTableCT::ConstructOpen("", Join(".CID"), Join(".CII"), &codec, CTableProperties());
        // Drops whatever status the attempt to open the absent pair left, so that a state printed
        // below comes from Create.
        raw->state = 0;
        ASSERT_TRUE(raw->Create("", Join(".CID"), Join(".CII"), true)) << raw->state;
    }
    CStrDyn Join(const char* ext) const { return CStrDyn((dir_.File("D") + ext).c_str()); }

    // base_ is initialized from dir_, so dir_ has to stay declared before it.
    MTBase::testing::ScratchDir dir_;
    CStrDyn base_ = CStrDyn(dir_.File("D").c_str());
};

TEST_F(InflFormTableTest, MissingTableOpensWithoutErrorAndAnswersNothing) {
    auto table = Open(1000);
    EXPECT_FALSE(table->IsOpen());
    CStrDyn key = "WALK";
    List forms;
    EXPECT_FALSE(table->ReadForms(key, forms));
    EXPECT_EQ(forms.GetSize(), 0u);
}

TEST_F(InflFormTableTest, AddFormsInsertsAfterItsTextOrBeforeGreaterNumbers) {
    Create();
    auto table = Open(1002);
    ASSERT_TRUE(table->IsOpen());
    ASSERT_TRUE(table->AddForms("K", Forms({Form("B", 5), Form("C", 9)})));
    EXPECT_EQ(Read(*table, "K"), "K: B/5/1/1 C/9/1/1");
    // A stored text: after the last form of its run.
    ASSERT_TRUE(table->AddForms("K", Forms({Form("B", 20, 2, 2)})));
    // B/20 lands before C/9: the run of equal texts decides the place, not the order of numbers.
    EXPECT_EQ(Read(*table, "K"), "K: B/5/1/1 B/20/2/2 C/9/1/1");
    // A new text with a number below every stored one: first.
    ASSERT_TRUE(table->AddForms("K", Forms({Form("A", 1)})));
    EXPECT_EQ(Read(*table, "K"), "K: A/1/1/1 B/5/1/1 B/20/2/2 C/9/1/1");
    // A new text with the greatest number: last.
    ASSERT_TRUE(table->AddForms("K", Forms({Form("Z", 30)})));
    EXPECT_EQ(Read(*table, "K"), "K: A/1/1/1 B/5/1/1 B/20/2/2 C/9/1/1 Z/30/1/1");

    // A form the record cannot hold leaves the record as it was.
    EXPECT_FALSE(table->AddForms("K", Forms({Form("Q", 1, 0, 0)})));
    // Codes 0 and 0 would give the form byte 0, which ends a record. The state is checked before
    // Read, because ReadForms sets it to 0 again.
    EXPECT_NE(table->state, 0);
    EXPECT_EQ(Read(*table, "K"), "K: A/1/1/1 B/5/1/1 B/20/2/2 C/9/1/1 Z/30/1/1");

    CStrDyn next;
    ASSERT_TRUE(table->AddForms("M", Forms({Form("M", 1)})));
    ASSERT_TRUE(table->GetNextKey("K", next));
    EXPECT_EQ(Str(next), "M");
    // KZ is not stored; the search still finds the least key above it.
    ASSERT_TRUE(table->GetNextKey("KZ", next));
    EXPECT_EQ(Str(next), "M");
    EXPECT_FALSE(table->GetNextKey("M", next));
}

TEST_F(InflFormTableTest, RemoveFormsMatchesTextAndCodesAndDeletesAnEmptiedRecord) {
    Create();
    auto table = Open(1000);
    ASSERT_TRUE(
        table->AddForms("K", Forms({Form("A", 1, 1, 1), Form("A", 1, 2, 1), Form("B", 2)})));
    // The number is not compared.
    ASSERT_TRUE(table->RemoveForms("K", Forms({Form("A", 99, 1, 1)})));
    // Only the A with codes 1/1 went; the A with codes 2/1 is a separate form and stays.
    EXPECT_EQ(Read(*table, "K"), "K: A/1/2/1 B/2/1/1");
    ASSERT_TRUE(table->RemoveForms("K", Forms({Form("A", 0, 2, 1), Form("B", 0)})));
    EXPECT_EQ(Read(*table, "K"), "absent");
    EXPECT_FALSE(table->RemoveForms("K", Forms({Form("B", 0)})));
    EXPECT_EQ(table->state, 0);
}

TEST_F(InflFormTableTest, EnglishGenitiveReadsTheFormsOfItsWord) {
    Create();
    {
        // The inner scope closes this table before the same pair is opened for another language.
        auto table = Open(1000);
        ASSERT_TRUE(table->AddForms("DOGS", Forms({Form("DOG", 1)})));
        EXPECT_EQ(Read(*table, "DOGS'"), "DOGS: DOG/1/1/1");
    }
    auto spanish = Open(1001);
    // Language 1001 keeps the apostrophe and so looks for a key that was never stored.
    EXPECT_EQ(Read(*spanish, "DOGS'"), "absent");
    EXPECT_EQ(Read(*spanish, "DOGS"), "DOGS: DOG/1/1/1");
}

}  // namespace

}  // namespace MTBase
