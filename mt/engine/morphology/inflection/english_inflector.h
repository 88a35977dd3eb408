// The English inflector. Its language's forms are generated here as the
// inflection subsystem fills it in; until then it answers as the base.
#pragma once

#include "mt/engine/morphology/inflection/inflector.h"

namespace MTBase {

class CEnglishInflector : public CInflectorRep {
  public:
    using CInflectorRep::CInflectorRep;
    // The English inflector is the one that inflects the English way.
    bool IsEnglishStyle() override { return true; }
};

}  // namespace MTBase
