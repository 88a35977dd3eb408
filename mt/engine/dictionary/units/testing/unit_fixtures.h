// Small builders for the tests of translation units and slots, and a fake
// target lexicon with a few entries.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "mt/engine/dictionary/units/lexicon_services.h"
#include "mt/engine/dictionary/units/translation_compound.h"
#include "mt/engine/dictionary/units/translation_pair.h"
#include "mt/engine/dictionary/units/translation_slot.h"
#include "mt/libraries/objectstate/dyn_trace.h"
#include "mt/libraries/objectstate/language_codes.h"
#include "mt/libraries/objectstate/testing/dyn_heap_fault.h"

namespace MTBase::testing {

// A word made from text, as the engine makes literals.
inline CWordInfo Word(const char* text, uint8_t pos, int32_t language = kEnglish) {
    CWordInfo word;
    word.InitFromText(text, pos, 0, language);
    return word;
}

// A pair with the same text on both sides unless a target is given.
inline CTranslationUnit Pair(const char* source, uint8_t pos, const char* target = nullptr,
                             int32_t targetLanguage = kGerman) {
    return CTranslationUnit(Word(source, pos),
                            Word(target != nullptr ? target : source, pos, targetLanguage));
}

inline CTranslationSlot Slot(std::initializer_list<CTranslationUnit> alternatives) {
    CTranslationSlot slot;
    for (const CTranslationUnit& unit : alternatives) slot.AddAlternative(unit);
    return slot;
}

// A compound handle of the given parts.
inline CTranslationUnit Compound(std::initializer_list<CTranslationSlot> parts) {
    CTranslationUnit unit;
    for (const CTranslationSlot& part : parts) unit.AppendCompound(part);
    return unit;
}

// A compound without parts, of the given kind.
inline CTranslationUnit EmptyCompound(int32_t kind = 1) {
    CTranslationUnit unit;
    CTranslationCompound* body = new (std::nothrow) CTranslationCompound;
    body->kind = kind;
    unit.AdoptBody(body);
    return unit;
}

inline CTranslationCompound& CompoundBody(const CTranslationUnit& unit) {
    return *dynamic_cast<CTranslationCompound*>(unit.GetBody());
}

inline CTranslationPair& PairBody(const CTranslationUnit& unit) {
    return *dynamic_cast<CTranslationPair*>(unit.GetBody());
}

inline CAttrRef Ref(int32_t side, int32_t part = 0, int32_t alternative = 0, uint8_t pos = 0) {
    CAttrRef ref;
    ref.side = side;
    ref.partSelector = part;
    ref.alternativeSelector = alternative;
    ref.partOfSpeech = pos;
    return ref;
}

inline CAttrRef Alt(int32_t alternative, uint8_t pos = 0) {
    return Ref(0, 0, alternative, pos);
}

// The word has the part of speech (the query's own when pos is given).
inline CAttrQuery IsPos(uint8_t pos) {
    CAttrQuery query;
    query.code = kAttrQueryPos;
    query.partOfSpeech = pos;
    return query;
}

// The word's headword is the text.
inline CAttrQuery IsHeadword(const char* text) {
    CAttrQuery query;
    query.code = kAttrQueryHeadword;
    query.value = CVarDyn::ConstructStr(text);
    return query;
}

inline std::string Text(const CStrDyn& text) {
    return std::string(text.GetText(), text.GetLength());
}

// Collects the diagnostics of the object-state layer while it lives.
class TraceCapture {
  public:
    TraceCapture() : previous_(DynSetTraceHook(&Hook)) { Messages().clear(); }
    ~TraceCapture() { DynSetTraceHook(previous_); }
    static std::vector<std::string>& Messages() {
        static std::vector<std::string> messages;
        return messages;
    }

  private:
    static void Hook(const char* text) { Messages().push_back(text); }
    DynTraceHook previous_;
};

// A lexicon of the target language holding a few entries: each headword
// maps to its lines, every line translating into a source headword.
class FakeLexicon : public CLexiconServices {
  public:
    explicit FakeLexicon(int32_t language, uint8_t morphCode = 42)
        : language_(language), morphCode_(morphCode) {}

    void Add(const char* headword, uint8_t pos, const char* translation, uint32_t attrBits = 0) {
        CDictLine line(headword, pos, 7, CInflectionMap(),
                       CDictAttrSet::ConstructFromBits(attrBits), translation, CStrDyn(),
                       CStrDyn());
        entries_[headword].push_back(line);
    }

    int32_t GetLanguage() const override { return language_; }
    bool LookupInto(const CStrDyn& word, CLexiconData& data, bool notHeadword) override {
        lookups.push_back(Text(word));
        notHeadwordFlags.push_back(notHeadword);
        data.RemoveAllLines();
        const auto found = entries_.find(Text(word));
        if (found == entries_.end()) return false;
        for (const CDictLine& line : found->second) data.AddLine(line);
        data.SetLookupKey(word);
        data.SetOriginalText(word);
        return true;
    }
    uint8_t CheckWordAttribute(const CStrDyn& word, uint8_t, int32_t) override {
        checked.push_back(Text(word));
        return morphCode_;
    }

    std::vector<std::string> lookups;
    std::vector<bool> notHeadwordFlags;
    std::vector<std::string> checked;

  private:
    int32_t language_;
    uint8_t morphCode_;
    std::map<std::string, std::vector<CDictLine>> entries_;
};

}  // namespace MTBase::testing
