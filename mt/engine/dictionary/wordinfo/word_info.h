// Word information: the value the engine exchanges about one word.
//
// CWordInfo is a word of a sentence, CDictLine one line of a dictionary
// result, CDictLineFull a line with the editing fields of a user-dictionary
// entry; CWordInfoBase carries the word fields alone. Each is a handle
// {state, body} over a reference-counted body (word_info_rep.h), shared
// under the rules of CDynHandle (dyn_handle.h). Copying a handle shares the
// body. Operations marked "unique" below first make the body the handle's
// own (MakeUnique: a handle without a body creates one, a shared body is
// cloned), so other sharers keep the old values. Three changing operations
// act on the shared body instead and are seen by every sharer:
// SetSecondText, SetIndex and writes through RefInflForms.
//
// A handle without a body (never changed yet, or lost after a failed
// allocation) answers fixed defaults: empty texts and lists, zero maps,
// GetWordText "NULL", GetLanguage 999, GetIndex -1, GetLineFlag 1, blank
// marks. A failed allocation sets state 3000 (sticky until the handle is
// assigned from another); changes are then dropped and the reference
// operations hand out a fall-back object that is reset at every hand-out.
//
// References from the Ref operations live until the handle is next changed
// through another operation or destroyed. Nothing is locked: a handle and
// every handle sharing its body are used by one thread at a time.
#pragma once

#include <cstdint>

#include "mt/engine/dictionary/wordinfo/word_info_rep.h"
#include "mt/libraries/objectstate/dyn_handle.h"

namespace MTBase {

class CWordInfoVirtual : public CObjectState {
  public:
    virtual ~CWordInfoVirtual() = default;

    bool IsNull() const { return handle_.Get() == nullptr; }
    // Drops this handle's reference; the body is destroyed with its last.
    void ReleaseBody() { handle_.Release(); }
    void MakeUnique();
    // Becomes an independent copy (a clone of the other's body, the other's
    // state). False when the other has no body or no clone could be made
    // (this handle then has none); on itself, whether the body is sound.
    bool AssignCopy(const CWordInfoVirtual& other);
    // Handles sharing the body; 0 without one.
    int32_t GetRefCount() const { return handle_.GetRefCount(); }

    CStrDyn GetWord() const;
    CStrDyn GetHeadword() const;
    uint8_t GetMorphCode() const;
    CDictAttrSet GetAttrSet() const;
    CDictAttrList GetAttrNames() const;
    CWordAttrValuesRef GetAttrValues() const;
    // The same values in place, for reading: the reference lives as the Ref
    // operations' do; without a body, an empty table.
    const CWordAttrValuesRef& ReadAttrValues() const;
    CInflectionMap GetFeatureMap2() const;
    CInflectionMap GetFeatureMap3() const;
    CInflectionMap GetFeatureMap() const;
    uint8_t GetPartOfSpeech() const;

    // Unique. A word from a dictionary line: with `full` the line's word
    // fields; without, the line's translation as word and headword. The
    // line's word as found goes to attribute value 0. `text` is not used.
    void SetFromDictLine(const CStrDyn& text, const CWordInfoVirtual& line, bool full,
                         int32_t language);
    bool TestAttr(const CAttrQuery& query) const;
    // Unique (also when the query does not apply).
    bool ApplyAttr(const CAttrQuery& query);

    // Unique.
    CStrDyn& RefWord();
    CStrDyn& RefHeadword();
    uint8_t& RefMorphCode();
    CDictAttrSet& RefAttrSet();
    CDictAttrList& RefAttrNames();
    CWordAttrValuesRef& RefAttrValues();
    CInflectionMap& RefFeatureMap2();
    CInflectionMap& RefFeatureMap3();
    CInflectionMap& RefFeatureMap();
    uint8_t& RefPartOfSpeech();

    CStrDyn GetEmptyText() const { return CStrDyn(); }
    CStrDyn GetWordText(int32_t unused) const;
    int32_t GetLanguage() const;
    // Unique. A word made from plain text (morphology code 255).
    void InitFromText(const CStrDyn& text, uint8_t partOfSpeech, int32_t flag, int32_t language);
    // A word (CWordInfo) adds its headword to the list; other bodies add
    // nothing.
    void CollectHeadword(CStrList& list) const;

