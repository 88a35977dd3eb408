/*
 * Checks the parser component against the installed grammars and against damaged or altered copies
 * of the English one. SurfaceParserTest runs a component without a folder over the test data as
 * root 0 and compares whole parses, written out by Describe, with expected strings.
 * ScratchParserTest copies the three English files to a directory of its own, so that a test can
 * remove, cut or edit them before a component loads them. The last test runs several threads on
 * one component and compares their results with those of a single thread.
 */
#include "mt/engine/component/parser/parser_component_rep.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "mt/libraries/mtbase/generic/symbol_table.h"
#include "mt/libraries/mtbase/mt_exception.h"
#include "mt/libraries/mtbase/testing/root_zero.h"
#include "platform/debug_sink.h"
#include "platform/lr_parser/lr_table.h"
#include "platform/testing/sentence_rows.h"

namespace SurfaceParser {
namespace {

namespace fs = std::filesystem;

// ASCII units are written as they are and others as their hexadecimal value in angle brackets, so
// U+201C becomes "<201C>" and the expected strings can stay plain ASCII. The longest form takes
// six characters and a final zero, which fits the buffer of eight.
std::string Utf8(std::u16string_view text) {
    std::string out;
    for (char16_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "<%04X>", static_cast<unsigned>(c));
            out += hex;
        }
    }
    return out;
}

// "text|Type@start" per word, sentence texts joined by "#".
std::string Describe(const std::vector<SurfaceSentence>& sentences) {
    // Each sentence gives one line: its text in square brackets, then its words, each after a
    // blank. A record with neither text nor words shows as "[]", so the empty record at the end of
    // a parse is compared too.
    std::string out;
    for (const SurfaceSentence& s : sentences) {
        out += "[" + Utf8(s.text) + "]";
        for (const SurfaceWord& w : s.words) {
            out += " " + Utf8(w.text) + "|" +
                   Utf8(MTBase::CGenericSymbolTable::Instance().GetName(w.type).GetText()) + "@" +
                   std::to_string(w.start);
        }
        out += "\n";
    }
    return out;
}

// The component has no folder, so it finds its tables through root 0, which must be set before the
// first GetParser. A new fixture is made for each test, so no parser is carried over from one test
// to the next.
class SurfaceParserTest : public ::testing::Test {
  protected:
    const MTBase::testing::RootZero root{VANTREL_TEST_DATA_DIR};
    CParserComponentRep component;
};

