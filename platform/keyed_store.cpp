// The keyed store's file table, operations and lock table. The on-disk layout
// is described in keyed_store.h.
#include "platform/keyed_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <tuple>
#include <vector>

#include "platform/disk_path.h"
#include "platform/keyed_store_env.h"

namespace platform {
namespace {

constexpr int kMaxFiles = 32767;
constexpr size_t kMaxMemberName = 200;
constexpr int kMaxKeyLength = 255;

constexpr char kTagRecord = 'R';
constexpr char kTagResource = 'P';
constexpr char kTagNextAddress = 'N';
constexpr char kTagKeyLength = 'K';

enum class Kind { kSuperfile, kData, kIndex };

struct File {
    Kind kind;
    std::shared_ptr<StoreEnv> env;
    bool read_only = false;
    MDB_dbi dbi = 0;
    std::string db_name;
    int data_no = -1;   // index: its data file
    int index_no = -1;  // data: the index opened with it last
    int key_length = 0;
    // Index: a cursor in the environment's read transaction, kept on the last
    // key found so that neighbouring searches and the following record read
    // need no new search. While cursor_address is not 0, cursor_key and
    // cursor_value are the cursor's entry as LMDB returned it: they point
    // into the read transaction's snapshot and stay valid until it is
    // renewed, which sets cursor_address to 0 (IndexCursor).
    MDB_cursor* cursor = nullptr;
    uint64_t cursor_generation = 0;
    uint64_t cursor_opening = 0;  // the environment's openings() the cursor belongs to
    uint32_t cursor_address = 0;
    MDB_val cursor_key{};
    MDB_val cursor_value{};

