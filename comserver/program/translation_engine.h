// The TranslationEngine object that the program serves, with its two
// dispatch interfaces. The object keeps nothing between calls: each call
// parses its own options and, where it needs the engine, takes the engine
// lock for its work. Every method returns S_OK when its work ran (the
// outcome of a translation reaches the sink or the reply text); a failure
// that escapes the work becomes E_FAIL and the object serves on.
// Thread-safe.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/com/dispatch.h"

namespace comserver {

using platform::HRESULT;
using platform::com::Bstr;
using platform::com::IDispatch;
using platform::com::Iid;

class EngineHolder;

inline constexpr Iid CLSID_TranslationEngine{
    0x7A3F0C21, 0x51E2, 0x4B8D, {0xA4, 0x6C, 0x1F, 0x33, 0x90, 0x5B, 0xC2, 0x10}};

class ITQSTranslationEngine : public IDispatch {
  public:
    static constexpr Iid kIid{
        0x7A3F0C21, 0x51E2, 0x4B8D, {0xA4, 0x6C, 0x1F, 0x33, 0x90, 0x5B, 0xC2, 0x11}};
    virtual HRESULT get_Features(const Bstr& options, Bstr* features) = 0;                   // 1
    virtual HRESULT Translate(const Bstr& options, IDispatch* source, IDispatch* sink) = 0;  // 2
    virtual HRESULT TranslateText(const Bstr& options, const Bstr& source,
                                  Bstr* translation) = 0;  // 3
    virtual HRESULT get_AlternateWords(const Bstr& options, const Bstr& current,
                                       Bstr* alternates) = 0;  // 4
    virtual HRESULT SetAlternateWord(const Bstr& options, const Bstr& current,
                                     const Bstr& alternative, Bstr* translation) = 0;  // 5
    virtual HRESULT ScanSentences(const Bstr& options, IDispatch* source,
                                  IDispatch* sink) = 0;  // 6
};

class ITQSDictionaryBrowsing : public IDispatch {
  public:
    static constexpr Iid kIid{
        0x7A3F0C21, 0x51E2, 0x4B8D, {0xA4, 0x6C, 0x1F, 0x33, 0x90, 0x5B, 0xC2, 0x12}};
    virtual HRESULT get_MetaData(const Bstr& options, Bstr* features) = 0;                 // 1
    virtual HRESULT Browse(const Bstr& options, const Bstr& search, IDispatch* sink) = 0;  // 2
    virtual HRESULT get_FieldUINames(const Bstr& options, Bstr* result) = 0;               // 3
    virtual HRESULT get_DictionaryInfo(const Bstr& options, Bstr* result) = 0;             // 4
    virtual HRESULT UpdateEntry(const Bstr& options, const Bstr& oldEntry, const Bstr& newEntry,
                                Bstr* result) = 0;                                // 5
    virtual HRESULT CreateDictionary(const Bstr& options, const Bstr& name) = 0;  // 6
    virtual HRESULT DeleteDictionary(const Bstr& options, const Bstr& name) = 0;  // 7
    virtual HRESULT PrivateCommand(const Bstr& options, const Bstr& command,
                                   Bstr* result) = 0;  // 8
};

// Counts the objects alive; the server ends when the count returns to 0.
class ObjectCount {
  public:
    virtual ~ObjectCount() = default;
    virtual void Lock() = 0;
    // The count after the decrement.
    virtual int32_t Unlock() = 0;
};

// Makes a TranslationEngine (one reference held by *out, queried for
// `iid`) that works with `holder` and counts itself in `count`; both must
// outlive it.
HRESULT CreateTranslationEngine(EngineHolder& holder, ObjectCount& count, const Iid& iid,
                                void** out);

}  // namespace comserver
