#include "mt/engine/dictionary/wordinfo/word_attr_values.h"

#include <new>

namespace MTBase {

CWordAttrValues::CWordAttrValues() {
    // The number 0 (CVarDyn::ConstructInt(0)) without a temporary per value:
    // every word of a translation slot builds two tables.
    for (CVarDyn& v : values) v.type = kVarDynInt;
}

CWordAttrValues* CWordAttrValues::Clone() const {
    CWordAttrValues* clone = new (std::nothrow) CWordAttrValues;
    if (clone == nullptr) return nullptr;
    for (uint32_t i = 0; i < kWordAttrValueCount; ++i) clone->values[i] = values[i];
    return clone;
}

CVarDyn CWordAttrValuesRef::GetValue(uint32_t index) const {
    if (table_.Get() == nullptr || index >= kWordAttrValueCount) return CVarDyn();
    return table_.Get()->values[index];
}

void CWordAttrValuesRef::SetValue(uint32_t index, const CVarDyn& value) {
    if (index >= kWordAttrValueCount) return;
    if (!MakeUnique()) return;
    table_.Get()->values[index] = value;
}

CStrDyn CWordAttrValuesRef::GetAsText() const {
    CStrDyn text;
    if (table_.Get() == nullptr) return text;
    for (uint32_t i = 0; i < kWordAttrValueCount; ++i) {
        const CVarDyn& v = table_.Get()->values[i];
        if (v.type == kVarDynEmpty || (v.type == kVarDynInt && v.value == 0)) continue;
        text.AppendTagged(CStrDyn::ConstructFromULong(i));
        text.AppendTagged(v.Encode());
    }
    return text;
}

void CWordAttrValuesRef::AssignFromText(const CStrDyn& text) {
    Release();
    if (text.GetLength() == 0) return;
    CStrDyn rest = text;
    while (rest.HasTagged()) {
        const CStrDyn indexText = rest.TakeTagged();
        CVarDyn value;
        value.Decode(rest.TakeTagged());
        // Only plain decimal indexes name a slot; a sign or other bytes
        // would let ToInt read a different number than the text shows.
        uint32_t index = indexText.GetLength() > 0 ? 0 : kWordAttrValueCount;
        for (uint32_t i = 0; i < indexText.GetLength() && index < kWordAttrValueCount; ++i) {
            const char c = indexText.GetCharAt(i);
            index = c >= '0' && c <= '9' ? index * 10 + static_cast<uint32_t>(c - '0')
                                         : kWordAttrValueCount;
        }
        SetValue(index, value);
    }
    if (table_.Get() == nullptr && state == kObjectStateSound) MakeUnique();
}

void CWordAttrValuesRef::Assign(const CWordAttrValuesRef& other) {
    table_ = other.table_;
    state = other.state;
}

bool CWordAttrValuesRef::MakeUnique() {
    return table_.MakeUnique(*this, [] { return new (std::nothrow) CWordAttrValues; }) != nullptr;
}

}  // namespace MTBase
