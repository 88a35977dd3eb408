/*
 * Drives the CXFile handle and the bodies behind it over memory, buffered, mapped and unbuffered
 * streams. The parameterized suites write or plant bytes, then compare the stored form with what a
 * read returns for each text type. The line tests cover narrow and wide calls, and the last tests
 * cover whole-stream reads, the empty handle, body sharing and refused calls. Disk tests work in a
 * TempDir, and where a test checks what it wrote to disk, the writing handle is gone before
 * ReadFileBytes looks at the file.
 */
#include "mt/libraries/mtbase/streams/xfile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mt/libraries/mtbase/generic/blob_rep.h"
#include "mt/libraries/mtbase/streams/memory_file.h"
#include "mt/libraries/mtbase/testing/stream_test_util.h"

namespace MTBase {
namespace {

using testing::CaughtCode;
using testing::OpenBuffered;
using testing::OpenMapped;
using testing::OpenUnbuffered;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

enum class Kind { kMemory, kBuffered, kMapped, kUnbuffered };

// The result also becomes the suffix of the parameterized test names, so it must be unique for
// each kind and hold only characters googletest accepts there.
const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::kMemory:
            return "memory";
        case Kind::kBuffered:
            return "buffered";
        case Kind::kMapped:
            return "mapped";
        case Kind::kUnbuffered:
            return "unbuffered";
    }
    // Reached only by a value outside the enumerators.
    return "";
}

// UTF-16LE bytes of an ASCII text.
std::string U16(const std::string& ascii) {
    std::string bytes;
    for (char c : ascii) {
        bytes.push_back(c);
        bytes.push_back('\0');
    }
    return bytes;
}

// Does one ReadBlock of at most 1024 bytes from the present position, so longer content would be
// cut off. The returned count sizes the string, which keeps NUL bytes in the result.
std::string ReadAll(CXFile& file) {
    std::vector<char> buffer(1024);
    const uint32_t count = file.ReadBlock(buffer.data(), static_cast<uint32_t>(buffer.size()));
    return std::string(buffer.data(), count);
}

std::string Text(const CStr& s) {
    return std::string(s.GetText(), s.GetLength());
}
std::u16string Text(const CUniStr& s) {
    return std::u16string(s.GetText(), s.GetLength());
}

// One text type: what the caller writes and reads, and what a translating
// kind stores for it.
struct TranslationCase {
    int32_t textType;
    std::string logical;
    std::string stored;
};

// Types 1 and 4 store a line feed as CR LF, types 3 and 6 as CR, and 0, 2 and 5 leave it alone.
// For type 1 the 5 logical bytes become 7 stored ones. The byte 0xE9 checks that a code above 0x7F
// passes unchanged.
const TranslationCase kTranslationTable[] = {
    {0, "a\nb\xE9\n", "a\nb\xE9\n"},       {1, "a\nb\xE9\n", "a\r\nb\xE9\r\n"},
    {2, "a\nb\xE9\n", "a\nb\xE9\n"},       {3, "a\nb\xE9\n", "a\rb\xE9\r"},
    {4, U16("a\nb\n"), U16("a\r\nb\r\n")}, {5, U16("a\nb\n"), U16("a\nb\n")},
    {6, U16("a\nb\n"), U16("a\rb\r")},
};

// Whether a kind applies the translation of a text type.
bool Translates(Kind kind, int32_t textType) {
    // Memory follows every row of the table. The other kinds change only the 8-bit types 1 and 3,
    // so for types 4 and 6 the disk is expected to hold the logical bytes.
    return kind == Kind::kMemory || textType == 1 || textType == 3;
}

class TranslationTest : public ::testing::TestWithParam<Kind> {};

