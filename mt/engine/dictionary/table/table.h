// CTable: the keyed table of the dictionary subsystem.
//
// A set of variable-length records, each stored under one text key of at
// most 40 characters, with a cursor over the keys in order, a counted
// whole-table lock, record locks and a list of named header properties. A
// table never interprets record bytes: it is bound at construction to a
// record codec (CStruct, not owned, which must outlive the table) that
// encodes before a write and decodes after a read.
//
// Status (the CObjectState word): 0 or the last failure's code (table_ct.h
// lists them). Owners read it and reset it after each call; every operation
// except the destructor, GetEmptyText, GetName, SetName, GetEntryCount,
// IsReadOnly, UpdateProperty, LockTable, UnlockTable and the reserved ones
// first sets it to 0.
//
// The cursor operations (Seek to Last) leave the current position and the
// current key on the key found; they do not read the record: the owner calls
// ReadCurrent afterwards.
//
// One thread at a time.
#pragma once

#include <cstdint>

#include "mt/engine/dictionary/table/struct.h"
#include "mt/engine/dictionary/table/table_properties.h"
#include "mt/libraries/objectstate/object_state.h"
#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

class CTable : public MTBase::CObjectState {
  public:
    CTable(CStruct* codec, const CTableProperties& properties);
    CTable(const CTable&) = delete;
    CTable& operator=(const CTable&) = delete;

    // Virtual operations, in slot order.
    virtual ~CTable();
    virtual MTBase::CStrDyn GetEmptyText() = 0;
    virtual int32_t GetEntryCount() = 0;
    virtual void SetName(MTBase::CStrDyn name) = 0;
    virtual MTBase::CStrDyn GetName() = 0;
    virtual bool LockTable() = 0;
    virtual void UnlockTable() = 0;
    virtual bool Create(MTBase::CStrDyn superfile, MTBase::CStrDyn data, MTBase::CStrDyn index,
                        bool keyType) = 0;
    virtual void ReadCurrent() = 0;
    virtual void ReadCurrentLocked() = 0;
    virtual void UnlockRecord() = 0;
    virtual void ReservedA() = 0;
    virtual void Write() = 0;
    virtual void Delete() = 0;
    virtual int32_t ReservedB() = 0;
    virtual void Seek(MTBase::CStrDyn key) = 0;
    virtual void FindExact(MTBase::CStrDyn key) = 0;
    virtual void Next() = 0;
    virtual void Prev() = 0;
    virtual void First() = 0;
    virtual void Last() = 0;
    virtual int32_t ReservedC() = 0;
    virtual MTBase::CStrDyn GetKeyAtPosition(int32_t i) = 0;
    virtual bool ReservedD();
    virtual bool ReservedE();
    virtual bool IsReadOnly();
    virtual bool UpdateProperty(int32_t id, MTBase::CStrDyn name, MTBase::CStrDyn value);

    bool IsOpen() const { return open_; }
    // The key of the current record, blanks trimmed on both sides.
    const MTBase::CStrDyn& GetCurrentKey() const { return currentKey_; }
    // The store address of the current record; 0 when there is none.
    uint32_t GetCurrentPosition() const { return currentPosition_; }
    const CTableProperties& GetProperties() const { return properties_; }

  protected:
    uint32_t currentPosition_ = 0;
    MTBase::CStrDyn currentKey_;
    CStruct* codec_;
    MTBase::CStrDyn name_;
    bool open_ = false;
    int32_t lockDepth_ = 0;
    int32_t lastStoreResult_ = 0;
    bool readOnly_ = false;
    CTableProperties properties_;
};

}  // namespace MTBase
