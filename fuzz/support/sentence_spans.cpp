/*
 * Scans the text once for sentence spans and once for words, stopping the run at the first
 * misplaced one.
 */
#include "fuzz/support/sentence_spans.h"

#include <cstdint>
#include <vector>

#include "fuzz/support/fuzz_support.h"

namespace fuzz {

void CheckSentenceSpans(const comserver::SyntaxLists& lists, std::u16string_view text) {
    std::vector<comserver::SentenceSpan> spans;
    lists.BuildSentenceSpans(text, &spans);
    // The call to back() below needs at least one span, even for empty text.
    FuzzCheck(!spans.empty(), "no sentence span");
    int64_t covered = 0;
    for (const comserver::SentenceSpan& span : spans) {
        // After a span ending at 5, OrigStartWS 2 demands Start 7.
        FuzzCheck(
            span.Length >= 0 && span.OrigStartWS >= 0 && span.Start == covered + span.OrigStartWS,
            "sentence spans are not in order");
        covered = span.Start + span.Length;
    }
    // Blanks between spans were counted through OrigStartWS, so only the last OrigEndWS is added.
    FuzzCheck(covered + spans.back().OrigEndWS == static_cast<int64_t>(text.size()),
              "sentence spans do not cover the text");
    std::vector<comserver::WordRange> words;
    lists.CollectWords(text, &words);
    for (const auto& [offset, length] : words) {
        FuzzCheck(offset >= 0 && length > 0 && static_cast<size_t>(offset) + length <= text.size(),
                  "a word lies outside the text");
    }
}

}  // namespace fuzz
