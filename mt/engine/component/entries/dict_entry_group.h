// CDictEntryGroup: the entries one dictionary of the session holds for one
// headword; CDictEntryGroupList: a word's groups, in the order they were
// found.
//
// The list is the object-state array (array_dyn.h): GetAt past the count
// reads an empty group (dictionary 0, no entries), which callers take for
// no group; a failed growth sets the state 3000 and keeps the groups added
// so far.
#pragma once

#include <cstdint>

#include "mt/libraries/objectstate/array_dyn.h"
#include "mt/libraries/objectstate/dict_entry.h"

namespace Vantrel {

struct CDictEntryGroup {
    int32_t dictionary = 0;  // index of a session dictionary, as the server numbers them
    MTBase::CDictEntryList entries;
};

using CDictEntryGroupList = MTBase::CArrayDyn<CDictEntryGroup>;

}  // namespace Vantrel
