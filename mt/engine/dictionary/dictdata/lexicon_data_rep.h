// The composite and lexicon dictionary-data bodies.
//
// CDictionaryDataCompositeRep adds to the plain body the analysis records
// of a looked-up word, the key it was looked up under and the text as found
// (the piece the lookup split off the word). CLexiconDataRep adds the
// selected line: the line the lexicon chose as the word's reading, sharing
// that line's body; no selection is a line with an empty headword.
#pragma once

#include <cstdint>

#include "mt/engine/dictionary/dictdata/dictionary_data_rep.h"

namespace MTBase {

class CDictionaryDataCompositeRep : public CDictionaryDataRep {
  public:
    using CDictionaryDataRep::CDictionaryDataRep;
    CDictionaryDataCompositeRep(const CDictionaryDataCompositeRep&) = default;

    CArrayDyn<CDictAnalysis> analyses;
    CStrDyn lookupKey;
    CStrDyn originalText;

    CDictionaryDataRep* Clone() const override;
    // Also empties both texts and the analysis records.
    void RemoveAllLines() override;
    // At most one line, or every line after the first of part of speech 0
    // (phrases counted as 11).
    bool IsSingleLine() const override;
    void SetLookupKey(const CStrDyn& text) override { lookupKey = text; }
    CStrDyn GetLookupKey() const override { return lookupKey; }
    void SetOriginalText(const CStrDyn& text) override { originalText = text; }
    bool HasOriginalText() const override { return originalText.GetLength() != 0; }
    CStrDyn GetOriginalText() const override { return originalText; }
    uint32_t GetAnalysisCount() const override { return analyses.GetSize(); }
    // Zeros past the end.
    CDictAnalysis GetAnalysis(uint32_t i) const override { return analyses.GetAt(i); }
    // Store record i (growing the list) or append one; true when the list
    // is sound afterwards.
    bool SetAnalysis(uint32_t i, const CDictAnalysis& record) override;
    bool AddAnalysis(const CDictAnalysis& record) override;
};

class CLexiconDataRep : public CDictionaryDataCompositeRep {
  public:
    // No lines, no selection, languages unset (999).
    CLexiconDataRep() = default;
    CLexiconDataRep(const CLexiconDataRep&) = default;
    // ConstructForPair: the same for the given languages.
    CLexiconDataRep(int32_t sourceLanguage, int32_t targetLanguage);

    CDictLine selectedLine;

    CDictionaryDataRep* Clone() const override;
    // Also clears the selection.
    void RemoveAllLines() override;
    bool HasSelectedLine() const override { return selectedLine.GetHeadword().GetLength() != 0; }
    CDictLine GetSelectedLine() const override { return selectedLine; }
    CStrDyn GetSelectedHeadword() const override { return selectedLine.GetHeadword(); }
    CDictAttrSet GetSelectedAttrSet() const override { return selectedLine.GetAttrSet(); }
    CStrDyn GetSelectedTranslation() const override { return selectedLine.GetTranslation(); }
    // The selected line becomes line i, without an index check (past the
    // end: an empty line, so no selection).
    void SelectLine(uint32_t i) override { selectedLine = lines.GetAt(i); }
    // The first line whose translation equals `headword` (the lines of a
    // lookup of target words translate into source words).
    bool SelectLineByHeadword(const CStrDyn& headword) override;
    // The same among the lines of part of speech `pos` (phrases as 11).
    bool SelectLineByPosHeadword(const CStrDyn& headword, uint8_t pos) override;
    // Selects the first suitable line: for German source data a line with
    // the attribute "Suffix" when pos is 16 (Suffix), otherwise a line
    // without it, of part of speech pos and without a phrase; for other
    // languages a line of part of speech pos without a phrase. False when
    // none is suitable.
    bool FilterSuffixLines(uint8_t pos) override;
    bool HasLineOfPos(uint8_t pos) const override;
    CStrDyn GetFirstHeadword() const override;
    CStrDyn GetLexiconLineTranslation(uint32_t i) const override {
        return LineAt(i).GetTranslation();
    }
    // The selected line's part of speech; without a selection line 0's
    // (phrases as 11) when every line has it or 11, else 0.
    uint8_t GetCommonPos() const override;
    // A non-zero flag is not set on a line equal to the selected one (the
    // answer is then true).
    bool SetLineFlag(uint32_t i, uint8_t value) override;
    void RemoveLine(uint32_t i) override { RemoveDictLineAt(lines, i); }
};

}  // namespace MTBase