TEST_P(TranslationTest, WritesStoredFormAndReadsBackLogicalForm) {
    const Kind kind = GetParam();
    TempDir dir;
    for (const TranslationCase& c : kTranslationTable) {
        // OpenUnbuffered takes no text type, so only the untranslated row applies to it.
        if (kind == Kind::kUnbuffered && c.textType != 0) continue;
        SCOPED_TRACE(std::string(KindName(kind)) + " type " + std::to_string(c.textType));
        const std::string expected = Translates(kind, c.textType) ? c.stored : c.logical;
        const std::string path = dir.Path("t" + std::to_string(c.textType));
        // The stored size, not the logical one: OpenMapped is given it for writing, and GetSize is
        // compared with it below.
        const int32_t size = static_cast<int32_t>(expected.size());

        CXFile file;
        switch (kind) {
            case Kind::kMemory:
                file = CXFile(new CXMemoryFile("m", c.textType));
                break;
            case Kind::kBuffered:
                file = OpenBuffered(path, c.textType);
                break;
            case Kind::kMapped:
                file = OpenMapped(path, c.textType, false, size);
                break;
            case Kind::kUnbuffered:
                file = OpenUnbuffered(path);
                break;
        }
        // WriteBlock counts the caller's bytes while GetSize counts the stored ones. With type 1
        // on a buffered file that is 5 against 7.
        EXPECT_EQ(file.WriteBlock(c.logical.data(), c.logical.size()), c.logical.size());
        EXPECT_EQ(file.GetSize(), size);
        // A memory stream has no file to inspect or reopen, so it goes on with the same body. The
        // disk kinds let go of theirs first, so that the file is complete when it is read.
        if (kind != Kind::kMemory) {
            file.Release();
            EXPECT_EQ(ReadFileBytes(path), expected);
            file = kind == Kind::kBuffered ? OpenBuffered(path, c.textType, true)
                   : kind == Kind::kMapped ? OpenMapped(path, c.textType, true, 0)
                                           : OpenUnbuffered(path, true);
        }
        // The memory stream still stands behind the bytes just written, so without the seek it
        // would not read from the start.
        file.SeekFromStart(0);
        EXPECT_EQ(ReadAll(file), c.logical);
    }
}

// Bytes a program other than this one wrote: CR LF, a lone CR, a lone LF.
INSTANTIATE_TEST_SUITE_P(AllKinds, TranslationTest,
                         ::testing::Values(Kind::kMemory, Kind::kBuffered, Kind::kMapped,
                                           Kind::kUnbuffered),
                         [](const auto& info) { return std::string(KindName(info.param)); });

// A fixture of its own, so that it can be instantiated without the memory kind, which has no file
// to plant bytes in.
class ForeignLineEndsTest : public ::testing::TestWithParam<Kind> {};

TEST_P(ForeignLineEndsTest, AreTranslatedByTextType) {
    const Kind kind = GetParam();
    TempDir dir;
    const std::string path = dir.Path("foreign");
    struct Case {
        int32_t textType;
        std::string stored;
        std::string translated;
    };
    // Type 1 drops each CR, even a lone one, so b CR c reads as bc. Type 3 turns each CR into a
    // line feed and keeps the line feeds present, so CR LF reads as two. The UTF-16 types come
    // back unchanged from disk.
    const Case cases[] = {
        {0, "a\r\nb\rc\n", "a\r\nb\rc\n"}, {1, "a\r\nb\rc\n", "a\nbc\n"},
        {2, "a\r\nb\rc\n", "a\r\nb\rc\n"}, {3, "a\r\nb\rc\n", "a\n\nb\nc\n"},
        {4, U16("a\r\nb"), U16("a\r\nb")}, {6, U16("a\rb"), U16("a\rb")},
    };
    for (const Case& c : cases) {
        if (kind == Kind::kUnbuffered && c.textType != 0) continue;
        SCOPED_TRACE(std::string(KindName(kind)) + " type " + std::to_string(c.textType));
        // Every case rewrites the same path. The handle of the case before is local to the loop
        // body and already gone.
        WriteFileBytes(path, c.stored);
        CXFile file = kind == Kind::kBuffered ? OpenBuffered(path, c.textType, true)
                      : kind == Kind::kMapped ? OpenMapped(path, c.textType, true, 0)
                                              : OpenUnbuffered(path, true);
        EXPECT_EQ(ReadAll(file), c.translated);
    }
}

