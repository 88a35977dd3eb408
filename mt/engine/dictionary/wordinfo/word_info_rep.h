// The reference-counted bodies behind the word-information handles
// (word_info.h): CWordInfoVirtualRep with the defaults of every operation,
// CWordInfoBaseRep with the word fields, CWordInfoRep for a word of a
// sentence, CDictLineRep for a dictionary line and CDictLineFullRep for a
// line with the editing fields of a user-dictionary entry.
//
// A body is made with refcount 1 and counts the handles that share it; only
// the handles change the count. Bodies live on the object-state heap and
// are created with new (std::nothrow). Clone makes a new body of the same
// class with every field copied (strings, maps and the attribute-value
// table shared, lists copied element by element) and refcount 1; null when
// it cannot be allocated.
//
// The reference operations of a body that lacks the field hand out a
// per-operation fall-back object that is reset to its empty value at every
// hand-out, so a write through one never reaches a later reader.
#pragma once

#include <cstdint>

#include "mt/engine/core/attr_query.h"
#include "mt/engine/dictionary/attributes/dict_attr_set.h"
#include "mt/engine/dictionary/attributes/infl_form.h"
#include "mt/engine/dictionary/attributes/inflection_map.h"
#include "mt/engine/dictionary/wordinfo/word_attr_values.h"
#include "mt/libraries/objectstate/array_dyn.h"
#include "mt/libraries/objectstate/dict_attr_list.h"
#include "mt/libraries/objectstate/dyn_handle.h"
#include "mt/libraries/objectstate/object_state.h"
#include "mt/libraries/objectstate/str_dyn.h"
#include "mt/libraries/objectstate/str_list.h"

namespace MTBase {

class CWordInfoVirtual;

inline constexpr int32_t kLanguageUnknown = 999;
inline constexpr uint8_t kMorphCodeFromText = 255;

struct CWordInfoVirtualRep : CDynBody {
    virtual CWordInfoVirtualRep* Clone() const { return nullptr; }

    virtual CStrDyn& RefWord();
    virtual CStrDyn& RefHeadword();
    virtual uint8_t& RefMorphCode();
    virtual CDictAttrSet& RefAttrSet();
    virtual CDictAttrList& RefAttrNames();
    virtual CWordAttrValuesRef& RefAttrValues();
    virtual CInflectionMap& RefFeatureMap2();
    virtual CInflectionMap& RefFeatureMap3();
    virtual CInflectionMap& RefFeatureMap();
    virtual uint8_t& RefPartOfSpeech();

    virtual bool TestAttr(const CAttrQuery&) const { return false; }
    virtual bool ApplyAttr(const CAttrQuery&) { return false; }
    virtual void SetFromDictLine(const CStrDyn&, const CWordInfoVirtual&, bool, int32_t) {}
    virtual CStrDyn GetWordText(int32_t) const { return CStrDyn(); }
    virtual int32_t GetLanguage() const { return kLanguageUnknown; }
    virtual void InitFromText(const CStrDyn&, uint8_t, int32_t, int32_t) {}
    virtual void CollectHeadword(CStrList&) const {}
    virtual uint8_t GetLineFlag() const { return 0; }
    virtual CStrDyn GetTranslation() const { return CStrDyn(); }
    virtual void SetTranslation(const CStrDyn&) {}
    virtual CStrDyn GetSecondText() const { return CStrDyn(); }
    virtual void SetSecondText(const CStrDyn&) {}
    virtual uint8_t GetLineCode() const { return 0; }
    virtual CDictAttrList GetAttrNamesCopy() const { return CDictAttrList(); }
    virtual CArrayDyn<char> GetLineCodeList() const { return CArrayDyn<char>(); }
    virtual CStrDyn GetComment() const { return CStrDyn(); }
    virtual int32_t GetIndex() const { return -1; }
    virtual void SetIndex(int32_t) {}
    virtual CArrayDyn<CInflForm>& RefInflForms();
    virtual CStrDyn GetPhrase() const { return CStrDyn(); }
    virtual void SetLineFlag(uint8_t) {}
    virtual void SetLineCode(uint8_t) {}
    virtual char GetInclusion() const { return ' '; }
    virtual char GetSecondMark() const { return ' '; }
    virtual int32_t GetLineValue() const { return 0; }
    virtual CStrDyn GetUser() const { return CStrDyn(); }
    virtual int32_t GetDate() const { return 0; }
    virtual void SetInclusion(char) {}
    virtual void SetSecondMark(char) {}
    virtual void SetLineValue(int32_t) {}
    virtual void SetUser(const CStrDyn&) {}
    virtual void SetDate(int32_t) {}
    virtual CStrDyn DescribeAttributes() const { return CStrDyn(); }
};

struct CWordInfoBaseRep : CWordInfoVirtualRep {
    CStrDyn word;
    CStrDyn headword;
    uint8_t partOfSpeech = 0;
    uint8_t morphCode = 0;
    CDictAttrSet attrSet;
    CDictAttrList attrNames;
    CInflectionMap featureMap;
    CStrDyn comment;
    int32_t index = -1;
    int32_t language = kLanguageUnknown;

