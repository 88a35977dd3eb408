// A library that imports the component export from lender without
// exporting one of its own: it is no component library.
#include "mt/libraries/mtbase/component/test_plugins/plugin_parts.h"

extern "C" MTBase::CComponentLibrary* GetLibraryClass();

extern "C" void* Borrowed() {
    return reinterpret_cast<void*>(&GetLibraryClass);
}
