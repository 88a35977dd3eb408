// CSessionOptions: one session's translation options: the option set of
// its language pair (shared with the pair's other sessions), the session's
// current value of every option, and the language in which the session
// names options and values.
//
// Option and value numbers are 0-based; numbers outside their lists never
// fail: reads give -1 or the empty text and setters change nothing. A value
// name the option lacks renames the option's value 0, in every language, in
// this session's own copy of the set (copy-on-write): the pair's other
// sessions, and sessions opened later, keep the file's names. One thread at
// a time.
#pragma once

#include <cstdint>

#include "mt/engine/pipeline/options/option_set.h"
#include "mt/libraries/objectstate/array_dyn.h"
#include "mt/libraries/objectstate/object_state.h"
#include "mt/libraries/objectstate/str_dyn.h"

class CSessionOptions : public MTBase::CObjectState {
  public:
    // No option set, language DefaultOptionLanguage, no current values.
    CSessionOptions() = default;
    // Shares the set; every option's current value starts at its default.
    // The status is 3000 when memory runs out for the values.
    CSessionOptions(const COptionSet& set, int32_t language);

    int32_t GetStatus() const { return state; }
    // The session's set: the pair's, or this session's own copy once a
    // value was renamed. The reference lives as long as this object.
    const COptionSet& GetOptionSet() const { return set_; }
    int32_t GetLanguage() const { return language_; }
    // The engine language code (1000-1005) of option and value names.
    void SetLanguage(int32_t language) { language_ = language; }

    // The option's current value; -1 for an option outside the set.
    int32_t GetValue(int32_t option) const;
    // Makes `value` the option's current value when the option is in the
    // set and the value is below the option's value count; otherwise
    // nothing happens.
    void SetValue(int32_t option, int32_t value);
    // The name of the option's current value in the session's language;
    // empty for an option outside the set.
    MTBase::CStrDyn GetCurrentValueName(int32_t option) const;
    // Finds the option by its name in the session's language (none: nothing
    // happens) and makes the value of that name current. When the option
    // has no such value, the text becomes the name, in every language, of
    // value 0 in this session's copy of the set, or of its only value when
    // it has none; the current value stays. The engine, which reads values
    // by their English names, thus reads the text whatever language the
    // session names options in. The status
    // becomes 3000 when memory runs out for the copy.
    void SetValueByName(const MTBase::CStrDyn& optionName, const MTBase::CStrDyn& valueText);
    // The English name of the current value of the first option whose
    // English name is exactly `optionName`; empty when there is none.
    MTBase::CStrDyn GetValueTextByName(const MTBase::CStrDyn& optionName) const;

  private:
    COptionSet set_;
    MTBase::CArrayDyn<int32_t> current_;
    int32_t language_ = DefaultOptionLanguage;
};
