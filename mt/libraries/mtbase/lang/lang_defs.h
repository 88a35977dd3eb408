// CLangDefs: the language definitions, read once per process from
// "langdef.txt" in the engine's data folder (root 0 of the file-space
// registry), and the look-up of engine language codes by full name.
//
// The file is Windows-1252 text (a final zero byte ends it early) in the
// generic stream form (generic_text_reader.h): one bundle with the members
//   Languages      a set of bundles with the members EngineCode (number),
//                  WindowsCode, FullName (string), DOSName, ShortName,
//                  OneLetter, Accents, HasGender
//   LanguagePairs  a set of bundles with the members Source and Target
// Every failure to open, read, parse or load it throws CMTSimpleException
// 11002 "File langdef.txt was not found." (module mtlang).
#pragma once

#include <cstdint>

#include "mt/libraries/mtbase/generic/generic.h"
#include "mt/libraries/mtbase/generic/generic_table.h"
#include "mt/libraries/mtbase/strings/uni_str.h"

namespace MTBase {

class CLangDefs {
  public:
    // The process-wide definitions, read on the first call and kept until
    // the process ends. A failed first read throws 11002 and keeps nothing,
    // so the next call reads again. The first call must not race another.
    static CLangDefs& GetInstance();

    // Reads the definitions now (11002 on failure).
    CLangDefs();

    const CGenericTable& GetLanguages() const { return m_languages; }
    const CGenericTable& GetLanguagePairs() const { return m_languagePairs; }

  private:
    CGeneric m_file;
    CGenericTable m_languages;
    CGenericTable m_languagePairs;
};

// The engine code (EngineCode, truncated) of the first Languages row whose
// FullName is a string equal to `fullName`; 0 when none is.
int32_t MTLangEngineCodeFromName(const CUniStr& fullName);

}  // namespace MTBase
