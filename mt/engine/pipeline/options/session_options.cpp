/*
 * Keeps a session's chosen value numbers in current_, apart from the option set that names them,
 * so choosing a value leaves the shared set alone and only a rename changes set_. SetValueByName
 * and GetCurrentValueName work in the session's language, while GetValueTextByName both searches
 * and answers in DefaultOptionLanguage.
 */
#include "mt/engine/pipeline/options/session_options.h"

using MTBase::CStrDyn;

CSessionOptions::CSessionOptions(const COptionSet& set, int32_t language)
    : set_(set), language_(language) {
    current_.Assign(set.GetDefaults());
    state = current_.state;
}

int32_t CSessionOptions::GetValue(int32_t option) const {
    if (option < 0 || option >= set_.GetOptionCount()) return -1;
    // Past the current values (a set whose values ran out of memory): -1.
    const uint32_t i = static_cast<uint32_t>(option);
    return i < current_.GetSize() ? current_.GetAt(i) : -1;
}

void CSessionOptions::SetValue(int32_t option, int32_t value) {
    // The negative test has to come before the cast below, which would turn -1 into a huge index.
    if (option < 0 || option >= set_.GetOptionCount()) return;
    if (value < 0 || value >= set_.GetValueCount(option)) return;
    if (int32_t* current = current_.ElementAt(static_cast<uint32_t>(option))) *current = value;
}

CStrDyn CSessionOptions::GetCurrentValueName(int32_t option) const {
    if (option < 0 || option >= set_.GetOptionCount()) return CStrDyn();
    return set_.GetValueName(option, GetValue(option), language_);
}

void CSessionOptions::SetValueByName(const CStrDyn& optionName, const CStrDyn& valueText) {
    const int32_t option = set_.FindOption(optionName, language_);
    if (option < 0) return;
    const int32_t value = set_.FindValue(optionName, valueText, language_);
    // An unknown text leaves the current value alone, so its new name shows only while value 0 is
    // current: a session at value 1 of "Usted", "T\xFA" that is given "Vos" still shows "T\xFA".
    if (value >= 0) {
        SetValue(option, value);
    } else if (!set_.SetFirstValueName(option, valueText)) {
        // The option was found, so only memory can have run out.
        state = MTBase::kObjectStateNoMemory;
    }
}

CStrDyn CSessionOptions::GetValueTextByName(const CStrDyn& optionName) const {
    const int32_t option = set_.FindOption(optionName, DefaultOptionLanguage);
    if (option < 0) return CStrDyn();
    return set_.GetValueName(option, GetValue(option), DefaultOptionLanguage);
}
