// Attribute names and masks over AttrNameTable (records 1-111).
//
// Names are compared with CStrDyn::Compare mode 0 (byte-equal). Several
// names occur for more than one part of speech ("Feminine" of nouns,
// pronouns, personal pronouns and titles), so a lookup is qualified by the
// part of speech wherever the caller knows it.
#pragma once

#include <cstdint>

#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

// The name of the first attribute of `pos` all of whose mask bits are set
// in `mask`, preceded by "+" when withPlus is true; empty when none
// matches or mask is 0.
CStrDyn DescribeAttrMask(uint8_t pos, uint32_t mask, bool withPlus);

// The mask of the first attribute named `name` of part of speech `pos` (of
// any part of speech when pos is 0); 0 when none.
uint32_t FindAttrMaskByName(const CStrDyn& name, uint8_t pos);

}  // namespace MTBase
