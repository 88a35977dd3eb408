/*
 * Exercises the mapped stream through files in a temporary directory, comparing what the stream
 * answers with what the file holds. Each file-backed test writes the starting bytes first and then
 * opens the mapping, because the view's size is settled at opening. Calls go through the CXFile
 * handle or directly to the rep behind it, and both share one position and one view. Failures are
 * checked by error code and message together.
 */
#include "mt/libraries/mtbase/streams/file_memory_mapped.h"

#include <gtest/gtest.h>

#include <string>

#include "mt/libraries/mtbase/streams/xfile.h"
#include "mt/libraries/mtbase/testing/stream_test_util.h"
#include "platform/debug_sink.h"

namespace MTBase {
namespace {

using testing::CaughtCode;
using testing::OpenMapped;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

class FileMemoryMappedTest : public ::testing::Test {
  protected:
    std::string Path() const { return m_dir.Path("file"); }
    TempDir m_dir;
};

TEST_F(FileMemoryMappedTest, ViewIsClampedToTheMapping) {
    WriteFileBytes(Path(), "0123456789");
    CXFile file = OpenMapped(Path(), 0, true, 0);
    CXFileRep* rep = file.GetRep();
    EXPECT_EQ(file.GetSize(), 10);
    const auto* view = static_cast<const char*>(file.GetMappedView());
    ASSERT_NE(view, nullptr);
    // The view is raw file bytes with no terminating zero, so the length must be passed to the
    // string.
    EXPECT_EQ(std::string(view, 10), "0123456789");
    EXPECT_EQ(rep->GetMappedView(4, 6), view + 4);
    // A zero-length view at the very end is allowed: 10 + 0 does not exceed the size of 10.
    EXPECT_EQ(rep->GetMappedView(10, 0), view + 10);
    // 4 + 7 is 11, one past the end, so the whole request is refused and not shortened to the six
    // bytes that exist.
    EXPECT_EQ(rep->GetMappedView(4, 7), nullptr);
    EXPECT_EQ(rep->GetMappedView(-1, 1), nullptr);
}

TEST_F(FileMemoryMappedTest, SeeksClampToTheView) {
    WriteFileBytes(Path(), "0123456789");
    CXFile file = OpenMapped(Path(), 0, true, 0);
    CXFileRep* rep = file.GetRep();
    rep->SeekFromStart(-3);
    EXPECT_EQ(rep->GetPosition(), 0);
    rep->SeekFromStart(20);
    EXPECT_EQ(rep->GetPosition(), 10);
    EXPECT_TRUE(rep->AtEnd());
    // Size 10 minus 4 gives position 6, where the digit '6' stands.
    EXPECT_EQ(rep->SeekFromEnd(4), 6);
    EXPECT_EQ(rep->GetByte(), static_cast<uint32_t>('6'));
}

TEST_F(FileMemoryMappedTest, EmptyFileMapsAsAnEmptyView) {
    WriteFileBytes(Path(), "");
    CXFile file = OpenMapped(Path(), 1, true, 0);
    EXPECT_EQ(file.GetSize(), 0);
    // Callers can tell an empty view from a refused one, since only the refused one is null.
    EXPECT_NE(file.GetMappedView(), nullptr);
    EXPECT_EQ(file.ReadAllText().GetLength(), 0);
    EXPECT_EQ(file.GetRep()->GetByte(), kXFileEnd);
    CStr line;
    EXPECT_FALSE(file.ReadLine(line));
}

TEST_F(FileMemoryMappedTest, WritableMappingExtendsTheFile) {
    WriteFileBytes(Path(), "abc");
    {
        CXFile file = OpenMapped(Path(), 0, false, 8);
        EXPECT_EQ(file.GetSize(), 8);
        // Position 8 minus 0 is the end of the view, not of the three original bytes.
        file.GetRep()->SeekFromEnd(0);
        EXPECT_EQ(file.WriteBlock("xyz", 3), 0u);  // writes stop at the view's end
        file.SeekFromStart(3);
        // Five bytes remain from position 3 to 8, so "defgh" is stored and "ij" is dropped; the
        // count tells the caller.
        EXPECT_EQ(file.WriteBlock("defghij", 7), 5u);
    }
    // The file is read after the inner scope has ended, so the stream that wrote it is already
    // gone.
    EXPECT_EQ(ReadFileBytes(Path()), "abcdefgh");
}

TEST_F(FileMemoryMappedTest, PutByteOfLineFeedOnType1NeedsRoomForThePair) {
    WriteFileBytes(Path(), "....");
    CXFile file = OpenMapped(Path(), 1, false, 0);
    CXFileRep* rep = file.GetRep();
    rep->SeekFromStart(2);
    EXPECT_EQ(rep->PutByte(10), 10u);  // exactly two bytes left
    file.Flush();
    EXPECT_EQ(ReadFileBytes(Path()), "..\r\n");
    rep->SeekFromStart(3);
    // The pair is written whole or not at all, so a refused line feed leaves position 3 free for
    // the 'x' that follows.
    EXPECT_EQ(rep->PutByte(10), kXFileEnd);  // one byte left
    EXPECT_EQ(rep->PutByte('x'), static_cast<uint32_t>('x'));
    EXPECT_EQ(rep->PutByte('y'), kXFileEnd);  // at the end
}

TEST_F(FileMemoryMappedTest, ReadOnlyStreamWritesNothing) {
    WriteFileBytes(Path(), "abcd");
    CXFile file = OpenMapped(Path(), 0, true, 0);
    EXPECT_EQ(file.WriteBlock("x", 1), 0u);
    EXPECT_EQ(file.GetRep()->PutByte('x'), kXFileEnd);
    std::string message;
    // Writes on a read-only stream report failure by their result, while Truncate throws.
    EXPECT_EQ(CaughtCode([&] { file.GetRep()->Truncate(2); }, &message), 10009);
    EXPECT_EQ(message, "cannot modify a read-only file");
    EXPECT_EQ(ReadFileBytes(Path()), "abcd");
}

TEST_F(FileMemoryMappedTest, TruncateRemapsAtTheNewSize) {
    WriteFileBytes(Path(), "0123456789");
    CXFile file = OpenMapped(Path(), 0, false, 0);
    CXFileRep* rep = file.GetRep();
    rep->SeekFromStart(8);
    rep->Truncate(4);
    EXPECT_EQ(file.GetSize(), 4);
    // The old position 8 lies past the new end, so it is pulled back to 4.
    EXPECT_EQ(rep->GetPosition(), 4);
    EXPECT_EQ(ReadFileBytes(Path()), "0123");
    rep->Truncate(6);
    // Growing from 4 to 6 adds two zero bytes. The explicit length keeps them in the expected
    // string, which would otherwise stop at the first zero.
    EXPECT_EQ(std::string(static_cast<const char*>(file.GetMappedView()), 6),
              std::string("0123\0\0", 6));
    // Going down to nothing leaves a stream without a mapping, which must still answer a usable
    // pointer.
    rep->Truncate(0);
    EXPECT_EQ(file.GetSize(), 0);
    EXPECT_NE(file.GetMappedView(), nullptr);
}

TEST_F(FileMemoryMappedTest, ReadOnlyMappingPastTheFileEndIsRefusedAndLogged) {
    WriteFileBytes(Path(), "abc");
    platform::DebugSinkCapture capture;
    std::string message;
    EXPECT_EQ(CaughtCode([&] { OpenMapped(Path(), 0, true, 100); }, &message), 11001);
    // Searching backwards from position 0 makes this a prefix test. The system's own text after
    // the line break is left out of the comparison.
    EXPECT_EQ(message.rfind("Unable to create file mapping for " + Path() + "\n", 0), 0u);
    EXPECT_NE(capture.Text().find("Unable to create file mapping for " + Path()),
              std::string::npos);
}

TEST_F(FileMemoryMappedTest, MissingDescriptorIsRefused) {
    std::string message;
    // The constructor is called directly, since a descriptor of -1 cannot come from opening a real
    // file.
    EXPECT_EQ(CaughtCode([] { CXFileMemoryMapped stream("name", -1, 0, true, 0); }, &message),
              10009);
    EXPECT_EQ(message, "Invalid initialization of CXFileMemoryMapped : name");
}

}  // namespace
}  // namespace MTBase
