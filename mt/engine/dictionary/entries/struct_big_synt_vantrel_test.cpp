/*
 * Checks the entry codec, mostly by encoding with one object and decoding with another, so that
 * only the copied bytes pass between them. Helpers build short entries and flatten decoded ones to
 * "headword/translation;" text, which lets one comparison cover order, dropped lines and
 * translations. A codec needs its version before it encodes or decodes, and its buffer must be
 * reserved before bytes are copied in. The last test drives the codec through a table on disk.
 */
#include "mt/engine/dictionary/entries/struct_big_synt_vantrel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "mt/engine/dictionary/table/table_ct.h"
#include "mt/engine/dictionary/wordinfo/word_info.h"
#include "mt/libraries/objectstate/dict_attr_list.h"

namespace MTBase {

namespace {

// The version for the new layout, used unless a test asks for the old one with "Ver. CT1.01".
const char kNewVersion[] = "Ostravine Dictionary Ver. CT1.02";

std::string Str(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

MTBase::CDictLineFull Line(const std::string& headword, const std::string& translation) {
    return MTBase::CDictLineFull(headword.c_str(), 1, 0, MTBase::CInflectionMap(),
                                 MTBase::CDictAttrSet(), translation.c_str(), "", "");
}

CDictionaryDataFull Entry(int32_t language, const std::vector<MTBase::CDictLineFull>& lines) {
    CDictionaryDataFull entry(1, language, 1000);
    for (const auto& line : lines) entry.AddLine(line);
    return entry;
}

// Encodes an entry with one codec and decodes the record with another.
CDictionaryDataFull RoundTrip(const CDictionaryDataFull& entry, const char* version = kNewVersion) {
    const int32_t language = entry.GetSourceLanguage();
    CStructBigSyntVantrel writer(language, 1000);
    writer.SetVersion(version);
    writer.SetData(&entry);
    writer.Encode();
    EXPECT_EQ(writer.state, 0);
    CStructBigSyntVantrel reader(language, 1000);
    reader.SetVersion(version);
    // The room must be reserved before the copy, and with exactly the written length, so that no
    // stray bytes follow the record.
    reader.ReserveBuffer(static_cast<uint32_t>(writer.GetLength()));
    std::memcpy(reader.GetBuffer(), writer.GetBuffer(), writer.GetLength());
    EXPECT_TRUE(reader.Decode());
    // Shares the body of the reader's entry, which therefore outlives the reader itself.
    CDictionaryDataFull out;
    reader.GetData(&out);
    return out;
}

std::string Headwords(const MTBase::CDictionaryDataVirtual& entry) {
    std::string out;
    for (uint32_t i = 0; i < entry.GetLineCount(); ++i) {
        out += Str(entry.GetLineRef(i).GetHeadword()) + "/" +
               Str(entry.GetLineRef(i).GetTranslation()) + ";";
    }
    return out;
}

TEST(StructBigSyntVantrelTest, EmptyEntryEncodesToKeyCountAndEndMark) {
    CStructBigSyntVantrel codec(1000, 1001);
    codec.SetVersion(kNewVersion);
    // No data is set, so the codec has no lines and takes its key from here.
    codec.SetKey("WORD");
    codec.Encode();
    // Byte 0 is the key's length and the text starts at byte 1. The six bytes from 41 on are zero
    // when there are no lines, which makes 41 + 6 = 47. Bytes 5 to 40 are not checked.
    ASSERT_EQ(codec.GetLength(), 47);
    const uint8_t* b = codec.GetBuffer();
    EXPECT_EQ(b[0], 4);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b) + 1, 4), "WORD");
    for (int i = 41; i < 47; ++i) EXPECT_EQ(b[i], 0) << i;

    CStructBigSyntVantrel reader(1000, 1001);
    reader.SetVersion(kNewVersion);
    reader.ReserveBuffer(47);
    std::memcpy(reader.GetBuffer(), b, 47);
    ASSERT_TRUE(reader.Decode());
    const auto& entry = reader.GetEntry();
    // An entry without lines does not come back empty: decoding puts the placeholder line in its
    // place.
    ASSERT_EQ(entry.GetLineCount(), 1u);
    EXPECT_EQ(Str(entry.GetLineRef(0).GetHeadword()), "WORD");
    EXPECT_EQ(entry.GetLineRef(0).GetPartOfSpeech(), 17);
    EXPECT_EQ(Str(entry.GetLineRef(0).GetTranslation()), " ");
}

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
    // Neither a version nor Encode is needed, as the key comes from the first line alone. The
    // folding depends on the language: in the German word the umlaut becomes OE and the sharp s
    // SS, while the French accents are just dropped.
    for (const auto& c : cases) {
        CStructBigSyntVantrel codec(c.language, 1000);
        CDictionaryDataFull entry = Entry(c.language, {Line(c.headword, "x")});
        codec.SetData(&entry);
        EXPECT_EQ(Str(codec.GetKeyText()), c.key);
    }
}

