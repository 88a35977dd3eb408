// Dictionary browsing over the fake engine's dictionary.
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <thread>

#include "comserver/common/xml/xml_text.h"
#include "comserver/program/dictionary_access/browse_thread.h"
#include "comserver/program/engine_exceptions.h"
#include "comserver/program/engine_lock.h"
#include "comserver/program/testing/dictionary_fixture.h"
#include "comserver/program/translation_engine.h"
#include "platform/com/connection.h"

namespace comserver {
namespace {

using platform::com::ComPtr;
using testing::CollectingBrowseSink;
using testing::CurrentFakeEngine;
using testing::DictionaryAccessTest;
using testing::LoadFakeDictionary;
using testing::Opt;
using testing::ParseOptions;
using testing::TakeFakeEngineCalls;

// Builds the search XML by plain concatenation. The text is not escaped, which lets the
// undefined-words test pass W elements through it; a text with a stray "<" or "&" would break the
// document.
std::u16string Query(std::u16string_view type, std::u16string_view text,
                     std::vector<std::u16string> dictionaries, std::u16string_view pos = u"*",
                     std::u16string_view where = u"S") {
    std::u16string query = u"<SearchParams><SearchWhere>" + std::u16string(where) +
                           u"</SearchWhere><SearchType>" + std::u16string(type) +
                           u"</SearchType><POS>" + std::u16string(pos) + u"</POS><Text>" +
                           std::u16string(text) + u"</Text><Dictionary>";
    for (const auto& name : dictionaries) query += u"<D>" + name + u"</D>";
    return query + u"</Dictionary></SearchParams>";
}

// "source|dictionary" of each entry sent.
std::vector<std::u16string> SourcesAndDictionaries(const std::vector<std::u16string>& entries) {
    std::vector<std::u16string> out;
    for (const auto& entry : entries) {
        out.push_back(XmlGetElement(entry, u"Source") + u"|" + XmlGetElement(entry, u"Dictionary"));
    }
    return out;
}

size_t CountCalls(const std::vector<std::string>& calls, std::string_view name) {
    // Compares by prefix because a recorded call is the name followed by its arguments, as in
    // "SetDomainPriority 0 101".
    return std::count_if(calls.begin(), calls.end(),
                         [&](const std::string& call) { return call.starts_with(name); });
}

// Adds a patch phrase file for "demo" to the dictionary fixture and runs browses directly on the
// session, without the COM object or its thread. The tests compare what the sink received with the
// calls the fake engine recorded.
class BrowseTest : public DictionaryAccessTest {
  protected:
    BrowseTest() {
        // The patch phrases of "demo".
        const std::u16string phrases = u"car park\taparcamiento\ncats\tgatos\n";
        std::string bytes;
        // Writes each character low byte first, so "c" becomes 63 00. Each line of the file is a
        // phrase, a tab and its translation.
        for (char16_t c : phrases) {
            bytes.push_back(static_cast<char>(c & 0xFF));
            bytes.push_back(static_cast<char>(c >> 8));
        }
        m_install.WriteFile("enes/User Dictionaries/demo_PP.txt", bytes);
    }

    // Browses with a session of `options`; the engine calls made.
    std::vector<std::string> Browse(const std::u16string& search, CollectingBrowseSink* sink,
                                    std::u16string_view options = kEnEsDemo) {
        EngineLock lock(m_holder, ParseOptions(options));
        // Drops the calls made while the session was set up, so the returned list starts with the
        // browse's own. The list is taken while the lock is still held, and after Browse has put
        // the dictionary order back.
        TakeFakeEngineCalls();
        BrowseSinkRef ref(sink);
        lock.Browse(search, ref);
        return TakeFakeEngineCalls();
    }

