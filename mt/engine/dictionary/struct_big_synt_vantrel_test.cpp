/*
 * Tests the entry codec by encoding lines with one object, copying the bytes and decoding them
 * with another. The expected texts pin the key derivation, the cleaning of translations, the line
 * order and the refusal of oversized or shortened records. The last test drives the codec through
 * a table on disk, where codec and table share the entry: lines go in by SetData before Write and
 * come out of the codec after ReadCurrent.
 */
#include "mt/engine/dictionary/struct_big_synt_vantrel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "mt/engine/dictionary/table_ct.h"

using MTBase::CStrDyn;

namespace {

const char kNewVersion[] = "Ostravine Dictionary Ver. CT1.02";

std::string Str(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

EntryRecordLine Line(const std::string& headword, const std::string& translation) {
    EntryRecordLine line;
    line.headword = headword;
    line.partOfSpeech = 1;
    line.translation = translation;
    return line;
}

// Encodes lines with one codec and decodes the record with another.
std::vector<EntryRecordLine> RoundTrip(int32_t language, std::vector<EntryRecordLine> lines,
                                       const char* version = kNewVersion) {
    CStructBigSyntVantrel writer(language, 1000);
    writer.SetVersion(version);
    writer.SetData(&lines);
    writer.Encode();
    // Checks here are EXPECT only, since the ASSERT macros need a function that returns void.
    EXPECT_EQ(writer.state, 0);
    CStructBigSyntVantrel reader(language, 1000);
    reader.SetVersion(version);
    // The reader learns the record's size from this call, so it must come before the copy and use
    // the encoded length.
    reader.ReserveBuffer(static_cast<uint32_t>(writer.GetLength()));
    std::memcpy(reader.GetBuffer(), writer.GetBuffer(), writer.GetLength());
    EXPECT_TRUE(reader.Decode());
    std::vector<EntryRecordLine> out;
    reader.GetData(&out);
    return out;
}

// Joins the lines as "headword/translation;", so one comparison covers content, count and order.
std::string Headwords(const std::vector<EntryRecordLine>& lines) {
    std::string out;
    for (const auto& line : lines) out += line.headword + "/" + line.translation + ";";
    return out;
}

TEST(StructBigSyntVantrelTest, EmptyEntryEncodesToKeyCountAndEndMark) {
    CStructBigSyntVantrel codec(1000, 1001);
    codec.SetVersion(kNewVersion);
    // With no lines set, the record's key can come only from SetKey.
    codec.SetKey("WORD");
    codec.Encode();
    ASSERT_EQ(codec.GetLength(), 47);
    const uint8_t* b = codec.GetBuffer();
    // Byte 0 holds the key length, the key starts at byte 1, and the last six of the 47 bytes are
    // zero when there are no lines.
    EXPECT_EQ(b[0], 4);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b) + 1, 4), "WORD");
    for (int i = 41; i < 47; ++i) EXPECT_EQ(b[i], 0) << i;

    CStructBigSyntVantrel reader(1000, 1001);
    reader.SetVersion(kNewVersion);
    reader.ReserveBuffer(47);
    std::memcpy(reader.GetBuffer(), b, 47);
    ASSERT_TRUE(reader.Decode());
    // A record without lines decodes to one placeholder line that carries the key as headword, not
    // to an empty list.
    ASSERT_EQ(reader.GetLines().size(), 1u);
    EXPECT_EQ(reader.GetLines()[0].headword, "WORD");
    EXPECT_EQ(reader.GetLines()[0].partOfSpeech, 17);
    EXPECT_EQ(reader.GetLines()[0].translation, " ");
}

// German expands the umlaut and the sharp s, giving "GROESSE", while 1003 drops the accents. The
// German literal is split because a hex escape would otherwise take the following "e" as another
// digit.
TEST(StructBigSyntVantrelTest, KeyIsTheFoldedUpperCasedFirstHeadword) {
    struct Case {
        int32_t language;
        const char* headword;
        const char* key;
    } cases[] = {
        {1002,
         "Gr\xF6\xDF"
         "e",
         "GROESSE"},
        {1003, "\xC9t\xE9", "ETE"},
        {1000, "house", "HOUSE"},
    };
    for (const auto& c : cases) {
        CStructBigSyntVantrel codec(c.language, 1000);
        std::vector<EntryRecordLine> lines = {Line(c.headword, "x")};
        codec.SetData(&lines);
        EXPECT_EQ(Str(codec.GetKeyText()), c.key);
    }
}

TEST(StructBigSyntVantrelTest, ReadingRulesForTranslations) {
    // Lines a, b and e are reduced to a star with optional spaces and vanish. c loses its note but
    // keeps the space before it, d turns into one space, and f stays because two stars are
    // ordinary text.
    auto lines = RoundTrip(1000, {Line("a", "*"), Line("b", "*   "), Line("c", "house [note]"),
                                  Line("d", ""), Line("e", "* [gone]"), Line("f", "**")});
    EXPECT_EQ(Headwords(lines), "c/house ;d/ ;f/**;");
}

