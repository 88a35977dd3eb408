/*
 * Converts, compares and serializes the tagged value, with the type deciding whether the number or
 * the text counts. Encode and Decode are inverses for integers and strings only: flags and markers
 * are written as "@" and come back empty.
 */
#include "mt/libraries/objectstate/var_dyn.h"

namespace MTBase {

CVarDyn CVarDyn::ConstructStr(const CStrDyn& s) {
    CVarDyn var;
    var.text = s;
    var.type = kVarDynStr;
    return var;
}

CStrDyn CVarDyn::ToStrDyn() const {
    switch (type) {
        case kVarDynInt:
        case kVarDynIntFlag:
            return CStrDyn::ConstructFromLong(value);
        case kVarDynStr:
        case kVarDynStrMarker:
            return text;
        default:
            return CStrDyn();
    }
}

int32_t CVarDyn::TextToInt() const {
    if (type != kVarDynStr) return 0;
    int32_t parsed;
    text.GetInt(parsed, 0);
    return parsed;
}

bool CVarDyn::Equals(const CVarDyn& other) const {
    if (type != other.type) return false;
    switch (type) {
        case kVarDynInt:
            return value == other.value;
        case kVarDynStr:
            return text.Compare(other.text, kStrDynExact) == kStrDynEqual;
        case kVarDynIntFlag:
            // Flags compare as set or not set: 1 equals 9, but two zero flags are unequal, even a
            // flag and itself.
            return value != 0 && other.value != 0;
        case kVarDynEmpty:
        case kVarDynStrMarker:
            return true;
        default:
            return false;
    }
}

CStrDyn CVarDyn::Encode() const {
    switch (type) {
        case kVarDynInt:
            return StrDynConcat('i', CStrDyn::ConstructFromLong(value));
        case kVarDynStr:
            return StrDynConcat('s', text);
        default:
            return CStrDyn('@');
    }
}

void CVarDyn::Decode(const CStrDyn& encoded) {
    // Built apart and assigned last, so an unknown first character leaves the empty value, and
    // `encoded` may be this value's own text.
    CVarDyn decoded;
    CStrDyn rest = encoded.Mid(1, encoded.GetLength());
    if (encoded.GetCharAt(0) == 'i') {
        decoded = ConstructInt(rest.ToInt());
    } else if (encoded.GetCharAt(0) == 's') {
        decoded = ConstructStr(rest);
    }
    *this = decoded;
}

}  // namespace MTBase
