/*
 * Drives the translation engine object against a fake engine, whose reply to a text is that text
 * with "ES:" before it. The fixture builds a holder, an object counter and one object for each of
 * its tests, and afterwards checks that every object made has gone. Most tests call the object
 * directly; the last reaches it through a socket pair, with the calls to source and sink
 * travelling back to the client. The in-memory source and sink are tested alone, without engine or
 * fixture.
 */
#include "comserver/program/translation_engine.h"

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <atomic>
#include <thread>

#include "comserver/program/engine_holder.h"
#include "comserver/program/memory_translation.h"
#include "comserver/program/testing/fake_engine_fixture.h"
#include "comserver/program/testing/test_callbacks.h"
#include "platform/com/connection.h"

namespace comserver {
namespace {

using platform::DISP_E_UNKNOWNNAME;
using platform::E_FAIL;
using platform::E_INVALIDARG;
using platform::E_NOINTERFACE;
using platform::E_NOTIMPL;
using platform::S_FALSE;
using platform::S_OK;
using platform::com::ComPtr;
using platform::com::DispId;
using platform::com::DispParams;
using platform::com::ISupportErrorInfo;
using platform::com::Variant;
using testing::FakeEnginePath;
using testing::ResetFakeEngine;
using testing::ScratchFolder;

// Names both sides of the direction as two sibling options with no element around them. The
// expected "ES:" replies below depend on this target.
const Bstr kEnEs(
    u"<t:Option Name=\"SourceLanguage\">en</t:Option>"
    u"<t:Option Name=\"TranslationLanguage\">es</t:Option>");

// Stands in for the server's object count. The count is atomic because the connection test has
// objects made and released while the test thread is blocked in a client call, so on another
// thread.
class Counter : public ObjectCount {
  public:
    void Lock() override { ++count; }
    int32_t Unlock() override { return --count; }
    std::atomic<int32_t> count{0};
};

class TranslationEngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetFakeEngine();
        RegisterCallbackProxies();
        void* raw = nullptr;
        // The pointer comes back as void* for exactly the interface asked for, so it may only be
        // cast to that type. Adopt takes over the reference the call already holds; adding another
        // would keep the object alive past TearDown.
        ASSERT_EQ(CreateTranslationEngine(m_holder, m_count, ITQSTranslationEngine::kIid, &raw),
                  S_OK);
        m_engine = ComPtr<ITQSTranslationEngine>::Adopt(static_cast<ITQSTranslationEngine*>(raw));
    }
    void TearDown() override {
        // The fixture's members are destroyed only after TearDown, so without this Reset the
        // object would still be counted and the check would see 1. The check also catches any
        // reference a test forgot to release.
        m_engine.Reset();
        EXPECT_EQ(m_count.count.load(), 0);
    }

    // The order matters: members are destroyed from the last to the first, so the object goes
    // before the counter and the holder it works with, and the holder before the folder whose path
    // it was given.
    ScratchFolder m_install;
    EngineHolder m_holder{FakeEnginePath(), m_install.Path()};
    Counter m_count;
    ComPtr<ITQSTranslationEngine> m_engine;
};

