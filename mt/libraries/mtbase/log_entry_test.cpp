/*
 * Checks that messages go to the debug sink, then to an installed handler, then to the sink again.
 */
#include "mt/libraries/mtbase/log_entry.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/debug_sink.h"

namespace MTBase {
namespace {

std::u16string g_seen;
int g_kind = 0;

void Record(int kind, std::u16string_view message) {
    g_kind = kind;
    // Copies the text, since the view need not outlive the call.
    g_seen = message;
}

TEST(LogEntry, DefaultGoesToDebugSinkAndHandlerTakesOver) {
    platform::DebugSinkCapture capture;
    MTLogEntryA(1, "caf\xE9\n");
    // The byte E9 becomes U+00E9, which the capture returns as UTF-8 C3 A9.
    EXPECT_EQ(capture.Text(), "caf\xC3\xA9\n");

    const MTLogEntryHandler previous = MTSetLogEntryHandler(&Record);
    MTLogEntryW(2, u"taken over");
    EXPECT_EQ(g_kind, 2);
    EXPECT_EQ(g_seen, u"taken over");
    EXPECT_EQ(MTSetLogEntryHandler(nullptr), &Record);

    capture.Clear();
    MTLogEntryW(3, u"back");
    EXPECT_EQ(capture.Text(), "back");
    MTSetLogEntryHandler(previous);
}

}  // namespace
}  // namespace MTBase
