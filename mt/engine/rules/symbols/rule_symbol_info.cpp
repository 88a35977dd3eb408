#include "mt/engine/rules/symbols/rule_symbol_info.h"

namespace MTBase {

CRuleSymbolInfo CRuleSymbolInfo::ConstructNumber(int32_t n) {
    CRuleSymbolInfo info;
    info.number_ = n;
    info.kind_ = kSymbolNumber;
    return info;
}

CRuleSymbolInfo CRuleSymbolInfo::ConstructSecondNumber(int32_t n) {
    CRuleSymbolInfo info = ConstructNumber(n);
    info.kind_ = kSymbolSecondNumber;
    return info;
}

CRuleSymbolInfo CRuleSymbolInfo::ConstructString(const CStrDyn& text) {
    CRuleSymbolInfo info;
    info.string_ = text;
    info.kind_ = kSymbolString;
    return info;
}

CRuleSymbolInfo CRuleSymbolInfo::ConstructNodeAddress(const CNodeAddress& address) {
    CRuleSymbolInfo info;
    info.address_ = address;
    info.kind_ = kSymbolNodeAddress;
    return info;
}

CStrDyn CRuleSymbolInfo::ToText() const {
    if (kind_ == kSymbolNumber) return CStrDyn::ConstructFromLong(number_);
    if (kind_ == kSymbolString) return string_;
    return CStrDyn();
}

int32_t CRuleSymbolInfo::GetNumber() const {
    switch (kind_) {
        case kSymbolEmpty:
        case kSymbolNumber:
        case kSymbolNodeAddress:
            return number_;
        case kSymbolString:
            return string_.ToInt();
        default:
            return 0;
    }
}

CVarDyn CRuleSymbolInfo::GetValue() const {
    if (kind_ == kSymbolNumber || kind_ == kSymbolSecondNumber)
        return CVarDyn::ConstructInt(number_);
    if (kind_ == kSymbolString) return CVarDyn::ConstructStr(string_);
    return CVarDyn();
}

}  // namespace MTBase
