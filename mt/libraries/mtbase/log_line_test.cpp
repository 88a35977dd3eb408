/*
 * Checks the line builder, tags, time text, event pieces and rotated names against literal
 * results. Everything here works on values in memory and needs neither a log manager nor a file.
 * The time test also changes the time zone of the whole process and leaves it at UTC.
 */
#include "mt/libraries/mtbase/log_line.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace MTBase {
namespace {

constexpr std::u16string_view kTime = u"Wed Jan 02 02:03:55 1980";

TEST(LogLine, SegmentsTrimmingAndContinuations) {
    struct Case {
        std::u16string_view message;
        std::u16string_view body;  // what follows time, blanks and tag
    };
    // In the fourth case "first " and "second  " keep their trailing blanks because a line feed
    // ends them, while "  third  " is trimmed as the last part. In "a\n   " nothing is left after
    // trimming, so no continuation starts.
    const Case cases[] = {
        {u"plain", u"plain\r\n"},
        {u"  padded  ", u"padded\r\n"},
        {u"ends in a feed\n", u"ends in a feed\r\n"},
        {u"first \nsecond  \n  third  ", u"first \r\n    second  \r\n    third\r\n"},
        {u"a\n\nb", u"a\r\n    \r\n    b\r\n"},
        {u"a\n   ", u"a\r\n"},
        {u"\nafter", u"\r\n    after\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MTBuildLogLine(kTime, u"-:  ", c.message),
                  std::u16string(kTime) + u"  -:  " + std::u16string(c.body))
            << std::string(c.message.begin(), c.message.end());
    }
}

TEST(LogLine, TagsOfEachKind) {
    EXPECT_EQ(MTLogTag(1, false), u" E:");
    EXPECT_EQ(MTLogTag(2, false), u" W:");
    EXPECT_EQ(MTLogTag(3, false), u" I:");
    EXPECT_EQ(MTLogTag(0, false), u" -:");
    EXPECT_EQ(MTLogTag(1, true), u"E:  ");
    EXPECT_EQ(MTLogTag(3, true), u"I:  ");
    EXPECT_EQ(MTLogTag(-7, true), u"-:  ");
    EXPECT_EQ(MTLogTag(99, true), u"-:  ");
}

TEST(LogLine, TimeTextHasTheFixedWidthForm) {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    // 1980-01-02 02:03:55 UTC
    EXPECT_EQ(MTLogTimeText(315626635), u"Wed Jan 02 02:03:55 1980");
    EXPECT_EQ(MTLogTimeText(1204726029), u"Wed Mar 05 14:07:09 2008");
}

TEST(LogLine, EventTextIsCutIntoPiecesOf16384) {
    // One character below the piece size, the longest text that stays whole; empty text also gives
    // one piece, not none.
    const std::string at_limit(16383, 'a');
    EXPECT_EQ(MTSplitEventText<char>(at_limit).size(), 1u);
    EXPECT_EQ(MTSplitEventText<char>("").size(), 1u);

    const std::u16string exact(16384, u'b');
    auto pieces = MTSplitEventText<char16_t>(exact);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].size(), 16384u);
    EXPECT_TRUE(pieces[1].empty());

    // 40000 / 16384 + 1 = 3 pieces of 16384, 16384 and 7232 characters. The X at index 16384 must
    // open the second, which shows that no character is lost or repeated at the cut.
    std::string longer(40000, 'c');
    longer[16384] = 'X';
    auto three = MTSplitEventText<char>(longer);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[1].front(), 'X');
    EXPECT_EQ(three[2].size(), 40000u - 2 * 16384);
}

TEST(LogLine, RotatedNamesCarryTheUtcMomentWithoutLeadingZeros) {
    std::tm utc{};
    utc.tm_year = 2008 - 1900;
    // Months count from 0, so 2 is March and prints as 3.
    utc.tm_mon = 2;
    utc.tm_mday = 5;
    utc.tm_hour = 14;
    utc.tm_min = 7;
    utc.tm_sec = 9;
    EXPECT_EQ(MTRotatedLogName("trace", "log", utc, 120), "trace_2008-3-5_14-7-9-120.log");
    EXPECT_EQ(MTRotatedLogName("/var/x/trace", "", utc, 0), "/var/x/trace_2008-3-5_14-7-9-0");
}

}  // namespace
}  // namespace MTBase
