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
//     (the last word, passing over words "." but not the first) ends with a
//     period that belongs to an abbreviation or comes before a number on
//     its line ("No. 5"), or is periods only; a period
//     that is punctuation is split off as a word "Punct";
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
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "mt/engine/component/parser/surface_configuration.h"
#include "mt/engine/server/parser/parser_component.h"
#include "platform/lr_parser/lr_parser.h"

namespace SurfaceParser {

// The text being parsed and the text of the production reduced last.
class CSentenceLexStringConsumer : public lr_parser::CLexStringConsumer {
  public:
    using CLexStringConsumer::CLexStringConsumer;
    std::u16string pending;
};

class CSurfaceStackElement : public lr_parser::CLrStackElement {
  public:
    std::u16string text;
};

class CSurfaceYacc : public lr_parser::CLrParser {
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
    // sentence list starts with one empty sentence.
    bool Parse(CSentenceLexStringConsumer& input);

    // The sentences of the last parse; the last one is the one being built.
    std::vector<SurfaceSentence>& Sentences() { return m_sentences; }
    // Folded words (upper case without accents) whose final period belongs
    // to them.
    std::set<std::u16string>& Abbreviations() { return m_abbreviations; }

  protected:
    std::unique_ptr<lr_parser::CLrStackElement> StackElement() override;
    bool Error(uint32_t state, int32_t token) override;
    std::unique_ptr<lr_parser::CLrStackElement> Reduce(uint32_t rule, uint32_t size) override;

  private:
    // The text of element `index` of the production being reduced.
    std::u16string_view ElementText(uint32_t index) const {
        // Every element comes from StackElement.
        const auto* element =
            static_cast<const CSurfaceStackElement*>(ElementFromProduction(index));
        return element->hasLexeme ? element->lexemeText : std::u16string_view(element->text);
    }
    // True when the period ending the deciding word is sentence
    // punctuation: not when a number follows on its line ("No. 5", "p. 12")
    // nor when the word is an abbreviation.
    bool IsPunctuationPeriod(const SurfaceWord& deciding) const;
    // Whether a number follows the word in the input past blanks of its
    // line; false when the word's start does not show it in the input.
    bool NumberFollows(const SurfaceWord& word) const;
    // Splits the final periods off the word at `index` (a "Word" and a
    // "Punct") and closes the sentence; with nothing left of the word the
    // sentence stays open.
    void SplitAndClose(size_t index, size_t periods);
    void CloseSentence();
    void EndSentence();
    void PossibleSentenceEnd();
    // The pending text, the input's or the pending element's.
    const std::u16string& Pending() const {
        return m_pendingElement != nullptr ? m_pendingElement->text : m_input->pending;
    }
    // Copies the pending element's text to the input's pending text.
    void SettlePending();
    void ClearPending();

    // A word entry with its type resolved: a "Concat<rest>" type as the
    // symbol of <rest>.
    struct WordRule {
        int32_t element;
        MTBase::CSymbol type;
        bool concat;
    };

    std::set<std::u16string> m_abbreviations;
    std::u16string m_languageCode;
    std::vector<SurfaceSentence> m_sentences;
    CSurfaceConfiguration m_configuration;
    std::vector<std::vector<WordRule>> m_wordRules;  // per production number
    MTBase::CSymbol m_wordType;
    MTBase::CSymbol m_punctType;
    bool m_errorFlag = false;
    std::priority_queue<int32_t, std::vector<int32_t>, std::greater<int32_t>> m_startQueue;
    CSentenceLexStringConsumer* m_input = nullptr;
    // When set, the pending text is the text of this element, the one the
    // last reduction made, and the input's copy is stale: a reduction then
    // costs no copy of its text. The input's copy is brought up to date
    // before the element's text changes and when the parse ends.
    CSurfaceStackElement* m_pendingElement = nullptr;
};

}  // namespace SurfaceParser