TEST_F(TranslationEngineTest, AnswersItsInterfacesInOrderAndNamesItsMembers) {
    // Objects are counted, not references or interfaces.
    EXPECT_EQ(m_count.count.load(), 1);
    void* unknown = nullptr;
    void* dispatch = nullptr;
    ASSERT_EQ(m_engine->QueryInterface(platform::com::IID_IUnknown, &unknown), S_OK);
    ASSERT_EQ(m_engine->QueryInterface(platform::com::IID_IDispatch, &dispatch), S_OK);
    // Compares bare addresses: IUnknown, IDispatch and the first dispatch interface must all
    // answer with the same pointer.
    EXPECT_EQ(unknown, static_cast<void*>(m_engine.Get()));
    EXPECT_EQ(dispatch, static_cast<void*>(m_engine.Get()));
    // Balances the two successful queries above, whose raw pointers each own a reference.
    m_engine->Release();
    m_engine->Release();

    ComPtr<ITQSDictionaryBrowsing> browsing;
    ASSERT_EQ(m_engine.As(ITQSDictionaryBrowsing::kIid, &browsing), S_OK);
    ComPtr<ISupportErrorInfo> errorInfo;
    ASSERT_EQ(m_engine.As(platform::com::IID_ISupportErrorInfo, &errorInfo), S_OK);
    EXPECT_EQ(errorInfo->InterfaceSupportsErrorInfo(ITQSTranslationEngine::kIid), S_OK);
    // S_FALSE is a success code too, so the exact value has to be compared: rich errors are
    // announced for the translation interface but not for the browsing one.
    EXPECT_EQ(errorInfo->InterfaceSupportsErrorInfo(ITQSDictionaryBrowsing::kIid), S_FALSE);
    ComPtr<ITranslationSink> none;
    EXPECT_EQ(m_engine.As(ITranslationSink::kIid, &none), E_NOINTERFACE);

    std::vector<DispId> ids;
    // Names match without regard to case, and a property goes by its name without "get_":
    // "features" finds get_Features, member 1.
    EXPECT_EQ(m_engine->GetIDsOfNames(platform::com::kIidNull,
                                      {u"features", u"TRANSLATETEXT", u"ScanSentences"}, &ids),
              S_OK);
    EXPECT_EQ(ids, (std::vector<DispId>{1, 3, 6}));
    // The interface id picks the table of names, even on a pointer to the other interface.
    // "Translate" is unknown among the browsing members and gets -1, while the name before it
    // still gets its number, 8.
    EXPECT_EQ(m_engine->GetIDsOfNames(ITQSDictionaryBrowsing::kIid,
                                      {u"PrivateCommand", u"Translate"}, &ids),
              DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids, (std::vector<DispId>{8, -1}));

    Bstr out;
    // Not a command document: the empty reply.
    EXPECT_EQ(browsing->PrivateCommand(kEnEs, Bstr(u"Inflect"), &out), S_OK);
    EXPECT_EQ(out.ToWide(), u"");
    Bstr untouched;
    // Success without a result: the output is not even set to an empty text, which is why the
    // check is IsNull and not a comparison with "".
    EXPECT_EQ(m_engine->SetAlternateWord(kEnEs, Bstr(), Bstr(), &untouched), S_OK);
    EXPECT_TRUE(untouched.IsNull());
}

TEST_F(TranslationEngineTest, TranslateTextAlwaysEnds) {
    Bstr out;
    ASSERT_EQ(m_engine->TranslateText(kEnEs, Bstr(u"The house is big."), &out), S_OK);
    EXPECT_EQ(out.ToWide(), u"<Translation>ES:The house is big.</Translation>\n");
    // The output still holds the previous translation here, so this also shows that it is
    // replaced. An empty source gives an empty text that is not null.
    ASSERT_EQ(m_engine->TranslateText(kEnEs, Bstr(), &out), S_OK);
    EXPECT_FALSE(out.IsNull());
    EXPECT_EQ(out.ToWide(), u"");

    // An engine that cannot be loaded: the call still returns, empty.
    ScratchFolder empty;
    // Declared before the object that uses it, so that it is destroyed after it. The object shares
    // the fixture's counter and is therefore covered by the check in TearDown.
    EngineHolder missing(empty.Path() + "libVantrelEngineWrapper.so", empty.Path());
    void* raw = nullptr;
    ASSERT_EQ(CreateTranslationEngine(missing, m_count, ITQSTranslationEngine::kIid, &raw), S_OK);
    auto broken = ComPtr<ITQSTranslationEngine>::Adopt(static_cast<ITQSTranslationEngine*>(raw));
    ASSERT_EQ(broken->TranslateText(kEnEs, Bstr(u"x"), &out), S_OK);
    EXPECT_EQ(out.ToWide(), u"");
}

