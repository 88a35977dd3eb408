/*
 * Translates between typed callback methods and dispatch calls, in both directions. On the
 * implementing side an Invoke function picks the method by id, checks and converts the arguments
 * and calls it; on the calling side a proxy packs the arguments and invokes the same id on the
 * remote object. The ids therefore stand in the proxies, in the Invoke functions and in the name
 * tables, and a change to one must be made in the others. The registration at the end ties each
 * interface id to the function that makes its proxy.
 */
#include "comserver/program/callback_interfaces.h"

#include <iterator>
#include <mutex>

#include "platform/com/connection.h"
#include "platform/com/simple_object.h"

namespace comserver {

using platform::DISP_E_MEMBERNOTFOUND;
using platform::E_POINTER;
using platform::Failed;
using platform::S_OK;
using platform::com::CheckArgCount;
using platform::com::ComPtr;
using platform::com::DISPATCH_METHOD;
using platform::com::DispMember;
using platform::com::IDispatch;
using platform::com::LookUpDispIds;
using platform::com::SimpleObject;

namespace {

// A method with one text argument.
template <typename Object>
HRESULT WithText(Object* object, HRESULT (Object::*method)(const Bstr&), const DispParams& params) {
    // The count is checked before args[0] is touched. The first failure, of the count or of the
    // conversion, is returned and the method is not called.
    HRESULT hr = CheckArgCount(params, 1);
    Bstr text;
    if (!Failed(hr)) hr = params.args[0].ToBstr(&text);
    return Failed(hr) ? hr : (object->*method)(text);
}

// A method with one number argument.
template <typename Object>
HRESULT WithFlag(Object* object, HRESULT (Object::*method)(int32_t), const DispParams& params) {
    HRESULT hr = CheckArgCount(params, 1);
    // The starting 0 does not reach the method after a failed conversion, so a bad argument is not
    // mistaken for Finished(0).
    int32_t flag = 0;
    if (!Failed(hr)) hr = params.args[0].ToI4(&flag);
    return Failed(hr) ? hr : (object->*method)(flag);
}

// A method whose one result is a text.
template <typename Object>
HRESULT GivingText(Object* object, HRESULT (Object::*method)(Bstr*), const DispParams& params,
                   Variant* result) {
    HRESULT hr = CheckArgCount(params, 0);
    if (Failed(hr)) return hr;
    Bstr text;
    hr = (object->*method)(&text);
    // A caller may pass no result: the method still runs, and its text is dropped. After a failure
    // *result is left as it was.
    if (result && !Failed(hr)) *result = Variant::Text(std::move(text));
    return hr;
}

// The typed proxy of `Interface` over the generic proxy of a remote object.
template <typename Interface>
class ProxyBase : public SimpleObject<Interface> {
  public:
    // Takes over the reference to the remote object and gives it up when the proxy itself is
    // destroyed.
    explicit ProxyBase(ComPtr<IDispatch> remote) : m_remote(std::move(remote)) {}

    // Names are looked up by the remote object, not in the tables below, so a caller of the
    // generic interface gets the ids that object really uses.
    HRESULT GetIDsOfNames(const Iid& iid, const std::vector<std::u16string>& names,
                          std::vector<DispId>* ids) override {
        return m_remote->GetIDsOfNames(iid, names, ids);
    }
    // Passes generic calls on unchanged, so the proxy can also be used by callers that know
    // IDispatch alone.
    HRESULT Invoke(DispId id, const Iid& iid, uint16_t flags, const DispParams& params,
                   Variant* result, platform::com::ExcepInfo* excepInfo) override {
        return m_remote->Invoke(id, iid, flags, params, result, excepInfo);
    }

