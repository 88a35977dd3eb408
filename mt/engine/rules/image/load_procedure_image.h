// LoadProcedureImage: the image of a rule set for a rule frame, from the
// shared cache or else from the rules database.
//
// Order: the cache is invalidated when the database's change count is
// greater than its generation; a cached image of (name, source language,
// target language) is answered as it is; otherwise the database's binary
// of the rule set is read into a new image, which is cached under the
// database's change count only when it is runnable. A cache that cannot
// hold the image does not stop the load.
//
// The answer holds a reference to a runnable image (status kImageLoaded)
// or says why there is none; the image's own status tells what was wrong
// with a damaged record.
#pragma once

#include <cstdint>

#include "mt/engine/rules/image/procedure_image.h"
#include "mt/engine/rules/image/procedure_image_cache.h"
#include "mt/engine/rules/ruledb/rule_db.h"

namespace MTBase {

enum class ProcedureLoadStatus : uint8_t {
    kLoaded,    // `image` is runnable
    kMissing,   // the database has no binary of the rule set
    kDamaged,   // the binary could not be read into a runnable image
    kNoMemory,  // no image could be made
};

struct ProcedureImageLoad {
    ProcedureLoadStatus status = ProcedureLoadStatus::kMissing;
    CProcedureImageRef image;  // empty unless loaded
    int32_t imageState = 0;    // the refused image's status (kDamaged)
};

// `cache` may be null: the image is then read from the database every time.
ProcedureImageLoad LoadProcedureImage(CRuleDB& db, CProcedureImageCache* cache,
                                      const CStrDyn& name);

}  // namespace MTBase
