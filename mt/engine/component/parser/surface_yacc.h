// The grammar object of one language's surface parser: the kit's LR parser
// with the actions that turn reductions into sentences and typed words.
//
// On each reduction of production a (n elements):
//  1. every element holding a lexeme that does not start with a blank
//     (platform/blank_units.h) gives its offset to the start queue;
//  2. each word entry (u, t) of a records element u as a word of type t
//     with the smallest queued start (-1 when none); a type named
//     "Concat<rest>" appends to the current sentence's last word and gives
//     it the type <rest> (with no word yet it makes a new word of that
//     type); an element past the production is logged and skipped;
//  3. a sentence production closes the sentence unless its deciding word
//     (the last word, passing over words "." and closing quotes but not
//     the first) ends with a period that belongs to an abbreviation or
//     comes before a number on its line ("No. 5"), or is periods only; a
//     period that is punctuation is split off as a word "Punct";
//  4. a possible-sentence production closes it likewise when the last word
//     of more than one character has no final period;
//  5. the production's text (its elements' texts) becomes the pending text
//     and the text of the new element; beyond 20000 units the parse ends
//     with CMTSimpleException 11750 "Sentence is too Long".
// Closing a sentence appends the pending text to it, starts a new empty
// sentence, and empties the text of the production's first element.
//
// A production number the configuration has no slot for ends the parse
// with CMTSimpleException 1002. A syntax error records an empty word and
// marks the next production's text with " _???_ ".
//
// While the parse runs, texts are spans of the input and words are
// recorded by where their texts lie; only pieces that lie apart in the
// input (a skipped no-break space between them) and the error mark are
// copied. The records are made when the parse ends; their words view one
// copy of the input and the copied pieces.
#pragma once

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "mt/engine/component/parser/surface_configuration.h"
#include "mt/engine/server/parser/parser_component.h"
#include "platform/blank_units.h"
#include "platform/lr_parser/lr_parser.h"

namespace SurfaceParser {

class CSurfaceYacc final : public lr_parser::CLrParser {
  public:
    // Reads B + ".cfg" (LoadSurfaceConfiguration and its exceptions); the
    // language code is the first three units of `base`. `lexer` and `table`
    // must outlive the grammar.
    CSurfaceYacc(const std::u16string& base, lr_parser::CDfaLexer& lexer,
                 const lr_parser::CLrTable& table);
    // Over a configuration already read.
    CSurfaceYacc(const std::u16string& base, lr_parser::CDfaLexer& lexer,
                 const lr_parser::CLrTable& table, CSurfaceConfiguration configuration);

    // Parses `input` (which must outlive the parse) into Sentences(): the
    // sentence list starts with one empty sentence. When the parse throws,
    // Sentences() holds the sentences made so far.
    bool Parse(lr_parser::CLexStringConsumer& input);

    // The sentences of the last parse; the last one is the one being built.
    std::vector<SurfaceSentence>& Sentences() { return m_sentences; }
    // Folded words (upper case without accents) whose final period belongs
    // to them.
    std::set<std::u16string>& Abbreviations() { return m_abbreviations; }

  protected:
    bool Error(uint32_t state, int32_t token) override;
    void Reduce(uint32_t rule, uint32_t size, lr_parser::CLrStackElement& made) override;

  private:
    friend class lr_parser::CLrParser;
    using Span = lr_parser::CTextSpan;

    // A word while the parse runs: its text, its start and its type's
    // symbol entry (0 for the empty word of a syntax error).
    struct Word {
        Span text;
        int32_t start;
        uint32_t type;
    };
    // A sentence while the parse runs: its text and where its words begin in
    // m_words.
    struct Sentence {
        Span text;
        size_t firstWord;
    };
    // A word entry with its type resolved to a symbol entry: a
    // "Concat<rest>" type as that of <rest>.
    struct WordRule {
        int32_t element;
        uint32_t type;
        bool concat;
    };
    // What the reduction of one production does: its word entries are
    // m_wordRules[firstWordRule, firstWordRule + wordRuleCount).
    struct Production {
        uint32_t firstWordRule;
        uint32_t wordRuleCount;
        bool endsSentence;
        bool mayEndSentence;
        // A production of two elements that ends no sentence and records
        // at most its second element as a word of its own (a body taking
        // one more token): ReduceAppend does it.
        bool appends;
        // The type of the word an `appends` production records.
        uint32_t appendType;
    };

