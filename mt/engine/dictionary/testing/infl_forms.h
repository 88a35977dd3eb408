// Test support: inflection-form items and lists written in one line.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "mt/engine/dictionary/attributes/infl_form.h"
#include "mt/libraries/objectstate/array_dyn.h"

// Both codes are 1 unless the caller passes others.
inline MTBase::CInflForm Form(const char* text, int32_t number, uint8_t a = 1, uint8_t b = 1) {
    MTBase::CInflForm f;
    f.form = text;
    f.number = number;
    f.code1 = a;
    f.code2 = b;
    return f;
}

// Appends in the order written, with no sorting or check for duplicates here; an empty brace list
// adds nothing.
inline MTBase::CArrayDyn<MTBase::CInflForm> Forms(std::initializer_list<MTBase::CInflForm> forms) {
    MTBase::CArrayDyn<MTBase::CInflForm> list;
    for (const auto& f : forms) list.Add(f);
    return list;
}
