/*
 * Drives an engine session's word and headword lookups against a fake engine and checks both what
 * they return and which requests reach the engine. The fixture builds one engine lock per test and
 * keeps it, so the lookups run through that lock's session. A test first sets the fake's canned
 * list replies, then makes the lookup, then takes the recorded calls; taking them also clears
 * them, so the next check counts from zero.
 */
#include <gtest/gtest.h>

#include "comserver/common/exceptions/tessaro_exception.h"
#include "comserver/program/engine_exceptions.h"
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

// A list reply of `items`.
std::u16string ListReply(const std::vector<std::u16string>& items) {
    // Two NULs follow each item, the last one too, so the items a and b give six units and no
    // items give an empty reply.
    std::u16string reply;
    for (const std::u16string& item : items) reply += item + std::u16string(2, u'\0');
    return reply;
}

class AlternateWordsTest : public ::testing::Test {
  protected:
    AlternateWordsTest() {
        ResetFakeEngine();
        // The lock is built in the body, after the fake is reset. The options name Legal twice on
        // purpose: DictionaryIdsByDisplayName needs two loaded dictionaries with one name.
        m_lock = std::make_unique<EngineLock>(
            m_holder, ParseOptions(u"<t:Option Name=\"SourceLanguage\">en</t:Option>"
                                   u"<t:Option Name=\"TranslationLanguage\">es</t:Option>"
                                   u"<t:Option Name=\"TDs_0\">Legal</t:Option>"
                                   u"<t:Option Name=\"TDs_1\">Legal</t:Option>"));
        // Drops the calls made while the engine was set up, so that a test sees its own requests
        // alone.
        TakeFakeEngineCalls();
    }
    // Resets the fake before filling it, so nothing from an earlier step is left in the lists. The
    // lists are written under the fake's own mutex; the engine lock of the fixture stays as it is.
    void SetLists(const std::u16string& words, const std::u16string& found) {
        auto& control = ResetFakeEngine();
        std::lock_guard<std::mutex> lock(control.mutex);
        control.wordList = words;
        control.findList = found;
    }

    // Declared before m_holder, whose initializer reads the folder's path. Destruction runs the
    // other way: the lock goes first, then the holder, then the folder.
    ScratchFolder m_install;
    EngineHolder m_holder{FakeEnginePath(), m_install.Path()};
    std::unique_ptr<EngineLock> m_lock;
};

// Index 1 picks the source span {8, 5}, which is "house", as the word to ask for, and the target
// span {3, 4}, which is "casa", as the first alternative.
TEST_F(AlternateWordsTest, TheCurrentWordFirstThenTheEnginesTranslations) {
    AlternativesInfo current;
    current.sourceText = u"The big house.";
    current.translation = u"La casa grande.";
    current.correspondence.sharedEntries.resize(2);
    current.correspondence.sourceWords = {{4, 3, 0, 0}, {8, 5, 1, 0}};
    current.correspondence.targetWords = {{3, 4, 1, 0}, {8, 6, 0, 0}};
    current.index = 1;
    // Of these items "casa" repeats the current word and the second "hogar" repeats the first, so
    // both are dropped. "Hogar" differs in case and stays, the item without a translation field is
    // skipped, and the last one shows the escaping of markup characters.
    const std::u16string offered = ListReply({
        u"word=house\ttranslation=casa\t",
        u"word=house\ttranslation=hogar\t",
        u"word=house\tcomment=none\t",
        u"word=house\ttranslation=Hogar\t",
        u"word=house\ttranslation=hogar\t",
        u"word=house\ttranslation=R&D <x> \u00E9\t",
    });
    struct Case {
        const char* name;
        int32_t index;
        std::vector<WordSpan> sourceWords;
        std::vector<std::string> calls;
        std::u16string reply;
    };
    // The text has 14 units. A span {8, 50} is cut to the six units "house.", while {40, 2} starts
    // past the end and yields nothing. An empty call list means the engine must not be asked at
    // all.
    const Case cases[] = {
        {"chosen word",
         1,
         {{4, 3, 0, 0}, {8, 5, 1, 0}},
         {"TranslateWord word=house\t"},
         u"<A>casa</A>\n<A>hogar</A>\n<A>Hogar</A>\n<A>R&amp;D &lt;x&gt; \u00E9</A>\n"},
        {"no word with the index", 5, {{4, 3, 0, 0}}, {}, u""},
        {"source span cut at the text's end",
         1,
         {{8, 50, 1, 0}},
         {"TranslateWord word=house.\t"},
         u"<A>casa</A>\n<A>hogar</A>\n<A>Hogar</A>\n<A>R&amp;D &lt;x&gt; \u00E9</A>\n"},
        {"source span outside the text", 1, {{40, 2, 1, 0}}, {}, u""},
        {"negative length", 1, {{4, -1, 1, 0}}, {}, u""},
    };
    for (const Case& c : cases) {
        SetLists(offered, u"");
        current.index = c.index;
        current.correspondence.sourceWords = c.sourceWords;
        EXPECT_EQ(m_lock->Session().GetAlternateWords(current), c.reply) << c.name;
        EXPECT_EQ(TakeFakeEngineCalls(), c.calls) << c.name;
    }

    // Replies longer than the first buffer are asked again once.
    std::vector<std::u16string> many;
    // An item has 14 units and two NULs, so the reply is 1200 * 16 = 19200 units long, with only
    // 26 different translations in it.
    for (int i = 0; i < 1200; ++i)
        many.push_back(u"translation=w" + std::u16string(1, u'a' + i % 26));
    SetLists(ListReply(many), u"");
    current.correspondence.sourceWords = {{8, 5, 1, 0}};
    // The current word and 26 distinct translations are expected; the repeats are dropped across
    // the whole reply.
    EXPECT_EQ(m_lock->Session().GetAlternateWords(current).size(),
              std::u16string(u"<A>casa</A>\n").size() + 26 * std::u16string(u"<A>wa</A>\n").size());
    EXPECT_EQ(TakeFakeEngineCalls().size(), 2u);

    // Failures.
    SetLists(std::u16string(u"x\0\0", 3), u"");
    // The span {8, 6} covers "ho", the tab and "use". A tab ends a field of the request, so the
    // lookup must raise before anything is sent.
    current.sourceText = u"The big ho\tuse.";
    current.correspondence.sourceWords = {{8, 6, 1, 0}};
    EXPECT_THROW(m_lock->Session().GetAlternateWords(current), StringException);
    EXPECT_TRUE(TakeFakeEngineCalls().empty());
}

