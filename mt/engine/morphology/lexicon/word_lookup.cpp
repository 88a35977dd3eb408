// The word lookup of the lexicon: the lookup cache, the normalised lookup
// with the line selection, and the compound loop for words the
// dictionaries do not hold; and the exact-headword lookup with inflection
// features (InflectEntry).
#include <algorithm>

#include "mt/engine/morphology/lexicon/lexicon.h"
#include "mt/engine/morphology/lexicon/lexicon_utils.h"

namespace MTBase {

bool CLexiconRep::LookupWord(const CStrDyn& word, int32_t sentenceStart, uint8_t posFilter) {
    const auto startFlag = static_cast<uint8_t>(sentenceStart & 0xFF);
    if (posFilter == 0 && lookupCache_.Find(word, startFlag, 0, data_)) return true;
    data_.RemoveAllLines();
    if (data_.state != 0) {
        status = data_.state;
        data_.state = 0;
        return false;
    }
    CStrDynLang text(language_, word);
    bool found = false;
    if (LookupNormalised(text, data_)) {
        found = SelectLinesBySpelling(startFlag != 0, text, data_);
    } else {
        if (status != 0 || posFilter != 0) return false;
        // Compound analysis, longest first part first: each attempt may
        // lower the bound to the first part it found. A word of three
        // characters or fewer is not taken apart.
        compoundBound = MakeKey(word).GetLength();
        if (compoundBound <= 3) compoundBound = 0;
        while (compoundBound > 2) {
            text.SetText(word);
            const uint32_t saved = compoundBound;
            if (SplitCompound(text, data_))
                found = SelectLinesBySpelling(startFlag != 0, text, data_);
            compoundBound = std::min(compoundBound, saved);
            if (compoundBound > 0) --compoundBound;
            if (found || status != 0) break;
        }
        if (status != 0) return false;
    }
    if (!found) return false;
    if (posFilter == 0) {
        lookupCache_.Insert(word, startFlag, 0, data_);
        return true;
    }
    for (uint32_t i = 0; i < data_.GetLineCount(); ++i) {
        if (data_.GetLinePos(i, true) == posFilter) return true;
    }
    return false;
}

bool CLexiconRep::InflectEntry(const CStrDyn& word, CLexiconData& result, uint8_t mode) {
    result.RemoveAllLines();
    status = 0;
    CStrDynLang asWritten(language_, word);
    CStrDynLang key = MakeKey(word);
    if (mode != 0) {
        return LookupNormalised(key, result) && SelectLinesBySpelling(false, asWritten, result);
    }
    if (!LookupInDictionaries(key, result)) return false;
    for (uint32_t i = 0; i < result.GetLineCount(); ++i) {
        if (!SameText(result.GetLineHeadword(i), word)) result.SetLineFlag(i, 1);
    }
    result.CompactLines();
    if (CInflectorRep* inflector = inflector_.GetBody()) {
        if (CMorphTableRep* table = inflector->GetMorphTable().GetBody()) {
            table->InflectDictionaryData(result, -1);
        }
    }
    // A word whose entries all carry another headword spelling is not one
    // of them.
    if (result.GetLineCount() == 0 || !ResolveCrossReferences(result)) return false;
    result.SetLookupKey(word);
    result.SetOriginalText(CStrDyn());
    return true;
}

bool CLexicon::LookupWord(const CStrDyn& word, int32_t sentenceStart, uint8_t posFilter) {
    if (body_ == nullptr) return false;
    body_->status = 0;
    return body_->LookupWord(word, sentenceStart, posFilter);
}

}  // namespace MTBase