TEST(StructBigSyntVantrelTest, LowerCaseHeadwordsComeFirst) {
    // Outside German the first character alone decides, so "bank" overtakes "Bank" although it was
    // stored second.
    EXPECT_EQ(Headwords(RoundTrip(1000, {Line("Bank", "x"), Line("bank", "y")})), "bank/y;Bank/x;");
    // German tests every character: only wholly upper-case headwords go last.
    EXPECT_EQ(Headwords(RoundTrip(1002, {Line("BANK", "1"), Line("Bank", "2"), Line("bank", "3")})),
              "Bank/2;bank/3;BANK/1;");
}

TEST(StructBigSyntVantrelTest, OldLayoutRoundTripAndItsLimit) {
    auto lines = RoundTrip(1000, {Line("a", "x")}, "Ver. CT1.01");
    EXPECT_EQ(Headwords(lines), "a/x;");

    CStructBigSyntVantrel codec(1000, 1001);
    codec.SetVersion("Ver. CT1.01");
    // The layout chosen by this version text refuses 256 lines, and Encode must say so in state.
    std::vector<EntryRecordLine> many(256, Line("a", "x"));
    codec.SetData(&many);
    codec.Encode();
    EXPECT_EQ(codec.state, CStructBigSyntVantrel::kStatusTooManyLines);
}

TEST(StructBigSyntVantrelTest, DamagedRecordFailsToDecode) {
    CStructBigSyntVantrel writer(1000, 1001);
    writer.SetVersion(kNewVersion);
    std::vector<EntryRecordLine> lines = {Line("a", "x")};
    writer.SetData(&lines);
    writer.Encode();
    CStructBigSyntVantrel reader(1000, 1001);
    reader.SetVersion(kNewVersion);
    reader.ReserveBuffer(static_cast<uint32_t>(writer.GetLength()));
    std::memcpy(reader.GetBuffer(), writer.GetBuffer(), writer.GetLength());
    // The buffer still holds the full record; only the stated length is three bytes short, so
    // decoding has to respect that length.
    reader.SetRecordBytes(static_cast<uint32_t>(writer.GetLength() - 3));
    EXPECT_FALSE(reader.Decode());
    EXPECT_EQ(reader.state, CStruct::kStatusDamaged);
    EXPECT_TRUE(reader.GetLines().empty());
}

TEST(StructBigSyntVantrelTest, EntriesThroughTheTable) {
    // mkdtemp replaces the X characters in place, so this must be a writable array.
    char pattern[] = "/tmp/entry_table_test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    CStructBigSyntVantrel codec(1002, 1000);
    codec.SetVersion(kNewVersion);
    CTableProperties none;
    {
        // This table lives in its own scope, apart from the one that reopens the files below.
        auto table =
            CTableCT::ConstructOpen((dir + "/d.cds").c_str(), "D.CDD", "D.CDI", &codec, none);
        // The fresh directory has nothing to open, so the status of that attempt is reset before
        // Create.
        table->state = 0;
        ASSERT_TRUE(table->Create((dir + "/d.cds").c_str(), "D.CDD", "D.CDI", false));
        std::vector<EntryRecordLine> lines = {
            Line("Gr\xF6\xDF"
                 "e",
                 "size")};
        codec.SetData(&lines);
        table->Write();
        EXPECT_EQ(table->state, 0);
        EXPECT_EQ(Str(table->GetCurrentKey()), "GROESSE");

        // An entry the layout cannot hold is not written.
        std::vector<EntryRecordLine> tooMany(256, Line("x", "y"));
        codec.SetVersion("Ver. CT1.01");
        codec.SetData(&tooMany);
        table->Write();
        // The codec's status reaches the table, and the entry count stays at the one entry written
        // before.
        EXPECT_EQ(table->state, 27);
        EXPECT_EQ(table->GetEntryCount(), 1);
        // The same codec reads the stored entry below, so it needs the layout that entry was
        // written with.
        codec.SetVersion(kNewVersion);
    }
    auto table = CTableCT::ConstructOpen((dir + "/d.cds").c_str(), "D.CDD", "D.CDI", &codec, none);
    ASSERT_TRUE(table->IsOpen());
    table->FindExact("GROESSE");
    // FindExact only selects the entry; this call decodes it into the codec, whose lines are
    // checked next.
    table->ReadCurrent();
    ASSERT_EQ(table->state, 0);
    EXPECT_EQ(Headwords(codec.GetLines()),
              "Gr\xF6\xDF"
              "e/size;");
    std::filesystem::remove_all(dir);
}

}  // namespace
