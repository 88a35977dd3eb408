// The CStructRuleSetSource record of a rules database, read from any bytes.
#include "fuzz/rule_record_round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::CheckRuleRecord<MTBase::CStructRuleSetSource>(data, size);
    return 0;
}
