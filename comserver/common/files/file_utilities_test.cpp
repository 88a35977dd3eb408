/*
 * Runs the file utilities against real files and compares what they return, throw and leave on
 * disk. ScratchFolderTest gives each test a folder of its own and makes it the current one, so
 * relative paths land there too; its helpers write, read and date files without using the
 * functions under test. Within a test the order of steps matters, because later checks often build
 * on files that earlier ones left.
 */
#include "comserver/common/files/file_utilities.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "comserver/common/exceptions/tessaro_exception.h"

namespace comserver {
namespace {

using namespace std::string_literals;

TEST(ReadTextFileTest, ReadsLittleEndianUnitsAfterAnOptionalMark) {
    // Bytes that contain zeros carry the s suffix, since a string made from a plain literal would
    // end at the first NUL.
    const struct {
        std::string bytes;
        std::u16string text;
    } cases[] = {
        {"", u""},
        {"\xFF\xFE", u""},
        {"\xFF\xFE"
         "A\0b\0"s,
         u"Ab"},
        {"A\0b\0"s, u"Ab"},
        {"A\0b"s, u"Ab"},                   // a last odd byte pairs with zero
        {"\xFE\xFF\0A"s, u"\uFFFE\u4100"},  // a big-endian mark is text
        {"\xEF\xBB\xBF"
         "A"s,
         u"\uBBEF\u41BF"},      // so is a UTF-8 mark
        {"A\0\0\0B\0"s, u"A"},  // ends at the first zero unit
        {"\xAC\x20"s, u"\u20AC"},
    };
    char pattern[] = "/tmp/read_text_file_XXXXXX";
    // mkstemp fills in the X characters in place, so `pattern` is the file's path from here on.
    const int fd = ::mkstemp(pattern);
    ASSERT_GE(fd, 0);
    ::close(fd);
    for (const auto& c : cases) {
        // The unnamed stream is closed at the end of the statement, so the bytes are in the file
        // before it is read.
        std::ofstream(pattern, std::ios::binary | std::ios::trunc) << c.bytes;
        EXPECT_EQ(ReadTextFile(pattern), c.text) << c.bytes.size();
    }
    // Removing the file turns the same path into the missing-file case.
    std::remove(pattern);
    try {
        ReadTextFile(pattern);
        ADD_FAILURE() << "a missing file was read";
    } catch (const SystemErrorException& error) {
        EXPECT_EQ(error.Operation(), "CFile::Open");
        EXPECT_EQ(error.ErrorCode(), ENOENT);
    }
}

TEST(ProgramFolderTest, IsTheFolderOfTheRunningProgram) {
    // Zero-filled, and read with one byte held back, because readlink does not end its text with a
    // NUL.
    char path[4096] = {};
    ASSERT_GT(::readlink("/proc/self/exe", path, sizeof path - 1), 0);
    const std::string exe = path;
    EXPECT_EQ(GetProgramFolderUncached(), exe.substr(0, exe.rfind('/')));
    EXPECT_EQ(GetProgramFolder(), GetProgramFolderUncached());
}

// A fresh folder for each test; the current folder is moved into it.
class ScratchFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        pattern += "/file_utilities_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern + "/";
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_folder);
    }
    void TearDown() override {
        // Goes back first, so that the process is not left standing in a deleted folder.
        std::filesystem::current_path(m_previous);
        // Deleting entries needs write and search rights on the folder, so they are set whatever a
        // test did to its mode.
        std::filesystem::permissions(m_folder, std::filesystem::perms::owner_all);
        std::filesystem::remove_all(m_folder);
    }

    // Replaces what the file held. Folders in `name` must exist already, as the stream does not
    // make them.
    void Write(const std::string& name, const std::string& bytes = "x") {
        std::ofstream(m_folder + name, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) {
        std::ifstream in(m_folder + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Sets the time outright, so that older and newer do not depend on how fast the test runs.
    void SetWriteTime(const std::string& name, time_t seconds) {
        const timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, (m_folder + name).c_str(), times, 0), 0);
    }
    timespec WriteTime(const std::string& name) {
        struct stat info;
        EXPECT_EQ(::stat((m_folder + name).c_str(), &info), 0);
        return info.st_mtim;
    }
    bool IsFolder(const std::string& name) {
        return std::filesystem::is_directory(m_folder + name);
    }

    std::string m_folder;  // ends with "/"
    std::filesystem::path m_previous;
};

