/*
 * Checks that blocks keep raw bytes, share bodies between copies until one changes, and draw
 * memory from the same size classes and free lists as strings.
 */
#include "mt/libraries/objectstate/block_dyn.h"

#include <gtest/gtest.h>

#include <string>

#include "mt/libraries/objectstate/dyn_trace.h"
#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {
namespace {

std::string B(const CBlockDyn& b) {
    return std::string(reinterpret_cast<const char*>(b.GetBytes()), b.GetLength());
}

// Zeros inside the literal survive only because callers pass the length separately.
const unsigned char* U(const char* text) {
    return reinterpret_cast<const unsigned char*>(text);
}

TEST(BlockDyn, EmptyBlockReadsAsOneZeroByte) {
    CBlockDyn empty;
    EXPECT_EQ(empty.GetLength(), 0u);
    EXPECT_EQ(empty.GetBytes()[0], 0);
    EXPECT_EQ(CBlockDyn(U("x"), 0).GetLength(), 0u);
}

TEST(BlockDyn, BytesIncludingZerosAreKept) {
    CBlockDyn block(U("a\0b"), 3);
    EXPECT_EQ(B(block), std::string("a\0b", 3));
    block.AppendByte(0);
    block.Append(CBlockDyn::ConstructFilled(0xFF, 2));
    EXPECT_EQ(B(block), std::string("a\0b\0\xFF\xFF", 6));
    EXPECT_EQ(B(block.Mid(2, 2)), std::string("b\0", 2));
    // Mid clamps: 100 bytes from offset 4 of 6 gives 2, and a start at the end gives an empty
    // block.
    EXPECT_EQ(B(block.Mid(4, 100)), "\xFF\xFF");
    EXPECT_EQ(block.Mid(6, 1).GetLength(), 0u);
}

TEST(BlockDyn, CopiesShareUntilChanged) {
    CBlockDyn a(U("abc"), 3);
    CBlockDyn b(a);
    EXPECT_EQ(a.GetBytes(), b.GetBytes());
    // Source and destination are the same body here, so the old bytes have to stay readable until
    // they are copied.
    b.Append(b);
    EXPECT_EQ(B(a), "abc");
    EXPECT_EQ(B(b), "abcabc");
    a = b;
    EXPECT_EQ(a.GetBytes(), b.GetBytes());
    a.Clear();
    EXPECT_EQ(B(b), "abcabc");
}

TEST(BlockDyn, SharesSizeClassesAndFreeListsWithStrings) {
    DynClientUsage before = BlockDynGetUsage(DynClient::kBlocks);
    CBlockDyn block = CBlockDyn::ConstructFilled(7, 200);
    // The 200 bytes are counted as 256, so usage is measured by size class, not by length.
    EXPECT_EQ(BlockDynGetUsage(DynClient::kBlocks).bytesInUse, before.bytesInUse + 256);
    block.Clear();

    const unsigned char* released;
    {
        CStrDyn s("small");
        released = reinterpret_cast<const unsigned char*>(s.GetText());
    }
    // Relies on the string's freed body being the next one handed out for this size; the old
    // pointer is only compared, never read.
    CBlockDyn reused(U("xy"), 2);
    EXPECT_EQ(reused.GetBytes(), released);
}

std::string g_trace;
void Collect(const char* text) {
    g_trace += text;
}

TEST(BlockDyn, NullSourceGivesAnEmptyBlockAndADiagnostic) {
    DynSetTraceHook(&Collect);
    CBlockDyn block(nullptr, 5);
    DynSetTraceHook(nullptr);
    EXPECT_EQ(block.GetLength(), 0u);
    EXPECT_EQ(g_trace, "ERROR in CBlockDyn object: null source");
}

}  // namespace
}  // namespace MTBase
