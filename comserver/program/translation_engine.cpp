/*
 * Answers a client's calls on one engine object, through its typed interfaces or through Invoke.
 * For Invoke, the interface id picks the member table, Arguments converts the parameters, and
 * Dispatch goes on only when they were all right. Both ways end in the same code: feature and
 * metadata texts are built from the options, dictionary edits run on a session under the engine
 * lock, and translations run as thread objects on the calling thread. Guarded turns escaping
 * exceptions into a result code. The object counts its own references and holds a lock on the
 * ObjectCount for as long as it lives.
 */
#include "comserver/program/translation_engine.h"

#include <iterator>
#include <memory>

#include "comserver/catalogues/browsing/field_ui_names_document.h"
#include "comserver/catalogues/browsing/metadata_document.h"
#include "comserver/catalogues/features/features_document.h"
#include "comserver/common/exceptions/tessaro_exception.h"
#include "comserver/common/options/translation_options.h"
#include "comserver/common/text/text_conversion.h"
#include "comserver/program/call_threads.h"
#include "comserver/program/dictionary_access/browse_thread.h"
#include "comserver/program/engine_lock.h"
#include "comserver/program/memory_translation.h"
#include "comserver/program/user_dictionaries/dictionary_info.h"
#include "comserver/program/user_dictionaries/user_dictionary_files.h"

namespace comserver {

using platform::DISP_E_MEMBERNOTFOUND;
using platform::E_FAIL;
using platform::E_NOINTERFACE;
using platform::E_POINTER;
using platform::Failed;
using platform::S_FALSE;
using platform::S_OK;
using platform::com::CheckArgCount;
using platform::com::ComPtr;
using platform::com::DispId;
using platform::com::DispMember;
using platform::com::DispParams;
using platform::com::ExcepInfo;
using platform::com::IID_IDispatch;
using platform::com::IID_ISupportErrorInfo;
using platform::com::IID_IUnknown;
using platform::com::ISupportErrorInfo;
using platform::com::RefCount;
using platform::com::Variant;

namespace {

TranslationOptions ParseOptions(const Bstr& text) {
    TranslationOptions options;
    options.Parse(text.ToWide());
    return options;
}

// Runs `work`; a failure that escapes it stops here.
template <typename Work>
HRESULT Guarded(Work&& work) {
    // Exceptions must not cross the interface to the client, so any of them becomes E_FAIL and its
    // detail is lost. A method that wants to keep a finer code has to catch inside `work`, as
    // get_DictionaryInfo does.
    try {
        return work();
    } catch (...) {
        return E_FAIL;
    }
}

// Reads the arguments of a dispatch call: texts and objects by position.
class Arguments {
  public:
    // m_hr chains the reads: after the first failure, a wrong count included, later reads convert
    // nothing and give an empty text or a null object. A caller can therefore read all its
    // arguments first and check once.
    Arguments(const DispParams& params, size_t count) : m_params(params) {
        m_hr = CheckArgCount(params, count);
    }
    Bstr Text(size_t i) {
        Bstr text;
        // The status is tested before args[i] is touched, so a failed count check also prevents
        // the indexing.
        if (!Failed(m_hr)) m_hr = m_params.args[i].ToBstr(&text);
        return text;
    }
    IDispatch* Object(size_t i) {
        ComPtr<IDispatch> object;
        if (!Failed(m_hr)) m_hr = m_params.args[i].ToDispatch(&object);
        // Keeps a reference, so the raw pointer returned stays valid as long as this Arguments
        // object. The Invoke methods keep theirs in scope until the call has returned.
        m_objects.push_back(object);
        return object.Get();
    }
    HRESULT Result() const { return m_hr; }

