// CHeadlineHandler: headlines write every content word with a capital,
// which the rules would take for names. Before the rules run the handler
// decides whether the source sentence is a headline and, if so, lowers the
// first letter of its capitalised common words in the input tokens and
// lists those tokens; after generation it gives the target words their
// headline capitals again. Settings: headline_config.h.
//
// A handler serves one translation call; RestoreCapitals acts only after
// the same handler's AnalyzeSentence found a headline.
#pragma once

#include <cstdint>
#include <memory>
#include <set>

#include "mt/engine/core/str_triple_list.h"
#include "mt/engine/morphology/lexicon/lexicon.h"
#include "mt/engine/pipeline/builder/sentence_builder.h"
#include "mt/engine/pipeline/headlines/headline_config.h"

// Token indexes whose first letter the analysis lowered.
using CHeadlineSet = std::set<int32_t>;

class CHeadlineHandler {
  public:
    // Sets the two languages; no headline.
    void Init(int32_t sourceLanguage, int32_t targetLanguage);

    // Over a tokenised builder and its input tokens: whether the sentence is
    // a headline (detection on for the source language, a capitalised first
    // word, at least two capitalised common words, no lower-case word that
    // is not a stop word). For a headline the first strings of the lowered
    // tokens change and `headlines` lists them; it is cleared first.
    bool AnalyzeSentence(const CSentenceBuilder& builder, MTBase::CStrTripleList& input,
                         MTBase::CLexicon& lexicon, CHeadlineSet& headlines);
    // After a headline: capitalises every all-lower-case output word that is
    // not a stop word of the target language (when restoring is on for
    // it). True when a token changed.
    bool RestoreCapitals(const CSentenceBuilder& builder, MTBase::CStrTripleList& output);

    bool IsHeadline() const { return isHeadline_ != 0; }

  private:
    // The first pass: decides isHeadline_.
    void Decide(const CSentenceBuilderRep& rep, const MTBase::CStrTripleList& input,
                MTBase::CLexicon& lexicon);
    // Whether the lexicon knows the lower-cased word `lower` other than
    // only capitalised (as a proper noun or with an upper-case initial).
    bool KnownInLowerCase(const CSentenceBuilderRep& rep, MTBase::CLexicon& lexicon,
                          const MTBase::CStrDyn& lower) const;

    int32_t sourceLanguage_ = 0;
    int32_t targetLanguage_ = 0;
    uint8_t isHeadline_ = 0;
    std::shared_ptr<const CHeadlineSettings> settings_;
};
