// Trigram-profile resources: the input is the stored form of a profile
// (mark, UTF-16LE lines "key\tvalue\t"). Checks that the loader, the profile
// reader and the counts reader take any bytes, that a distance is never
// negative zero-divided or NaN, and that an identification over the profile
// gives a code of the candidates or none.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "comserver/common/langid/language_identifier.h"
#include "comserver/resources/resource_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace comserver;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const ProgramResource table[] = {{"TRIG", "KTRIGRAMDATASET_EN_COOKED", bytes},
                                     {"TRIG", "KTRIGRAMDATASET_DE_COOKED", bytes}};
    ScopedResourceTable installed(table);
    const std::u16string text = LoadTrigramResource("en");
    if (text.size() > size / 2) std::abort();

    const LanguageProfile profile("en", text);
    NgramProfile input("en");
    input.AddAll(u" the cat sat on the mat ", 3, false);
    if (std::isnan(profile.Distance(input.Counts()))) std::abort();

    NgramProfile counts("en");
    counts.LoadCounts(text);
    if (counts.Ranked().size() > 1000) std::abort();
    counts.RankedText();
    counts.StatisticsText();

    LanguageIdentifier identifier;
    const LanguageGuess guess = identifier.Identify(u"The cat sat on the mat and the dog ran.");
    if (!guess.code.empty() && guess.code != "en" && guess.code != "de") std::abort();
    for (const LanguageCandidate& candidate : guess.candidates) {
        if (std::isnan(candidate.ratio)) std::abort();
    }
    return 0;
}
