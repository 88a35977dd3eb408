// Test support for the sentence scanner: configurations loaded from text,
// and the records of a scan as plain numbers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mt/engine/component/scanner/tarn_configurations.h"
#include "mt/libraries/mtbase/generic/generic_list.h"

namespace MTTarn::testing {

// `bytes` loaded as the content of "tarn.cfg" (LoadTarnConfigurations over
// a memory stream; its exceptions pass through).
CTarnConfigurations LoadTarnBytes(const std::string& bytes);

struct SentenceRecord {
    int32_t start;
    int32_t length;
    int32_t tokensRead;
    bool operator==(const SentenceRecord&) const = default;
};

// The records of a list that ScanText returned, in order.
std::vector<SentenceRecord> Records(const MTBase::CGenericList& list);
// One record that NextSentence returned.
SentenceRecord Record(const MTBase::CGenericList& record);

}  // namespace MTTarn::testing
