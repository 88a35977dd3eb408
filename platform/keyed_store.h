// The keyed record store under the engine's keyed tables.
//
// A table is a data file and an index file. The data file holds variable-length
// records, each at a record address, and the header resources (small named
// records such as table properties); the index holds fixed-length keys, each
// naming one record address, in bytewise key order.
//
// Files are reached by number, as the tables keep them. A number is
// process-wide: any table of the process may use a number another table
// opened (owners that share a superfile do so).
//
// On disk (LMDB):
//   - A superfile is one LMDB environment in one file (MDB_NOSUBDIR; LMDB
//     keeps its lock file beside it as "<file>-lock"). Its members are opened
//     by the name "<superfile path>!<member>"; each data or index member is a
//     named database of the environment. The superfile must be open (by
//     number) before its members.
//   - A plain data file is an environment of its own whose data database is
//     named after the file-name part of its path; its index is a named
//     database inside the same environment, named after the file-name part of
//     the index name. So a record and its key always change together.
//   - The data database holds, keyed by a one-byte tag:
//       'R' + 4-byte big-endian address -> the record's key (index key length)
//       'P' + 4-byte big-endian id + name bytes -> the whole resource record
//       'N' -> the next record address, 4-byte little-endian
//       'K' + index database name -> the index's key length, 2-byte little-endian
//   - The index database maps each key to its record:
//       4-byte little-endian record address, then the record bytes.
//     Records live beside their keys so that a cursor step reads its record
//     without a second search.
//
// Every change (a record write that replaces the key's old record, a delete,
// a resource write, a create) is one LMDB write transaction: a crash leaves
// the state before or after it, never a mixture. The map size starts large
// (the file stays as small as its content) and grows when a write fills it;
// the write is then repeated, not lost.
//
// Reads and cursors. All reads of an environment share one LMDB read
// transaction, the snapshot. It is renewed before a read after this process
// committed or opened a database, so own writes are seen at once. A search
// that positions (every one but the steps kGreater and kLess) also renews
// it when another process committed since; steps and the read of a record
// found stay in the snapshot, so a walk sees one state throughout.
// StoreEndRead drops the snapshot: an owner that is done reading calls it,
// since a held snapshot pins the pages it sees. Each open index number owns
// one LMDB cursor in that transaction; a search leaves it on the entry found
// and remembers that entry (key, address and record, as pointers into the
// transaction's snapshot). A step whose target is the remembered key moves
// the cursor from there, and a record read of the remembered address copies
// the remembered record: a walk costs one cursor step per key and no second
// search for its record. StoreFindKeys copies several entries a call.
// Renewing the transaction renews the cursor and forgets the entry; so does
// a failed search. The cursor is the index number's: searches through one
// number from different places (tables sharing it) only cost a new search.
//
// Locks. LMDB admits one writer at a time and has no record locks. The file
// lock and the record locks live in a process-wide lock table keyed by file
// and record, each held by an owner (an opaque pointer, normally the table
// object): another owner's attempt fails with kStoreLocked. Between processes
// a file is protected only against a second writer: a read-write open of a
// file that another process holds open for writing fails with kStoreFileBusy
// (read-only opens still succeed). Two processes must not edit one
// dictionary at the same time.
//
// Read-only files. A read-only open of a file whose LMDB lock file this
// process may not write (another user's installed table) reads without the
// lock file, under a shared lock on the file that no writer can pass: it
// fails with kStoreFileBusy while another process has the file open for
// writing, and while it is open a read-write open elsewhere fails so.
//
// Paths are found on disk through the disk layer's name lookup (exact name,
// then a case-insensitive match of the last part in the same folder).
//
// Names are data. A member name must be a plain name (no "/", "\", ":",
// wildcard or control character, not "." or ".."); otherwise kStoreBadName.
//
// Thread safety: every function may be called from any thread; a file number
// must not be closed while another thread uses it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

struct MDB_val;

