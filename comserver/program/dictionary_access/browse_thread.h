// The thread on which Browse runs while the calling thread waits, and the
// holder through which it calls the client's browse sink.
//
// A thread object is made with `new` and started with RunCallThread
// (call_threads.h); it frees itself with the last reference.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "comserver/common/options/translation_options.h"
#include "comserver/common/threads/call_thread.h"
#include "comserver/program/callback_interfaces.h"

namespace comserver {

class EngineHolder;
class EngineLock;

// One reference to the client's browse sink, or none (the object did not
// offer the interface).
//
// A sink in another process gets its entries several to a frame: AddEntry
// holds an entry back until Flush, Finished, or until the held entries
// reach kBatchEntries or kBatchUnits text units. The client still sees one
// AddEntry call per entry, in order; when one fails it sees no later one,
// and the failure is raised by the AddEntry or Flush that sent the batch.
// A sink in this process is called at once.
class BrowseSinkRef {
  public:
    static constexpr size_t kBatchEntries = 128;
    static constexpr size_t kBatchUnits = 128 * 1024;

    explicit BrowseSinkRef(platform::com::IDispatch* sink);
    // Raises HResultException: E_NOINTERFACE without a sink, the client's
    // failure when its call fails.
    void AddEntry(const std::u16string& entry);
    // Sends the entries held back. Raises HResultException as AddEntry.
    void Flush();
    // Sends the entries held back, whatever becomes of them, then Finished.
    // The client's answer is not looked at. Raises HResultException
    // E_NOINTERFACE without a sink.
    void Finished(int32_t ok);

  private:
    HRESULT SendHeld();

    platform::com::ComPtr<IBrowseSink> m_sink;
    BrowseEntryBatch* m_batch = nullptr;  // the sink's, when it is remote
    std::vector<Bstr> m_held;
    size_t m_heldUnits = 0;
};

// Runs DoWork, sends what the sink holds back, then tells the sink
// Finished(1); a failure tells it Finished(0) and passes on.
class EngineBrowseThread : public OLECallThread {
  public:
    EngineBrowseThread(std::u16string_view searchOptions, platform::com::IDispatch* sink);

  protected:
    void Run() override;
    virtual void DoWork() = 0;

    const std::u16string& SearchOptions() const { return m_searchOptions; }
    BrowseSinkRef& Sink() { return m_sink; }

  private:
    std::u16string m_searchOptions;
    BrowseSinkRef m_sink;
};

// The browse under the engine lock, taken for the whole run. When the lock
// cannot be taken (the engine cannot be set up), the sink is told
// Finished(0) before the failure passes on, so that the client always
// hears the end.
class HarlanEngineBrowseThread : public EngineBrowseThread {
  public:
    HarlanEngineBrowseThread(EngineHolder& holder, std::u16string_view options,
                             std::u16string_view searchOptions, platform::com::IDispatch* sink);
    ~HarlanEngineBrowseThread() override;

  protected:
    void Run() override;
    void DoWork() override;

  private:
    EngineHolder& m_holder;
    TranslationOptions m_options;
    std::unique_ptr<EngineLock> m_lock;
};

}  // namespace comserver