    // The longest production text.
    static constexpr uint32_t kMaxProductionText = 20000;
    // A span of the kept texts has kKept in its offset (an input is
    // shorter than 2^31 units).
    static constexpr uint32_t kKept = 0x80000000u;
    // The units of a span of the input or of the kept texts.
    std::u16string_view View(const Span& span) const {
        return (span.offset & kKept) == 0
                   ? InputText(span)
                   : std::u16string_view(m_kept).substr(span.offset & ~kKept, span.length);
    }
    // The text of `first` followed by that of `second`: one span when they
    // lie side by side, else a kept text (the last one kept grows in place
    // when `first` ends it).
    Span Join(const Span& first, const Span& second) {
        if (second.length == 0) return first;
        if (first.length == 0) return second;
        if (first.offset + first.length == second.offset) {
            return Span{first.offset, first.length + second.length};
        }
        return JoinApart(first, second);
    }
    Span JoinApart(const Span& first, const Span& second);
    void AppendToKept(const Span& span);
    Span Keep(std::u16string_view text);
    // Whether an element gives its offset to the start queue.
    bool GivesStart(const lr_parser::CLrStackElement& element) const {
        return element.hasLexeme && element.text.length != 0 &&
               !platform::IsBlankUnit(m_input[element.text.offset]);
    }
    void PushStart(int32_t offset) {
        if (m_startHead == m_starts.size() || offset >= m_starts.back()) {
            m_starts.push_back(offset);
        } else {
            m_starts.insert(
                std::upper_bound(m_starts.begin() + static_cast<std::ptrdiff_t>(m_startHead),
                                 m_starts.end(), offset),
                offset);
        }
    }
    // The smallest queued start, taken from the queue; -1 when none.
    int32_t PopStart() {
        if (m_startHead == m_starts.size()) return -1;
        const int32_t start = m_starts[m_startHead++];
        if (m_startHead == m_starts.size()) {
            m_starts.clear();
            m_startHead = 0;
        }
        return start;
    }
    std::u16string_view WordText(size_t index) const { return View(m_words[index].text); }
    [[noreturn]] static void ThrowOutsideConfiguration(uint32_t rule);
    [[noreturn]] static void ThrowSentenceTooLong();
    // Reduce for a production that does more than append.
    void ReduceInGeneral(uint32_t rule, uint32_t size, lr_parser::CLrStackElement& made);
    // Reduce for an `appends` production outside error recovery: the same
    // steps with the one element that can give a start and a word.
    void ReduceAppend(const Production& production, const lr_parser::CLrStackElement* elements,
                      lr_parser::CLrStackElement& made);
    // The production's text from its elements' texts, checked against the
    // limit, as the pending text and the made element's.
    void SetProductionText(const Span& first, const Span& rest, lr_parser::CLrStackElement& made);
    // The current sentence's words: [CurrentFirstWord(), m_words.size()).
    size_t CurrentFirstWord() const { return m_building.back().firstWord; }

    // True when the period ending the deciding word is sentence
    // punctuation: not when a number follows on its line ("No. 5", "p. 12")
    // nor when the word is an abbreviation.
    bool IsPunctuationPeriod(const Word& deciding) const;
    // Whether a number follows the word in the input past blanks of its
    // line; false when the word's start does not show it in the input.
    bool NumberFollows(const Word& word) const;
    // Splits the final periods off the word at `index` (a "Word" and a
    // "Punct") and closes the sentence; with nothing left of the word the
    // sentence stays open.
    void SplitAndClose(size_t index, size_t periods);
    // A word the language's lexer took for a closing quote (the types of
    // the sentence productions after the end: "»" in Spanish, "«" and
    // "“" in German), which after a sentence's end belongs to it.
    bool IsClosingQuote(const Word& word) const;
    void CloseSentence();
    void EndSentence();
    void PossibleSentenceEnd();
    // Makes Sentences() from the sentences and words of the parse.
    void BuildRecords();

    // The units of the input being parsed.
    const char16_t* m_input = nullptr;
    std::set<std::u16string> m_abbreviations;
    std::u16string m_languageCode;
    std::vector<SurfaceSentence> m_sentences;
    std::vector<Production> m_productions;  // per production number
    std::vector<WordRule> m_wordRules;
    uint32_t m_wordType;
    uint32_t m_punctType;
    uint32_t m_closingQuoteTypes[3];
    bool m_errorFlag = false;
    // The start queue: the offsets from m_startHead on, in rising order.
    std::vector<int32_t> m_starts;
    size_t m_startHead = 0;
    std::vector<Sentence> m_building;
    std::vector<Word> m_words;
    // Texts that are no span of the input, one after the other: joins of
    // pieces apart in it and the error mark.
    std::u16string m_kept;
    // The text of the production reduced last (after a syntax error, with
    // the mark " _???_ ").
    Span m_pending;
};

// The reductions on the parse's short path, in line in it.

inline void CSurfaceYacc::SetProductionText(const Span& first, const Span& rest,
                                            lr_parser::CLrStackElement& made) {
    if (first.length + rest.length > kMaxProductionText) {
        ThrowSentenceTooLong();
    }
    const Span text = Join(first, rest);
    m_pending = text;
    made.text = text;
}

inline void CSurfaceYacc::ReduceAppend(const Production& production,
                                       const lr_parser::CLrStackElement* elements,
                                       lr_parser::CLrStackElement& made) {
    const lr_parser::CLrStackElement& token = elements[1];
    const bool givesStart = GivesStart(token);
    if (production.wordRuleCount == 0) {
        if (givesStart) PushStart(token.lexeme.offset);
    } else {
        // The token's own start when the queue holds no earlier one.
        int32_t start = token.lexeme.offset;
        if (!givesStart || m_startHead != m_starts.size()) {
            if (givesStart) PushStart(start);
            start = PopStart();
        }
        m_words.push_back(Word{token.text, start, production.appendType});
    }
    SetProductionText(elements[0].text, token.text, made);
}

inline void CSurfaceYacc::Reduce(uint32_t rule, uint32_t size, lr_parser::CLrStackElement& made) {
    if (rule >= m_productions.size()) ThrowOutsideConfiguration(rule);
    const Production& production = m_productions[rule];
    const lr_parser::CLrStackElement* const elements = ElementFromProduction(1);
    if (production.appends && size == 2 && !m_errorFlag) {
        ReduceAppend(production, elements, made);
    } else {
        ReduceInGeneral(rule, size, made);
    }
}

}  // namespace SurfaceParser
