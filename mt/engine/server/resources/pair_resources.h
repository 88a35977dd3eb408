// CPairResources: one loaded language pair of the resource manager, serving
// both directions: per direction a lexicon over its dictionaries, the
// default dictionary order, an engine, an option set and the lookup feature
// flag. A record is made empty (languages 999, flags 0).
//
// The resource manager keeps each record in its own allocation
// (CPairRecords), so an unload or reload never moves a record others point
// into; the engines are shared with the lexicon blocks handed out, so a
// block taken before an unload keeps working.
//
// The built-in pairs are those loaded when there is no configuration, and
// those "loadall" loads, in this order.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "mt/engine/morphology/lexicon/lexicon.h"
#include "mt/engine/pipeline/options/option_set.h"
#include "mt/libraries/objectstate/array_dyn.h"

class CEngine20;

struct CPairResources {
    int32_t languageA = 999;
    int32_t languageB = 999;
    MTBase::CLexicon lexiconAB;
    MTBase::CLexicon lexiconBA;
    MTBase::CArrayDyn<MTBase::CIntPair> orderAB;
    MTBase::CArrayDyn<MTBase::CIntPair> orderBA;
    std::shared_ptr<CEngine20> engineAB;
    std::shared_ptr<CEngine20> engineBA;
    COptionSet optionsAB;
    COptionSet optionsBA;
    uint8_t flagAB = 0;
    uint8_t flagBA = 0;
};

using CPairRecords = std::vector<std::unique_ptr<CPairResources>>;

// 15.
int32_t GetBuiltinPairCount();
// The engine language codes of built-in pair i; 999 and 999 out of range.
std::pair<int32_t, int32_t> GetBuiltinPair(int32_t i);
