/*
 * Checks the record codec CStructInflections in memory, without a table. Encoded turns a key and a
 * list into bytes, the final NUL included, and Decoded turns bytes back into a list under a given
 * key; joined, they make a round trip. Literal byte strings pin the layout itself, since a round
 * trip alone would miss an error that both directions share.
 */
#include "mt/engine/dictionary/table_dict/struct_inflections.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "mt/engine/dictionary/testing/infl_forms.h"

namespace MTBase {

namespace {

using List = CStructInflections::CInflFormList;

std::string Encoded(const char* key, const List& forms, int32_t* status = nullptr) {
    CStructInflections codec;
    codec.SetKeyAndForms(key, forms);
    codec.Encode();
    if (status != nullptr) *status = codec.state;
    if (codec.GetBuffer() == nullptr) return "<none>";
    return std::string(reinterpret_cast<char*>(codec.GetBuffer()), codec.GetLength());
}

// "TEXT number a b;" per decoded form.
std::string Decoded(const char* key, const std::string& record) {
    CStructInflections codec;
    // The key must be set before Decode: a record holds only the count of bytes shared with the
    // key, not the bytes themselves.
    codec.SetKey(key);
    // Asks for just the record's bytes and adds no NUL, so that a cut record tests the stop at the
    // buffer's end.
    codec.ReserveBuffer(static_cast<uint32_t>(record.size()));
    std::memcpy(codec.GetBuffer(), record.data(), record.size());
    EXPECT_TRUE(codec.Decode());
    std::string out;
    for (uint32_t i = 0; i < codec.GetForms().GetSize(); ++i) {
        const CInflForm& f = codec.GetForms().GetAt(i);
        out += std::string(f.form.GetText(), f.form.GetLength()) + " " + std::to_string(f.number) +
               " " + std::to_string(f.code1) + " " + std::to_string(f.code2) + ";";
    }
    return out;
}

TEST(StructInflectionsTest, EncodesSharedPrefixSuffixNumberAndFormBytes) {
    const List forms = Forms({Form("WALKED", 3, 1, 2), Form("WALKING", 4, 2, 0)});
    // WALKED shares 4 bytes with WALK, so the group starts with 5; then come E and D with bit 7
    // set (0x44 + 0x80 = 0xC4), the number 3 as 03 FF, the count 1 and the codes 1 * 8 + 2 = 0x0A.
    // The literal is split after \x05 because the E would otherwise be read as another hex digit.
    const std::string expected = std::string(
                                     "\x05"
                                     "E\xC4"
                                     "\x03\xFF\x01\x0A") +
                                 "," +
                                 "\x05"
                                 "IN\xC7"
                                 "\x04\xFF\x01\x10" +
                                 std::string(1, '\0');
    EXPECT_EQ(Encoded("WALK", forms), expected);
    EXPECT_EQ(Decoded("WALK", expected), "WALKED 3 1 2;WALKING 4 2 0;");

    // A form equal to the key: the prefix byte alone, bit 7 set.
    EXPECT_EQ(Encoded("WALK", Forms({Form("WALK", 0, 1, 0)})),
              std::string("\x85\xFF\x80\x01\x08", 5) + std::string(1, '\0'));
    // A form shorter than the key, and the empty list.
    EXPECT_EQ(Decoded("WALK", Encoded("WALK", Forms({Form("WA", 7, 3, 1)}))), "WA 7 3 1;");
    EXPECT_EQ(Encoded("WALK", List()), std::string(1, '\0'));
}

TEST(StructInflectionsTest, GroupsFormsOfOneTextAndNumberOnly) {
    // Same text and number: one group of two form bytes.
    const std::string one = Encoded("GO", Forms({Form("WENT", 9, 1, 1), Form("WENT", 9, 2, 1)}));
    // Prefix byte, the four bytes of WENT (nothing is shared with GO), two number bytes with the
    // count, two form bytes, and the NUL: 11 in all.
    EXPECT_EQ(one.size(), 1u + 4 + 3 + 2 + 1);
    EXPECT_EQ(Decoded("GO", one), "WENT 9 1 1;WENT 9 2 1;");
    // Same text, two numbers: two groups, both numbers read back.
    EXPECT_EQ(Decoded("GO", Encoded("GO", Forms({Form("WENT", 9, 1, 1), Form("WENT", 12, 2, 1)}))),
              "WENT 9 1 1;WENT 12 2 1;");
    // Items without text are skipped.
    EXPECT_EQ(Decoded("GO", Encoded("GO", Forms({Form("", 1, 1, 1), Form("GONE", 2, 3, 3)}))),
              "GONE 2 3 3;");
}

TEST(StructInflectionsTest, NumbersRoundTripThroughTheirByteSubstitutions) {
    // The values sit at the edges of the substitutions. 0 is stored as FF 80, 255 as FF FF, and
    // 256 as FF 81, read back as (0x81 - 128) * 256. 0x7E00 gives the high byte FE, the last one
    // below the reserved 255.
    for (int32_t number : {0, 1, 255, 256, 0x1234, 0x7E00, 0x7EFF, 0x7F01, 0x7FFF}) {
        const std::string record = Encoded("K", Forms({Form("KA", number, 1, 1)}));
        // The first NUL being the last byte shows that no stored byte is 0.
        EXPECT_EQ(record.find('\0'), record.size() - 1) << number;
        EXPECT_EQ(Decoded("K", record), "KA " + std::to_string(number) + " 1 1;") << number;
    }
}

TEST(StructInflectionsTest, RefusesFormsTheRecordCannotHoldAndWritesNothing) {
    struct Case {
        CInflForm form;
        const char* why;
    };
    // Each refused value would read back as something else: 0x7F00 would store FF FF, which means
    // 255; a of 32 with b of 1 gives 257, cut to the byte 1; and 0xC4 in a suffix would pass for a
    // final D.
    const Case cases[] = {
        {Form("KA", -1, 1, 1), "negative number"},
        {Form("KA", 65536, 1, 1), "number above 16 bits"},
        {Form("KA", 0x7F00, 1, 1), "high byte 127 with low byte 0"},
        {Form("KA", 0x8000, 1, 1), "high byte 128"},
        {Form("KA", 1, 32, 1), "a of 32"},
        {Form("KA", 1, 1, 8), "b of 8"},
        {Form("KA", 1, 0, 0), "form byte 0"},
        {Form("K\xC4", 1, 1, 1), "suffix byte above 0x7F"},
    };
    for (const Case& c : cases) {
        CStructInflections codec;
        codec.SetKeyAndForms("K", Forms({Form("KB", 5, 1, 1)}));
        codec.Encode();
        const std::string before(reinterpret_cast<char*>(codec.GetBuffer()), codec.GetLength());
        // The storable form comes first, so the refusal must be decided for the whole list before
        // any byte is written.
        codec.SetKeyAndForms("K", Forms({Form("KB", 5, 1, 1), c.form}));
        codec.Encode();
        EXPECT_EQ(codec.state, CStructInflections::kStatusFormNotStorable) << c.why;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(codec.GetBuffer()), codec.GetLength()),
                  before)
            << c.why;
    }
    // A Latin-1 letter inside the shared prefix is stored with the key.
    EXPECT_EQ(Decoded("\xC4K", Encoded("\xC4K", Forms({Form("\xC4KA", 1, 1, 1)}))),
              "\xC4KA 1 1 1;");
}

