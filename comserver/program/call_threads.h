// The call threads through which Translate (and TranslateText through it)
// runs, and the holders through which they call the client's callback
// objects.
//
// A thread object is made with `new` and run by a ThreadRef on the thread
// that serves the client's request (call_thread.h), which gains no
// separate thread the client could see; it frees itself with the last
// reference.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "comserver/common/options/translation_options.h"
#include "comserver/common/records/correspondence.h"
#include "comserver/common/threads/call_thread.h"
#include "comserver/program/callback_interfaces.h"

namespace comserver {

class EngineHolder;
class EngineLock;

// One reference to the client's source, or none (the object did not offer
// the interface).
class TranslationSourceRef {
  public:
    explicit TranslationSourceRef(platform::com::IDispatch* source);
    // The next piece up to its first NUL; a failure of the client's call,
    // or no source, sets *end instead.
    std::u16string ReadText(bool* end);

  private:
    platform::com::ComPtr<ITranslationSource> m_source;
};

// One reference to the client's sink, or none. Every call without a sink
// raises HResultException E_NOINTERFACE.
class TranslationSinkRef {
  public:
    explicit TranslationSinkRef(platform::com::IDispatch* sink);
    // Raises HResultException when the client's call fails.
    void WriteText(const std::u16string& text);
    // The client's answer is not looked at.
    void Finished(int32_t ok);

  private:
    platform::com::ComPtr<ITranslationSink> m_sink;
};

// Reads pieces from the source, translates each with DoWork and writes it
// to the sink, then tells the sink Finished(1); a failure tells it
// Finished(0) and passes on. A failed read ends the input normally.
class EngineTranslationThread : public OLECallThread {
  public:
    EngineTranslationThread(platform::com::IDispatch* source, platform::com::IDispatch* sink);

  protected:
    void Run() override;
    virtual std::u16string DoWork(const std::u16string& piece) = 0;

    TranslationSinkRef& Sink() { return m_sink; }

  private:
    TranslationSourceRef m_source;
    TranslationSinkRef m_sink;
};

// The translation loop under the engine lock, taken for the whole run.
// When the lock cannot be taken (the engine cannot be set up), the sink is
// told Finished(0) before the failure passes on, so that a waiting caller
// always hears the end, and Refusal() says why.
class HarlanEngineTranslationThread : public EngineTranslationThread {
  public:
    HarlanEngineTranslationThread(EngineHolder& holder, std::u16string_view options,
                                  platform::com::IDispatch* source, platform::com::IDispatch* sink);
    ~HarlanEngineTranslationThread() override;

    // The message of the failure that kept the engine from being set up;
    // empty when it was set up. Read once the thread has ended.
    const std::string& Refusal() const { return m_refusal; }

  protected:
    void Run() override;
    std::u16string DoWork(const std::u16string& piece) override;

  private:
    EngineHolder& m_holder;
    TranslationOptions m_options;
    std::unique_ptr<EngineLock> m_lock;
    std::string m_refusal;
};

// The alternatives of one word of a client's current translation (an
// "AlternativesInfo" document), looked up under the engine lock, which the
// thread takes only for that. The result text stays empty when the work
// fails.
class HarlanEngineAlternateWordThread : public OLECallThread {
  public:
    HarlanEngineAlternateWordThread(EngineHolder& holder, std::u16string_view options,
                                    std::u16string_view current);

    // Read once the thread has ended.
    const std::u16string& Result() const { return m_result; }

  protected:
    void Run() override;

  private:
    EngineHolder& m_holder;
    TranslationOptions m_options;
    AlternativesInfo m_current;
    std::u16string m_result;
};

// The run of a call thread under the engine lock, in the request's engine
// turn (engine_turns.h), which may run it on the engine thread: builds
// *lock for `options`, runs `run` and drops the lock on every way out. When the lock
// cannot be built (the engine cannot be set up), `refused` runs (it tells
// the client's sink of the end) before the failure passes on.
void RunUnderEngineLock(EngineHolder& holder, const TranslationOptions& options,
                        std::unique_ptr<EngineLock>& lock, const std::function<void()>& refused,
                        const std::function<void()>& run);

// Runs `thread`'s work on the calling thread (a worker serving the client's
// request) and returns at its end.
void RunCallThread(OLECallThread* thread);

}  // namespace comserver
