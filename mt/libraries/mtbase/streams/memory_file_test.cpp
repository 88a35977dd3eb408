/*
 * Exercises the in-memory stream through CXFile handles, going to the body with GetRep() for
 * operations the handle does not forward. Each test makes its own streams and hands the new body
 * to a handle, which deletes it when the test ends. Reads and writes share one position, so the
 * tests seek back before they check what was stored. Expected failures are compared by exception
 * code and, in places, by message text.
 */
#include "mt/libraries/mtbase/streams/memory_file.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "mt/libraries/mtbase/streams/xfile.h"
#include "mt/libraries/mtbase/testing/stream_test_util.h"

namespace MTBase {
namespace {

using testing::CaughtCode;

// The string is first sized to the request and then cut to what ReadBlock stored, so asking for
// more than remains yields just the rest. The stream position advances by the read.
std::string ReadRest(CXFile& file, uint32_t count) {
    std::string out(count, '\0');
    out.resize(file.ReadBlock(out.data(), count));
    return out;
}

std::string Text(const CStr& s) {
    return std::string(s.GetText(), s.GetLength());
}

TEST(MemoryFileTest, GrowsInPagesAcrossPageBoundaries) {
    CXFile file(new CXMemoryFile("m", 0));
    std::string data(10000, '\0');
    // 10000 bytes need three pages. The pattern repeats every 251 bytes, which does not divide
    // 4096, so byte 0 of page 1 holds 4096 % 251 = 80 rather than 0 and a mixed-up page would
    // show.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i % 251);
    EXPECT_EQ(file.WriteBlock(data.data(), 10000), 10000u);
    EXPECT_EQ(file.GetSize(), 10000);
    file.SeekFromStart(4090);
    // Six bytes come from page 0 (4090 to 4095) and fourteen from page 1.
    EXPECT_EQ(ReadRest(file, 20), data.substr(4090, 20));
    file.SeekFromStart(0);
    EXPECT_EQ(ReadRest(file, 20000), data);
    EXPECT_TRUE(file.GetRep()->AtEnd());
}

TEST(MemoryFileTest, SeeksClampToSize) {
    CXFile file(new CXMemoryFile("m", 0));
    file.WriteBlock("0123456789", 10);
    CXFileRep* rep = file.GetRep();
    rep->SeekFromStart(-3);
    EXPECT_EQ(rep->GetPosition(), 0);
    rep->SeekFromStart(20);
    EXPECT_EQ(rep->GetPosition(), 10);
    // The offset counts back from the end: 10 - 4 = 6.
    EXPECT_EQ(rep->SeekFromEnd(4), 6);
    // 6 - 100 would be negative, so the position stops at 0.
    rep->SeekFromCurrent(-100);
    EXPECT_EQ(rep->GetPosition(), 0);
}

TEST(MemoryFileTest, CrLfPairMeetingPageEndContinuesOnNextPage) {
    CXFile file(new CXMemoryFile("m", 1));
    // The letters fill bytes 0 to 4094, so the inserted CR takes 4095, the last byte of page 0,
    // and the LF goes to 4096, the first byte of page 1. That makes 4097 bytes stored for 4096
    // written.
    std::string line(4095, 'a');
    line += '\n';
    file.WriteBlock(line.data(), static_cast<uint32_t>(line.size()));
    EXPECT_EQ(file.GetSize(), 4097);
    file.SeekFromStart(0);
    EXPECT_EQ(ReadRest(file, 5000), line);
}

TEST(MemoryFileTest, PutByteOfLineFeedOnType1StoresCrLf) {
    CXFile file(new CXMemoryFile("m", 1));
    CXFileRep* rep = file.GetRep();
    // The result is the byte passed in, although two bytes were stored and the position moved by
    // two.
    EXPECT_EQ(rep->PutByte(10), 10u);
    EXPECT_EQ(rep->GetPosition(), 2);
    rep->SeekFromStart(0);
    // The read skips the stored CR and returns the LF, so the two stored bytes count as one
    // character and the next read is already at the end.
    EXPECT_EQ(rep->GetByte(), 10u);
    EXPECT_EQ(rep->GetByte(), kXFileEnd);
}

TEST(MemoryFileTest, PutByteOfLineFeedOnType3And6StoresCarriageReturn) {
    CXFile type3(new CXMemoryFile("m", 3));
    // Here the result is the translated byte, 13, not the 10 that was passed.
    EXPECT_EQ(type3.GetRep()->PutByte(10), 13u);
    type3.SeekFromStart(0);
    EXPECT_EQ(type3.GetRep()->GetByte(), 10u);

    CXFile type6(new CXMemoryFile("m", 6));
    EXPECT_EQ(type6.GetRep()->PutByte(10), 13u);
    // On a UTF-16 type PutByte stores a whole unit, hence two bytes.
    EXPECT_EQ(type6.GetSize(), 2);
    type6.SeekFromStart(0);
    EXPECT_EQ(type6.GetRep()->GetUnit(), 10u);
}

TEST(MemoryFileTest, Type4StoresCrBeforeEachLineFeedUnit) {
    CXFile file(new CXMemoryFile("m", 4));
    const char16_t units[] = {65, 10};
    // The count is in bytes, so 4 covers both units.
    file.WriteBlock(units, 4);
    EXPECT_EQ(file.GetSize(), 6);  // 65, 13, 10
    file.SeekFromStart(0);
    char16_t back[3] = {};
    // All six stored bytes are consumed, but unit 13 is dropped, leaving two units, or 4 bytes, in
    // the buffer.
    EXPECT_EQ(file.ReadBlock(back, 6), 4u);
    EXPECT_EQ(back[0], 65);
    EXPECT_EQ(back[1], 10);
    file.SeekFromStart(0);
    EXPECT_EQ(file.GetRep()->GetByte(), 65u);  // single reads of UTF-16 types move units
    EXPECT_EQ(file.GetRep()->GetByte(), 10u);
    EXPECT_EQ(file.GetRep()->GetByte(), kXFileEnd);
}

TEST(MemoryFileTest, UnicodeTransfersMustBeAligned) {
    std::string message;
    CXFile file(new CXMemoryFile("m", 4));
    char buffer[4];
    // The stream is still empty, so the odd count has to be refused before the end of the data is
    // considered.
    EXPECT_EQ(CaughtCode([&] { file.ReadBlock(buffer, 3); }, &message), 11001);
    EXPECT_EQ(message, "A unicode file may only be read as aligned 2-byte.");
    EXPECT_EQ(CaughtCode([&] { file.WriteBlock("abc", 3); }, &message), 11001);
    EXPECT_EQ(message, "A unicode file may only be read as aligned 2-byte.");

    // An odd position is reachable through Truncate.
    CXFile odd(new CXMemoryFile("m", 6));
    odd.WriteBlock("a\0b\0", 4);
    odd.GetRep()->Truncate(3);
    // Truncate left the position at 4; this seek is what puts it on the odd byte 3.
    odd.SeekFromStart(3);
    EXPECT_EQ(CaughtCode([&] { odd.GetRep()->PutByte('x'); }, &message), 11001);
    EXPECT_EQ(message, "unicode files must be aligned");
    EXPECT_EQ(CaughtCode([&] { odd.GetRep()->GetByte(); }, &message), 11001);
    EXPECT_EQ(message, "unicode files must be aligned");
    // The count is even here, so it is the odd position alone that makes the block write throw.
    EXPECT_EQ(CaughtCode([&] { odd.WriteBlock("x\0", 2); }), 11001);
}

TEST(MemoryFileTest, InvalidTextTypeRefusesTransfers) {
    // 7 is the first value past the valid types. Construction accepts it; the transfers are what
    // throw.
    CXFile file(new CXMemoryFile("m", 7));
    std::string message;
    char c;
    EXPECT_EQ(CaughtCode([&] { file.ReadBlock(&c, 1); }, &message), 10005);
    EXPECT_EQ(message, "Invalid CXFile");
    EXPECT_EQ(CaughtCode([&] { file.WriteBlock("x", 1); }), 10005);
    EXPECT_EQ(CaughtCode([&] { file.GetRep()->PutByte('x'); }), 10005);
    EXPECT_EQ(CaughtCode([&] { file.GetRep()->GetByte(); }), 10005);
}

TEST(MemoryFileTest, GrowingTruncateReadsZeros) {
    CXFile file(new CXMemoryFile("m", 0));
    file.WriteBlock("abcdef", 6);
    CXFileRep* rep = file.GetRep();
    // The bytes "cdef" fall outside the size but their page stays allocated, so growing again must
    // not bring them back.
    rep->Truncate(2);
    EXPECT_EQ(file.GetSize(), 2);
    EXPECT_EQ(rep->GetPosition(), 6);  // the position is unchanged
    rep->Truncate(10000);              // past the pages written so far
    file.SeekFromStart(0);
    // Two bytes survive the cut, and the other 9998 read as zero both in the old page and in the
    // pages the write never reached.
    EXPECT_EQ(ReadRest(file, 10000), std::string("ab") + std::string(9998, '\0'));
}

TEST(MemoryFileTest, DuplicateIsAnIndependentCopy) {
    CXFile file(new CXMemoryFile("MemoryFile_3", 0));
    std::string data(10000, 'x');
    file.WriteBlock(data.data(), 10000);
    file.SeekFromStart(123);

    CXFile copy = file.GetRep()->Duplicate();
    EXPECT_EQ(Text(copy.GetName()), "MemoryFile_3_dup");
    EXPECT_EQ(copy.GetRep()->GetTextType(), 0);
    EXPECT_EQ(copy.GetSize(), 10000);
    EXPECT_EQ(copy.GetRep()->GetPosition(), 123);

    // The copy took over position 123, so both four-byte writes cover bytes 123 to 126, each in
    // its own stream.
    copy.WriteBlock("COPY", 4);
    file.WriteBlock("ORIG", 4);
    copy.WriteBlock("+", 1);  // grows only the copy
    EXPECT_EQ(file.GetSize(), 10000);
    EXPECT_EQ(copy.GetSize(), 10000);
    file.SeekFromStart(120);
    copy.SeekFromStart(120);
    // Reading from 120 gives three untouched bytes, the four written at 123, and then bytes 127
    // and 128. Only the copy has "+" at 127.
    EXPECT_EQ(ReadRest(file, 9), "xxxORIGxx");
    EXPECT_EQ(ReadRest(copy, 9), "xxxCOPY+x");
}

TEST(MemoryFileTest, LockingIsNotSupported) {
    CXFile file(new CXMemoryFile("m", 0));
    std::string message;
    EXPECT_EQ(CaughtCode([&] { file.GetRep()->UnlockRegion(0); }, &message), 10009);
    EXPECT_EQ(message, "Locking not supported");
}

TEST(MemoryFileTest, ThreadsShareOneStream) {
    CXFile file(new CXMemoryFile("m", 1));
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
        writers.emplace_back([&file] {
            for (int i = 0; i < 1000; ++i) file.GetRep()->WriteBlock("ab\n", 3);
        });
    }
    for (std::thread& writer : writers) writer.join();
    // Each three-byte write stores four bytes, because a CR is put before the LF.
    EXPECT_EQ(file.GetSize(), 4 * 1000 * 4);
    file.SeekFromStart(0);
    CStr line;
    int lines = 0;
    while (file.ReadLine(line)) {
        // A line other than "ab" would mean that another thread's bytes got in between those of
        // one WriteBlock, so the lock has to cover the whole block.
        ASSERT_EQ(Text(line), "ab");
        ++lines;
    }
    EXPECT_EQ(lines, 4000);
}

}  // namespace
}  // namespace MTBase
