/*
 * Runs the log manager against real files in a temporary folder, a captured debugger sink and a
 * recording event reporter. The fixture tests each use a manager of their own, so sink switches
 * and thresholds start from the defaults. The tests at the end use the global manager, whose
 * settings outlive a test; they therefore put back what they change. Log files are read back from
 * disk and compared as narrowed text.
 */
#include "mt/libraries/mtbase/log_manager.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "mt/libraries/mtbase/filespace/file_space_registry.h"
#include "mt/libraries/mtbase/mt_exception.h"
#include "mt/libraries/mtbase/streams/xfile_error.h"
#include "mt/libraries/mtbase/testing/stream_test_util.h"
#include "platform/debug_sink.h"

namespace MTBase {
namespace {

struct Event {
    int32_t type;
    std::vector<std::string> strings;
};
// Global because the reporter is a plain function pointer and cannot carry an object. Tests that
// record events empty it first, through SetUp or by hand.
std::vector<Event> g_events;

void RecordEvent(int32_t type, const std::vector<std::string>& strings) {
    g_events.push_back({type, strings});
}

// The log file's bytes as text, each UTF-16 unit narrowed (the tests log
// ASCII only); fails the test on an odd length.
std::string ReadLogFile(const std::string& path) {
    const std::string bytes = testing::ReadFileBytes(path);
    EXPECT_EQ(bytes.size() % 2, 0u);
    std::string text;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        // A high byte other than zero would mean non-ASCII text or swapped bytes, which narrowing
        // would otherwise hide.
        EXPECT_EQ(bytes[i + 1], '\0');
        text.push_back(bytes[i]);
    }
    return text;
}

class LogManagerTest : public ::testing::Test {
  protected:
    void SetUp() override { g_events.clear(); }

    // Makes `leaf` the log file and switches the file sink on.
    std::string StartLogFile(const std::string& leaf) {
        const std::string path = folder_.Path(leaf);
        manager_.OpenLog(CXFileSpaceRegistry::Global().Create(0, path.c_str(), true, 0));
        manager_.SetFileSinkOn(true);
        return path;
    }

