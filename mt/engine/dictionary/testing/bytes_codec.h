// Test support: a record codec whose content is a key and a payload text.
//
// Record: key length byte n, n key bytes, then the payload to the end.
#pragma once

#include <cstring>
#include <string>

#include "mt/engine/dictionary/table/struct.h"

namespace MTBase {

class BytesCodec : public CStruct {
  public:
    std::string key;
    std::string payload;
    // Encode writes a key length that runs past the record.
    bool damage = false;
    // Encode fails as a codec without a buffer does.
    bool failEncode = false;

    uint8_t* GetBuffer() override { return buffer_; }
    int32_t GetLength() override { return length_; }
    void Clear() override { payload.clear(); }
    MTBase::CStrDyn GetKeyText() override {
        return MTBase::CStrDyn(key.data(), static_cast<uint32_t>(key.size()));
    }
    void SetKey(MTBase::CStrDyn k) override { key.assign(k.GetText(), k.GetLength()); }
    void Encode() override {
        if (failEncode) {
            state = kStatusNoBuffer;
            return;
        }
        uint32_t n = static_cast<uint32_t>(1 + key.size() + payload.size());
        ReserveBuffer(n);
        if (buffer_ == nullptr) return;
        buffer_[0] = damage ? 0xFF : static_cast<uint8_t>(key.size());
        std::memcpy(buffer_ + 1, key.data(), key.size());
        std::memcpy(buffer_ + 1 + key.size(), payload.data(), payload.size());
        length_ = static_cast<int32_t>(n);
    }
    bool Decode() override {
        uint32_t n = GetRecordBytes();
        if (n < 1 || buffer_[0] > n - 1) {
            state = kStatusDamaged;
            return false;
        }
        key.assign(reinterpret_cast<char*>(buffer_) + 1, buffer_[0]);
        payload.assign(reinterpret_cast<char*>(buffer_) + 1 + buffer_[0], n - 1 - buffer_[0]);
        return true;
    }

  private:
    int32_t length_ = 0;
};

}  // namespace MTBase
