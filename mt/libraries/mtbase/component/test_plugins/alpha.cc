// Test component library offering "Alpha" and "Shared".
#include "mt/libraries/mtbase/component/test_plugins/plugin_parts.h"

// Hands every caller the same static library, which points at two static factories; the count
// check keeps a second call from adding both classes again.
extern "C" MTBase::CComponentLibrary* GetLibraryClass() {
    static plugin::CTestFactory alpha(u"Alpha", u"alpha:Alpha");
    static plugin::CTestFactory shared(u"Shared", u"alpha:Shared");
    static MTBase::CComponentLibrary library;
    if (library.GetCount() == 0) {
        library.AddClass(alpha.GetClassName(), &alpha);
        library.AddClass(shared.GetClassName(), &shared);
    }
    return &library;
}
