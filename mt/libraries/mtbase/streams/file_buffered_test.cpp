/*
 * The tests check the buffered stream against the real bytes of a temporary file. Many place an
 * operation right at the edge of the window, where translation, refilling and write-back meet.
 * Reading the file while the stream is still open tells window content from written content; an
 * inner block that ends first lets the destructor do the last write.
 */
#include "mt/libraries/mtbase/streams/file_buffered.h"

#include <gtest/gtest.h>

#include <string>

#include "mt/libraries/mtbase/streams/xfile.h"
#include "mt/libraries/mtbase/testing/stream_test_util.h"

namespace MTBase {
namespace {

using testing::CaughtCode;
using testing::OpenBuffered;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

constexpr int32_t kWindow = CXFileBuffered::kWindowCapacity;

// Asks for up to count bytes and cuts the string to what was delivered, so a short read shows in
// the comparison.
std::string ReadRest(CXFile& file, uint32_t count) {
    std::string out(count, '\0');
    out.resize(file.ReadBlock(out.data(), count));
    return out;
}

std::string Text(const CStr& s) {
    return std::string(s.GetText(), s.GetLength());
}

// The period of 23 does not divide the window size: 8192 = 356 * 23 + 4. Neighbouring windows
// therefore start with different letters, 'a', 'e', 'i', and a misplaced window is noticed.
std::string Pattern(size_t size) {
    std::string data(size, '\0');
    for (size_t i = 0; i < size; ++i) data[i] = static_cast<char>('a' + i % 23);
    return data;
}

class FileBufferedTest : public ::testing::Test {
  protected:
    std::string Path() const { return m_dir.Path("file"); }
    TempDir m_dir;
};

TEST_F(FileBufferedTest, SizeCountsUnwrittenBytes) {
    CXFile file = OpenBuffered(Path(), 0);
    file.WriteBlock("0123456789", 10);
    EXPECT_EQ(file.GetSize(), 10);
    EXPECT_EQ(ReadFileBytes(Path()), "");  // still in the window
    file.SeekFromStart(0);
    // The 10 bytes come from the window, as the file is still empty. The stream's size ends the
    // read, not the 100 asked for.
    EXPECT_EQ(ReadRest(file, 100), "0123456789");
    file.Flush();
    EXPECT_EQ(ReadFileBytes(Path()), "0123456789");
}

TEST_F(FileBufferedTest, LineFeedAtWindowEndStartsNextWindowWithTheWholePair) {
    std::string text(kWindow - 1, 'a');
    text += '\n';
    text += 'z';
    {
        CXFile file = OpenBuffered(Path(), 1);
        // The result counts the 8193 input bytes; the size checked next also counts the added CR:
        // 8191 + 2 + 1 = 8194.
        EXPECT_EQ(file.WriteBlock(text.data(), static_cast<uint32_t>(text.size())), text.size());
        EXPECT_EQ(file.GetSize(), kWindow + 2);
    }
    EXPECT_EQ(ReadFileBytes(Path()), std::string(kWindow - 1, 'a') + "\r\nz");
}

TEST_F(FileBufferedTest, LineFeedWrittenAloneAtWindowEndKeepsThePair) {
    {
        CXFile file = OpenBuffered(Path(), 1);
        const std::string fill(kWindow - 1, 'a');
        file.WriteBlock(fill.data(), static_cast<uint32_t>(fill.size()));
        // Here the LF is the first byte of its call, so the check made before filling must see
        // that 8191 + 2 is past the window's end.
        EXPECT_EQ(file.GetRep()->PutByte(10), 10u);
        file.WriteLine("b");
    }
    EXPECT_EQ(ReadFileBytes(Path()), std::string(kWindow - 1, 'a') + "\r\nb\r\n");
}

TEST_F(FileBufferedTest, CrLfAcrossRefillBoundaryReadsAsOneLineEnd) {
    // CR is the window's last byte, LF the next window's first.
    WriteFileBytes(Path(), std::string(kWindow - 1, 'a') + "\r\nnext\r\n");
    CXFile file = OpenBuffered(Path(), 1, true);
    CStr line;
    EXPECT_TRUE(file.ReadLine(line));
    EXPECT_EQ(line.GetLength(), kWindow - 1);
    // A CR forgotten at the refill would show up here as a wrong or empty line.
    EXPECT_TRUE(file.ReadLine(line));
    EXPECT_EQ(Text(line), "next");
    EXPECT_FALSE(file.ReadLine(line));
}

TEST_F(FileBufferedTest, LargeTransfersCrossWindows) {
    // 24676 bytes need three full windows and a fourth with 100 bytes.
    const std::string data = Pattern(3 * kWindow + 100);
    {
        CXFile file = OpenBuffered(Path(), 0);
        EXPECT_EQ(file.WriteBlock(data.data(), static_cast<uint32_t>(data.size())), data.size());
        // The read spans offset 8192, where two separately written windows meet in the file.
        file.SeekFromStart(kWindow - 5);
        EXPECT_EQ(ReadRest(file, 10), data.substr(kWindow - 5, 10));
        file.SeekFromStart(0);
        EXPECT_EQ(ReadRest(file, static_cast<uint32_t>(data.size())), data);
    }
    EXPECT_EQ(ReadFileBytes(Path()), data);
}

TEST_F(FileBufferedTest, DirtyWindowIsWrittenBackBeforeItMoves) {
    std::string data = Pattern(3 * kWindow);
    WriteFileBytes(Path(), data);
    CXFile file = OpenBuffered(Path(), 0);
    // The window is never loaded here and holds just these 5 bytes, so writing it back must leave
    // the file's byte 5 and those after it untouched.
    file.WriteBlock("HELLO", 5);
    file.SeekFromStart(2 * kWindow);  // the read below refills the window
    EXPECT_EQ(ReadRest(file, 5), data.substr(2 * kWindow, 5));
    data.replace(0, 5, "HELLO");
    // The stream is still open, so it was the refill and not the destructor that wrote the bytes.
    EXPECT_EQ(ReadFileBytes(Path()), data);
    file.SeekFromStart(0);
    EXPECT_EQ(ReadRest(file, 7), data.substr(0, 7));
}

TEST_F(FileBufferedTest, OverwriteInsideReadWindowKeepsTheRest) {
    std::string data = Pattern(100);
    WriteFileBytes(Path(), data);
    {
        CXFile file = OpenBuffered(Path(), 0);
        // This read loads all 100 bytes. The write at 10 then lands inside the window, and the
        // next read takes bytes 12 to 14 from it without a refill.
        EXPECT_EQ(ReadRest(file, 10), data.substr(0, 10));
        file.WriteBlock("XY", 2);
        EXPECT_EQ(ReadRest(file, 3), data.substr(12, 3));
    }
    data.replace(10, 2, "XY");
    EXPECT_EQ(ReadFileBytes(Path()), data);
}

TEST_F(FileBufferedTest, TruncateShortensTheStream) {
    WriteFileBytes(Path(), Pattern(20));
    CXFile file = OpenBuffered(Path(), 0);
    file.SeekFromStart(15);
    // Position 15 is beyond the empty window at 0, so a new window starts there. Its two bytes
    // reach the file and are then cut off with the rest.
    file.WriteBlock("!!", 2);  // dirty window, written back first
    file.GetRep()->Truncate(5);
    EXPECT_EQ(file.GetSize(), 5);
    EXPECT_EQ(ReadFileBytes(Path()), Pattern(5));
    file.SeekFromStart(0);
    EXPECT_EQ(ReadRest(file, 100), Pattern(5));
    EXPECT_TRUE(file.GetRep()->AtEnd());
}

TEST_F(FileBufferedTest, SeeksClampToSize) {
    WriteFileBytes(Path(), "0123456789");
    CXFile file = OpenBuffered(Path(), 0, true);
    CXFileRep* rep = file.GetRep();
    rep->SeekFromStart(-3);
    EXPECT_EQ(rep->GetPosition(), 0);
    rep->SeekFromStart(20);
    EXPECT_EQ(rep->GetPosition(), 10);
    // 10 - 3 = 7, which is also the digit stored at that offset.
    EXPECT_EQ(rep->SeekFromEnd(3), 7);
    EXPECT_EQ(rep->GetByte(), static_cast<uint32_t>('7'));
}

TEST_F(FileBufferedTest, ReadOnlyRefusesChanges) {
    WriteFileBytes(Path(), "abc");
    CXFile file = OpenBuffered(Path(), 0, true);
    std::string message;
    // The refusal comes before the window is touched, so closing has nothing to write.
    EXPECT_EQ(CaughtCode([&] { file.WriteBlock("x", 1); }, &message), 10009);
    EXPECT_EQ(message, "Attempted to write to a read-only file : " + Path());
    EXPECT_EQ(CaughtCode([&] { file.GetRep()->Truncate(1); }, &message), 10009);
    EXPECT_EQ(message, "Cannot modify a read-only file!");
    EXPECT_EQ(file.GetRep()->LockRegion(0, 1), -1);
    EXPECT_EQ(ReadFileBytes(Path()), "abc");
}

TEST_F(FileBufferedTest, UnreadableSizeRefusesConstruction) {
    std::string message;
    // fstat fails for descriptor -1, which takes the same path as a file whose size cannot be
    // read.
    EXPECT_EQ(CaughtCode([&] { CXFileBuffered stream("name", -1, 0, false); }, &message), 11001);
    EXPECT_EQ(message, "GetFileSize failed : name");
}

}  // namespace
}  // namespace MTBase