INSTANTIATE_TEST_SUITE_P(DiskKinds, ForeignLineEndsTest,
                         ::testing::Values(Kind::kBuffered, Kind::kMapped, Kind::kUnbuffered),
                         [](const auto& info) { return std::string(KindName(info.param)); });

TEST(MemoryTranslationTest, LoneCarriageReturnIsDroppedOnType1) {
    CXFile file(new CXMemoryFile("m", 1));
    file.WriteBlock("a", 1);
    // Puts a CR into the stream that belongs to no line end. The read drops it together with the
    // CR of the final CR LF, so 5 stored bytes give 3.
    file.GetRep()->PutByte(13);
    file.WriteBlock("b\n", 2);
    EXPECT_EQ(file.GetSize(), 5);  // a CR b CR LF
    file.SeekFromStart(0);
    EXPECT_EQ(ReadAll(file), "ab\n");
}

class LineTest : public ::testing::Test {
  protected:
    // Each call rewrites the same file, so a test that calls it twice must finish reading through
    // the first handle before the second call.
    CXFile Buffered(const std::string& bytes, int32_t textType) {
        WriteFileBytes(m_dir.Path("lines"), bytes);
        return OpenBuffered(m_dir.Path("lines"), textType);
    }
    // Outlives the handles, which are locals of the test bodies.
    TempDir m_dir;
};

// The result tells whether a line feed ended the line, not whether text was read: "b" arrives with
// false. At the end of the stream the result is false as well and the line is emptied, so a caller
// has to look at the text too.
TEST_F(LineTest, ReadLineDeliversLastLineWithoutLineFeedAsFalse) {
    CXFile file = Buffered("a\r\nb", 1);
    CStr line("stale");
    EXPECT_TRUE(file.ReadLine(line));
    EXPECT_EQ(Text(line), "a");
    EXPECT_FALSE(file.ReadLine(line));
    EXPECT_EQ(Text(line), "b");
    EXPECT_FALSE(file.ReadLine(line));
    EXPECT_EQ(Text(line), "");
}

// Type 2 does not translate on reading, so the line ends at the line feed and the CR before it
// counts as text.
TEST_F(LineTest, UntranslatedCarriageReturnStaysInLine) {
    CXFile file = Buffered("a\r\nb", 2);
    CStr line;
    EXPECT_TRUE(file.ReadLine(line));
    EXPECT_EQ(Text(line), "a\r");
}

TEST_F(LineTest, ReadLineOnUnicodeTypeReadsUnitsAndDotsWideOnes) {
    // The explicit length keeps the NUL bytes of the literal. The units are a, U+0141, line feed
    // and z; U+0141 has no Windows-1252 byte and arrives as a dot.
    CXFile file = Buffered(std::string("a\0\x41\x01\n\0z\0", 8), 5);
    CStr line;
    EXPECT_TRUE(file.ReadLine(line));
    EXPECT_EQ(Text(line), "a.");
    EXPECT_FALSE(file.ReadLine(line));
    EXPECT_EQ(Text(line), "z");
}

// The wide call goes by the text type: type 0 takes two bytes per unit, low byte first, so 41 01
// is U+0141. Type 1 takes single bytes, widens 0xE9 to U+00E9 and drops the CR.
TEST_F(LineTest, ReadLineWReadsUnitsOnBinaryAndBytesOnEightBitText) {
    CXFile binary = Buffered(std::string("a\0\x41\x01\n\0", 6), 0);
    CUniStr line;
    EXPECT_TRUE(binary.GetRep()->ReadLineW(line));
    EXPECT_EQ(Text(line), u"a\u0141");

    CXFile text = Buffered("\xE9x\r\n", 1);
    EXPECT_TRUE(text.GetRep()->ReadLineW(line));
    EXPECT_EQ(Text(line), u"\u00E9x");
}

