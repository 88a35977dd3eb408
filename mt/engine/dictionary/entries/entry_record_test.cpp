/*
 * Checks the entry record's byte format in both directions. Encode sizes a buffer with
 * EntryRecordLength and fills it with EncodeEntryRecord; the result is compared with bytes
 * assembled by hand or given to DecodeEntryRecord. The tests go from choosing a layout through
 * exact bytes to the limits: cut texts, refused entries, and records shortened or altered on
 * purpose. SampleLine supplies the common line, and the offsets in the damage test depend on its
 * text lengths.
 */
#include "mt/engine/dictionary/entries/entry_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace MTBase {

namespace {

using Bytes = std::vector<uint8_t>;

// The buffer is allocated at the announced length and then set to the count the encoder returns.
// An entry the layout cannot hold has length 0 and leaves no room to write, so callers pass only
// entries that fit.
Bytes Encode(EntryLayout layout, const std::string& key,
             const std::vector<EntryRecordLine>& lines) {
    Bytes out(EntryRecordLength(layout, lines));
    out.resize(EncodeEntryRecord(layout, key, lines, out.data()));
    return out;
}

void Append(Bytes* out, const std::string& s) {
    out->insert(out->end(), s.begin(), s.end());
}

// The texts add up to 18 bytes (4 + 5 + 7 + 1 + 0 + 1), so the line takes 46 bytes in the old and
// unnamed layouts and 50 in the new one. The differing values, 'I' against 'J' for example, make
// swapped fields visible, and the empty phrase covers a short text of length 0.
EntryRecordLine SampleLine() {
    EntryRecordLine line;
    line.headword = "Haus";
    line.partOfSpeech = 1;
    line.morphCode = 7;
    line.translation = "house";
    line.lineByte = 3;
    line.attrText = "+Neuter";
    line.comment = "c";
    line.phrase = "";
    line.inclusion = 'I';
    line.char2 = 'J';
    line.user = "u";
    line.date = 0x01020304;
    return line;
}

TEST(EntryRecordTest, VersionTextChoosesTheLayout) {
    struct Case {
        const char* version;
        EntryLayout layout;
    } cases[] = {
        {"Ostravine Dictionary Ver. CT1.02", EntryLayout::kNew},
        {"release 7.01 beta", EntryLayout::kNew},
        {"Ostravine Dictionary Ver. CT1.01", EntryLayout::kOld},
        {"7.00", EntryLayout::kOld},
        {"Ostravine Dictionary Ver. CT1.03", EntryLayout::kUnnamed},
        {"ct1.02", EntryLayout::kUnnamed},
        {"CT1.02 trailing", EntryLayout::kUnnamed},
        {"", EntryLayout::kUnnamed},
    };
    // The "CT" forms count only at the very end of the text, hence "CT1.02 trailing" is unnamed,
    // whereas "7.01" is found anywhere.
    for (const auto& c : cases) {
        EXPECT_EQ(EntryLayoutForVersion(c.version), c.layout) << c.version;
    }
}

TEST(EntryRecordTest, EmptyEntryIsKeyFieldCountAndEndMark) {
    Bytes expected = {3, 'K', 'E', 'Y'};
    expected.resize(41, 0);
    // Four count bytes and the two-byte end mark follow the 41-byte key field, which gives 47. The
    // old layout has a single count byte and comes to 44.
    expected.insert(expected.end(), {0, 0, 0, 0, 0, 0});
    EXPECT_EQ(Encode(EntryLayout::kNew, "KEY", {}), expected);
    EXPECT_EQ(expected.size(), 47u);

    Bytes old(expected.begin(), expected.begin() + 41);
    old.insert(old.end(), {0, 0, 0});
    EXPECT_EQ(Encode(EntryLayout::kOld, "KEY", {}), old);
}

TEST(EntryRecordTest, LineLayoutIsByteExactInEachLayout) {
    // The expected record is 97 bytes in the new layout (41 + 4 + 50 + 2), 90 in the old and 93 in
    // the unnamed one.
    for (EntryLayout layout : {EntryLayout::kNew, EntryLayout::kOld, EntryLayout::kUnnamed}) {
        SCOPED_TRACE(static_cast<int>(layout));
        Bytes expected = {4, 'H', 'A', 'U', 'S'};
        expected.resize(41, 0);
        if (layout == EntryLayout::kOld) {
            expected.push_back(1);
        } else {
            expected.insert(expected.end(), {1, 0, 0, 0});
        }
        expected.push_back(4);
        Append(&expected, "Haus");
        // Part of speech 1, morphology code 7, then 5 as the length byte of "house".
        expected.insert(expected.end(), {1, 7, 5});
        Append(&expected, "house");
        // Line code byte 3, then the attribute length 7 as two bytes, low byte first.
        expected.insert(expected.end(), {3, 7, 0});
        Append(&expected, "+Neuter");
        // In order: the two zeros after the attribute text, the comment "c", the empty phrase, the
        // fixed zero byte, the two flag characters with their length bytes, and the user "u".
        expected.insert(expected.end(), {0, 0, 1, 'c', 0, 0, 1, 'I', 1, 'J', 1, 'u'});
        expected.insert(expected.end(), {4, 3, 2, 1});
        expected.resize(expected.size() + (layout == EntryLayout::kNew ? 11 : 7), 0);
        expected.insert(expected.end(), {0, 0});

        std::vector<EntryRecordLine> lines = {SampleLine()};
        // The encoder writes without knowing the buffer's size, so the announced length has to
        // agree with the bytes really produced.
        EXPECT_EQ(EntryRecordLength(layout, lines), expected.size());
        Bytes encoded = Encode(layout, "HAUS", lines);
        EXPECT_EQ(encoded, expected);

        std::string key;
        std::vector<EntryRecordLine> decoded;
        ASSERT_TRUE(DecodeEntryRecord(layout, encoded.data(), encoded.size(), &key, &decoded));
        EXPECT_EQ(key, "HAUS");
        ASSERT_EQ(decoded.size(), 1u);
        const auto& line = decoded[0];
        EXPECT_EQ(line.headword, "Haus");
        EXPECT_EQ(line.partOfSpeech, 1);
        EXPECT_EQ(line.morphCode, 7);
        EXPECT_EQ(line.translation, "house");
        EXPECT_EQ(line.lineByte, 3);
        EXPECT_EQ(line.attrText, "+Neuter");
        EXPECT_EQ(line.comment, "c");
        EXPECT_EQ(line.phrase, "");
        EXPECT_EQ(line.inclusion, 'I');
        EXPECT_EQ(line.char2, 'J');
        EXPECT_EQ(line.user, "u");
        EXPECT_EQ(line.date, 0x01020304u);
    }
}

TEST(EntryRecordTest, LongTextsAreCut) {
    EntryRecordLine line = SampleLine();
    line.headword = std::string(300, 'h');
    line.translation = std::string(300, 't');
    const std::string key(60, 'K');
    for (EntryLayout layout : {EntryLayout::kNew, EntryLayout::kOld}) {
        Bytes encoded = Encode(layout, key, {line});
        // The length byte has to hold the cut size, 40 and not 60; otherwise a reader would take
        // bytes beyond the key field for part of the key.
        EXPECT_EQ(encoded[0], 40);
        // The count still starts at offset 41.
        EXPECT_EQ(encoded[41], 1);
        std::string decoded_key;
        std::vector<EntryRecordLine> decoded;
        ASSERT_TRUE(
            DecodeEntryRecord(layout, encoded.data(), encoded.size(), &decoded_key, &decoded));
        EXPECT_EQ(decoded_key, std::string(40, 'K'));
        EXPECT_EQ(decoded[0].headword, std::string(255, 'h'));
        EXPECT_EQ(decoded[0].translation, std::string(255, 't'));
    }
}

TEST(EntryRecordTest, OldLayoutRefusesMoreThan255Lines) {
    // 256 is the first count that one byte cannot hold; the four-byte count of the new layout
    // takes it without trouble.
    std::vector<EntryRecordLine> lines(256, SampleLine());
    EXPECT_EQ(EntryRecordLength(EntryLayout::kOld, lines), 0u);
    EXPECT_GT(EntryRecordLength(EntryLayout::kNew, lines), 0u);
}

TEST(EntryRecordTest, AttributeTextOverItsFieldIsRefusedNotCut) {
    EntryRecordLine line = SampleLine();
    for (EntryLayout layout : {EntryLayout::kNew, EntryLayout::kOld, EntryLayout::kUnnamed}) {
        // Set anew in every round because pop_back below shortens it. One line of 65536 bytes
        // makes the whole entry unencodable, even beside a line that fits; at 65535 the 16-bit
        // length is just enough.
        line.attrText = std::string(kEntryMaxAttrText + 1, 'a');
        EXPECT_EQ(EntryRecordLength(layout, {SampleLine(), line}), 0u);
        line.attrText.pop_back();  // the longest that fits is kept whole
        Bytes encoded = Encode(layout, "KEY", {line});
        std::string key;
        std::vector<EntryRecordLine> decoded;
        ASSERT_TRUE(DecodeEntryRecord(layout, encoded.data(), encoded.size(), &key, &decoded));
        EXPECT_EQ(decoded[0].attrText, line.attrText);
    }
}

TEST(EntryRecordTest, DamagedRecordsFailWithoutReadingPastTheEnd) {
    std::vector<EntryRecordLine> lines = {SampleLine(), SampleLine()};
    for (EntryLayout layout : {EntryLayout::kNew, EntryLayout::kOld}) {
        const Bytes good = Encode(layout, "HAUS", lines);
        std::string key;
        std::vector<EntryRecordLine> decoded;
        // Every truncation, in a buffer of exactly that size (ASan watches).
        for (size_t n = 0; n < good.size(); ++n) {
            Bytes cut(good.begin(), good.begin() + n);
            EXPECT_FALSE(DecodeEntryRecord(layout, cut.data(), cut.size(), &key, &decoded)) << n;
            EXPECT_TRUE(decoded.empty());
        }
        // Offset of the first line record: 41 key bytes plus a count of one or four bytes.
        const size_t first_line = layout == EntryLayout::kOld ? 42 : 45;
        // Each row breaks one check. A count of 255 fails at once, because the bytes after it have
        // room for at most 3 lines of 28 bytes. Offset 15 in a line follows the headword (5), two
        // code bytes, the translation (6), the line byte and the low length byte; 0xFF there turns
        // length 7 into 65287.
        struct Damage {
            size_t offset;
            uint8_t value;
        } damages[] = {
            {0, 41},                  // key longer than its field
            {41, 0xFF},               // line count beyond the record
            {first_line, 0xFF},       // headword length beyond the record
            {first_line + 15, 0xFF},  // attribute text length, high byte
            {good.size() - 1, 1},     // end mark
        };
        for (const auto& d : damages) {
            // A fresh copy for every row, so that each failure comes from a single changed byte.
            Bytes bad = good;
            bad[d.offset] = d.value;
            EXPECT_FALSE(DecodeEntryRecord(layout, bad.data(), bad.size(), &key, &decoded))
                << d.offset;
        }
    }
}

}  // namespace

}  // namespace MTBase
