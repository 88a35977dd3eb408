#include "platform/engine_api/confidence_score_model.h"

// A plug-in that cannot make a model.
extern "C" Vantrel::CConfidenceScoreModel* CreateConfidenceScoreModel() {
    return nullptr;
}
