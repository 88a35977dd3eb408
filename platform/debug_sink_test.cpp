/*
 * Checks that a capture gathers both text overloads in call order, with UTF-16 converted to UTF-8,
 * and that clearing empties it.
 */
#include "platform/debug_sink.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(DebugSink, CaptureCollectsNarrowAndWideText) {
    DebugSinkCapture capture;
    DebugSinkWrite(std::string_view("abc "));
    DebugSinkWrite(std::u16string_view(u"\u00e4\u20ac\U0001F600"));
    EXPECT_EQ(capture.Text(), "abc \xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80");
    capture.Clear();
    EXPECT_EQ(capture.Text(), "");
}

}  // namespace
}  // namespace platform