TEST_F(ScratchFolderTest, FileExistsForNamesFoldersAndPatterns) {
    Write("Report.TXT");
    std::filesystem::create_directory(m_folder + "sub");
    Write("sub/[x].log");
    // "report.txt" and "sub\*.LOG" need the match that ignores case, and the latter also the
    // change of backslash to slash. "sub/" and "missing/" have an empty last part, so stat alone
    // decides them.
    const struct {
        std::string path;
        bool exists;
    } cases[] = {
        {"Report.TXT", true},  {"report.txt", true}, {"sub", true},      {"sub/", true},
        {"*.txt", true},       {"*.*", true},        {"Rep?rt.*", true}, {"sub\\*.LOG", true},
        {"sub/[x].log", true}, {"sub/x.log", false}, {"*.doc", false},   {"missing", false},
        {"missing/", false},   {"sub/*.txt", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileExists(m_folder + c.path), c.exists) << c.path;
    }
    EXPECT_TRUE(FileExists("Report.TXT"));  // relative to the current folder
    EXPECT_FALSE(FileExists(""));
}

TEST_F(ScratchFolderTest, CopyFileIfNewerCopiesOnlyOverOlderOrMissing) {
    Write("source", "new");
    // The destination is later dated 1,000,000 and 3,000,000, one on each side of this time.
    SetWriteTime("source", 2000000);
    EXPECT_FALSE(CopyFileIfNewer(m_folder + "absent", m_folder + "destination"));

    // The call above found no source and made no destination, so this one meets a missing
    // destination.
    EXPECT_TRUE(CopyFileIfNewer(m_folder + "source", m_folder + "destination"));
    EXPECT_EQ(Read("destination"), "new");
    EXPECT_EQ(WriteTime("destination").tv_sec, 2000000);
    // The copy took over the source's time, so the two tie and nothing is copied.
    EXPECT_FALSE(CopyFileIfNewer(m_folder + "source", m_folder + "destination"));  // equal

    Write("destination", "old");
    SetWriteTime("destination", 1000000);
    EXPECT_TRUE(CopyFileIfNewer(m_folder + "source", m_folder + "destination"));
    EXPECT_EQ(Read("destination"), "new");

    Write("destination", "newer");
    SetWriteTime("destination", 3000000);
    EXPECT_FALSE(CopyFileIfNewer(m_folder + "source", m_folder + "destination"));
    EXPECT_EQ(Read("destination"), "newer");

    // A failed copy says so and leaves nothing behind.
    EXPECT_FALSE(CopyFileIfNewer(m_folder + "source", m_folder + "no/such/folder"));
    EXPECT_FALSE(CopyFileIfNewer(m_folder + "source", m_folder));
    // Source and destination are the two entries; a temporary copy left behind would make three.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder), {}), 2);
}

TEST_F(ScratchFolderTest, CreateDirectoryPathMakesEachFolderFollowedByASeparator) {
    // `made` lists the folders that must exist afterwards. "s//t" and "plain" show that a last
    // part without a separator is taken as a file name.
    const struct {
        std::string path;
        bool result;
        std::vector<std::string> made;
    } cases[] = {
        {"a/b/", true, {"a", "a/b"}},
        {"c/d/file.txt", true, {"c", "c/d"}},
        {"e\\f\\", true, {"e", "e/f"}},
        {"g//h/", true, {"g", "g/h"}},  // a run of separators counts as one
        {"s//t", true, {"s"}},
        {"u\\/v///w/", true, {"u", "u/v", "u/v/w"}},
        {"plain", true, {}},
        {"file/sub/", false, {}},
    };
    // Needed before the loop: a regular file of this name is what makes "file/sub/" fail.
    Write("file");
    for (const auto& c : cases) {
        EXPECT_EQ(CreateDirectoryPath(c.path), c.result) << c.path;
        for (const std::string& folder : c.made) EXPECT_TRUE(IsFolder(folder)) << folder;
    }
    EXPECT_FALSE(IsFolder("plain"));
    EXPECT_TRUE(CreateDirectoryPath(m_folder + "abs/olute/"));
    EXPECT_TRUE(IsFolder("abs/olute"));
    // m_folder already ends with a slash, so this path has a run in its middle as well.
    EXPECT_TRUE(CreateDirectoryPath(m_folder + "/runs//of///slashes/"));
    EXPECT_TRUE(IsFolder("runs/of/slashes"));
    EXPECT_FALSE(CreateDirectoryPath("//server/share/"));
    EXPECT_EQ(errno, EINVAL);
    // The refusal comes before the first mkdir, so nothing may appear at the root.
    EXPECT_FALSE(std::filesystem::exists("/server"));
    EXPECT_THROW(RequireDirectoryPath("file/sub/"), SystemErrorException);
    // A failure is reported whatever the folder before it was.
    EXPECT_FALSE(CreateDirectoryPath("file/sub/"));
    EXPECT_EQ(errno, ENOTDIR);
}