    ~File() {
        if (cursor != nullptr) mdb_cursor_close(cursor);
    }
};

struct State {
    std::mutex mutex;
    std::vector<std::unique_ptr<File>> files;
    // Lock table: file locks by (environment, data database), record locks
    // by (environment, data database, address); the value is the owner.
    std::map<std::pair<const StoreEnv*, MDB_dbi>, const void*> file_locks;
    std::map<std::tuple<const StoreEnv*, MDB_dbi, uint32_t>, const void*> record_locks;
};

State& TheState() {
    static auto* state = new State;
    return *state;
}

// --- names ---------------------------------------------------------------

std::string NormalisePath(const std::string& path) {
    std::string out = path;
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

bool IsPlainName(std::string_view name) {
    if (name.empty() || name.size() > kMaxMemberName || name == "." || name == "..") return false;
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' ||
            c == '!') {
            return false;
        }
    }
    return true;
}

// Splits "<superfile>!<member>"; false for a plain file name.
bool SplitMember(const std::string& name, std::string* superfile, std::string* member) {
    size_t bang = name.rfind('!');
    if (bang == std::string::npos) return false;
    *superfile = NormalisePath(name.substr(0, bang));
    *member = name.substr(bang + 1);
    return true;
}

std::string FileNamePart(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// --- file table ----------------------------------------------------------

File* Lookup(int no, Kind kind) {
    auto& files = TheState().files;
    if (no < 0 || static_cast<size_t>(no) >= files.size() || !files[no]) return nullptr;
    File* f = files[no].get();
    return f->kind == kind ? f : nullptr;
}

int Register(std::unique_ptr<File> file, int* file_no) {
    auto& files = TheState().files;
    for (size_t i = 0; i < files.size(); ++i) {
        if (!files[i]) {
            files[i] = std::move(file);
            *file_no = static_cast<int>(i);
            return kStoreOk;
        }
    }
    if (files.size() >= kMaxFiles) return kStoreTooManyFiles;
    files.push_back(std::move(file));
    *file_no = static_cast<int>(files.size() - 1);
    return kStoreOk;
}

// The environment of the superfile at `path`, when it is open here.
std::shared_ptr<StoreEnv> OpenSuperfileEnv(const std::string& path) {
    std::shared_ptr<StoreEnv> env = StoreEnv::FindOpen(path);
    if (!env) return nullptr;
    for (auto& f : TheState().files) {
        if (f && f->kind == Kind::kSuperfile && f->env == env) return env;
    }
    return nullptr;
}

// --- byte helpers --------------------------------------------------------

void PutBigEndian32(char* out, uint32_t v) {
    out[0] = static_cast<char>(v >> 24);
    out[1] = static_cast<char>(v >> 16);
    out[2] = static_cast<char>(v >> 8);
    out[3] = static_cast<char>(v);
}

uint32_t GetLittleEndian32(const void* p) {
    const auto* b = static_cast<const unsigned char*>(p);
    return b[0] | (b[1] << 8) | (b[2] << 16) | (uint32_t{b[3]} << 24);
}

void PutLittleEndian32(void* p, uint32_t v) {
    auto* b = static_cast<unsigned char*>(p);
    b[0] = static_cast<unsigned char>(v);
    b[1] = static_cast<unsigned char>(v >> 8);
    b[2] = static_cast<unsigned char>(v >> 16);
    b[3] = static_cast<unsigned char>(v >> 24);
}

std::string RecordKey(uint32_t address) {
    std::string key(5, kTagRecord);
    PutBigEndian32(&key[1], address);
    return key;
}

MDB_val Val(const std::string& s) {
    return MDB_val{s.size(), const_cast<char*>(s.data())};
}

// The data-database key of a resource record or request: false when the
// record is too short or its name has no terminator.
bool ResourceKey(std::string_view record, std::string* key) {
    if (record.size() < 9) return false;
    size_t end = record.find('\0', 8);
    if (end == std::string_view::npos) return false;
    key->assign(1, kTagResource);
    key->resize(5);
    PutBigEndian32(&(*key)[1], GetLittleEndian32(record.data()));
    key->append(record.substr(8, end - 8));
    return true;
}

// --- locks ---------------------------------------------------------------

void DropRecordLocks(const File& data, uint32_t address) {
    TheState().record_locks.erase({data.env.get(), data.dbi, address});
}

void DropRecordLocksOf(const StoreEnv* env, MDB_dbi dbi) {
    auto& s = TheState();
    for (auto it = s.record_locks.begin(); it != s.record_locks.end();) {
        if (std::get<0>(it->first) == env && std::get<1>(it->first) == dbi) {
            it = s.record_locks.erase(it);
        } else {
            ++it;
        }
    }
}

void DropAllLocksOf(const StoreEnv* env, MDB_dbi dbi) {
    TheState().file_locks.erase({env, dbi});
    DropRecordLocksOf(env, dbi);
}

// --- index cursor ----------------------------------------------------------

// Whether the index's cursor stands on an entry of the live snapshot.
bool CursorLive(const File& index) {
    return index.cursor_address != 0 && index.env->Holds(index.cursor_generation);
}

// Binds the index's cursor to the current read transaction; check_others as
// StoreEnv::ReadTxn.
int IndexCursor(File& index, MDB_txn** txn, bool check_others = true) {
    int rc = index.env->ReadTxn(txn, check_others);
    if (rc != kStoreOk) return rc;
    if (index.cursor != nullptr && index.cursor_opening != index.env->openings()) {
        mdb_cursor_close(index.cursor);
        index.cursor = nullptr;
    }
    if (index.cursor == nullptr) {
        rc = mdb_cursor_open(*txn, index.dbi, &index.cursor);
        if (rc != 0) return StoreEnv::MapResult(rc);
        index.cursor_opening = index.env->openings();
    } else if (index.cursor_generation != index.env->generation()) {
        rc = mdb_cursor_renew(*txn, index.cursor);
        if (rc != 0) return StoreEnv::MapResult(rc);
    } else {
        return kStoreOk;
    }
    index.cursor_generation = index.env->generation();
    index.cursor_address = 0;
    return kStoreOk;
}

// Makes the entry LMDB returned the cursor's remembered entry; kStoreBadFile
// (and nothing remembered) when it is not a sound index entry.
int Remember(File& index, const MDB_val& key, const MDB_val& value) {
    if (key.mv_size != static_cast<size_t>(index.key_length) || value.mv_size < 4 ||
        value.mv_size - 4 > UINT32_MAX) {
        index.cursor_address = 0;
        return kStoreBadFile;
    }
    index.cursor_address = GetLittleEndian32(value.mv_data);
    index.cursor_key = key;
    index.cursor_value = value;
    return kStoreOk;
}

// Takes the key and address of the cursor's entry.
int TakeEntry(File& index, const MDB_val& key, const MDB_val& value, char* key_out,
              uint32_t* address) {
    int rc = Remember(index, key, value);
    if (rc != kStoreOk) return rc;
    std::memcpy(key_out, key.mv_data, key.mv_size);
    *address = index.cursor_address;
    return kStoreOk;
}

int OpenIndexFile(int data_no, const std::string& name, int key_length, bool create, int* file_no) {
    File* data = Lookup(data_no, Kind::kData);
    if (data == nullptr) return kStoreNotOpen;
    std::string superfile, member;
    if (!SplitMember(name, &superfile, &member)) member = FileNamePart(NormalisePath(name));
    if (!IsPlainName(member)) return kStoreBadName;
    if (member == data->db_name) return create ? kStoreFileExists : kStoreBadName;
    if (create && (key_length < 1 || key_length > kMaxKeyLength)) return kStoreBadName;
    if (create && data->read_only) return kStoreReadOnly;

    auto file = std::make_unique<File>();
    file->kind = Kind::kIndex;
    file->env = data->env;
    file->read_only = data->read_only;
    file->db_name = member;
    file->data_no = data_no;
    int rc = file->env->OpenDatabase(member, create, &file->dbi);
    if (rc != kStoreOk) return rc;

    std::string meta_key = std::string(1, kTagKeyLength) + member;
    if (create) {
        unsigned char length_bytes[2] = {static_cast<unsigned char>(key_length), 0};
        rc = file->env->Write([&](MDB_txn* txn) {
            MDB_val k = Val(meta_key);
            MDB_val v{2, length_bytes};
            return StoreEnv::MapResult(mdb_put(txn, data->dbi, &k, &v, 0));
        });
        if (rc != kStoreOk) return rc;
        file->key_length = key_length;
    } else {
        MDB_txn* txn;
        rc = file->env->ReadTxn(&txn);
        if (rc != kStoreOk) return rc;
        MDB_val k = Val(meta_key), v;
        rc = mdb_get(txn, data->dbi, &k, &v);
        if (rc != 0 || v.mv_size != 2) return kStoreBadFile;
        const auto* b = static_cast<const unsigned char*>(v.mv_data);
        file->key_length = b[0] | (b[1] << 8);
        if (file->key_length < 1 || file->key_length > kMaxKeyLength) return kStoreBadFile;
    }
    rc = Register(std::move(file), file_no);
    if (rc == kStoreOk) data->index_no = *file_no;
    return rc;
}

int OpenDataFile(const std::string& name, bool read_only, bool create, int* file_no) {
    auto file = std::make_unique<File>();
    file->kind = Kind::kData;
    file->read_only = read_only;
    std::string superfile, member;
    int rc;
    if (SplitMember(name, &superfile, &member)) {
        if (!IsPlainName(member)) return kStoreBadName;
        file->env = OpenSuperfileEnv(superfile);
        if (!file->env) return kStoreNoSuchFile;
        if (!read_only && file->env->read_only()) return create ? kStoreReadOnly : kStoreFileBusy;
        file->db_name = member;
        rc = file->env->OpenDatabase(member, create, &file->dbi);
        if (rc != kStoreOk) return rc;
    } else {
        std::string path = NormalisePath(name);
        file->db_name = FileNamePart(path);
        if (!IsPlainName(file->db_name)) return kStoreBadName;
        rc = create ? StoreEnv::Create(path, &file->env)
                    : StoreEnv::Open(path, read_only, &file->env);
        if (rc != kStoreOk) return rc;
        rc = file->env->OpenDatabase(file->db_name, create, &file->dbi);
        if (rc != kStoreOk) return rc == kStoreNoSuchFile ? kStoreBadFile : rc;
    }
    return Register(std::move(file), file_no);
}

}  // namespace

void StoreSetInitialMapSize(size_t bytes) {
    std::lock_guard lock(TheState().mutex);
    StoreEnv::SetInitialMapSize(bytes);
}

int StoreOpenSuperfile(const std::string& path, bool read_only, int* file_no) {
    std::lock_guard lock(TheState().mutex);
    auto file = std::make_unique<File>();
    file->kind = Kind::kSuperfile;
    file->read_only = read_only;
    int rc = StoreEnv::Open(NormalisePath(path), read_only, &file->env);
    if (rc != kStoreOk) return rc;
    return Register(std::move(file), file_no);
}

int StoreCreateSuperfile(const std::string& path, int* file_no) {
    std::lock_guard lock(TheState().mutex);
    auto file = std::make_unique<File>();
    file->kind = Kind::kSuperfile;
    int rc = StoreEnv::Create(NormalisePath(path), &file->env);
    if (rc != kStoreOk) return rc;
    return Register(std::move(file), file_no);
}

int StoreOpenData(const std::string& name, bool read_only, int* file_no) {
    std::lock_guard lock(TheState().mutex);
    return OpenDataFile(name, read_only, false, file_no);
}

int StoreCreateData(const std::string& name, int* file_no) {
    std::lock_guard lock(TheState().mutex);
    return OpenDataFile(name, false, true, file_no);
}

int StoreOpenIndex(int data_no, const std::string& name, int* file_no) {
    std::lock_guard lock(TheState().mutex);
    return OpenIndexFile(data_no, name, 0, false, file_no);
}

int StoreCreateIndex(int data_no, const std::string& name, int key_length, int* file_no) {
    std::lock_guard lock(TheState().mutex);
    return OpenIndexFile(data_no, name, key_length, true, file_no);
}

int StoreClose(int file_no) {
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    if (file_no < 0 || static_cast<size_t>(file_no) >= s.files.size() || !s.files[file_no]) {
        return kStoreNotOpen;
    }
    std::unique_ptr<File> file = std::move(s.files[file_no]);
    if (file->kind == Kind::kData) {
        bool shared = std::any_of(s.files.begin(), s.files.end(), [&](const auto& f) {
            return f && f->kind == Kind::kData && f->env == file->env && f->dbi == file->dbi;
        });
        if (!shared) DropAllLocksOf(file->env.get(), file->dbi);
    }
    return kStoreOk;
}

int StoreAddResource(int data_no, std::string_view record) {
    std::lock_guard lock(TheState().mutex);
    File* data = Lookup(data_no, Kind::kData);
    if (data == nullptr) return kStoreNotOpen;
    if (data->read_only) return kStoreReadOnly;
    std::string key;
    if (!ResourceKey(record, &key)) return kStoreBadName;
    return data->env->Write([&](MDB_txn* txn) {
        MDB_val k = Val(key);
        MDB_val v{record.size(), const_cast<char*>(record.data())};
        return StoreEnv::MapResult(mdb_put(txn, data->dbi, &k, &v, 0));
    });
}

int StoreUpdateResource(int data_no, std::string_view record) {
    std::lock_guard lock(TheState().mutex);
    File* data = Lookup(data_no, Kind::kData);
    if (data == nullptr) return kStoreNotOpen;
    if (data->read_only) return kStoreReadOnly;
    std::string key;
    if (!ResourceKey(record, &key)) return kStoreBadName;
    return data->env->Write([&](MDB_txn* txn) {
        MDB_val k = Val(key), old;
        int rc = mdb_get(txn, data->dbi, &k, &old);
        if (rc == MDB_NOTFOUND) return static_cast<int>(kStoreNoResource);
        if (rc != 0) return StoreEnv::MapResult(rc);
        MDB_val v{record.size(), const_cast<char*>(record.data())};
        return StoreEnv::MapResult(mdb_put(txn, data->dbi, &k, &v, 0));
    });
}

int StoreGetResource(int data_no, std::string_view request, std::string* record) {
    std::lock_guard lock(TheState().mutex);
    File* data = Lookup(data_no, Kind::kData);
    if (data == nullptr) return kStoreNotOpen;
    std::string key;
    if (!ResourceKey(request, &key)) return kStoreNoResource;
    MDB_txn* txn;
    int rc = data->env->ReadTxn(&txn);
    if (rc != kStoreOk) return rc;
    MDB_val k = Val(key), v;
    rc = mdb_get(txn, data->dbi, &k, &v);
    if (rc == MDB_NOTFOUND) return kStoreNoResource;
    if (rc != 0) return StoreEnv::MapResult(rc);
    record->assign(static_cast<const char*>(v.mv_data), v.mv_size);
    return kStoreOk;
}

int StoreKeyLength(int index_no, int* key_length) {
    std::lock_guard lock(TheState().mutex);
    File* index = Lookup(index_no, Kind::kIndex);
    if (index == nullptr) return kStoreNotOpen;
    *key_length = index->key_length;
    return kStoreOk;
}

int StoreEntryCount(int index_no, uint64_t* count) {
    std::lock_guard lock(TheState().mutex);
    File* index = Lookup(index_no, Kind::kIndex);
    if (index == nullptr) return kStoreNotOpen;
    MDB_txn* txn;
    int rc = index->env->ReadTxn(&txn);
    if (rc != kStoreOk) return rc;
    MDB_stat stat;
    rc = mdb_stat(txn, index->dbi, &stat);
    if (rc != 0) return StoreEnv::MapResult(rc);
    *count = stat.ms_entries;
    return kStoreOk;
}

int StoreKeyAtPercentage(int index_no, int percent, char* key_out) {
    std::lock_guard lock(TheState().mutex);
    File* index = Lookup(index_no, Kind::kIndex);
    if (index == nullptr) return kStoreNotOpen;
    MDB_txn* txn;
    int rc = IndexCursor(*index, &txn);
    if (rc != kStoreOk) return rc;
    MDB_stat stat;
    rc = mdb_stat(txn, index->dbi, &stat);
    if (rc != 0) return StoreEnv::MapResult(rc);
    if (stat.ms_entries == 0) return kStoreNoKey;
    uint64_t n = stat.ms_entries;
    uint64_t position = static_cast<uint64_t>(std::clamp(percent, 0, 100)) * n / 100;
    if (position >= n) position = n - 1;
    // LMDB keeps no ranks: walk from the nearer end.
    bool from_start = position < n - position;
    uint64_t steps = from_start ? position : n - 1 - position;
    MDB_val k, v;
    rc = mdb_cursor_get(index->cursor, &k, &v, from_start ? MDB_FIRST : MDB_LAST);
    for (uint64_t i = 0; rc == 0 && i < steps; ++i) {
        rc = mdb_cursor_get(index->cursor, &k, &v, from_start ? MDB_NEXT : MDB_PREV);
    }
    if (rc != 0) {
        index->cursor_address = 0;
        return StoreEnv::MapResult(rc);
    }
    uint32_t address;
    return TakeEntry(*index, k, v, key_out, &address);
}

namespace {

// Positions the index's cursor as StoreFindKey describes and remembers the
// entry found. Positioning searches first look for newer commits; steps
// (kGreater, kLess) stay in the live snapshot, and move the cursor by one
// entry when it stands on the target (a walk).
int FindEntry(File& index, StoreSearch search, const char* target) {
    const size_t n = static_cast<size_t>(index.key_length);
    const bool is_step = search == StoreSearch::kGreater || search == StoreSearch::kLess;
    const bool from_cursor =
        is_step && CursorLive(index) && std::memcmp(index.cursor_key.mv_data, target, n) == 0;
    MDB_txn* txn;
    int rc = IndexCursor(index, &txn, !is_step);
    if (rc != kStoreOk) return rc;
    MDB_cursor* cursor = index.cursor;
    MDB_val k{n, const_cast<char*>(target)}, v;
    auto at_target = [&] { return k.mv_size == n && std::memcmp(k.mv_data, target, n) == 0; };

    switch (search) {
        case StoreSearch::kExact:
            rc = mdb_cursor_get(cursor, &k, &v, MDB_SET_KEY);
            break;
        case StoreSearch::kGreaterOrEqual:
            rc = mdb_cursor_get(cursor, &k, &v, MDB_SET_RANGE);
            break;
        case StoreSearch::kGreater: {
            bool on_target = from_cursor;
            if (!on_target) {
                rc = mdb_cursor_get(cursor, &k, &v, MDB_SET_RANGE);
                on_target = rc == 0 && at_target();
            }
            if (on_target) rc = mdb_cursor_get(cursor, &k, &v, MDB_NEXT);
            break;
        }
        case StoreSearch::kLess:
        case StoreSearch::kLessOrEqual: {
            if (from_cursor) {
                rc = mdb_cursor_get(cursor, &k, &v, MDB_PREV);
                break;
            }
            rc = mdb_cursor_get(cursor, &k, &v, MDB_SET_RANGE);
            if (rc == MDB_NOTFOUND) {
                rc = mdb_cursor_get(cursor, &k, &v, MDB_LAST);
            } else if (rc == 0 && !(search == StoreSearch::kLessOrEqual && at_target())) {
                rc = mdb_cursor_get(cursor, &k, &v, MDB_PREV);
            }
            break;
        }
        case StoreSearch::kFirst:
            rc = mdb_cursor_get(cursor, &k, &v, MDB_FIRST);
            break;
        case StoreSearch::kLast:
            rc = mdb_cursor_get(cursor, &k, &v, MDB_LAST);
            break;
    }
    if (rc != 0) {
        index.cursor_address = 0;
        return StoreEnv::MapResult(rc);
    }
    return Remember(index, k, v);
}

}  // namespace

int StoreFindKey(int index_no, StoreSearch search, const char* target, char* key_out,
                 uint32_t* address) {
    std::lock_guard lock(TheState().mutex);
    File* index = Lookup(index_no, Kind::kIndex);
    if (index == nullptr) return kStoreNotOpen;
    int rc = FindEntry(*index, search, target);
    if (rc != kStoreOk) return rc;
    std::memcpy(key_out, index->cursor_key.mv_data, index->cursor_key.mv_size);
    *address = index->cursor_address;
    return kStoreOk;
}

// An entry is copied as its key and then its index value (the address and
// the record). LMDB mostly keeps a value right after its key: one copy then
// takes both.
[[gnu::always_inline]] inline void StoreEntries::Add(const MDB_val& key, const MDB_val& value,
                                                     uint32_t address) {
    const size_t end = used_ + key.mv_size + value.mv_size;
    if (end > bytes_.size()) bytes_.resize(std::max(end, 2 * bytes_.size()));
    entries_.push_back(Entry{address, static_cast<uint32_t>(value.mv_size - 4), used_});
    char* out = bytes_.data() + used_;
    const char* key_bytes = static_cast<const char*>(key.mv_data);
    if (key_bytes + key.mv_size == value.mv_data) {
        std::memcpy(out, key_bytes, key.mv_size + value.mv_size);
    } else {
        std::memcpy(out, key_bytes, key.mv_size);
        std::memcpy(out + key.mv_size, value.mv_data, value.mv_size);
    }
    used_ = end;
}

int StoreFindKeys(int index_no, StoreSearch search, const char* target, int count,
                  StoreDirection direction, StoreEntries* out) {
    out->Clear();
    std::lock_guard lock(TheState().mutex);
    File* index = Lookup(index_no, Kind::kIndex);
    if (index == nullptr) return kStoreNotOpen;
    out->key_length_ = static_cast<size_t>(index->key_length);
    int rc = FindEntry(*index, search, target);
    if (rc != kStoreOk) return rc;
    out->Add(index->cursor_key, index->cursor_value, index->cursor_address);
    const MDB_cursor_op step = direction == StoreDirection::kBackward ? MDB_PREV : MDB_NEXT;
    MDB_val k, v;
    for (int i = 1; i < count; ++i) {
        // The cursor stays on the last entry copied; the end of the index or
        // a damaged entry only ends the batch.
        if (mdb_cursor_get(index->cursor, &k, &v, step) != 0 ||
            Remember(*index, k, v) != kStoreOk) {
            index->cursor_address = 0;
            break;
        }
        out->Add(k, v, index->cursor_address);
    }
    return kStoreOk;
}

int store_detail::ReadRecord(int data_no, uint32_t address, ReserveFn reserve, void* context,
                             uint32_t* length) {
    std::lock_guard lock(TheState().mutex);
    File* data = Lookup(data_no, Kind::kData);
    if (data == nullptr) return kStoreNotOpen;
    File* index = Lookup(data->index_no, Kind::kIndex);
    if (index == nullptr || address == 0)
        return index == nullptr ? kStoreNotOpen : kStoreNoSuchRecord;
    // The record of the entry just found is read from the same snapshot.
    const bool found = CursorLive(*index) && index->cursor_address == address;
    MDB_txn* txn;
    int rc = IndexCursor(*index, &txn, !found);
    if (rc != kStoreOk) return rc;
    MDB_val k, v;
    if (index->cursor_address == address) {
        v = index->cursor_value;
        rc = 0;
    } else {
        std::string record_key = RecordKey(address);
        MDB_val rk = Val(record_key);
        rc = mdb_get(txn, data->dbi, &rk, &k);
        if (rc == 0) rc = mdb_get(txn, index->dbi, &k, &v);
    }
    if (rc == MDB_NOTFOUND) return kStoreNoSuchRecord;
    if (rc != 0) return StoreEnv::MapResult(rc);
    if (v.mv_size < 4 || GetLittleEndian32(v.mv_data) != address) return kStoreBadFile;
    if (v.mv_size - 4 > UINT32_MAX) return kStoreBadFile;
    uint32_t n = static_cast<uint32_t>(v.mv_size - 4);
    void* out = reserve(context, n);
    if (out == nullptr) return kStoreNoMemory;
    std::memcpy(out, static_cast<const char*>(v.mv_data) + 4, n);
    *length = n;
    return kStoreOk;
}

namespace {

// Puts `record` under `index_key` at the data file's next record address
// (*address), inside the caller's write transaction. A store result, or
// kMapFull.
int PutNewRecord(MDB_txn* txn, const File& data, const File& index, const std::string& index_key,
                 const void* record, uint32_t length, uint32_t* address) {
    const std::string next_key(1, kTagNextAddress);
    MDB_val nk = Val(next_key), nv;
    int r = mdb_get(txn, data.dbi, &nk, &nv);
    uint32_t new_address;
    if (r == 0 && nv.mv_size == 4) {
        new_address = GetLittleEndian32(nv.mv_data);
    } else if (r == MDB_NOTFOUND) {
        new_address = 1;
    } else {
        return r == 0 ? static_cast<int>(kStoreBadFile) : StoreEnv::MapResult(r);
    }
    if (new_address == 0) return static_cast<int>(kStoreNoSpace);  // addresses used up
    unsigned char next_bytes[4];
    PutLittleEndian32(next_bytes, new_address + 1);
    nv = MDB_val{4, next_bytes};
    r = mdb_put(txn, data.dbi, &nk, &nv, 0);
    if (r != 0) return StoreEnv::MapResult(r);

    MDB_val k = Val(index_key);
    MDB_val v{size_t{length} + 4, nullptr};
    r = mdb_put(txn, index.dbi, &k, &v, MDB_RESERVE);
    if (r != 0) return StoreEnv::MapResult(r);
    PutLittleEndian32(v.mv_data, new_address);
    if (length != 0) std::memcpy(static_cast<char*>(v.mv_data) + 4, record, length);

    std::string record_key = RecordKey(new_address);
    MDB_val rk = Val(record_key);
    k = Val(index_key);
    r = mdb_put(txn, data.dbi, &rk, &k, 0);
    if (r != 0) return StoreEnv::MapResult(r);
    *address = new_address;
    return kStoreOk;
}

}  // namespace

int StoreWriteRecord(int data_no, int index_no, const char* key, const void* record,
                     uint32_t length, uint32_t* address) {
    std::lock_guard lock(TheState().mutex);
    File* data = Lookup(data_no, Kind::kData);
    File* index = Lookup(index_no, Kind::kIndex);
    if (data == nullptr || index == nullptr || index->data_no != data_no) return kStoreNotOpen;
    if (data->read_only) return kStoreReadOnly;
    const std::string index_key(key, index->key_length);
    uint32_t old_address = 0;
    uint32_t new_address = 0;
    int rc = data->env->Write([&](MDB_txn* txn) {
        MDB_val k = Val(index_key), v;
        old_address = 0;
        int r = mdb_get(txn, index->dbi, &k, &v);
        if (r == 0) {
            if (v.mv_size < 4) return static_cast<int>(kStoreBadFile);
            old_address = GetLittleEndian32(v.mv_data);
            std::string old_key = RecordKey(old_address);
            MDB_val ok = Val(old_key);
            r = mdb_del(txn, data->dbi, &ok, nullptr);
            if (r != 0 && r != MDB_NOTFOUND) return StoreEnv::MapResult(r);
        } else if (r != MDB_NOTFOUND) {
            return StoreEnv::MapResult(r);
        }

        return PutNewRecord(txn, *data, *index, index_key, record, length, &new_address);
    });
    if (rc != kStoreOk) return rc;
    if (old_address != 0) DropRecordLocks(*data, old_address);
    *address = new_address;
    return kStoreOk;
}

int StoreReplaceRecords(int data_no, int index_no, const std::vector<StoreRecord>& records,
                        std::string_view resource) {
    std::lock_guard lock(TheState().mutex);
    File* data = Lookup(data_no, Kind::kData);
    File* index = Lookup(index_no, Kind::kIndex);
    if (data == nullptr || index == nullptr || index->data_no != data_no) return kStoreNotOpen;
    if (data->read_only) return kStoreReadOnly;
    const size_t key_length = static_cast<size_t>(index->key_length);
    std::set<std::string_view> keys;
    for (const StoreRecord& r : records) {
        if (r.key.size() != key_length || r.record.size() > UINT32_MAX) return kStoreBadName;
        if (!keys.insert(r.key).second) return kStoreKeyExists;
    }
    std::string resource_key;
    if (!resource.empty() && !ResourceKey(resource, &resource_key)) return kStoreBadName;
    int rc = data->env->Write([&](MDB_txn* txn) {
        int r = mdb_drop(txn, index->dbi, 0);
        if (r != 0) return StoreEnv::MapResult(r);
        // The record entries are the data keys that start with the record tag.
        const std::string first(1, kTagRecord);
        MDB_cursor* cursor;
        r = mdb_cursor_open(txn, data->dbi, &cursor);
        if (r != 0) return StoreEnv::MapResult(r);
        MDB_val k, v;
        for (;;) {
            k = Val(first);
            r = mdb_cursor_get(cursor, &k, &v, MDB_SET_RANGE);
            if (r != 0 || static_cast<const char*>(k.mv_data)[0] != kTagRecord) break;
            r = mdb_cursor_del(cursor, 0);
            if (r != 0) break;
        }
        mdb_cursor_close(cursor);
        if (r != 0 && r != MDB_NOTFOUND) return StoreEnv::MapResult(r);
        for (const StoreRecord& record : records) {
            uint32_t address;
            r = PutNewRecord(txn, *data, *index, record.key, record.record.data(),
                             static_cast<uint32_t>(record.record.size()), &address);
            if (r != kStoreOk) return r;
        }
        if (resource.empty()) return 0;
        k = Val(resource_key);
        v = MDB_val{resource.size(), const_cast<char*>(resource.data())};
        return StoreEnv::MapResult(mdb_put(txn, data->dbi, &k, &v, 0));
    });
    if (rc != kStoreOk) return rc;
    DropRecordLocksOf(data->env.get(), data->dbi);
    return kStoreOk;
}

int StoreDeleteRecord(int data_no, int index_no, const char* key, uint32_t address) {
    std::lock_guard lock(TheState().mutex);
    File* data = Lookup(data_no, Kind::kData);
    File* index = Lookup(index_no, Kind::kIndex);
    if (data == nullptr || index == nullptr || index->data_no != data_no) return kStoreNotOpen;
    if (data->read_only) return kStoreReadOnly;
    const std::string index_key(key, index->key_length);
    int rc = data->env->Write([&](MDB_txn* txn) {
        MDB_val k = Val(index_key), v;
        int r = mdb_get(txn, index->dbi, &k, &v);
        if (r != 0) return StoreEnv::MapResult(r);
        if (v.mv_size < 4 || GetLittleEndian32(v.mv_data) != address) {
            return static_cast<int>(kStoreNoKey);
        }
        r = mdb_del(txn, index->dbi, &k, nullptr);
        if (r != 0) return StoreEnv::MapResult(r);
        std::string record_key = RecordKey(address);
        MDB_val rk = Val(record_key);
        r = mdb_del(txn, data->dbi, &rk, nullptr);
        return r == MDB_NOTFOUND ? 0 : StoreEnv::MapResult(r);
    });
    if (rc == kStoreOk) DropRecordLocks(*data, address);
    return rc;
}

int StoreLockRecord(int data_no, const void* owner, StoreLockMode mode, uint32_t address) {
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    File* data = Lookup(data_no, Kind::kData);
    if (data == nullptr) return kStoreNotOpen;
    const StoreEnv* env = data->env.get();
    switch (mode) {
        case StoreLockMode::kLock: {
            auto [it, inserted] = s.record_locks.try_emplace({env, data->dbi, address}, owner);
            return inserted || it->second == owner ? kStoreOk : kStoreLocked;
        }
        case StoreLockMode::kFree:
        case StoreLockMode::kHeld: {
            auto it = s.record_locks.find({env, data->dbi, address});
            if (it == s.record_locks.end() || it->second != owner) return kStoreNotLocked;
            if (mode == StoreLockMode::kFree) s.record_locks.erase(it);
            return kStoreOk;
        }
        case StoreLockMode::kFreeAll:
            for (auto it = s.record_locks.begin(); it != s.record_locks.end();) {
                const auto& [e, dbi, a] = it->first;
                if (e == env && dbi == data->dbi && it->second == owner) {
                    it = s.record_locks.erase(it);
                } else {
                    ++it;
                }
            }
            return kStoreOk;
    }
    return kStoreFailed;
}

int StoreLockFile(int data_no, const void* owner) {
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    File* data = Lookup(data_no, Kind::kData);
    if (data == nullptr) return kStoreNotOpen;
    auto [it, inserted] = s.file_locks.try_emplace({data->env.get(), data->dbi}, owner);
    return inserted || it->second == owner ? kStoreOk : kStoreLocked;
}

int StoreUnlockFile(int data_no, const void* owner) {
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    File* data = Lookup(data_no, Kind::kData);
    if (data == nullptr) return kStoreNotOpen;
    auto it = s.file_locks.find({data->env.get(), data->dbi});
    if (it == s.file_locks.end() || it->second != owner) return kStoreNotLocked;
    s.file_locks.erase(it);
    return kStoreOk;
}

int StoreEndRead(int file_no) {
    std::lock_guard lock(TheState().mutex);
    auto& files = TheState().files;
    if (file_no < 0 || static_cast<size_t>(file_no) >= files.size() || !files[file_no]) {
        return kStoreNotOpen;
    }
    files[file_no]->env->EndRead();
    return kStoreOk;
}

int StoreListMembers(const std::string& path, std::vector<std::string>* members) {
    std::lock_guard lock(TheState().mutex);
    members->clear();
    const std::shared_ptr<StoreEnv> env = OpenSuperfileEnv(NormalisePath(path));
    if (!env) return kStoreNoSuchFile;
    MDB_txn* txn = nullptr;
    int rc = mdb_txn_begin(env->env(), nullptr, MDB_RDONLY, &txn);
    MDB_dbi main = 0;
    MDB_cursor* cursor = nullptr;
    if (rc == 0) rc = mdb_dbi_open(txn, nullptr, 0, &main);
    if (rc == 0) rc = mdb_cursor_open(txn, main, &cursor);
    MDB_val key;
    MDB_val value;
    for (int step = MDB_FIRST; rc == 0; step = MDB_NEXT) {
        rc = mdb_cursor_get(cursor, &key, &value, static_cast<MDB_cursor_op>(step));
        if (rc == 0) members->emplace_back(static_cast<const char*>(key.mv_data), key.mv_size);
    }
    if (cursor != nullptr) mdb_cursor_close(cursor);
    if (txn != nullptr) mdb_txn_abort(txn);
    return rc == MDB_NOTFOUND ? kStoreOk : StoreEnv::MapResult(rc);
}

namespace {

// Copies `length` bytes of `from` to `to` from their starts, in the kernel
// where it can.
bool CopyBytes(int from, int to, size_t length) {
    off_t in = 0;
    off_t out = 0;
    while (length > 0) {
        const ssize_t n = copy_file_range(from, &in, to, &out, length, 0);
        if (n > 0) {
            length -= static_cast<size_t>(n);
            continue;
        }
        if (n == 0 || (errno != EXDEV && errno != ENOSYS && errno != EINVAL)) return false;
        char buffer[1 << 16];
        const ssize_t got = pread(from, buffer, std::min(length, sizeof buffer), in);
        if (got <= 0 || pwrite(to, buffer, static_cast<size_t>(got), out) != got) return false;
        in += got;
        out += got;
        length -= static_cast<size_t>(got);
    }
    return true;
}

// The length of the committed part of the environment file `path` (its
// pages up to the last one in use), read under a read transaction of an
// environment opened read-only without the lock file; a store result code
// on failure. The file from that length on holds only unused pages.
int CommittedLength(const std::string& path, size_t* length) {
    MDB_env* env = nullptr;
    int rc = mdb_env_create(&env);
    if (rc == 0) {
        rc = mdb_env_open(env, path.c_str(), MDB_NOSUBDIR | MDB_RDONLY | MDB_NOLOCK | MDB_NOTLS, 0);
    }
    MDB_txn* txn = nullptr;
    if (rc == 0) rc = mdb_txn_begin(env, nullptr, MDB_RDONLY, &txn);
    if (rc == 0) {
        MDB_envinfo info;
        MDB_stat stat;
        mdb_env_info(env, &info);
        mdb_env_stat(env, &stat);
        *length = (info.me_last_pgno + 1) * stat.ms_psize;
        mdb_txn_abort(txn);
    }
    if (env != nullptr) mdb_env_close(env);
    if (rc == 0) return kStoreOk;
    const int result = StoreEnv::MapResult(rc);
    return result == StoreEnv::kMapFull || result == kStoreFailed ? kStoreBadFile : result;
}

}  // namespace

int StoreCopyFile(const std::string& source, const std::string& destination) {
    std::lock_guard lock(TheState().mutex);
    const std::string from = ResolveDiskPath(NormalisePath(source));
    const std::string to = NormalisePath(destination);
    struct stat st;
    if (stat(from.c_str(), &st) != 0) return StoreEnv::MapResult(errno);
    size_t length = 0;
    int rc = CommittedLength(from, &length);
    if (rc != kStoreOk) return rc;
    const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return StoreEnv::MapResult(errno);
    std::string temp = to + ".copy-XXXXXX";
    const int out = mkostemp(temp.data(), O_CLOEXEC);
    if (out < 0) {
        close(in);
        return kStoreCreateFailed;
    }
    fchmod(out, st.st_mode & 07777);
    if (!CopyBytes(in, out, std::min(length, static_cast<size_t>(st.st_size))) || fsync(out) != 0) {
        rc = kStoreWriteFailed;
    }
    close(in);
    if (close(out) != 0 && rc == kStoreOk) rc = kStoreWriteFailed;
    if (rc == kStoreOk && rename(temp.c_str(), to.c_str()) != 0) rc = kStoreWriteFailed;
    if (rc != kStoreOk) unlink(temp.c_str());
    return rc;
}

int StoreDeleteFile(const std::string& path) {
    std::lock_guard lock(TheState().mutex);
    const std::string file = ResolveDiskPath(NormalisePath(path));
    if (StoreEnv::FindOpen(file)) return kStoreFileBusy;
    const int rc = unlink(file.c_str()) == 0 ? kStoreOk : StoreEnv::MapResult(errno);
    unlink((file + "-lock").c_str());
    return rc;
}

}  // namespace platform
