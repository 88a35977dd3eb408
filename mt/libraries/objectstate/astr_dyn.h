// CAStrDyn: the reference-counted 8-bit string on a plain heap body (see
// heap_str_dyn.h), made by narrowing wide text.
#pragma once

#include "mt/libraries/objectstate/heap_str_dyn.h"
#include "mt/libraries/objectstate/wstr_dyn.h"

namespace MTBase {

class CAStrDyn : public CHeapStrDyn<char> {
  public:
    CAStrDyn() = default;
    // ConstructFromWide: each code unit becomes its Windows-1252 byte, a unit
    // the code page lacks ".".
    explicit CAStrDyn(const CWStrDyn& w);
};

}  // namespace MTBase
