/*
 * Does a client's translation or word lookup with the engine locked for it. Translation is a loop
 * that pulls pieces from the client's source, passes them through DoWork and pushes the results to
 * the client's sink. RunUnderEngineLock builds the lock into the thread object's m_lock before
 * that loop starts and drops it afterwards, so DoWork may be called only from inside it. Failures
 * travel as exceptions, and the sink is told of them before they pass on.
 */
#include "comserver/program/call_threads.h"

#include "comserver/common/exceptions/tessaro_exception.h"
#include "comserver/program/engine_holder.h"
#include "comserver/program/engine_lock.h"

namespace comserver {

using platform::E_NOINTERFACE;
using platform::Failed;
using platform::com::ComPtr;
using platform::com::IDispatch;

namespace {

// The message of the exception being handled.
std::string CurrentFailureText() {
    // Rethrows the current exception to sort it by type. It must be called from inside a handler:
    // with no exception in flight, the bare throw would end the process.
    try {
        throw;
    } catch (const TessaroException& e) {
        return e.GetMessage();
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an unknown failure";
    }
}

template <typename Interface>
ComPtr<Interface> QueryCallback(IDispatch* object) {
    ComPtr<Interface> typed;
    // The result of As is not looked at, because a null pointer already says that the interface is
    // missing; the two holders test for it at each call.
    if (object) ComPtr<IDispatch>(object).As(Interface::kIid, &typed);
    return typed;
}

}  // namespace

TranslationSourceRef::TranslationSourceRef(IDispatch* source)
    : m_source(QueryCallback<ITranslationSource>(source)) {}

std::u16string TranslationSourceRef::ReadText(bool* end) {
    try {
        // Thrown inside the try block, so a missing source ends the input just as a failed read
        // does.
        if (!m_source) throw HResultException(E_NOINTERFACE);
        // A reference of its own keeps the client's object alive for the length of the call.
        ComPtr<ITranslationSource> held = m_source;
        Bstr text;
        HResultException::ThrowIfFailed(held->ReadText(&text));
        return text.ToWide();
    } catch (...) {
        *end = true;
        return std::u16string();
    }
}

TranslationSinkRef::TranslationSinkRef(IDispatch* sink)
    : m_sink(QueryCallback<ITranslationSink>(sink)) {}

void TranslationSinkRef::WriteText(const std::u16string& text) {
    if (!m_sink) throw HResultException(E_NOINTERFACE);
    ComPtr<ITranslationSink> held = m_sink;
    HResultException::ThrowIfFailed(held->WriteText(Bstr(text)));
}

void TranslationSinkRef::Finished(int32_t ok) {
    if (!m_sink) throw HResultException(E_NOINTERFACE);
    ComPtr<ITranslationSink> held = m_sink;
    // The HRESULT is dropped, so a client failing here does not send Run from Finished(1) into its
    // handler and a second report.
    held->Finished(ok);
}

EngineTranslationThread::EngineTranslationThread(IDispatch* source, IDispatch* sink)
    : OLECallThread(kInfinite), m_source(source), m_sink(sink) {}

void EngineTranslationThread::Run() {
    try {
        bool end = false;
        while (!end) {
            std::u16string piece = m_source.ReadText(&end);
            // An empty piece ends the input too: the pieces "a", "b" and "" give two writes and
            // then Finished(1).
            if (end || piece.empty()) break;
            m_sink.WriteText(DoWork(piece));
        }
        m_sink.Finished(1);
    } catch (...) {
        m_sink.Finished(0);
        throw;
    }
}

HarlanEngineTranslationThread::HarlanEngineTranslationThread(EngineHolder& holder,
                                                             std::u16string_view options,
                                                             IDispatch* source, IDispatch* sink)
    : EngineTranslationThread(source, sink), m_holder(holder) {
    // Parsed here and not in Run, so an exception from Parse reaches whoever makes the thread.
    m_options.Parse(options);
}

// Defined here because the header only declares EngineLock, and destroying the unique_ptr needs
// the full type.
HarlanEngineTranslationThread::~HarlanEngineTranslationThread() = default;

void HarlanEngineTranslationThread::Run() {
    RunUnderEngineLock(
        m_holder, m_options, m_lock,
        [&] {
            // Runs inside the handler of RunUnderEngineLock, as CurrentFailureText needs. The text
            // is stored first because Finished raises when there is no sink.
            m_refusal = CurrentFailureText();
            Sink().Finished(0);
        },
        [&] { EngineTranslationThread::Run(); });
}

std::u16string HarlanEngineTranslationThread::DoWork(const std::u16string& piece) {
    return m_lock->TranslateText(piece);
}

HarlanEngineAlternateWordThread::HarlanEngineAlternateWordThread(EngineHolder& holder,
                                                                 std::u16string_view options,
                                                                 std::u16string_view current)
    : OLECallThread(kInfinite), m_holder(holder) {
    m_options.Parse(options);
    m_current.FromXml(current);
}

void HarlanEngineAlternateWordThread::Run() {
    // A local lock, taken without the holder's turns; it is dropped at the end of the function or
    // when the lookup raises.
    EngineLock lock(m_holder, m_options);
    m_result = lock.Session().GetAlternateWords(m_current);
}

void RunUnderEngineLock(EngineHolder& holder, const TranslationOptions& options,
                        std::unique_ptr<EngineLock>& lock, const std::function<void()>& refused,
                        const std::function<void()>& run) {
    // The lambda refers to the caller's arguments, so they have to live until the turn is over.
    holder.Turns().Run([&] {
        try {
            // Has a try block apart from that of run. With a shared one, a failure inside the
            // loop, which has already told the sink, would call refused as well.
            lock = std::make_unique<EngineLock>(holder, options);
        } catch (...) {
            refused();
            throw;
        }
        try {
            run();
        } catch (...) {
            // The lock belongs to the caller's object, so without this reset it would stay held
            // until that object is freed.
            lock.reset();
            throw;
        }
        lock.reset();
    });
}

void RunCallThread(OLECallThread* thread) {
    // The reference taken here may be the last one. A caller that wants the result or the refusal
    // afterwards must hold its own.
    ThreadRef ref;
    ref.RunHere(thread);
}

}  // namespace comserver
