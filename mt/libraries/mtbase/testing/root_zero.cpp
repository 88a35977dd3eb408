/*
 * Sets one folder as root 0, then on destruction rebuilds the saved list, parted by ";", and sets
 * it again.
 */
#include "mt/libraries/mtbase/testing/root_zero.h"

#include "mt/libraries/mtbase/filespace/file_space_registry.h"

namespace MTBase::testing {

RootZero::RootZero(const std::string& folder)
    : m_saved(CXFileSpaceRegistry::Global().GetRootDirectories(0)) {
    // The initialiser has already saved the old list here.
    CXFileSpaceRegistry::Global().SetRootDirectories(0, CStr(folder.c_str()));
}

RootZero::~RootZero() {
    CStr list;
    for (const CStr& folder : m_saved) {
        list = CStr::ConcatStrStr(CStr::ConcatStrText(list, ";"), folder);
    }
    CXFileSpaceRegistry::Global().SetRootDirectories(0, list);
}

}  // namespace MTBase::testing