TEST_F(ScratchFolderTest, MakeUniqueFileNameTakesAFreshName) {
    const std::string name = MakeUniqueFileName(m_folder + "new/F%05d.tmp");
    // The width of five holds any number up to 32767, so the length is the same whichever is
    // drawn.
    ASSERT_EQ(name.size(), m_folder.size() + std::string("new/F00000.tmp").size());
    EXPECT_EQ(name.compare(0, m_folder.size() + 5, m_folder + "new/F"), 0);
    EXPECT_TRUE(std::filesystem::is_regular_file(name));
    EXPECT_EQ(std::filesystem::file_size(name), 0u);
    // Without a slash no folder is made, and the file, "100%-" plus a hexadecimal number, lands in
    // the current folder, which is the scratch one.
    EXPECT_NE(MakeUniqueFileName("100%%-%x"), "");
    // Its folder is made through a run of separators.
    EXPECT_TRUE(std::filesystem::is_regular_file(MakeUniqueFileName(m_folder + "dup//dir///F%d")));

    // In turn: no conversion, two of them, one that is not an integer, an escaped percent sign, a
    // length modifier, a width of three digits, and a percent sign at the very end.
    for (const char* pattern : {"plain", "%d%d", "%s", "%%d", "%ld", "%123d", "x%"}) {
        EXPECT_THROW(MakeUniqueFileName(pattern), StringException) << pattern;
    }
}

TEST_F(ScratchFolderTest, MakeUniqueFileNameGivesThreadsDistinctFiles) {
    // With 600 draws from 32,768 numbers, about five repeats are to be expected (600 * 599 / 2 /
    // 32768), so the retry after a taken name is likely to run too.
    constexpr int kEach = 300;
    std::vector<std::string> first, second;
    auto make = [this](std::vector<std::string>* names) {
        for (int i = 0; i < kEach; ++i) names->push_back(MakeUniqueFileName(m_folder + "F%d"));
    };
    // Each thread fills its own vector, and both are read only after the joins, so they need no
    // lock.
    std::thread a(make, &first), b(make, &second);
    a.join();
    b.join();
    std::set<std::string> all(first.begin(), first.end());
    all.insert(second.begin(), second.end());
    // The set drops equal paths, so it holds 600 only when no path was given out twice.
    EXPECT_EQ(all.size(), 2u * kEach);
}

TEST_F(ScratchFolderTest, MakeUniqueFileNameFailsWhenNoNameIsFree) {
    // Takes every name that "F%d" can give, so whatever number is drawn, the create finds its name
    // in use.
    for (int n = 0; n <= 32767; ++n) {
        std::ofstream(m_folder + "F" + std::to_string(n));
    }
    try {
        MakeUniqueFileName(m_folder + "F%d");
        ADD_FAILURE() << "a taken name was made";
    } catch (const SystemErrorException& error) {
        EXPECT_EQ(error.ErrorCode(), EEXIST);
    }
    // Root is not held back by permission bits, so the closed folder would not stop it.
    if (::geteuid() != 0) {
        std::filesystem::create_directory(m_folder + "closed");
        // Reading and searching stay allowed and writing does not: the folder is found to exist,
        // but creating a file in it fails with EACCES, which is thrown without further tries.
        std::filesystem::permissions(m_folder + "closed", std::filesystem::perms::owner_read |
                                                              std::filesystem::perms::owner_exec);
        try {
            MakeUniqueFileName(m_folder + "closed/F%d");
            ADD_FAILURE() << "a name was made in a closed folder";
        } catch (const SystemErrorException& error) {
            EXPECT_EQ(error.Operation(), "CFile::Open");
            EXPECT_EQ(error.ErrorCode(), EACCES);
        }
    }
}

