// The engine's description through the component.
#include "mt/engine/component/api_buffers.h"
#include "mt/engine/component/vantrel_component_rep.h"
#include "mt/engine/server/vantrel_server.h"

namespace Vantrel {

using MTApi2::kResultException;
using MTApi2::kResultOk;
using MTBase::CTLockGuard;

namespace {

std::u16string ToU16(const MTBase::CWStrDyn& text) {
    return std::u16string(text.GetText(), text.GetLength());
}

}  // namespace

std::u16string CVantrelComponentRep::GetEngineVersion3() {
    const CTLockGuard guard(&m_lock);
    try {
        std::u16string version;
        if (m_server != nullptr) version = ToU16(static_cast<CLevel2Base*>(m_server)->GetVersion());
        SetLastResult(kResultOk);
        return version;
    } catch (...) {
        SetLastResult(kResultException);
        return {};
    }
}

int CVantrelComponentRep::GetEngineVersion(char16_t* out, uint32_t* length) {
    const CTLockGuard guard(&m_lock);
    try {
        const std::u16string version = GetEngineVersion3();
        return Answer(WriteTextOut(version, out, length));
    } catch (...) {
        return Answer(kResultException);
    }
}

}  // namespace Vantrel