    testing::TempDir folder_;
    // Members are destroyed in reverse order, so the manager releases its log file before folder_
    // goes.
    CLogManager manager_;
    platform::DebugSinkCapture capture_;
};

TEST_F(LogManagerTest, KindsAndThreshold) {
    // The starting threshold is 1, so kinds 2 and 3 return 0 and leave the capture empty.
    EXPECT_EQ(manager_.LogA(2, "warning %d", 1), 0);
    EXPECT_EQ(manager_.LogW(3, u"information"), 0);
    EXPECT_EQ(capture_.Text(), "");

    // The count is that of the formatted text, line feed included: "error 7\n" has 8 characters.
    EXPECT_EQ(manager_.LogA(1, "error %d\n", 7), 8);
    EXPECT_EQ(manager_.LogW(0, u"unmarked %s", u"text"), 13);
    EXPECT_EQ(manager_.LogA(-4, "negative"), 8);
    EXPECT_EQ(capture_.Text(), "error 7\nunmarked textnegative");

    manager_.SetLevelThreshold(3);
    EXPECT_EQ(manager_.LogA(2, "w"), 1);
    EXPECT_EQ(manager_.LogW(3, u"i"), 1);
    EXPECT_EQ(manager_.LogA(4, "dropped"), 0);

    EXPECT_EQ(manager_.LogA(1, "%s", ""), 0);  // empty message
    manager_.SetDebuggerSinkOn(false);
    EXPECT_EQ(manager_.LogA(1, "no sink"), 0);
    EXPECT_EQ(capture_.Text(), "error 7\nunmarked textnegativewi");
}

TEST_F(LogManagerTest, LongMessagesAreFormattedWhole) {
    // 70002 characters with the brackets, too long for the 1024-byte buffer and for the 4096,
    // 16384 and 65536 steps after it.
    const std::string long_text(70000, 'x');
    EXPECT_EQ(manager_.LogA(1, "<%s>", long_text.c_str()), 70002);
    EXPECT_EQ(capture_.Text(), "<" + long_text + ">");
}

TEST_F(LogManagerTest, OutsideTextIsNeverAFormat) {
    manager_.SetLevelThreshold(2);
    // If the argument were formatted a second time, its %d and %s would read arguments that do not
    // exist.
    manager_.LogA(1, "%s", "100%d %s");
    manager_.LogW(1, u"%s", u"%s%n");
    EXPECT_EQ(capture_.Text(), "100%d %s%s%n");
}

TEST_F(LogManagerTest, FileLinesCarryTimeTagAndContinuations) {
    const std::string path = StartLogFile("trace.log");
    manager_.SetDebuggerSinkOn(false);
    manager_.LogA(1, "first  \nsecond  \n  last  ");
    manager_.LogW(0, u"wide\n");
    manager_.LogA(3, "dropped");

    const std::string text = ReadLogFile(path);
    const std::string time = R"([A-Z][a-z]{2} [A-Z][a-z]{2} \d\d \d\d:\d\d:\d\d \d{4})";
    // Three blanks stand before "E:", two from the line layout and one from the 8-bit tag. The
    // UTF-16 tag has its blanks behind it, so only two precede "-:".
    EXPECT_TRUE(std::regex_match(
        text, std::regex("log created\r\n" + time + "   E:first  \r\n    second  \r\n    last\r\n" +
                         time + "  -:  wide\r\n")))
        << text;
    // The marker's 13 units are not counted; the rest take two bytes each.
    EXPECT_EQ(manager_.GetBytesWritten(), (text.size() - 13) * 2);
}

TEST_F(LogManagerTest, OpenLogAppendsToAnExistingFile) {
    // Ten bytes are the five units of "old" and its CR LF; with the marker's 13 they make the 18
    // compared below.
    testing::WriteFileBytes(folder_.Path("old.log"), std::string("o\0l\0d\0\r\0\n\0", 10));
    manager_.OpenLog(
        CXFileSpaceRegistry::Global().Open(0, folder_.Path("old.log").c_str(), false, 0, false, 0));
    manager_.SetFileSinkOn(true);
    manager_.LogA(1, "new");
    const std::string text = ReadLogFile(folder_.Path("old.log"));
    EXPECT_EQ(text.substr(0, 18), "old\r\nlog created\r\n");
    EXPECT_EQ(text.substr(text.size() - 8), " E:new\r\n");
}

TEST_F(LogManagerTest, RotationLeavesTheFullFileAndContinuesInADatedOne) {
    const std::string path = StartLogFile("trace.log");
    manager_.SetDebuggerSinkOn(false);
    // A line takes 24 + 2 + 3 + 1000 + 2 = 1031 units, or 2062 bytes, so the 2035th passes 4194304
    // and 3000 rounds are enough.
    const std::string message(1000, 'm');
    uintmax_t fullSize = 0;
    for (int i = 0; i < 3000 && fullSize == 0; ++i) {
        const uint32_t before = manager_.GetBytesWritten();
        manager_.LogA(1, "%s", message.c_str());
        // The counter falls only when a rotation resets it, so this is the moment to note the
        // final size of the old file.
        if (manager_.GetBytesWritten() < before) fullSize = std::filesystem::file_size(path);
    }
    ASSERT_GT(fullSize, CLogManager::kRotateAfterBytes);

    manager_.LogA(1, "after rotation");
    // An unchanged size shows that the later message went elsewhere.
    EXPECT_EQ(std::filesystem::file_size(path), fullSize);

    std::vector<std::string> rotated;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.Path(""))) {
        const std::string leaf = entry.path().filename().string();
        if (leaf != "trace.log") rotated.push_back(leaf);
    }
    // Exactly one other file means that rotation happened once and that the single message after
    // it did not trigger another.
    ASSERT_EQ(rotated.size(), 1u);
    EXPECT_TRUE(std::regex_match(rotated[0], std::regex(R"(trace_\d{4}-\d{1,2}-\d{1,2}_)"
                                                        R"(\d{1,2}-\d{1,2}-\d{1,2}-\d{1,3}\.log)")))
        << rotated[0];
    const std::string text = ReadLogFile(folder_.Path(rotated[0]));
    EXPECT_EQ(text.substr(0, 13), "log created\r\n");
    EXPECT_EQ(text.substr(text.size() - 19), " E:after rotation\r\n");
}

TEST_F(LogManagerTest, EventLogPiecesAndTypes) {
    manager_.SetEventReporter(&RecordEvent);
    manager_.SetEventLogSinkOn(true);
    manager_.SetDebuggerSinkOn(false);
    // High enough to let kind 9 through below.
    manager_.SetLevelThreshold(100);

    manager_.LogA(1, "%s", std::string(16383, 'a').c_str());
    manager_.LogW(1, u"%s", std::u16string(16384, u'b').c_str());
    // 32773 / 16384 + 1 = 3 pieces, the last holding the 5 characters left over.
    manager_.LogA(1, "%s", std::string(16384 * 2 + 5, 'c').c_str());
    ASSERT_EQ(g_events.size(), 3u);
    EXPECT_EQ(g_events[0].strings.size(), 1u);
    ASSERT_EQ(g_events[1].strings.size(), 2u);
    EXPECT_EQ(g_events[1].strings[0], std::string(16384, 'b'));
    EXPECT_EQ(g_events[1].strings[1], "");
    ASSERT_EQ(g_events[2].strings.size(), 3u);
    EXPECT_EQ(g_events[2].strings[2], "ccccc");

    g_events.clear();
    for (int32_t kind : {1, 2, 3, 0, 9}) manager_.LogA(kind, "k");
    std::vector<int32_t> types;
    for (const Event& e : g_events) types.push_back(e.type);
    // Kinds 0 and 3 share type 4, and the unknown kind 9 falls to type 1.
    EXPECT_EQ(types, (std::vector<int32_t>{1, 2, 4, 4, 1}));

    // 8-bit text is Windows-1252, reported as UTF-8.
    g_events.clear();
    // In Windows-1252 byte 80 is the euro sign, U+20AC, and E9 is U+00E9; they become three and
    // two bytes in UTF-8.
    manager_.LogA(1, "\x80 caf\xE9");
    EXPECT_EQ(g_events.at(0).strings.at(0), "\xE2\x82\xAC caf\xC3\xA9");
}