// Type 9 lies outside the types 0 to 6 of the translation table. The call still clears the text
// the line held before.
TEST_F(LineTest, ReadLineWithInvalidTextTypeReadsNothing) {
    CXFile file(new CXMemoryFile("m", 9));
    CStr line("x");
    EXPECT_FALSE(file.ReadLine(line));
    EXPECT_EQ(line.GetLength(), 0);
}

TEST_F(LineTest, WriteLineEndsLinesByTextType) {
    struct Case {
        int32_t textType;
        std::string stored;
    };
    const Case cases[] = {{0, "x\n"}, {1, "x\r\n"}, {3, "x\r"}, {5, U16("x\n")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.textType);
        const std::string path = m_dir.Path("out" + std::to_string(c.textType));
        // The temporary handle dies at the end of this statement, so the file is closed before its
        // bytes are read. Type 5 widens the narrow text, giving four bytes for "x" and its line
        // end.
        OpenBuffered(path, c.textType).WriteLine("x");
        EXPECT_EQ(ReadFileBytes(path), c.stored);
    }
}

TEST_F(LineTest, WideWritesNarrowOnEightBitText) {
    const std::string path = m_dir.Path("wide");
    {
        CXFile file = OpenBuffered(path, 1);
        file.GetRep()->WriteLineW(u"\u00E9\u20AC");  // both in Windows-1252
        file.GetRep()->WriteCharW(u'\u0141');        // not in it: written as "."
        file.GetRep()->WriteChar('\xFF');
        // WriteString raises an error for a unit the code page lacks, where WriteCharW puts a dot.
        // The byte comparison below shows that the failed call left nothing in the file.
        EXPECT_EQ(CaughtCode([&] { file.WriteString(u"\u0141"); }), 10600);
    }
    EXPECT_EQ(ReadFileBytes(path), "\xE9\x80\r\n.\xFF");
}

TEST_F(LineTest, WideWritesUnitsOnBinaryAndUnicodeText) {
    // Binary: wide calls write units, 8-bit calls bytes.
    CXFile binary(new CXMemoryFile("m", 0));
    binary.GetRep()->WriteLineW(u"\u0141");
    binary.GetRep()->WriteChar('\xE9');
    binary.GetRep()->WriteCStr("b");
    binary.SeekFromStart(0);
    // The literal is split because b would otherwise be read as another hex digit of the escape.
    // The six bytes are two units from the wide line, then 0xE9 and b as single bytes.
    EXPECT_EQ(ReadAll(binary), std::string("\x41\x01\n\0\xE9"
                                           "b",
                                           6));

    // UTF-16 text: every call writes units.
    CXFile unicode(new CXMemoryFile("m", 5));
    unicode.GetRep()->WriteChar('\xE9');
    unicode.GetRep()->WriteLine("b");
    unicode.SeekFromStart(0);
    EXPECT_EQ(ReadAll(unicode), std::string("\xE9\0b\0\n\0", 6));
}

TEST_F(LineTest, ReadAllTextStopsBeforeNulAndKeepsByte0xFF) {
    const std::string bytes("x\xFFy\0z", 5);
    WriteFileBytes(m_dir.Path("all"), bytes);
    CXFile buffered = OpenBuffered(m_dir.Path("all"), 0, true);
    // ReadAllText starts at the present position, so the x is left out. The byte 0xFF equals -1 as
    // a signed char and must not pass for an end mark.
    buffered.SeekFromStart(1);
    EXPECT_EQ(Text(buffered.ReadAllText()), "\xFFy");
    EXPECT_EQ(buffered.GetRep()->GetPosition(), 4);  // past the NUL

    CXFile mapped = OpenMapped(m_dir.Path("all"), 0, true, 0);
    EXPECT_NE(mapped.GetMappedView(), nullptr);
    EXPECT_EQ(Text(mapped.ReadAllText()), "x\xFFy");
    // The text stops before the NUL here too, but the mapped kind moves to the end, where the
    // buffered one stops just past the NUL. The next call therefore finds nothing.
    EXPECT_EQ(mapped.GetRep()->GetPosition(), 5);  // at the end
    EXPECT_EQ(Text(mapped.ReadAllText()), "");
}

