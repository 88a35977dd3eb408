// Dictionary data: the lines found for one key in one language pair, with
// the operations that the lexicon, the rules and the server apply to such a
// result.
//
// CDictionaryData holds plain results, CDictionaryDataFull lines with the
// editing fields of user-dictionary entries, CLexiconData the lexicon's
// lookup result (lookup key, text as found, analyses, a selected line).
// Each is a handle {state, body} over a reference-counted body
// (dictionary_data_rep.h, lexicon_data_rep.h) under the sharing rules of
// CDynHandle (dyn_handle.h); copying a handle shares the body. Operations
// marked "unique" first make the body the handle's own (a handle without a
// body creates one with languages 999 and no lines; a shared body is
// cloned, the clone sharing every line body). Changes through one handle
// never reach others that shared the body, except:
// - CompactLines and CopyLinesTo change the shared body in place;
// - a line obtained with GetLineRef is the handle stored in the shared
//   body, so every change made through it (even one that gives the line a
//   body of its own) is seen by every sharer of the data.
//
// Line i below is the line at index i after CheckLineIndex: an index at or
// past the line count is taken as 0. A handle without a body answers 0,
// false, empty texts and sets, and drops changes. A failed allocation sets
// state 3000, sticky until the handle is assigned from another.
//
// Nothing is locked: a handle, every handle sharing its body, and the
// lines inside are used by one thread at a time.
#pragma once

#include <cstdint>

#include "mt/engine/dictionary/dictdata/dictionary_data_rep.h"
#include "mt/libraries/objectstate/cacheable_object.h"
#include "mt/libraries/objectstate/dyn_handle.h"

namespace MTBase {

class CDictionaryDataVirtual : public CCacheableObject {
  public:
    ~CDictionaryDataVirtual() override = default;
    CDictionaryDataVirtual* Clone() const override = 0;

    bool IsNull() const { return handle_.Get() == nullptr; }
    void ReleaseBody() { handle_.Release(); }
    void MakeUnique();
    // Handles sharing the body; 0 without one.
    int32_t GetRefCount() const { return handle_.GetRefCount(); }

