/*
 * Builds and ends the engine behind a facade, and answers the lifetime, last-result,
 * operation-check and reserved slots. Construction starts the server and its session, then creates
 * the parser and the scanner; teardown ends the server first and the two components after it, both
 * under the engine lock. Slots record their code through Answer or SetLastResult, and
 * GetLastResult3 reads that record. Six C-form slots only call their string-side twins, so each of
 * those operations has a single implementation.
 */
#include "mt/engine/component/vantrel_component_rep.h"

#include <new>

#include "mt/engine/component/parser/parser_component_rep.h"
#include "mt/engine/server/parser/parser_client.h"
#include "mt/engine/server/startup/vantrel_info.h"
#include "mt/engine/server/vantrel_server.h"
#include "mt/libraries/mtbase/mt_exception.h"
#include "mt/libraries/mtbase/small_block_pool.h"

namespace Vantrel {

using MTApi2::kResultNotImplemented;
using MTApi2::kResultNotSupported;
using MTApi2::kResultOk;
using MTBase::CTLockGuard;

const char16_t* const kVantrelComponentClassName = u"VantrelComponent";

MTBase::CUniStr CVantrelRep::GetComponentClassName() const {
    return MTBase::CUniStr(kVantrelComponentClassName);
}

namespace {

constexpr int32_t kSubcomponentError = 15601;
constexpr const char* kSourceModule = ".\\vantrelenginewrapper";

// Engine part-of-speech number -> API code (k << 16), in the order searched.
constexpr std::pair<int32_t, uint32_t> kPartsOfSpeech[] = {
    {1, 0x00010000},  {2, 0x00060000},  {3, 0x00020000},  {4, 0x00030000},  {5, 0x00050000},
    {6, 0x00080000},  {7, 0x00090000},  {8, 0x000A0000},  {9, 0x000C0000},  {10, 0x000F0000},
    {12, 0x00040000}, {13, 0x000B0000}, {14, 0x00070000}, {15, 0x00100000}, {16, 0x00110000},
    {17, 0x00130000}, {18, 0x000D0000}, {19, 0x00120000}, {20, 0x000E0000},
};

// The operation numbers IsOperationSupported answers 0 for.
bool IsSupportedOperation(int operation) {
    // Numbers outside 1 to 65 are refused first, because the default branch below accepts whatever
    // the list does not name. So 1 and 65 give true, while 0, 33 and 66 give false.
    if (operation < 1 || operation > 65) return false;
    switch (operation) {
        case 33:
        case 46:
        case 51:
        case 56:
        case 60:
        case 61:
        case 62:
        case 63:
        case 64:
            return false;
        default:
            return true;
    }
}

// Copies one UTF-16 unit at a time, so a character outside the basic plane goes over as its two
// surrogate units, in order.
MTBase::CWStrDyn ToWStrDyn(const std::u16string& text) {
    MTBase::CWStrDyn out;
    for (const char16_t unit : text) out.AppendChar(unit);
    return out;
}

}  // namespace

CVantrelComponentRep::CVantrelComponentRep(const BodySetup& setup) : m_setup(setup) {
    const CTLockGuard guard(&EngineLock());
    m_server = m_setup.createServer ? m_setup.createServer() : CreateVantrelServer();
    try {
        // A null server does not stop construction: the part-of-speech map is still filled and the
        // parser and scanner are still required. HasActivePair then answers false whatever the
        // pair holds.
        if (m_server != nullptr) {
            SetVantrelInfoServer(m_server);
            CLevel2Base& server = *m_server;
            server.InitializeEngine(ToWStrDyn(m_setup.engineFolder));
            FillPartOfSpeechMap();
            m_session = server.OpenSession();
        } else {
            FillPartOfSpeechMap();
        }
        SurfaceParser::RegisterParserComponentFactory();
        m_parser.Create();
        if (!m_parser) {
            throw MTBase::CMTSubcomponentException(
                kSubcomponentError,
                u"Engine failed to initiliaze because SurfaceParser.dll is missing", kSourceModule,
                950);
        }
        SetGlobalParserComponent(m_parser);
        m_scanner.Create();
        if (!m_scanner) {
            throw MTBase::CMTSubcomponentException(
                kSubcomponentError, u"Engine failed to initiliaze because Tarn.dll is missing",
                kSourceModule, 961);
        }
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the server and an
        // open session must be ended here before the exception goes on.
        EndServer();
        throw;
    }
    // The inner cast selects the string-side base part, so the stored number is that part's
    // address. Code that turns it back into a pointer must use the same interface type.
    m_models.SetModelParameter(
        reinterpret_cast<std::uintptr_t>(static_cast<MTApi3::ZUvavezeravo3*>(this)));
}

CVantrelComponentRep::~CVantrelComponentRep() {
    // Release3 already holds this lock when it deletes the object, so the lock must let the same
    // thread take it twice.
    const CTLockGuard guard(&EngineLock());
    EndServer();
    // The component bodies end here, under the lock, not with the members.
    m_scanner.SetRep(nullptr);
    m_parser.Reset();
}

// A second call returns at once, because the first leaves m_server null. The session is released
// before Shutdown, while the server can still take the call; -1 marks no session, so session 0 is
// released like any other.
void CVantrelComponentRep::EndServer() {
    if (m_server == nullptr) return;
    CLevel2Base* server = m_server;
    if (m_session >= 0) server->ReleaseSession(m_session);
    server->Shutdown();
    delete server;
    m_server = nullptr;
    m_session = -1;
}

void CVantrelComponentRep::FillPartOfSpeechMap() {
    m_partOfSpeechMap.assign(std::begin(kPartsOfSpeech), std::end(kPartsOfSpeech));
}

// Engine number 2 gives 0x00060000, and ApiToEnginePartOfSpeech turns that back into 2. Number 11
// is not in the table and gives 0, which no entry uses as a number or a code.
uint32_t CVantrelComponentRep::EngineToApiPartOfSpeech(int32_t engineNumber) const {
    for (const auto& [number, code] : m_partOfSpeechMap) {
        if (number == engineNumber) return code;
    }
    return 0;
}

int32_t CVantrelComponentRep::ApiToEnginePartOfSpeech(uint32_t apiCode) const {
    for (const auto& [number, code] : m_partOfSpeechMap) {
        if (code == apiCode) return number;
    }
    return 0;
}

// Runs the whole constructor again from the setup, so the active pair and last results are not
// carried over. A failed allocation of the object gives null, but exceptions from the constructor
// still reach the caller.
CVantrelRep* CVantrelComponentRep::Clone() const {
    return new (std::nothrow) CVantrelComponentRep(m_setup);
}

void CVantrelComponentRep::SetLastResult(int code) {
    m_lastResults.Set(code);
}

int CVantrelComponentRep::Answer(int code) {
    SetLastResult(code);
    return code;
}

bool CVantrelComponentRep::HasActivePair() const {
    return m_server != nullptr && m_activePair.source != 0 && m_activePair.target != 0;
}

// ---- Lifetime, last result, operation table

int CVantrelComponentRep::Release3() {
    const CTLockGuard guard(&EngineLock());
    MTBase::CMTAllocator::DisablePoolAndPurge();
    MTBase::CMTAllocator::Purge();
    // No member may be touched after this. The guard unlocks only on return, so the lock must not
    // live inside the object.
    delete this;
    return kResultOk;
}

int CVantrelComponentRep::GetLastResult3() {
    const CTLockGuard guard(&EngineLock());
    return m_lastResults.Get();
}

int CVantrelComponentRep::IsOperationSupported3(int operation) {
    const CTLockGuard guard(&EngineLock());
    return Answer(IsSupportedOperation(operation) ? kResultOk : kResultNotSupported);
}

// The C-form slots that run a string-side slot on the same object.
int CVantrelComponentRep::Release() {
    return Release3();
}

int CVantrelComponentRep::SetActiveLanguagePair(int source, int target) {
    return SetActiveLanguagePair3(source, target);
}

int CVantrelComponentRep::UnloadAllLanguagePairs() {
    return UnloadAllLanguagePairs3();
}

int CVantrelComponentRep::SetOptionValue(int option, int value) {
    return SetOptionValue3(option, value);
}

int CVantrelComponentRep::GetLastResult() {
    return GetLastResult3();
}

int CVantrelComponentRep::IsOperationSupported(int operation) {
    return IsOperationSupported3(operation);
}

// ---- Reserved slots: their arguments are ignored

std::u16string CVantrelComponentRep::Reserved333(int) {
    const CTLockGuard guard(&EngineLock());
    SetLastResult(kResultNotImplemented);
    return {};
}

int CVantrelComponentRep::Reserved343() {
    const CTLockGuard guard(&EngineLock());
    SetLastResult(kResultNotImplemented);
    return kResultOk;
}

int CVantrelComponentRep::Reserved353(int) {
    return Reserved343();
}

int CVantrelComponentRep::Reserved35(int, int, int) {
    return Reserved59();
}

int CVantrelComponentRep::Reserved36(int, int) {
    return Reserved59();
}

// Takes the lock for Reserved35 and Reserved36 as well, which is why those two take none
// themselves.
int CVantrelComponentRep::Reserved59() {
    const CTLockGuard guard(&EngineLock());
    return Answer(kResultNotImplemented);
}

int CVantrelComponentRep::Reserved55(int) {
    return Answer(MTApi2::kResultReservedAnswer);
}

int CVantrelComponentRep::Reserved56() {
    return Answer(MTApi2::kResultReservedAnswer);
}

}  // namespace Vantrel
