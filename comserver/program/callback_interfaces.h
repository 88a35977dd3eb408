// The client's callback interfaces: the source of text to translate, the
// sink of translations, and the sink of browsed entries.
//
// Each derives from IDispatch; its methods are dispatch ids 1, 2, ... in
// the order declared, which is how they travel between processes. An
// object implementing one answers Invoke through the matching
// Invoke... function below; a caller in another process reaches it through
// the typed proxies that RegisterCallbackProxies installs.
#pragma once

#include "platform/com/dispatch.h"
#include "platform/com/simple_object.h"

namespace comserver {

using platform::HRESULT;
using platform::com::Bstr;
using platform::com::DispId;
using platform::com::DispParams;
using platform::com::Iid;
using platform::com::Variant;

class ITranslationSource : public platform::com::IDispatch {
  public:
    static constexpr Iid kIid{
        0x5E6B1A10, 0x2C4D, 0x4F3A, {0x9B, 0x11, 0x6A, 0x0D, 0x3E, 0x52, 0x71, 0x01}};
    // The next piece of text in *text (the caller owns it); a failure means
    // the end of the input.
    virtual HRESULT ReadText(Bstr* text) = 0;
};

class ITranslationSink : public platform::com::IDispatch {
  public:
    static constexpr Iid kIid{
        0x5E6B1A10, 0x2C4D, 0x4F3A, {0x9B, 0x11, 0x6A, 0x0D, 0x3E, 0x52, 0x71, 0x02}};
    // One translated piece; a failure aborts the translation.
    virtual HRESULT WriteText(const Bstr& text) = 0;
    // 1 when the translation ended normally, 0 when it failed.
    virtual HRESULT Finished(int32_t ok) = 0;
    virtual HRESULT GetText(Bstr* text) = 0;
};

class IBrowseSink : public platform::com::IDispatch {
  public:
    static constexpr Iid kIid{
        0x5E6B1A10, 0x2C4D, 0x4F3A, {0x9B, 0x11, 0x6A, 0x0D, 0x3E, 0x52, 0x71, 0x03}};
    virtual HRESULT AddEntry(const Bstr& entry) = 0;
    virtual HRESULT Finished(int32_t ok) = 0;
};

// Offered besides IBrowseSink by the proxy of a browse sink in another
// process (found by dynamic_cast): several entries travel in one frame.
class BrowseEntryBatch {
  public:
    // IBrowseSink::AddEntry with each of `entries` in order, until one
    // fails: that failure is returned and the later entries are dropped.
    virtual HRESULT AddEntries(std::vector<Bstr> entries) = 0;

  protected:
    ~BrowseEntryBatch() = default;
};

// Invoke and GetIDsOfNames of an object implementing the interface.
HRESULT InvokeTranslationSource(ITranslationSource* source, DispId id, const DispParams& params,
                                Variant* result);
HRESULT InvokeTranslationSink(ITranslationSink* sink, DispId id, const DispParams& params,
                              Variant* result);
HRESULT InvokeBrowseSink(IBrowseSink* sink, DispId id, const DispParams& params, Variant* result);
HRESULT TranslationSourceIds(const std::vector<std::u16string>& names, std::vector<DispId>* ids);
HRESULT TranslationSinkIds(const std::vector<std::u16string>& names, std::vector<DispId>* ids);
HRESULT BrowseSinkIds(const std::vector<std::u16string>& names, std::vector<DispId>* ids);

// The counting and dispatch half of a local object implementing
// ITranslationSource, ITranslationSink or IBrowseSink: derive and implement the
// interface's own methods.
class TranslationSourceObject : public platform::com::SimpleObject<ITranslationSource> {
  public:
    HRESULT GetIDsOfNames(const Iid& iid, const std::vector<std::u16string>& names,
                          std::vector<DispId>* ids) override;
    HRESULT Invoke(DispId id, const Iid& iid, uint16_t flags, const DispParams& params,
                   Variant* result, platform::com::ExcepInfo* excepInfo) override;
};

class TranslationSinkObject : public platform::com::SimpleObject<ITranslationSink> {
  public:
    HRESULT GetIDsOfNames(const Iid& iid, const std::vector<std::u16string>& names,
                          std::vector<DispId>* ids) override;
    HRESULT Invoke(DispId id, const Iid& iid, uint16_t flags, const DispParams& params,
                   Variant* result, platform::com::ExcepInfo* excepInfo) override;
};

class BrowseSinkObject : public platform::com::SimpleObject<IBrowseSink> {
  public:
    HRESULT GetIDsOfNames(const Iid& iid, const std::vector<std::u16string>& names,
                          std::vector<DispId>* ids) override;
    HRESULT Invoke(DispId id, const Iid& iid, uint16_t flags, const DispParams& params,
                   Variant* result, platform::com::ExcepInfo* excepInfo) override;
};

// Installs the typed proxies of the three interfaces in the transport;
// call once before the first connection.
void RegisterCallbackProxies();

}  // namespace comserver