  private:
    const DispParams& m_params;
    HRESULT m_hr;
    std::vector<ComPtr<IDispatch>> m_objects;
};

// Calls `method` with the arguments read, when they were all right; the
// text result, when there is one, goes to *result.
template <typename Call>
HRESULT Dispatch(Arguments& args, Call&& call) {
    // The first error met while reading becomes the result of Invoke, and the method is not called
    // at all.
    if (Failed(args.Result())) return args.Result();
    return call();
}

// GetIDsOfNames gives these numbers to clients, who pass them back to Invoke, so they must agree
// with the cases of InvokeEngine.
constexpr DispMember kEngineMembers[] = {{u"Features", 1},         {u"Translate", 2},
                                         {u"TranslateText", 3},    {u"AlternateWords", 4},
                                         {u"SetAlternateWord", 5}, {u"ScanSentences", 6}};
// Numbered independently of the engine's members: 2 is Browse here and Translate there, so an id
// means something only together with its interface. The numbers must agree with InvokeBrowsing.
constexpr DispMember kBrowsingMembers[] = {{u"MetaData", 1},         {u"Browse", 2},
                                           {u"FieldUINames", 3},     {u"DictionaryInfo", 4},
                                           {u"UpdateEntry", 5},      {u"CreateDictionary", 6},
                                           {u"DeleteDictionary", 7}, {u"PrivateCommand", 8}};

class TranslationEngine final : public ITQSTranslationEngine,
                                public ITQSDictionaryBrowsing,
                                public ISupportErrorInfo {
  public:
    TranslationEngine(EngineHolder& holder, ObjectCount& count) : m_holder(holder), m_count(count) {
        // Paired with Unlock in the destructor. The holder and the count are kept by reference, so
        // both must outlive the object.
        m_count.Lock();
    }

    // IUnknown, in the order asked of it.
    HRESULT QueryInterface(const Iid& iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        // IUnknown is answered with the same base each time, because COM clients compare IUnknown
        // pointers to tell whether two interfaces belong to one object. IDispatch also leads to
        // the engine's side, so the browsing members have to be asked for by their own interface.
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == ITQSTranslationEngine::kIid) {
            *out = static_cast<ITQSTranslationEngine*>(this);
        } else if (iid == ITQSDictionaryBrowsing::kIid) {
            *out = static_cast<ITQSDictionaryBrowsing*>(this);
        } else if (iid == IID_ISupportErrorInfo) {
            *out = static_cast<ISupportErrorInfo*>(this);
        } else {
            return E_NOINTERFACE;
        }
        // Counts the reference the caller now owns. An unknown interface has left above with *out
        // null and nothing to release.
        AddRef();
        return S_OK;
    }
    uint32_t AddRef() override { return m_references.Increment(); }
    uint32_t Release() override {
        // The count is copied to a local because no member may be read once `delete this` has run.
        const uint32_t left = m_references.Decrement();
        if (left == 0) delete this;
        return left;
    }

    HRESULT InterfaceSupportsErrorInfo(const Iid& iid) override {
        // S_FALSE is a success code, so a caller has to compare with S_OK and not merely test for
        // failure. The browsing interface gets S_FALSE as well.
        return iid == ITQSTranslationEngine::kIid ? S_OK : S_FALSE;
    }

