// The record codecs of the four tables of a rules database (rule_db_imp.h).
//
// All numbers are 16-bit unsigned little-endian; texts are 8-bit characters
// followed by one zero byte. The key is not part of the record: the table
// keeps it in its index. No header, padding or checksum.
//
// CStructRuleGroup (key: group name):
//   0        len + 1   description, zero-terminated
// CStructRuleSetSource (key: rule-set name):
//   0        2         procedure kind
//   2        lenG + 1  group name, zero-terminated
//   lenG+3   lenT + 1  source text, zero-terminated
// CStructRuleSetBinary (key: rule-set name):
//   0        2         procedure kind when compiled
//   2        2         compile mode (101 plain, 102 with the compile flag)
//   4        lenG + 1  group name, zero-terminated
//   lenG+5   2         n: image length
//   lenG+7   n         the stored procedure image (procedure_image.h)
// CStructKeyedRules (key: the lookup key):
//   0        2         item count
//   2        ...       per item: 2 bytes stage, rule-set name zero-terminated
//
// Encode computes the size, reserves the buffer (status kStatusNoBuffer when
// it cannot) and writes the layout; GetLength answers the size it computed.
// A binary whose image is over 65,535 bytes is refused (kStatusTooLarge,
// nothing written), as is a keyed record of over 65,535 items. Decode reads exactly the record's
// bytes: a missing terminator, a length or count past the record or bytes left over make it answer
// false with kStatusDamaged, appending nothing. Decode appends to the fields (the table clears the
// codec first); Clear empties them and keeps the key.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "mt/engine/dictionary/table/struct.h"
#include "mt/libraries/objectstate/array_dyn.h"
#include "mt/libraries/objectstate/block_dyn.h"
#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

// What the four codecs share: the key, the buffer and the encoded size.
class CStructRuleRecord : public CStruct {
  public:
    static constexpr int32_t kStatusTooLarge = 17;
    static constexpr uint32_t kMaxImageBytes = 0xFFFF;

    uint8_t* GetBuffer() override { return buffer_; }
    int32_t GetLength() override { return length_; }
    MTBase::CStrDyn GetKeyText() override { return key_; }
    void SetKey(MTBase::CStrDyn key) override { key_ = std::move(key); }

  protected:
    // Puts `record` into the buffer as the encoded record.
    void Store(const std::string& record);
    // Damaged: sets the status and answers false.
    bool Damaged() {
        state = kStatusDamaged;
        return false;
    }

    MTBase::CStrDyn key_;
    int32_t length_ = 0;
};

class CStructRuleGroup : public CStructRuleRecord {
  public:
    void Clear() override { description.Release(); }
    bool Decode() override;
    void Encode() override;

    MTBase::CStrDyn description;
};

class CStructRuleSetSource : public CStructRuleRecord {
  public:
    void Clear() override;
    bool Decode() override;
    void Encode() override;

    int32_t kind = 0;
    MTBase::CStrDyn group;
    MTBase::CStrDyn text;
};

class CStructRuleSetBinary : public CStructRuleRecord {
  public:
    void Clear() override;
    bool Decode() override;
    void Encode() override;

    int32_t kind = 0;
    int32_t mode = 0;
    MTBase::CStrDyn group;
    MTBase::CBlockDyn image;
};

struct CKeyedRuleItem {
    MTBase::CStrDyn ruleSet;
    int32_t stage = 0;
};

class CStructKeyedRules : public CStructRuleRecord {
  public:
    void Clear() override { items.RemoveAll(); }
    bool Decode() override;
    void Encode() override;

    MTBase::CArrayDyn<CKeyedRuleItem> items;
};

}  // namespace MTBase