// Per language: a short text's sentences (realigned, so they join to the
// text) with each word's text, type and start.
TEST_F(SurfaceParserTest, CutsEachLanguagesSampleIntoSentencesAndTypedWords) {
    struct Sample {
        const char16_t* language;
        const char16_t* text;
        const char* expected;
    };
    // Starts count from the beginning of the whole text, not of the sentence: "Hello world." takes
    // units 0 to 11 and a blank follows, so "It" starts at 13. Blanks and line ends between
    // sentences stand at the front of the later one, because ParseBuffer realigns the records.
    const Sample samples[] = {
        {u"eng", u"Hello world. It costs 1,000.50 dollars, \u201Csir\u201D!\nThe U.S. team won...",
         "[Hello world.] Hello|Word@0 world|Word@6 .|Punct@11\n[ It costs 1,000.50 dollars, "
         "<201C>sir<201D>!] It|Word@13 costs|Word@16 1,000.50|Number@22 dollars|Word@31 ,|Punct@38 "
         "<201C>|LDQuote@40 sir|Word@41 <201D>|RDQuote@44 !|Punct@45\n[\nThe U.S.] The|Word@47 "
         "U.S|Word@51 .|Punct@54\n[ team won...] team|Word@56 won|Word@61 ...|Punct@64\n[]\n"},
        {u"spa", u"\u00BFQu\u00E9 hora es? \u00A1Son las 3! Cuesta 1.000,50 euros.",
         "[<00BF>Qu<00E9> hora es?] <00BF>|Punct@0 Qu<00E9>|Word@1 hora|Word@5 es|Word@10 "
         "?|Punct@12\n[ <00A1>Son las 3!] <00A1>|Punct@14 Son|Word@15 las|Word@19 3|Number@23 "
         "!|Punct@24\n[ Cuesta 1.000,50 euros.] Cuesta|Word@26 1.000,50|Number@33 euros|Word@42 "
         ".|Punct@47\n[]\n"},
        {u"ger", u"Er kam z. B. heute. \u201EJa\u201C, sagte er. Es kostet 1.000,50 Euro.",
         "[Er kam z. B.] Er|Word@0 kam|Word@3 z. B|Word@7 .|Punct@11\n[ heute.] heute|Word@13 "
         ".|Punct@18\n[ <201E>Ja<201C>, sagte er.] <201E>|LDQuote@20 Ja|Word@21 <201C>|RDQuote@23 "
         ",|Punct@24 sagte|Word@26 er|Word@32 .|Punct@34\n[ Es kostet 1.000,50 Euro.] Es|Word@36 "
         "kostet|Word@39 1.000,50|Number@46 Euro|Word@55 .|Punct@59\n[]\n"},
        {u"fre", u"L'homme arrive aujourd'hui. Quoi ? \u00AB Oui \u00BB, 1 000,50 euros.",
         "[L'homme arrive aujourd'hui.] L'|Word@0 homme|Word@2 arrive|Word@8 aujourd'hui|Word@15 "
         ".|Punct@26\n[ Quoi ?] Quoi|Word@28 ?|Punct@33\n[ <00AB> Oui <00BB>, 1 000,50 euros.] "
         "<00AB>|LDQuote@35 Oui|Word@37 <00BB>|RDQuote@41 ,|Punct@42 1 000,50|Number@44 "
         "euros|Word@53 .|Punct@58\n[]\n"},
        {u"ita", u"Dell'anno scorso ricordo poco. Costa 1.000,50 euro!",
         "[Dell'anno scorso ricordo poco.] Dell'|Word@0 anno|Word@5 scorso|Word@10 ricordo|Word@17 "
         "poco|Word@25 .|Punct@29\n[ Costa 1.000,50 euro!] Costa|Word@31 1.000,50|Number@37 "
         "euro|Word@46 !|Punct@50\n[]\n"},
        {u"por", u"Um copo d'\u00E1gua, por favor. Custa 1.000,50 reais.",
         "[Um copo d'<00E1>gua, por favor.] Um|Word@0 copo|Word@3 d'|Word@8 <00E1>gua|Word@10 "
         ",|Punct@14 por|Word@16 favor|Word@20 .|Punct@25\n[ Custa 1.000,50 reais.] Custa|Word@27 "
         "1.000,50|Number@33 reais|Word@42 .|Punct@47\n[]\n"},
    };
    for (const Sample& sample : samples) {
        SurfaceParserRef parser = component.GetParser(sample.language);
        const std::vector<SurfaceSentence> records = component.ParseBuffer(parser, sample.text);
        EXPECT_EQ(parser.message, u"");
        // Joining the records checks the promise of ParseBuffer by itself: no unit of the text is
        // lost, doubled or moved, whatever the cuts are.
        std::u16string joined;
        for (const SurfaceSentence& r : records) joined += r.text;
        EXPECT_EQ(joined, sample.text) << Utf8(sample.language);
        EXPECT_EQ(Describe(records), sample.expected) << Utf8(sample.language);
    }
}