TEST(StructBigSyntVantrelTest, ReadingRulesForTranslations) {
    // Lines a and b are dropped as removed, and so is e once its note is cut and "* " is left.
    // Line f stays, since two stars are no removal mark.
    auto entry = RoundTrip(
        Entry(1000, {Line("a", "*"), Line("b", "*   "), Line("c", "house [note]"), Line("d", ""),
                     Line("e", "* [gone]"), Line("f", "**"), Line("g", "[note]")}));
    // An empty translation becomes a blank before the note is cut: a
    // translation that is only a note reads as empty.
    EXPECT_EQ(Headwords(entry), "c/house ;d/ ;f/**;g/;");
}

TEST(StructBigSyntVantrelTest, LowerCaseHeadwordsComeFirst) {
    // Both headwords have the key BANK, as lines of one entry should. Outside German the first
    // character decides, so the stored order is reversed here.
    EXPECT_EQ(Headwords(RoundTrip(Entry(1000, {Line("Bank", "x"), Line("bank", "y")}))),
              "bank/y;Bank/x;");
    // German tests every character: only wholly upper-case headwords go last.
    EXPECT_EQ(Headwords(RoundTrip(
                  Entry(1002, {Line("BANK", "1"), Line("Bank", "2"), Line("bank", "3")}))),
              "Bank/2;bank/3;BANK/1;");
}

TEST(StructBigSyntVantrelTest, LineFieldsAndAttributesRoundTrip) {
    MTBase::CDictLineFull line("Smith", 1, 4, MTBase::CInflectionMap(), MTBase::CDictAttrSet(),
                               "Schmidt", "a comment", "a phrase");
    // One name is known for part of speech 1 and the other is not. Both must survive as text, but
    // only the known one may produce a bit.
    line.RefAttrNames() = MTBase::CDictAttrList::ConstructFromText("+Proper+NoSuchName");
    line.SetLineCode(6);
    line.SetInclusion('I');
    line.SetSecondMark('M');
    line.SetUser("editor");
    line.SetDate(20261216);
    auto entry = RoundTrip(Entry(1000, {line}));
    ASSERT_EQ(entry.GetLineCount(), 1u);
    const auto& read = entry.GetLineRef(0);
    EXPECT_EQ(read.GetMorphCode(), 4);
    EXPECT_EQ(Str(read.GetComment()), "a comment");
    EXPECT_EQ(Str(read.GetPhrase()), "a phrase");
    EXPECT_EQ(Str(read.GetAttrNames().ToText()), "+Proper+NoSuchName");
    // The line was written with an empty attribute set and records carry names only, so this bit
    // can only come from looking up the name while decoding.
    EXPECT_EQ(read.GetAttrSet().GetBits32(), 1u << 20);
    EXPECT_EQ(read.GetLineCode(), 6);
    EXPECT_EQ(read.GetInclusion(), 'I');
    EXPECT_EQ(read.GetSecondMark(), 'M');
    EXPECT_EQ(Str(read.GetUser()), "editor");
    EXPECT_EQ(read.GetDate(), 20261216);
}

TEST(StructBigSyntVantrelTest, OldLayoutRoundTripAndItsLimit) {
    EXPECT_EQ(Headwords(RoundTrip(Entry(1000, {Line("a", "x")}), "Ver. CT1.01")), "a/x;");

    CStructBigSyntVantrel codec(1000, 1001);
    codec.SetVersion("Ver. CT1.01");
    // One line more than the 255 that the old layout can hold; identical lines count separately.
    CDictionaryDataFull many = Entry(1000, std::vector<MTBase::CDictLineFull>(256, Line("a", "x")));
    codec.SetData(&many);
    codec.Encode();
    EXPECT_EQ(codec.state, CStructBigSyntVantrel::kStatusTooManyLines);
}

