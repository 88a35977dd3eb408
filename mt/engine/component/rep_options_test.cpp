/*
 * Tests the option operations of the component against real option data, through both the pointer
 * forms and the forms ending in 3. One fixture works on a scratch copy of the sample installation
 * with a generated option file, the other on the installation as it stands. Each fixture test
 * loads and activates the pair afresh, but the copy on disk is shared by the suite. The session's
 * interface language carries over from call to call within a test, so the order of the calls is
 * part of what many of them check.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mt/engine/component/testing/installed_body.h"
#include "mt/libraries/objectstate/testing/scratch_dir.h"

namespace Vantrel {
namespace {

namespace fs = std::filesystem;

// One option of a fixture option file: its English and German names, its
// values (English/German) and its default line.
struct FixtureOption {
    const char* english;
    const char* german;
    // A value's place in this list is its number in the tests, so reordering the pairs changes
    // what the tests must expect.
    std::vector<std::pair<const char*, const char*>> values;
    const char* defaultLine;
};

// Option names and value names use the same block, which pairs each language's text with the
// number line after it.
std::string TextBlock(const char* english, const char* german) {
    return std::string("{\n") + english + "\n1000\n" + german + "\n1002\n}\n";
}

// Writes the options in the order given, and that order fixes their indexes. Each option gets its
// name block, one "group" for each value and an "end" before its default line; the last "end"
// closes the file.
std::string OptionFile(const std::vector<FixtureOption>& options) {
    std::string file = "OptionFile\n1\n0\n";
    for (const FixtureOption& option : options) {
        file += "optionDescription:\noptionName:\n" + TextBlock(option.english, option.german);
        file += "optionValues:\n";
        for (const auto& [english, german] : option.values) {
            file += "group\n" + TextBlock(english, german);
        }
        // The default line is copied as it is, so one entry can hold "0" and another "1,1". With
        // "1,1" VarA starts at its value 1, "On".
        file += std::string("end\ndefaultIndex:\n") + option.defaultLine + "\n";
    }
    return file + "end\n";
}

// English to Spanish on a copy of the sample installation whose option file
// has seven options, 2 and 5 named "Var…" in English; 2 is not in German.
class Options : public testing::InstalledBody {
  protected:
    // Runs once for the suite, so the tests share one folder and must not change the files in it.
    static void SetUpTestSuite() {
        copy_ = new MTBase::testing::ScratchDir;
        fs::copy(VANTREL_TEST_DATA_DIR, copy_->Path(), fs::copy_options::recursive);
        // Written after the copy so that these options are the ones found under this name. The
        // umlauts are single bytes such as \xE4, not UTF-8 sequences.
        copy_->Write(
            "ES.bop",
            OptionFile({
                {"Author Gender",
                 "Geschlecht des Autors",
                 {{"Masculine", "M\xE4nnlich"}, {"Feminine", "Weiblich"}},
                 "0"},
                {"Address", "Anrede", {{"Formal", "F\xF6rmlich"}, {"Informal", "Du"}}, "0"},
                {"VarA", "Spielart", {{"Off", "Aus"}, {"On", "An"}}, "1,1"},
                {"Unfound Word Marker", "Marke", {{"None", "Keine"}, {"*", "*"}}, "0"},
                {"Style", "Stil", {{"Plain", "Schlicht"}}, "0"},
                {"VarB", "VarB", {{"Low", "Tief"}, {"High", "Hoch"}}, "0,1"},
                {"Tone", "Ton", {{"Neutral", "Neutral"}}, "0"},
            }));
    }
    static void TearDownTestSuite() {
        delete copy_;
        copy_ = nullptr;
    }
    // The pairs already loaded are dropped first, so that the pair activated at the end comes from
    // the copy. A failed ASSERT here ends the setup, and the test body is then not run.
    void SetUp() override {
        InstalledBody::SetUp();
        ASSERT_EQ(0, body_->UnloadAllLanguagePairs());
        const std::string path = copy_->Path();
        SetUserFolder(path);
        // Widens the path one char at a time, which holds for a plain ASCII path. The temporary
        // string lives until the call returns.
        ASSERT_EQ(0,
                  body_->LoadLanguagePair(9, 10, std::u16string(path.begin(), path.end()).c_str()));
        ASSERT_EQ(0, body_->SetActiveLanguagePair(9, 10));
    }
    // Listing the ids also puts the session back to English, so calling this helper changes how
    // later Var checks turn out. It uses EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    std::vector<int> Ids() {
        std::vector<int> ids;
        EXPECT_EQ(0, body_->GetOptionIds3(ids));
        return ids;
    }
    CVantrelServer& Server() { return *static_cast<CVantrelServer*>(body_->GetServer()); }

    static MTBase::testing::ScratchDir* copy_;
};

MTBase::testing::ScratchDir* Options::copy_ = nullptr;

TEST_F(Options, VarOptionsAreCountedApartAndRefusedByIndex) {
    int count = 0;
    EXPECT_EQ(0, body_->GetOptionCount(&count));
    EXPECT_EQ(5, count);
    EXPECT_EQ(0, body_->GetVarOptionCount(&count));
    EXPECT_EQ(2, count);
    EXPECT_EQ(116, body_->GetOptionCount(nullptr));
    // The ids keep the gaps at 2 and 5: they are places in the whole set and are not renumbered.
    EXPECT_EQ((std::vector<int>{0, 1, 3, 4, 6}), Ids());

    struct Case {
        const char* what;
        std::function<int()> call;
        int code;
    };
    // These cases need English names, which the Ids() call above has just set. Index 7 is one past
    // the last option, and a value count refuses it with 114, the same code as for a Var option.
    const Case cases[] = {
        {"SetOptionValue(2, 0)", [&] { return body_->SetOptionValue(2, 0); }, 114},
        {"SetOptionValue(5, 1)", [&] { return body_->SetOptionValue(5, 1); }, 114},
        {"GetOptionValue(2)", [&] { return body_->GetOptionValue(2, &count); }, 114},
        {"GetOptionValueCount(5)", [&] { return body_->GetOptionValueCount(5, &count); }, 114},
        {"GetOptionValueCount(7)", [&] { return body_->GetOptionValueCount(7, &count); }, 114},
        {"GetOptionValues(5)",
         [&] {
             std::vector<int> values;
             return body_->GetOptionValues3(5, values);
         },
         114},
        {"GetOptionName(9, 2)",
         [&] {
             char16_t out[16];
             uint32_t length = 16;
             return body_->GetOptionName(9, 2, out, &length);
         },
         114},
        {"GetOptionValueName(9, 5, 0)",
         [&] {
             char16_t out[16];
             uint32_t length = 16;
             return body_->GetOptionValueName(9, 5, 0, out, &length);
         },
         114},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.code, c.call()) << c.what;
        // The code must also be stored, since the forms that return a number or text have no other
        // way to report it.
        EXPECT_EQ(c.code, body_->GetLastResult()) << c.what;
    }
}

TEST_F(Options, ArraysFollowTheBufferRules) {
    int ids[5] = {7, 7, 7, 7, 7};
    // One short of the five ids. The refused call writes the needed 5 into count, so the second
    // call can pass the same variable as its capacity. The first element reads 0 and no longer the
    // filler 7, so the array counts as emptied.
    uint32_t count = 4;
    EXPECT_EQ(109, body_->GetOptionIds(ids, &count));
    EXPECT_EQ(5u, count);
    EXPECT_EQ(0, ids[0]);
    EXPECT_EQ(0, body_->GetOptionIds(ids, &count));
    EXPECT_EQ(6, ids[4]);
    EXPECT_EQ(116, body_->GetOptionIds(nullptr, &count));
    EXPECT_EQ(0u, count);

    int values[2] = {7, 7};
    count = 2;
    EXPECT_EQ(0, body_->GetOptionValues(0, values, &count));
    EXPECT_EQ(2u, count);
    EXPECT_EQ(1, values[1]);
    EXPECT_EQ(18, body_->GetOptionValues(0, nullptr, &count));
    count = 2;
    EXPECT_EQ(0, body_->GetOptionValues(99, values, &count)) << "an unknown option has none";
    EXPECT_EQ(0u, count);
}

TEST_F(Options, ValuesByIndexAreCheckedAgainstTheSet) {
    struct Case {
        int option;
        int value;
        int code;
    };
    // The valid setting comes first, so the refused ones have a value 1 to leave alone. Option 0
    // has the values 0 and 1, which makes 2 and -1 the nearest bad ones on either side.
    const Case cases[] = {{0, 1, 0}, {0, 2, 116}, {0, -1, 116}, {7, 0, 116}, {-1, 0, 116}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.code, body_->SetOptionValue(c.option, c.value)) << c.option << "," << c.value;
        EXPECT_EQ(c.code, body_->GetLastResult()) << c.option << "," << c.value;
    }
    // Starts at a number no option can hold, so the 1 read below must have been written by the
    // call.
    int value = -5;
    EXPECT_EQ(0, body_->GetOptionValue(0, &value));
    EXPECT_EQ(1, value) << "only the sound setting took";
    EXPECT_EQ(116, body_->GetOptionValue(7, &value));
    EXPECT_EQ(116, body_->GetOptionValue(0, nullptr));
}

TEST_F(Options, VarOptionsAreReachedByTheirExactName) {
    char16_t out[8];
    uint32_t length = 8;
    EXPECT_EQ(0, body_->GetOptionValueByName(u"VarA", out, &length));
    EXPECT_EQ(u"On", std::u16string(out)) << "its default";
    // The length counts the closing NUL: two letters and one NUL make 3.
    EXPECT_EQ(3u, length);
    // Two names in the wrong case, the bare prefix, and a real option that is reached by index
    // only.
    const char* const refused[] = {"vara", "VARA", "Var", "Address"};
    for (const char* name : refused) {
        // Set again on each pass, because the call uses length for the capacity going in and for
        // its answer coming out.
        length = 8;
        const std::u16string wide(name, name + std::char_traits<char>::length(name));
        EXPECT_EQ(116, body_->GetOptionValueByName(wide.c_str(), out, &length)) << name;
    }
    EXPECT_EQ(18, body_->GetOptionValueByName(u"VarA", nullptr, &length));
    EXPECT_EQ(116, body_->GetOptionValueByName(nullptr, out, &length));

    EXPECT_EQ(0, body_->SetOptionValueByName(u"VarA", u"Off"));
    EXPECT_EQ(u"Off", body_->GetOptionValueByName3(u"VarA"));
    EXPECT_EQ(0, body_->SetOptionValueByName(u"NoSuchOption", u"Off")) << "nothing to change";
    EXPECT_EQ(0, body_->SetOptionValueByName(u"Address", u"Informal")) << "reached by index only";
    // Shows that the set by name above, though answered with 0, left "Address" at its default
    // value 0.
    EXPECT_EQ(0, body_->GetOptionValue3(1));
    EXPECT_EQ(0, body_->SetOptionValueByName(u"VarB", u"Unheard"));
    EXPECT_EQ(u"Unheard", body_->GetOptionValueByName3(u"VarB"))
        << "the current value 0 is renamed in this session";
    // A second session on the same pair reads the same option file, so it still sees "Low" if the
    // renaming stayed in the first session.
    const int32_t other = Server().OpenSession();
    Server().SetSessionLanguagePair(other, Server().FindLanguagePair(9, 10));
    EXPECT_EQ(u"Low", std::u16string(Server().GetOptionValueName(other, 5, 0).GetText()))
        << "other sessions keep the file's names";
    Server().ReleaseSession(other);
    EXPECT_EQ(116, body_->SetOptionValueByName(u"VarB", nullptr));
}

TEST_F(Options, NamingInALanguageLeavesItForTheVarRule) {
    EXPECT_EQ(u"Geschlecht des Autors", body_->GetOptionName3(7, 0));
    // The name call before this one left the session in German. Option 2 now counts as an ordinary
    // option, giving 6, while VarB has the same name in both languages and stays the only Var
    // option.
    EXPECT_EQ(6, body_->GetOptionCount3()) << "\"Spielart\" is not a Var option";
    EXPECT_EQ(1, body_->GetVarOptionCount3());
    EXPECT_EQ(u"An", body_->GetOptionValueName3(7, 2, 1));
    EXPECT_EQ(0, body_->GetLastResult3());

    struct Case {
        int ui;
        int option;
        int value;
        int code;
    };
    // Language 8 is refused before the session's language changes; the later cases do change it.
    // The last one names in Spanish and succeeds.
    const Case cases[] = {{8, 0, 0, 112}, {9, 0, 2, 116}, {9, 7, 0, 116}, {10, 1, 1, 0}};
    for (const Case& c : cases) {
        char16_t out[16];
        uint32_t length = 16;
        EXPECT_EQ(c.code, body_->GetOptionValueName(c.ui, c.option, c.value, out, &length))
            << c.ui << " " << c.option << " " << c.value;
    }
    EXPECT_EQ(u"Informal", body_->GetOptionValueName3(10, 1, 1))
        << "English for what lacks Spanish";

    // Run after the Spanish calls on purpose: the listing itself has to bring English back, and
    // the count after it confirms that the language stayed.
    EXPECT_EQ((std::vector<int>{0, 1, 3, 4, 6}), Ids()) << "listing ids names in English";
    EXPECT_EQ(5, body_->GetOptionCount3());
}

TEST_F(Options, NameListFitsExactlyOrAsksForItsLength) {
    // "VarA" and "VarB", each followed by two NULs.
    const uint32_t needed = 12;
    std::vector<char16_t> out(needed, u'x');
    uint32_t length = needed;
    ASSERT_EQ(0, body_->GetOptionNames(out.data(), &length));
    EXPECT_EQ(needed, length);
    // The length is given outright because the literal holds NULs that would otherwise end it
    // early. Four letters and two NULs, twice, make 12.
    EXPECT_EQ(std::u16string(u"VarA\0\0VarB\0\0", needed), std::u16string(out.data(), needed));
    // With room for 11 the call is refused, but length comes back as the full 12, so a caller can
    // allocate and ask again.
    length = needed - 1;
    EXPECT_EQ(109, body_->GetOptionNames(out.data(), &length));
    EXPECT_EQ(needed, length);
    EXPECT_EQ(0, out[0]);
    EXPECT_EQ(18, body_->GetOptionNames(nullptr, &length));
    EXPECT_EQ(0u, length);
}

using SampleOptions = testing::InstalledBody;

// No pair is made active at the start, so each call must stop at the pair check. The arguments are
// otherwise usable, which keeps other refusals from hiding the 121.
TEST_F(SampleOptions, EveryOperationNeedsAPairThenTheInstalledOptionsServe) {
    char16_t out[32];
    uint32_t length = 32;
    int value = 0;
    int ids[8];
    uint32_t count = 8;
    const std::function<int()> calls[] = {
        [&] { return body_->GetOptionCount(&value); },
        [&] { return body_->GetVarOptionCount(&value); },
        [&] { return body_->GetOptionValueCount(0, &value); },
        [&] { return body_->GetOptionIds(ids, &count); },
        [&] { return body_->GetOptionValues(0, ids, &count); },
        [&] { return body_->GetOptionNames(out, &length); },
        [&] { return body_->GetOptionName(9, 0, out, &length); },
        [&] { return body_->GetOptionValueName(9, 0, 0, out, &length); },
        [&] { return body_->GetOptionValue(0, &value); },
        [&] { return body_->GetOptionValueByName(u"Var1", out, &length); },
        [&] { return body_->SetOptionValue(0, 1); },
        [&] { return body_->SetOptionValueByName(u"Var1", u"On"); },
    };
    for (size_t i = 0; i < std::size(calls); ++i) {
        EXPECT_EQ(121, calls[i]()) << "call " << i;
        EXPECT_EQ(121, body_->GetLastResult()) << "call " << i;
    }

    ASSERT_EQ(0, body_->SetActiveLanguagePair(9, 10));
    EXPECT_EQ(0, body_->SetOptionValue(0, 1)) << "the program sets the author's gender";
    EXPECT_EQ(u"Feminine", body_->GetOptionValueName3(9, 0, body_->GetOptionValue3(0)));
    // The calls above share length and may have written to it, so the capacity is set again.
    length = 32;
    EXPECT_EQ(0, body_->GetOptionNames(out, &length));
    EXPECT_EQ(std::u16string(u"Var1\0\0", 6), std::u16string(out, length))
        << "only the listed Var option";
}

// A free-text value set by name in any interface language is the value the
// engine reads, by the option's English name.
TEST_F(SampleOptions, AValueSetByNameReachesTheEngineInEveryInterfaceLanguage) {
    ASSERT_EQ(0, body_->SetActiveLanguagePair(9, 10));
    // Takes the session object itself, so the test can read what the engine holds and not only
    // what the component reports.
    CServerSession* session = body_->GetServer()->GetSession(body_->GetSessionHandle());
    ASSERT_NE(nullptr, session);
    for (const int language : {7, 10, 12, 16, 22, 9}) {
        SCOPED_TRACE(language);
        // The call is made for its side effect: naming an option leaves the session in that
        // language for the set and the read that follow.
        EXPECT_NE(u"", body_->GetOptionName3(language, 0)) << "the session now names in it";
        // The last letter differs on each pass, 'H' for 7 and 'K' for 10, so a value left from the
        // previous language cannot pass for the new one.
        const std::u16string value = u"Text " + std::u16string(1, u'A' + language);
        EXPECT_EQ(0, body_->SetOptionValueByName3(u"Var1", value));
        EXPECT_EQ(value, body_->GetOptionValueByName3(u"Var1"));
        const MTBase::CStrDyn read = session->options.GetValueTextByName("Var1");
        EXPECT_EQ(std::string(value.begin(), value.end()),
                  std::string(read.GetText(), read.GetLength()));
    }
}

}  // namespace
}  // namespace Vantrel
