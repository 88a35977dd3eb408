// CStructInflections: the codec of inflected-form records (format in
// struct_inflections.cpp).
//
// Content: a key and a list of inflection-form items {number, code1 (a),
// code2 (b), form text}. The content travels through SetKeyAndForms and
// GetKeyAndForms; SetData and GetData ignore their argument.
//
// Encode refuses, with status kStatusFormNotStorable and nothing written
// (buffer and length as before), a list holding a form the record cannot
// hold: a number outside 0-65535 or whose bytes the record would misread, a
// code1 of 32 or more, a code2 of 8 or more, both codes 0, a text character
// after the shared prefix that is 0 or 0x80 and above, or a shared prefix of
// 127 characters or more. Items with an empty text are skipped.
#pragma once

#include <cstdint>

#include "mt/engine/dictionary/attributes/infl_form.h"
#include "mt/engine/dictionary/table/struct.h"
#include "mt/libraries/objectstate/array_dyn.h"

namespace MTBase {

class CStructInflections : public CStruct {
  public:
    using CInflFormList = MTBase::CArrayDyn<MTBase::CInflForm>;

    static constexpr int32_t kStatusFormNotStorable = 18;

    CStructInflections() = default;

    ~CStructInflections() override;
    uint8_t* GetBuffer() override;
    // The length of the NUL-terminated text in the buffer plus 1 (0 without
    // a buffer).
    int32_t GetLength() override;
    // Releases the key and removes every form.
    void Clear() override;
    MTBase::CStrDyn GetKeyText() override;
    void SetKey(MTBase::CStrDyn key) override;
    // Reads the groups of the record up to its NUL or its end, whichever
    // comes first; a group cut short by either is dropped. Never fails.
    bool Decode() override;
    void Encode() override;

    // Stores the key and a copy of the list; true.
    bool SetKeyAndForms(const MTBase::CStrDyn& key, const CInflFormList& forms);
    // The stored key with blanks trimmed from both ends, and a copy of the
    // list; true.
    bool GetKeyAndForms(MTBase::CStrDyn& key, CInflFormList& forms);

    const CInflFormList& GetForms() const { return forms_; }

    // Whether the record can hold the item (see the refusals above); the
    // text checks need the key the item is stored under.
    static bool IsStorable(const MTBase::CInflForm& form, const MTBase::CStrDyn& key);

  private:
    MTBase::CStrDyn key_;
    CInflFormList forms_;
};

}  // namespace MTBase
