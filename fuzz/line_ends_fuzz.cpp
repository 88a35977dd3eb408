// Line ends that end a sentence, over any text: the cuts rise strictly,
// each lies inside the text after a unit that is no blank, and only blanks
// stand between it and a line end after it.
//
// Input: text as FuzzUnits reads it, read in the language that its length
// picks among the six.
#include <iterator>
#include <string>

#include "fuzz/support/fuzz_support.h"
#include "mt/engine/component/line_ends.h"
#include "platform/blank_units.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::u16string text = fuzz::FuzzUnits(data, size);
    constexpr int32_t kLanguages[] = {7, 9, 10, 12, 16, 22};
    const int32_t language = kLanguages[text.size() % std::size(kLanguages)];
    size_t previous = 0;
    for (const size_t cut : Vantrel::SentenceCutsAtLineEnds(text, language)) {
        fuzz::FuzzCheck(cut > previous && cut < text.size(), "cuts rise inside the text");
        fuzz::FuzzCheck(!platform::IsBlankUnit(text[cut - 1]), "a cut follows the line's text");
        size_t at = cut;
        while (at < text.size() && platform::IsBlankUnit(text[at]) &&
               !platform::IsLineBreakUnit(text[at])) {
            ++at;
        }
        fuzz::FuzzCheck(at < text.size() && platform::IsLineBreakUnit(text[at]),
                        "a line end follows the cut");
        previous = cut;
    }
    return 0;
}
