// CTableCT: the keyed table over the keyed store (platform/keyed_store.h).
//
// The records are in a data file and the keys in an index file, either a
// plain pair or two members of one superfile. A member is named by the
// superfile path, "!" and the member name; the member name is the
// upper-cased file-name part of the data or index name given. Plain file
// names are upper-cased in their file-name part (the folder keeps its case).
// A ".CDS" superfile copied under another name keeps its members' names:
// when the data member asked for is missing and the superfile has exactly
// one member with its extension, that member and the index member of the
// same stem are opened instead.
//
// Keys are 40-byte fields: a key text without its leading blanks is cut to
// its first 40 characters and padded with blanks; keys are ordered bytewise. Whenever a key comes
// back from the store or the codec, the current key becomes its text with blanks trimmed on both
// ends.
//
// Property resource (the store resource of one header property):
//   offset 0      4      property id, 32-bit little-endian
//   offset 4      4      0
//   offset 8      n + 1  property name, NUL-terminated
//   offset 9 + n  v + 1  property value, NUL-terminated
//   offset 10+n+v 1      0
// (length n + v + 11). When no property of the list has a non-empty name,
// no resource is written or read.
//
// Statuses (the CObjectState word):
//   2  Seek, Next: table not open (Seek) or no key found
//   3  FindExact, First, Last, GetKeyAtPosition: not open, key absent, empty
//      index or store failure
//   4  Prev: no smaller key
//   17 no free file number
//   20 property read: file not open
//   22 property read: damaged property resource
//   23 property read: locked; property update: no such property
//   24 open: damaged or foreign file, refused name, no access, no memory
//   25 open: the file does not exist
//   26 open: another process holds the file for writing, and this process
//      may not write the store's lock file, so cannot read beside it
//   27 property write or update, Write: the disk or map is full; Write: the
//      codec could not encode the record (Write clears the codec's status
//      before Encode; a status Encode sets stays for the owner)
//   28 ReadCurrent: no record at the current position
//   29 property write or update, Write: the system refused the write
//   32 ReadCurrent: the record is damaged
//   33 lock operations: file not open
//   34 UnlockTable, UnlockRecord: nothing locked, no current record
//   35 LockTable, ReadCurrentLocked, Write, Delete: another owner holds the lock
//   36 create: the file could not be made
//   37 create: the file exists
//   38 create: refused name, damaged file, no memory
//   41 Delete: the key does not name the current record
//   43 Write: the table is not open or read-only
//   47 Delete: the table is not open or read-only
//   100 + e  open, create, ReadCurrent: any other store result e
//
// Locks are held by the table object in the process's lock table: another
// table object (of this process) on the same file is refused. Closing or
// destroying the table releases its whole-table lock (at any depth) and its
// record locks. A Write or Delete that fails releases the record lock it
// took, keeping one the table held before the call. Between
// processes only one may have a file open for writing: two processes must
// not edit one dictionary at the same time.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "mt/engine/dictionary/table/struct.h"
#include "mt/engine/dictionary/table/table.h"
#include "mt/engine/dictionary/table/table_properties.h"
#include "platform/keyed_store.h"

namespace MTBase {

class CTableCT : public CTable {
  public:
    static constexpr int kKeyLength = 40;

    // Opens an existing table: the plain pair `data`/`index` read-write, else
    // read-only, else the two members of `superfile` (read-write, else
    // read-only); then reads the properties unless the superfile name ends
    // with ".rul". Always yields an object: the owner reads IsOpen and takes
    // the status.
    static std::unique_ptr<CTableCT> ConstructOpen(MTBase::CStrDyn superfile, MTBase::CStrDyn data,
                                                   MTBase::CStrDyn index, CStruct* codec,
                                                   const CTableProperties& properties);
    // Opens the members `data` and `index` (complete member names) of a
    // superfile the caller opened as `superfileNo`. The number becomes the
    // table's: an open table's destructor closes it, so owners that share
    // the superfile call SetSuperfileNo(-1) afterwards. Never creates; on
    // failure the owner may call CreateTable on the object.
    static std::unique_ptr<CTableCT> ConstructCreate(int superfileNo, MTBase::CStrDyn data,
                                                     MTBase::CStrDyn index, CStruct* codec,
                                                     const CTableProperties& properties);

    ~CTableCT() override;
    MTBase::CStrDyn GetEmptyText() override;
    int32_t GetEntryCount() override;
    void SetName(MTBase::CStrDyn name) override;
    MTBase::CStrDyn GetName() override;
    bool LockTable() override;
    void UnlockTable() override;
    bool Create(MTBase::CStrDyn superfile, MTBase::CStrDyn data, MTBase::CStrDyn index,
                bool keyType) override;
    void ReadCurrent() override;
    void ReadCurrentLocked() override;
    void UnlockRecord() override;
    void ReservedA() override;
    void Write() override;
    void Delete() override;
    int32_t ReservedB() override;
    void Seek(MTBase::CStrDyn key) override;
    void FindExact(MTBase::CStrDyn key) override;
    void Next() override;
    void Prev() override;
    void First() override;
    void Last() override;
    int32_t ReservedC() override;
    MTBase::CStrDyn GetKeyAtPosition(int32_t i) override;
    bool ReservedD() override;
    bool ReservedE() override;
    bool IsReadOnly() override;
    // Why an open table is read-only: the status its read-write open was
    // refused with (26 another process writes the file, 24 no access); 0
    // for a table open for writing.
    int32_t GetReadOnlyReason() const { return readOnlyReason_; }
    bool UpdateProperty(int32_t id, MTBase::CStrDyn name, MTBase::CStrDyn value) override;
    // Stores the property's value as UpdateProperty does, adding the
    // property to a file that has none of that id yet; GetProperties then
    // answers the new value.
    bool SetProperty(int32_t id, const MTBase::CStrDyn& name, const MTBase::CStrDyn& value);

