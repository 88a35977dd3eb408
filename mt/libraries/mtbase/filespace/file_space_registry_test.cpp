/*
 * Checks the file space registry against real temporary folders and a recording fake space: root
 * tables, search order, error text, pattern listing and the numbering of memory files. The fixture
 * owns its registry, so roots and spaces changed in one test do not reach the next; the fake
 * space's streams and the last test use the process-wide registry instead. A typical test points a
 * root id at one or two temporary folders, writes files there and compares the names or contents
 * that come back. Small helpers turn engine strings and exceptions into standard values that gtest
 * can compare and print.
 */
#include "mt/libraries/mtbase/filespace/file_space_registry.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "mt/libraries/mtbase/mt_exception.h"
#include "mt/libraries/mtbase/testing/stream_test_util.h"
#include "platform/disk_path.h"

namespace MTBase {
namespace {

std::string S(const CStr& text) {
    return std::string(text.GetText(), text.GetLength());
}

std::vector<std::string> Strings(const std::vector<CStr>& names) {
    std::vector<std::string> out;
    for (const CStr& n : names) out.push_back(S(n));
    return out;
}

// The code and message of the logging exception `action` throws.
std::pair<int32_t, std::string> Thrown(const std::function<void()>& action) {
    std::string message;
    const int32_t code = testing::CaughtCode(action, &message);
    return {code, message};
}

// A space that accepts names beginning "rec:" or every name, records what it
// is asked, and opens only `opens` (as a memory stream).
class RecordingSpace : public CXFileSpaceManagerRep {
  public:
    // The log is borrowed, not owned, so it must outlive the last search made through this space.
    RecordingSpace(std::vector<std::string>* log, bool acceptAll, std::string opens)
        : m_log(log), m_acceptAll(acceptAll), m_opens(std::move(opens)) {}

    CXFile Open(const CStr& name, bool, int32_t, bool, int32_t) override { return Make(name); }
    CXFile Create(const CStr& name, bool, int32_t) override { return Make(name); }
    CXFile OpenForAppend(const CStr& name, bool, int32_t) override { return Make(name); }
    CXFile OpenMemoryMapped(const CStr& name, bool, int32_t, int32_t) override {
        return Make(name);
    }
    CXFile CreateMemoryMapped(const CStr& name, int32_t, int32_t) override { return Make(name); }
    bool MakeDirectory(const CStr&) override { return false; }
    // Exists writes no log entry, so a search made with it leaves just the "resolve" lines.
    bool Exists(const CStr& name) override { return S(name) == m_opens; }
    bool IsReadOnly(const CStr&) override { return true; }
    bool Delete(const CStr&) override { return false; }
    bool Rename(const CStr&, const CStr&) override { return false; }
    int32_t GetLength(const CStr&) override { return 0; }
    bool GetCreationTime(const CStr&, uint32_t*, uint32_t*) override { return false; }
    bool FindFiles(std::vector<CStr>& names, const CStr&, bool, bool, bool) override {
        names.clear();
        return false;
    }
    // The name is never changed here, so the "open" entries show it without a directory; the rfind
    // call with position 0 is a test for the prefix "rec:".
    bool ResolveName(const CStr& directory, CStr& name) override {
        m_log->push_back("resolve " + S(directory) + "|" + S(name));
        return m_acceptAll || S(name).rfind("rec:", 0) == 0;
    }

  private:
    CXFile Make(const CStr& name) {
        // Logged before the check, so refused attempts are recorded too.
        m_log->push_back("open " + S(name));
        // The exception makes the registry go on to the next candidate instead of ending the
        // search.
        if (S(name) != m_opens) {
            throw CMTUnloggedException(kMTErrorInputOutput, u"not here", "test", __LINE__);
        }
        // Taking the stream from the process-wide registry also uses up one number of the memory
        // file count.
        CXFile file = CXFileSpaceRegistry::Global().CreateMemoryFile(0);
        file.WriteBlock("rec", 3);
        return file;
    }

    std::vector<std::string>* m_log;
    bool m_acceptAll;
    std::string m_opens;
};

class RegistryTest : public ::testing::Test {
  protected:
    CStr Name(const std::string& leaf) { return first_.Path(leaf).c_str(); }
    std::string ReadAll(CXFile file) {
        // The seek must come before the read because a stream may arrive positioned at its end, as
        // the fake space's does after writing "rec". The final resize trims the text to the bytes
        // really read.
        std::string text(static_cast<size_t>(file.GetSize()), '\0');
        file.SeekFromStart(0);
        text.resize(file.ReadBlock(text.data(), static_cast<uint32_t>(text.size())));
        return text;
    }