// In the first record 0x7F asks for 126 shared bytes, but the key AB has two, so the text becomes
// AB plus the suffix XY.
TEST(StructInflectionsTest, DamagedRecordsStopAtTheirEnd) {
    // A prefix count beyond the key is clamped to the key.
    EXPECT_EQ(Decoded("AB", std::string("\x7FX\xD9\x01\xFF\x01\x08", 7)), "ABXY 1 1 0;");
    // Records without a NUL, or cut inside a group, read up to the cut.
    const std::string whole = Encoded("GO", Forms({Form("GOES", 1, 1, 1), Form("WENT", 2, 2, 2)}));
    // The GOES group takes 7 bytes, the comma 1, the WENT group 9 and the NUL 1. Cuts below 7
    // therefore yield nothing, cuts from 7 to 16 yield GOES alone, and 17 yields both, as the
    // check after the loop requires.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        const std::string got = Decoded("GO", whole.substr(0, cut));
        EXPECT_TRUE(got.empty() || got == "GOES 1 1 1;" || got == "GOES 1 1 1;WENT 2 2 2;")
            << cut << ": " << got;
    }
    EXPECT_EQ(Decoded("GO", whole.substr(0, whole.size() - 1)), "GOES 1 1 1;WENT 2 2 2;");
}

}  // namespace

}  // namespace MTBase
