// COptionText: one name of an option file (an option's or a value's) in
// several languages, kept as two parallel lists: the texts (Windows-1252)
// and their engine language codes (1000-1005; any number read is kept).
//
// A handle is {status, body}; copies share the body and every change first
// makes it the handle's own (copy-on-write), so a text shared by several
// option sets never changes under the others. When no body can be had the
// status becomes 3000 and the handle keeps none. Reference counts are plain
// integers: one thread at a time (the engine admits one call at a time).
#pragma once

#include <cstdint>

#include "mt/libraries/objectstate/array_dyn.h"
#include "mt/libraries/objectstate/dyn_handle.h"
#include "mt/libraries/objectstate/dyn_heap_object.h"
#include "mt/libraries/objectstate/language_codes.h"
#include "mt/libraries/objectstate/object_state.h"
#include "mt/libraries/objectstate/str_dyn.h"

class COptionLineReader;

// The language an option text falls back to, and the language in which a
// session without a language pair names its options.
inline constexpr int32_t DefaultOptionLanguage = MTBase::kEnglish;

// The status of a text, value list, option or option set read from lines
// that do not follow the option file's format.
inline constexpr int32_t kOptionStatusBadFormat = 1;

// The most lines a text block reads where a text line or its closing "}"
// may stand: a sound block holds at most one pair fewer.
inline constexpr uint32_t kOptionTextMaxLines = 500;

struct COptionTextRep : MTBase::CDynHeapObject {
    // A copy with its own lists (count 0); null when the heap fails.
    COptionTextRep* Clone() const;

    MTBase::CArrayDyn<MTBase::CStrDyn> texts;
    MTBase::CArrayDyn<int32_t> languages;
    int32_t refcount = 0;
};

class COptionText : public MTBase::CObjectState {
  public:
    COptionText() = default;
    // The single pair (language, text).
    COptionText(int32_t language, const MTBase::CStrDyn& text);

    int32_t GetStatus() const { return state; }
    // Number of (text, language) pairs.
    uint32_t GetCount() const;

    // The text of the first pair with that language; failing that, of the
    // first English pair; failing that, the empty text. The reference lives
    // until this handle or a sharer changes or drops the body.
    const MTBase::CStrDyn& Get(int32_t language) const;
    // Replaces the text of the first pair with that language, or appends the
    // pair when there is none. False (status 3000) when memory runs out.
    bool Set(int32_t language, const MTBase::CStrDyn& text);

    // Reads a text block from `lines`, which stand before its "{" line:
    // "{", then pairs of a text line and a language line (a decimal code),
    // then "}". A text line "}" ends the block; at most
    // kOptionTextMaxLines lines are read where a text or the "}" may stand.
    // Returns the status: 0 only when the "}" was read, 1 otherwise, 3000
    // when memory ran out. The pairs read before a failure stay.
    int32_t Read(COptionLineReader& lines);

  private:
    bool Append(int32_t language, const MTBase::CStrDyn& text);

    MTBase::CDynHandle<COptionTextRep> rep_;
};