    // An index at or past the line count becomes 0.
    void ClampLineIndex(uint32_t& i) const { CheckLineIndex(i); }
    void CheckLineIndex(uint32_t& i) const;
    // Unique. Releases every line (lexicon data: also the key, the text as
    // found, the analyses and the selection).
    void RemoveAllLines();
    // Some line's translation begins with "@".
    bool HasMarkedLine() const;
    bool IsLineMarked(uint32_t i) const;
    // Some line without a phrase has part of speech `pos` (lexicon data
    // with a selection: the selected line has it).
    bool HasLineOfPos(uint8_t pos) const;
    bool IsSourceEnglish() const { return GetSourceLanguage() == 1000; }
    int32_t GetSourceLanguage() const;
    int32_t GetTargetLanguage() const;
    // Not unique: removes the flagged lines from the shared body.
    void CompactLines();
    // Unique. Keeps the unflagged lines of part of speech `pos` or 11;
    // false (nothing changed) when no line without a phrase has `pos`.
    bool RestrictToPos(uint8_t pos);
    // Unique. Keeps the lines of part of speech `pos` without a phrase that
    // have an attribute of `set` (a set without storage: any); false
    // (nothing changed) when none qualifies.
    bool RestrictToPosAttrs(uint8_t pos, const CDictAttrSet& set);
    // Unique. Appends the other's unflagged lines (shared), skipping a line
    // marked "@word" when this data has a line whose headword is word.
    // False when appending failed.
    bool MergeLinesFrom(const CDictionaryDataVirtual& other);
    // Unique. True without change when a line has the headword and the
    // first inflection form text of the other's line 0; else merges.
    bool MergeIfNew(const CDictionaryDataVirtual& other);
    // Unique. One line translating the text to itself (part of speech 0,
    // morphology code 255).
    void ResetToWord(const CStrDyn& text);
    // Unique. Appends the line (shared); true when the lines are sound.
    bool AddLine(const CDictLine& line);
    // Removes the first line whose translation equals `text` (Compare
    // mode 0) from data of every class, plain data included; later lines
    // move down. The body is made unique only when such a line exists.
    // False when none does.
    bool RemoveFirstLineTranslated(const CStrDyn& text);
    // Unique. The lines become shared copies of the given ones, with their
    // state.
    void AssignLines(const CArrayDyn<CDictLine>& lines);
    // Unique. Stores the line at index i, growing with empty lines; true
    // when the lines are sound.
    bool SetLine(uint32_t i, const CDictLine& line);
    // Unique. Line j of the other (an empty line past its end) at index i.
    bool CopyLineFrom(uint32_t i, const CDictionaryDataVirtual& other, uint32_t j);
    // Unique. Adds empty lines (no body: they read as flagged) up to n.
    bool ExtendToCount(uint32_t n);
    uint32_t GetLineCount() const;
    CStrDyn GetFirstHeadword() const;
    // Line 0's headword folded for the source language and upper-cased.
    CStrDyn GetFirstHeadwordKey() const;
    CStrDyn GetSelectedHeadword() const;
    CStrDyn GetLineHeadword(uint32_t i) const;
    // kNoLine (255) when none; 0 without a body.
    uint32_t FindLineOfPos(uint8_t pos) const;
    uint32_t FindFirstWordLine() const;
    // Line i itself, without an index check: past the end (or without a
    // body) an empty line that is reset at every hand-out. The reference
    // lives until the data is next changed.
    CDictLine& GetLineRef(uint32_t i) const;
    CStrDyn GetLexiconLineTranslation(uint32_t i) const;
    // Unique; each changes line i (the line body is copied when shared).
    void SetLineWord(uint32_t i, const CStrDyn& text);
    void SetLinePos(uint32_t i, uint8_t pos);
    void SetLineMorphCode(uint32_t i, uint8_t code);
    // Takes the map's storage, width and state.
    void SetLineFeatureMap(uint32_t i, const CInflectionMap& map);
    void SetLineFeature(uint32_t i, uint32_t cell, uint8_t value);
    // Takes the set's storage and width.
    void SetLineAttrSet(uint32_t i, const CDictAttrSet& set);
    void SetLineTranslation(uint32_t i, const CStrDyn& text);
    // True when line i carries the value afterwards (lexicon data: also
    // when a non-zero value is refused for a line equal to the selected
    // one); false without a body or lines.
    bool SetLineFlag(uint32_t i, uint8_t value);
    // 11 when phraseAsPhrase and line i has a phrase; else its part of speech.
    uint8_t GetLinePos(uint32_t i, bool phraseAsPhrase) const;
    uint8_t GetLineMorphCode(uint32_t i) const;
    CInflectionMap GetLineFeatureMap(uint32_t i) const;
    uint8_t GetLineFeature(uint32_t i, uint32_t cell) const;
    CDictAttrSet GetLineAttrSet(uint32_t i) const;
    CStrDyn GetLineTranslation(uint32_t i) const;
    uint8_t GetLineFlag(uint32_t i) const;
    bool LineHasPhrase(uint32_t i) const;
    // Every bit of `set` is set, or line i has an attribute of it.
    bool LineHasAnyAttr(uint32_t i, const CDictAttrSet& set) const;

    // Lexicon data; the other classes answer 0, false or empty and ignore
    // the changes (which still make the body unique).
    uint8_t GetCommonPos() const;
    CDictAttrSet GetSelectedAttrSet() const;
    CStrDyn GetSelectedTranslation() const;
    bool IsSingleLine() const;
    void SetLookupKey(const CStrDyn& text);
    CStrDyn GetLookupKey() const;
    void SetOriginalText(const CStrDyn& text);
    bool HasOriginalText() const;
    CStrDyn GetOriginalText() const;
    uint32_t GetAnalysisCount() const;
    CDictAnalysis GetAnalysis(uint32_t i) const;
    bool SetAnalysis(uint32_t i, const CDictAnalysis& record);
    bool AddAnalysis(const CDictAnalysis& record);
    bool FilterSuffixLines(uint8_t pos);
    void SelectLine(uint32_t i);
    bool SelectLineByHeadword(const CStrDyn& headword);
    bool SelectLineByPosHeadword(const CStrDyn& headword, uint8_t pos);
    CDictLine GetSelectedLine() const;
    bool HasSelectedLine() const;