TEST_F(TranslationEngineTest, TranslateFeedsTheSinkAndReportsHowItEnded) {
    // In refuseWrite, writes are numbered from 1 and 0 means that none is refused. The finished
    // list holds the value of each Finished call, so one element also proves that the sink was
    // told exactly once.
    struct Case {
        const char* name;
        std::vector<std::u16string> pieces;
        size_t refuseWrite;
        std::vector<std::u16string> written;
        std::vector<int32_t> finished;
    };
    // In the last case "a" is written, the write of "b" is refused, "c" is never written, and
    // Finished gets 0 instead of 1. Input that ends at once, by an empty piece or by having none,
    // still counts as a good end.
    const Case cases[] = {
        {"two pieces",
         {u"a", u"b"},
         0,
         {u"<Translation>ES:a</Translation>\n", u"<Translation>ES:b</Translation>\n"},
         {1}},
        {"empty piece ends the input", {u"", u"b"}, 0, {}, {1}},
        {"no piece", {}, 0, {}, {1}},
        {"second write refused",
         {u"a", u"b", u"c"},
         2,
         {u"<Translation>ES:a</Translation>\n"},
         {0}},
    };
    for (const Case& c : cases) {
        ComPtr<testing::PieceSource> source(new testing::PieceSource(c.pieces));
        ComPtr<testing::CollectingSink> sink(new testing::CollectingSink(c.refuseWrite));
        // S_OK is expected for the refused write as well: only the value given to Finished tells
        // the two outcomes apart.
        EXPECT_EQ(m_engine->Translate(kEnEs, source.Get(), sink.Get()), S_OK) << c.name;
        EXPECT_EQ(sink->pieces, c.written) << c.name;
        EXPECT_EQ(sink->finished, c.finished) << c.name;
    }
    // A sink that is not one: nothing reaches anybody, the call returns.
    ComPtr<testing::PieceSource> source(new testing::PieceSource({u"a"}));
    EXPECT_EQ(m_engine->Translate(kEnEs, source.Get(), nullptr), S_OK);
}

TEST(MemoryTranslationTest, SourceAndSinkAnswerAsSpecified) {
    ComPtr<MemoryTranslationSource> source(new MemoryTranslationSource());
    source->AddText(u"one");
    source->AddText(u"two");
    Bstr text;
    // The end of the input is an empty text with S_OK, and reading on repeats it instead of
    // failing.
    const std::u16string expected[] = {u"one", u"two", u"", u""};
    for (const std::u16string& piece : expected) {
        ASSERT_EQ(source->ReadText(&text), S_OK);
        EXPECT_EQ(text.ToWide(), piece);
    }
    // Adding an empty text turns the next read into E_FAIL, where reading past the end was S_OK
    // before. The failing read leaves the caller's text alone.
    source->AddText(u"");
    text = Bstr(u"kept");
    EXPECT_EQ(source->ReadText(&text), E_FAIL);
    EXPECT_EQ(text.ToWide(), u"kept");
    EXPECT_EQ(source->ReadText(nullptr), E_FAIL);

    WaitableEvent done(true);
    ComPtr<MemoryTranslationSink> sink(new MemoryTranslationSink(&done));
    sink->WriteText(Bstr(u"a"));
    // The explicit length carries the NUL into the piece. What follows it is lost: "a" and then
    // "b", NUL, "c" come out as "ab".
    sink->WriteText(Bstr(std::u16string(u"b\0c", 3)));
    EXPECT_EQ(sink->Finished(0), S_OK);
    // A wait of 0 does not block, so the event must already be set when Finished returns.
    EXPECT_TRUE(done.Wait(0));
    ASSERT_EQ(sink->GetText(&text), S_OK);
    EXPECT_EQ(text.ToWide(), u"ab");
    // The first GetText took the text away, so the second finds nothing.
    ASSERT_EQ(sink->GetText(&text), S_OK);
    EXPECT_EQ(text.ToWide(), u"");
    ComPtr<MemoryTranslationSink> eventless(new MemoryTranslationSink(nullptr));
    EXPECT_EQ(eventless->Finished(1), E_INVALIDARG);
}