TEST_F(ScratchFolderTest, FindFilesListsMatchingFilesInNameOrder) {
    std::filesystem::create_directories(m_folder + "root/sub/deeper");
    for (const char* name : {"root/b.txt", "root/a.TXT", "root/c.doc", "root/sub/d.txt",
                             "root/sub/deeper/e.txt", "root/sub/f.doc"}) {
        Write(name);
    }
    // Its name fits "*.txt", yet it is a folder and must not be listed.
    std::filesystem::create_directory(m_folder + "root/dir.txt");
    // If the search followed this link, d.txt and e.txt would be listed a second time under
    // root/link.
    std::filesystem::create_directory_symlink(m_folder + "root/sub", m_folder + "root/link");

    // An entry that is already there must stay, as FindFiles appends.
    std::vector<std::string> list{"kept"};
    FindFiles(m_folder + "root", "*.txt", &list, false);
    EXPECT_EQ(list, (std::vector<std::string>{"kept", "a.TXT", "b.txt"}));

    const std::string root = m_folder + "root/";
    list.clear();
    FindFiles(m_folder + "root", "*.txt", &list, true);
    // The folder's own files come first, then those of each subfolder, with the full path in
    // front.
    EXPECT_EQ(list, (std::vector<std::string>{root + "a.TXT", root + "b.txt", root + "sub/d.txt",
                                              root + "sub/deeper/e.txt"}));
    list.clear();
    FindFiles(root + "sub/", "*.*", &list, false);
    // The subfolder deeper is missing for being a folder, not for its name: "*.*" matches names
    // without a dot as well.
    EXPECT_EQ(list, (std::vector<std::string>{"d.txt", "f.doc"}));
    list.clear();
    FindFiles(m_folder + "missing", "*", &list, true);
    EXPECT_TRUE(list.empty());
}

TEST(MakeAsciiFileNameTest, OneAsciiCharacterPerUnit) {
    EXPECT_EQ(MakeAsciiFileName(u"My Dict.v2!"), "My Dict_v2_");
    EXPECT_EQ(MakeAsciiFileName(u"a\\b/c:d"), "a_b_c_d");
    EXPECT_EQ(MakeAsciiFileName(u".."), "__");
    // The length is given because the literal alone would end at its NUL.
    EXPECT_EQ(MakeAsciiFileName(std::u16string(u"a\0b", 3)), "a_b");
    EXPECT_EQ(MakeAsciiFileName(u"\u00E9\u00E8"), "Zy");  // 233 odd, 232 even
    EXPECT_EQ(MakeAsciiFileName(u"\u4E9C"), "a");         // 20124 mod 26 = 0, even
}

TEST_F(ScratchFolderTest, WriteUnicodeFileWritesLittleEndianUnits) {
    WriteUnicodeFile(m_folder + "text", u"A\u20AC");
    // "A" is written as 41 00 and U+20AC as AC 20, with no mark before them.
    EXPECT_EQ(Read("text"), "A\0\xAC\x20"s);
    // U+1F600 takes two units, a surrogate pair, and both must come back in order.
    WriteUnicodeFile(m_folder + "text", u"\U0001F600 caf\u00E9");
    EXPECT_EQ(ReadTextFile(m_folder + "text"), u"\U0001F600 caf\u00E9");
    // An empty text must still cut off the bytes of the earlier write.
    WriteUnicodeFile(m_folder + "text", u"");
    EXPECT_EQ(Read("text"), "");
    try {
        // The folder is not made on the way, unlike in MakeUniqueFileName, so the open fails.
        WriteUnicodeFile(m_folder + "missing/text", u"x");
        ADD_FAILURE() << "wrote into a missing folder";
    } catch (const SystemErrorException& error) {
        EXPECT_EQ(error.Operation(), "CFile::Open");
        EXPECT_EQ(error.ErrorCode(), ENOENT);
    }
}

TEST_F(ScratchFolderTest, TransientFileGoesWithItsOwner) {
    {
        TransientFile file;
        ASSERT_TRUE(file.Open(m_folder + "left-open", "w"));
        // The stream is left open on purpose; the end of the block must close it and delete the
        // file.
        std::fputs("text", file.Stream());
        EXPECT_TRUE(std::filesystem::exists(m_folder + "left-open"));
    }
    EXPECT_FALSE(std::filesystem::exists(m_folder + "left-open"));
    {
        TransientFile file;
        ASSERT_TRUE(file.Open(m_folder + "closed", "wb"));
        std::fputs("text", file.Stream());
        EXPECT_TRUE(file.Close());
        EXPECT_EQ(file.Stream(), nullptr);
        // Close leaves the file in place; it goes only with the object.
        EXPECT_EQ(Read("closed"), "text");
        // The one open is used up even though its stream is closed.
        EXPECT_FALSE(file.Open(m_folder + "other", "w"));
    }
    EXPECT_FALSE(std::filesystem::exists(m_folder + "closed"));
    Write("kept");
    {
        TransientFile file;
        EXPECT_FALSE(file.Open(m_folder + "missing", "r"));
        // The mode is refused before the file is opened, so the object has nothing to delete and
        // the file survives the block.
        EXPECT_FALSE(file.Open(m_folder + "kept", "q"));
    }
    EXPECT_TRUE(std::filesystem::exists(m_folder + "kept"));
}