    // Full and lexicon data; the other classes ignore them.
    // Unique. Releases every line.
    void ClearLines();
    // Unique. The lines become shared copies of the other's.
    void AssignLinesFull(const CDictionaryDataVirtual& other);
    // Not unique: the other's lines become shared copies of this data's,
    // in the other's (possibly shared) body.
    void CopyLinesTo(CDictionaryDataVirtual& other) const;
    // Unique. Removes line i (nothing at or past the end).
    void RemoveLine(uint32_t i);
    // Unique. Line i (no index check; nothing past the end) becomes a new
    // full line without a word, inclusion "*" and second mark "1".
    void ResetLineEditFields(uint32_t i);

  protected:
    CDictionaryDataVirtual() = default;
    // Shares the other's body and copies its state.
    CDictionaryDataVirtual(const CDictionaryDataVirtual& other) = default;
    CDictionaryDataVirtual& operator=(const CDictionaryDataVirtual& other) = default;
    // A new body (refcount 1) of the handle's class; null on failure.
    virtual CDictionaryDataRep* CreateBody() const = 0;
    // Takes a body made by a constructor; null leaves the handle without.
    void AdoptBody(CDictionaryDataRep* body) { handle_.Adopt(body); }
    CDictionaryDataRep* Body() const { return handle_.Get(); }

  private:
    // MakeUnique; the body, or null when there is none.
    CDictionaryDataRep* UniqueBody();

    CDynHandle<CDictionaryDataRep> handle_;
};

class CDictionaryData : public CDictionaryDataVirtual {
  public:
    CDictionaryData() = default;
    // A body with no lines and the given languages (none when the
    // allocation fails; state stays 0).
    CDictionaryData(int32_t sourceLanguage, int32_t targetLanguage);
    CDictionaryData(const CDictionaryData&) = default;
    CDictionaryData& operator=(const CDictionaryData&) = default;
    CDictionaryData* Clone() const override;

  protected:
    CDictionaryDataRep* CreateBody() const override;
};

class CDictionaryDataFull : public CDictionaryData {
  public:
    CDictionaryDataFull() = default;
    // `value` is kept and not used (callers pass 1).
    CDictionaryDataFull(int32_t value, int32_t sourceLanguage, int32_t targetLanguage);
    CDictionaryDataFull(const CDictionaryDataFull&) = default;
    CDictionaryDataFull& operator=(const CDictionaryDataFull&) = default;
    CDictionaryDataFull* Clone() const override;

  protected:
    CDictionaryDataRep* CreateBody() const override;
};

class CDictionaryDataComposite : public CDictionaryData {
  public:
    CDictionaryDataComposite() = default;
    CDictionaryDataComposite(const CDictionaryDataComposite&) = default;
    CDictionaryDataComposite& operator=(const CDictionaryDataComposite&) = default;
};

class CLexiconData : public CDictionaryDataComposite {
  public:
    CLexiconData() = default;
    CLexiconData(int32_t sourceLanguage, int32_t targetLanguage);
    // ConvertFrom at construction.
    explicit CLexiconData(const CDictionaryDataVirtual& other) { ConvertFrom(other); }
    CLexiconData(const CLexiconData&) = default;
    CLexiconData& operator=(const CLexiconData&) = default;
    CLexiconData* Clone() const override;

    // A new lexicon body for the other's languages holding shared copies
    // of its lines, and the other's state.
    void ConvertFrom(const CDictionaryDataVirtual& other);
    bool HasAnalyses() const { return GetAnalysisCount() != 0; }

  protected:
    CDictionaryDataRep* CreateBody() const override;
};

}  // namespace MTBase
