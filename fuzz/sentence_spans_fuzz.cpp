// The program's sentence scanner over any text with the installed lists of
// a language: the spans and the blanks between them cover the text, and
// every word lies inside it.
//
// Input: byte 0 chooses the language; the rest is text as FuzzUnits reads
// it (a first byte 0xFF for UTF-16LE, so that page breaks, the blanks of
// every script and addresses all reach the scanner).
#include <cstddef>
#include <cstdint>
#include <string>

#include "comserver/common/scanner/syntax_registry.h"
#include "fuzz/support/fuzz_support.h"
#include "fuzz/support/sentence_spans.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const char* const kLanguages[] = {"en", "de", "es", "fr", "it", "pt", "he",
                                             "ja", "ko", "pl", "ru", "uk", "zh"};
    if (size == 0) return 0;
    const std::string language = kLanguages[data[0] % std::size(kLanguages)];
    const std::u16string text = fuzz::FuzzUnits(data + 1, size - 1);
    fuzz::CheckSentenceSpans(comserver::SyntaxRegistry::Instance().GetSyntax(language), text);
    return 0;
}
