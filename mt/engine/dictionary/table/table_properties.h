// The header properties of a keyed table: named texts kept in the table's
// data file, one store resource each (format in table_ct.cpp).
//
// The owner builds the list (ids, names, default values, required flags) and
// hands it to the table, which copies it and fills in the stored values.
#pragma once

#include <cstdint>

#include "mt/libraries/objectstate/array_dyn.h"
#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

struct CTableProperty {
    int32_t id = 0;
    MTBase::CStrDyn name;
    MTBase::CStrDyn value;
    bool required = false;
};

class CTableProperties : public MTBase::CArrayDyn<CTableProperty> {
  public:
    // A shared copy of the value of the first property with that id; empty
    // when none has it.
    MTBase::CStrDyn FindById(int32_t id) const;
};

}  // namespace MTBase