    uint8_t GetLineFlag() const;
    CStrDyn GetTranslation() const;
    CStrDyn GetSecondText() const;
    // Shared: not unique.
    void SetSecondText(const CStrDyn& text);
    uint8_t GetLineCode() const;
    CDictAttrList GetAttrNamesCopy() const;
    CArrayDyn<char> GetLineCodeList() const;
    CStrDyn GetComment() const;
    int32_t GetIndex() const;
    // Shared: not unique.
    void SetIndex(int32_t index);
    // Shared: not unique; the list of the shared body.
    CArrayDyn<CInflForm>& RefInflForms();
    CStrDyn GetPhrase() const;
    // Unique.
    void SetLineFlag(uint8_t value);
    char GetInclusion() const;
    char GetSecondMark() const;
    int32_t GetLineValue() const;
    CStrDyn GetUser() const;
    int32_t GetDate() const;
    // Unique.
    void SetLineCode(uint8_t value);
    void SetInclusion(char c);
    void SetSecondMark(char c);
    void SetLineValue(int32_t value);
    void SetUser(const CStrDyn& text);
    void SetDate(int32_t value);
    // Unique. The line's translation (dictionary lines only).
    void SetTranslation(const CStrDyn& text);

  protected:
    CWordInfoVirtual() = default;
    // Shares the other's body and copies its state.
    CWordInfoVirtual(const CWordInfoVirtual& other) = default;
    CWordInfoVirtual& operator=(const CWordInfoVirtual& other) = default;
    // Takes a new body (refcount 1) of this handle's class; null when none
    // can be allocated.
    virtual CWordInfoVirtualRep* CreateBody() const = 0;
    // Takes a fresh body as its only holder, releasing the one held
    // (null: none).
    void AdoptBody(CWordInfoVirtualRep* body) { handle_.Adopt(body); }
    CWordInfoVirtualRep* Body() const { return handle_.Get(); }

  private:
    // MakeUnique; the body, or null when there is none.
    CWordInfoVirtualRep* UniqueBody();

    CDynHandle<CWordInfoVirtualRep> handle_;
};

class CWordInfoBase : public CWordInfoVirtual {
  public:
    CWordInfoBase() = default;
    CWordInfoBase(const CWordInfoBase&) = default;
    CWordInfoBase& operator=(const CWordInfoBase&) = default;

  protected:
    CWordInfoVirtualRep* CreateBody() const override;
};

class CWordInfo : public CWordInfoBase {
  public:
    CWordInfo() = default;
    CWordInfo(const CWordInfo&) = default;
    CWordInfo& operator=(const CWordInfo&) = default;

    // The names of the features of the feature map that the language's
    // feature table finds for the part of speech, comma-separated.
    CStrDyn DescribeAttributes() const;

  protected:
    CWordInfoVirtualRep* CreateBody() const override;
};

class CDictLine : public CWordInfoBase {
  public:
    CDictLine() = default;
    CDictLine(const CDictLine&) = default;
    CDictLine& operator=(const CDictLine&) = default;
    // A new body: word and headword both `word`, language 999, index -1,
    // the other fields at their initial values. No body when the
    // allocation fails.
    CDictLine(const CStrDyn& word, uint8_t partOfSpeech, uint8_t morphCode,
              const CInflectionMap& featureMap, const CDictAttrSet& attrSet,
              const CStrDyn& translation, const CStrDyn& comment, const CStrDyn& phrase);
    // The same as a named construction: a line of its own body (refcount
    // 1) holding shared copies of the texts, the map and the set (which
    // stay copy-on-write); a line without a body when the allocation
    // fails.
    static CDictLine ConstructFromParts(const CStrDyn& word, uint8_t partOfSpeech,
                                        uint8_t morphCode, const CInflectionMap& featureMap,
                                        const CDictAttrSet& attrSet, const CStrDyn& translation,
                                        const CStrDyn& comment, const CStrDyn& phrase) {
        return CDictLine(word, partOfSpeech, morphCode, featureMap, attrSet, translation, comment,
                         phrase);
    }

  protected:
    CWordInfoVirtualRep* CreateBody() const override;
    // Fills the line fields of a fresh body.
    static void FillFields(CDictLineRep& rep, const CStrDyn& word, uint8_t partOfSpeech,
                           uint8_t morphCode, const CInflectionMap& featureMap,
                           const CDictAttrSet& attrSet, const CStrDyn& translation,
                           const CStrDyn& comment, const CStrDyn& phrase);
};

class CDictLineFull : public CDictLine {
  public:
    CDictLineFull() = default;
    CDictLineFull(const CDictLineFull&) = default;
    CDictLineFull& operator=(const CDictLineFull&) = default;
    CDictLineFull(const CStrDyn& word, uint8_t partOfSpeech, uint8_t morphCode,
                  const CInflectionMap& featureMap, const CDictAttrSet& attrSet,
                  const CStrDyn& translation, const CStrDyn& comment, const CStrDyn& phrase);

  protected:
    CWordInfoVirtualRep* CreateBody() const override;
};

// Two lines are equal when both have a body and their word, headword,
// morphology code, attribute set, feature map, part of speech, language,
// translation, line code, comment, phrase and second text are equal (texts
// byte-equal). A line without a body equals no line.
bool LineEquals(const CWordInfoVirtual& a, const CWordInfoVirtual& b);

}  // namespace MTBase
