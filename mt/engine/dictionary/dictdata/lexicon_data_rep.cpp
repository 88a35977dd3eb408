/*
 * Copies, clears and queries the two dictionary-data bodies. The searches here copy the first
 * matching line into selectedLine and leave an earlier choice alone when nothing matches. Once a
 * line is selected, the part-of-speech and first-headword questions are answered from it; without
 * a selection they fall back to the whole list of lines.
 */
#include "mt/engine/dictionary/dictdata/lexicon_data_rep.h"

#include <new>

#include "mt/engine/dictionary/attributes/name_tables.h"
#include "mt/libraries/objectstate/dict_attr_list.h"
#include "mt/libraries/objectstate/language_codes.h"

namespace MTBase {

CDictionaryDataRep* CDictionaryDataCompositeRep::Clone() const {
    // Null when the memory cannot be had, so a caller has to check the result before using it.
    return new (std::nothrow) CDictionaryDataCompositeRep(*this);
}

void CDictionaryDataCompositeRep::RemoveAllLines() {
    CDictionaryDataRep::RemoveAllLines();
    lookupKey.Release();
    originalText.Release();
    analyses.RemoveAll();
}

bool CDictionaryDataCompositeRep::IsSingleLine() const {
    for (uint32_t i = 1; i < GetLineCount(); ++i) {
        if (GetLinePos(i, true) != 0) return false;
    }
    return true;
}

bool CDictionaryDataCompositeRep::SetAnalysis(uint32_t i, const CDictAnalysis& record) {
    analyses.SetAt(i, record);
    // This tests the state of the list, not just this one store: after an earlier failure the
    // answer stays false.
    return analyses.state == kObjectStateSound;
}

bool CDictionaryDataCompositeRep::AddAnalysis(const CDictAnalysis& record) {
    analyses.Add(record);
    return analyses.state == kObjectStateSound;
}

CLexiconDataRep::CLexiconDataRep(int32_t sourceLanguage, int32_t targetLanguage) {
    this->sourceLanguage = sourceLanguage;
    this->targetLanguage = targetLanguage;
    RemoveAllLines();
}

// A body with more fields needs its own override: the inherited one would build a composite body
// and lose the selection.
CDictionaryDataRep* CLexiconDataRep::Clone() const {
    return new (std::nothrow) CLexiconDataRep(*this);
}

void CLexiconDataRep::RemoveAllLines() {
    CDictionaryDataCompositeRep::RemoveAllLines();
    // The selection is held apart from the list, so emptying the list alone would leave it
    // standing.
    selectedLine = CDictLine();
}

bool CLexiconDataRep::SelectLineByHeadword(const CStrDyn& headword) {
    for (uint32_t i = 0; i < GetLineCount(); ++i) {
        if (lines.GetAt(i).GetTranslation().Compare(headword, kStrDynExact) == kStrDynEqual) {
            selectedLine = lines.GetAt(i);
            return true;
        }
    }
    return false;
}

bool CLexiconDataRep::SelectLineByPosHeadword(const CStrDyn& headword, uint8_t pos) {
    for (uint32_t i = 0; i < GetLineCount(); ++i) {
        if (GetLinePos(i, true) == pos &&
            lines.GetAt(i).GetTranslation().Compare(headword, kStrDynExact) == kStrDynEqual) {
            selectedLine = lines.GetAt(i);
            return true;
        }
    }
    return false;
}

bool CLexiconDataRep::FilterSuffixLines(uint8_t pos) {
    for (uint32_t i = 0; i < GetLineCount(); ++i) {
        const CDictLine& line = lines.GetAt(i);
        const bool wordLine = line.GetPartOfSpeech() == pos && !LineHasPhrase(i);
        bool suitable = wordLine;
        if (sourceLanguage == kGerman) {
            // In German data the attribute outranks the stored part of speech. With "-heit"
            // (Suffix, stored as 1) before "Haus" (1), pos 16 selects "-heit", while pos 1 passes
            // over it and selects "Haus".
            const bool suffix = line.GetAttrNames().Contains("Suffix");
            suitable = suffix ? pos == kPosSuffix : pos != kPosSuffix && wordLine;
        }
        if (!suitable) continue;
        selectedLine = line;
        return true;
    }
    return false;
}

bool CLexiconDataRep::HasLineOfPos(uint8_t pos) const {
    if (HasSelectedLine()) return selectedLine.GetPartOfSpeech() == pos;
    return CDictionaryDataRep::HasLineOfPos(pos);
}

CStrDyn CLexiconDataRep::GetFirstHeadword() const {
    if (HasSelectedLine()) return selectedLine.GetHeadword();
    return CDictionaryDataRep::GetFirstHeadword();
}

uint8_t CLexiconDataRep::GetCommonPos() const {
    if (HasSelectedLine()) return selectedLine.GetPartOfSpeech();
    const uint8_t first = GetLinePos(0, true);
    for (uint32_t i = 1; i < GetLineCount(); ++i) {
        const uint8_t pos = GetLinePos(i, true);
        if (pos != first && pos != kPosPhrase) return 0;
    }
    return first;
}

bool CLexiconDataRep::SetLineFlag(uint32_t i, uint8_t value) {
    // Only setting is held back; a zero value goes on to the base, so a flag can be cleared on any
    // line.
    if (value != 0 && LineEquals(LineAt(i), selectedLine)) return true;
    return CDictionaryDataRep::SetLineFlag(i, value);
}

}  // namespace MTBase