// A sentence's words view units the sentence holds, not the parser's
// buffers, which the next parse takes over.
TEST_F(SurfaceParserTest, ASentenceKeptFromAParseKeepsItsWordsThroughTheNextParse) {
    SurfaceParserRef parser = component.GetParser(u"eng");
    SurfaceSentence kept;
    {
        const std::vector<SurfaceSentence> records =
            component.ParseBuffer(parser, u"Hello world. Good morning, sir.");
        ASSERT_GE(records.size(), 2u);
        // A copy, not a reference: the list it comes from is gone at the end of this block, so the
        // words must view units that the copy itself holds.
        kept = records[1];
    }
    // The result is dropped on purpose. This parse only has to reuse the parser's buffers, so that
    // words still viewing them would show other characters in the check below.
    component.ParseBuffer(parser, u"Quite different words, in a longer text, fill the buffers.");
    EXPECT_EQ(Describe({kept}),
              "[ Good morning, sir.] Good|Word@13 morning|Word@18 ,|Punct@25 sir|Word@27 "
              ".|Punct@30\n");
}

TEST_F(SurfaceParserTest, SentenceRowsEveryScannerCutsAlike) {
    for (const platform::testing::SentenceRow& row : platform::testing::SentenceRows()) {
        const std::u16string text = platform::testing::RowText(row);
        SurfaceParserRef parser = component.GetParser(row.surfaceCode);
        std::vector<std::u16string> found;
        // The rows hold bare sentences, while records carry the blanks between them and can be
        // empty, so each text is trimmed and the empty ones are left out before comparing.
        for (const SurfaceSentence& record : component.ParseBuffer(parser, text)) {
            const std::u16string sentence = platform::testing::Trimmed(record.text);
            if (!sentence.empty()) found.push_back(sentence);
        }
        EXPECT_EQ(parser.message, u"");
        EXPECT_EQ(found, platform::testing::RowSentences(row)) << Utf8(text);
    }
}

// Addresses, file names, versions and numbers are one word each in every
// language; a full stop after them ends the sentence as a word of its own.
TEST_F(SurfaceParserTest, AddressesFileNamesAndVersionsAreOneWordEach) {
    const std::vector<std::u16string> whole = {u"https://ann@example.com:8443/app?id=7&x=1#top",
                                               u"ann.lee+news@mail-box.co.uk",
                                               u"archive.tar.gz",
                                               u"1.2.3-rc1",
                                               u"192.168.0.1",
                                               u"v2.3.1",
                                               u"www.a.org"};
    for (const char16_t* language : {u"eng", u"ger", u"spa", u"fre", u"ita", u"por"}) {
        for (const std::u16string& word : whole) {
            // Each word stands after a blank, inside brackets and before the final full stop, so
            // the test shows that the bracket, the comma and the stop are not drawn into it, even
            // where the word has dots of its own.
            const std::u16string text = u"See " + word + u" (" + word + u"), " + word + u".";
            SurfaceParserRef parser = component.GetParser(language);
            std::vector<std::u16string> words;
            // Words are gathered over all records, so the check looks at word limits alone and
            // does not depend on where sentences are cut.
            for (const SurfaceSentence& record : component.ParseBuffer(parser, text)) {
                for (const SurfaceWord& w : record.words) words.emplace_back(w.text);
            }
            EXPECT_EQ(words, (std::vector<std::u16string>{u"See", word, u"(", word, u")", u",",
                                                          word, u"."}))
                << Utf8(language) << " " << Utf8(text);
        }
    }
}

TEST_F(SurfaceParserTest, ATextWithoutFinalLineBreakParsesAsIfItEndedWithOne) {
    SurfaceParserRef parser = component.GetParser(u"eng");
    const struct {
        const char16_t* text;
        const char16_t* first;
    } cases[] = {
        {u"Hi there", u"Hi there"},
        {u"Hi there\n", u"Hi there\n"},
        {u"Hi there\r", u"Hi there\r"},
        {u"Hi there\r\n", u"Hi there\r\n"},
    };
    for (const auto& c : cases) {
        // ParseSentence does not realign, so the first text shows directly that an appended LF is
        // taken out again, while a CR or LF of the input stays.
        const std::vector<SurfaceSentence> records = component.ParseSentence(parser, c.text);
        ASSERT_FALSE(records.empty());
        EXPECT_EQ(records[0].text, c.first) << Utf8(c.text);
        // Skips the bracketed text to compare the words alone. The texts here are ASCII, so
        // Describe writes one character per unit, and the two brackets account for the 2.
        EXPECT_EQ(Describe({records[0]}).substr(records[0].text.size() + 2),
                  " Hi|Word@0 there|Word@3\n");
    }
}

