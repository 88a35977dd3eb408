/*
 * Checks the exact XML of a sentence span, its round trip at the 32-bit limits, and reading when
 * fields are missing or damaged.
 */
#include "comserver/common/records/sentence_span.h"

#include <gtest/gtest.h>

namespace comserver {
namespace {

TEST(SentenceSpanTest, WritesAndReadsItsFourFields) {
    const SentenceSpan span{2, 5, 17, 1};
    EXPECT_EQ(span.ToXml(),
              u"<Sentence><OrigStartWS>2</OrigStartWS>\n<Start>5</Start>\n<Length>17</Length>\n"
              u"<OrigEndWS>1</OrigEndWS>\n</Sentence>\n");
    for (const SentenceSpan& original :
         {span, SentenceSpan{}, SentenceSpan{-1, 2147483647, -2147483647 - 1, 0}}) {
        // Nines differ from every expected value, so a field that FromXml left alone would show.
        SentenceSpan read{9, 9, 9, 9};
        read.FromXml(original.ToXml());
        EXPECT_EQ(read, original);
    }
}

TEST(SentenceSpanTest, MissingOrDamagedFieldsReadAsZero) {
    SentenceSpan span{9, 9, 9, 9};
    span.FromXml(
        u"<Translation>x</Translation><Start>12</Start><Length>abc</Length>"
        u"<OrigEndWS>3");
    // In order: absent, read, not a number, never closed.
    EXPECT_EQ(span, (SentenceSpan{0, 12, 0, 0}));
}

}  // namespace
}  // namespace comserver
