/*
 * Checks aligned translation at two levels. The link arrays are first turned into the
 * correspondence directly, with no engine. The session tests then send pieces through an
 * EngineLock to the fake engine, whose control block sets the alignment, reply and result, and
 * compare both the XML reply and the calls the engine noted. The control block keeps its settings
 * between steps, so the order of the steps inside a test matters.
 */
#include <gtest/gtest.h>

#include "comserver/program/engine_holder.h"
#include "comserver/program/engine_lock.h"
#include "comserver/program/engine_session.h"
#include "comserver/program/testing/fake_engine_fixture.h"

namespace comserver {
namespace {

using testing::FakeEnginePath;
using testing::ParseOptions;
using testing::ResetFakeEngine;
using testing::ScratchFolder;
using testing::TakeFakeEngineCalls;

// The Correspondance element of shared entries 0..n-1 with these spans.
std::u16string CorrespondenceXml(const std::vector<WordSpan>& source,
                                 const std::vector<WordSpan>& target) {
    // Expected XML is written by the same ToXml as the reply, so these tests check the spans and
    // entries, not the element's format.
    Correspondence record;
    record.sharedEntries.resize(source.size());
    record.sourceWords = source;
    record.targetWords = target;
    return record.ToXml();
}

// Runs the arrays through BuildCorrespondence without a session, which allows indexes and spans
// that a working engine would not send.
TEST(AlignedTranslationTest, LinksBecomeTheCorrespondence) {
    struct Case {
        const char* name;
        std::vector<int32_t> source, target, links;
        size_t sourceLength, translationLength;
        std::vector<WordSpan> sourceWords, targetWords;
    };
    // Span lists hold start and length in turn, and links hold target index before source index.
    // Among the bad indexes, 7 lies past the four numbers and 3 is the last of them, so no length
    // follows it. Beyond the texts, target 0 + 8 exceeds 7 and source 8 + 2 exceeds 9. A length of
    // -2 reads as 4294967294 and fails the same check.
    const Case cases[] = {
        {"two target pieces of one source word",
         {0, 4, 0, 4},
         {5, 3, 12, 4},
         {0, 0, 2, 2},
         10,
         20,
         {{0, 4, 0, 0}},
         {{5, 11, 0, 0}}},
        {"a piece before the recorded one",
         {0, 4, 0, 4},
         {12, 4, 5, 3},
         {0, 0, 2, 2},
         10,
         20,
         {{0, 4, 0, 0}},
         {{5, 11, 0, 0}}},
        {"two words",
         {0, 3, 4, 5},
         {0, 2, 3, 4},
         {0, 0, 2, 2},
         9,
         7,
         {{0, 3, 0, 0}, {4, 5, 1, 0}},
         {{0, 2, 0, 0}, {3, 4, 1, 0}}},
        {"empty sides, odd tail and bad indexes",
         {0, 3, 0, 3},
         {0, 2, 0, 2},
         {-1, 0, 0, -1, 7, 0, 0, 3, 0},
         9,
         7,
         {},
         {}},
        {"spans beyond their texts", {0, 3, 8, 2}, {0, 8, 0, 2}, {0, 0, 2, 2}, 9, 7, {}, {}},
        {"a span ending at its text's end",
         {6, 3},
         {5, 2},
         {0, 0},
         9,
         7,
         {{6, 3, 0, 0}},
         {{5, 2, 0, 0}}},
        {"negative numbers", {-1, 3}, {0, -2}, {0, 0}, 9, 7, {}, {}},
        {"no links", {0, 3}, {0, 2}, {}, 9, 7, {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            BuildCorrespondence(c.source, c.target, c.links, c.sourceLength, c.translationLength),
            CorrespondenceXml(c.sourceWords, c.targetWords))
            << c.name;
    }
}

class AlignedSessionTest : public ::testing::Test {
  protected:
    // Translates one piece from English with the user dictionary "demo". The options are given
    // anew on each call, so a test can switch alignment on and off while the holder stays the
    // same.
    std::u16string Translate(const std::u16string& extraOptions, const std::u16string& piece) {
        EngineLock lock(m_holder, ParseOptions(u"<t:Option Name=\"SourceLanguage\">en</t:Option>"
                                               u"<t:Option Name=\"UDs_0\">demo</t:Option>" +
                                               extraOptions));
        // Drops the calls noted while the lock prepared the engine, so that what a test takes
        // afterwards comes from the translation alone.
        TakeFakeEngineCalls();
        return lock.TranslateText(piece);
    }

    // Must stay before m_holder: members are initialized in the order of declaration, and the
    // holder is given this folder's path.
    ScratchFolder m_install;
    EngineHolder m_holder{FakeEnginePath(), m_install.Path()};
};

// Walks one holder through plain, aligned, repeated and failing translations. Each step changes
// only the control fields it needs and inherits the others.
TEST_F(AlignedSessionTest, PiecesAreTranslatedWithTheirAlignment) {
    testing::AddUserDictionary(m_install, "demo", u"big house\tcasa grande\n");
    const std::u16string toSpanish = u"<t:Option Name=\"TranslationLanguage\">es</t:Option>";
    const std::u16string aligned = u"<t:Option Name=\"CorrespondingWord\">1</t:Option>";
    auto& control = ResetFakeEngine();
    {
        // Held only for the change: the engine takes the same mutex when it notes a call, so a
        // Translate inside this block would hang.
        std::lock_guard<std::mutex> lock(control.mutex);
        // Four numbers per link: target start and length, then source start and length. "a" is at
        // 3 in "ES:a" and at 0 in the source; the second link starts at 5 and at 2.
        control.alignment = {3, 1, 0, 1, 5, 4, 2, 4};  // "a", then the placeholder
    }
    // Without the flag: plain translation, whatever "BilingualText" says.
    EXPECT_EQ(Translate(toSpanish + u"<t:Option Name=\"BilingualText\">1</t:Option>", u"a&b"),
              u"<Translation>ES:a&amp;b</Translation>\n");
    EXPECT_EQ(TakeFakeEngineCalls(), std::vector<std::string>{"Translate a&b"});

    // With it: spans of the engine's texts, bounded by the escaped reply.
    EXPECT_EQ(Translate(toSpanish + aligned, u"a big house"),
              u"<Translation>ES:a casa grande</Translation>\n" +
                  CorrespondenceXml({{0, 1, 0, 0}, {2, 4, 1, 0}}, {{3, 1, 0, 0}, {5, 4, 1, 0}}));
    EXPECT_EQ(TakeFakeEngineCalls(),
              std::vector<std::string>{"TranslateWithAlignment a REPxxxxx0"});

    // Arrays too small are asked again once with the engine's counts.
    {
        std::lock_guard<std::mutex> lock(control.mutex);
        // Forty links are far more than a one-character text is given room for, which forces the
        // second call.
        control.alignment.assign(4 * 40, 0);
    }
    // The reply is left unchecked, since the point is that the engine is asked exactly twice.
    Translate(toSpanish + aligned, u"a");
    EXPECT_EQ(TakeFakeEngineCalls(),
              (std::vector<std::string>{"TranslateWithAlignment a", "TranslateWithAlignment a"}));

    // Failures: error replies of the family, with the piece.
    {
        std::lock_guard<std::mutex> lock(control.mutex);
        // Removes the long alignment, so the steps below are not mixed up with a lack of room.
        control.alignment.clear();
        control.translateResult = 116;
    }
    EXPECT_EQ(Translate(toSpanish + aligned, u"x<y"),
              u"<Errors>Error = 116.</Errors>\n<Translation>x&lt;y</Translation>\n");
    {
        std::lock_guard<std::mutex> lock(control.mutex);
        // Has to be reset, because a nonzero result is reported before the reply is compared with
        // the marker.
        control.translateResult = 0;
        control.translateReply = std::u16string(EngineGiveUpMarker);
    }
    EXPECT_EQ(Translate(toSpanish + aligned, u"x"),
              u"<Errors>Translation timed out</Errors>\n<Translation>x</Translation>\n");
    // No links: the translation alone.
    {
        std::lock_guard<std::mutex> lock(control.mutex);
        // Replaces the marker as the reply. The alignment is still empty from the earlier step, so
        // no correspondence follows the translation.
        control.translateReply = u"y";
    }
    EXPECT_EQ(Translate(toSpanish + aligned, u"x"), u"<Translation>y</Translation>\n");
}

// Covers both outcomes of the language check under the same options: a French piece skips the
// engine, an English one does not.
TEST_F(AlignedSessionTest, ABilingualPieceInTheTargetLanguageComesBackAsItIs) {
    ResetFakeEngine();
    const std::u16string options =
        u"<t:Option Name=\"TranslationLanguage\">fr</t:Option>"
        u"<t:Option Name=\"CorrespondingWord\">1</t:Option>"
        u"<t:Option Name=\"BilingualText\">true</t:Option>";
    const std::u16string french =
        u"Le chat noir dort sur le canap\u00E9 du salon. Les enfants & leurs parents "
        u"sont partis au march\u00E9 ce matin.";
    const std::u16string reply = Translate(options, french);
    // The search is case-sensitive and "Le " does not match, so this is the start of the second
    // sentence.
    const size_t second = french.find(u"Les");
    const auto length = static_cast<int32_t>(french.size());
    const auto secondStart = static_cast<int32_t>(second);
    // The first span is one shorter than the second's start because the space between the
    // sentences belongs to neither. The second runs to the length of the unescaped text, although
    // "&" takes five characters in the reply.
    EXPECT_EQ(reply,
              u"<Translation>" + french.substr(0, second) + u"Les enfants &amp; leurs " +
                  u"parents sont partis au march\u00E9 ce matin.</Translation>\n" +
                  CorrespondenceXml(
                      {{0, secondStart - 1, 0, 0}, {secondStart, length - secondStart, 1, 0}},
                      {{0, secondStart - 1, 0, 0}, {secondStart, length - secondStart, 1, 0}}));
    // The setup calls were already dropped in Translate, so an empty list means the engine was not
    // asked to translate at all.
    EXPECT_TRUE(TakeFakeEngineCalls().empty());

    // English into French is translated, with alignment.
    Translate(options, u"The black cat sleeps on the sofa in the living room.");
    const auto calls = TakeFakeEngineCalls();
    // Stops the test here when the count is wrong, since the next line reads calls[0].
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].starts_with("TranslateWithAlignment")) << calls[0];
}

}  // namespace
}  // namespace comserver
