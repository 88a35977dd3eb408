// The German inflector. Its language's forms are generated here as the
// inflection subsystem fills it in; until then it answers as the base.
#pragma once

#include "mt/engine/morphology/inflection/inflector.h"

namespace MTBase {

class CGermanInflector : public CInflectorRep {
  public:
    using CInflectorRep::CInflectorRep;
};

}  // namespace MTBase
