// Test component library offering "Shared" (also offered by alpha) and
// "Beta".
#include "mt/libraries/mtbase/component/test_plugins/plugin_parts.h"

extern "C" MTBase::CComponentLibrary* GetLibraryClass() {
    static plugin::CTestFactory shared(u"Shared", u"beta:Shared");
    static plugin::CTestFactory beta(u"Beta", u"beta:Beta");
    static MTBase::CComponentLibrary library;
    if (library.GetCount() == 0) {
        library.AddClass(shared.GetClassName(), &shared);
        library.AddClass(beta.GetClassName(), &beta);
    }
    return &library;
}
