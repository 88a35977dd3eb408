/*
 * Carries the line ends of a source sentence over to its translation. PlaceLineBreaks pairs runs
 * of blanks in both texts and returns the replacements; WithLineBreaks applies them, and
 * ShiftedByLineBreaks maps positions with the same list. Both rely on its ascending order without
 * overlaps.
 */
#include "mt/engine/component/line_breaks.h"

#include <algorithm>

#include "platform/blank_units.h"

namespace Vantrel {

namespace {

struct BlankRun {
    size_t at = 0;
    size_t length = 0;
    bool breaksLine = false;
};

std::vector<BlankRun> BlankRuns(std::u16string_view text) {
    std::vector<BlankRun> runs;
    for (size_t at = 0; at < text.size();) {
        if (!platform::IsBlankUnit(text[at])) {
            ++at;
            continue;
        }
        BlankRun run{at, 0, false};
        for (; at < text.size() && platform::IsBlankUnit(text[at]); ++at) {
            run.breaksLine = run.breaksLine || platform::IsLineBreakUnit(text[at]);
        }
        run.length = at - run.at;
        runs.push_back(run);
    }
    return runs;
}

size_t Distance(size_t a, size_t b) {
    return a > b ? a - b : b - a;
}

}  // namespace

std::vector<KeptLineBreak> PlaceLineBreaks(std::u16string_view source,
                                           std::u16string_view translation) {
    std::vector<BlankRun> lineEnds = BlankRuns(source);
    std::erase_if(lineEnds, [](const BlankRun& run) { return !run.breaksLine; });
    const std::vector<BlankRun> runs = BlankRuns(translation);
    std::vector<KeptLineBreak> breaks;
    size_t next = 0;  // the first run of the translation still free
    for (size_t k = 0; k < lineEnds.size() && next < runs.size(); ++k) {
        // Leave a run for each later line end where the translation has them.
        const size_t later = lineEnds.size() - k - 1;
        // With 3 line ends and 8 runs, the first line end may go as far as run 5, which leaves
        // runs 6 and 7 for the other two.
        const size_t last = runs.size() - 1 - std::min(later, runs.size() - 1 - next);
        // Scales the position, rounded to nearest: 12 of 27 units in a translation of 25 gives
        // (300 + 13) / 27 = 11. The divisor is not zero, since a line end was found in the source.
        const size_t wanted =
            (lineEnds[k].at * translation.size() + source.size() / 2) / source.size();
        size_t best = next;
        for (size_t i = next + 1; i <= last; ++i) {
            // The strict comparison keeps the earlier run on a tie.
            if (Distance(runs[i].at, wanted) < Distance(runs[best].at, wanted)) best = i;
        }
        breaks.push_back({runs[best].at, runs[best].length,
                          std::u16string(source.substr(lineEnds[k].at, lineEnds[k].length))});
        next = best + 1;
    }
    return breaks;
}

std::u16string WithLineBreaks(std::u16string_view translation,
                              const std::vector<KeptLineBreak>& breaks) {
    std::u16string out;
    size_t from = 0;
    for (const KeptLineBreak& kept : breaks) {
        out.append(translation.substr(from, kept.at - from));
        out += kept.blanks;
        from = kept.at + kept.length;
    }
    out.append(translation.substr(from));
    return out;
}

size_t ShiftedByLineBreaks(size_t position, const std::vector<KeptLineBreak>& breaks) {
    size_t shifted = position;
    for (const KeptLineBreak& kept : breaks) {
        // The breaks ascend, so later ones cannot move this position either.
        if (kept.at >= position) break;
        shifted = shifted + kept.blanks.size() - kept.length;
    }
    return shifted;
}

}  // namespace Vantrel
