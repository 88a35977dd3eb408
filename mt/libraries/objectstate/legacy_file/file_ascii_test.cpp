/*
 * Runs CFileAscii against real files in a scratch directory, opened or created through the MTFile
 * functions. The cases cover line ends in both modes, chunk and window borders, the at-end flag
 * and deletion. Since writes stay in the window until a flush, the tests that write destroy the
 * CFileAscii before they read the file back from disk.
 */
#include "mt/libraries/objectstate/legacy_file/file_ascii.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mt/libraries/objectstate/legacy_file/mt_file_functions.h"
#include "mt/libraries/objectstate/testing/scratch_dir.h"

namespace MTBase {
namespace {

std::string Str(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

class FileAsciiTest : public ::testing::Test {
  protected:
    // Makes the scratch directory the place where the plain file names below are looked up.
    void SetUp() override { MTFileInitDirectories(dir_.Path().c_str()); }

    // Every line ReadLine gives until the at-end flag is set.
    std::vector<std::string> Lines(const std::string& bytes, char mode) {
        dir_.Write("in.txt", bytes);
        std::unique_ptr<CFileAscii> file(MTFileOpenAsciiRead(0, "in.txt", mode));
        EXPECT_NE(file, nullptr);
        std::vector<std::string> lines;
        if (file == nullptr) return lines;
        // The flag is set only when a read finds nothing more, so the loop also collects a last
        // line that has no terminator.
        while (!file->IsAtEnd()) {
            CStrDyn line;
            file->ReadLine(line);
            lines.push_back(Str(line));
        }
        return lines;
    }

    testing::ScratchDir dir_;
};

TEST_F(FileAsciiTest, LineEndsByMode) {
    using Lines_ = std::vector<std::string>;
    // The lone LF after b has no CR before it, so text mode keeps it inside the second line.
    EXPECT_EQ(Lines("a\r\nb\nc", 't'), (Lines_{"a", "b\nc"}));
    EXPECT_EQ(Lines("a\r\nb\nc", 'b'), (Lines_{"a\r", "b", "c"}));
    // The CR between a and x is dropped, the two CRs before the LF act as one, and the closing CR
    // LF leaves an empty last line.
    EXPECT_EQ(Lines("a\rx\r\r\ny\r\n", 't'), (Lines_{"ax", "y", ""}));
    EXPECT_EQ(Lines(std::string("one\0two", 7), 't'), (Lines_{"one", "two"}));
    // An empty file still gives one empty line, because the end is noticed only by the first
    // ReadLine.
    EXPECT_EQ(Lines("", 't'), (Lines_{""}));
}

TEST_F(FileAsciiTest, CarriageReturnBeforeLineFeedAcrossWindows) {
    // The CR is the 80th byte: it ends one 80-byte window, the LF opens the next.
    const std::string first(79, 'x');
    EXPECT_EQ(Lines(first + "\r\nend", 't'), (std::vector<std::string>{first, "end"}));
}

TEST_F(FileAsciiTest, LongLinesComeInPieces) {
    // 30000 is 375 chunks of 80, so the full pieces have exactly that size; 70000 characters leave
    // 10000 for the third, which ends at the CR LF.
    const std::string line(70000, 'q');
    const std::vector<std::string> lines = Lines(line + "\r\nz", 't');
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].size(), 30000u);
    EXPECT_EQ(lines[1].size(), 30000u);
    EXPECT_EQ(lines[2].size(), 10000u);
    EXPECT_EQ(lines[3], "z");
}

TEST_F(FileAsciiTest, GetCharSkipsCarriageReturnsInTextMode) {
    dir_.Write("in.txt", "a\r\nb");
    for (char mode : {'t', 'b'}) {
        std::unique_ptr<CFileAscii> file(MTFileOpenAsciiRead(0, "in.txt", mode));
        ASSERT_NE(file, nullptr);
        std::string got;
        // Stops at -1, which no byte can equal because GetChar returns bytes as 0 to 255.
        for (int c = file->GetChar(); c != -1; c = file->GetChar()) got += static_cast<char>(c);
        EXPECT_EQ(got, mode == 't' ? "a\nb" : "a\r\nb");
        EXPECT_TRUE(file->IsAtEnd());
    }
}

TEST_F(FileAsciiTest, PutCharWritesLineFeedByMode) {
    for (char mode : {'t', 'b'}) {
        std::unique_ptr<CFileAscii> file(MTFileCreateAscii(0, "out.txt", mode));
        ASSERT_NE(file, nullptr);
        file->WriteLine("x");
        file->PutCharByte(0x1E4);  // the low byte
        EXPECT_EQ(file->Write("yz", 2), 2);
        // Destroying the object flushes the window; until then the written bytes may exist only in
        // memory.
        file.reset();
        EXPECT_EQ(dir_.Read("out.txt"), mode == 't' ? "x\r\n\xE4yz" : "x\n\xE4yz");
    }
}

TEST_F(FileAsciiTest, LargeWriteAndReadRoundTripThroughTheWindow) {
    std::string bytes;
    for (int i = 0; i < 10000; ++i) bytes += static_cast<char>(i * 7);
    std::unique_ptr<CFileAscii> out(MTFileCreateAscii(0, "big.bin", 'b'));
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->Write(bytes.data(), static_cast<uint32_t>(bytes.size())), 10000);
    // The window now starts at 8192 and holds 1808 changed bytes. Position 100 lies before it, so
    // PutByte first has them written out and then loads a window at 100.
    out->Seek(100);
    out->PutByte('#');  // an earlier window is loaded, changed and written back
    out.reset();
    bytes[100] = '#';
    EXPECT_EQ(dir_.Read("big.bin"), bytes);

    std::unique_ptr<CFileAscii> in(MTFileOpenAsciiUpdate(0, "big.bin", 'b'));
    ASSERT_NE(in, nullptr);
    std::string back(12000, '\0');
    in->Seek(50);
    EXPECT_EQ(in->Read(back.data(), 9000), 9000u);
    EXPECT_EQ(back.substr(0, 9000), bytes.substr(50, 9000));
    // The reads so far cover 50 + 9000 = 9050, which leaves 950 of the 10000 bytes.
    EXPECT_EQ(in->Read(back.data(), 5000), 950u);  // stops at the end
    EXPECT_TRUE(in->IsAtEnd());
    EXPECT_EQ(in->Tell(), 10000);
    in->Seek(9990);
    EXPECT_FALSE(in->IsAtEnd());
    EXPECT_EQ(in->Read(back.data(), 10), 10u);  // reaches the end, does not stop at it
    EXPECT_FALSE(in->IsAtEnd());
    EXPECT_EQ(in->Read(back.data(), 1), 0u);
    EXPECT_TRUE(in->IsAtEnd());
    in->Seek(9995);
    EXPECT_EQ(in->Read(back.data(), 20), 5u);  // a short request served from the window
    EXPECT_TRUE(in->IsAtEnd());
}

TEST_F(FileAsciiTest, MissingFileAndDelete) {
    EXPECT_EQ(MTFileOpenAsciiRead(0, "missing.txt", 't'), nullptr);
    EXPECT_EQ(MTFileOpenAsciiUpdate(0, "missing.txt", 't'), nullptr);

    std::unique_ptr<CFileAscii> file(MTFileCreateAscii(0, "tmp.txt", 't'));
    ASSERT_NE(file, nullptr);
    // The text is still in the window here, so CloseAndDelete has changed bytes to flush before it
    // removes the file.
    file->WriteStr("data");
    file->CloseAndDelete();
    EXPECT_FALSE(MTFileExists(0, "tmp.txt"));
}

}  // namespace
}  // namespace MTBase
