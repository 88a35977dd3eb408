/*
 * Checks the ISAM reader on files built in memory, either byte by byte in Fixture or from a record
 * list through the writer in Build. The test class writes the bytes to a scratch file and opens a
 * reader on it, and one shared raw codec catches each delivered key and record for comparison as
 * plain strings. Fixture pins the exact byte layout, while Build supplies larger and less regular
 * contents. The damage tests cut or patch the Fixture bytes and let Exercise run the lookups and
 * walks over the result, judging by the reader's status alone.
 */
#include "mt/engine/dictionary/isam/isam_data_base.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "mt/engine/dictionary/isam/isam_file_writer.h"
#include "mt/engine/dictionary/testing/raw_codec.h"
#include "mt/libraries/objectstate/testing/scratch_dir.h"

namespace MTBase {

namespace {

std::string Str(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

// Little-endian bytes appended one field at a time.
struct Bytes {
    std::string s;
    Bytes& u8(int v) {
        // Keeps the low eight bits of v, so u16 and u32 can pass shifted values and write the low
        // byte first: u32(45) gives 2D 00 00 00.
        s.push_back(static_cast<char>(v));
        return *this;
    }
    Bytes& u16(uint32_t v) { return u8(v & 0xFF).u8(v >> 8); }
    Bytes& u32(uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    Bytes& text(const std::string& t) {
        s += t;
        return *this;
    }
    Bytes& zeros(size_t k) {
        s.append(k, '\0');
        return *this;
    }
    // An upper-level key field: length byte and 11 bytes.
    Bytes& upper(const std::string& key) {
        // The key may have at most 11 bytes, because the padding is a size_t subtraction that
        // would wrap for a longer one. "CD" gives the byte 2, two letters and nine zeros, 12 bytes
        // together.
        return u8(static_cast<int>(key.size())).text(key).zeros(11 - key.size());
    }
};

// Five keys, fan-out 2: three leaf blocks (the last with one filler entry),
// two branch blocks (the second with one), records "p" or "q" coded with
// the character table {NUL, p, q, 1, 2, ...}.
std::string Fixture() {
    // Fields are padded to full width because the reader finds them at fixed offsets: 1 + 11 + 4
    // puts the entry count at 16, and 42 description bytes from 20 plus 62 zeros reach the fan-out
    // at 124.
    Bytes h;
    h.u8(11).text("Test CT1.02").zeros(4);  // version
    h.u32(5);                               // entry count
    h.u8(7).text("Fixture").zeros(34);      // description
    h.zeros(62);
    // L is the sum of the three leaf blocks below, 15 + 16 + 14 = 45. A changed leaf key shifts L
    // and the leaf offsets in the branch entries with it.
    h.u16(2).u16(2).u32(45).zeros(2);  // n, B, L
    h.u8(0).u8('p').u8('q');
    for (int i = 1; i <= 27; ++i) h.u8(i);
    h.text("DR.|").zeros(2996);
    // EXPECT is needed here: a failing ASSERT returns without a value, which does not compile in a
    // function that returns a string.
    EXPECT_EQ(h.s.size(), 3164u);
    // Root index: " A" -> block 0, "CD" -> block 1.
    h.upper(" A").u8(0).u8(0).upper("CD").u8(1).u8(0);
    // Branch blocks: leaf blocks at 0, 15, 31, then a filler entry.
    h.upper(" A").u32(0).upper("ABC").u32(15);
    // The second branch block has one leaf block but needs two entries, so the filler repeats the
    // real entry with its offset 31.
    h.upper("CD").u32(31).upper("CD").u32(31);
    // Leaf blocks.
    h.u8(2).u8(1).text("A").u32(0).u8(2).u8(0).text("AB").u32(5);
    // An entry is the key length, the count of bytes shared with the key before, the remaining
    // bytes and the record offset. ABC is written in full although AB precedes it, because sharing
    // does not reach across blocks. The entries take 9 + 7 = 16 bytes, so the next block starts at
    // 15 + 16 = 31.
    h.u8(3).u8(0).text("ABC").u32(10).u8(1).u8(0).text("B").u32(15);
    // The filler has length 2 and shares 2, so it stores no key bytes and repeats CD and its
    // record offset in 6 bytes.
    h.u8(2).u8(0).text("CD").u32(20).u8(2).u8(2).u32(20);
    // Records: length 2 (the character and the terminator), nibbles.
    for (int c : {0x10, 0x20, 0x10, 0x20, 0x10}) h.u32(2).u8(c);
    // Each record takes five bytes, hence the leaf offsets 0, 5, 10, 15 and 20. In 0x10 the high
    // nibble 1 selects p from the table and the low nibble 0 selects the NUL that ends the record.
    return h.s;
}

const std::vector<IsamFileRecord> kFixtureRecords = {
    {" A", "p"}, {"AB", "q"}, {"ABC", "p"}, {"B", "q"}, {"CD", "p"}};

// Callers pass the records in ascending key order. Fan-out 0 leaves the choice to the writer. A
// refusal is reported with the writer's message but does not end the test.
std::string Build(const std::vector<IsamFileRecord>& records, const char* version = "Test CT1.02",
                  uint32_t fanOut = 0, bool dictionary = true) {
    IsamFileSpec spec;
    spec.dictionaryLayout = dictionary;
    spec.version = version;
    spec.description = "Fixture";
    spec.abbreviations = "DR.|";
    spec.fanOut = fanOut;
    std::string out, error;
    EXPECT_TRUE(BuildIsamFile(spec, records, &out, &error)) << error;
    return out;
}

class IsamDataBaseTest : public ::testing::Test {
  protected:
    // Reuses one file name, which works even while an earlier reader lives, since a reader keeps
    // the contents and has closed the file. Readers share codec_, so it holds whatever was
    // delivered last.
    std::unique_ptr<CIsamDataBase> Open(const std::string& bytes, bool dictionary = true) {
        dir_.Write("T.IDD", bytes);
        return std::make_unique<CIsamDataBase>(CStrDyn(dir_.File("T.IDD").c_str()), &codec_,
                                               dictionary);
    }
    // The delivered key and record, or "-".
    std::string Delivered(bool ok) const { return ok ? codec_.key + "=" + codec_.record : "-"; }
    std::vector<std::string> WalkForward(CIsamDataBase& db) {
        std::vector<std::string> out;
        CIsamPosition p;
        if (!db.GoTo(p)) return out;
        // GoTo has already delivered the first record, so it is collected before the first Next.
        do out.push_back(codec_.key + "=" + codec_.record);
        while (db.Next(&p));
        return out;
    }

    MTBase::testing::ScratchDir dir_;
    // Outlives the readers, which are locals of the test bodies and go before the members of the
    // test class.
    RawCodec codec_;
};

// Comparing the writer's output with hand-written bytes first keeps a mistake common to writer and
// reader from passing as a good round trip.
TEST_F(IsamDataBaseTest, FixtureIsWhatTheWriterWritesAndReadsBack) {
    const std::string fixture = Fixture();
    ASSERT_EQ(Build(kFixtureRecords), fixture);
    auto db = Open(fixture);
    ASSERT_EQ(db->state, 0);
    EXPECT_EQ(db->GetEntryCount(), 5u);
    EXPECT_EQ(Str(db->GetVersion()), "Test CT1.02");
    EXPECT_EQ(Str(db->GetDescription()), "Fixture");
    EXPECT_EQ(Str(db->GetAbbreviations()), "DR.|");
    for (const auto& r : kFixtureRecords) {
        EXPECT_TRUE(db->Find(r.key.c_str())) << r.key;
        EXPECT_EQ(Delivered(db->ReadEntry(r.key.c_str())), r.key + "=" + r.record);
    }
    EXPECT_EQ(WalkForward(*db), (std::vector<std::string>{" A=p", "AB=q", "ABC=p", "B=q", "CD=p"}));
    for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(Str(db->KeyAt(i)), kFixtureRecords[i].key);
    // Ordinal 5 has a filler entry in the index, so the empty result shows that the entry count
    // sets the limit, not the index.
    EXPECT_EQ(Str(db->KeyAt(5)), "");
    // The search leaves filler entries for the real one: CD is ordinal 4.
    ASSERT_TRUE(db->Find("CD"));
    CIsamPosition cursor;
    db->GetCursor(&cursor);
    // CD stands at {1, 0, 0}: (1 * 2 + 0) * 2 + 0 = 4. The filler in its leaf block would give 5.
    EXPECT_EQ(db->Ordinal(cursor), 4u);
    EXPECT_EQ(db->state, 0);
}

TEST_F(IsamDataBaseTest, NeighboursAtBothEndsAndBetweenKeys) {
    auto db = Open(Fixture());
    struct Case {
        const char* key;
        bool found;
        const char* next;
        const char* prev;
    };
    // The texts cover places before the first key, on keys, between them and after the last. B and
    // CD lie in different branch blocks, so stepping between them changes the root entry too.
    const Case cases[] = {
        {" ", false, " A", ""},      {" A", true, "AB", ""},   {"AA", false, "AB", " A"},
        {"ABB", false, "ABC", "AB"}, {"B", true, "CD", "ABC"}, {"BZZ", false, "CD", "B"},
        {"CD", true, "", "B"},       {"D", false, "", "CD"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(db->Find(c.key), c.found) << c.key;
        EXPECT_EQ(Str(db->NextKey(c.key)), c.next) << c.key;
        EXPECT_EQ(Str(db->PrevKey(c.key)), c.prev) << c.key;
    }
    // Past the last key: Next fails and settles back; Prev steps back.
    CIsamPosition p{1, 1, 1};
    // {1, 1, 1} is ordinal 7, a filler place beyond the five keys. Next moves p back to ordinal 4,
    // while Prev below ends at ordinal 3, the key before the last.
    EXPECT_FALSE(db->Next(&p));
    EXPECT_EQ(db->Ordinal(p), 4u);
    p = {1, 1, 1};
    EXPECT_EQ(Delivered(db->Prev(&p)), "B=q");
    p = {0, 0, 0};
    EXPECT_FALSE(db->Prev(&p));
    EXPECT_EQ(db->state, 0);
}

TEST_F(IsamDataBaseTest, NextAndPrevLoadTheKeptPositionsOwnBlocks) {
    auto db = Open(Fixture());
    CIsamPosition p;
    ASSERT_TRUE(db->Find("AB"));
    db->GetCursor(&p);
    // Another lookup loads other blocks; stepping from p is unchanged.
    ASSERT_TRUE(db->Find("CD"));
    // AB is the last entry of its leaf block, so Next goes from {0, 0, 1} to {0, 1, 0} and has to
    // load that block while the blocks of CD are current.
    EXPECT_EQ(Delivered(db->Next(&p)), "ABC=p");
    ASSERT_TRUE(db->Find(" A"));
    EXPECT_EQ(Delivered(db->Prev(&p)), "AB=q");
}

TEST_F(IsamDataBaseTest, OtherCodingsOfTheSameContentReadAlike) {
    std::string bytes = Fixture();
    const size_t leaf = 3164 + 28 + 64;
    // A shared count above the key's length takes the length only.
    ASSERT_EQ(bytes[leaf + 31 + 9], 2);
    // In the third leaf block CD takes 8 bytes and the filler's length one more, so the filler's
    // shared count is at 31 + 9.
    bytes[leaf + 31 + 9] = 9;
    // The record of AB again at the end, coded with a two-nibble character
    // (entry 16, byte 0x0E) and an escaped byte: F1 FF E9 0-.
    bytes[leaf + 7 + 4] = 25;
    // The five records end at 25, where this one starts. Its length 3 counts two characters and
    // the terminator. F1 selects entry 15 + 1 = 16, FF announces a raw byte given by the next two
    // nibbles, E9, and the nibble 0 ends the record.
    bytes += std::string("\x03\x00\x00\x00\xF1\xFF\xE9\x00", 8);
    auto db = Open(bytes);
    EXPECT_EQ(WalkForward(*db),
              (std::vector<std::string>{" A=p", "AB=\x0E\xE9", "ABC=p", "B=q", "CD=p"}));
    EXPECT_EQ(db->state, 0);
}

TEST_F(IsamDataBaseTest, LongKeysBelongingBeforeTheirBlockAreFound) {
    // The second leaf block's first key, cut to 11 characters, equals the
    // first block's: the search lands after the key and steps back.
    const std::vector<IsamFileRecord> records = {{"ABCDEFGHIJKA", "1"},
                                                 {"ABCDEFGHIJKB", "2"},
                                                 {"ABCDEFGHIJKLMN", "3"},
                                                 {"ABCDEFGHIJKLMZ", "4"}};
    auto db = Open(Build(records, "CT1.02", 2));
    for (const auto& r : records) {
        EXPECT_TRUE(db->Find(r.key.c_str())) << r.key;
        EXPECT_EQ(Delivered(db->ReadEntry(r.key.c_str())), r.key + "=" + r.record);
    }
    // Cut to 11 characters this text equals the upper keys of both blocks, yet it sorts between
    // their contents, so its two neighbours come from different leaf blocks.
    EXPECT_EQ(Str(db->NextKey("ABCDEFGHIJKC")), "ABCDEFGHIJKLMN");
    EXPECT_EQ(Str(db->PrevKey("ABCDEFGHIJKC")), "ABCDEFGHIJKB");
}

TEST_F(IsamDataBaseTest, FindLongestPrefixWalksBackWhileKeysDoNotSortBelowTheFirstFour) {
    int32_t length = 0;
    auto db = Open(Build({{"ABC", "x"}, {"ABCD", "y"}}));
    ASSERT_TRUE(db->FindLongestPrefix("ABCDEF", &length));
    EXPECT_EQ(length, 4);
    EXPECT_EQ(codec_.record, "y");
    // ABC sorts below ABCA and is still accepted: a key below the first four characters ends the
    // walk but is itself tested.
    ASSERT_TRUE(db->FindLongestPrefix("ABCA", &length));
    EXPECT_EQ(length, 3);
    db = Open(Build({{"AB", "x"}, {"ABCC", "y"}}));
    // The walk starts at ABCC, which is no prefix and sorts below ABCD, so it stops before
    // reaching AB, although AB does begin the text. Such a miss leaves the status at 0.
    EXPECT_FALSE(db->FindLongestPrefix("ABCDEF", &length));
    EXPECT_EQ(db->state, 0);
}

TEST_F(IsamDataBaseTest, ShortRecordLengthsForOldVersions) {
    // With its terminator the record counts 200 characters, too many for seven bits, so the short
    // form needs a second length byte.
    const std::string record(199, 'r');
    for (const char* version : {"Test CT1.01", "V 7.00 x"}) {
        const std::string bytes = Build({{"K", record}}, version);
        // Header, one root, branch and leaf entry (1 + 1 + 1 + 4 bytes).
        const size_t records = 3164 + 14 + 16 + 7;
        // The short length holds seven bits per byte, low part first: 0xC8 gives 72 and a
        // continuation, 0x01 adds 128, together 200. Newer versions store the same 200 in four
        // bytes.
        EXPECT_EQ(bytes.substr(records, 2), "\xC8\x01") << version;
        auto db = Open(bytes);
        ASSERT_TRUE(db->ReadEntry("K"));
        EXPECT_EQ(codec_.record, record);
    }
    EXPECT_EQ(Build({{"K", record}}, "CT1.02").substr(3164 + 14 + 16 + 7, 4),
              std::string("\xC8\0\0\0", 4));
}

TEST_F(IsamDataBaseTest, RoundTripOfManyKeys) {
    // Keys in families with long shared prefixes, Latin-1 letters and
    // lengths up to 40.
    std::set<std::string> unique;
    uint32_t seed = 12345;
    // A fixed seed and wrapping unsigned arithmetic give the same keys on each run. The result is
    // 15 bits from the upper half of the state.
    auto next = [&]() { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    const std::string families[] = {"", "A", "STR\xC4", "ABCDEFGHIJKLMNOPQRS", "LONGPREFIXWORD"};
    while (unique.size() < 5000) {
        std::string key = families[next() % 5];
        const size_t extra = 1 + next() % 12;
        for (size_t i = 0; i < extra && key.size() < 40; ++i) {
            const uint32_t r = next() % 40;
            key.push_back(r < 26 ? static_cast<char>('A' + r) : static_cast<char>(0xC0 + r));
        }
        unique.insert(key);
    }
    // std::string orders chars as unsigned bytes, which is the reader's key order, so index i here
    // is also the key's ordinal, Latin-1 letters included.
    const std::vector<std::string> keys(unique.begin(), unique.end());
    std::vector<IsamFileRecord> records;
    for (const auto& k : keys)
        records.push_back({k, "data of " + k + std::string(k.size() % 7, '\xFE')});
    // 18 is the least fan-out whose cube holds 5000 keys, and 255 is the largest the reader
    // accepts. The two versions cover both forms of record length.
    for (uint32_t fanOut : {18u, 40u, 255u}) {
        for (const char* version : {"CT1.01", "CT1.02"}) {
            SCOPED_TRACE(std::to_string(fanOut) + " " + version);
            auto db = Open(Build(records, version, fanOut));
            ASSERT_EQ(db->state, 0);
            ASSERT_EQ(db->GetFanOut(), fanOut);
            for (size_t i = 0; i < records.size(); ++i) {
                const CStrDyn key(keys[i].data(), static_cast<uint32_t>(keys[i].size()));
                // ReadEntry also succeeds for a text that is not stored, so Find is needed to
                // prove the key is there.
                ASSERT_TRUE(db->ReadEntry(key) && db->Find(key)) << keys[i];
                ASSERT_EQ(codec_.record, records[i].record);
                ASSERT_EQ(Str(db->KeyAt(static_cast<uint32_t>(i))), keys[i]);
                // The text just after the key sorts before the next one.
                const std::string after = keys[i] + '\x01';
                // The added byte is lower than the bytes used in the keys, so stored keys that
                // extend keys[i] sort after this text as well.
                const CStrDyn between(after.data(), static_cast<uint32_t>(after.size()));
                ASSERT_FALSE(db->Find(between));
                ASSERT_EQ(Str(db->NextKey(key)), i + 1 < keys.size() ? keys[i + 1] : "");
                ASSERT_EQ(Str(db->NextKey(between)), i + 1 < keys.size() ? keys[i + 1] : "");
                ASSERT_EQ(Str(db->PrevKey(key)), i > 0 ? keys[i - 1] : "");
                ASSERT_EQ(Str(db->PrevKey(between)), keys[i]);
            }
            CIsamPosition p;
            ASSERT_TRUE(db->GoTo(p));
            for (size_t i = 1; i < keys.size(); ++i) {
                ASSERT_TRUE(db->Next(&p));
                ASSERT_EQ(codec_.key, keys[i]);
            }
            EXPECT_FALSE(db->Next(&p));
            // The failed Next left p at the last key, so the first Prev must deliver the one
            // before it. The loop body starts at size - 2 and ends with 0.
            for (size_t i = keys.size() - 1; i-- > 0;) {
                ASSERT_TRUE(db->Prev(&p));
                ASSERT_EQ(codec_.key, keys[i]);
            }
            EXPECT_FALSE(db->Prev(&p));
            EXPECT_EQ(db->state, 0);
        }
    }
    IsamFileSpec spec;
    std::string out, error;
    spec.fanOut = 17;  // 17^3 = 4913 keys at most
    EXPECT_FALSE(BuildIsamFile(spec, records, &out, &error));
    spec.fanOut = 0;
    // With fan-out 0 the writer takes the smallest that fits: 18^3 = 5832 holds the 5000 keys.
    ASSERT_TRUE(BuildIsamFile(spec, records, &out, &error));
    EXPECT_EQ(out[CIsamDataBase::kFanOutOffset], 18);
}

// Every operation on a damaged file fails cleanly with status 3 or 6.
int Exercise(CIsamDataBase& db) {
    // Results are ignored, since a damaged file may still answer some calls. The reader keeps its
    // first error, so the state read at the end tells whether any call met damage.
    for (const auto& r : kFixtureRecords) {
        db.Find(r.key.c_str());
        db.ReadEntry(r.key.c_str());
        db.NextKey(r.key.c_str());
        db.PrevKey(r.key.c_str());
    }
    int32_t length = 0;
    db.FindLongestPrefix("ABCD", &length);
    // Runs over all 2 * 2 * 2 = 8 places of the fixture's index, three more than it has keys.
    for (uint32_t i = 0; i < 8; ++i) db.KeyAt(i);
    CIsamPosition p;
    if (db.GoTo(p)) {
        while (db.Next(&p)) {
        }
        while (db.Prev(&p)) {
        }
    }
    return db.state;
}

TEST_F(IsamDataBaseTest, TruncatedFilesAreRefusedOrReportDamage) {
    const std::string fixture = Fixture();
    for (size_t cut = 0; cut < fixture.size(); ++cut) {
        auto db = Open(fixture.substr(0, cut));
        // A cut in the record area can pass the opening and shows only when the shortened record
        // is read, which is why Exercise follows a status of 0.
        const int status = db->state == 0 ? Exercise(*db) : db->state;
        ASSERT_TRUE(status == 3 || status == 6) << cut << ": " << status;
    }
    auto db = Open(fixture);
    // The uncut file must give 0, which proves that Exercise causes no status by itself.
    EXPECT_EQ(Exercise(*db), 0);
}

TEST_F(IsamDataBaseTest, DamagedFieldsGiveStatusThreeOrSix) {
    // Start of each area: two root entries of 14 bytes, four branch entries of 16, then 45 bytes
    // of leaf blocks.
    const size_t root = 3164, branch = root + 28, leaf = branch + 64, records = leaf + 45;
    struct Case {
        size_t at;
        std::string bytes;
        int status;
        const char* what;
    };
    // Values lie just outside a limit where that is possible: nine keys for 2 * 2 * 2 places,
    // block number 2 when B is 2, key length 0x2A = 42 against 41. Bytes containing NUL need an
    // explicit count, as a plain literal would end at the first one.
    const Case cases[] = {
        {124, std::string("\0\0", 2), 3, "fan-out 0"},
        {124, std::string("\0\1", 2), 3, "fan-out 256"},
        {126, std::string("\0\1", 2), 3, "256 branch blocks"},
        {128, std::string("\0\0\1\0", 4), 3, "leaf area past the file"},
        {16, std::string("\x09\0\0\0", 4), 3, "more keys than the index holds"},
        {root + 14 + 12, "\x02", 6, "branch block number past B"},
        {branch + 12, std::string("\xFF\0\0\0", 4), 6, "leaf offset past the leaf area"},
        {leaf, std::string(1, '\0'), 6, "key length 0"},
        {leaf, "\xFF", 6, "key length 255"},
        {leaf, "\x2A", 6, "key length 42"},
        {records, std::string("\0\0\0\0", 4), 6, "record length 0"},
        {records, std::string("\0\0\0\x7F", 4), 6, "record length past the file"},
    };
    for (const Case& c : cases) {
        std::string bytes = Fixture();
        // Replaces as many bytes as it removes, so the other fields keep their offsets.
        bytes.replace(c.at, c.bytes.size(), c.bytes);
        auto db = Open(bytes);
        const int status = db->state == 0 ? Exercise(*db) : db->state;
        EXPECT_EQ(status, c.status) << c.what;
    }
}

TEST_F(IsamDataBaseTest, InflectionLayoutRecordsEndAtTheirNul) {
    const std::vector<IsamFileRecord> records = {{"A", std::string("one\0", 4)},
                                                 {"B", std::string("two\0", 4)}};
    const std::string bytes = Build(records, "CT1.02", 0, false);
    auto db = Open(bytes, false);
    ASSERT_TRUE(db->ReadEntry("B"));
    EXPECT_EQ(codec_.record, std::string("two\0", 4));
    // Without its NUL the last record runs to the end of the file.
    auto cut = Open(bytes.substr(0, bytes.size() - 1), false);
    EXPECT_FALSE(cut->ReadEntry("B"));
    EXPECT_EQ(cut->state, 6);
    // A record the writer cannot place.
    IsamFileSpec spec;
    spec.dictionaryLayout = false;
    std::string out, error;
    EXPECT_FALSE(BuildIsamFile(spec, {{"A", "no nul"}}, &out, &error));
    // Ends with a NUL, but 40000 bytes exceed the 16384 within which the reader looks for it.
    EXPECT_FALSE(BuildIsamFile(spec, {{"A", std::string(40000, 'x') + '\0'}}, &out, &error));
    std::vector<IsamFileRecord> wide;
    for (char c = 'A'; c <= 'H'; ++c)
        wide.push_back({std::string(1, c), std::string(16000, c) + '\0'});
    // Fan-out 8 puts the eight keys in one leaf block. Each record, 16001 bytes with its NUL, is
    // within the limit for one record, but laid end to end the sixth would start at 5 * 16001 =
    // 80005, above the 65535 named in the error.
    spec.fanOut = 8;
    EXPECT_FALSE(BuildIsamFile(spec, wide, &out, &error));
    EXPECT_NE(error.find("65535"), std::string::npos) << error;
}

}  // namespace

}  // namespace MTBase