TEST_F(AlternateWordsTest, HeadwordLookupGrowsItsBufferAndFilters) {
    const std::u16string found =
        ListReply({u"headword=tree\tdomain=0x00000003\t", u"word=leaf\ttranslation=hoja\t",
                   u"headword=tree\tdomain=0x00000004\t"});
    SetLists(u"", found);
    // Eight units are too few for the 97 units of the reply (34 + 29 + 34), which forces the
    // second request.
    WideBuffer buffer(8);
    std::vector<std::u16string> entries;
    // The filter {3} keeps the entry with domain 3 and drops the one with domain 4.
    m_lock->Session().FindEntriesForHeadword(u"tree", &entries, {3}, buffer);
    EXPECT_EQ(entries, std::vector<std::u16string>{u"headword=tree\tdomain=0x00000003\t"});
    EXPECT_EQ(buffer.Capacity(), found.size());
    const std::string size = std::to_string(found.size());
    EXPECT_EQ(TakeFakeEngineCalls(),
              (std::vector<std::string>{"FindTranslations headword=tree\t 8",
                                        "FindTranslations headword=tree\t " + size}));
    // The grown buffer serves the next lookup at once; no filter takes all.
    entries.clear();
    m_lock->Session().FindEntriesForHeadword(u"tree", &entries, {}, buffer);
    // The reply holds three items, but the leaf item is left out even without a domain filter.
    EXPECT_EQ(entries.size(), 2u);
    EXPECT_EQ(TakeFakeEngineCalls().size(), 1u);
    // Nothing found, or a headword that would split the request.
    SetLists(u"", u"");
    m_lock->Session().FindEntriesForHeadword(u"tree", &entries, {}, buffer);
    // An empty reply neither clears the vector nor adds to it.
    EXPECT_EQ(entries.size(), 2u);
    EXPECT_THROW(m_lock->Session().FindEntriesForHeadword(u"a\tb", &entries, {}, buffer),
                 StringException);
    // The one call is that of the empty lookup; the headword with a tab never reached the engine.
    EXPECT_EQ(TakeFakeEngineCalls().size(), 1u);

    // The domain is read as hexadecimal: 0x1A is 16 + 10 = 26. An entry without the field counts
    // as domain 0.
    EXPECT_EQ(EngineSession::GetEntryDomainId(u"word=a\tdomain=0x0000001A\t"), 26);
    EXPECT_EQ(EngineSession::GetEntryDomainId(u"word=a\t"), 0);
}

TEST_F(AlternateWordsTest, DictionaryIdsByDisplayName) {
    // "Legal" is loaded twice (101 and 102): the lower id wins.
    EXPECT_EQ(m_holder.FindDictionaryId(u"Legal"), 101);
    // Names match by exact case. Since 0 is a valid id, as the next line shows, -1 stands for a
    // name that is not loaded.
    EXPECT_EQ(m_holder.FindDictionaryId(u"legal"), -1);
    EXPECT_EQ(m_holder.FindDictionaryId(u"System"), 0);
    EXPECT_EQ(m_holder.FindDictionaryId(u"Medical"), -1);
}

}  // namespace
}  // namespace comserver
