// The engine library's exported entry points (C linkage, plain names).
//
// A program loads libVantrelEngineWrapper.so by path and binds the entry it
// needs by the names below.
// - CreateTranslator: a new component through its ZUvavezeravo3 side, or
//   null when none could be made. Each call makes a new component with its
//   own server session.
// - CreateMTobject: the same, through the ZArazizuzido2 side.
// - DeleteTranslator: ends a component made by either (pass its
//   ZUvavezeravo3 side); null or a pointer of another kind changes nothing;
//   answers 0. A component ended with Release may still be passed here
//   (only its facade is then freed).
// - GetLibraryClass: the library's class table, for the component manager;
//   each call adds the engine class to it again.
//
// Any number of components may live in one process and be used on any
// threads; the engine runs one call at a time. A component must not be
// used while it is being made or ended.
#pragma once

#include "platform/engine_api/translator.h"

namespace MTBase {
class CComponentLibrary;
}

extern "C" {
MTApi3::ZUvavezeravo3* CreateTranslator();
MTApi2::ZArazizuzido2* CreateMTobject();
int DeleteTranslator(MTApi3::ZUvavezeravo3* translator);
MTBase::CComponentLibrary* GetLibraryClass();
}

namespace MTApi2 {

inline constexpr const char* kCreateTranslatorExport = "CreateTranslator";
inline constexpr const char* kCreateMTobjectExport = "CreateMTobject";
inline constexpr const char* kDeleteTranslatorExport = "DeleteTranslator";
inline constexpr const char* kGetLibraryClassExport = "GetLibraryClass";
inline constexpr const char* kEngineLibraryFileName = "libVantrelEngineWrapper.so";

using CreateTranslatorFunction = MTApi3::ZUvavezeravo3* (*)();
using CreateMTobjectFunction = ZArazizuzido2* (*)();
using DeleteTranslatorFunction = int (*)(MTApi3::ZUvavezeravo3*);

}  // namespace MTApi2
