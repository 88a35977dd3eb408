// CWordInfoAccess: a CWordInfo handle that can share the body of any handle
// of the word-information family and show it, for the code that stores
// words of any class as CWordInfo (translation units) and for the archive,
// which reads and writes the body's fields.
#pragma once

#include "mt/engine/dictionary/wordinfo/word_info.h"

namespace MTBase {

class CWordInfoAccess : public CWordInfo {
  public:
    CWordInfoAccess() = default;
    // Shares the other's body (of whatever class) and copies its state.
    explicit CWordInfoAccess(const CWordInfoVirtual& other) { CWordInfoVirtual::operator=(other); }

    // The shared body; null without one. It lives while this handle holds it.
    CWordInfoVirtualRep* Rep() const { return Body(); }
};

}  // namespace MTBase