    // `refuse` is the number, counted from 1, of the AddEntry that fails with `failure`; 0 refuses
    // none. With 3 the sink keeps two entries and fails on the third.
    ComPtr<CollectingBrowseSink> NewSink(size_t refuse = 0, HRESULT failure = platform::E_FAIL) {
        return ComPtr<CollectingBrowseSink>(new CollectingBrowseSink(refuse, failure));
    }
};

// One lookup covers both dictionaries, and each of the two entries for "car" gets the name that
// belongs to its domain number. No headword step is made, since an exact search leaves the loop
// before it.
TEST_F(BrowseTest, ExactLooksUpOneHeadwordAndNamesEachEntrysDictionary) {
    auto sink = NewSink();
    const auto calls = Browse(Query(u"Exact", u"car", {u"System", u"demo"}), sink.Get());
    EXPECT_EQ(CountCalls(calls, "FindTranslations"), 1u);
    EXPECT_EQ(CountCalls(calls, "GetEntryDetails"), 0u);
    // The browse's dictionaries, then the set-up's order again.
    EXPECT_EQ(calls.front(), "SetDomainPriority 0 101");
    // The set-up's order is the reverse of the one asked for here, so the first and last call
    // can't be mistaken for each other: 0 101 is the browse's order, 101 0 the restored one.
    EXPECT_EQ(calls.back(), "SetDomainPriority 101 0");
    ASSERT_EQ(sink->entries.size(), 2u);
    EXPECT_EQ(sink->entries[0],
              u"<Source>car</Source>\n<Translation>coche</Translation>\n<POS>Noun</POS>\n"
              u"<Inflection_Pattern>Standard</Inflection_Pattern>\n<Gender></Gender>\n"
              u"<Headword></Headword>\n<TranslationHeadword></TranslationHeadword>\n"
              u"<SemanticFeatures></SemanticFeatures>\n<Dictionary>System</Dictionary>\n"
              u"<Source_Inflections>car, cars</Source_Inflections>\n");
    EXPECT_EQ(XmlGetElement(sink->entries[1], u"Dictionary"), u"demo");

    // One dictionary: only its entries, each with its name.
    auto one = NewSink();
    // With a single dictionary the name is copied from the query instead of looked up, so this
    // covers the other way the field is filled.
    Browse(Query(u"Exact", u"car", {u"demo"}), one.Get());
    EXPECT_EQ(SourcesAndDictionaries(one->entries), (std::vector<std::u16string>{u"car|demo"}));
}

TEST_F(BrowseTest, WalksFromHeadwordToHeadword) {
    const std::vector<std::u16string> fromCar = {u"car|System",  u"car|demo",   u"card|System",
                                                 u"care|System", u"cat|System", u"dog|System"};
    std::vector<std::u16string> withPhrases = fromCar;
    // The phrases come last because Browse turns to the phrase lists only once the headword walk
    // has sent its entries.
    withPhrases.insert(withPhrases.end(), {u"car park|demo", u"cats|demo"});
    struct Case {
        const char* name;
        std::u16string query;
        std::vector<std::u16string> sources;
    };
    // In the Start case "care" is missing because it is a verb and the query asks for nouns, and
    // "dog" ends the walk as it sorts past "ca". The last case asks for verbs from an empty text,
    // so of all the headwords walked only "care" remains.
    const Case cases[] = {
        {"Start stops at the first headword past the text",
         Query(u"Start", u"ca", {u"System", u"demo"}, u"Noun"),
         {u"cable|System", u"car|System", u"car|demo", u"card|System", u"cat|System"}},
        {"All runs to the end; SearchWhere T filters nothing but the patch phrases",
         Query(u"All", u"car", {u"System", u"demo"}, u"*", u"T"), withPhrases},
        {"End", Query(u"End", u"car", {u"System", u"demo"}, u"*", u"T"), fromCar},
        {"Rough", Query(u"Rough", u"car", {u"System", u"demo"}, u"*", u"T"), fromCar},
        {"an empty text starts at the engine's first headword",
         Query(u"All", u"", {u"System"}, u"Verb"),
         {u"care|System"}},
    };
    for (const Case& c : cases) {
        auto sink = NewSink();
        const auto calls = Browse(c.query, sink.Get());
        EXPECT_EQ(SourcesAndDictionaries(sink->entries), c.sources) << c.name;
        // A lookup of the empty headword would be recorded as the name and a space with nothing
        // behind it. The case with the empty text would leave such a call if the walk did not skip
        // that lookup.
        EXPECT_TRUE(std::none_of(calls.begin(), calls.end(), [](const std::string& call) {
            return call == "FindTranslations ";
        })) << c.name;
    }

    // The accented headword stands between two plain ones. Folded and lowered it reads "abaco",
    // which starts with "ab", so the walk goes on; compared unfolded, its first letter would sort
    // past "a" and end the walk too early. "ac" then ends it.
    LoadFakeDictionary(
        u"ab\tx\t0x00010000\t0x00000000\t0\n"
        u"\u00C1baco\tx\t0x00010000\t0x00000000\t0\n"
        u"ac\tx\t0x00010000\t0x00000000\t0\n");
    auto sink = NewSink();
    Browse(Query(u"Start", u"ab", {u"System"}), sink.Get());
    EXPECT_EQ(SourcesAndDictionaries(sink->entries),
              (std::vector<std::u16string>{u"ab|System", u"\u00C1baco|System"}));
}

// "Special" is the part of speech of patch phrases. A query for "*" admits both kinds, "Noun"
// shuts the phrases out, and "Special" drops every dictionary entry while the walk itself still
// runs.
TEST_F(BrowseTest, PatchPhrasesFollowTheEntriesWhenThePartOfSpeechAdmitsThem) {
    struct Case {
        std::u16string pos;
        std::vector<std::u16string> sources;
    };
    const Case cases[] = {
        {u"*", {u"car|System", u"car|demo", u"card|System", u"care|System", u"car park|demo"}},
        {u"Noun", {u"car|System", u"car|demo", u"card|System"}},
        {u"Special", {u"car park|demo"}},
    };
    for (const Case& c : cases) {
        auto sink = NewSink();
        Browse(Query(u"Start", u"car", {u"System", u"demo"}, c.pos), sink.Get());
        EXPECT_EQ(SourcesAndDictionaries(sink->entries), c.sources);
    }
    auto sink = NewSink();
    // No dictionary headword fits "car p", so the one entry is the phrase. The whole text is
    // compared here to fix the field order and the doubled POS element.
    Browse(Query(u"Start", u"car p", {u"demo"}, u"Special"), sink.Get());
    ASSERT_EQ(sink->entries.size(), 1u);
    EXPECT_EQ(sink->entries[0],
              u"<Source>car park</Source>\n<Translation>aparcamiento</Translation>\n"
              u"<POS>Special</POS>\n<POS>Special</POS>\n<Dictionary>demo</Dictionary>\n");
}

TEST_F(BrowseTest, PhrasesHeadWordsAndGenders) {
    // The asterisk marks the head word: "take* off" is sent as "take off" with the head word
    // "take". The first row has a phrase as well as a headword, and the phrase is what becomes the
    // source.
    LoadFakeDictionary(
        u"take\tquitar\t0x00020000\t0x00000000\t0\ttake* off\n"
        u"big* deal\tgran* cosa\t0x00010000\t0x00000000\t0\n"
        u"pomme\tapple\t0x00010000\t0x00000005\t0\t\t+Feminine+Count\n");
    auto sink = NewSink();
    Browse(Query(u"All", u"", {u"System"}), sink.Get());
    ASSERT_EQ(sink->entries.size(), 3u);
    auto field = [&](size_t i, std::u16string_view tag) {
        return XmlGetElement(sink->entries[i], tag);
    };
    EXPECT_EQ(field(0, u"Source"), u"take off");
    EXPECT_EQ(field(0, u"Headword"), u"take");
    EXPECT_EQ(field(0, u"Source_Inflections"), u"take off");
    EXPECT_EQ(field(1, u"Source"), u"big deal");
    EXPECT_EQ(field(1, u"Headword"), u"big");
    EXPECT_EQ(field(1, u"Translation"), u"gran cosa");
    EXPECT_EQ(field(1, u"TranslationHeadword"), u"gran");
    // An English source keeps the gender in the features.
    EXPECT_EQ(field(2, u"Gender"), u"");
    EXPECT_EQ(field(2, u"SemanticFeatures"), u"+Feminine+Count");

    // The same row under a French source: the gender gets its own field and its word leaves the
    // features, where the English session above kept both together.
    auto french = NewSink();
    Browse(Query(u"Exact", u"pomme", {u"System"}), french.Get(),
           Opt(u"SourceLanguage", u"fr") + Opt(u"TranslationLanguage", u"en"));
    ASSERT_EQ(french->entries.size(), 1u);
    EXPECT_EQ(XmlGetElement(french->entries[0], u"Gender"), u"Feminine");
    EXPECT_EQ(XmlGetElement(french->entries[0], u"SemanticFeatures"), u"+Count");
}

// "w1000", "w1001", ...: the headword of the n-th entry of LoadNumberedDictionary.
std::u16string NumberedHeadword(size_t n) {
    // Starting at 1000 keeps the numbers at four digits for up to 9000 entries, so the order of
    // the texts is the order of the numbers. Entry 249 is "w1249".
    const std::string digits = std::to_string(1000 + n);
    return u"w" + std::u16string(digits.begin(), digits.end());
}

// A dictionary of `count` nouns with those headwords.
void LoadNumberedDictionary(size_t count) {
    std::u16string tsv;
    // One entry for each headword, so the number of entries collected equals the number of
    // headwords walked, and batch sizes can be foretold.
    for (size_t n = 0; n < count; ++n) {
        tsv += NumberedHeadword(n) + u"\tx\t0x00010000\t0x00000000\t0\n";
    }
    LoadFakeDictionary(tsv);
}

TEST_F(BrowseTest, EntriesGoOutInBatchesOfAHundred) {
    LoadNumberedDictionary(250);
    auto sink = NewSink();
    // The headword walk's progress at each entry: the batch it belongs to.
    std::map<size_t, size_t> batches;
    // Entries of one batch arrive with no engine step between them, so they see the same count of
    // GetEntryDetails calls. When no time limit strikes, the counts are 100, 200 and 250, which
    // makes three keys in the map.
    sink->onEntry = [&] {
        auto& control = CurrentFakeEngine();
        std::lock_guard<std::mutex> lock(control.mutex);
        ++batches[CountCalls(control.calls, "GetEntryDetails")];
    };
    const auto start = std::chrono::steady_clock::now();
    Browse(Query(u"All", u"w1000", {u"System"}), sink.Get());
    // The time for the whole browse is an upper bound for the gap between two batches. Below 200
    // ms the interval can't have sent a batch, and the exact sizes may be demanded.
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(sink->entries.size(), 250u);
    EXPECT_EQ(XmlGetElement(sink->entries[0], u"Source"), u"w1000");
    EXPECT_EQ(XmlGetElement(sink->entries[249], u"Source"), u"w1249");
    std::vector<size_t> sizes;
    for (const auto& [progress, count] : batches) sizes.push_back(count);
    // A batch also goes out when 200 ms have passed since the one before,
    // which a slow machine reaches before a hundred entries are collected.
    if (took < std::chrono::milliseconds(200)) {
        EXPECT_EQ(sizes, (std::vector<size_t>{100, 100, 50}));
    } else {
        EXPECT_GE(sizes.size(), 3u);
        // An early batch can only be smaller. The upper limit still holds because each headword
        // here brings a single entry, so the size is tested after every one.
        for (size_t size : sizes) EXPECT_LE(size, 100u);
    }
}

// "car" has an entry in both dictionaries but is answered once, since the walk remembers that it
// has answered; "zzz" gives nothing. The words are looked up exactly, without stepping on, and no
// inflections are made for an answer that holds only the word.
TEST_F(BrowseTest, FindUndefinedWordsAnswersKnownWordsOnce) {
    auto sink = NewSink();
    const auto calls = Browse(
        Query(u"FindUndefinedWords", u"<W>car</W><W>zzz</W><W>cat</W>", {u"System", u"demo"}),
        sink.Get());
    EXPECT_EQ(sink->entries,
              (std::vector<std::u16string>{u"<Source>car</Source>\n", u"<Source>cat</Source>\n"}));
    EXPECT_EQ(CountCalls(calls, "GetEntryDetails"), 0u);
    EXPECT_EQ(CountCalls(calls, "InflectWord"), 0u);
}

TEST_F(BrowseTest, AWalkEndsWhenTheEngineDoesNotStepOn) {
    {
        auto& control = CurrentFakeEngine();
        // The guard lives in its own block so that the mutex is free again before the browse; the
        // same mutex guards the fake engine's list of calls.
        std::lock_guard<std::mutex> lock(control.mutex);
        control.dictionary.repeatHeadword = true;
    }
    auto sink = NewSink();
    // The engine offers "car" again after "car". The walk has that headword in its set from the
    // start, so it ends after one step, with the entry already collected still sent.
    const auto calls = Browse(Query(u"All", u"car", {u"System"}), sink.Get());
    EXPECT_EQ(CountCalls(calls, "GetEntryDetails"), 1u);
    EXPECT_EQ(SourcesAndDictionaries(sink->entries), (std::vector<std::u16string>{u"car|System"}));
}

// Through the COM method: the browse thread, Finished, and the engine lock.
class BrowseThreadTest : public BrowseTest {
  protected:
    // An object count that counts nothing: the tests need one to create engine objects, but don't
    // look at their lifetime through it.
    struct Count : ObjectCount {
        void Lock() override {}
        int32_t Unlock() override { return 0; }
    };

