// A shared library with the component export, which borrower links: its
// export must count for itself only.
#include "mt/libraries/mtbase/component/test_plugins/plugin_parts.h"

extern "C" MTBase::CComponentLibrary* GetLibraryClass() {
    static plugin::CTestFactory lent(u"Lent", u"lender:Lent");
    static MTBase::CComponentLibrary library;
    if (library.GetCount() == 0) library.AddClass(lent.GetClassName(), &lent);
    return &library;
}
