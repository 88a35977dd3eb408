/*
 * Runs engine sessions against a fake engine and compares both the XML replies and the calls the
 * engine noted. The tests reach the session through EngineLock, as a request does, with
 * dictionaries in scratch folders. One table-driven test covers translation, errors, cutting and
 * placeholders; the others cover rebuilding the phrase table after an edit, keeping inputs on
 * disk, and buffer sizes. The fake engine's state is global, so tests that use it reset it before
 * making a lock.
 */
#include "comserver/program/engine_session.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "comserver/common/files/file_utilities.h"
#include "comserver/common/settings/capability_flags.h"
#include "comserver/common/settings/registry.h"
#include "comserver/common/testing/scratch_hives.h"
#include "comserver/program/engine_holder.h"
#include "comserver/program/engine_lock.h"
#include "comserver/program/testing/fake_engine_fixture.h"

namespace comserver {
namespace {

using testing::FakeEnginePath;
using testing::ParseOptions;
using testing::ResetFakeEngine;
using testing::ScratchFolder;
using testing::TakeFakeEngineCalls;

TEST(EngineSessionTest, TranslateTextRepliesWithTranslationOrErrors) {
    ScratchFolder install;
    // File order gives the placeholder numbers: "New York" is 0, "New York City" 1 and "for" 2.
    // The translation "<4>" is there to show escaping.
    testing::AddUserDictionary(install, "demo",
                               u"New York\tNueva York\nNew York City\tNYC\nfor\t<4>\n");
    EngineHolder holder(FakeEnginePath(), install.Path());
    const std::u16string long1300(1300, u'a');
    // The emoji takes two units, at positions 1249 and 1250, so a cut after 1250 units would fall
    // between them.
    const std::u16string cutAtSurrogate = std::u16string(1249, u'a') + u"\U0001F600" + u"b";
    const std::u16string giveUp(EngineGiveUpMarker);
    struct Case {
        const char* name;
        bool demo;  // with the user dictionary "demo" and its patch phrases
        std::u16string piece;
        std::u16string engineReply;  // empty: "ES:" + what the engine saw
        int engineResult;
        std::vector<std::string> calls;  // the engine calls noted
        std::u16string reply;
    };
    // Placeholders are padded with "x" to the phrase's length: "New York" has 8 characters and
    // becomes REPxxxx0, while "for" is too short to pad and becomes REP2. In the euro case all
    // five candidates are in the piece, so the euro itself goes through; the noted call shows "?"
    // but the reply has the euro. A one-letter piece gets room for 16 characters, so the
    // 40-character reply needs a second call. The two cut cases fail on purpose, to show that the
    // error reply holds the whole piece and not the cut one.
    const Case cases[] = {
        {"plain",
         false,
         u"The house is big.",
         u"La casa es grande.",
         0,
         {"Translate The house is big."},
         u"<Translation>La casa es grande.</Translation>\n"},
        {"escaped",
         false,
         u"a<b",
         u"",
         0,
         {"Translate a<b"},
         u"<Translation>ES:a&lt;b</Translation>\n"},
        {"quotes and controls",
         false,
         std::u16string(u"\u201Cx\u2019\r\0y\u3000", 7),
         u"",
         0,
         {"Translate \"x'\r y "},
         u"<Translation>ES:\"x'\r y </Translation>\n"},
        {"form feed behind a placeholder",
         false,
         u"a^b\f",
         u"",
         0,
         {"Translate a^b$"},
         u"<Translation>ES:a^b&#12;</Translation>\n"},
        {"euro with all five candidates",
         false,
         u"^$#@&\u20AC",
         u"",
         0,
         {"Translate ^$#@&?"},
         u"<Translation>ES:^$#@&amp;\u20AC</Translation>\n"},
        {"give-up marker",
         false,
         u"x&y",
         giveUp,
         0,
         {"Translate x&y"},
         u"<Errors>Translation timed out</Errors>\n<Translation>x&amp;y</Translation>\n"},
        {"marker inside a reply",
         false,
         u"four",
         u"!" + giveUp,
         0,
         {"Translate four"},
         u"<Translation>!" + giveUp + u"</Translation>\n"},
        {"reply over 16 per character, asked again",
         false,
         u"a",
         std::u16string(40, u'z'),
         0,
         {"Translate a", "Translate a"},
         u"<Translation>" + std::u16string(40, u'z') + u"</Translation>\n"},
        {"engine answering 109 twice",
         false,
         u"x",
         u"",
         109,
         {"Translate x", "Translate x"},
         u"<Errors>Error = 109.</Errors>\n<Translation>x</Translation>\n"},
        {"long piece cut",
         false,
         long1300,
         u"",
         102,
         {"Translate " + std::string(1250, 'a')},
         u"<Errors>Error = 102.</Errors>\n<Translation>" + long1300 + u"</Translation>\n"},
        {"cut before a surrogate pair",
         false,
         cutAtSurrogate,
         u"",
         102,
         {"Translate " + std::string(1249, 'a')},
         u"<Errors>Error = 102.</Errors>\n<Translation>" + cutAtSurrogate + u"</Translation>\n"},
        {"reload command",
         false,
         u"ReloadPatchPhrases",
         u"",
         0,
         {},
         u"<Translation>Phrases loaded = 0</Translation>\n"},
        {"reload command with phrases",
         true,
         u"ReloadPatchPhrases",
         u"",
         0,
         {},
         u"<Translation>Phrases loaded = 3</Translation>\n"},
        {"reload command after a blank",
         true,
         u" ReloadPatchPhrases",
         u"",
         0,
         {"Translate  ReloadPatchPhrases"},
         u"<Translation>ES: ReloadPatchPhrases</Translation>\n"},
        {"longer phrase first",
         true,
         u"New York City and New York",
         u"",
         0,
         {"Translate REPxxxxxxxxx1 and REPxxxx0"},
         u"<Translation>ES:NYC and Nueva York</Translation>\n"},
        {"placeholder not in the source",
         true,
         u"New York",
         u"REPxxxx0 y REPxxxxxxxxx1",
         0,
         {"Translate REPxxxx0"},
         u"<Translation>Nueva York y NYC</Translation>\n"},
        {"short phrase, escaped translation",
         true,
         u"for me",
         u"",
         0,
         {"Translate REP2 me"},
         u"<Translation>ES:&lt;4&gt; me</Translation>\n"},
        {"no phrase in the piece",
         true,
         u"REPxxxx0",
         u"",
         0,
         {"Translate REPxxxx0"},
         u"<Translation>ES:REPxxxx0</Translation>\n"},
    };
    const TranslationOptions plain = ParseOptions(
        u"<t:Option Name=\"SourceLanguage\">en</t:Option>"
        u"<t:Option Name=\"TranslationLanguage\">es</t:Option>");
    // Same pair as the plain options, so both share the cache key "enes". The first case with
    // these options is the reload command, which erases that key before counting.
    const TranslationOptions demo = ParseOptions(
        u"<t:Option Name=\"SourceLanguage\">en</t:Option>"
        u"<t:Option Name=\"TranslationLanguage\">es</t:Option>"
        u"<t:Option Name=\"UDs_0\">demo</t:Option>");
    for (const Case& c : cases) {
        auto& control = ResetFakeEngine();
        {
            // The inner block gives the mutex back before the lock below starts using the engine.
            std::lock_guard<std::mutex> lock(control.mutex);
            control.translateReply = c.engineReply;
            control.translateResult = c.engineResult;
        }
        EngineLock lock(holder, c.demo ? demo : plain);
        // Throws away what set-up noted, so that the comparison below sees only the calls of
        // TranslateText.
        TakeFakeEngineCalls();
        EXPECT_EQ(lock.TranslateText(c.piece), c.reply) << c.name;
        EXPECT_EQ(TakeFakeEngineCalls(), c.calls) << c.name;
    }
}

// The option names the second dictionary "My.Dict" while its files use the safe name "My_Dict";
// finding "bus" in the table shows that the two were matched.
TEST(EngineSessionTest, ThePairsPhraseTableFollowsItsLists) {
    ScratchFolder install;
    testing::AddUserDictionary(install, "demo", u"car\tcoche\n");
    testing::AddUserDictionary(install, "My_Dict", u"bus\tautob\u00FAs\n");
    EngineHolder holder(FakeEnginePath(), install.Path());
    ResetFakeEngine();
    EngineLock lock(holder, ParseOptions(u"<t:Option Name=\"SourceLanguage\">en</t:Option>"
                                         u"<t:Option Name=\"TranslationLanguage\">es</t:Option>"
                                         u"<t:Option Name=\"UDs_0\">demo</t:Option>"
                                         u"<t:Option Name=\"UDs_1\">My.Dict</t:Option>"));
    EngineSession& session = lock.Session();
    EXPECT_EQ(session.PairKey(), u"enes");
    const PatchPhraseTable& table = session.GetPatchPhrases();
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[1].phrase, u"bus");
    // Numbering runs on across the lists: "car" is 0 and "bus" is 1. Three letters leave no room
    // for padding.
    EXPECT_EQ(table[1].placeholder, u"REP1");