  protected:
    // A method with one argument.
    HRESULT Call(DispId id, Variant arg) {
        DispParams params;
        params.args.push_back(std::move(arg));
        // Neither a result nor exception details are asked for; the HRESULT is all that comes
        // back.
        return m_remote->Invoke(id, Interface::kIid, DISPATCH_METHOD, params, nullptr, nullptr);
    }
    // A method with one argument, called once per entry of `calls`.
    HRESULT CallEach(DispId id, const std::vector<DispParams>& calls) {
        // InvokeBatch wants a place for its count. The count is not handed on, so a caller learns
        // the failure but not how many entries went through.
        size_t made = 0;
        return platform::com::InvokeBatch(m_remote.Get(), id, Interface::kIid, DISPATCH_METHOD,
                                          calls, &made);
    }
    HRESULT CallForText(DispId id, Bstr* text) {
        // Tested before the remote call, because a piece read from a source and then not delivered
        // would be lost.
        if (!text) return E_POINTER;
        Variant result;
        const HRESULT hr =
            m_remote->Invoke(id, Interface::kIid, DISPATCH_METHOD, DispParams(), &result, nullptr);
        // On failure *text is left as the caller had it.
        if (!Failed(hr)) result.ToBstr(text);
        return hr;
    }

  private:
    ComPtr<IDispatch> m_remote;
};

class TranslationSourceProxy : public ProxyBase<ITranslationSource> {
  public:
    using ProxyBase::ProxyBase;
    HRESULT ReadText(Bstr* text) override { return CallForText(1, text); }
};

// The numbers below must match the cases of InvokeTranslationSink at the other end: 1 writes, 2
// finishes, 3 gets the text.
class TranslationSinkProxy : public ProxyBase<ITranslationSink> {
  public:
    using ProxyBase::ProxyBase;
    HRESULT WriteText(const Bstr& text) override { return Call(1, Variant::Text(text)); }
    HRESULT Finished(int32_t ok) override { return Call(2, Variant::I4(ok)); }
    HRESULT GetText(Bstr* text) override { return CallForText(3, text); }
};

// BrowseEntryBatch is a plain second base and no dispatch interface. It has no interface id, so a
// caller holding an IBrowseSink pointer finds it by dynamic_cast, and it takes no part in the
// reference counting.
class BrowseSinkProxy : public ProxyBase<IBrowseSink>, public BrowseEntryBatch {
  public:
    using ProxyBase::ProxyBase;
    HRESULT AddEntry(const Bstr& entry) override { return Call(1, Variant::Text(entry)); }
    HRESULT Finished(int32_t ok) override { return Call(2, Variant::I4(ok)); }
    HRESULT AddEntries(std::vector<Bstr> entries) override {
        // One DispParams per entry, in the order given: three entries become three calls of id 1.
        // The remote sink needs no batch method, since these are ordinary AddEntry calls to it.
        // The texts are moved, as the vector was passed by value.
        std::vector<DispParams> calls(entries.size());
        for (size_t i = 0; i < entries.size(); ++i) {
            calls[i].args.push_back(Variant::Text(std::move(entries[i])));
        }
        return CallEach(1, calls);
    }
};

template <typename Proxy, typename Interface>
void* MakeProxy(ComPtr<IDispatch> remote) {
    // Converted to Interface before it becomes a void pointer. A class with two bases can hold
    // them at different addresses, and whoever casts the void pointer back expects the interface,
    // not the proxy class.
    Interface* proxy = new Proxy(std::move(remote));
    // This reference goes to the receiver of the pointer, who has to release it.
    proxy->AddRef();
    return proxy;
}

}  // namespace

HRESULT InvokeTranslationSource(ITranslationSource* source, DispId id, const DispParams& params,
                                Variant* result) {
    // The source has one method, so any other id is answered as an unknown member.
    if (id == 1) return GivingText(source, &ITranslationSource::ReadText, params, result);
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT InvokeTranslationSink(ITranslationSink* sink, DispId id, const DispParams& params,
                              Variant* result) {
    switch (id) {
        case 1:
            return WithText(sink, &ITranslationSink::WriteText, params);
        case 2:
            return WithFlag(sink, &ITranslationSink::Finished, params);
        case 3:
            return GivingText(sink, &ITranslationSink::GetText, params, result);
        default:
            return DISP_E_MEMBERNOTFOUND;
    }
}

// The result parameter has no name because neither method of this interface gives a value back.
HRESULT InvokeBrowseSink(IBrowseSink* sink, DispId id, const DispParams& params, Variant*) {
    switch (id) {
        case 1:
            return WithText(sink, &IBrowseSink::AddEntry, params);
        case 2:
            return WithFlag(sink, &IBrowseSink::Finished, params);
        default:
            return DISP_E_MEMBERNOTFOUND;
    }
}

HRESULT TranslationSourceIds(const std::vector<std::u16string>& names, std::vector<DispId>* ids) {
    // The table is static and constant, so it is built once and shared by later lookups. Its ids
    // must be those InvokeTranslationSource answers.
    static const DispMember members[] = {{u"ReadText", 1}};
    return LookUpDispIds(members, std::size(members), names, ids);
}

HRESULT TranslationSinkIds(const std::vector<std::u16string>& names, std::vector<DispId>* ids) {
    // The order of the rows carries no meaning, but the ids must be those of the switch in
    // InvokeTranslationSink.
    static const DispMember members[] = {{u"WriteText", 1}, {u"Finished", 2}, {u"GetText", 3}};
    return LookUpDispIds(members, std::size(members), names, ids);
}

HRESULT BrowseSinkIds(const std::vector<std::u16string>& names, std::vector<DispId>* ids) {
    static const DispMember members[] = {{u"AddEntry", 1}, {u"Finished", 2}};
    return LookUpDispIds(members, std::size(members), names, ids);
}

HRESULT TranslationSourceObject::GetIDsOfNames(const Iid&, const std::vector<std::u16string>& names,
                                               std::vector<DispId>* ids) {
    return TranslationSourceIds(names, ids);
}

// The interface id and the flags are ignored, so the dispatch id alone decides what is called. The
// exception details are not filled in either: a failure is told by the HRESULT.
HRESULT TranslationSourceObject::Invoke(DispId id, const Iid&, uint16_t, const DispParams& params,
                                        Variant* result, platform::com::ExcepInfo*) {
    return InvokeTranslationSource(this, id, params, result);
}

HRESULT TranslationSinkObject::GetIDsOfNames(const Iid&, const std::vector<std::u16string>& names,
                                             std::vector<DispId>* ids) {
    return TranslationSinkIds(names, ids);
}

HRESULT TranslationSinkObject::Invoke(DispId id, const Iid&, uint16_t, const DispParams& params,
                                      Variant* result, platform::com::ExcepInfo*) {
    // The call comes back through the interface's virtual methods and so lands in the class
    // derived from this one.
    return InvokeTranslationSink(this, id, params, result);
}

HRESULT BrowseSinkObject::GetIDsOfNames(const Iid&, const std::vector<std::u16string>& names,
                                        std::vector<DispId>* ids) {
    return BrowseSinkIds(names, ids);
}

// The result is passed on for the common signature; InvokeBrowseSink does not write to it.
HRESULT BrowseSinkObject::Invoke(DispId id, const Iid&, uint16_t, const DispParams& params,
                                 Variant* result, platform::com::ExcepInfo*) {
    return InvokeBrowseSink(this, id, params, result);
}

void RegisterCallbackProxies() {
    // Repeated or simultaneous calls register the proxies once, and a second caller waits until
    // the first is done. If registering raises, the flag stays unset and a later call tries again.
    static std::once_flag once;
    std::call_once(once, [] {
        platform::com::RegisterInterfaceProxy(
            ITranslationSource::kIid, &MakeProxy<TranslationSourceProxy, ITranslationSource>);
        platform::com::RegisterInterfaceProxy(ITranslationSink::kIid,
                                              &MakeProxy<TranslationSinkProxy, ITranslationSink>);
        platform::com::RegisterInterfaceProxy(IBrowseSink::kIid,
                                              &MakeProxy<BrowseSinkProxy, IBrowseSink>);
    });
}

}  // namespace comserver