TEST_F(SurfaceParserTest, ParseBufferPutsDroppedBlanksBackAndKeepsTrailingText) {
    SurfaceParserRef parser = component.GetParser(u"eng");
    const std::u16string text = u"  One.\n\n  Two.  ";
    std::vector<std::u16string> sentences;
    for (const SurfaceSentence& r : component.ParseSentence(parser, text))
        sentences.push_back(r.text);
    // Without realigning, the blanks and line ends around the sentences are missing from the
    // texts, and the record after the last sentence is empty.
    EXPECT_THAT(sentences, ::testing::ElementsAre(u"One.", u"Two.", u""));
    sentences.clear();
    for (const SurfaceSentence& r : component.ParseBuffer(parser, text))
        sentences.push_back(r.text);
    // "One." is found at 2, so two blanks go in front of it and the search goes on from 6. "Two."
    // is found at 10 and takes the four units between. The empty record is passed over, and the
    // two units left from 14 on are appended to it as the last record.
    EXPECT_THAT(sentences, ::testing::ElementsAre(u"  One.", u"\n\n  Two.", u"  "));

    // The sentence left open after "..." takes the text of the line, which
    // lacks the skipped no-break blanks: the text realigned to the input
    // replaces it.
    const std::u16string open = u"Oh ...\u00A0x\u00A0y";
    std::u16string joined;
    for (const SurfaceSentence& r : component.ParseBuffer(parser, open)) joined += r.text;
    EXPECT_EQ(joined, open);
}

TEST_F(SurfaceParserTest, ReferencesWithoutParserAreRefused) {
    // A reference that GetParser did not fill has no parser. The calls below must answer with an
    // empty result and a message in the reference instead of throwing.
    SurfaceParserRef none;
    EXPECT_TRUE(component.ParseSentence(none, u"Hi.").empty());
    EXPECT_EQ(component.GetMessage(none), u"Called ParseSentence with null curParser");
    EXPECT_TRUE(component.ParseBuffer(none, u"Hi.").empty());
    EXPECT_EQ(none.message, u"Called ParseBuffer with null curParser");
    none.message.clear();
    EXPECT_FALSE(component.AddAbbreviations(none, {u"MR."}));
    EXPECT_EQ(none.message, u"Called ParseSentence with null curParser");
}

TEST_F(SurfaceParserTest, AnUnknownLanguageFailsEveryTime) {
    // The second round shows that a failed request leaves nothing behind in the cache: it goes
    // through the whole load again and ends in the same exception.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            component.GetParser(u"xyz");
            ADD_FAILURE() << "no exception";
        } catch (const MTBase::CMTException& e) {
            EXPECT_EQ(e.GetCode(), kParserInitFailed);
            EXPECT_EQ(std::u16string(e.GetMessage().GetText()),
                      u"failed to initialize parser with language xyz");
        }
    }
}

TEST_F(SurfaceParserTest, ListsTheInstalledGrammarsTheLanguageDefinitionsKnow) {
    // The language definitions know full names ("English"), not the
    // three-letter names of the installed grammars.
    EXPECT_TRUE(component.ListGrammars().empty());
}

// A scratch installation of the English parser, with one file changed,
// used as root 0 and as the component folder.
class ScratchParserTest : public ::testing::Test {
  protected:
    // The process number and the test's name keep test programs that run at the same time out of
    // each other's directory. What an earlier run may have left under the same name is removed
    // first.
    ScratchParserTest()
        : m_dir(fs::path(::testing::TempDir()) /
                ("surface_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        for (const char* ext : {".dfa", ".llr", ".cfg"}) {
            fs::copy_file(fs::path(VANTREL_TEST_DATA_DIR) / (std::string("engSurface") + ext),
                          m_dir / (std::string("engSurface") + ext));
        }
    }
    ~ScratchParserTest() override { fs::remove_all(m_dir); }

