#include "mt/engine/component/vantrel_interface.h"

#include <mutex>
#include <new>

#include "mt/engine/component/vantrel_component.h"
#include "mt/libraries/mtbase/component/component_manager.h"
#include "mt/libraries/mtbase/mt_exception.h"

namespace Vantrel {

using MTBase::CComponent;
using MTBase::CComponentLibrary;
using MTBase::CComponentManager;
using MTBase::CUniStr;

MTBase::CUniStr CVantrelInterface::GetClassName() const {
    return CUniStr(kVantrelComponentClassName);
}

void CVantrelInterface::CreateBody(CComponent& out) {
    auto* body = new (std::nothrow) CVantrelComponentRep(m_setup);
    if (body == nullptr) throw MTBase::CMemoryError();
    out.SetRep(body);
}

CVantrelInterface& CVantrelInterface::Instance() {
    static CVantrelInterface instance;
    return instance;
}

CComponentLibrary* AddLibraryClass() {
    const MTBase::CTLockGuard guard(&EngineLock());
    static CComponentLibrary library;
    library.AddClass(CUniStr(kVantrelComponentClassName), &CVantrelInterface::Instance());
    return &library;
}

MTApi3::ZUvavezeravo3* CreateComponentWith(const BodySetup& setup, const std::string& libraryPath) {
    const MTBase::CTLockGuard guard(&EngineLock());
    try {
        static std::once_flag listed;
        std::call_once(listed, [&] {
            CComponentManager::Global().AddLibrary(CUniStr(libraryPath.c_str()), AddLibraryClass());
        });
        CVantrelInterface::Instance().SetBodySetup(setup);
        CComponent component;
        CComponentManager::Global().CreateComponent(component, CUniStr(kVantrelComponentClassName));
        return new (std::nothrow) CVantrelComponent(component);
    } catch (...) {
        return nullptr;
    }
}

}  // namespace Vantrel
