/*
 * Checks the archive primitives and the value records against exact bytes, then by round trips,
 * damaged input and forced allocation failures. The byte-exact cases pin the format itself, which
 * a round trip cannot do because a matching mistake in writer and reader would cancel out. Failure
 * cases start from objects that already hold something, so that leftover contents would show. They
 * also tell malformed input from exhausted memory through IsOutOfMemory and the object's state.
 */
#include "mt/engine/core/archive/archive_records.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "mt/libraries/objectstate/testing/dyn_heap_fault.h"

namespace MTBase {
namespace {

using Bytes = std::vector<uint8_t>;

// Runs `write` on a fresh stream and returns a copy of its bytes, as the stream dies with the
// call.
template <typename Write>
Bytes Written(Write write) {
    CArchiveMemoryStream stream;
    CArchiveWriter writer(stream);
    write(writer);
    return stream.GetBytes();
}

std::string Text(const CStrDyn& text) {
    // The explicit length keeps embedded zero bytes, which a conversion from a plain C string
    // would cut off.
    return std::string(text.GetText(), text.GetLength());
}

TEST(ArchiveTest, IntegersAreLittleEndianAndShortReadsFailTheReader) {
    EXPECT_EQ(Written([](CArchiveWriter& w) { w.WriteInt32(-2); }),
              (Bytes{0xFE, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(Written([](CArchiveWriter& w) { w.WriteInt32(0x01020304); }), (Bytes{4, 3, 2, 1}));

    CArchiveMemoryStream stream(Bytes{1, 0, 0, 0, 9, 9});
    CArchiveReader reader(stream);
    int32_t value = 0;
    EXPECT_TRUE(reader.ReadInt32(value));
    EXPECT_EQ(value, 1);
    // Only the two 9s are left, so this read of 4 bytes fails.
    EXPECT_FALSE(reader.ReadInt32(value));
    EXPECT_TRUE(reader.IsFailed());
    // Starts at 7 to show that a refused read still clears its output.
    uint8_t byte = 7;
    EXPECT_FALSE(reader.ReadByte(byte));  // a failed reader reads nothing more
    EXPECT_EQ(byte, 0);

    CArchiveMemoryStream negative(Bytes{0xFF, 0xFF, 0xFF, 0xFF});
    CArchiveReader countReader(negative);
    int32_t count = 0;
    EXPECT_FALSE(countReader.ReadCount(count));
    EXPECT_EQ(count, 0);
}

TEST(ArchiveTest, NestingDeeperThanTheLimitFails) {
    CArchiveMemoryStream stream;
    CArchiveReader reader(stream);
    // Each level object lives until the deeper calls return, so the recursion depth equals the
    // reader's nesting depth. A std::function is used because the lambda has to call itself by
    // name.
    std::function<bool(int)> nest = [&](int levels) {
        const CArchiveNesting level(reader);
        if (!level.IsAllowed()) return false;
        return levels == 1 || nest(levels - 1);
    };
    EXPECT_TRUE(nest(kArchiveMaxDepth));
    EXPECT_FALSE(reader.IsFailed());
    // The previous run unwound its 256 levels back to depth 0, so it is the 257th level of this
    // run that fails.
    EXPECT_FALSE(nest(kArchiveMaxDepth + 1));
    EXPECT_TRUE(reader.IsFailed());
}

TEST(ArchiveTest, ObjectTableFindsTheNewestPair) {
    CArchiveObjectTable table;
    CTreeNodeRep a, b;
    table.Add(7, &a);
    table.Add(7, &b);
    EXPECT_EQ(table.FindBody(7), &b);
    EXPECT_EQ(table.FindBody(8), nullptr);
    // The body index is separate from the id index: the newer pair for id 7 hides `a` by id, but
    // not the id of `a`.
    EXPECT_EQ(table.FindId(&a), 7);
    EXPECT_EQ(table.FindId(nullptr), 0);
    // Added after both indexes were built, so the next lookups must take in just this third pair.
    table.Add(9, &a);  // a newer pair for the same body
    EXPECT_EQ(table.FindId(&a), 9);
    EXPECT_EQ(table.FindBody(7), &b);
    EXPECT_EQ(table.FindBody(9), &a);
    EXPECT_EQ(table.GetCount(), 3u);
}

TEST(ArchiveRecordsTest, RecordsAreByteExact) {
    EXPECT_EQ(Written([](CArchiveWriter& w) { ArchiveWriteString(w, CStrDyn()); }),
              (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(Written([](CArchiveWriter& w) { ArchiveWriteString(w, "ab"); }),
              (Bytes{2, 0, 0, 0, 'a', 'b'}));
    // Type 2, state 0, text length 1, 'x', then the integer 0: 1 + 4 + 4 + 1 + 4 = 14 bytes.
    EXPECT_EQ(Written([](CArchiveWriter& w) { ArchiveWriteValue(w, CVarDyn::ConstructStr("x")); }),
              (Bytes{2, 0, 0, 0, 0, 1, 0, 0, 0, 'x', 0, 0, 0, 0}));
    // With no bit set the map has no storage, so the record stops after state, bit count and flag
    // 0.
    EXPECT_EQ(Written([](CArchiveWriter& w) { ArchiveWriteBitMap(w, CBitMap(12)); }),
              (Bytes{0, 0, 0, 0, 12, 0, 0, 0, 0}));
    CBitMap map(12);
    // Bit 9 lies in byte 9 / 8 = 1 under mask 1 << 1, hence the final bytes 0x00, 0x02.
    map.SetBit(9, true);
    EXPECT_EQ(Written([&](CArchiveWriter& w) { ArchiveWriteBitMap(w, map); }),
              (Bytes{0, 0, 0, 0, 12, 0, 0, 0, 1, 2, 0, 0, 0, 12, 0, 0, 0, 0x00, 0x02}));
    CBitMap noBits(0);
    noBits.MakeUnique();  // storage of no bytes
    EXPECT_EQ(Written([&](CArchiveWriter& w) { ArchiveWriteBitMap(w, noBits); }),
              (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
    CArrayDyn<int32_t> ints;
    ints.Add(-1);
    EXPECT_EQ(Written([&](CArchiveWriter& w) { ArchiveWriteIntArray(w, ints); }),
              (Bytes{1, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
    CArrayDyn<char> flags;
    flags.Add(1);
    flags.Add(0);
    EXPECT_EQ(Written([&](CArchiveWriter& w) { ArchiveWriteByteArray(w, flags); }),
              (Bytes{2, 0, 0, 0, 0, 0, 0, 0, 1, 0}));
}

TEST(ArchiveRecordsTest, RoundTrips) {
    CArchiveMemoryStream stream;
    CArchiveWriter writer(stream);
    const char withNul[] = {'a', 0, 'b'};
    ArchiveWriteString(writer, CStrDyn(withNul, 3));
    CVarDyn value = CVarDyn::ConstructInt(-5);
    value.state = 3000;
    value.text = "t";
    ArchiveWriteValue(writer, value);
    CBitMap map(40);
    // Bit 33 falls in the last of the map's 5 bytes, so losing the tail of the storage would show.
    map.SetBit(33, true);
    map.state = 3000;
    ArchiveWriteBitMap(writer, map);
    CArrayDyn<int32_t> ints;
    ints.Add(1);
    ints.Add(INT32_MIN);
    ArchiveWriteIntArray(writer, ints);
    CArrayDyn<char> bytes;
    bytes.Add(static_cast<char>(0xFF));
    ArchiveWriteByteArray(writer, bytes);

    // Reads start at the front of the same stream and must follow the order of the writes, because
    // records carry no tag naming their kind.
    CArchiveReader reader(stream);
    CStrDyn text("old");
    ASSERT_TRUE(ArchiveReadString(reader, text));
    EXPECT_EQ(Text(text), std::string(withNul, 3));
    CVarDyn readValue;
    ASSERT_TRUE(ArchiveReadValue(reader, readValue));
    EXPECT_EQ(readValue.type, kVarDynInt);
    EXPECT_EQ(readValue.value, -5);
    EXPECT_EQ(readValue.state, 3000);
    EXPECT_EQ(Text(readValue.text), "t");
    // Built 3 bits wide on purpose: the reader replaces the width as well as the bits.
    CBitMap readMap(3);
    ASSERT_TRUE(ArchiveReadBitMap(reader, readMap, 40));
    EXPECT_EQ(readMap.GetBitCount(), 40u);
    EXPECT_TRUE(readMap.Equals(map));
    EXPECT_EQ(readMap.state, 3000);
    CArrayDyn<int32_t> readInts;
    readInts.Add(9);
    ASSERT_TRUE(ArchiveReadIntArray(reader, readInts));
    ASSERT_EQ(readInts.GetSize(), 2u);
    EXPECT_EQ(readInts.GetAt(1), INT32_MIN);
    CArrayDyn<char> readBytes;
    ASSERT_TRUE(ArchiveReadByteArray(reader, readBytes));
    ASSERT_EQ(readBytes.GetSize(), 1u);
    EXPECT_EQ(readBytes.GetAt(0), static_cast<char>(0xFF));
    // Nothing left over proves that the readers together consumed exactly what the writers
    // produced.
    EXPECT_EQ(stream.GetRemaining(), 0u);
}

TEST(ArchiveRecordsTest, DamagedRecordsLeaveDefaults) {
    const Bytes strings[] = {
        {5, 0, 0, 0, 'a'},         // cut short
        {0xFF, 0xFF, 0xFF, 0x7F},  // a huge length with nothing behind it
        {0xFE, 0xFF, 0xFF, 0xFF},  // negative
    };
    // The length 0x7FFFFFFF fails on its first 4096-byte step, before the text has grown at all;
    // -2 is refused by ReadCount.
    for (const Bytes& bytes : strings) {
        CArchiveMemoryStream stream(bytes);
        CArchiveReader reader(stream);
        CStrDyn text("old");
        EXPECT_FALSE(ArchiveReadString(reader, text));
        EXPECT_EQ(text.GetLength(), 0u);
        EXPECT_TRUE(reader.IsFailed());
    }
    // Each read as a map of 8 bits.
    const Bytes maps[] = {
        // 8 bits stored in 9 bytes; in one byte counted as 9 bits; 2^32 - 1
        // bits with a storage count that does not fit them.
        {0, 0, 0, 0, 8, 0, 0, 0, 1, 9, 0, 0, 0, 8, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
        {0, 0, 0, 0, 8, 0, 0, 0, 1, 1, 0, 0, 0, 9, 0, 0, 0, 1},
        {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0xFF, 0xFF, 0xFF, 0x1F, 0xFF, 0xFF, 0xFF, 0xFF},
        {0, 0, 0, 0, 8, 0, 0, 0, 1, 1, 0, 0, 0, 8, 0},  // cut short
        // Sound records of another width: 16 bits with storage, 0 without.
        {0, 0, 0, 0, 16, 0, 0, 0, 1, 2, 0, 0, 0, 16, 0, 0, 0, 1, 2},
        {0, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Bytes& bytes : maps) {
        CArchiveMemoryStream stream(bytes);
        CArchiveReader reader(stream);
        CBitMap map(8);
        // Gives the map storage, so IsNull below shows that the old bits were dropped.
        map.SetBit(1, true);
        EXPECT_FALSE(ArchiveReadBitMap(reader, map, 8));
        EXPECT_TRUE(map.IsNull());
        EXPECT_EQ(map.GetBitCount(), 8u);
        EXPECT_EQ(map.state, kObjectStateSound);
        EXPECT_TRUE(reader.IsFailed());
        // Malformed input must not pass for a memory failure, which would also set the state to
        // 3000.
        EXPECT_FALSE(reader.IsOutOfMemory());
    }

    // Announces 2147483647 items but holds 3 bytes of the first, so the list fails at once and the
    // old 4 is gone too.
    CArchiveMemoryStream huge(Bytes{0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0, 1, 2, 3});
    CArchiveReader reader(huge);
    CArrayDyn<int32_t> ints;
    ints.Add(4);
    EXPECT_FALSE(ArchiveReadIntArray(reader, ints));
    EXPECT_EQ(ints.GetSize(), 0u);
}

TEST(ArchiveRecordsTest, AllocationFailuresFailTheReadWith3000) {
    // Written before any fault is active, so that only the reads below meet failing allocations.
    const Bytes bytes = Written([](CArchiveWriter& w) {
        CBitMap map(16);
        map.SetBit(9, true);
        ArchiveWriteBitMap(w, map);
        CArrayDyn<int32_t> ints;
        ints.Add(1);
        ArchiveWriteIntArray(w, ints);
    });
    {  // bit-map storage; the list after it meets a failed reader only
        CArchiveMemoryStream stream(bytes);
        CArchiveReader reader(stream);
        CBitMap map(16);
        {
            // The inner block ends the fault right after the read, keeping it away from the checks
            // that follow.
            ScopedDynHeapFault failure;
            EXPECT_FALSE(ArchiveReadBitMap(reader, map, 16));
        }
        EXPECT_TRUE(map.IsNull());
        EXPECT_EQ(map.state, kObjectStateNoMemory);
        EXPECT_TRUE(reader.IsOutOfMemory());
        CArrayDyn<int32_t> ints;
        EXPECT_FALSE(ArchiveReadIntArray(reader, ints));
        // The state stays sound although the reader is out of memory: the list fails on its count,
        // a path that returns without ArchiveReadFailed.
        EXPECT_EQ(ints.state, kObjectStateSound);
    }
    {  // a list's items
        CArchiveMemoryStream stream(bytes);
        CArchiveReader reader(stream);
        CBitMap map(16);
        // Has to succeed without a fault, both to bring the stream to the list record and to leave
        // the reader sound.
        ASSERT_TRUE(ArchiveReadBitMap(reader, map, 16));
        CArrayDyn<int32_t> ints;
        {
            ScopedDynHeapFault failure;
            // Count and state are read normally; adding the first item to the temporary list is
            // what fails.
            EXPECT_FALSE(ArchiveReadIntArray(reader, ints));
        }
        EXPECT_EQ(ints.GetSize(), 0u);
        EXPECT_EQ(ints.state, kObjectStateNoMemory);
        EXPECT_TRUE(reader.IsOutOfMemory());
    }
}

}  // namespace
}  // namespace MTBase
