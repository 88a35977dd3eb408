// Inflection lookups and private commands over the fake engine.
#include <gtest/gtest.h>

#include "comserver/program/engine_exceptions.h"
#include "comserver/program/engine_lock.h"
#include "comserver/program/testing/dictionary_fixture.h"

namespace comserver {
namespace {

using testing::CurrentFakeEngine;
using testing::DictionaryAccessTest;
using testing::Opt;
using testing::ParseOptions;
using testing::TakeFakeEngineCalls;

// Runs a command text through a locked engine session and hands back both the reply and the record
// of engine calls, so a test can also prove that a command never reached the engine.
class PrivateCommandTest : public DictionaryAccessTest {
  protected:
    // The reply to `command` and the engine calls it made.
    std::u16string Run(const std::u16string& command, std::vector<std::string>* calls,
                       std::u16string_view options = kEnEsDemo) {
        EngineLock lock(m_holder, ParseOptions(options));
        // Empties the call record after the lock is made, so that calls from setting up the
        // session are not counted as the command's.
        TakeFakeEngineCalls();
        std::u16string reply = lock.PrivateCommand(command);
        *calls = TakeFakeEngineCalls();
        return reply;
    }
};

// Builds the command text by plain joining, without escaping, so the arguments must not contain
// markup. The default empty head word selects the path that asks the engine.
std::u16string Inflect(std::u16string_view source, std::u16string_view pos,
                       std::u16string_view pattern, std::u16string_view headword = u"") {
    return u"<Command>Inflect</Command><Source>" + std::u16string(source) + u"</Source><POS>" +
           std::u16string(pos) + u"</POS><Inflection_Pattern>" + std::u16string(pattern) +
           u"</Inflection_Pattern><Headword>" + std::u16string(headword) + u"</Headword>";
}

// Each row fixes the engine's result code, the reply and the single call expected. The rows with
// an empty call string cover the exits before the engine: a head word, a missing code, a refused
// word and a command that is not recognised.
TEST_F(PrivateCommandTest, Inflect) {
    struct Case {
        const char* name;
        std::u16string command;
        int engineResult;
        std::u16string reply;
        std::string call;  // the one engine call, "" for none
    };
    const Case cases[] = {
        {"forms once, comma and blank", Inflect(u"casa", u"Noun", u"Standard"), 0, u"casa, casas",
         "InflectWord word=casa\tpartofspeech=0x00010000\tmorphology=0x00000000\t"},
        {"a pattern the catalogue lacks is sent as it is", Inflect(u"casa", u"Noun", u"Zzz"), 0,
         u"casa, casas", "InflectWord word=casa\tpartofspeech=0x00010000\tmorphology=Zzz\t"},
        {"a headword: the source, no engine call",
         Inflect(u"take* off", u"Verb", u"Standard", u"take"), 0, u"take* off", ""},
        {"no part of speech", Inflect(u"casa", u"", u"Standard"), 0, u"", ""},
        {"no pattern", Inflect(u"casa", u"Noun", u""), 0, u"", ""},
        {"engine error: empty", Inflect(u"casa", u"Noun", u"Standard"), 123, u"",
         "InflectWord word=casa\tpartofspeech=0x00010000\tmorphology=0x00000000\t"},
        {"a TAB in the word: refused before the engine", Inflect(u"a\tb", u"Noun", u"Standard"), 0,
         u"", ""},
        {"ValidateEntry", u"<Command>ValidateEntry</Command>", 0, u"", ""},
        {"lower-case command", u"<Command>inflect</Command><Source>x</Source>", 0, u"", ""},
        {"empty document", u"", 0, u"", ""},
    };
    for (const Case& c : cases) {
        auto& control = CurrentFakeEngine();
        {
            // The inner block releases the mutex before the command runs, so the test does not
            // hold it during the engine call.
            std::lock_guard<std::mutex> lock(control.mutex);
            control.dictionary.inflectResult = c.engineResult;
        }
        std::vector<std::string> calls;
        EXPECT_EQ(Run(c.command, &calls), c.reply) << c.name;
        // An empty call string stands for an empty list, not for a list holding one empty string.
        EXPECT_EQ(calls,
                  c.call.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.call})
            << c.name;
    }
}

// Covers three outcomes of the pattern list: a reply with names and unknown codes, a command that
// stops before the engine, and an engine error that comes out as an exception.
TEST_F(PrivateCommandTest, GetInflectionPatterns) {
    auto& control = CurrentFakeEngine();
    {
        std::lock_guard<std::mutex> lock(control.mutex);
        // The last code appears twice on purpose, to show that this lookup keeps duplicates while
        // the inflection lookup removes them.
        control.dictionary.morphologies = {u"0x00000000", u"0x00000009", u"0x7fff0000",
                                           u"0x7fff0000"};
    }
    const std::u16string command =
        u"<Command>GetInflectionPatterns</Command><Source>l\u00E1piz</Source><POS>Noun</POS>"
        u"<Gender>Masculine</Gender>";
    std::vector<std::string> calls;
    // Spanish source: 9 is "(z->ces)", written unescaped; a code without a
    // text is listed as itself, as often as the engine gives it.
    EXPECT_EQ(
        Run(command, &calls, Opt(u"SourceLanguage", u"es") + Opt(u"TranslationLanguage", u"en")),
        u"<Inflection_Pattern>Standard</Inflection_Pattern>\n"
        u"<Inflection_Pattern>(z->ces)</Inflection_Pattern>\n"
        u"<Inflection_Pattern>0x7fff0000</Inflection_Pattern>\n"
        u"<Inflection_Pattern>0x7fff0000</Inflection_Pattern>\n");
    // The names have become codes in the request: Noun is 0x00010000 and Masculine is 0x00000001.
    // The accented letter shows as "?" in the recorded call.
    EXPECT_EQ(calls, (std::vector<std::string>{"GetAvailableMorphologies word=l?piz\t"
                                               "partofspeech=0x00010000\tgender=0x00000001\t"}));

    // Without a source element the word is empty, so the lookup returns before building a request
    // and the call list stays empty.
    EXPECT_EQ(Run(u"<Command>GetInflectionPatterns</Command><POS>Noun</POS>", &calls), u"");
    EXPECT_TRUE(calls.empty());

    {
        // A non-zero result makes the lookup throw even though the pattern list set above is still
        // in place.
        std::lock_guard<std::mutex> lock(control.mutex);
        control.dictionary.morphologiesResult = 109;
    }
    try {
        Run(command, &calls);
        // Reached only if nothing was thrown; without it a command that wrongly succeeded would
        // pass the test.
        FAIL() << "an engine error fails the command";
    } catch (const MTErrorException& e) {
        EXPECT_EQ(e.Code(), 109);
        EXPECT_EQ(e.Operation(), "GetAvailableMorphologies");
    }
}

TEST_F(PrivateCommandTest, SourceInflectionsJoinNonEmptyForms) {
    // The static helper is called directly, so no session or engine reply is needed to produce an
    // empty form.
    EXPECT_EQ(EngineSession::JoinForms({u"a", u"", u"b"}), u"a, b");
    EXPECT_EQ(EngineSession::JoinForms({}), u"");
}

}  // namespace
}  // namespace comserver
