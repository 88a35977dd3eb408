// CStrTripleList: a list of string triples with one separate string, the
// form in which a segment's units and words travel with its alignment
// record.
//
// A handle {state, body} under the rules of CDynHandle (dyn_handle.h):
// copies share the body, every mutator first makes it the handle's own (a
// clone copies the triples, sharing their strings), and the last handle
// frees it. Without a body (or after a failed allocation, state 3000) the
// getters answer 0 and empty strings and the mutators store nothing. Indexes
// outside the list, negative ones included, read as empty strings and are
// never written.
#pragma once

#include <cstdint>

#include "mt/libraries/objectstate/array_dyn.h"
#include "mt/libraries/objectstate/dyn_handle.h"
#include "mt/libraries/objectstate/dyn_value.h"
#include "mt/libraries/objectstate/object_state.h"
#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

struct CStrTriple {
    CStrDyn first;
    CStrDyn second;
    CStrDyn third;
};

struct CStrTripleListRep : CDynBody {
    // A new body (count 1) with the triples copied (strings shared) and the
    // extra string shared; null when the body or the copy of the triples
    // cannot be allocated.
    CStrTripleListRep* Clone() const;

    CArrayDyn<CStrTriple> items;
    CStrDyn extra;
};

// Copying, Assign, Release and MakeUnique as for every CDynValue
// (dyn_value.h).
class CStrTripleList : public CDynValue<CStrTripleListRep> {
  public:
    uint32_t GetCount() const;
    CStrDyn GetFirstAt(int32_t i) const;
    CStrDyn GetSecondAt(int32_t i) const;
    CStrDyn GetThirdAt(int32_t i) const;
    CStrDyn GetExtra() const;

    // Append {first, second, empty} and {first, second, third}. A failed
    // growth sets the state to 3000 (the list's array empties itself).
    void AddPair(const CStrDyn& first, const CStrDyn& second);
    void AddTriple(const CStrDyn& first, const CStrDyn& second, const CStrDyn& third);
    // Replaces the first two strings of triple i; nothing when there is none.
    void SetFirstSecondAt(int32_t i, const CStrDyn& first, const CStrDyn& second);
    void SetExtra(const CStrDyn& text);

  private:
    const CStrTriple* TripleAt(int32_t i) const;
};

}  // namespace MTBase
