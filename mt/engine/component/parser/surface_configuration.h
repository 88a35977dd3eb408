// The grammar configuration of a surface parser, L + "Surface.cfg": which
// productions of the language's parser table end a sentence, may end one,
// or record words.
//
// The file is the generic stream text form (its bytes widened as Latin-1),
// one bundle with the keys
//   Productions        {name = number, ...}: the rule numbers of the
//                      parser table under the names the file uses
//   Sentences          [name, ...]: productions whose reduction ends a
//                      sentence
//   PossibleSentences  [name, ...]: productions whose reduction may end one
//   Words              [{Production = name, Element = n, Type = t,
//                      Literal = "..."}, ...]: the production's element n
//                      (from 1) is a word of type t ("Word" when absent);
//                      Literal is read and not used
// Numbers are truncated to integers. The per-production arrays are sized to
// the largest production number plus one.
#pragma once

#include <cstdint>
#include <vector>

#include "mt/libraries/mtbase/generic/association_bundle.h"
#include "mt/libraries/mtbase/generic/symbol.h"
#include "mt/libraries/mtbase/strings/str.h"
#include "mt/libraries/mtbase/strings/uni_str.h"

namespace SurfaceParser {

// The largest production number a configuration may give.
constexpr int32_t kMaxProductionNumber = 65535;

struct CSurfaceConfiguration {
    MTBase::CAssociationBundle values;
    std::vector<int32_t> sentenceFlags;
    std::vector<int32_t> possibleSentenceFlags;
    std::vector<std::vector<int32_t>> wordElements;
    std::vector<std::vector<MTBase::CSymbol>> wordTypes;
};

// Reads a configuration text. A syntax error throws the generic reader's
// CMTSimpleException 10003; so do a key of the wrong kind, a production
// name "Productions" does not give, a production number below 0 or above
// kMaxProductionNumber, and a word entry without a production or element.
CSurfaceConfiguration ReadSurfaceConfiguration(const MTBase::CUniStr& text);
// Reads `fileName` from root 0 of the file-space registry (11002 when it is
// missing).
CSurfaceConfiguration LoadSurfaceConfiguration(const MTBase::CStr& fileName);

}  // namespace SurfaceParser
