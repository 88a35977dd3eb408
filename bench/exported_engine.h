// The engine library of an installation opened by path as a client opens
// it, and one component made by its CreateMTobject export.
#pragma once

#include <dlfcn.h>

#include <string>

#include "platform/engine_api/exports.h"

namespace bench {

// A component of folder/libVantrelEngineWrapper.so; null when the library
// or its export cannot be had. The library stays loaded.
inline MTApi2::ZArazizuzido2* OpenExportedEngine(const std::string& folder) {
    void* library =
        ::dlopen((folder + "/libVantrelEngineWrapper.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    const auto create = library != nullptr ? reinterpret_cast<MTApi2::CreateMTobjectFunction>(
                                                 ::dlsym(library, MTApi2::kCreateMTobjectExport))
                                           : nullptr;
    return create != nullptr ? create() : nullptr;
}

}  // namespace bench