    std::string Read(const std::string& name) const {
        // Read and written in binary, because the tables are byte formats in which a changed line
        // end would shift what follows.
        std::ifstream in(m_dir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void Write(const std::string& name, const std::string& bytes) const {
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before a component loads it.
        std::ofstream(m_dir / name, std::ios::binary | std::ios::trunc) << bytes;
    }
    // Replaces the first `from` in the file.
    void Replace(const std::string& name, const std::string& from, const std::string& to) const {
        std::string bytes = Read(name);
        const size_t at = bytes.find(from);
        // A failed ASSERT leaves only this helper, not the test that called it: the failure is
        // recorded, the file stays as it was and the test goes on.
        ASSERT_NE(at, std::string::npos) << from;
        Write(name, bytes.replace(at, from.size(), to));
    }

    fs::path m_dir;
};

TEST_F(ScratchParserTest, ASecondRequestGivesTheSameParserWithoutReadingAgain) {
    const MTBase::testing::RootZero root(m_dir.string());
    CParserComponentRep component(m_dir.string());
    const SurfaceParserRef first = component.GetParser(u"eng");
    // With the files gone, the second request can succeed only from the cache. The parse at the
    // end shows that a loaded parser no longer needs its files.
    fs::remove(m_dir / "engSurface.dfa");
    fs::remove(m_dir / "engSurface.llr");
    fs::remove(m_dir / "engSurface.cfg");
    SurfaceParserRef second = component.GetParser(u"eng");
    EXPECT_EQ(second.parser, first.parser);
    EXPECT_EQ(component.ParseSentence(second, u"Hi.")[0].text, u"Hi.");
}

TEST_F(ScratchParserTest, DamagedFilesFailWith12402AndAreNotCached) {
    const std::string dfa = Read("engSurface.dfa");
    const std::string llr = Read("engSurface.llr");
    const std::string cfg = Read("engSurface.cfg");
    // The first action of the parser table (after the header, the names
    // and the rules) made a shift to a state that does not exist.
    const lr_parser::CLrTable table = lr_parser::CLrTable::FromBytes(llr);
    // The offset of the first action: 32 bytes of header, 8 for each rule, and 2 plus its length
    // for each name. Three rules and two names of 4 and 5 characters would give 32 + 24 + 6 + 7 =
    // 69.
    size_t actions = 32 + 8 * table.rules.size();
    for (const auto& n : table.terminals) actions += 2 + n.size();
    for (const auto& n : table.nonterminals) actions += 2 + n.size();
    std::string badState = llr;
    // Four bytes replace four, so nothing behind them moves. The length has to be given because
    // the literal holds zero bytes, at which a plain C string would end.
    badState.replace(actions, 4, std::string("\xff\xff\x00\x00", 4));
    // Each entry spoils one file and leaves the other two good, so a refusal can be put down to
    // that file. The renamed production is as long as the original, 24 characters with its key, so
    // the rest of the configuration keeps its place.
    const struct {
        const char* what;
        const char* file;
        std::string bytes;  // empty: the file is missing
    } damages[] = {
        {"missing lexer table", "engSurface.dfa", ""},
        {"cut parser table", "engSurface.llr", llr.substr(0, llr.size() / 2)},
        {"wrong magic", "engSurface.dfa", "X" + dfa.substr(1)},
        {"state out of range", "engSurface.llr", badState},
        {"configuration syntax", "engSurface.cfg", cfg.substr(0, cfg.size() - 3)},
        {"unknown production", "engSurface.cfg",
         std::string(cfg).replace(cfg.find("Sentences = [document_2]"), 24,
                                  "Sentences = [document_9]")},
    };
    const MTBase::testing::RootZero root(m_dir.string());
    for (const auto& d : damages) {
        // Saved before the damage and written back at the end of the round, so that damages do not
        // add up.
        const std::string good = Read(d.file);
        if (d.bytes.empty()) {
            fs::remove(m_dir / d.file);
        } else {
            Write(d.file, d.bytes);
        }
        // A fresh component for each damage: one that had already built the parser would return it
        // from the cache and not read the damaged file.
        CParserComponentRep component(m_dir.string());
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                component.GetParser(u"eng");
                ADD_FAILURE() << d.what << ": accepted";
            } catch (const MTBase::CMTException& e) {
                EXPECT_EQ(e.GetCode(), kParserInitFailed) << d.what;
            }
        }
        Write(d.file, good);
        // The component that has just refused twice now builds the parser, which shows both that
        // the failure was not kept and that the damage alone caused it.
        EXPECT_NE(component.GetParser(u"eng").parser, nullptr) << d.what;
    }
}

