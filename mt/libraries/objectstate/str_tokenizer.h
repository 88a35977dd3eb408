// CStrTokenizer: splits a counted string at a set of delimiter characters.
//
// Next walks the text field by field: consecutive delimiters give empty
// fields, and a text that does not end with a delimiter yields its last
// field. GetToken instead counts maximal runs of non-delimiters. Positions
// are 32-bit, so texts of any length are walked to their end.
#pragma once

#include <cstdint>

#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

class CStrTokenizer {
  public:
    // Sets the text and the delimiter set (each of its characters is one
    // delimiter) and moves to the start.
    void Start(const CStrDyn& text, const CStrDyn& delimiters);
    // Sets the text and the delimiter set, keeping the position.
    void AssignParts(const CStrDyn& text, const CStrDyn& delimiters);
    // The next field into out; false (out empty) at the end of the text.
    bool Next(CStrDyn& out);
    // The n-th run of non-delimiters, counting from 1; empty when there are
    // fewer runs.
    CStrDyn GetToken(uint32_t n) const;
    // The character at the position when it is a delimiter, else a space.
    char CurrentDelimiter() const;

  private:
    bool IsDelimiter(char c) const;

    CStrDyn text_;
    CStrDyn delimiters_;
    uint32_t position_ = 0;
};

}  // namespace MTBase