namespace platform {

// Result codes of the keyed store (0 = success). The numbers are fixed: the
// keyed table maps them onto its statuses.
enum StoreResult : int {
    kStoreOk = 0,
    kStoreKeyExists = 2,      // index key already present
    kStoreNoKey = 3,          // no such key (searches, delete)
    kStoreNoSuchFile = 12,    // open: the file or member does not exist
    kStoreFileBusy = 13,      // open read-write: another process writes it or
                              // reads it without the lock file, or this
                              // process opened it read-only; open read-only
                              // without the lock file: another process writes it
    kStoreCreateFailed = 16,  // create: the file could not be made
    kStoreFileExists = 18,    // create: the file or member exists already
    kStoreBadFile = 20,       // not a store file, damaged or incompatible
    kStoreBadName = 22,       // a name that is not a plain name, or too long
    kStoreNoSuchRecord = 29,  // no record at that address
    kStoreWriteFailed = 37,   // the system refused a write
    kStoreLocked = 42,        // another owner holds the lock
    kStoreAccessDenied = 43,  // open: no access to the file
    kStoreNoMemory = 46,      // allocation failure
    kStoreTooManyFiles = 47,  // no free file number
    kStoreNotOpen = 48,       // the number is not open, or the wrong kind of file
    kStoreNotLocked = 41,     // free of a lock that the owner does not hold
    kStoreNoSpace = 147,      // the disk or the largest map is full
    kStoreReadOnly = 148,     // a change through a file opened read-only
    kStoreNoResource = 408,   // get/update of a resource that does not exist
    kStoreFailed = 99,        // any other store failure
};

// The names of the members (data and index files) of the superfile at
// `path`, which must be open in this process (kStoreNoSuchFile otherwise),
// in byte order.
int StoreListMembers(const std::string& path, std::vector<std::string>* members);

// Whole store files. A copy holds the environment's committed pages: under
// a read transaction of the source (opened read-only without its lock file,
// so that no lock of another holder is touched) the pages up to the last one
// in use are copied as they stand, as the store's own copy of an environment
// does, but through the kernel's file-to-file copy rather than through a
// memory map. The copy is written under a temporary name in the
// destination's folder and renamed over the destination once it is whole,
// so a reader of the destination sees the old file or the new one; the
// source's "-lock" file is never copied. The caller must make sure that
// nobody commits to the source during the copy. kStoreNoSuchFile when the
// source is missing, kStoreBadFile when it is not a store file,
// kStoreCreateFailed when the temporary file cannot be made (a missing
// folder included).
int StoreCopyFile(const std::string& source, const std::string& destination);
// Deletes a store file and its "-lock" file. kStoreNoSuchFile when the store
// file was missing (a stray lock file still goes); kStoreFileBusy, nothing
// deleted, when this process has it open.
int StoreDeleteFile(const std::string& path);

// Searches of an index.
enum class StoreSearch { kExact, kGreaterOrEqual, kGreater, kLess, kLessOrEqual, kFirst, kLast };

// Record lock modes.
enum class StoreLockMode { kLock, kFree, kFreeAll, kHeld };

// Opens or creates a superfile; *file_no receives its number.
int StoreOpenSuperfile(const std::string& path, bool read_only, int* file_no);
int StoreCreateSuperfile(const std::string& path, int* file_no);

// Opens or creates a data file: a superfile member ("<superfile>!<member>",
// the superfile open in this process) or a plain file path.
int StoreOpenData(const std::string& name, bool read_only, int* file_no);
int StoreCreateData(const std::string& name, int* file_no);

// Opens or creates the index that belongs to data file `data_no`. For a
// member the name is "<superfile>!<member>" of the same superfile; for a
// plain data file the file-name part of `name` names the index inside it.
// The index is read-only when its data file is. key_length is 1 to 255.
int StoreOpenIndex(int data_no, const std::string& name, int* file_no);
int StoreCreateIndex(int data_no, const std::string& name, int key_length, int* file_no);

// Closes any file number (a superfile after its members). Closing an unknown
// number answers kStoreNotOpen.
int StoreClose(int file_no);
// Drops the read snapshot of the file's environment (any file number); the
// next read takes a new one.
int StoreEndRead(int file_no);

// Resources of a data file. A resource record starts with a 4-byte
// little-endian id, 4 bytes, and a NUL-terminated name; the id and the name
// identify it, the whole record is stored. Add stores or replaces; Update
// replaces an existing one (kStoreNoResource otherwise). Get takes a record
// whose first fields are the id, 4 bytes and the name, and fills *record with
// the whole stored record.
int StoreAddResource(int data_no, std::string_view record);
int StoreUpdateResource(int data_no, std::string_view record);
int StoreGetResource(int data_no, std::string_view request, std::string* record);

// The key length of an open index.
int StoreKeyLength(int index_no, int* key_length);

// Number of keys of an index.
int StoreEntryCount(int index_no, uint64_t* count);

// The key at `percent` (0-100) of the index order: the key at position
// percent * count / 100 (the last key for 100). kStoreNoKey when empty.
int StoreKeyAtPercentage(int index_no, int percent, char* key_out);

// Searches the index for `target` (key_length bytes; unused by kFirst and
// kLast). On success *address receives the found record's address and
// key_out (key_length bytes) its key; kStoreNoKey when none. kGreater and
// kLess are steps: they read the live snapshot without looking for other
// processes' commits, so that a walk sees one state throughout.
int StoreFindKey(int index_no, StoreSearch search, const char* target, char* key_out,
                 uint32_t* address);

// Which way StoreFindKeys reads on from the entry found.
enum class StoreDirection { kForward, kBackward };

// Index entries with their records, copied out by StoreFindKeys. The buffers
// keep their capacity from one use to the next.
class StoreEntries {
  public:
    size_t size() const { return entries_.size(); }
    // Entry i's key (the index's key length), address and record bytes;
    // valid until the next StoreFindKeys into this object.
    const char* key(size_t i) const { return bytes_.data() + entries_[i].offset; }
    size_t key_length() const { return key_length_; }
    uint32_t address(size_t i) const { return entries_[i].address; }
    const char* record_data(size_t i) const { return key(i) + key_length_ + 4; }
    uint32_t record_length(size_t i) const { return entries_[i].record_length; }
    std::string_view record(size_t i) const { return {record_data(i), record_length(i)}; }
    void Clear() {
        entries_.clear();
        used_ = 0;
    }

