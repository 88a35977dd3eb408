// CRuleSymbolInfo: the value a rule-language name stands for, as the symbol
// table stores it and the rule-language lexer hands it to the parser.
//
// Kinds: 0 empty, 1 number, 2 string, 3 number in a second form (read only
// by GetValue), 4 node address. The rule compiler adds its tuple, tuple
// list and tuple set kinds (5-7) after the node address. Copies share the
// string and the address's path.
#pragma once

#include <cstdint>

#include "mt/engine/core/node_address.h"
#include "mt/libraries/objectstate/str_dyn.h"
#include "mt/libraries/objectstate/var_dyn.h"

namespace MTBase {

inline constexpr int32_t kSymbolEmpty = 0;
inline constexpr int32_t kSymbolNumber = 1;
inline constexpr int32_t kSymbolString = 2;
inline constexpr int32_t kSymbolSecondNumber = 3;
inline constexpr int32_t kSymbolNodeAddress = 4;

class CRuleSymbolInfo {
  public:
    // Construct: kind 0, every field empty.
    CRuleSymbolInfo() = default;
    static CRuleSymbolInfo ConstructNumber(int32_t n);
    // Kind 3: a number that only GetValue reads.
    static CRuleSymbolInfo ConstructSecondNumber(int32_t n);
    // Kind 2; the string is shared.
    static CRuleSymbolInfo ConstructString(const CStrDyn& text);
    // Kind 4; a copy of the address, its path shared.
    static CRuleSymbolInfo ConstructNodeAddress(const CNodeAddress& address);

    int32_t GetKind() const { return kind_; }
    int32_t GetStatus() const { return status_; }
    const CStrDyn& GetString() const { return string_; }
    const CNodeAddress& GetNodeAddress() const { return address_; }

    // Kind 1 the number in decimal, kind 2 the string, other kinds empty.
    CStrDyn ToText() const;
    // Kinds 0, 1 and 4 the number field; kind 2 the string read as a
    // decimal integer (0 when it is not one); other kinds 0.
    int32_t GetNumber() const;
    // Kinds 1 and 3 an integer value, kind 2 a string value sharing the
    // string, other kinds the empty value.
    CVarDyn GetValue() const;

  private:
    int32_t status_ = 0;
    CStrDyn string_;
    int32_t number_ = 0;
    CNodeAddress address_;
    int32_t kind_ = kSymbolEmpty;
};

}  // namespace MTBase
