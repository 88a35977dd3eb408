/*
 * Tests CXWin32FileSpace against real files in a temporary folder. Files are prepared and checked
 * through separate helpers or the standard library, so the class under test does not vouch for
 * itself. Failures are compared by error code and often by full message, with separate helpers for
 * logged and unlogged exceptions. Many names are asked for in a different letter case from the one
 * on disk, to exercise the case-insensitive lookup.
 */
#include "mt/libraries/mtbase/filespace/win32_file_space.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "mt/libraries/mtbase/mt_exception.h"
#include "mt/libraries/mtbase/testing/stream_test_util.h"

namespace MTBase {
namespace {

// Copies by length into a std::string, so gtest can compare and print the value.
std::string S(const CStr& text) {
    return std::string(text.GetText(), text.GetLength());
}

// The code and message of the logging exception `action` throws.
std::pair<int32_t, std::string> Thrown(const std::function<void()>& action) {
    std::string message;
    const int32_t code = testing::CaughtCode(action, &message);
    return {code, message};
}

// The same for an unlogged exception.
std::pair<int32_t, std::string> ThrownUnlogged(const std::function<void()>& action) {
    std::string message;
    const int32_t code = testing::CaughtUnloggedCode(action, &message);
    return {code, message};
}

// gtest builds a new fixture for each test, so each one starts with its own `folder_` and no files
// from another test.
class DiskSpaceTest : public ::testing::Test {
  protected:
    // Only builds the full path; nothing is created on disk.
    CStr Name(const std::string& leaf) { return folder_.Path(leaf).c_str(); }

