// Test support: a record codec whose content is the key it was given and
// the record bytes as they are.
#pragma once

#include <string>

#include "mt/engine/dictionary/table/struct.h"

namespace MTBase {

class RawCodec : public CStruct {
  public:
    std::string key;
    std::string record;
    int decoded = 0;

    uint8_t* GetBuffer() override { return buffer_; }
    void Clear() override { record.clear(); }
    void SetKey(MTBase::CStrDyn k) override { key.assign(k.GetText(), k.GetLength()); }
    bool Decode() override {
        ++decoded;
        record.assign(reinterpret_cast<const char*>(buffer_), GetRecordBytes());
        return true;
    }
};

}  // namespace MTBase
