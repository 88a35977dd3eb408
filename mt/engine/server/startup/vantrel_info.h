// CVantrelInfo: the engine's description for registration: its name,
// copyright and version, and per translation direction a ProgID
// ("Vantrel.<source>.<target>", the English language names), a versioned
// ProgID (".1" appended), a class id text and a display name
// ("<source>/<target>" in a given language).
//
// One process-wide object without state of its own: it answers through a
// living server, the one a component set last after its start-up
// (SetVantrelInfoServer). A server that ends hands the description back to
// the one set before it that still lives (ForgetVantrelInfoServer, called by
// the server's destructor). Without a server the engine constants are still
// given; every other answer is empty, 0 or -1. One thread at a time (the
// engine lock).
#pragma once

#include <cstdint>

#include "mt/libraries/objectstate/wstr_dyn.h"

class CVantrelServer;

// The registration interface, in slot order; the first slot does nothing.
class CMTAPIEngInfo {
  public:
    virtual void Reserved0() = 0;
    virtual MTBase::CWStrDyn GetEngineName(int32_t language) = 0;
    virtual MTBase::CWStrDyn GetCopyright(int32_t language) = 0;
    virtual MTBase::CWStrDyn GetVersion() = 0;
    virtual int32_t GetApiLevel() = 0;
    virtual int32_t GetLanguagePairCount() = 0;
    virtual MTBase::CWStrDyn GetPairProgId(int32_t i) = 0;
    virtual MTBase::CWStrDyn GetPairVersionedProgId(int32_t i) = 0;
    virtual MTBase::CWStrDyn GetPairClsid(int32_t i) = 0;
    virtual MTBase::CWStrDyn GetEngineProgId() = 0;
    virtual MTBase::CWStrDyn GetEngineVersionedProgId() = 0;
    virtual MTBase::CWStrDyn GetEngineClsid() = 0;
    virtual int32_t GetPairSourceLanguage(int32_t i) = 0;
    virtual int32_t GetPairTargetLanguage(int32_t i) = 0;
    virtual MTBase::CWStrDyn GetPairDisplayName(int32_t i, int32_t language) = 0;
    virtual ~CMTAPIEngInfo() = default;
};

class CVantrelInfo : public CMTAPIEngInfo {
  public:
    void Reserved0() override {}
    MTBase::CWStrDyn GetEngineName(int32_t language) override;
    MTBase::CWStrDyn GetCopyright(int32_t language) override;
    MTBase::CWStrDyn GetVersion() override;
    int32_t GetApiLevel() override;
    int32_t GetLanguagePairCount() override;
    MTBase::CWStrDyn GetPairProgId(int32_t i) override;
    MTBase::CWStrDyn GetPairVersionedProgId(int32_t i) override;
    MTBase::CWStrDyn GetPairClsid(int32_t i) override;
    MTBase::CWStrDyn GetEngineProgId() override;
    MTBase::CWStrDyn GetEngineVersionedProgId() override;
    MTBase::CWStrDyn GetEngineClsid() override;
    int32_t GetPairSourceLanguage(int32_t i) override;
    int32_t GetPairTargetLanguage(int32_t i) override;
    MTBase::CWStrDyn GetPairDisplayName(int32_t i, int32_t language) override;
};

// The process-wide description object.
CVantrelInfo& GetVantrelInfo();
// Makes `server` the one the description answers through; null forgets
// every server.
void SetVantrelInfoServer(CVantrelServer* server);
// The description no longer answers through `server`: it goes back to the
// server set most recently among those left, or to none.
void ForgetVantrelInfoServer(CVantrelServer* server);
// The server the description answers through; null for none.
CVantrelServer* GetVantrelInfoServer();
