/*
 * Checks the bit and byte maps through their public calls: equality with and without storage,
 * copy-on-write sharing, the width rules of AND, OR and byte copies, and the state after a failed
 * allocation. MapWithBits builds most of the operands, and they have storage even when no bit is
 * set. That lets the tests tell a map without storage from one whose storage is all zero.
 */
#include "mt/libraries/objectstate/bit_map.h"

#include <gtest/gtest.h>

#include <memory>

#include "mt/libraries/objectstate/testing/dyn_heap_fault.h"

namespace MTBase {
namespace {

// A map of `bits` bits with storage, holding the bits listed.
CBitMap MapWithBits(uint32_t bits, std::initializer_list<uint32_t> set) {
    CBitMap map(bits);
    // Needed for an empty list: without it no SetBit would run and the map would have no storage.
    map.MakeUnique();
    for (uint32_t i : set) map.SetBit(i, true);
    return map;
}

// Missing storage and all-zero storage must compare equal, while a different width differs even
// when both maps read as all zero.
TEST(BitMapTest, EqualityRules) {
    CBitMap noStorage(32);
    CBitMap zeroStorage = MapWithBits(32, {});

    struct Case {
        const char* name;
        CBitMap a;
        CBitMap b;
        bool equal;
    } cases[] = {
        {"no storage equals all-zero storage", noStorage, zeroStorage, true},
        {"both without storage", CBitMap(32), CBitMap(32), true},
        {"different widths differ", noStorage, CBitMap(33), false},
        {"different widths differ with storage", zeroStorage, MapWithBits(33, {}), false},
        {"same bits", MapWithBits(32, {1, 31}), MapWithBits(32, {1, 31}), true},
        {"different bits", MapWithBits(32, {1}), MapWithBits(32, {2}), false},
        {"set bit against no storage", MapWithBits(32, {0}), noStorage, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.Equals(c.b), c.equal) << c.name;
        // Either operand may be the one without storage, so each pair is checked both ways round.
        EXPECT_EQ(c.b.Equals(c.a), c.equal) << c.name << " (reversed)";
    }
}

TEST(BitMapTest, SetBitBeyondWidthCreatesZeroedStorageOnly) {
    CBitMap map(32);
    // Bit 32 is one past the end. Storage is created before the range check, so the map gains (32
    // + 7) / 8 = 4 zero bytes and no bit.
    map.SetBit(32, true);
    EXPECT_FALSE(map.IsNull());
    EXPECT_EQ(map.GetByteCount(), 4u);
    EXPECT_TRUE(map.IsAllZero());
    EXPECT_FALSE(map.TestBit(32));

    map.SetBit(9, true);
    EXPECT_TRUE(map.TestBit(9));
    uint8_t bytes[4] = {};
    map.CopyBytesTo(bytes, sizeof bytes);
    EXPECT_EQ(bytes[1], 0x02);  // bit 9: byte 1, mask 1 << 1
    map.SetBit(9, false);
    EXPECT_TRUE(map.IsAllZero());
}

TEST(BitMapTest, CopyIsSharedUntilChanged) {
    CBitMap first = MapWithBits(16, {3});
    CBitMap copy(first);
    EXPECT_TRUE(copy.Equals(first));

    // The change gives the copy storage of its own first: bit 3 comes along, and bit 4 never
    // reaches the first map.
    copy.SetBit(4, true);
    EXPECT_FALSE(first.TestBit(4));
    EXPECT_TRUE(copy.TestBit(4));
    EXPECT_TRUE(copy.TestBit(3));

    CBitMap assigned(5);
    assigned = first;
    EXPECT_EQ(assigned.GetBitCount(), 16u);
    // Self-assignment must not drop the storage the map is about to share with itself.
    assigned = assigned;
    EXPECT_TRUE(assigned.Equals(first));
    // Clear gives up only this map's reference, so the assigned map still reads bit 3.
    first.Clear();
    EXPECT_TRUE(first.IsNull());
    EXPECT_TRUE(assigned.TestBit(3));
}

TEST(BitMapTest, AndWith) {
    CBitMap map = MapWithBits(16, {1, 2, 9});
    CBitMap copy(map);
    // {1, 2, 9} AND {2, 9, 10} leaves {2, 9}.
    map.AndWith(MapWithBits(16, {2, 9, 10}));
    EXPECT_FALSE(map.TestBit(1));
    EXPECT_TRUE(map.TestBit(2));
    EXPECT_TRUE(map.TestBit(9));
    EXPECT_TRUE(copy.TestBit(1)) << "the shared storage is copied first";

    // Over the smaller byte count only: the second byte keeps its bits.
    CBitMap wide = MapWithBits(16, {1, 9});
    // The byte counts are 2 and 1, so only byte 0 is ANDed; bit 9 lies in byte 1 and survives.
    wide.AndWith(MapWithBits(8, {}));
    EXPECT_FALSE(wide.TestBit(1));
    EXPECT_TRUE(wide.TestBit(9));

    // A map without storage stays so.
    CBitMap empty(16);
    empty.AndWith(MapWithBits(16, {1}));
    EXPECT_TRUE(empty.IsNull());

    // The other without storage clears this map.
    CBitMap cleared = MapWithBits(16, {1});
    cleared.AndWith(CBitMap(16));
    EXPECT_TRUE(cleared.IsNull());
}

TEST(BitMapTest, OrWith) {
    CBitMap unchanged = MapWithBits(16, {1});
    unchanged.OrWith(CBitMap(16));
    EXPECT_TRUE(unchanged.Equals(MapWithBits(16, {1})));

    CBitMap empty(16);
    empty.OrWith(CBitMap(16));
    EXPECT_TRUE(empty.IsNull());

    empty.OrWith(MapWithBits(16, {3, 12}));
    EXPECT_TRUE(empty.Equals(MapWithBits(16, {3, 12})));

    CBitMap narrow = MapWithBits(8, {0});
    // Only byte 0 is common to both: bit 5 is taken over, bit 12 in byte 1 is not, and the width
    // stays 8.
    narrow.OrWith(MapWithBits(16, {5, 12}));
    EXPECT_TRUE(narrow.Equals(MapWithBits(8, {0, 5})));

    CBitMap self = MapWithBits(8, {2});
    // Source and target are the same storage here, and the bits must come through unchanged.
    self.OrWith(self);
    EXPECT_TRUE(self.Equals(MapWithBits(8, {2})));
}

TEST(BitMapTest, BytesInAndOut) {
    CBitMap map(12);  // two bytes
    const uint8_t in[3] = {0xA5, 0x0F, 0xFF};
    // 12 bits need (12 + 7) / 8 = 2 bytes, so the third input byte is dropped.
    map.SetBytes(in, sizeof in);
    EXPECT_EQ(map.GetByteCount(), 2u);

    uint8_t out[3] = {0x11, 0x11, 0x11};
    map.CopyBytesTo(out, sizeof out);
    EXPECT_EQ(out[0], 0xA5);
    EXPECT_EQ(out[1], 0x0F);
    EXPECT_EQ(out[2], 0x11) << "only (bits + 7) / 8 bytes are written";

    uint8_t zeros[3] = {0x11, 0x11, 0x11};
    CBitMap(12).CopyBytesTo(zeros, sizeof zeros);
    EXPECT_EQ(zeros[0], 0);
    EXPECT_EQ(zeros[1], 0);
    EXPECT_EQ(zeros[2], 0x11);
}

TEST(BitMapTest, FailedAllocationEmptiesTheMapAndKeepsTheShare) {
    CBitMap first = MapWithBits(16, {1});
    CBitMap copy(first);
    {
        ScopedDynHeapFault fault;
        // The storage is shared, so this write needs a new block. When that fails the copy loses
        // its bits, while the first map keeps the block.
        copy.SetBit(2, true);
        EXPECT_EQ(fault.Failures(), 1);
    }
    EXPECT_EQ(copy.state, kObjectStateNoMemory);
    EXPECT_TRUE(copy.IsNull());
    EXPECT_FALSE(copy.TestBit(1));
    EXPECT_TRUE(first.TestBit(1));

    // The fault has ended, so fresh zeroed storage is created; only the state still tells of the
    // failure.
    copy.SetBit(2, true);
    EXPECT_TRUE(copy.TestBit(2));
    EXPECT_EQ(copy.state, kObjectStateNoMemory) << "the state is sticky";

    CBitMap sound(16);
    // AssignWithState replaces the state as well, which ends the sticky failure.
    copy.AssignWithState(sound);
    EXPECT_EQ(copy.state, kObjectStateSound);
}

TEST(ByteMapTest, CellsReadAndWrite) {
    CByteMap map(25);
    EXPECT_EQ(map.GetCellCount(), 25u);
    EXPECT_EQ(map.GetBitCount(), 200u);
    EXPECT_EQ(map.GetAt(0), 0);

    map.SetAt(24, 0x81);
    // 0x81 | 0x02 = 0x83, and the AND with 0x0F below leaves 0x03.
    map.OrAt(24, 0x02);
    EXPECT_EQ(map.GetAt(24), 0x83);
    map.AndAt(24, 0x0F);
    EXPECT_EQ(map.GetAt(24), 0x03);
    EXPECT_TRUE(map.IsSetAt(24));
    EXPECT_TRUE(map.TestMaskAt(24, 0x02));
    EXPECT_FALSE(map.TestMaskAt(24, 0x04));

    // Cell 25 is one past the last: both writes are ignored and the storage stays at 25 bytes.
    map.SetAt(25, 7);
    map.OrAt(25, 7);
    EXPECT_EQ(map.GetAt(25), 0);
    EXPECT_FALSE(map.IsSetAt(25));
    EXPECT_EQ(map.GetByteCount(), 25u);
}

TEST(ByteMapTest, CopyOnWriteAndPoolObjects) {
    auto map = std::make_unique<CByteMap>(4);
    map->SetAt(1, 5);
    // Held through the base class, so destruction goes through the virtual destructor and the
    // class's own operator delete.
    std::unique_ptr<CBitMap> copy(new CByteMap(*map));
    map->SetAt(1, 6);
    EXPECT_EQ(static_cast<CByteMap&>(*copy).GetAt(1), 5);
    EXPECT_EQ(map->GetAt(1), 6);
}

}  // namespace
}  // namespace MTBase
