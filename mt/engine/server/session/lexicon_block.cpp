/*
 * Empties, fills and copies the direction a session holds. Copying goes through Set, so both ways
 * of filling a block share the lexicons, engine and options alike.
 */
#include "mt/engine/server/session/lexicon_block.h"

#include <utility>

void CLexiconBlock::Init() {
    sourceLexicon_.Release();
    targetLexicon_.Release();
    sourceAbbreviations_ = nullptr;
    targetAbbreviations_ = nullptr;
    engine_.reset();
    options_ = COptionSet();
}

void CLexiconBlock::Set(const MTBase::CLexicon& source, const MTBase::CLexicon& target,
                        MTBase::CAbbreviation* sourceAbbreviations,
                        MTBase::CAbbreviation* targetAbbreviations,
                        std::shared_ptr<CEngine20> engine, const COptionSet& options) {
    sourceLexicon_.Assign(source);
    targetLexicon_.Assign(target);
    sourceAbbreviations_ = sourceAbbreviations;
    targetAbbreviations_ = targetAbbreviations;
    // The parameter is already a share of its own, so moving it leaves the caller's pointer
    // intact.
    engine_ = std::move(engine);
    options_.InitFrom(options);
}

void CLexiconBlock::Assign(const CLexiconBlock& other) {
    // Keeps Set from assigning the members to themselves.
    if (this == &other) return;
    Set(other.sourceLexicon_, other.targetLexicon_, other.sourceAbbreviations_,
        other.targetAbbreviations_, other.engine_, other.options_);
}
