// CUniStrLang: a UTF-16 text with the engine code of its language, folded
// for matching per language.
#pragma once

#include <cstdint>

#include "mt/libraries/mtbase/strings/uni_str.h"

namespace MTBase {

constexpr int32_t kMTLangGerman = 1002;

class CUniStrLang : public CUniStr {
  public:
    CUniStrLang() = default;
    CUniStrLang(const CUniStr& text, int32_t language) : CUniStr(text), m_language(language) {}

    int32_t GetLanguage() const { return m_language; }
    void SetLanguage(int32_t language) { m_language = language; }

    // Folds the text in place for matching: upper case without accents
    // (CUniStr::ToUpperNoAccentsInPlace). For German (1002) the umlauts and
    // sharp s are written out: Ä/ä/Æ/æ "AE", Ö/ö/Œ/œ "OE", Ü/ü "UE", ß "SS".
    // In both paths a unit the Windows-1252 code page lacks is unchanged.
    // When the pool has no memory the text is left unchanged.
    void FoldForSearch();

  private:
    int32_t m_language = 0;
};

}  // namespace MTBase
