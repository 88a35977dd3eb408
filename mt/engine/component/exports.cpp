// The library's four entry points (platform/engine_api/exports.h); the
// version script exports.map keeps every other symbol inside the library.
#include "platform/engine_api/exports.h"

#include <string>

#include "mt/engine/component/engine_lock.h"
#include "mt/engine/component/vantrel_component.h"
#include "mt/engine/component/vantrel_interface.h"
#include "mt/libraries/mtbase/small_block_pool.h"
#include "platform/shared_library.h"

namespace {

// The file holding this code.
std::string LibraryPath() {
    return platform::ObjectFilePathOf(reinterpret_cast<const void*>(&LibraryPath));
}

}  // namespace

extern "C" {

MTApi3::ZUvavezeravo3* CreateTranslator() {
    // The engine starts over the folder of this library (root 0).
    return Vantrel::CreateComponentWith(Vantrel::BodySetup(), LibraryPath());
}

MTApi2::ZArazizuzido2* CreateMTobject() {
    return dynamic_cast<MTApi2::ZArazizuzido2*>(CreateTranslator());
}

int DeleteTranslator(MTApi3::ZUvavezeravo3* translator) {
    const MTBase::CTLockGuard guard(&Vantrel::EngineLock());
    MTBase::CMTAllocator::DisablePoolAndPurge();
    MTBase::CMTAllocator::Purge();
    delete dynamic_cast<Vantrel::CVantrelComponent*>(translator);
    return 0;
}

MTBase::CComponentLibrary* GetLibraryClass() {
    return Vantrel::AddLibraryClass();
}

}  // extern "C"
