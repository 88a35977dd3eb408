/*
 * Checks the codes, texts and log output of the exception family. The fixture swaps in a log
 * handler that appends to one global list, so a test can build, copy or throw an exception and
 * then count the lines it caused. The last test uses no fixture and follows a line through the
 * default handler to the debug sink instead.
 */
#include "mt/libraries/mtbase/mt_exception.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mt/libraries/mtbase/log_entry.h"
#include "platform/debug_sink.h"

namespace MTBase {
namespace {

std::u16string Text(const CUniStr& s) {
    return std::u16string(s.GetText(), s.GetLength());
}

struct LogLine {
    int kind;
    std::u16string text;
};
// Global because the handler is a plain function with no context argument; SetUp clears it so that
// lines of an earlier test are not counted.
std::vector<LogLine> g_lines;

void Record(int kind, std::u16string_view message) {
    // Copies the text, since a view does not own its characters and the tests read them after the
    // log call has returned.
    g_lines.push_back({kind, std::u16string(message)});
}

// Collects what the exceptions log while a test runs.
class ExceptionLogTest : public testing::Test {
  protected:
    void SetUp() override {
        g_lines.clear();
        m_previous = MTSetLogEntryHandler(&Record);
    }
    // Puts the earlier handler back, without which later tests would go on logging into g_lines.
    void TearDown() override { MTSetLogEntryHandler(m_previous); }

  private:
    MTLogEntryHandler m_previous = nullptr;
};

TEST_F(ExceptionLogTest, FixedCodesAndMessages) {
    const CMTException base;
    const CMemoryError memory;
    EXPECT_EQ(base.GetCode(), 1002);
    EXPECT_EQ(Text(base.GetMessage()), u"Base Exception");
    EXPECT_EQ(memory.GetCode(), 1001);
    EXPECT_EQ(Text(memory.GetMessage()), u"Out of memory");
    // Reading through the base type shows that the override is reached by virtual dispatch.
    const CMTException& asBase = memory;
    EXPECT_EQ(asBase.GetCode(), 1001);
    EXPECT_TRUE(g_lines.empty());
}

TEST_F(ExceptionLogTest, SimpleExceptionLogsOnceWithItsFields) {
    try {
        throw CMTXFileException(kMTErrorFileNotFound, u"File not found : a.txt", "xfile", 42);
    } catch (const CMTException& e) {
        EXPECT_EQ(e.GetCode(), 11002);
        EXPECT_EQ(Text(e.GetMessage()), u"File not found : a.txt");
        const auto& simple = dynamic_cast<const CMTSimpleException&>(e);
        EXPECT_EQ(simple.GetErrorCode(), 11002);
        EXPECT_EQ(Text(simple.GetSourceFile()), u"xfile");
        EXPECT_EQ(simple.GetLine(), 42);
        EXPECT_NE(dynamic_cast<const CMTXFileException*>(&e), nullptr);
    }
    ASSERT_EQ(g_lines.size(), 1u);
    EXPECT_EQ(g_lines[0].kind, 1);
    EXPECT_EQ(g_lines[0].text,
              u"Exception Thrown in xfile(42):  code=11002: File not found : a.txt\n");
}

TEST_F(ExceptionLogTest, EmptyFieldsLeaveNothingAfterTheColon) {
    // A null module name becomes an empty string, so the line reads "in (7)" with nothing before
    // the bracket.
    const CMTSimpleException empty(10009, CUniStr(), nullptr, 7);
    EXPECT_EQ(Text(empty.GetMessage()), u"");
    EXPECT_EQ(Text(empty.GetSourceFile()), u"");
    ASSERT_EQ(g_lines.size(), 1u);
    EXPECT_EQ(g_lines[0].text, u"Exception Thrown in (7):  code=10009: \n");
}

TEST_F(ExceptionLogTest, CopiesDoNotLogAgain) {
    const CMTSimpleException first(10002, u"illegal operation", "mtstr", 1);
    const CMTSimpleException copy(first);
    CMTMemoryException memory(kMTErrorMemoryStream, u"Out of memory!", "xfile", 2);
    // This is copy construction despite the equals sign, so it uses the implicit copy constructor
    // and does not log.
    CMTMemoryException assigned = memory;
    try {
        throw assigned;
    } catch (const CMTSimpleException& e) {
        EXPECT_EQ(e.GetCode(), 10008);
        EXPECT_EQ(e.GetLine(), 2);
    }
    EXPECT_EQ(copy.GetCode(), 10002);
    EXPECT_EQ(Text(copy.GetMessage()), u"illegal operation");
    // Only first and memory were built from fields, giving two lines; copy, assigned and the
    // thrown object are copies.
    EXPECT_EQ(g_lines.size(), 2u);
}

TEST_F(ExceptionLogTest, UnloggedKindLogsNothing) {
    try {
        // The handler for CMTSimpleException comes first on purpose: the two classes are siblings
        // under CMTException, so it must be passed over.
        throw CMTUnloggedException(kMTErrorSubcomponent, u"quiet", "mtprocess", 3);
    } catch (const CMTSimpleException&) {
        FAIL() << "an unlogged exception is no simple exception";
    } catch (const CMTUnloggedException& e) {
        EXPECT_EQ(e.GetCode(), 15601);
        EXPECT_EQ(e.GetErrorCode(), 15601);
        EXPECT_EQ(Text(e.GetMessage()), u"quiet");
        EXPECT_EQ(Text(e.GetSourceFile()), u"mtprocess");
        EXPECT_EQ(e.GetLine(), 3);
    }
    EXPECT_TRUE(g_lines.empty());
}

TEST(ExceptionLog, ReachesTheDebugSinkByDefault) {
    platform::DebugSinkCapture capture;
    const CMTSubcomponentException e(kMTErrorSubcomponent, u"caf\u00E9", "log", 9);
    // The single UTF-16 unit 00E9 comes out as the two UTF-8 bytes C3 A9.
    EXPECT_EQ(capture.Text(), "Exception Thrown in log(9):  code=15601: caf\xC3\xA9\n");
}

}  // namespace
}  // namespace MTBase