TEST(ReadAllToBlobTest, EmptyStreamLeavesBlobEmpty) {
    CXFile file(new CXMemoryFile("m", 0));
    CBlob blob(CBlobRep::ConstructFromBuffer(nullptr, 0));
    file.GetRep()->ReadAllToBlob(blob);
    // An empty stream leaves a null body, so callers must test GetRep before reaching for data.
    EXPECT_EQ(blob.GetRep(), nullptr);
}

// The stream holds 6 bytes but the read yields 4, so the blob's length must follow the read and
// not GetSize. The whole content is expected although the test does not rewind after writing.
TEST(ReadAllToBlobTest, BlobLengthIsWhatTheReadStored) {
    CXFile file(new CXMemoryFile("m", 1));
    file.WriteBlock("a\nb\n", 4);  // stored as 6 bytes
    CBlob blob;
    file.GetRep()->ReadAllToBlob(blob);
    // Ends the test on a null body, which the data access below would dereference.
    ASSERT_NE(blob.GetRep(), nullptr);
    EXPECT_EQ(blob.GetLength(), 4);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(blob.GetRep()->GetData()), 4), "a\nb\n");
}

// Without a body the handle answers false, zero, null or empty text, and ReadLine still clears its
// argument. Flush only has to return.
TEST(XFileHandleTest, EmptyHandleAnswersDefaults) {
    CXFile file;
    CStr line("x");
    EXPECT_FALSE(file.ReadLine(line));
    EXPECT_EQ(line.GetLength(), 0);
    EXPECT_EQ(file.GetSize(), 0);
    EXPECT_EQ(file.WriteBlock("a", 1), 0u);
    EXPECT_EQ(file.GetMappedView(), nullptr);
    EXPECT_EQ(file.GetName().GetLength(), 0);
    EXPECT_EQ(file.ReadAllText().GetLength(), 0);
    file.Flush();
}

TEST(XFileHandleTest, CopiesShareTheBodyUntilTheLastRelease) {
    // The raw pointer serves to watch the count and is valid only while some handle holds the
    // body. The count runs 1 with a, 2 with b, and 1 again after the block.
    auto* rep = new CXMemoryFile("shared", 0);
    CXFile a(rep);
    {
        CXFile b = a;
        EXPECT_EQ(rep->m_refCount, 2);
        b.Attach(rep);  // attaching the present body keeps it
        EXPECT_EQ(rep->m_refCount, 2);
    }
    EXPECT_EQ(rep->m_refCount, 1);
    CXFile c;
    // c takes its share before a lets go, so the body lives on through c alone and its name can
    // still be read.
    c.Assign(a);
    a.Release();
    EXPECT_EQ(Text(c.GetName()), "shared");
}

TEST(XFileRepTest, BaseRefusesLockingAndDuplicate) {
    TempDir dir;
    CXFile file = OpenBuffered(dir.Path("f"), 0);
    std::string message;
    // Both refusals carry the code 10009, so only the message tells them apart.
    EXPECT_EQ(CaughtCode([&] { file.GetRep()->Duplicate(); }, &message), 10009);
    EXPECT_EQ(message, "Invalid call for this type of file");
    CXFile memory(new CXMemoryFile("m", 0));
    EXPECT_EQ(CaughtCode([&] { memory.GetRep()->LockRegion(0, 1); }, &message), 10009);
    EXPECT_EQ(message, "Locking not supported");
}

}  // namespace
}  // namespace MTBase