    // Zero tells clients that there is no type information to ask for; they find members by name
    // through GetIDsOfNames.
    HRESULT GetTypeInfoCount(uint32_t* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT GetIDsOfNames(const Iid& iid, const std::vector<std::u16string>& names,
                          std::vector<DispId>* ids) override {
        // Both dispatch interfaces share this one method, so `iid` has to tell them apart. Any id
        // other than the browsing one falls through to the engine's table.
        if (iid == ITQSDictionaryBrowsing::kIid) {
            return LookUpDispIds(kBrowsingMembers, std::size(kBrowsingMembers), names, ids);
        }
        return LookUpDispIds(kEngineMembers, std::size(kEngineMembers), names, ids);
    }
    HRESULT Invoke(DispId id, const Iid& iid, uint16_t, const DispParams& params, Variant* result,
                   ExcepInfo* excepInfo) override {
        // Lets the methods below write to *result without a null check when the client wants no
        // result; the value is then dropped.
        Variant ignored;
        if (!result) result = &ignored;
        return iid == ITQSDictionaryBrowsing::kIid ? InvokeBrowsing(id, params, result)
                                                   : InvokeEngine(id, params, result, excepInfo);
    }

    // ITQSTranslationEngine
    HRESULT get_Features(const Bstr& options, Bstr* features) override {
        return Document(options, features, &BuildFeaturesXml);
    }
    HRESULT Translate(const Bstr& options, IDispatch* source, IDispatch* sink) override {
        return TranslateTelling(options, source, sink, nullptr);
    }
    HRESULT TranslateText(const Bstr& options, const Bstr& source, Bstr* translation) override {
        if (!translation) return E_POINTER;
        // Wraps the text in a source and a sink held in memory and sends them through the same
        // Translate that clients call with their own objects.
        return Guarded([&] {
            ComPtr<MemoryTranslationSource> memorySource(new MemoryTranslationSource());
            memorySource->AddText(source.ToWide());
            // The translation runs on this thread: it has ended when
            // Translate returns, with no event to wait for.
            ComPtr<MemoryTranslationSink> memorySink(new MemoryTranslationSink(nullptr));
            const HRESULT hr = Translate(options, memorySource.Get(), memorySink.Get());
            if (Failed(hr)) return hr;
            // Translate's S_OK says only that the run came to its end, so the result of GetText is
            // passed on as the result of the call.
            return memorySink->GetText(translation);
        });
    }
    HRESULT get_AlternateWords(const Bstr& options, const Bstr& current,
                               Bstr* alternates) override {
        if (!alternates) return E_POINTER;
        return Guarded([&] {
            auto* thread =
                new HarlanEngineAlternateWordThread(m_holder, options.ToWide(), current.ToWide());
            ThreadRef ref;
            ref.RunHere(thread);
            *alternates = Bstr(thread->Result());
            // The result was read through the raw pointer before this Release; nothing may use
            // `thread` after it.
            ref.Release();
            return S_OK;
        });
    }
    HRESULT SetAlternateWord(const Bstr&, const Bstr&, const Bstr&, Bstr*) override { return S_OK; }
    HRESULT ScanSentences(const Bstr& options, IDispatch* source, IDispatch* sink) override {
        return Translate(options, source, sink);
    }

    // ITQSDictionaryBrowsing
    HRESULT get_MetaData(const Bstr& options, Bstr* features) override {
        return Document(options, features, &BuildMetaDataXml);
    }
    HRESULT Browse(const Bstr& options, const Bstr& search, IDispatch* sink) override {
        return Guarded([&] {
            // S_OK follows whenever RunCallThread returns without throwing, so how the browse went
            // is not told by the result.
            RunCallThread(
                new HarlanEngineBrowseThread(m_holder, options.ToWide(), search.ToWide(), sink));
            return S_OK;
        });
    }
    HRESULT get_FieldUINames(const Bstr& options, Bstr* result) override {
        return Document(options, result, &BuildFieldUINamesXml);
    }
    HRESULT get_DictionaryInfo(const Bstr& options, Bstr* result) override {
        if (!result) return E_POINTER;
        return Guarded([&] {
            // Keeps the code that an HResultException carries, which Guarded would flatten to
            // E_FAIL. Other exceptions still go on to Guarded.
            try {
                *result = Bstr(BuildDictionaryInfo(m_holder, ParseOptions(options)));
                return S_OK;
            } catch (const HResultException& e) {
                return e.Result();
            }
        });
    }
    HRESULT UpdateEntry(const Bstr& options, const Bstr& oldEntry, const Bstr& newEntry,
                        Bstr* result) override {
        if (!result) return E_POINTER;
        // *result is assigned after the session call has returned, so when that call throws, the
        // client's text stays as it was.
        return WithEngineLock(options, [&](EngineSession& session) {
            *result = Bstr(session.UpdateEntry(oldEntry.ToWide(), newEntry.ToWide()));
        });
    }
    HRESULT CreateDictionary(const Bstr& options, const Bstr& name) override {
        return WithEngineLock(options, [&](EngineSession& session) {
            // The qualified name reaches the free function; without it, the method of the same
            // name would be found first and hide it.
            comserver::CreateDictionary(session, name.ToWide());
        });
    }
    HRESULT DeleteDictionary(const Bstr& options, const Bstr& name) override {
        return WithEngineLock(options, [&](EngineSession& session) {
            comserver::DeleteDictionary(session, name.ToWide());
        });
    }
    HRESULT PrivateCommand(const Bstr& options, const Bstr& command, Bstr* result) override {
        if (!result) return E_POINTER;
        return WithEngineLock(options, [&](EngineSession& session) {
            *result = Bstr(session.PrivateCommand(command.ToWide()));
        });
    }

  private:
    // Private, so code outside the class cannot delete the object or put it on the stack; it goes
    // through Release.
    ~TranslationEngine() { m_count.Unlock(); }

    // Translate; when the engine cannot be set up, the reason goes to
    // *refusal (when given) beside the sink's Finished(0).
    HRESULT TranslateTelling(const Bstr& options, IDispatch* source, IDispatch* sink,
                             std::string* refusal) {
        return Guarded([&] {
            auto* thread =
                new HarlanEngineTranslationThread(m_holder, options.ToWide(), source, sink);
            ThreadRef ref;
            ref.RunHere(thread);
            // Must come before ref.Release(), as it reads from the thread object.
            if (refusal) *refusal = thread->Refusal();
            ref.Release();
            // Also reached when the engine could not be set up, so a caller cannot learn of a
            // refusal from the result.
            return S_OK;
        });
    }

    // `build` is handed the parsed options and nothing of the engine, so no session is opened and
    // no engine lock is taken for these documents.
    HRESULT Document(const Bstr& options, Bstr* out,
                     std::u16string (*build)(const TranslationOptions&)) {
        if (!out) return E_POINTER;
        return Guarded([&] {
            *out = Bstr(build(ParseOptions(options)));
            return S_OK;
        });
    }

    // Runs `work` with the request's session under the engine lock.
    template <typename Work>
    HRESULT WithEngineLock(const Bstr& options, Work&& work) {
        return Guarded([&] {
            // The options are parsed before the lock is taken. `lock` ends with this lambda, also
            // when `work` throws, so `work` must not keep the session for later. An exception from
            // any of these steps, an HResultException included, reaches the client as E_FAIL.
            EngineLock lock(m_holder, ParseOptions(options));
            work(lock.Session());
            return S_OK;
        });
    }

    // Runs a method that gives a text, putting it into *result.
    template <typename Method>
    HRESULT WithTextResult(Method&& method, Variant* result) {
        Bstr text;
        const HRESULT hr = method(&text);
        // On failure *result is left untouched, so a client never gets a half-made text with an
        // error code.
        if (!Failed(hr)) *result = Variant::Text(std::move(text));
        return hr;
    }

    // A text method passes through three layers: for id 3, Dispatch checks that both arguments
    // were read, WithTextResult supplies the Bstr to fill, and TranslateText does the work. The
    // text then comes back in *result.
    HRESULT InvokeEngine(DispId id, const DispParams& params, Variant* result,
                         ExcepInfo* excepInfo) {
        switch (id) {
            case 1: {
                Arguments a(params, 1);
                const Bstr options = a.Text(0);
                return Dispatch(a, [&] {
                    return WithTextResult([&](Bstr* t) { return get_Features(options, t); },
                                          result);
                });
            }
            case 2:
            case 6: {
                // ScanSentences does the same as Translate, so both ids share this case. It calls
                // TranslateTelling directly because Translate passes null for the refusal and
                // would lose the reason.
                Arguments a(params, 3);
                const Bstr options = a.Text(0);
                IDispatch* source = a.Object(1);
                IDispatch* sink = a.Object(2);
                return Dispatch(a, [&] {
                    // A client across processes learns why the engine
                    // could not be set up from the call's exception
                    // description; the result stays that of Translate.
                    std::string refusal;
                    const HRESULT hr = TranslateTelling(options, source, sink, &refusal);
                    // A client that passed no excepInfo is not told the reason. With one, the
                    // description can be set although the call returns S_OK.
                    if (excepInfo && !refusal.empty()) {
                        excepInfo->description = Bstr(NarrowToWideAcp(refusal));
                    }
                    return hr;
                });
            }
            case 3: {
                Arguments a(params, 2);
                const Bstr options = a.Text(0);
                const Bstr source = a.Text(1);
                return Dispatch(a, [&] {
                    return WithTextResult(
                        [&](Bstr* t) { return TranslateText(options, source, t); }, result);
                });
            }
            case 4: {
                Arguments a(params, 2);
                const Bstr options = a.Text(0);
                const Bstr current = a.Text(1);
                return Dispatch(a, [&] {
                    return WithTextResult(
                        [&](Bstr* t) { return get_AlternateWords(options, current, t); }, result);
                });
            }
            case 5:
                return S_OK;
            default:
                return DISP_E_MEMBERNOTFOUND;
        }
    }

    HRESULT InvokeBrowsing(DispId id, const DispParams& params, Variant* result) {
        // These two take the same single argument and differ only in the method called, so they
        // share one body, and `id` is looked at again inside it.
        if (id == 1 || id == 3) {
            Arguments a(params, 1);
            const Bstr options = a.Text(0);
            return Dispatch(a, [&] {
                return WithTextResult(
                    [&](Bstr* t) {
                        return id == 1 ? get_MetaData(options, t) : get_FieldUINames(options, t);
                    },
                    result);
            });
        }
        switch (id) {
            case 2: {
                Arguments a(params, 3);
                const Bstr options = a.Text(0);
                const Bstr search = a.Text(1);
                IDispatch* sink = a.Object(2);
                // The sink reference held by `a` lasts until Browse has returned. Browse gives no
                // text, so *result is not set.
                return Dispatch(a, [&] { return Browse(options, search, sink); });
            }
            case 4: {
                Arguments a(params, 1);
                const Bstr options = a.Text(0);
                return Dispatch(a, [&] {
                    return WithTextResult([&](Bstr* t) { return get_DictionaryInfo(options, t); },
                                          result);
                });
            }
            case 5: {
                Arguments a(params, 3);
                const Bstr options = a.Text(0);
                const Bstr oldEntry = a.Text(1);
                const Bstr newEntry = a.Text(2);
                return Dispatch(a, [&] {
                    return WithTextResult(
                        [&](Bstr* t) { return UpdateEntry(options, oldEntry, newEntry, t); },
                        result);
                });
            }
            case 6:
            case 7: {
                Arguments a(params, 2);
                const Bstr options = a.Text(0);
                const Bstr name = a.Text(1);
                // Neither method gives a text, so WithTextResult is left out and the client gets
                // just the result code.
                return Dispatch(a, [&] {
                    return id == 6 ? CreateDictionary(options, name)
                                   : DeleteDictionary(options, name);
                });
            }
            case 8: {
                Arguments a(params, 2);
                const Bstr options = a.Text(0);
                const Bstr command = a.Text(1);
                return Dispatch(a, [&] {
                    return WithTextResult(
                        [&](Bstr* t) { return PrivateCommand(options, command, t); }, result);
                });
            }
            default:
                return DISP_E_MEMBERNOTFOUND;
        }
    }

    RefCount m_references;
    EngineHolder& m_holder;
    ObjectCount& m_count;
};

}  // namespace

HRESULT CreateTranslationEngine(EngineHolder& holder, ObjectCount& count, const Iid& iid,
                                void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    // `engine` keeps the object alive while QueryInterface adds the caller's own reference, then
    // gives its own up at the end of the scope. For an interface the object lacks, the caller gets
    // E_NOINTERFACE and a null *out, and no reference is passed on.
    ComPtr<ITQSTranslationEngine> engine(new TranslationEngine(holder, count));
    return engine->QueryInterface(iid, out);
}

}  // namespace comserver
