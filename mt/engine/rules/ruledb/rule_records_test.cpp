/*
 * Checks the record codecs in both directions: fields to exact bytes, and bytes back to fields.
 * One helper encodes a codec and copies its buffer into a string, the other loads a string into
 * the buffer and decodes it. Because both take the common base class, one loop can run over all
 * four codecs. The refusal cases look at the status and also at what the codec still holds
 * afterwards.
 */
#include "mt/engine/rules/ruledb/rule_records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace MTBase {
namespace {

std::string Encoded(CStructRuleRecord& codec) {
    codec.Encode();
    EXPECT_EQ(codec.state, 0);
    // Built with the length, since the records hold zero bytes at which a plain C string would
    // end.
    return std::string(reinterpret_cast<const char*>(codec.GetBuffer()), codec.GetLength());
}

bool DecodeFrom(CStructRuleRecord& codec, const std::string& bytes) {
    codec.ReserveBuffer(static_cast<uint32_t>(bytes.size()));
    if (!bytes.empty()) std::memcpy(codec.GetBuffer(), bytes.data(), bytes.size());
    // Gives Decode the size of this record, which can be smaller than the buffer when a longer one
    // was loaded before.
    codec.SetRecordBytes(static_cast<uint32_t>(bytes.size()));
    return codec.Decode();
}

std::string Text(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

TEST(RuleRecordsTest, RecordsAreByteExact) {
    CStructRuleGroup group;
    CStructRuleSetSource source;
    source.kind = 10;
    CStructRuleSetBinary binary;
    binary.kind = 10;
    binary.mode = 101;
    binary.group = "G";
    binary.image = CBlockDyn(reinterpret_cast<const unsigned char*>("xyz"), 3);
    CStructKeyedRules keyed;
    keyed.items.Add({"A", 2});
    keyed.items.Add({"BC", 7});
    const struct {
        CStructRuleRecord* codec;
        std::string bytes;
    } cases[] = {
        {&group, std::string(1, '\0')},
        {&source, std::string("\x0A\0\0\0", 4)},
        {&binary, std::string("\x0A\0\x65\0G\0\x03\0xyz", 11)},
        {&keyed, std::string("\x02\0\x02\0A\0\x07\0"
                             "BC\0",
                             11)},
    };
    for (const auto& c : cases) EXPECT_EQ(Encoded(*c.codec), c.bytes);
}

TEST(RuleRecordsTest, DecodingAppendsAndClearKeepsTheKey) {
    CStructKeyedRules keyed;
    keyed.SetKey("word");
    // Put in before the decode to show that Decode adds behind it: the new item lands at index 1.
    keyed.items.Add({"OLD", 1});
    ASSERT_TRUE(DecodeFrom(keyed, std::string("\x01\0\x03\0NEW\0", 8)));
    ASSERT_EQ(keyed.items.GetSize(), 2u);
    EXPECT_EQ(Text(keyed.items.GetAt(1).ruleSet), "NEW");
    EXPECT_EQ(keyed.items.GetAt(1).stage, 3);
    keyed.Clear();
    EXPECT_EQ(keyed.items.GetSize(), 0u);
    EXPECT_EQ(Text(keyed.GetKeyText()), "word");

    CStructRuleSetSource source;
    source.kind = 12;
    source.group = "Main";
    source.text = "rule text";
    const std::string bytes = Encoded(source);
    // Needed before the round trip, as Decode would otherwise append to the old texts and give
    // MainMain.
    source.Clear();
    ASSERT_TRUE(DecodeFrom(source, bytes));
    EXPECT_EQ(source.kind, 12);
    EXPECT_EQ(Text(source.group), "Main");
    EXPECT_EQ(Text(source.text), "rule text");
}

// Every proper prefix of a sound record, and the record with a byte more,
// is refused as damaged and leaves the fields as they were.
TEST(RuleRecordsTest, CutOrOverlongRecordsAreDamaged) {
    CStructRuleGroup group;
    group.description = "desc";
    CStructRuleSetSource source;
    source.group = "G";
    source.text = "T";
    CStructRuleSetBinary binary;
    binary.group = "G";
    binary.image = CBlockDyn::ConstructFilled(7, 5);
    CStructKeyedRules keyed;
    keyed.items.Add({"A", 1});
    keyed.items.Add({"B", 2});
    const struct {
        CStructRuleRecord* codec;
        std::function<bool()> empty;
    } cases[] = {
        {&group, [&] { return group.description.GetLength() == 0; }},
        {&source, [&] { return source.group.GetLength() == 0 && source.text.GetLength() == 0; }},
        {&binary, [&] { return binary.group.GetLength() == 0 && binary.image.GetLength() == 0; }},
        {&keyed, [&] { return keyed.items.GetSize() == 0; }},
    };
    for (const auto& c : cases) {
        const std::string bytes = Encoded(*c.codec);
        c.codec->Clear();
        for (size_t n = 0; n <= bytes.size(); ++n) {
            // The last pass, with n equal to the size, tests the whole record plus one byte
            // instead of a prefix.
            const std::string cut = n < bytes.size() ? bytes.substr(0, n) : bytes + "!";
            // Decode does not reset the status, so a value left from the previous pass would
            // satisfy the check below.
            c.codec->state = 0;
            EXPECT_FALSE(DecodeFrom(*c.codec, cut)) << n;
            EXPECT_EQ(c.codec->state, CStruct::kStatusDamaged);
            EXPECT_TRUE(c.empty()) << n;
        }
    }
}

TEST(RuleRecordsTest, ImageOverSixteenBitsIsRefused) {
    CStructRuleSetBinary binary;
    binary.image = CBlockDyn::ConstructFilled(1, 65535);
    binary.Encode();
    EXPECT_EQ(binary.state, 0);
    // 65535 is the image; the 7 are kind 2, mode 2, the empty group's terminator 1 and the length
    // field 2.
    EXPECT_EQ(binary.GetLength(), 65535 + 7);
    binary.image = CBlockDyn::ConstructFilled(1, 65536);
    binary.Encode();
    EXPECT_EQ(binary.state, CStructRuleRecord::kStatusTooLarge);
    // The refused Encode stored nothing, so the length is still that of the record before.
    EXPECT_EQ(binary.GetLength(), 65535 + 7);
}

}  // namespace
}  // namespace MTBase