    // Lists are found by the dictionary's safe name, exactly.
    PatchPhraseList* list = holder.FindPatchPhraseList("My_Dict");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetFileName(), install.Path() + "enes/User Dictionaries/My_Dict_PP.txt");
    EXPECT_EQ(holder.FindPatchPhraseList("my_dict"), nullptr);
    EXPECT_EQ(holder.FindPatchPhraseList("My.Dict"), nullptr);

    // An edit makes the next use rebuild the table; the file was read once.
    list->Set(u"New York", u"Nueva York");
    // The rebuild erases the cached table that the reference above points to, so that reference
    // must not be read from here on. The three phrases are car, bus and New York.
    EXPECT_EQ(session.GetPatchPhrases().size(), 3u);
    EXPECT_EQ(lock.TranslateText(u"New York bus"),
              u"<Translation>ES:Nueva York autob\u00FAs</Translation>\n");
}

// The test writes a machine setting, which the fixture's scratch hives take in.
class InputLogSessionTest : public testing::ScratchHivesTest {};

TEST_F(InputLogSessionTest, TheSettingKeepsEachPieceWhileItIsTranslated) {
    ScratchFolder install;
    ScratchFolder state;
    const char* oldState = std::getenv("XDG_STATE_HOME");
    // Copied because setenv may invalidate the pointer getenv gave; afterwards oldState serves
    // only as a null check.
    const std::string savedState = oldState ? oldState : "";
    ::setenv("XDG_STATE_HOME", state.Path().c_str(), 1);
    // Asked for while the variable points at the scratch folder. The variable is put back at once,
    // before a skip or a failed assertion can leave the test.
    const std::string bad = GetBadInputsFolder();
    oldState ? ::setenv("XDG_STATE_HOME", savedState.c_str(), 1) : ::unsetenv("XDG_STATE_HOME");
    // The folder is fixed for the process once chosen, so if an earlier test caused the choice,
    // this one cannot redirect it and skips.
    if (bad != state.Path() + "verbatrix/Bad Inputs/") {
        GTEST_SKIP() << "the process chose its state folder before: " << bad;
    }
    ASSERT_EQ(MachineHive().CreateKey("Software"), 0);
    Registry settings(HKEY_LOCAL_MACHINE, std::string(kServiceKeyPath));
    // Written before the holder exists, so it is in place whenever the holder reads it.
    ASSERT_EQ(settings.WriteBool("RecordBadSentences", true), 0);

    // Stands for the input of an earlier run that ended in the middle of a translation and left
    // its file behind.
    state.WriteFile("verbatrix/enes_srcInput.txt", "killer");
    EngineHolder holder(FakeEnginePath(), install.Path());
    ResetFakeEngine();
    EngineLock lock(holder, ParseOptions(u"<t:Option Name=\"SourceLanguage\">en</t:Option>"
                                         u"<t:Option Name=\"TranslationLanguage\">es</t:Option>"));
    EXPECT_EQ(lock.TranslateText(u"x"), u"<Translation>ES:x</Translation>\n");
    // Both files are gone by now: the leftover was moved away when the log opened, and the one for
    // "x" was removed when its translation ended.
    EXPECT_FALSE(std::filesystem::exists(state.Path() + "verbatrix/enes_srcInput.txt"));
    size_t saved = 0;
    for (const auto& entry : std::filesystem::directory_iterator(bad)) {
        // Adds 1 for each matching name; only the ending is compared, as the saved name may carry
        // more in front.
        saved += entry.path().filename().string().ends_with("srcInput.txt");
    }
    // The one file is the leftover; "x" was translated normally and is not kept.
    EXPECT_EQ(saved, 1u);
}

TEST(EngineSessionTest, BufferSizes) {
    EXPECT_EQ(GetTranslationBufferSize(0), 2u);
    // 3 * 16 = 48, whereas the empty text above still gets room for 2.
    EXPECT_EQ(GetTranslationBufferSize(3), 48u);
    WideBuffer buffer(48);
    EXPECT_EQ(buffer.Data()[0], 0);
    EXPECT_EQ(buffer.Data()[1], 0);
}

}  // namespace
}  // namespace comserver
