/*
 * Exports a factory that allocates a model named "BC".
 */
#include "mt/engine/component/confidence/test_plugins/test_model.h"

extern "C" Vantrel::CConfidenceScoreModel* CreateConfidenceScoreModel() {
    return new vantrel_test::TestModel(u"BC");
}
