// The reference-counted bodies behind the dictionary-data handles
// (dictionary_data.h): CDictionaryDataRep holds the lines of one lookup
// with its language pair, CDictionaryDataFullRep the lines of user-
// dictionary entries. The composite and lexicon bodies are in
// lexicon_data_rep.h.
//
// A body is made with refcount 1; only the handles change the count.
// Bodies live on the object-state heap and are created with
// new (std::nothrow). Clone makes a body of the same class that shares
// every line (each line handle adds a reference to its line body), with the
// same languages and state; null when it cannot be allocated.
//
// Line i of the operations below is the line at index i after
// CheckLineIndex: an index at or past the line count is taken as 0. With no
// lines at all, reads give an empty line's answers and changes are dropped.
// The virtual operations are those that the full, composite and lexicon
// bodies answer differently; the others hold for every body.
#pragma once

#include <cstdint>

#include "mt/engine/dictionary/wordinfo/word_info.h"
#include "mt/libraries/objectstate/array_dyn.h"
#include "mt/libraries/objectstate/dyn_handle.h"
#include "mt/libraries/objectstate/object_state.h"

namespace MTBase {

// One analysed part of a looked-up word: eight numbers that the lexicon
// fills and reads; this layer only stores and copies them.
struct CDictAnalysis {
    int32_t values[8] = {};
};

inline constexpr uint32_t kNoLine = 255;

struct CDictionaryDataVirtualRep : CDynBody {};

class CDictionaryDataRep : public CDictionaryDataVirtualRep {
  public:
    explicit CDictionaryDataRep(int32_t sourceLanguage = kLanguageUnknown,
                                int32_t targetLanguage = kLanguageUnknown)
        : sourceLanguage(sourceLanguage), targetLanguage(targetLanguage) {}
    CDictionaryDataRep(const CDictionaryDataRep&) = default;

    CArrayDyn<CDictLine> lines;
    int32_t sourceLanguage;
    int32_t targetLanguage;

    virtual CDictionaryDataRep* Clone() const;

    // Every body.
    uint32_t GetLineCount() const { return lines.GetSize(); }
    void CheckLineIndex(uint32_t& i) const {
        if (i >= GetLineCount()) i = 0;
    }
    // Line i after CheckLineIndex (an empty line when there is none).
    const CDictLine& LineAt(uint32_t i) const;
    // Line i after CheckLineIndex for changing in place; null without lines.
    CDictLine* MutableLineAt(uint32_t i);
    bool IsLineMarked(uint32_t i) const;
    bool HasMarkedLine() const;
    uint8_t GetLinePos(uint32_t i, bool phraseAsPhrase) const;
    bool LineHasPhrase(uint32_t i) const;
    bool LineHasAnyAttr(uint32_t i, const CDictAttrSet& set) const;
    CStrDyn GetLineHeadword(uint32_t i) const { return LineAt(i).GetHeadword(); }
    CStrDyn GetFirstHeadwordKey() const;
    uint32_t FindLineOfPos(uint8_t pos) const;
    uint32_t FindFirstWordLine() const;
    void CompactLines();
    bool RestrictToPos(uint8_t pos);
    bool RestrictToPosAttrs(uint8_t pos, const CDictAttrSet& set);
    bool MergeLinesFrom(const CDictionaryDataRep& other);
    bool MergeIfNew(const CDictionaryDataRep& other);
    void ResetToWord(const CStrDyn& text);

    // Answered differently by the composite and lexicon bodies.
    virtual void RemoveAllLines() { lines.RemoveAll(); }
    virtual bool HasLineOfPos(uint8_t pos) const;
    virtual CStrDyn GetFirstHeadword() const;
    virtual CStrDyn GetSelectedHeadword() const { return CStrDyn(); }
    virtual CStrDyn GetLexiconLineTranslation(uint32_t) const { return CStrDyn(); }
    // True when line i carries the value afterwards; false without lines
    // or when the line could not take it.
    virtual bool SetLineFlag(uint32_t i, uint8_t value);
    virtual uint8_t GetCommonPos() const { return 0; }
    virtual CDictAttrSet GetSelectedAttrSet() const { return CDictAttrSet(); }
    virtual CStrDyn GetSelectedTranslation() const { return CStrDyn(); }
    virtual bool IsSingleLine() const { return false; }
    virtual void SetLookupKey(const CStrDyn&) {}
    virtual CStrDyn GetLookupKey() const { return CStrDyn(); }
    virtual void SetOriginalText(const CStrDyn&) {}
    virtual bool HasOriginalText() const { return false; }
    virtual CStrDyn GetOriginalText() const { return CStrDyn(); }
    virtual uint32_t GetAnalysisCount() const { return 0; }
    virtual CDictAnalysis GetAnalysis(uint32_t) const { return CDictAnalysis(); }
    virtual bool SetAnalysis(uint32_t, const CDictAnalysis&) { return false; }
    virtual bool AddAnalysis(const CDictAnalysis&) { return false; }
    virtual bool FilterSuffixLines(uint8_t) { return false; }
    virtual void SelectLine(uint32_t) {}
    virtual bool SelectLineByHeadword(const CStrDyn&) { return false; }
    virtual bool SelectLineByPosHeadword(const CStrDyn&, uint8_t) { return false; }
    virtual CDictLine GetSelectedLine() const { return CDictLine(); }
    virtual bool HasSelectedLine() const { return false; }

    // Answered by the full body (RemoveLine also by the lexicon body).
    virtual void ClearLines() {}
    virtual void AssignLinesFull(const CDictionaryDataRep&) {}
    virtual void CopyLinesTo(CDictionaryDataRep&) const {}
    virtual void RemoveLine(uint32_t) {}
    virtual void ResetLineEditFields(uint32_t) {}

  protected:
    // The lines for which keep(i) holds, in order; the array shrinks to
    // them and the dropped lines are released.
    template <typename Keep>
    void KeepLines(Keep keep);
};

class CDictionaryDataFullRep : public CDictionaryDataRep {
  public:
    CDictionaryDataFullRep(int32_t value, int32_t sourceLanguage, int32_t targetLanguage)
        : CDictionaryDataRep(sourceLanguage, targetLanguage), value(value) {}
    CDictionaryDataFullRep(const CDictionaryDataFullRep&) = default;

    int32_t value;  // kept, never read

    CDictionaryDataRep* Clone() const override;
    void ClearLines() override { lines.RemoveAll(); }
    void AssignLinesFull(const CDictionaryDataRep& other) override { lines.Assign(other.lines); }
    void CopyLinesTo(CDictionaryDataRep& other) const override { other.lines.Assign(lines); }
    void RemoveLine(uint32_t i) override;
    void ResetLineEditFields(uint32_t i) override;
};

// Removes line i (nothing at or past the end); later lines move down and
// the vacated place releases its line.
void RemoveDictLineAt(CArrayDyn<CDictLine>& lines, uint32_t i);

template <typename Keep>
void CDictionaryDataRep::KeepLines(Keep keep) {
    CArrayDyn<CDictLine> kept;
    for (uint32_t i = 0; i < lines.GetSize(); ++i) {
        if (keep(i)) kept.Add(lines.GetAt(i));
    }
    lines.Assign(kept);
}

}  // namespace MTBase
