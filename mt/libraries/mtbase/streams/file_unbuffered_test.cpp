/*
 * Checks the unbuffered stream against real files: transfers must be visible in the file at once,
 * without a flush. The lock tests open several streams on one path inside one process, which works
 * as a conflict test because each stream's locks belong to its own open file. Lock ids are
 * compared exactly, as they show which table slot was used.
 */
#include "mt/libraries/mtbase/streams/file_unbuffered.h"

#include <gtest/gtest.h>

#include <string>

#include "mt/libraries/mtbase/streams/xfile.h"
#include "mt/libraries/mtbase/testing/stream_test_util.h"

namespace MTBase {
namespace {

using testing::CaughtCode;
using testing::CaughtUnloggedCode;
using testing::OpenUnbuffered;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

class FileUnbufferedTest : public ::testing::Test {
  protected:
    std::string Path() const { return m_dir.Path("file"); }
    TempDir m_dir;
};

TEST_F(FileUnbufferedTest, TransfersGoStraightToTheFile) {
    CXFile file = OpenUnbuffered(Path());
    CXFileRep* rep = file.GetRep();
    EXPECT_TRUE(rep->IsUnbuffered());
    EXPECT_EQ(file.WriteBlock("abc", 3), 3u);
    // The two-byte unit goes out low byte first: 0x41, then 0x01.
    EXPECT_EQ(rep->PutUnit(0x0141), 0x0141u);
    EXPECT_EQ(rep->PutByte(256), kXFileEnd);
    // Read through a separate path while the stream is still open and unflushed, which shows that
    // nothing is held back.
    EXPECT_EQ(ReadFileBytes(Path()), "abc\x41\x01");
    EXPECT_EQ(file.GetSize(), 5);
    // Size 5 minus 2 gives 3, the start of the unit written above.
    EXPECT_EQ(rep->SeekFromEnd(2), 3);
    EXPECT_EQ(rep->GetUnit(), 0x0141u);
    EXPECT_TRUE(rep->AtEnd());
    EXPECT_EQ(rep->GetByte(), kXFileEnd);
}

TEST_F(FileUnbufferedTest, TruncateKeepsThePosition) {
    WriteFileBytes(Path(), "0123456789");
    CXFile file = OpenUnbuffered(Path());
    file.SeekFromStart(3);
    file.GetRep()->Truncate(5);
    EXPECT_EQ(file.GetSize(), 5);
    EXPECT_EQ(file.GetRep()->GetPosition(), 3);
    EXPECT_EQ(ReadFileBytes(Path()), "01234");
}

TEST_F(FileUnbufferedTest, ReadOnlyRefusesChanges) {
    WriteFileBytes(Path(), "abc");
    CXFile file = OpenUnbuffered(Path(), true);
    std::string message;
    EXPECT_EQ(CaughtCode([&] { file.WriteBlock("x", 1); }, &message), 10009);
    EXPECT_EQ(message, "Attempted to write to a read-only file : " + Path());
    EXPECT_EQ(CaughtCode([&] { file.GetRep()->Truncate(0); }, &message), 10009);
    EXPECT_EQ(message, "Cannot modify a read-only file!");
    file.Flush();  // nothing to write
    // Seeks do not clamp here, so a negative position is an error from the system.
    EXPECT_EQ(CaughtCode([&] { file.SeekFromStart(-1); }, &message), 11001);
    EXPECT_EQ(message, "File seek failed : " + Path());
}

TEST_F(FileUnbufferedTest, LockIdsReuseFreedSlots) {
    WriteFileBytes(Path(), std::string(100, 'x'));
    CXFile file = OpenUnbuffered(Path());
    CXFileRep* rep = file.GetRep();
    EXPECT_EQ(rep->LockRegion(0, 10), 0);
    EXPECT_EQ(rep->LockRegion(10, 10), 1);
    // Frees slot 0. The three calls after it must change nothing, in particular not slot 1.
    rep->UnlockRegion(0);
    rep->UnlockRegion(0);   // already released
    rep->UnlockRegion(7);   // beyond the table
    rep->UnlockRegion(-1);  // negative
    EXPECT_EQ(rep->LockRegion(20, 10), 0);
    // Slots 0 and 1 are both taken again, so the table grows.
    EXPECT_EQ(rep->LockRegion(30, 10), 2);
}

TEST_F(FileUnbufferedTest, TwoStreamsOfOneProcessConflict) {
    WriteFileBytes(Path(), std::string(100, 'x'));
    CXFile first = OpenUnbuffered(Path());
    CXFile second = OpenUnbuffered(Path());
    const int32_t id = first.GetRep()->LockRegion(10, 20);
    std::string message;
    // The first stream holds [10, 30) and this asks for [25, 35), so bytes 25 to 29 clash.
    EXPECT_EQ(CaughtUnloggedCode([&] { second.GetRep()->LockRegion(25, 10); }, &message), 11001);
    EXPECT_EQ(message, "Error returned for lock file : " + Path());
    EXPECT_EQ(second.GetRep()->LockRegion(30, 10), 0);  // adjacent, not overlapping

    first.GetRep()->UnlockRegion(id);
    // The length is 5 because this stream already holds [30, 40), and reaching into its own lock
    // would be refused as well.
    EXPECT_EQ(second.GetRep()->LockRegion(25, 5), 1);
    // Releasing a stream releases its locks.
    second.Release();
    // Covers everything the second stream had locked, so it succeeds only if both of those locks
    // are gone.
    EXPECT_EQ(first.GetRep()->LockRegion(0, 100), 0);
}

TEST_F(FileUnbufferedTest, OverlappingLocksOfOneStreamAndEmptyRangesAreRefused) {
    WriteFileBytes(Path(), std::string(100, 'x'));
    CXFile file = OpenUnbuffered(Path());
    CXFileRep* rep = file.GetRep();
    rep->LockRegion(0, 10);
    // [5, 15) meets the stream's own [0, 10). The system would grant and merge it, so this refusal
    // comes from the stream's table.
    EXPECT_EQ(CaughtUnloggedCode([&] { rep->LockRegion(5, 10); }), 11001);
    EXPECT_EQ(CaughtUnloggedCode([&] { rep->LockRegion(50, 0); }), 11001);
    EXPECT_EQ(CaughtUnloggedCode([&] { rep->LockRegion(-1, 5); }), 11001);
}

TEST_F(FileUnbufferedTest, ReadOnlyStreamsShareReadLocks) {
    WriteFileBytes(Path(), std::string(100, 'x'));
    CXFile reader1 = OpenUnbuffered(Path(), true);
    CXFile reader2 = OpenUnbuffered(Path(), true);
    CXFile writer = OpenUnbuffered(Path());
    EXPECT_EQ(reader1.GetRep()->LockRegion(0, 10), 0);
    // Both ids are 0 because each stream numbers its locks in its own table.
    EXPECT_EQ(reader2.GetRep()->LockRegion(0, 10), 0);
    // A writable stream asks for a write lock, which cannot coexist with the readers' locks.
    EXPECT_EQ(CaughtUnloggedCode([&] { writer.GetRep()->LockRegion(0, 10); }), 11001);
}

}  // namespace
}  // namespace MTBase
