/*
 * Finds a runnable image for a rule frame, first in the cache and then by decoding the database's
 * binary. Each failure returns at once with its own status, so only the last lines store and hand
 * out a new image.
 */
#include "mt/engine/rules/image/load_procedure_image.h"

#include <new>

namespace MTBase {

ProcedureImageLoad LoadProcedureImage(CRuleDB& db, CProcedureImageCache* cache,
                                      const CStrDyn& name) {
    ProcedureImageLoad load;
    const auto generation = static_cast<uint32_t>(db.GetChangeCount());
    const int32_t source = db.GetSourceLanguage();
    const int32_t target = db.GetTargetLanguage();
    if (cache != nullptr) {
        cache->InvalidateIfOlder(generation);
        // Get answers empty for a key the cache does not hold: one look-up
        // serves as Contains and Get.
        load.image = cache->Get(name, source, target);
        if (!load.image.IsEmpty()) {
            load.status = ProcedureLoadStatus::kLoaded;
            return load;
        }
    }
    const CBlockDyn binary = db.GetRuleSetBinary(name);
    // The status is still the default kMissing here.
    if (binary.GetLength() == 0) return load;
    CProcedureImageRef image(new (std::nothrow) CProcedureImage());
    if (image.IsEmpty()) {
        load.status = ProcedureLoadStatus::kNoMemory;
        return load;
    }
    image->Deserialize(binary);
    if (!image->IsRunnable()) {
        load.status = ProcedureLoadStatus::kDamaged;
        // Copied out because the refused image is destroyed when its only reference goes out of
        // scope on return.
        load.imageState = image->state;
        return load;
    }
    if (cache != nullptr) cache->Store(name, image, source, target, generation);
    load.status = ProcedureLoadStatus::kLoaded;
    load.image = image;
    return load;
}

}  // namespace MTBase
