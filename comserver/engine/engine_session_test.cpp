/*
 * Checks TranslateText with a table of pieces, comparing both the text that reached the fake
 * engine and the XML reply, and checks the buffer size rule. All rows share one holder and the
 * same options, while the fake's reply and result code are set anew for each row.
 */
#include "comserver/engine/engine_session.h"

#include <gtest/gtest.h>

#include "comserver/engine/engine_holder.h"
#include "comserver/engine/engine_lock.h"
#include "comserver/engine/testing/fake_engine_fixture.h"

namespace comserver {
namespace {

using testing::FakeEnginePath;
using testing::ParseOptions;
using testing::ResetFakeEngine;
using testing::ScratchFolder;
using testing::TakeFakeEngineCalls;

TEST(EngineSessionTest, TranslateTextRepliesWithTranslationOrErrors) {
    ScratchFolder install;
    EngineHolder holder(FakeEnginePath(), install.Path());
    // 50 characters over kMaxPieceLength, so the engine must see 1250 of them while the error
    // reply returns all 1300.
    const std::u16string long1300(1300, u'a');
    struct Case {
        const char* name;
        std::u16string piece;
        std::u16string engineReply;  // empty: "ES:" + what the engine saw
        int engineResult;
        std::string engineSaw;  // the Translate call noted, "" for none
        std::u16string reply;
    };
    // The quotes row gives its length, 6, explicitly because the literal contains a null character
    // that would otherwise end it. In the form feed row "^" is already in the text, so "$" stands
    // in for the form feed and returns as "&#12;". The two marker rows differ by a leading "!",
    // which is enough to make the reply a normal translation.
    const Case cases[] = {
        {"plain", u"The house is big.", u"La casa es grande.", 0, "Translate The house is big.",
         u"<Translation>La casa es grande.</Translation>\n"},
        {"escaped", u"a<b", u"", 0, "Translate a<b", u"<Translation>ES:a&lt;b</Translation>\n"},
        {"quotes and controls", std::u16string(u"\u201Cx\u2019\r\0y", 6), u"", 0,
         "Translate \"x'  y", u"<Translation>ES:\"x'  y</Translation>\n"},
        {"form feed behind a placeholder", u"a^b\f", u"", 0, "Translate a^b$",
         u"<Translation>ES:a^b&#12;</Translation>\n"},
        {"give-up marker", u"x&y", std::u16string(EngineGiveUpMarker), 0, "Translate x&y",
         u"<Errors>Translation timed out</Errors>\n<Translation>x&amp;y</Translation>\n"},
        {"marker inside a reply", u"four", u"!" + std::u16string(EngineGiveUpMarker), 0,
         "Translate four",
         u"<Translation>!" + std::u16string(EngineGiveUpMarker) + u"</Translation>\n"},
        {"engine failure", u"x", u"", 109, "Translate x",
         u"<Errors>Error = 109.</Errors>\n<Translation>x</Translation>\n"},
        {"long piece cut", long1300, u"", 102, "Translate " + std::string(1250, 'a'),
         u"<Errors>Error = 102.</Errors>\n<Translation>" + long1300 + u"</Translation>\n"},
        {"reload command", u"ReloadPatchPhrases", u"", 0, "",
         u"<Translation>Phrases loaded = 0</Translation>\n"},
    };
    const TranslationOptions options = ParseOptions(
        u"<t:Option Name=\"SourceLanguage\">en</t:Option>"
        u"<t:Option Name=\"TranslationLanguage\">es</t:Option>");
    for (const Case& c : cases) {
        auto& control = ResetFakeEngine();
        {
            std::lock_guard<std::mutex> lock(control.mutex);
            control.translateReply = c.engineReply;
            control.translateResult = c.engineResult;
        }
        EngineLock lock(holder, options);
        // Taking the lock may set the engine up, as it does in the first row; those calls are
        // dropped so that just the Translate call is left to compare.
        TakeFakeEngineCalls();
        EXPECT_EQ(lock.TranslateText(c.piece), c.reply) << c.name;
        const auto calls = TakeFakeEngineCalls();
        // The reload command is answered by the session itself, so no engine call may be noted.
        if (c.engineSaw.empty()) {
            EXPECT_TRUE(calls.empty()) << c.name;
        } else {
            // Stops the test when the count is wrong, before the first element is read.
            ASSERT_EQ(calls.size(), 1u) << c.name;
            EXPECT_EQ(calls[0], c.engineSaw) << c.name;
        }
    }
}

// Three characters give 3 * 16 = 48, and an empty text still gets 2.
TEST(EngineSessionTest, BufferSizes) {
    EXPECT_EQ(GetTranslationBufferSize(0), 2u);
    EXPECT_EQ(GetTranslationBufferSize(3), 48u);
    WideBuffer buffer(48);
    EXPECT_EQ(buffer.Data()[0], 0);
    EXPECT_EQ(buffer.Data()[1], 0);
}

}  // namespace
}  // namespace comserver