    testing::TempDir folder_;
    CXWin32FileSpace space_;
};

TEST_F(DiskSpaceTest, RefusedCombinations) {
    testing::WriteFileBytes(folder_.Path("f.txt"), "data");
    const CStr name = Name("f.txt");
    const std::string suffix = S(name);
    struct Case {
        std::function<void()> action;
        std::string message;
    };
    // Each message stops before the file name; the loop appends `suffix`, which proves the name is
    // part of the exception text.
    const Case cases[] = {
        {[&] { space_.Open(name, true, 1, true, 2); },
         "Invalid combination -- buffered and read/write and not exclusive : "},
        {[&] { space_.Open(name, true, 1, false, 1); },
         "Invalid combination -- buffered and read/write and not exclusive : "},
        {[&] { space_.Open(name, false, 1, true, 0); },
         "Invalid combination -- unbuffered and not binary : "},
        {[&] { space_.Create(name, false, 4); }, "non-binary and unbuffered requested together : "},
        {[&] { space_.OpenForAppend(name, false, 2); },
         "non-binary and unbuffered requested together : "},
    };
    for (const Case& c : cases) {
        // Code and text are compared as one pair, so the right message under the wrong code still
        // fails.
        EXPECT_EQ(Thrown(c.action), std::make_pair(kMTErrorMisuse, c.message + suffix));
    }
    // Read-only with share mode 1, and exclusive read-write, are accepted.
    EXPECT_FALSE(space_.Open(name, true, 1, true, 1).IsEmpty());
    EXPECT_FALSE(space_.Open(name, true, 1, false, 0).IsEmpty());
    // Still "data" after the refused Create above, which shows the refusal comes before
    // truncation. Opening read-write without writing changes nothing either.
    EXPECT_EQ(testing::ReadFileBytes(folder_.Path("f.txt")), "data");
}

TEST_F(DiskSpaceTest, OpenFailuresNameTheFile) {
    const CStr missing = Name("missing.txt");
    // A buffered open throws the logged kind of exception and adds the system's message, unlike
    // the unbuffered open of the same file below.
    const auto [bufferedCode, bufferedText] =
        Thrown([&] { space_.Open(missing, true, 0, true, 0); });
    EXPECT_EQ(bufferedCode, kMTErrorInputOutput);
    EXPECT_EQ(bufferedText, "File open failed on file: " + S(missing) +
                                "\n    message = No such file or directory");
    EXPECT_EQ(ThrownUnlogged([&] { space_.Open(missing, false, 0, true, 0); }),
              std::make_pair(kMTErrorInputOutput, "File open failed : " + S(missing)));
    // Creating a file does not create its parent folder, so the absent folder "no" is what makes
    // both calls fail.
    const CStr inMissingFolder = Name("no/such.txt");
    EXPECT_EQ(ThrownUnlogged([&] { space_.Create(inMissingFolder, false, 0); }),
              std::make_pair(kMTErrorInputOutput, "File creation failed : " + S(inMissingFolder)));
    EXPECT_EQ(Thrown([&] { space_.Create(inMissingFolder, true, 1); }),
              std::make_pair(kMTErrorInputOutput, "File open failed : " + S(inMissingFolder)));
    EXPECT_EQ(Thrown([&] { space_.OpenMemoryMapped(missing, true, 0, 0); }).first,
              kMTErrorInputOutput);
    // Folders and wildcards are never opened.
    EXPECT_EQ(
        ThrownUnlogged([&] { space_.Open(folder_.Path("").c_str(), false, 0, true, 0); }).first,
        kMTErrorInputOutput);
    // star.txt exists so that "st*.txt" would find something if the pattern were expanded; the
    // failure shows that it is not.
    testing::WriteFileBytes(folder_.Path("star.txt"), "x");
    EXPECT_EQ(ThrownUnlogged([&] { space_.Open(Name("st*.txt"), false, 0, true, 0); }).first,
              kMTErrorInputOutput);
}

TEST_F(DiskSpaceTest, StreamsOfEachKind) {
    CXFile created = space_.Create(Name("new.txt"), true, 1);
    created.WriteLine("x");
    // The stream is buffered and still open, so the line must be flushed before the file is read
    // from outside.
    created.Flush();
    // Text type 1 ends the line with a carriage return and a line feed, so "x" takes 3 bytes; the
    // size and append position below rest on that.
    EXPECT_EQ(testing::ReadFileBytes(folder_.Path("new.txt")), "x\r\n");
    EXPECT_EQ(S(created.GetName()), folder_.Path("new.txt"));

    // The exact name is tried first, then a case-insensitive match.
    CXFile upper = space_.Open(Name("NEW.TXT"), false, 0, true, 0);
    EXPECT_TRUE(upper.GetRep()->IsUnbuffered());
    EXPECT_EQ(upper.GetSize(), 3);

    CXFile appended = space_.OpenForAppend(Name("new.txt"), false, 0);
    // Starting at 3, not 0, shows that the old contents were kept and the position was moved to
    // the end.
    EXPECT_EQ(appended.GetRep()->GetPosition(), 3);
    appended.WriteBlock("yz", 2);
    // No flush is needed before this check because the appending stream is unbuffered.
    EXPECT_EQ(testing::ReadFileBytes(folder_.Path("new.txt")), "x\r\nyz");

    CXFile mapped = space_.OpenMemoryMapped(Name("new.txt"), true, 0, 0);
    ASSERT_NE(mapped.GetMappedView(), nullptr);
    // The view is raw memory without a terminating zero to rely on, so the length 5 (3 bytes plus
    // "yz") is given explicitly.
    EXPECT_EQ(std::string(static_cast<const char*>(mapped.GetMappedView()), 5), "x\r\nyz");

    CXFile createdMapped = space_.CreateMemoryMapped(Name("mapped.bin"), 16, 0);
    EXPECT_EQ(createdMapped.GetSize(), 16);
    // The mapped stream is released before the file is measured from outside.
    createdMapped.Release();
    EXPECT_EQ(testing::ReadFileBytes(folder_.Path("mapped.bin")).size(), 16u);
}

TEST_F(DiskSpaceTest, FileQueries) {
    // The mixed case is deliberate: "data.bin" and "DATA.BIN" below can succeed only through the
    // case-insensitive match.
    testing::WriteFileBytes(folder_.Path("Data.Bin"), "12345");
    std::filesystem::create_directory(folder_.Path("sub"));

    EXPECT_TRUE(space_.Exists(Name("data.bin")));
    EXPECT_FALSE(space_.Exists(Name("sub")));
    EXPECT_FALSE(space_.Exists(Name("missing")));
    EXPECT_EQ(space_.GetLength(Name("DATA.BIN")), 5);
    EXPECT_EQ(space_.GetLength(Name("missing")), 0);

    EXPECT_FALSE(space_.IsReadOnly(Name("Data.Bin")));
    // A missing file reports read-only, while its length above is 0; neither query throws.
    EXPECT_TRUE(space_.IsReadOnly(Name("missing")));
    ::chmod(folder_.Path("Data.Bin").c_str(), 0444);
    // The answer comes from the mode bits, so it holds even when the tests run as a user who may
    // write to any file.
    EXPECT_TRUE(space_.IsReadOnly(Name("Data.Bin")));

    uint32_t high = 0, low = 0;
    ASSERT_TRUE(space_.GetCreationTime(Name("Data.Bin"), &high, &low));
    // Joins the two halves into one 64-bit tick count; the high half has to be widened before the
    // shift.
    const uint64_t ticks = (static_cast<uint64_t>(high) << 32) | low;
    // The bound lies 15,555,264,000,000,000 ticks past the Unix epoch, or 1,555,526,400 seconds. A
    // result without the epoch offset, or with swapped halves, would be unlikely to pass.
    EXPECT_GT(ticks, 132000000000000000ULL);  // after 2019
    EXPECT_FALSE(space_.GetCreationTime(Name("missing"), &high, &low));

    EXPECT_TRUE(space_.MakeDirectory(Name("made")));
    EXPECT_TRUE(std::filesystem::is_directory(folder_.Path("made")));
    // The second call fails because the folder is already there.
    EXPECT_FALSE(space_.MakeDirectory(Name("made")));
}

TEST_F(DiskSpaceTest, RenameNeverReplacesAndDeleteReportsFailure) {
    testing::WriteFileBytes(folder_.Path("a.txt"), "a");
    testing::WriteFileBytes(folder_.Path("b.txt"), "b");
    // The target differs from b.txt only in case, so the refusal to replace must also see
    // case-insensitive matches.
    EXPECT_FALSE(space_.Rename(Name("a.txt"), Name("B.TXT")));
    EXPECT_EQ(testing::ReadFileBytes(folder_.Path("b.txt")), "b");
    // Here the source is found by its other spelling, while the new name is free.
    EXPECT_TRUE(space_.Rename(Name("A.TXT"), Name("c.txt")));
    EXPECT_EQ(testing::ReadFileBytes(folder_.Path("c.txt")), "a");

    EXPECT_TRUE(space_.Delete(Name("C.txt")));
    EXPECT_FALSE(space_.Exists(Name("c.txt")));
    // The file went with the first Delete, so this one takes the failure path and returns false.
    EXPECT_FALSE(space_.Delete(Name("c.txt")));
}

TEST_F(DiskSpaceTest, FindFilesFiltersAndSorts) {
    testing::WriteFileBytes(folder_.Path("b.llr"), "");
    testing::WriteFileBytes(folder_.Path("A.LLR"), "");
    testing::WriteFileBytes(folder_.Path("c.txt"), "");
    testing::WriteFileBytes(folder_.Path("ro.llr"), "");
    ::chmod(folder_.Path("ro.llr").c_str(), 0444);
    std::filesystem::create_directory(folder_.Path("dir.llr"));

    // The initial entry must be gone after the first search, which shows that results are not
    // appended to old ones.
    std::vector<CStr> names{"stale"};
    // Captures `names` by reference, so each call shows the result of the latest search.
    auto Strings = [&] {
        std::vector<std::string> out;
        for (const CStr& n : names) out.push_back(S(n));
        return out;
    };
    EXPECT_TRUE(space_.FindFiles(names, Name("*.llr"), false, false, false));
    // Byte order puts capital "A" before "b". dir.llr matches the pattern too but is dropped as a
    // folder.
    EXPECT_EQ(Strings(), (std::vector<std::string>{"A.LLR", "b.llr", "ro.llr"}));
    EXPECT_TRUE(space_.FindFiles(names, Name("*.LLR"), true, false, false));
    EXPECT_EQ(Strings(), (std::vector<std::string>{"A.LLR", "b.llr"}));
    EXPECT_TRUE(space_.FindFiles(names, Name("*"), false, false, true));
    // "*" also matches "." and "..", which are folders; seeing only dir.llr shows that both are
    // left out.
    EXPECT_EQ(Strings(), (std::vector<std::string>{"dir.llr"}));
    EXPECT_TRUE(space_.FindFiles(names, Name("?.*"), false, false, false));
    // "?" takes exactly one character, so ro.llr, with two before the dot, does not match.
    EXPECT_EQ(Strings(), (std::vector<std::string>{"A.LLR", "b.llr", "c.txt"}));
    EXPECT_FALSE(space_.FindFiles(names, Name("*.none"), false, false, false));
    EXPECT_TRUE(names.empty());
    // The folder itself cannot be opened here, a different way to false than the pattern without
    // matches above.
    EXPECT_FALSE(space_.FindFiles(names, Name("nofolder/*"), false, false, false));
}

TEST_F(DiskSpaceTest, ResolveName) {
    struct Case {
        const char* directory;
        const char* name;
        bool accepted;
        const char* resolved;
    };
    // Covers joining, backslashes turned into "/", an absolute name that ignores the directory, an
    // empty directory, names of other kinds, and refused names.
    const Case cases[] = {
        {"/opt/engine/", "langdef.txt", true, "/opt/engine/langdef.txt"},
        {"/opt/engine/", "sub\\x.txt", true, "/opt/engine/sub/x.txt"},
        {"/opt/engine/", "/etc/x.cfg", true, "/etc/x.cfg"},
        {"", "sub\\x.txt", true, "sub/x.txt"},
        {"/opt/engine/", "http://host/x", true, "http://host/x"},
        {"/opt/engine/", "TTPIPE:p", true, "TTPIPE:p"},
        {"/opt/engine/", "bad|name", false, "bad|name"},
        {"/opt/engine/", "", false, ""},
    };
    for (const Case& c : cases) {
        CStr name = c.name;
        EXPECT_EQ(space_.ResolveName(c.directory, name), c.accepted) << c.name;
        // Checked for refused names as well: they must come back unchanged.
        EXPECT_EQ(S(name), c.resolved);
    }
}

}  // namespace
}  // namespace MTBase
