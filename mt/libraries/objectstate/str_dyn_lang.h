// CStrDynLang: a counted string tagged with the engine language code
// (1000 English, 1001 Spanish, 1002 German, 1003 French, 1004 Italian,
// 1005 Portuguese), whose one virtual operation folds the text for matching
// (dictionary keys are folded headwords).
#pragma once

#include <cstdint>

#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

class CStrDynLang : public CStrDyn {
  public:
    CStrDynLang() = default;
    // ConstructFromText.
    CStrDynLang(int32_t language, const CStrDyn& text) : CStrDyn(text), language_(language) {}
    virtual ~CStrDynLang() = default;
    CStrDynLang(const CStrDynLang&) = default;
    CStrDynLang& operator=(const CStrDynLang&) = default;

    // a's language with the text a + b.
    static CStrDynLang ConstructConcat(const CStrDynLang& a, const CStrDyn& b);

    int32_t GetLanguage() const { return language_; }
    void SetLanguage(int32_t language) { language_ = language; }

    // Same language, count characters from start (clamped).
    CStrDynLang Mid(uint32_t start, uint32_t count) const;
    // A copy of the text that shares no body.
    CStrDyn CopyText() const;
    void SetText(const CStrDyn& text) { Assign(text); }
    void ReleaseText() { Release(); }

    // German (1002) spells out umlauts and sharp s (Größe -> Groesse, with
    // 0x8C/0x9C "OE"/"oe" and 0xC6/0xE6 "AE"/"ae") and strips every other
    // accent; every other language strips accents (Été -> Ete).
    virtual void Fold();

  private:
    int32_t language_ = 0;
};

}  // namespace MTBase
