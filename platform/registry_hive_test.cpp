/*
 * Tests the text form of a hive on documents held in memory, then the hive object over a real
 * folder. The document tests drive HiveDocument alone, mostly through changes, ToText and Parse.
 * The folder tests run in a fixture that makes a temporary folder before the test and removes it
 * afterwards, and several compare what the hive object answers with what its file holds. Some also
 * change the environment, fork processes or start threads, so process-wide state has to be put
 * back or kept inside a child.
 */
#include "platform/registry_hive.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/registry_hive_text.h"

namespace platform {

// Reaches the private stamp through the friend declaration in RegistryHive. That declaration names
// platform::RegistryHiveTestPeer, so this struct has to stay outside the unnamed namespace below.
struct RegistryHiveTestPeer {
    // Makes the hive believe that what it read last is the file as it is now.
    static void TakeStampOfTheFile(RegistryHive& hive) {
        struct stat st;
        // A failed ASSERT leaves this helper but not the test that called it, so the caller checks
        // for itself that the stale read took place.
        ASSERT_EQ(::stat(hive.FilePath().c_str(), &st), 0);
        std::lock_guard<std::mutex> hold(hive.m_mutex);
        // The stamp's comparison covers every field, so one left out here could make the hive
        // parse the file again. The cached document is left as it was.
        hive.m_stamp.present = true;
        hive.m_stamp.device = st.st_dev;
        hive.m_stamp.inode = st.st_ino;
        hive.m_stamp.size = static_cast<uint64_t>(st.st_size);
        hive.m_stamp.mtimeSec = st.st_mtim.tv_sec;
        hive.m_stamp.mtimeNsec = st.st_mtim.tv_nsec;
        hive.m_stamp.ctimeSec = st.st_ctim.tv_sec;
        hive.m_stamp.ctimeNsec = st.st_ctim.tv_nsec;
    }
};

namespace {

using namespace std::string_literals;

// A file that cannot be opened gives an empty string, just as an empty file does.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Truncates and rewrites the file in place, so an existing file keeps its inode. The temporary
// stream closes at the end of the statement, so the text is in the file when the function returns.
void WriteFileText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class RegistryHiveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Memory-backed when possible: the tests are about locking and
        // parsing, not about the disk's sync time.
        std::string pattern =
            (::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + "/registry_hive_test_XXXXXX"s;
        // mkdtemp replaces the six X characters inside the string itself, so afterwards the
        // pattern is the folder's name.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + m_folder + "'").c_str()); }

    // A fresh object over the folder, as another process would see it.
    RegistryHive& Hive() { return RegistryHive::AtFolder(m_folder); }

    std::string m_folder;
};

// Writes a tree out, reads it back and compares both the whole document and the single values, so
// a fault in the document's own comparison could not hide a lost byte.
TEST(HiveDocumentTest, TextRoundTripKeepsTypesAndBytes) {
    // The data is a std::string, and the literals with zero bytes carry the s suffix; a plain char
    // pointer would end at the first zero.
    struct Case {
        std::string key, name;
        uint32_t type;
        std::string data;
    };
    // The cases steer the writer into its different forms. "Empty" is a single zero byte and
    // becomes an empty sz text, while "NoTerminator" lacks that byte and falls back to hex(1).
    // "ShortDword" has two bytes instead of four and falls back to hex(4). The last key needs
    // escapes for "%", 0x01 and the line end, while its brackets stay as they are.
    const Case cases[] = {
        {"Software", "", kHiveTypeString, "default\0"s},
        {"Software", "Quoted \"name\" \\ with\nline\rends\t", kHiveTypeString,
         "a\\b \"c\"\r\n\0mid\x7f\x01\xc3\xa9\0"s},
        {"Software", "Empty", kHiveTypeString, "\0"s},
        {"Software", "NoTerminator", kHiveTypeString, "abc"},
        {"Software", "Dword", kHiveTypeDword, "\x2a\0\0\x80"s},
        {"Software", "ShortDword", kHiveTypeDword, "\x01\x02"},
        {"Software", "NoBytes", kHiveTypeBinary, ""},
        {"Software", "Bytes", kHiveTypeBinary, "\0\xff\n\"\\"s},
        {"Software", "Other", 7, "A\0B\0\0"s},
        {"Software\\Odd]%\x01\n[key", "v", kHiveTypeBinary, "\x10"},
    };
    HiveDocument document = HiveDocument::NewHive();
    for (const Case& c : cases) {
        // Most cases repeat the same key; creating a key that exists returns 0.
        ASSERT_EQ(document.CreateKey(c.key), 0);
        ASSERT_EQ(document.SetValue(c.key, c.name, c.type, c.data), 0);
    }
    const std::string text = document.ToText();
    HiveDocument reread;
    std::string error;
    ASSERT_TRUE(reread.Parse(text, &error)) << error << "\n" << text;
    EXPECT_EQ(reread, document);
    for (const Case& c : cases) {
        const HiveValue* value = reread.FindValue(c.key, c.name);
        ASSERT_NE(value, nullptr) << c.name;
        EXPECT_EQ(value->type, c.type) << c.name;
        EXPECT_EQ(value->data, c.data) << c.name;
    }
    // The closing zero byte of the data does not appear in the sz form.
    EXPECT_NE(text.find("@=sz:\"default\"\n"), std::string::npos);
    // The bytes 2a 00 00 80 are the little-endian form of 0x8000002a.
    EXPECT_NE(text.find("\"Dword\"=dword:8000002a\n"), std::string::npos);
}

TEST(HiveDocumentTest, DamagedTextIsRefusedWithItsLine) {
    struct Case {
        const char* text;
        int line;
    };
    const Case cases[] = {
        {"\"v\"=dword:00000001\n", 1},
        {"; c\n[Software]\n\"v\"=dword:1\n", 3},
        {"[Software]\n\"v\"=sz:\"open\n", 2},
        {"[Software]\n\"v\"=sz:\"bad \\q\"\n", 2},
        {"[Software]\n\"v\"=sz:\"x\" tail\n", 2},
        {"[Software]\n\"v\"=hex:0,1\n", 2},
        {"[Software]\n\"v\"=hex(x):01\n", 2},
        {"[Software]\n\"v\"=text\n", 2},
        {"[Software]\n\"v\" =hex:\n", 2},
        {"[Software]\n\"V\"=hex:\n\"v\"=hex:\n", 3},
        {"[Software]\n\n[SOFTWARE]\n", 3},
        {"[Software\\\\A]\n", 1},
        {"[Software\\]\n", 1},
        {"[Software\n", 1},
        {"[A%zz]\n", 1},
        {"[Software]\n\"tab\there\"=hex:\n", 2},
    };
    for (const Case& c : cases) {
        HiveDocument document = HiveDocument::NewHive();
        std::string error;
        EXPECT_FALSE(document.Parse(c.text, &error)) << c.text;
        // rfind with position 0 can match at the very start alone, so a result of 0 means that the
        // message begins with this text.
        EXPECT_EQ(error.rfind("line " + std::to_string(c.line) + ": ", 0), 0u)
            << c.text << " -> " << error;
        // The document held "Software" before the call. A failed Parse must leave neither the old
        // tree nor the lines it read before the damage.
        EXPECT_EQ(document, HiveDocument()) << c.text;
    }
}

TEST(HiveDocumentTest, KeyPathsAreLimitedInDepthAndNameLength) {
    // deep(1) is "Software" and deep(3) is "Software\k\k", so the argument is the number of
    // components.
    auto deep = [](size_t levels) {
        std::string path = "Software";
        for (size_t i = 1; i < levels; ++i) path += "\\k";
        return path;
    };
    HiveDocument document = HiveDocument::NewHive();
    EXPECT_EQ(document.CreateKey(deep(512)), 0);
    EXPECT_EQ(document.CreateKey(deep(513)), ENAMETOOLONG);
    EXPECT_EQ(document.CreateKey("Software\\" + std::string(255, 'n')), 0);
    EXPECT_EQ(document.CreateKey("Software\\" + std::string(256, 'n')), ENAMETOOLONG);
    // The limits are checked before the key is looked up, so the answer is ENAMETOOLONG and not
    // the ENOENT of a missing key.
    EXPECT_EQ(document.SetValue(deep(513), "v", kHiveTypeBinary, ""), ENAMETOOLONG);
    EXPECT_FALSE(document.HasKey(deep(513)));

    // A file that names such a key is refused at its line, before the tree
    // grows: a 16 KB key line would otherwise give 8,192 keys whose paths
    // fill 64 MB on the next write.
    for (const std::string& key : {deep(8192), "Software\\" + std::string(256, 'n')}) {
        std::string error;
        EXPECT_FALSE(document.Parse("[Software]\n[" + key + "]\n", &error));
        // Both limits share one message, so the 256-byte name is reported with the same opening
        // words as the deep path.
        EXPECT_EQ(error.rfind("line 2: the key path is deeper than 512 levels", 0), 0u) << error;
    }
}

TEST(HiveDocumentTest, NamesFoldCaseButKeepSpellingAndOrder) {
    HiveDocument document = HiveDocument::NewHive();
    ASSERT_EQ(document.CreateKey("SOFTWARE\\Zeta\\Inner"), 0);
    ASSERT_EQ(document.CreateKey("software\\alpha"), 0);
    ASSERT_EQ(document.CreateKey("Software\\Beta"), 0);
    // Subkeys come back sorted by folded name, not in order of creation: Zeta was made first and
    // is listed last.
    EXPECT_EQ(document.SubKeyNames("software"),
              (std::vector<std::string>{"alpha", "Beta", "Zeta"}));
    for (const char* name : {"Second", "first", "Third"}) {
        ASSERT_EQ(document.SetValue("software\\beta", name, kHiveTypeBinary, name), 0);
    }
    // Setting "FIRST" finds the value "first" and replaces its type and data where it stands, so
    // neither its spelling nor its place in the list changes.
    ASSERT_EQ(document.SetValue("SOFTWARE\\BETA", "FIRST", kHiveTypeDword, "\1\0\0\0"s), 0);
    EXPECT_EQ(document.ValueNames("Software\\Beta"),
              (std::vector<std::string>{"Second", "first", "Third"}));
    EXPECT_EQ(document.FindValue("Software\\Beta", "First")->type, kHiveTypeDword);
    // SetValue does not create missing keys; CreateKey has to come first.
    EXPECT_EQ(document.SetValue("Software\\Missing", "v", kHiveTypeBinary, ""), ENOENT);
    EXPECT_EQ(document.CreateKey("Software\\\\Gap"), EINVAL);
    ASSERT_EQ(document.DeleteKey("software\\ZETA"), 0);
    EXPECT_FALSE(document.HasKey("Software\\Zeta\\Inner"));
    EXPECT_EQ(document.SubKeyNames("Software"), (std::vector<std::string>{"alpha", "Beta"}));
}

TEST_F(RegistryHiveTest, NewHiveHoldsSoftwareAndWritesLand) {
    // There is no file yet, and the hive already answers as a new one that holds "Software".
    EXPECT_TRUE(Hive().KeyExists("software"));
    EXPECT_FALSE(Hive().KeyExists("Software\\App"));
    ASSERT_EQ(Hive().CreateKey("Software\\App"), 0);
    ASSERT_EQ(Hive().SetValue("Software\\App", "Count", kHiveTypeDword, "\x05\0\0\0"s), 0);

    HiveDocument onDisk;
    std::string error;
    ASSERT_TRUE(onDisk.Parse(ReadFile(Hive().FilePath()), &error)) << error;
    ASSERT_NE(onDisk.FindValue("Software\\App", "count"), nullptr);

    // A change made behind the object's back is seen on the next read.
    ASSERT_EQ(onDisk.SetValue("Software\\App", "Count", kHiveTypeDword, "\x07\0\0\0"s), 0);
    // Written beside the hive file and renamed over it, so the file gets another inode. The size
    // alone would not show the change, since only one digit of the number differs.
    WriteFileText(Hive().FilePath() + ".new", onDisk.ToText());
    ASSERT_EQ(std::rename((Hive().FilePath() + ".new").c_str(), Hive().FilePath().c_str()), 0);
    HiveValue value;
    ASSERT_TRUE(Hive().GetValue("Software\\App", "Count", &value));
    EXPECT_EQ(value.data, "\x07\0\0\0"s);
}

TEST_F(RegistryHiveTest, DamagedFileIsReportedAndNeverOverwritten) {
    const std::string damaged = "[Software]\n\"ok\"=hex:01\n\"bad\"=dword:xyz\n";
    WriteFileText(Hive().FilePath(), damaged);
    EXPECT_FALSE(Hive().KeyExists("Software"));
    EXPECT_EQ(Hive().Damage().rfind(Hive().FilePath() + ":3: ", 0), 0u) << Hive().Damage();
    EXPECT_EQ(Hive().SetValue("Software", "v", kHiveTypeBinary, "x"), EBADMSG);
    EXPECT_EQ(Hive().CreateKey("Software\\New"), EBADMSG);
    EXPECT_EQ(ReadFile(Hive().FilePath()), damaged);
}

TEST_F(RegistryHiveTest, ReadOnlyHiveRefusesChanges) {
    // Must come before the marker file is written, since afterwards this call would fail as well.
    ASSERT_EQ(Hive().CreateKey("Software\\App"), 0);
    WriteFileText(m_folder + "/read-only", "");
    EXPECT_TRUE(Hive().IsReadOnly());
    // The key exists, so the call would change nothing, yet it still has to report EROFS.
    EXPECT_EQ(Hive().CreateKey("Software\\App"), EROFS);
    EXPECT_EQ(Hive().SetValue("Software\\App", "v", kHiveTypeBinary, ""), EROFS);
    EXPECT_TRUE(Hive().KeyExists("Software\\App"));
}

TEST_F(RegistryHiveTest, AChangeRereadsAFileWhoseStampDidNotMove) {
    // Another process rewrites the file in place within one tick of a coarse
    // file-system clock: the object's stamp still matches the file. The
    // cached tree must not be written back over the other value.
    const std::string path = m_folder + "/hive.txt";
    RegistryHive hive(m_folder);
    WriteFileText(path, "[Software]\n\"v\"=dword:00000001\n");
    HiveValue value;
    ASSERT_TRUE(hive.GetValue("Software", "v", &value));
    // Same length and same inode as the first text, so the times are what could still differ; the
    // next line copies those into the stamp.
    WriteFileText(path, "[Software]\n\"v\"=dword:00000002\n");
    RegistryHiveTestPeer::TakeStampOfTheFile(hive);
    // This read has to return the old 1. If it returned 2, the hive would have noticed the rewrite
    // and the rest of the test would prove nothing.
    ASSERT_TRUE(hive.GetValue("Software", "v", &value));
    ASSERT_EQ(value.data, "\x01\0\0\0"s) << "the stand-in for coarse times failed";

    ASSERT_EQ(hive.SetValue("Software", "w", kHiveTypeBinary, "x"), 0);
    HiveDocument onDisk;
    std::string error;
    ASSERT_TRUE(onDisk.Parse(ReadFile(path), &error)) << error;
    ASSERT_NE(onDisk.FindValue("Software", "v"), nullptr);
    // Value 2 shows that the change started from the file. Had it started from the cached tree, 1
    // would be back beside the new "w".
    EXPECT_EQ(onDisk.FindValue("Software", "v")->data, "\x02\0\0\0"s);
    EXPECT_NE(onDisk.FindValue("Software", "w"), nullptr);
}

TEST_F(RegistryHiveTest, TheUserHiveIsPrivateAndStaysPutAcrossWorkingFolders) {
    const char* names[] = {"VERBATRIX_USER_HIVE", "XDG_CONFIG_HOME", "HOME"};
    std::string saved[3];
    bool had[3];
    // The environment belongs to the whole process. The had flags keep a variable that was not set
    // apart from one set to an empty text.
    for (int i = 0; i < 3; ++i) {
        const char* value = std::getenv(names[i]);
        had[i] = value != nullptr;
        if (had[i]) saved[i] = value;
    }
    const std::string previous = std::filesystem::current_path();
    ::unsetenv("VERBATRIX_USER_HIVE");
    ::setenv("XDG_CONFIG_HOME", "relative/config", 1);  // ignored
    ::setenv("HOME", (m_folder + "/home/").c_str(), 1);
    const std::string expected = m_folder + "/home/.config/verbatrix";
    // With a relative folder in XDG_CONFIG_HOME, the answer must come from HOME and must not
    // change with the working folder.
    for (const char* folder : {"/", "/tmp"}) {
        std::filesystem::current_path(folder);
        EXPECT_EQ(RegistryHive::FolderOf(HiveRoot::kCurrentUser), expected) << folder;
    }
    ASSERT_EQ(RegistryHive::Of(HiveRoot::kCurrentUser).CreateKey("Software\\App"), 0);
    std::filesystem::current_path(previous);
    struct stat info;
    ASSERT_EQ(::stat((expected + "/hive.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_FALSE(std::filesystem::exists("relative"));

    ::setenv("XDG_CONFIG_HOME", (m_folder + "/xdg/").c_str(), 1);
    EXPECT_EQ(RegistryHive::FolderOf(HiveRoot::kCurrentUser), m_folder + "/xdg/verbatrix");

    ASSERT_EQ(Hive().CreateKey("Software\\App"), 0);  // not the user's: 0644
    ASSERT_EQ(::stat(Hive().FilePath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    for (int i = 0; i < 3; ++i) {
        had[i] ? ::setenv(names[i], saved[i].c_str(), 1) : ::unsetenv(names[i]);
    }
}

TEST_F(RegistryHiveTest, WithoutAHomeFolderTheUserHiveRefusesChanges) {
    // A user without HOME and without an account entry; only root can
    // become one.
    uid_t stranger = 54321;
    while (::getpwuid(stranger) != nullptr) ++stranger;
    // setuid to a foreign id needs root, so other users skip the test.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to take a user id without an entry";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // Giving up root cannot be undone, so it happens in a child, which also keeps the removed
    // variables out of the other tests. The child reports through _exit instead of assertions, and
    // the codes 10 to 14 tell which step failed.
    if (child == 0) {
        ::unsetenv("VERBATRIX_USER_HIVE");
        ::unsetenv("XDG_CONFIG_HOME");
        ::unsetenv("HOME");
        if (::setuid(stranger) != 0) _exit(10);
        if (!RegistryHive::FolderOf(HiveRoot::kCurrentUser).empty()) _exit(11);
        RegistryHive& hive = RegistryHive::Of(HiveRoot::kCurrentUser);
        if (hive.CreateKey("Software\\App") != ENOENT) _exit(12);
        if (hive.KeyExists("Software")) _exit(13);
        if (hive.Damage().find("HOME") == std::string::npos) _exit(14);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(RegistryHiveTest, ConcurrentProcessesLoseNoWriteAndReadersSeeWholeFiles) {
    constexpr int kPerWriter = 500;
    ASSERT_EQ(Hive().CreateKey("Software\\Shared"), 0);
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        // Each child builds its own hive object, so the two writers have separate caches and meet
        // only at the files in the folder.
        writers[w] = ::fork();
        ASSERT_GE(writers[w], 0);
        if (writers[w] == 0) {
            RegistryHive hive(m_folder);
            for (int i = 0; i < kPerWriter; ++i) {
                // Names such as "W0_17" and "W1_17" never collide, so an overwritten change shows
                // up as a missing name in the final count of 1000.
                const std::string name = "W" + std::to_string(w) + "_" + std::to_string(i);
                if (hive.SetValue("Software\\Shared", name, kHiveTypeBinary, name) != 0) _exit(1);
            }
            _exit(0);
        }
    }
    // Read the raw file while the writers run: every version must parse.
    size_t seen = 0;
    bool running[2] = {true, true};
    int statuses[2] = {0, 0};
    while (running[0] || running[1]) {
        HiveDocument document;
        std::string error;
        ASSERT_TRUE(document.Parse(ReadFile(Hive().FilePath()), &error)) << error;
        const size_t count = document.ValueNames("Software\\Shared").size();
        // The writers only add values, so a smaller count would mean that an older tree was
        // written back over a newer one.
        EXPECT_GE(count, seen);
        seen = count;
        ::usleep(1000);
        for (int w = 0; w < 2; ++w) {
            // With WNOHANG the call returns 0 while the child still runs. The running flag keeps a
            // child that has been collected from being waited for again.
            if (running[w] && ::waitpid(writers[w], &statuses[w], WNOHANG) == writers[w]) {
                running[w] = false;
            }
        }
    }
    for (const int status : statuses) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(Hive().ValueNames("Software\\Shared").size(), 2u * kPerWriter);
}

TEST_F(RegistryHiveTest, ThreadsOfOneProcessShareAHive) {
    constexpr int kThreads = 4, kPerThread = 50;
    ASSERT_EQ(Hive().CreateKey("Software\\Threads"), 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value because the loop changes it; the other captures
        // outlive the threads, which are joined below.
        threads.emplace_back([&, t] {
            RegistryHive& hive = Hive();
            for (int i = 0; i < kPerThread; ++i) {
                const std::string name = std::to_string(t) + "_" + std::to_string(i);
                EXPECT_EQ(hive.SetValue("Software\\Threads", name, kHiveTypeBinary, name), 0);
                HiveValue value;
                // Reads back its own value while other threads change the same hive.
                EXPECT_TRUE(hive.GetValue("Software\\Threads", name, &value));
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(Hive().ValueNames("Software\\Threads").size(), size_t{kThreads * kPerThread});
}

}  // namespace
}  // namespace platform
