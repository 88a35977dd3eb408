// "headlines.cfg": the bytes are the file's text, read into fresh settings.
// Only the six engine languages get entries, and every language with a
// detection flag has a generation flag.
#include <string_view>

#include "fuzz/support/fuzz_support.h"
#include "mt/engine/pipeline/headlines/headline_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CHeadlineSettings settings;
    ParseHeadlineConfig(std::string_view(reinterpret_cast<const char*>(data), size), settings);
    for (const auto& [language, flag] : settings.analyse) {
        fuzz::FuzzCheck(language >= 1000 && language <= 1005, "a language outside the six");
        fuzz::FuzzCheck(settings.generate.count(language) == 1, "detection without generation");
    }
    for (const auto& [language, words] : settings.stopWords) {
        fuzz::FuzzCheck(settings.analyse.count(language) == 1, "stop words of an unnamed language");
        for (const std::string& word : words) fuzz::FuzzCheck(!word.empty(), "an empty stop word");
    }
    return 0;
}
