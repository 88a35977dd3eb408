// Characters of a client's text that the engine's 8-bit code page lacks
// (other scripts, emoji, most symbols) cannot pass through the engine, whose
// narrowing would turn each into "." and so cut the sentence where it stood.
// CForeignText keeps them out of the engine's way: TakeOut puts a stand-in
// unit in the place of each one, which the engine reads as a letter of an
// unknown word and passes through untouched, and PutBack gives the
// translation its characters back.
//
// The stand-in is U+0081, a code the page leaves unassigned (it narrows to
// byte 0x81 and back). The text keeps its length, so offsets into it stay
// offsets into the client's text. A stand-in unit already in the client's text
// is taken out like the others, so every stand-in of a translation is one of
// ours.
#pragma once

#include <string>
#include <vector>

#include "mt/libraries/objectstate/wstr_dyn.h"

class CForeignText {
  public:
    static constexpr char16_t kStandIn = 0x0081;

    // The text with every unit the code page lacks (and every stand-in unit)
    // replaced by kStandIn; the replaced runs are kept, in text order, for
    // PutBack. A text without such units comes back as it is.
    MTBase::CWStrDyn TakeOut(const MTBase::CWStrDyn& text);

    // True when TakeOut replaced nothing.
    bool Empty() const { return runs_.empty(); }

    // The translation with each maximal run of kStandIn replaced by the next
    // kept run of its length: the rules keep unknown words whole and in their
    // order, and a translation that drops a word drops its run. A run that no
    // kept run fits stays as it is, so the translation keeps its length and
    // offsets into it stay true.
    MTBase::CWStrDyn PutBack(const MTBase::CWStrDyn& translation) const;

  private:
    std::vector<std::u16string> runs_;
};
