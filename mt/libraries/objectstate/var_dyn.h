// CVarDyn: the tagged value {state, text, value, type} of the object-state
// classes; word attribute values and attribute items hold it.
//
// One-line text form (Encode/Decode): "i" and the decimal value for an
// integer, "s" and the text for a string, "@" for any other type.
#pragma once

#include <cstdint>

#include "mt/libraries/objectstate/object_state.h"
#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

inline constexpr int32_t kVarDynEmpty = 0;
inline constexpr int32_t kVarDynInt = 1;
inline constexpr int32_t kVarDynStr = 2;
inline constexpr int32_t kVarDynIntFlag = 3;    // integer-like flag
inline constexpr int32_t kVarDynStrMarker = 4;  // string-like marker

struct CVarDyn : CObjectState {
    CStrDyn text;
    int32_t value = 0;
    int32_t type = kVarDynEmpty;

    // ConstructEmpty is the default constructor: every field zero.
    static CVarDyn ConstructInt(int32_t v) {
        CVarDyn var;
        var.value = v;
        var.type = kVarDynInt;
        return var;
    }
    static CVarDyn ConstructStr(const CStrDyn& s);
    // Releases the text; the fields keep their other values.
    void Destroy() { text.Release(); }

    // Integers (types 1 and 3) in decimal, the text of types 2 and 4, else
    // empty.
    CStrDyn ToStrDyn() const;
    // The value of types 1 and 3, CStrDyn::GetInt of a type-2 text, else 0.
    int32_t ToInt() const {
        return type == kVarDynInt || type == kVarDynIntFlag ? value : TextToInt();
    }
    // Same type, and: types 0 and 4 always; type 1 equal values; type 2
    // texts comparing kStrDynEqual; type 3 both values non-zero.
    bool Equals(const CVarDyn& other) const;

    CStrDyn Encode() const;
    // Replaces the whole value (state included) by the one the text encodes;
    // an empty or unknown text gives the empty value.
    void Decode(const CStrDyn& encoded);

  private:
    // ToInt of the types other than 1 and 3.
    int32_t TextToInt() const;
};

}  // namespace MTBase
