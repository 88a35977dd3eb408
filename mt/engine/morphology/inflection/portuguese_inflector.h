// The Portuguese inflector. Its language's forms are generated here as the
// inflection subsystem fills it in; until then it answers as the base.
#pragma once

#include "mt/engine/morphology/inflection/inflector.h"

namespace MTBase {

class CPortugueseInflector : public CInflectorRep {
  public:
    using CInflectorRep::CInflectorRep;
    bool IsSpecialVerb(CDictionaryDataVirtual* data) override {
        return HasSpecialVerbFeature(data);
    }
};

}  // namespace MTBase
