// CNodeAddress: names the owner of an attribute relative to a parse-tree
// node, as rule operands and their callers give it.
//
// The address is a path from the node (empty: the node itself) and a
// position inside that node's translation structure. The empty address
// (empty path, every selector 0) denotes the node itself on its source
// side. Copying an address shares its path.
#pragma once

#include <cstdint>

#include "mt/engine/core/attr_ref.h"
#include "mt/libraries/objectstate/node_path.h"
#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

// Values of CNodeAddress::part.
enum : int32_t {
    kNodeAddressOwn = 0,        // the node's own attributes
    kNodeAddressPrimary = 1,    // the primary reference of a group node
    kNodeAddressReferents = 2,  // every reference of a group node
};

// Values of the pair and translation indexes besides n > 0 (the n-th).
enum : int32_t {
    kNodeAddressNone = 0,
    kNodeAddressFirst = -1,
    kNodeAddressLast = -2,
    kNodeAddressByName = -3,  // translation index only: by nameIndex
};

class CNodeAddress {
  public:
    // The empty address.
    CNodeAddress() = default;
    // Copies the path; the reserved word is 0.
    CNodeAddress(int32_t side, const CNodePath& path, uint8_t part, int32_t pairIndex,
                 int32_t translationIndex, uint8_t nameIndex);

    // The address as trace text, for example
    // CurNode.Child(1).Primary.CPair[First].Trans[Verb].Target: the path's
    // text, then "Primary." or "Referents.", "CPair[..].", "Trans[..]." and
    // "Source." or "Target.", without the final ".".
    CStrDyn Format() const;

    int32_t reserved = 0;
    CNodePath path;                // steps from the node; empty means the node itself
    int32_t part = 0;              // kNodeAddressOwn, kNodeAddressPrimary or kNodeAddressReferents
    int32_t side = 0;              // 0 source, otherwise target
    int32_t pairIndex = 0;         // n > 0, kNodeAddressFirst, kNodeAddressLast, 0 none
    int32_t translationIndex = 0;  // as pairIndex, or kNodeAddressByName
    uint8_t nameIndex = 0;         // part-of-speech number 0-21 for kNodeAddressByName
};

// The reference a translation slot takes for the address: the side, the
// pair index as the part selector, the translation index as the alternative
// selector and the name index as the part of speech (the index values -1,
// -2 and -3 are the selectors' kPartFirst, kPartLast, kAlternativeFirst,
// kAlternativeLast and kAlternativesOfPos).
inline CAttrRef ToAttrRef(const CNodeAddress& address) {
    CAttrRef ref;
    ref.side = address.side;
    ref.partSelector = address.pairIndex;
    ref.alternativeSelector = address.translationIndex;
    ref.partOfSpeech = address.nameIndex;
    return ref;
}

}  // namespace MTBase