    // Returns void because ASSERT_EQ can only leave a function without a result. Browse has to
    // answer S_OK even for the failing cases; the failure is reported to the sink, as Finished
    // with 0.
    void BrowseThroughObject(const std::u16string& options, const std::u16string& query,
                             platform::com::IDispatch* sink) {
        void* raw = nullptr;
        ASSERT_EQ(CreateTranslationEngine(m_holder, m_count, ITQSDictionaryBrowsing::kIid, &raw),
                  platform::S_OK);
        auto engine =
            ComPtr<ITQSDictionaryBrowsing>::Adopt(static_cast<ITQSDictionaryBrowsing*>(raw));
        EXPECT_EQ(engine->Browse(Bstr(options), Bstr(query), sink), platform::S_OK);
    }

    Count m_count;
};

TEST_F(BrowseThreadTest, FailuresEndTheBrowseWithFinishedZeroAndFreeTheEngine) {
    struct Case {
        const char* name;
        std::u16string query;
        size_t refuse;
        HRESULT failure;
        size_t entries;
        std::vector<int32_t> finished;
    };
    // "ca" in System gives five entries: cable, car, card, care and cat. Refusing the third
    // therefore leaves two, and a query without a known dictionary fails before the walk and sends
    // none.
    const Case cases[] = {
        {"a normal end", Query(u"Start", u"ca", {u"System"}), 0, platform::E_FAIL, 5, {1}},
        {"the first AddEntry fails",
         Query(u"Start", u"ca", {u"System"}),
         1,
         platform::E_FAIL,
         0,
         {0}},
        {"the client vanishes mid-walk",
         Query(u"Start", u"ca", {u"System"}),
         3,
         platform::RPC_E_DISCONNECTED,
         2,
         {0}},
        {"no dictionary known", Query(u"Start", u"ca", {u"Nowhere"}), 0, platform::E_FAIL, 0, {0}},
    };
    for (const Case& c : cases) {
        auto sink = NewSink(c.refuse, c.failure);
        std::vector<std::string> callsAtFailure;
        size_t seen = 0;
        sink->onEntry = [&] {
            // Takes a copy of the engine calls at the moment of the refused entry. With `refuse` 0
            // the test can't match, as `seen` is already 1 at the first entry.
            if (++seen != c.refuse) return;
            auto& control = CurrentFakeEngine();
            std::lock_guard<std::mutex> lock(control.mutex);
            callsAtFailure = control.calls;
        };
        TakeFakeEngineCalls();
        BrowseThroughObject(kEnEsDemo, c.query, sink.Get());
        const auto calls = TakeFakeEngineCalls();
        EXPECT_EQ(sink->entries.size(), c.entries) << c.name;
        EXPECT_EQ(sink->finished, c.finished) << c.name;
        if (c.refuse != 0) {
            // Nothing but the restored dictionary order after the failure.
            ASSERT_EQ(calls.size(), callsAtFailure.size() + 1) << c.name;
            EXPECT_EQ(calls.back(), "SetDomainPriority 101 0") << c.name;
        }
        // The engine lock is free for the next client.
        std::thread other([&] { EngineLock next(m_holder, ParseOptions(kEnEsDemo)); });
        other.join();
    }
}

// A sink at the other end of a connection gets its entries several to a
// frame, yet it sees one AddEntry per entry, in order, none after the one
// it refuses, and the walk makes no engine call after that one.
TEST_F(BrowseThreadTest, ARemoteSinkSeesEachEntryAndNoneAfterTheOneItRefuses) {
    using platform::com::Connection;
    // 250 entries make two full batches and a rest of 50, so the refusals below can fall on both
    // sides of a batch's edge.
    constexpr size_t kEntries = 250;
    LoadNumberedDictionary(kEntries);
    RegisterCallbackProxies();
    int fds[2];
    // Both ends of the connection live in this process: the first descriptor serves the engine
    // object, the second is the client that owns the sink.
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    auto server = Connection::Open(
        fds[0], Connection::Role::kServer,
        [this](const Iid&, const Iid& iid, ComPtr<platform::com::IUnknown>* out) {
            // The pointer comes back untyped and stands for the interface asked for, here
            // ITQSDictionaryBrowsing. It has to be cast to that type first and then up to
            // IUnknown; a direct cast from void* would not adjust the address if the two differed.
            void* raw = nullptr;
            const HRESULT hr = CreateTranslationEngine(m_holder, m_count, iid, &raw);
            if (!platform::Failed(hr)) {
                *out = ComPtr<platform::com::IUnknown>::Adopt(static_cast<platform::com::IUnknown*>(
                    static_cast<ITQSDictionaryBrowsing*>(raw)));
            }
            return hr;
        });
    auto client = Connection::Open(fds[1], Connection::Role::kClient);
    ComPtr<platform::com::IDispatch> browsing;
    ASSERT_EQ(
        client->CreateInstance(CLSID_TranslationEngine, ITQSDictionaryBrowsing::kIid, &browsing),
        platform::S_OK);

    // None refused, the first, the last and the first of a batch, the last.
    for (size_t refuse : {size_t{0}, size_t{1}, size_t{100}, size_t{101}, kEntries}) {
        auto sink = NewSink(refuse);
        size_t calls = 0;
        std::vector<std::string> engineCallsAtRefusal;
        sink->onEntry = [&] {
            // `calls` counts the refused entry too, while the sink's list does not. With `refuse`
            // 101 the handler runs 101 times and 100 entries are kept.
            if (++calls != refuse) return;
            auto& control = CurrentFakeEngine();
            std::lock_guard<std::mutex> lock(control.mutex);
            engineCallsAtRefusal = control.calls;
        };
        // Empties the record before each round, so the comparison at the end counts only the calls
        // of this browse.
        TakeFakeEngineCalls();
        platform::com::DispParams params;
        // The arguments stand in the same order as in the direct call of Browse: options, query,
        // sink.
        params.args = {Variant::Text(Bstr(kEnEsDemo)),
                       Variant::Text(Bstr(Query(u"All", NumberedHeadword(0), {u"System"}))),
                       Variant::Dispatch(sink.Get())};
        Variant result;
        EXPECT_EQ(browsing->Invoke(2, platform::com::kIidNull, platform::com::DISPATCH_METHOD,
                                   params, &result, nullptr),
                  platform::S_OK);
        const auto engineCalls = TakeFakeEngineCalls();

        EXPECT_EQ(calls, refuse == 0 ? kEntries : refuse) << refuse;
        ASSERT_EQ(sink->entries.size(), refuse == 0 ? kEntries : refuse - 1) << refuse;
        // Comparing each position with its numbered headword shows that none was lost, doubled or
        // moved when entries travel several to a frame.
        for (size_t n = 0; n < sink->entries.size(); ++n) {
            ASSERT_EQ(XmlGetElement(sink->entries[n], u"Source"), NumberedHeadword(n)) << refuse;
        }
        EXPECT_EQ(sink->finished, (std::vector<int32_t>{refuse == 0 ? 1 : 0})) << refuse;
        if (refuse != 0) {
            ASSERT_EQ(engineCalls.size(), engineCallsAtRefusal.size() + 1) << refuse;
            EXPECT_EQ(engineCalls.back(), "SetDomainPriority 101 0") << refuse;
        }
    }
    // The proxy is released while its connection is still open. Then the client closes, and both
    // ends are waited for before the fixture that the server's lambda refers to goes away.
    browsing.Reset();
    client->Close();
    client->WaitClosed();
    server->WaitClosed();
}

}  // namespace
}  // namespace comserver