    // Encodes the codec's key and record as Write would store them and adds
    // them to `batch` (status 27 when the codec cannot encode).
    bool AddToBatch(std::vector<platform::StoreRecord>* batch);
    // Replaces every record of the table with those of `batch` (distinct
    // keys, from AddToBatch) and stores the property as SetProperty does,
    // in one store transaction: on a failure or a crash the table keeps
    // its old records and properties. Statuses as Write; the current
    // position and record lock go.
    bool ReplaceRecords(const std::vector<platform::StoreRecord>& batch, int32_t id,
                        const MTBase::CStrDyn& name, const MTBase::CStrDyn& value);

    // Creates the data and index files under the names given (member names
    // complete), opens them and writes the properties. The first argument is
    // not used.
    bool CreateTable(int unused, MTBase::CStrDyn data, MTBase::CStrDyn index, bool keyType);

    // Positions as Seek does for direction 0; otherwise on the key after
    // (direction > 0) or before (< 0) the current position that FindExact
    // leaves for `key`, whether or not `key` is stored. The state tells
    // whether a record is current.
    void SeekNeighbour(const MTBase::CStrDyn& key, int direction);

    // Drops the store's read snapshot of the table's file (the next read
    // takes a new one). Reads see this process's writes at once and another
    // process's from the next positioning call (Seek, FindExact, First,
    // Last); Next and Prev from the current key, and the read of the record
    // found, stay in the snapshot the positioning took. Owners call EndRead
    // when done reading, since a held snapshot pins the pages it sees.
    void EndRead();

    // The padded key field of `key` into out (kKeyLength bytes and a NUL):
    // texts with the same field share a record.
    static void PadKey(const MTBase::CStrDyn& key, char* out);

    int GetSuperfileNo() const { return superfileNo_; }
    void SetSuperfileNo(int no) { superfileNo_ = no; }
    // The "version" property as read.
    const MTBase::CStrDyn& GetVersion() const { return version_; }
    // The record locked by ReadCurrentLocked; 0 when none.
    uint32_t GetLockedRecord() const { return lockedRecord_; }

  private:
    CTableCT(CStruct* codec, const CTableProperties& properties);

    void Open(MTBase::CStrDyn superfile, MTBase::CStrDyn data, MTBase::CStrDyn index);
    void OpenMembers(MTBase::CStrDyn data, MTBase::CStrDyn index);
    // Opens data and index read-write, else read-only. On failure both are
    // closed and the status set; kNoData when the data file did not open.
    enum class PairResult { kOpened, kNoData, kNoIndex };
    PairResult OpenPair(const MTBase::CStrDyn& data, const MTBase::CStrDyn& index);
    bool CreatePair(const MTBase::CStrDyn& data, const MTBase::CStrDyn& index);
    bool ReadProperties();
    bool WriteProperties();
    void CloseFiles(bool closeSuperfile);
    void SetKeyBuffer(const MTBase::CStrDyn& key);
    MTBase::CStrDyn KeyBufferText() const;
    // Makes entry i of ahead_ the current one.
    void TakeAhead(size_t i);
    // A step in `direction` (+1, -1) taken from ahead_; false when it holds
    // no next entry that way as a read would find it now.
    bool StepAhead(int direction);
    // Whether ahead_ holds the current entry as a read would find it now.
    bool HoldsCurrentEntry() const {
        return currentPosition_ != 0 && aheadIndex_ < ahead_.size() &&
               ahead_.address(aheadIndex_) == currentPosition_ &&
               aheadEpoch_ == platform::StoreSnapshotEpoch();
    }
    void Search(int how, int32_t notFound, const char* target);
    // Locks the record at `address` for a write or delete (status 35 or 33
    // when it cannot); true when the lock was taken here and not held before.
    bool LockRecordForChange(uint32_t address);

    int dataFileNo_ = -1;
    int indexFileNo_ = -1;
    int superfileNo_ = -1;
    int32_t readOnlyReason_ = 0;
    char keyBuffer_[kKeyLength + 1];
    // The string the next key found is written into before it becomes the
    // current key; the current key then moves here. Only the table holds it,
    // so once the codec has dropped the previous key (a ReadCurrent hands it
    // the new one) its body is refilled in place: a walk that reads each
    // record allocates no key strings.
    MTBase::CStrDyn spareKey_;
    // Entries of the last search, with their records, as the store's
    // snapshot epoch aheadEpoch_ saw them: the current entry is
    // ahead_[aheadIndex_], followed by the entries beyond it in the
    // direction aheadDirection_ (+1 forward, -1 backwards; 0 after FindExact
    // or a failed search: none). Steps and ReadCurrent use them while the
    // epoch holds instead of asking the store again; aheadCount_ entries
    // were asked for.
    // walkSteps_ counts the steps taken in walkDirection_ since the last
    // positioning: the next positioning reads that many ahead.
    platform::StoreEntries ahead_;
    size_t aheadIndex_ = 0;
    int aheadDirection_ = 0;
    int aheadCount_ = 1;
    uint64_t aheadEpoch_ = 0;
    int walkSteps_ = 0;
    int walkDirection_ = 0;
    MTBase::CStrDyn version_;
    uint32_t lockedRecord_ = 0;
};

}  // namespace MTBase