TEST_F(TranslationEngineTest, ClientsReachTheObjectOverAConnection) {
    // Both ends live in this process: fds[0] becomes the server's end and fds[1] the client's.
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    auto server = platform::com::Connection::Open(
        fds[0], platform::com::Connection::Role::kServer,
        [this](const Iid& classId, const Iid& iid, ComPtr<platform::com::IUnknown>* out) {
            if (!(classId == CLSID_TranslationEngine)) return platform::CLASS_E_CLASSNOTAVAILABLE;
            void* raw = nullptr;
            const HRESULT hr = CreateTranslationEngine(m_holder, m_count, iid, &raw);
            // The one reference held in raw passes to *out without a further count. After a
            // failure *out is left as it was and only the code is returned.
            if (!platform::Failed(hr)) {
                *out = ComPtr<platform::com::IUnknown>::Adopt(static_cast<platform::com::IUnknown*>(
                    static_cast<ITQSTranslationEngine*>(raw)));
            }
            return hr;
        });
    auto client = platform::com::Connection::Open(fds[1], platform::com::Connection::Role::kClient);
    {
        // The block makes the remote pointers and the callback objects go before the connection is
        // closed below.
        ComPtr<IDispatch> remote;
        ASSERT_EQ(
            client->CreateInstance(CLSID_TranslationEngine, ITQSTranslationEngine::kIid, &remote),
            S_OK);
        DispParams params;
        // Arguments stand in the order of the declaration, options first. The text that a direct
        // call returns through its last parameter arrives in result instead.
        params.args = {Variant::Text(kEnEs), Variant::Text(Bstr(u"Hello."))};
        Variant result;
        ASSERT_EQ(remote->Invoke(3, platform::com::kIidNull, platform::com::DISPATCH_METHOD, params,
                                 &result, nullptr),
                  S_OK);
        EXPECT_EQ(result.Text().ToWide(), u"<Translation>ES:Hello.</Translation>\n");

        ComPtr<testing::PieceSource> source(new testing::PieceSource({u"a", u"b"}));
        ComPtr<testing::CollectingSink> sink(new testing::CollectingSink());
        // Source and sink stay in the client; the server's object reads and writes them through
        // the connection while Invoke is still waiting.
        params.args = {Variant::Text(kEnEs), Variant::Dispatch(source.Get()),
                       Variant::Dispatch(sink.Get())};
        ASSERT_EQ(remote->Invoke(2, platform::com::kIidNull, platform::com::DISPATCH_METHOD, params,
                                 &result, nullptr),
                  S_OK);
        EXPECT_EQ(sink->pieces.size(), 2u);
        EXPECT_EQ(sink->finished, (std::vector<int32_t>{1}));
        // The callbacks must run on the thread that waits in Invoke, so a client's sink needs no
        // locking of its own.
        for (std::thread::id id : sink->threads) EXPECT_EQ(id, std::this_thread::get_id());

        ComPtr<IDispatch> browsing;
        ASSERT_EQ(remote.As(ITQSDictionaryBrowsing::kIid, &browsing), S_OK);
        params.args = {Variant::Text(kEnEs), Variant::Text(Bstr(u"x"))};
        // Member numbers belong to an interface: 8 is PrivateCommand here, whereas the translation
        // interface ends at 6.
        EXPECT_EQ(browsing->Invoke(8, platform::com::kIidNull, platform::com::DISPATCH_METHOD,
                                   params, &result, nullptr),
                  S_OK);
    }
    // Waiting for the server's end as well matters because its factory uses the fixture's holder
    // and counter, and because TearDown expects the remote object to be gone.
    client->Close();
    client->WaitClosed();
    server->WaitClosed();
}

}  // namespace
}  // namespace comserver