// A manager reporting one folder for every class.
class CFolderManager : public MTBase::CComponenentManagerRep {
  public:
    explicit CFolderManager(std::string folder) : m_folder(std::move(folder)) {}
    MTBase::CComponentLibrary* LoadLibrary(const MTBase::CUniStr&) override { return nullptr; }
    MTBase::CComponentLibrary* AddLibrary(const MTBase::CUniStr&,
                                          MTBase::CComponentLibrary*) override {
        return nullptr;
    }
    void UnloadAll() override {}
    int32_t LoadListedLibraries(const MTBase::CUniStr&) override { return 0; }
    int32_t LoadComponentsInDirectory(const MTBase::CUniStr&, const MTBase::CUniStr&) override {
        return 0;
    }
    MTBase::CComponentInterface* FindFactory(const MTBase::CUniStr&) override { return nullptr; }
    // The one question CreateBody puts to the manager, answered alike for any class name. The
    // other overrides exist because the base class asks for them, and return null, zero or empty
    // values.
    MTBase::CUniStr GetComponentDirectory(const MTBase::CUniStr&) override {
        return MTBase::CUniStr(m_folder.c_str());
    }
    MTBase::CUniStr GetComponentFileName(const MTBase::CUniStr&) override { return {}; }
    MTBase::CComponent CreateComponent(const MTBase::CUniStr&) override { return {}; }
    MTBase::CBodyHandle<MTBase::MTRefArray<MTBase::CUniStr>> ListClassNames() override {
        return {};
    }
    bool HasExport(const MTBase::CUniStr&, const MTBase::CUniStr&) override { return false; }

  private:
    std::string m_folder;
};

// The class factory's bodies read the tables from the folder the component
// manager reports for the class, the configuration through root 0; without
// a reported folder the tables too come through root 0.
TEST_F(ScratchParserTest, TheClassFactorysBodyReadsTablesFromTheComponentFolder) {
    // Only the configuration moves to this folder, which becomes root 0. The tables can then be
    // found only through the folder that the manager reports.
    const fs::path configurationOnly = m_dir / "root";
    fs::create_directories(configurationOnly);
    fs::rename(m_dir / "engSurface.cfg", configurationOnly / "engSurface.cfg");
    const MTBase::testing::RootZero root(configurationOnly.string());
    // The folder works with and without its final slash, which the component adds itself. With an
    // empty one the tables are looked for in root 0, which holds none here, so the load fails.
    const struct {
        std::string reported;
        bool builds;
    } cases[] = {{m_dir.string() + "/", true}, {m_dir.string(), true}, {"", false}};
    for (const auto& c : cases) {
        CFolderManager manager(c.reported);
        CParserInterface factory{MTBase::CComponentManager(&manager)};
        EXPECT_EQ(std::u16string(factory.GetClassName().GetText()), kParserComponentClassName);
        MTBase::CComponent component;
        factory.CreateBody(component);
        auto* body = dynamic_cast<CParserComponentRep*>(component.GetRep());
        ASSERT_NE(body, nullptr);
        try {
            SurfaceParserRef parser = body->GetParser(u"eng");
            // Both ways out are checked: a parser where none should be built fails here, and an
            // exception where one should be built fails in the handler.
            EXPECT_TRUE(c.builds) << c.reported;
            EXPECT_EQ(body->ParseSentence(parser, u"Hi.")[0].text, u"Hi.");
        } catch (const MTBase::CMTException& e) {
            EXPECT_FALSE(c.builds) << c.reported;
            EXPECT_EQ(e.GetCode(), kParserInitFailed);
        }
    }
}

