// The check every rules-database record codec passes: Decode reads any
// bytes without reading past them; a record it accepts encodes to the very
// same bytes and decodes again; a record it refuses leaves the damaged
// status and no fields.
#pragma once

#include <cstring>
#include <string>

#include "fuzz/support/fuzz_support.h"
#include "mt/engine/rules/ruledb/rule_records.h"

namespace fuzz {

template <typename Codec>
bool DecodeRuleRecord(Codec& codec, const uint8_t* data, size_t size) {
    codec.Clear();
    codec.state = 0;
    codec.ReserveBuffer(static_cast<uint32_t>(size));
    if (codec.GetBuffer() == nullptr) return false;
    if (size != 0) std::memcpy(codec.GetBuffer(), data, size);
    codec.SetRecordBytes(static_cast<uint32_t>(size));
    return codec.Decode();
}

template <typename Codec>
void CheckRuleRecord(const uint8_t* data, size_t size) {
    if (size > 0x20000) return;
    Codec codec;
    if (!DecodeRuleRecord(codec, data, size)) {
        FuzzCheck(codec.state == MTBase::CStruct::kStatusDamaged,
                  "a refused record leaves no status");
        return;
    }
    codec.Encode();
    FuzzCheck(codec.state == 0, "a decoded record does not encode");
    const std::string written(reinterpret_cast<const char*>(codec.GetBuffer()), codec.GetLength());
    FuzzCheck(written == std::string(reinterpret_cast<const char*>(data), size),
              "a record does not encode to its own bytes");
    Codec again;
    FuzzCheck(
        DecodeRuleRecord(again, reinterpret_cast<const uint8_t*>(written.data()), written.size()),
        "an encoded record does not decode");
}

}  // namespace fuzz
