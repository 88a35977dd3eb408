// COptionTextList: the values of one option, in file order (value number =
// position, from 0), each a COptionText.
//
// A handle is {status, body} with the sharing rules of COptionText: copies
// share the body, a change first makes it the handle's own, and when no
// body can be had the status becomes 3000. One thread at a time.
#pragma once

#include <cstdint>

#include "mt/engine/pipeline/options/option_text.h"
#include "mt/libraries/objectstate/array_dyn.h"
#include "mt/libraries/objectstate/dyn_handle.h"
#include "mt/libraries/objectstate/dyn_heap_object.h"
#include "mt/libraries/objectstate/object_state.h"

class COptionLineReader;

struct COptionTextListRep : MTBase::CDynHeapObject {
    // A copy whose items share their texts' bodies; null when the heap fails.
    COptionTextListRep* Clone() const;

    MTBase::CArrayDyn<COptionText> items;
    int32_t refcount = 0;
};

class COptionTextList : public MTBase::CObjectState {
  public:
    int32_t GetStatus() const { return state; }
    uint32_t GetCount() const;
    // The text at i; an empty text when i is not below the count. The
    // reference lives until this handle or a sharer changes or drops the
    // body.
    const COptionText& GetAt(uint32_t i) const;

    // Appends a text (sharing its body). False (status 3000) when memory
    // runs out.
    bool Add(const COptionText& text);
    // Replaces the text at i < count; false when i is not below the count or
    // memory runs out (status 3000).
    bool SetAt(uint32_t i, const COptionText& text);

    // Reads the values that follow an "optionValues:" line: every line
    // "group" is followed by a text block (COptionText::Read); the line
    // after the last block must be "end". Returns the status: 0, 1 for a
    // line out of place, a failed block's own status. The values read before
    // a failure stay.
    int32_t Read(COptionLineReader& lines);

  private:
    MTBase::CDynHandle<COptionTextListRep> rep_;
};