// Configurations that do not fit the grammar: the parse reports them.
TEST_F(ScratchParserTest, AWordElementPastItsProductionIsLoggedAndSkipped) {
    // The new entry goes in front of the existing ones and asks for element 3 of a rule that has
    // one. The entries behind it stay, so the words must still be found.
    Replace("engSurface.cfg", "Words = [", "Words = [{Production = body_1, Element = 3},");
    const std::string cfg = Read("engSurface.cfg");
    // The rule's number is read from the file instead of being written here. The blank and "=" in
    // the search keep it from stopping at "body_12" or at an entry that only uses the name. The 9
    // is the length of "body_1 = ", and the number runs to the next comma.
    const size_t at = cfg.find("body_1 = ");
    const std::string rule = cfg.substr(at + 9, cfg.find(',', at) - at - 9);
    const MTBase::testing::RootZero root(m_dir.string());
    CParserComponentRep component(m_dir.string());
    SurfaceParserRef parser = component.GetParser(u"eng");
    // Set up after the parser is built, so that it collects what the parse writes and not the
    // messages of the load.
    platform::DebugSinkCapture capture;
    EXPECT_EQ(Describe(component.ParseSentence(parser, u"Hi there.")),
              "[Hi there.] Hi|Word@0 there|Word@3 .|Punct@8\n[]\n");
    EXPECT_NE(capture.Text().find("Grammar Error in Surface Parser:  Production " + rule +
                                  " tried to access element 3, but only has 1 elements\n"),
              std::string::npos)
        << capture.Text();
}

TEST_F(ScratchParserTest, AConcatTypeWithoutWordMakesANewWord) {
    Replace("engSurface.cfg", "{Production = body_1, Element = 1, Type = Word}",
            "{Production = body_1, Element = 1, Type = ConcatName}");
    Replace("engSurface.cfg", "{Production = body_12, Element = 2, Type = Word}",
            "{Production = body_12, Element = 2, Type = ConcatName}");
    const MTBase::testing::RootZero root(m_dir.string());
    CParserComponentRep component(m_dir.string());
    SurfaceParserRef parser = component.GetParser(u"eng");
    // The first word makes a word "Name"; the next one joins it (its start
    // stays queued and goes to the following word).
    EXPECT_EQ(Describe(component.ParseSentence(parser, u"New York now.")),
              "[New York now.] NewYork|Name@0 now|Word@4 .|Punct@7\n[]\n");
    // The lexer skips a no-break space: the words it parts are joined, and
    // the sentence's text is its tokens' texts.
    EXPECT_EQ(Describe(component.ParseSentence(parser, u"New\u00A0York\u00A0City now.")),
              "[NewYorkCity now.] NewYorkCity|Name@0 now|Word@4 .|Punct@7\n[]\n");
}

