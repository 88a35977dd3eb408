// The library's four entry points (platform/engine_api/exports.h); the
// version script exports.map keeps every other symbol inside the library.
#include "platform/engine_api/exports.h"

#include <dlfcn.h>

#include <cstdlib>
#include <string>

#include "mt/engine/component/vantrel_component.h"
#include "mt/engine/component/vantrel_interface.h"
#include "mt/libraries/mtbase/small_block_pool.h"

namespace {

// The full path of the file holding this code; empty when the system
// cannot say.
std::string LibraryPath() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<const void*>(&LibraryPath), &info) == 0 ||
        info.dli_fname == nullptr) {
        return std::string();
    }
    char* full = ::realpath(info.dli_fname, nullptr);
    if (full == nullptr) return std::string();
    std::string path(full);
    std::free(full);
    return path;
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
    MTBase::CMTAllocator::DisablePoolAndPurge();
    MTBase::CMTAllocator::Purge();
    delete dynamic_cast<Vantrel::CVantrelComponent*>(translator);
    return 0;
}

MTBase::CComponentLibrary* GetLibraryClass() {
    return Vantrel::AddLibraryClass();
}

}  // extern "C"