    testing::TempDir first_;
    testing::TempDir second_;
    CXFileSpaceRegistry registry_;
};

TEST_F(RegistryTest, RootsOfConstruction) {
    // With a null buffer getcwd allocates the text itself, hence the free below. The comparison
    // holds as long as nothing changes the current folder after the fixture is built.
    char* cwd = ::getcwd(nullptr, 0);
    EXPECT_EQ(Strings(registry_.GetRootDirectories(1)),
              std::vector<std::string>{std::string(cwd) + "/"});
    std::free(cwd);
    EXPECT_EQ(Strings(registry_.GetRootDirectories(5)),
              std::vector<std::string>{platform::TemporaryFolder() + "/"});
    // Linked statically, the code lies in this test program.
    const std::string program = std::filesystem::canonical("/proc/self/exe").string();
    // The + 1 keeps the final slash: for "/x/prog" rfind gives 2, and the first 3 characters are
    // "/x/".
    EXPECT_EQ(Strings(registry_.GetRootDirectories(0)),
              std::vector<std::string>{program.substr(0, program.rfind('/') + 1)});
    // An id without entries gives an empty list, not an error.
    EXPECT_TRUE(registry_.GetRootDirectories(2).empty());
}

TEST_F(RegistryTest, SetRootDirectoriesSplitsAndReusesFreedEntries) {
    // The empty piece between the two semicolons is dropped, "/b/" keeps its single slash, and
    // "\c" gets a "/" while its backslash stays as it is.
    registry_.SetRootDirectories(7, "/a;;/b/;\\c");
    EXPECT_EQ(Strings(registry_.GetRootDirectories(7)),
              (std::vector<std::string>{"/a/", "/b/", "\\c/"}));
    // Root 7 shrinks from three directories to one, which frees entries just before root 8 asks
    // for two. Root 8 must still list its directories in the given order.
    registry_.SetRootDirectories(7, "/z");
    registry_.SetRootDirectories(8, "/y;/x");
    EXPECT_EQ(Strings(registry_.GetRootDirectories(7)), std::vector<std::string>{"/z/"});
    EXPECT_EQ(Strings(registry_.GetRootDirectories(8)), (std::vector<std::string>{"/y/", "/x/"}));
    EXPECT_EQ(Strings(registry_.GetRootDirectories(0)).size(), 1u);  // untouched
}

TEST_F(RegistryTest, DirectoriesInOrderThenTheNameAlone) {
    testing::WriteFileBytes(second_.Path("langdef.txt"), "second");
    registry_.SetRootDirectories(0, (first_.Path("") + ";" + second_.Path("")).c_str());

    // The first folder lacks the file, so the search moves on to the second. The letter case
    // differs from the file on disk, yet the open succeeds and the stream keeps the case that was
    // asked for.
    CXFile found = registry_.Open(0, "LangDef.TXT", false, 0, true, 0);
    EXPECT_EQ(S(found.GetName()), second_.Path("LangDef.TXT"));  // the name as resolved
    EXPECT_EQ(ReadAll(found), "second");

    // Create uses the first directory that accepts the name.
    CXFile created = registry_.Create(0, "made.txt", true, 0);
    EXPECT_EQ(S(created.GetName()), first_.Path("made.txt"));

    // A rooted name keeps its own path.
    testing::WriteFileBytes(first_.Path("own.txt"), "own");
    // Root 3 has no directories, so this succeeds through the last pass, the one made with no
    // directory.
    EXPECT_EQ(ReadAll(registry_.Open(3, first_.Path("own.txt").c_str(), true, 0, true, 1)), "own");
    EXPECT_FALSE(registry_.OpenMemoryMapped(0, "langdef.txt", true, 0, 0).IsEmpty());
}

TEST_F(RegistryTest, NotFoundNamesTheNameAsGiven) {
    registry_.SetRootDirectories(0, first_.Path("").c_str());
    // One plain missing file and several names with odd syntax must all end alike, because
    // failures inside a space are swallowed by the search. For "dir//x" the message is "File not
    // found : dir//x", with the name not normalised.
    for (const char* name :
         {"langdef.txt", "http://host/x.txt", "http:x", "bad|name", "dir//x", "*.txt"}) {
        EXPECT_EQ(Thrown([&] { registry_.Open(0, name, true, 0, true, 0); }),
                  std::make_pair(kMTErrorFileNotFound, std::string("File not found : ") + name));
    }
    // A refused combination inside the disk space also ends as "not found".
    testing::WriteFileBytes(first_.Path("f.txt"), "");
    // The file exists, so the failure comes from the arguments (read-only with share mode 2), not
    // from a missing file.
    EXPECT_EQ(Thrown([&] { registry_.Open(0, "f.txt", true, 0, true, 2); }).first,
              kMTErrorFileNotFound);
    // Create does not make missing parent folders.
    EXPECT_EQ(Thrown([&] { registry_.Create(0, "no/such/folder.txt", true, 0); }).first,
              kMTErrorFileNotFound);
}

TEST_F(RegistryTest, NewestSpaceIsAskedFirst) {
    std::vector<std::string> log;
    registry_.SetRootDirectories(0, (first_.Path("") + ";" + second_.Path("")).c_str());
    // This space accepts every name but opens just "nowhere", so it is asked about each candidate
    // and refuses "x.txt" each time.
    registry_.RegisterFileSpace(CXFileSpaceManager(new RecordingSpace(&log, true, "nowhere")));
    testing::WriteFileBytes(second_.Path("x.txt"), "disk");

    EXPECT_EQ(ReadAll(registry_.Open(0, "x.txt", true, 0, true, 0)), "disk");
    // Three resolve and open pairs: both directories, then the bare name, shown by the empty text
    // before "|". The newer space goes through all three before the disk space is asked, which
    // then finds the file in the second folder.
    EXPECT_EQ(log, (std::vector<std::string>{"resolve " + first_.Path("") + "|x.txt", "open x.txt",
                                             "resolve " + second_.Path("") + "|x.txt", "open x.txt",
                                             "resolve |x.txt", "open x.txt"}));

    // A space registered later answers before the disk for the names it takes.
    registry_.RegisterFileSpace(CXFileSpaceManager(new RecordingSpace(&log, false, "rec:x.txt")));
    EXPECT_EQ(ReadAll(registry_.Open(0, "rec:x.txt", true, 0, true, 0)), "rec");
    EXPECT_TRUE(registry_.Exists(0, "rec:x.txt"));
    // The newest space does not accept "x.txt", the one before it accepts the name but denies
    // having it, and the disk space finds it in the second folder.
    EXPECT_TRUE(registry_.Exists(0, "x.txt"));
    EXPECT_FALSE(registry_.Exists(0, "y.txt"));
}

TEST_F(RegistryTest, FindFilesGivesFullNamesOnce) {
    testing::WriteFileBytes(first_.Path("a.llr"), "");
    testing::WriteFileBytes(first_.Path("B.LLR"), "");
    testing::WriteFileBytes(second_.Path("c.llr"), "");
    testing::WriteFileBytes(first_.Path("x.txt"), "");
    // The first folder twice, and a rooted pattern into it.
    registry_.SetRootDirectories(
        0, (first_.Path("") + ";" + second_.Path("") + ";" + first_.Path("")).c_str());

    // The old entry must vanish, since results replace the list and are not appended.
    std::vector<CStr> names{"stale"};
    EXPECT_TRUE(registry_.FindFiles(0, names, "*.llr", false, false, false));
    // "*.llr" also matches "B.LLR", so letter case is ignored in matching, while "B" still comes
    // before "a". The repeated first folder adds nothing the second time.
    EXPECT_EQ(Strings(names), (std::vector<std::string>{first_.Path("B.LLR"), first_.Path("a.llr"),
                                                        second_.Path("c.llr")}));
    // A rooted pattern is searched at its own place only.
    EXPECT_TRUE(registry_.FindFiles(0, names, first_.Path("*.llr").c_str(), false, false, false));
    EXPECT_EQ(Strings(names),
              (std::vector<std::string>{first_.Path("B.LLR"), first_.Path("a.llr")}));
    // Without a match the names left by the previous call are cleared as well.
    EXPECT_FALSE(registry_.FindFiles(0, names, "*.none", false, false, false));
    EXPECT_TRUE(names.empty());
}

TEST_F(RegistryTest, MemoryFilesAreNumbered) {
    CXFile a = registry_.CreateMemoryFile(4);
    CXFile b = registry_.CreateMemoryFile(0);
    const std::string first = S(a.GetName());
    ASSERT_EQ(first.rfind("MemoryFile_", 0), 0u);
    // "MemoryFile_" has 11 characters, so the digits start at index 11. The count is shared by the
    // whole process, so the test cannot expect a fixed number, only that the second is one higher.
    const int number = std::stoi(first.substr(11));
    EXPECT_EQ(S(b.GetName()), "MemoryFile_" + std::to_string(number + 1));
    EXPECT_EQ(a.GetRep()->GetTextType(), 4);
}

TEST(XFileOpen, OpensThroughTheGlobalRegistry) {
    testing::TempDir folder;
    testing::WriteFileBytes(folder.Path("cfg.txt"), "line\n");
    CXFile file;
    // The path is rooted, so the directories of root 0 in the process-wide registry do not matter.
    file.Open(0, folder.Path("CFG.txt").c_str(), true, 2, true, 1);
    CStr line;
    EXPECT_TRUE(file.ReadLine(line));
    EXPECT_EQ(S(line), "line");
    file.OpenMemoryMapped(0, folder.Path("cfg.txt").c_str(), true, 0, 0);
    ASSERT_NE(file.GetMappedView(), nullptr);
    // The size counts the line feed that ReadLine left out: four letters and one "\n".
    EXPECT_EQ(file.GetSize(), 5);
    EXPECT_THROW(file.Open(0, folder.Path("none.txt").c_str(), true, 0, true, 0),
                 CMTXFileException);
}

}  // namespace
}  // namespace MTBase
