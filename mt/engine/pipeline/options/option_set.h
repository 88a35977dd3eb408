// COptionSet: the parsed content of one option file (".bop"): the
// translation options a client can set for one translation direction, with
// their names and values in several languages and their defaults. All the
// sessions of a language pair share one set; each keeps its own values
// (CSessionOptions).
//
// The option file: 8-bit text (Windows-1252), read line by line; a line
// ends at CR, LF or CR LF, and each line is taken with the blanks at both
// ends removed (tabs stay). Keywords are compared exactly, letter case
// included. The lines, in order:
//
//   OptionFile
//   <first header number>            decimal, kept, read by no operation
//   <second header number>
//   then per option:
//     optionDescription:
//     optionName:
//     <text block>                   the option's name
//     optionValues:
//     group                          per value: "group" and a text block
//     <text block>
//     end
//     defaultIndex:
//     <default>[,<listed>]           decimal numbers; listed 0: not listed
//   end
//
// A text block is "{", then pairs of lines (a text, then its engine
// language code in decimal), then "}"; it reads at most 500 lines where a
// text or the "}" may stand, so a sound block holds at most 499 pairs. A
// number that cannot be read, or does not fit 32 bits, counts as 0.
//
// A handle is {status, body}. Copying or assigning a handle shares the body
// and copies the status; the last handle to drop the body destroys it. A
// change (SetFirstValueName) first gives the handle a body of its own, so
// the other holders keep what they had. Option and value numbers are
// 0-based; numbers outside their lists never fail: they read as -1, 0,
// empty texts or the empty option. One thread at a time: the objects have
// no lock of their own.
#pragma once

#include <cstdint>

#include "mt/engine/pipeline/options/option.h"
#include "mt/libraries/objectstate/array_dyn.h"
#include "mt/libraries/objectstate/dyn_handle.h"
#include "mt/libraries/objectstate/dyn_heap_object.h"
#include "mt/libraries/objectstate/object_state.h"
#include "mt/libraries/objectstate/str_dyn.h"

class COptionLineReader;

struct COptionSetRep : MTBase::CDynHeapObject {
    // A copy whose options share their texts' bodies; null when the heap
    // fails.
    COptionSetRep* Clone() const;

    int32_t refcount = 0;
    MTBase::CArrayDyn<COption> options;  // in file order
    int32_t firstHeaderNumber = 0;
    int32_t secondHeaderNumber = 0;
    MTBase::CArrayDyn<int32_t> defaults;  // the options' default indexes
};

class COptionSet : public MTBase::CObjectState {
  public:
    // No body: no options.
    COptionSet() = default;
    // Opens `fileName` for reading through the legacy file layer, in the
    // folder of location kind 0 and, failing that, of kind 7, reads it whole,
    // closes it and reads the options (ReadFile). The status is 3000 when
    // neither location opens the file, it cannot be read or memory runs
    // out; otherwise the reader's.
    explicit COptionSet(const MTBase::CStrDyn& fileName);

    int32_t GetStatus() const { return state; }
    // Shares the other's body and takes its status (as assignment does).
    void InitFrom(const COptionSet& other) { *this = other; }
    // Drops this handle's reference; the handle is then without a body.
    void Release() { rep_.Release(); }
    // The handles sharing the body; 0 without one.
    int32_t GetRefCount() const { return rep_.GetRefCount(); }

    // Reads an option file's lines (format above) into a body of this
    // handle's own. A first line other than "OptionFile" gives status 1 and
    // reads nothing more. An option that fails ends the reading with its
    // status and is not kept; the options read before it stay. The line
    // after the last option must be "end", otherwise the status is 1.
    // Returns the status: 0, 1, or 3000 when memory ran out.
    int32_t ReadFile(COptionLineReader& lines);

    // Number of options; 0 without a body.
    int32_t GetOptionCount() const;
    // The option's name for the language (COptionText::Get); empty without
    // a body or for an option outside the list.
    MTBase::CStrDyn GetOptionName(int32_t option, int32_t language) const;
    // Number of values of the option; 0 without a body or outside the list.
    int32_t GetValueCount(int32_t option) const;
    // The name of that value for the language; empty when either number is
    // outside its list.
    MTBase::CStrDyn GetValueName(int32_t option, int32_t value, int32_t language) const;
    // The option's listed flag: false without a body, true for an option
    // outside the list (the empty option's flag).
    bool GetListed(int32_t option) const;
    // The number of the first option whose name for the language is exactly
    // `name`, or -1 (also without a body).
    int32_t FindOption(const MTBase::CStrDyn& name, int32_t language) const;
    // The number of the first value named exactly `valueName` for the
    // language in the option FindOption gives; -1 when either is not found.
    int32_t FindValue(const MTBase::CStrDyn& optionName, const MTBase::CStrDyn& valueName,
                      int32_t language) const;
    // The options' default indexes in option order; empty without a body.
    // The reference lives until this handle changes or drops its body.
    const MTBase::CArrayDyn<int32_t>& GetDefaults() const;

    // Gives this handle a body of its own (the other holders keep theirs),
    // then makes value 0 of the option the single pair (English, text),
    // which every language falls back to: the value bears that name
    // whatever language reads it. An option without values gets it as its
    // only value. Nothing for an option outside the list. False when
    // nothing was changed; the status becomes 3000 when memory ran out.
    bool SetFirstValueName(int32_t option, const MTBase::CStrDyn& text);

  private:
    // The option, or null outside the list or without a body.
    const COption* FindOptionAt(int32_t option) const;

    MTBase::CDynHandle<COptionSetRep> rep_;
};

// The option file of a translation direction: the one-letter codes of the
// source and target languages (engine codes 1000-1005) and ".bop", as
// "ES.bop" for English to Spanish; an unknown language gives a blank.
MTBase::CStrDyn OptionFileName(int32_t source, int32_t target);