TEST_F(LogManagerTest, ConsoleSinkPrintsUtf8) {
    manager_.SetConsoleSinkOn(true);
    ::testing::internal::CaptureStdout();
    manager_.LogA(1, "caf\xE9\n");
    manager_.LogW(1, u"\u00FCber\n");
    // The literal is split because "b" and "e" are hex digits and would be read as part of the
    // \xBC escape.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "caf\xC3\xA9\n\xC3\xBC"
              "ber\n");
}

TEST(GlobalLogManager, ExceptionsLogThroughTheManagerOnce) {
    CLogManager& global = CLogManager::Global();
    CLogManager::TakeOverLogEntry();  // in case another test replaced the handler
    g_events.clear();
    global.SetEventReporter(&RecordEvent);
    global.SetEventLogSinkOn(true);
    {
        platform::DebugSinkCapture capture;
        try {
            // Nothing is logged explicitly here: building the exception sends the message through
            // the log entry handler to the global manager.
            MTThrowXFileError(kMTErrorInputOutput, "disk gone", 42);
        } catch (const CMTXFileException& e) {
            CMTXFileException copy = e;  // copies do not log
            (void)copy;
        }
        EXPECT_EQ(capture.Text(), "Exception Thrown in xfile(42):  code=11001: disk gone\n");
    }
    // One event despite the copy made in the catch block.
    ASSERT_EQ(g_events.size(), 1u);
    EXPECT_EQ(g_events[0].type, 1);
    // The global manager lives on, so later tests must not find the recorder still attached.
    global.SetEventLogSinkOn(false);
    global.SetEventReporter(nullptr);
}

TEST(GlobalLogManager, AFailingLogFileDoesNotLogIntoItself) {
    testing::TempDir folder;
    const std::string path = folder.Path("full.log");
    CLogManager& global = CLogManager::Global();
    CLogManager::TakeOverLogEntry();
    global.OpenLog(CXFileSpaceRegistry::Global().Create(0, path.c_str(), true, 0));
    global.SetFileSinkOn(true);
    global.SetDebuggerSinkOn(false);

    // Writes past the present size now fail (EFBIG) instead of raising a
    // signal.
    struct rlimit saved;
    ::getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit limit = saved;
    // The limit equals the file's present size, so the marker is already on disk and the next byte
    // fails. Only the soft limit is lowered, which lets the test raise it again afterwards.
    limit.rlim_cur = std::filesystem::file_size(path);
    ::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);

    platform::DebugSinkCapture capture;
    global.SetDebuggerSinkOn(true);
    // The return value is the message length even though the file did not get the line.
    EXPECT_EQ(global.LogA(1, "lost"), 4);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    global.SetFileSinkOn(false);

    // The write failure reached the debugger once, and the message after it.
    const std::string text = capture.Text();
    // rfind with position 0 tests for a prefix: the failure must come before "lost", as the file
    // sink runs ahead of the debugger.
    EXPECT_EQ(text.rfind("Exception Thrown in xfile("), 0u) << text;
    EXPECT_NE(text.find("code=11001: File write failed : " + path + "\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 4), "lost");
    // The file holds the marker alone, so no part of the failed line was written.
    EXPECT_EQ(ReadLogFile(path), "log created\r\n");
}

TEST(GlobalLogManager, WarningFunctionsAndTrace) {
    CLogManager& global = CLogManager::Global();
    platform::DebugSinkCapture capture;
    // These functions log with kind 2, which the threshold of 1 drops.
    MTLogWarningLineA("dropped below the threshold");
    EXPECT_EQ(capture.Text(), "");

    global.SetLevelThreshold(2);
    MTLogWarningLineA("50% %s");
    MTLogWarningTextA("a");
    MTLogWarningLineW(u"w");
    MTLogWarningTextW(u"\u20AC");
    global.SetLevelThreshold(1);
    // Only the Line forms add a line feed, so "a" and "w" share a line. The percent signs come
    // through as typed.
    EXPECT_EQ(capture.Text(), "50% %s\naw\n\xE2\x82\xAC");

    capture.Clear();
    MTDebugTrace("value %d \t\r\n ", 5);
    EXPECT_EQ(capture.Text(), "value 5\r\n");
    capture.Clear();
    MTDebugTrace("%s", std::string(5000, 'z').c_str());
    // 5000 characters are cut to 4093, and the CR LF is added after the cut, so it is not lost.
    EXPECT_EQ(capture.Text(), std::string(4093, 'z') + "\r\n");
}

}  // namespace
}  // namespace MTBase