TEST_F(ScratchParserTest, AProductionOutsideTheConfigurationEndsTheParse) {
    // Slots only up to the first word's rule: the blank's rule lies outside.
    const std::string cfg = Read("engSurface.cfg");
    // Gives the digits between "name = " and the next comma, the 3 being the length of " = ". It
    // reads the copy of the configuration taken above, so it still works once the file has been
    // overwritten.
    auto number = [&](const std::string& name) {
        const size_t at = cfg.find(name + " = ") + name.size() + 3;
        return cfg.substr(at, cfg.find(',', at) - at);
    };
    Write("engSurface.cfg", "{Productions = {body_1 = " + number("body_1") +
                                "}, Words = [{Production = body_1, Element = 1}]}");
    const MTBase::testing::RootZero root(m_dir.string());
    CParserComponentRep component(m_dir.string());
    SurfaceParserRef parser = component.GetParser(u"eng");
    const std::vector<SurfaceSentence> records = component.ParseBuffer(parser, u"Hi !");
    const std::string rule = number("body_23");
    // The message is built in order from the prefix, the exception's text, the input with its line
    // end, and one line per record gathered so far. The final empty line is the single record,
    // whose text was still empty when the parse stopped.
    EXPECT_EQ(parser.message, u"\r\nMT exception caughtproduction " +
                                  std::u16string(rule.begin(), rule.end()) +
                                  u" lies outside the grammar configuration\r\nHi !\r\n\r\n");
    // The word found before the failure is kept. The record's own text was empty, so realigning
    // appends the whole input to it as the last record.
    EXPECT_EQ(Describe(records), "[Hi !] Hi|Word@0\n");
}

// Run under ThreadSanitizer too (the tsan preset): the threads first ask a
// fresh component for their parsers at once, then parse side by side.
TEST(SurfaceParserThreads, LanguagesParseInParallelAndOneLanguageServesOneCallerAtATime) {
    const MTBase::testing::RootZero root(VANTREL_TEST_DATA_DIR);
    const std::u16string english = u"The cat sat. It was 1,000.5 times happier!\nNew line.";
    const std::u16string german = u"Die Katze sa\u00DF. Sie war z. B. froh!\nNeue Zeile.";
    // The expected results come from a separate component used by this thread alone, so that the
    // one under test starts without any parser.
    CParserComponentRep reference;
    SurfaceParserRef eng = reference.GetParser(u"eng");
    SurfaceParserRef ger = reference.GetParser(u"ger");
    const std::string expectedEnglish = Describe(reference.ParseBuffer(eng, english));
    const std::string expectedGerman = Describe(reference.ParseBuffer(ger, german));
    CParserComponentRep component;
    std::vector<std::thread> threads;
    // One slot per thread, sized before the threads start: each thread writes only its own
    // element, so the vectors need no lock.
    std::vector<int> mismatches(4, 0);
    std::vector<CSurfaceLanguageParser*> parsers(4, nullptr);
    for (int t = 0; t < 4; ++t) {
        // The index is captured by value because the loop changes it while threads run. The rest
        // is captured by reference and outlives the threads, which are joined below.
        threads.emplace_back([&, t] {
            const bool isEnglish = t % 2 == 0;
            // Each thread has its own reference, since a parse writes its message there. The
            // parser behind it is shared with the other thread of the same language: 0 and 2 take
            // English, 1 and 3 German.
            SurfaceParserRef ref = component.GetParser(isEnglish ? u"eng" : u"ger");
            parsers[t] = ref.parser;
            for (int i = 0; i < 50; ++i) {
                const std::string got =
                    Describe(component.ParseBuffer(ref, isEnglish ? english : german));
                // The comparison adds 0 or 1, so the slot ends as the number of wrong results out
                // of 50.
                mismatches[t] += got != (isEnglish ? expectedEnglish : expectedGerman);
            }
        });
    }
    // The results may be read only after all threads have ended.
    for (std::thread& t : threads) t.join();
    EXPECT_THAT(mismatches, ::testing::Each(0));
    // One parser per language, shared by the threads of that language.
    EXPECT_EQ(parsers[0], parsers[2]);
    EXPECT_EQ(parsers[1], parsers[3]);
    EXPECT_NE(parsers[0], parsers[1]);
}

}  // namespace
}  // namespace SurfaceParser
