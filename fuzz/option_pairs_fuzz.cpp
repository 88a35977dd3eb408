// Options texts: every byte is one UTF-16 unit, so a seed is readable text.
// Checks that the written form of the pairs reads back to the same pairs and
// that the options object answers over any text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "comserver/common/options/translation_options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace comserver;
    const std::u16string text(data, data + size);

    const OptionMap pairs = ParseOptionPairs(text);
    for (const auto& [name, value] : pairs) {
        if (name.empty()) std::abort();
    }
    if (ParseOptionPairs(FormatOptionPairs(pairs)) != pairs) std::abort();

    TranslationOptions options;
    options.Parse(text);
    TranslationOptions previous;
    previous.Parse(FormatOptionPairs(pairs));
    if (!pairs.empty() && !TranslationOptions::Equals(options, previous)) std::abort();
    for (const std::u16string& name : options.GetList(u"TDs_")) {
        if (options.GetValue(name, u"").empty()) std::abort();
    }
    return 0;
}
