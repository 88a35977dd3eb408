// Escaping a rule source and unescaping it gives back every byte;
// unescaping any bytes reads nothing past them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "mt/engine/rules/compiler/front/rule_source_escape.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace MTBase;
    const CStrDyn text(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size));
    const CStrDyn escaped = EscapeRuleSource(text);
    for (uint32_t i = 0; i < escaped.GetLength(); ++i) {
        if (static_cast<uint8_t>(escaped.GetText()[i]) > 127) __builtin_trap();
    }
    const std::string expected(reinterpret_cast<const char*>(data), size);
    const CStrDyn back = UnescapeRuleText(escaped);
    if (std::string(back.GetText(), back.GetLength()) != expected) __builtin_trap();
    (void)UnescapeRuleText(text);
    return 0;
}