TEST(StructBigSyntVantrelTest, DamagedRecordFailsToDecode) {
    CStructBigSyntVantrel writer(1000, 1001);
    writer.SetVersion(kNewVersion);
    CDictionaryDataFull entry = Entry(1000, {Line("a", "x")});
    writer.SetData(&entry);
    writer.Encode();
    CStructBigSyntVantrel reader(1000, 1001);
    reader.SetVersion(kNewVersion);
    reader.ReserveBuffer(static_cast<uint32_t>(writer.GetLength()));
    std::memcpy(reader.GetBuffer(), writer.GetBuffer(), writer.GetLength());
    // The buffer still holds the whole record. Only the stated byte count is three short, and
    // Decode must go by that count.
    reader.SetRecordBytes(static_cast<uint32_t>(writer.GetLength() - 3));
    EXPECT_FALSE(reader.Decode());
    EXPECT_EQ(reader.state, CStruct::kStatusDamaged);
    // A failed read must not leave part of the record behind as lines.
    EXPECT_EQ(reader.GetEntry().GetLineCount(), 0u);
}

TEST(StructBigSyntVantrelTest, EntriesThroughTheTable) {
    char pattern[] = "/tmp/entry_table_test.XXXXXX";
    // mkdtemp writes the chosen name over the X characters, so the pattern has to be a writable
    // array.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    // Both table objects below use this one codec by address, so it must outlive them, and its
    // version and state carry over from one to the other.
    CStructBigSyntVantrel codec(1002, 1000);
    codec.SetVersion(kNewVersion);
    CTableProperties none;
    {
        // The inner block ends this table's life before the second one opens, so the final checks
        // depend on what reached the files.
        auto table =
            CTableCT::ConstructOpen((dir + "/d.cds").c_str(), "D.CDD", "D.CDI", &codec, none);
        // Cleared so that whatever the opening attempt left behind is not mistaken for a result of
        // the calls below.
        table->state = 0;
        ASSERT_TRUE(table->Create((dir + "/d.cds").c_str(), "D.CDD", "D.CDI", false));
        CDictionaryDataFull entry = Entry(1002, {Line("Gr\xF6\xDF"
                                                      "e",
                                                      "size")});
        // Write takes no entry of its own; it gets the lines from the codec, so they have to be
        // set first.
        codec.SetData(&entry);
        table->Write();
        EXPECT_EQ(table->state, 0);
        EXPECT_EQ(Str(table->GetCurrentKey()), "GROESSE");

        // An entry the layout cannot hold is not written.
        CDictionaryDataFull tooMany =
            Entry(1002, std::vector<MTBase::CDictLineFull>(256, Line("x", "y")));
        codec.SetVersion("Ver. CT1.01");
        codec.SetData(&tooMany);
        table->Write();
        // The table reports 27 here and again for the long attribute text below; the codec's own
        // state tells which limit was hit.
        EXPECT_EQ(table->state, 27);
        EXPECT_EQ(table->GetEntryCount(), 1);
        // Without this the next write would use the old layout, and so would the reopened table
        // when it decodes.
        codec.SetVersion(kNewVersion);

        // Nor is one whose attribute text is longer than its field: the
        // stored entry of the key stays as it was.
        MTBase::CDictLineFull longAttributes = Line(
            "Gr\xF6\xDF"
            "e",
            "changed");
        // The plus sign comes on top of kEntryMaxAttrText letters, which makes the text one byte
        // too long.
        longAttributes.RefAttrNames() = MTBase::CDictAttrList::ConstructFromText(
            ("+" + std::string(kEntryMaxAttrText, 'A')).c_str());
        // The headword gives the key GROESSE again, so a write that went through would replace
        // "size" with "changed"; the last check would show it.
        CDictionaryDataFull tooLong = Entry(1002, {longAttributes});
        codec.SetData(&tooLong);
        table->Write();
        EXPECT_EQ(table->state, 27);
        EXPECT_EQ(codec.state, CStructBigSyntVantrel::kStatusAttrTextTooLong);
        // Encode sets the state only on failure, so the old error is cleared before the codec is
        // used again.
        codec.state = 0;
    }
    auto table = CTableCT::ConstructOpen((dir + "/d.cds").c_str(), "D.CDD", "D.CDI", &codec, none);
    ASSERT_TRUE(table->IsOpen());
    // The search takes the folded key, not the headword. It only selects the entry; ReadCurrent
    // then fills the codec, where the lines are picked up.
    table->FindExact("GROESSE");
    table->ReadCurrent();
    ASSERT_EQ(table->state, 0);
    EXPECT_EQ(Headwords(codec.GetEntry()),
              "Gr\xF6\xDF"
              "e/size;");
    std::filesystem::remove_all(dir);
}

}  // namespace

}  // namespace MTBase