    CWordInfoVirtualRep* Clone() const override;
    CStrDyn& RefWord() override { return word; }
    CStrDyn& RefHeadword() override { return headword; }
    uint8_t& RefMorphCode() override { return morphCode; }
    CDictAttrSet& RefAttrSet() override { return attrSet; }
    CDictAttrList& RefAttrNames() override { return attrNames; }
    CInflectionMap& RefFeatureMap() override { return featureMap; }
    uint8_t& RefPartOfSpeech() override { return partOfSpeech; }
    CStrDyn GetWordText(int32_t) const override { return word; }
    int32_t GetLanguage() const override { return language; }
    CStrDyn GetComment() const override { return comment; }
    int32_t GetIndex() const override { return index; }
    void SetIndex(int32_t value) override { index = value; }
};

struct CWordInfoRep : CWordInfoBaseRep {
    CWordAttrValuesRef attrValues;
    CInflectionMap featureMap2;
    CInflectionMap featureMap3;

    CWordInfoVirtualRep* Clone() const override;
    CWordAttrValuesRef& RefAttrValues() override { return attrValues; }
    CInflectionMap& RefFeatureMap2() override { return featureMap2; }
    CInflectionMap& RefFeatureMap3() override { return featureMap3; }
    bool TestAttr(const CAttrQuery& query) const override;
    bool ApplyAttr(const CAttrQuery& query) override;
    void SetFromDictLine(const CStrDyn& text, const CWordInfoVirtual& line, bool full,
                         int32_t language) override;
    void InitFromText(const CStrDyn& text, uint8_t pos, int32_t flag, int32_t language) override;
    // Adds the headword (a unique list skips one it holds).
    void CollectHeadword(CStrList& list) const override { list.Add(headword); }
    CStrDyn DescribeAttributes() const override;
};

struct CDictLineRep : CWordInfoBaseRep {
    uint8_t lineFlag = 0;
    CStrDyn translation;
    CStrDyn secondText;
    uint8_t lineCode = 0;
    CArrayDyn<char> lineCodes;
    CStrDyn phrase;
    CArrayDyn<CInflForm> inflForms;

    CWordInfoVirtualRep* Clone() const override;
    uint8_t GetLineFlag() const override { return lineFlag; }
    CStrDyn GetTranslation() const override { return translation; }
    void SetTranslation(const CStrDyn& text) override { translation = text; }
    CStrDyn GetSecondText() const override { return secondText; }
    void SetSecondText(const CStrDyn& text) override { secondText = text; }
    uint8_t GetLineCode() const override { return lineCode; }
    CDictAttrList GetAttrNamesCopy() const override { return attrNames; }
    CArrayDyn<char> GetLineCodeList() const override { return lineCodes; }
    CArrayDyn<CInflForm>& RefInflForms() override { return inflForms; }
    CStrDyn GetPhrase() const override { return phrase; }
    void SetLineFlag(uint8_t value) override { lineFlag = value; }
    void SetLineCode(uint8_t value) override { lineCode = value; }
};

struct CDictLineFullRep : CDictLineRep {
    char inclusion = ' ';
    char secondMark = ' ';
    int32_t lineValue = 0;
    CStrDyn user;
    int32_t date = 0;

    CWordInfoVirtualRep* Clone() const override;
    char GetInclusion() const override { return inclusion; }
    char GetSecondMark() const override { return secondMark; }
    int32_t GetLineValue() const override { return lineValue; }
    CStrDyn GetUser() const override { return user; }
    int32_t GetDate() const override { return date; }
    void SetInclusion(char c) override { inclusion = c; }
    void SetSecondMark(char c) override { secondMark = c; }
    void SetLineValue(int32_t value) override { lineValue = value; }
    void SetUser(const CStrDyn& text) override { user = text; }
    void SetDate(int32_t value) override { date = value; }
};

// Resets a fall-back object to its empty value and hands it out.
template <typename T>
T& ResetFallback(T& fallback) {
    fallback = T();
    return fallback;
}

}  // namespace MTBase