  private:
    friend int StoreFindKeys(int, StoreSearch, const char*, int, StoreDirection, StoreEntries*);
    struct Entry {
        uint32_t address;
        uint32_t record_length;
        size_t offset;
    };
    // Copies an index entry as LMDB returned it (key_length_ bytes of key,
    // then the address and the record).
    void Add(const MDB_val& key, const MDB_val& value, uint32_t address);

    size_t key_length_ = 0;
    std::vector<Entry> entries_;
    // The entries' keys and index values, one after the other; used_ bytes
    // are in use.
    std::vector<char> bytes_;
    size_t used_ = 0;
};

// Searches as StoreFindKey and copies the entry found with its record into
// *out (emptied first), then up to count - 1 of the entries that follow it
// (kForward) or precede it (kBackward), from the same snapshot: a walk reads
// several entries a call. The index's cursor is left on the last entry
// copied. While StoreSnapshotEpoch() answers what it answered after the
// call, the copies are what StoreFindKey and StoreReadRecord would find.
int StoreFindKeys(int index_no, StoreSearch search, const char* target, int count,
                  StoreDirection direction, StoreEntries* out);

// A process-wide count that changes whenever a read snapshot of any file is
// renewed, dropped, or made stale by a commit of this process. Cheap (one
// atomic load); any thread.
inline uint64_t StoreSnapshotEpoch();

// Reads the record at `address` of data file `data_no`. `reserve` receives the
// record length and returns a buffer of at least that many bytes, or null
// (kStoreNoMemory). The record is copied there; *length receives its length.
template <typename Reserve>
int StoreReadRecord(int data_no, uint32_t address, Reserve&& reserve, uint32_t* length);

// Stores `record` under `key` in data file `data_no` and its index: when the
// key exists its old record goes, in the same transaction. *address receives
// the new record's address. Locks on the old record are dropped.
int StoreWriteRecord(int data_no, int index_no, const char* key, const void* record,
                     uint32_t length, uint32_t* address);

// Deletes the record at `address` and its key `key` (which must name that
// address: kStoreNoKey otherwise), in one transaction; locks on the record
// are dropped.
int StoreDeleteRecord(int data_no, int index_no, const char* key, uint32_t address);

// A record for StoreReplaceRecords: its index key (the index's key length)
// and its bytes.
struct StoreRecord {
    std::string key;
    std::string record;
};

// Replaces the whole content of data file `data_no` and its index with
// `records` (kStoreKeyExists, nothing changed, when two share a key) and, when `resource` is not
// empty, stores that resource as StoreAddResource does, in one transaction: a failure or a crash
// leaves the old content whole. Records get new addresses; the old records' locks are dropped.
int StoreReplaceRecords(int data_no, int index_no, const std::vector<StoreRecord>& records,
                        std::string_view resource);

// Record locks of data file `data_no` held by `owner`. kLock: kStoreLocked
// when another owner holds the record (locking again is no error); kFree:
// kStoreNotLocked when the owner does not hold it; kFreeAll frees every
// record lock of the owner on the file (address ignored); kHeld changes
// nothing and answers kStoreOk when the owner holds the record's lock,
// kStoreNotLocked when it does not.
int StoreLockRecord(int data_no, const void* owner, StoreLockMode mode, uint32_t address);

// The whole-file lock of data file `data_no`: kStoreLocked when another owner
// holds it; locking again by the owner is no error. Unlock answers
// kStoreNotLocked when the owner does not hold it.
int StoreLockFile(int data_no, const void* owner);
int StoreUnlockFile(int data_no, const void* owner);

// Test support: the map size of environments opened from now on (bytes).
void StoreSetInitialMapSize(size_t bytes);
// Test support: the n-th write transaction from now (any file) fails with
// kStoreWriteFailed before it changes anything, as a crash before it would
// leave the file; 0 fails none. Answers how many writes the failure armed
// before was still waiting for (0: it came, or none was armed).
int StoreFailWrite(int n);

namespace store_detail {
extern std::atomic<uint64_t> g_snapshot_epoch;
using ReserveFn = void* (*)(void* context, uint32_t length);
int ReadRecord(int data_no, uint32_t address, ReserveFn reserve, void* context, uint32_t* length);
}  // namespace store_detail

inline uint64_t StoreSnapshotEpoch() {
    return store_detail::g_snapshot_epoch.load(std::memory_order_acquire);
}

template <typename Reserve>
int StoreReadRecord(int data_no, uint32_t address, Reserve&& reserve, uint32_t* length) {
    auto thunk = [](void* context, uint32_t n) -> void* {
        return (*static_cast<std::remove_reference_t<Reserve>*>(context))(n);
    };
    return store_detail::ReadRecord(data_no, address, thunk, &reserve, length);
}

}  // namespace platform
