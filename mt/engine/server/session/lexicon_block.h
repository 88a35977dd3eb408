// CLexiconBlock: one translation direction as a session holds it: the
// lexicons of its source and target language, their dictionaries'
// abbreviation sets, the direction's engine and its option set.
//
// The block keeps counted handles on both lexicons and a share of the
// engine, so a session whose language pair is unloaded keeps using objects
// that are still alive. The abbreviation sets belong to the lexicons'
// dictionaries and live as long as those lexicons. Copying a block shares
// everything. One thread at a time.
#pragma once

#include <memory>

#include "mt/engine/dictionary/entries/abbreviation.h"
#include "mt/engine/morphology/lexicon/lexicon.h"
#include "mt/engine/pipeline/options/option_set.h"

class CEngine20;

class CLexiconBlock {
  public:
    // An empty block (Init).
    CLexiconBlock() = default;
    CLexiconBlock(const CLexiconBlock& other) { Assign(other); }
    CLexiconBlock& operator=(const CLexiconBlock& other) {
        Assign(other);
        return *this;
    }

    // Empties the block: no lexicons, no abbreviation sets, no engine, no
    // option set.
    void Init();
    // Fills every member; the lexicons, the engine and the option set are
    // shared.
    void Set(const MTBase::CLexicon& source, const MTBase::CLexicon& target,
             MTBase::CAbbreviation* sourceAbbreviations, MTBase::CAbbreviation* targetAbbreviations,
             std::shared_ptr<CEngine20> engine, const COptionSet& options);
    // Shares the other block's members (self-assignment changes nothing).
    void Assign(const CLexiconBlock& other);

    // Whether the block names a direction (it has a source lexicon body).
    bool IsBound() const { return sourceLexicon_.GetBody() != nullptr; }

    const MTBase::CLexicon& GetSourceLexicon() const { return sourceLexicon_; }
    const MTBase::CLexicon& GetTargetLexicon() const { return targetLexicon_; }
    MTBase::CLexicon& GetSourceLexicon() { return sourceLexicon_; }
    MTBase::CLexicon& GetTargetLexicon() { return targetLexicon_; }
    MTBase::CAbbreviation* GetSourceAbbreviations() const { return sourceAbbreviations_; }
    MTBase::CAbbreviation* GetTargetAbbreviations() const { return targetAbbreviations_; }
    const std::shared_ptr<CEngine20>& GetEngine() const { return engine_; }
    const COptionSet& GetOptionSet() const { return options_; }

  private:
    MTBase::CLexicon sourceLexicon_;
    MTBase::CLexicon targetLexicon_;
    MTBase::CAbbreviation* sourceAbbreviations_ = nullptr;
    MTBase::CAbbreviation* targetAbbreviations_ = nullptr;
    std::shared_ptr<CEngine20> engine_;
    COptionSet options_;
};
