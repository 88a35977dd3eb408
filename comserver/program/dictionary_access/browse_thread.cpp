/*
 * Carries browse results from the engine to the client's sink. HarlanEngineBrowseThread::Run takes
 * the engine lock and then calls the base Run, whose DoWork passes the sink to the engine's
 * Browse. What the sink still holds must go out through Flush before Finished(1), and a failure on
 * the way leads to Finished(0) instead.
 */
#include "comserver/program/dictionary_access/browse_thread.h"

#include "comserver/common/exceptions/tessaro_exception.h"
#include "comserver/program/call_threads.h"
#include "comserver/program/engine_lock.h"

namespace comserver {

using platform::E_NOINTERFACE;
using platform::com::ComPtr;
using platform::com::IDispatch;

BrowseSinkRef::BrowseSinkRef(IDispatch* sink) {
    if (sink) ComPtr<IDispatch>(sink).As(IBrowseSink::kIid, &m_sink);
    m_batch = dynamic_cast<BrowseEntryBatch*>(m_sink.Get());
}

void BrowseSinkRef::AddEntry(const std::u16string& entry) {
    if (!m_sink) throw HResultException(E_NOINTERFACE);
    if (!m_batch) {
        ComPtr<IBrowseSink> held = m_sink;
        HResultException::ThrowIfFailed(held->AddEntry(Bstr(entry)));
        return;
    }
    m_held.emplace_back(entry);
    m_heldUnits += entry.size();
    // The test follows the insertion, so a single entry of 200000 units goes out at once, together
    // with whatever was held before it.
    if (m_held.size() >= kBatchEntries || m_heldUnits >= kBatchUnits) Flush();
}

void BrowseSinkRef::Flush() {
    HResultException::ThrowIfFailed(SendHeld());
}

HRESULT BrowseSinkRef::SendHeld() {
    if (m_held.empty()) return platform::S_OK;
    // The held list is emptied before the call, so a batch that fails is not sent a second time by
    // the Finished(0) that follows.
    std::vector<Bstr> entries;
    entries.swap(m_held);
    m_heldUnits = 0;
    ComPtr<IBrowseSink> held = m_sink;
    return m_batch->AddEntries(std::move(entries));
}

void BrowseSinkRef::Finished(int32_t ok) {
    if (!m_sink) throw HResultException(E_NOINTERFACE);
    SendHeld();
    ComPtr<IBrowseSink> held = m_sink;
    held->Finished(ok);
}

EngineBrowseThread::EngineBrowseThread(std::u16string_view searchOptions, IDispatch* sink)
    : OLECallThread(kInfinite), m_searchOptions(searchOptions), m_sink(sink) {}

void EngineBrowseThread::Run() {
    try {
        DoWork();
        m_sink.Flush();
        m_sink.Finished(1);
    } catch (...) {
        m_sink.Finished(0);
        throw;
    }
}

HarlanEngineBrowseThread::HarlanEngineBrowseThread(EngineHolder& holder,
                                                   std::u16string_view options,
                                                   std::u16string_view searchOptions,
                                                   IDispatch* sink)
    : EngineBrowseThread(searchOptions, sink), m_holder(holder) {
    m_options.Parse(options);
}

// Defined here because the header only forward-declares EngineLock, and unique_ptr needs the
// complete type to delete it.
HarlanEngineBrowseThread::~HarlanEngineBrowseThread() = default;

void HarlanEngineBrowseThread::Run() {
    RunUnderEngineLock(
        m_holder, m_options, m_lock, [&] { Sink().Finished(0); },
        [&] { EngineBrowseThread::Run(); });
}

void HarlanEngineBrowseThread::DoWork() {
    m_lock->Browse(SearchOptions(), Sink());
}

}  // namespace comserver
