// The handle through which a text is scanned in one language: word ranges,
// sentence spans, and the trimming and cutting of spans.
//
// Each call takes the language's lists from the syntax registry (loading
// them on first use). Any thread may call.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "comserver/common/records/sentence_span.h"
#include "comserver/common/scanner/syntax_lists.h"

namespace comserver {

class SentenceSplitter {
  public:
    // `language` is a wide code; "zh_s" and "zh_t" scan as "zh". With
    // `loadAll`, the lists of every language are loaded now.
    SentenceSplitter(std::u16string_view language, bool loadAll);

    const std::string& Language() const { return m_language; }

    // The ranges of the text's words, in text order. An empty text or a
    // null output leaves the output as it was.
    void FindWords(std::u16string_view text, std::vector<WordRange>* words) const;
    // The spans of the text's sentences. An empty text or a null output
    // leaves the output as it was.
    void FindSentences(std::u16string_view text, std::vector<SentenceSpan>* spans) const;

    // True when every unit of `text` is a blank (an empty text is blank).
    bool IsBlank(std::u16string_view text) const;
    // Moves the blanks at both ends of the span into its gaps.
    void TrimSpan(std::u16string_view text, SentenceSpan* span) const;
    // Cuts the span at line feeds and tabs: the span becomes the first piece
    // and the later pieces are appended to `pieces`; every piece is trimmed.
    // The span's gap after it goes to the last piece. True when pieces were
    // appended.
    bool SplitSpanAtBreaks(std::u16string_view text, SentenceSpan* span,
                           std::vector<SentenceSpan>* pieces) const;

  private:
    const SyntaxLists& Lists() const;

    std::string m_language;
};

}  // namespace comserver
