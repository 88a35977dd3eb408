// Inflection-pattern catalogue sources: every byte is one UTF-16 unit, so a
// seed is readable text (accented letters show as their UTF-8 bytes). Checks
// that reading ends, that a refusal names its line, and that what is read
// writes back to a text that reads as the same sections.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "comserver/catalogues/pattern_source.h"
#include "comserver/common/exceptions/tessaro_exception.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace comserver;
    const std::u16string text(data, data + size);
    std::vector<PatternSourceSection> sections;
    try {
        sections = ReadPatternSource(text, "in");
    } catch (const TessaroException& failure) {
        Check(failure.GetMessage().rfind("in:", 0) == 0);
        return 0;
    }
    for (const PatternSourceSection& section : sections) {
        for (const PatternSourceEntry& entry : section.entries) Check(entry.code != 0);
    }
    Check(ReadPatternSource(WritePatternSource(sections), "again") == sections);
    return 0;
}