TEST_F(ScratchFolderTest, BadInputsFolderIsPrivateToTheUser) {
    const char* oldState = std::getenv("XDG_STATE_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied now, because the setenv calls below may invalidate the text that getenv returned.
    const std::string savedState = oldState ? oldState : "", savedHome = oldHome ? oldHome : "";

    ::setenv("XDG_STATE_HOME", (m_folder + "state").c_str(), 1);
    std::filesystem::create_directories(m_folder + "state/verbatrix");
    // Opened to everyone beforehand, so that 0700 below proves an existing folder was narrowed,
    // not merely that a new one was made private.
    std::filesystem::permissions(m_folder + "state/verbatrix", std::filesystem::perms::all);
    // The Uncached form is needed throughout, since the other would keep its first answer while
    // the variables change.
    const std::string folder = GetBadInputsFolderUncached();
    EXPECT_EQ(folder, m_folder + "state/verbatrix/Bad Inputs/");
    for (const std::string& made : {folder, m_folder + "state/verbatrix"}) {
        struct stat info;
        ASSERT_EQ(::stat(made.c_str(), &info), 0) << made;
        EXPECT_EQ(info.st_mode & 0777, 0700u) << made;
    }

    ::setenv("XDG_STATE_HOME", "relative", 1);  // ignored
    ::setenv("HOME", (m_folder + "home").c_str(), 1);
    // None of these folders existed, so the whole chain from home down is made.
    EXPECT_EQ(GetBadInputsFolderUncached(), m_folder + "home/.local/state/verbatrix/Bad Inputs/");
    EXPECT_TRUE(IsFolder("home/.local/state/verbatrix/Bad Inputs"));

    // A trailing separator on either variable changes nothing.
    ::setenv("XDG_STATE_HOME", (m_folder + "slashed/").c_str(), 1);
    EXPECT_EQ(GetBadInputsFolderUncached(), m_folder + "slashed/verbatrix/Bad Inputs/");
    EXPECT_TRUE(IsFolder("slashed/verbatrix/Bad Inputs"));
    ::unsetenv("XDG_STATE_HOME");
    ::setenv("HOME", (m_folder + "home2//").c_str(), 1);
    EXPECT_EQ(GetBadInputsFolderUncached(), m_folder + "home2/.local/state/verbatrix/Bad Inputs/");
    EXPECT_TRUE(IsFolder("home2/.local/state/verbatrix/Bad Inputs"));

    // A folder that cannot be made gives no folder rather than a false one.
    Write("blocked");
    ::setenv("XDG_STATE_HOME", (m_folder + "blocked").c_str(), 1);
    // A regular file stands where the state folder should be, so no folder can be made beneath it.
    EXPECT_EQ(GetBadInputsFolderUncached(), "");

    // The old pointers now serve only to tell set from unset: a variable that was unset is removed
    // again, not left empty.
    oldState ? ::setenv("XDG_STATE_HOME", savedState.c_str(), 1) : ::unsetenv("XDG_STATE_HOME");
    oldHome ? ::setenv("HOME", savedHome.c_str(), 1) : ::unsetenv("HOME");
}

TEST(FindOneOfTest, StepsPastTheFirstCharacterOfTheSet) {
    const char* text = "prog -a /b";
    // The "-" is at index 5, so the result is 6; scanning on from there meets "/" at index 8 and
    // gives 9.
    EXPECT_EQ(FindOneOf(text, "-/"), text + 6);
    EXPECT_EQ(FindOneOf(text + 6, "-/"), text + 9);
    EXPECT_EQ(FindOneOf(text + 9, "-/"), nullptr);
    EXPECT_EQ(FindOneOf("", "-/"), nullptr);
}

}  // namespace
}  // namespace comserver
