// A precompiled-rules library for the engine's tests: its rules object
// counts its runs and, when told to fail, fails a run with the operation
// budget's exception. PluginRuns and PluginFail let a test watch and steer
// it.
#include "mt/engine/rules/context/rules_context_base.h"

namespace {

class CPluginRules : public CPrecompiledRules {
  public:
    int32_t Run() override {
        ++runs;
        if (fail) throw CDorlicException(10001);
        return 0;
    }
    int32_t RunKeyedRules(int32_t /*stage*/, const MTBase::CStrList* /*keys*/) override {
        return 0;
    }

    int32_t runs = 0;
    bool fail = false;
};

CPluginRules& Rules() {
    static CPluginRules rules;
    return rules;
}

}  // namespace

extern "C" CPrecompiledRules* GetPointerToRulesObject() {
    Rules().status = 77;  // the engine zeroes it
    return &Rules();
}

extern "C" int32_t PluginRuns() {
    return Rules().runs;
}

extern "C" void PluginFail(bool fail) {
    Rules().fail = fail;
}
