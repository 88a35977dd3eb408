#include "platform/keyed_store_env.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <map>
#include <utility>

#include "platform/disk_path.h"
#include "platform/keyed_store.h"

namespace platform {

// Bumped whenever any snapshot of the process is renewed, dropped or made
// stale (StoreSnapshotEpoch).
std::atomic<uint64_t> store_detail::g_snapshot_epoch{0};
using store_detail::g_snapshot_epoch;

void StoreEnv::MarkStale() {
    stale_ = true;
    g_snapshot_epoch.fetch_add(1, std::memory_order_release);
}
namespace {

// Generous: the file grows only with its content, the map is address space.
size_t g_initial_map_size = size_t{256} << 20;
constexpr size_t kMaxMapSize = size_t{64} << 30;
constexpr unsigned kMaxDatabases = 256;

// Environments open in this process, by file identity.
std::map<std::pair<dev_t, ino_t>, std::weak_ptr<StoreEnv>>& Registry() {
    static auto* registry = new std::map<std::pair<dev_t, ino_t>, std::weak_ptr<StoreEnv>>;
    return *registry;
}

// Takes the writer's lock (F_WRLCK) or a lock-file-less reader's lock
// (F_RDLCK) on the first byte of an environment file; false when another
// open file description (another process) holds a lock that excludes it.
bool LockEnvFile(int fd, short type) {
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 1;
    return fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

}  // namespace

void StoreEnv::SetInitialMapSize(size_t bytes) {
    g_initial_map_size = bytes;
}

int StoreEnv::MapResult(int rc) {
    switch (rc) {
        case MDB_SUCCESS:
            return kStoreOk;
        case MDB_MAP_FULL:
            return kMapFull;
        case MDB_KEYEXIST:
            return kStoreKeyExists;
        case MDB_NOTFOUND:
            return kStoreNoKey;
        case MDB_INVALID:
        case MDB_VERSION_MISMATCH:
        case MDB_CORRUPTED:
        case MDB_PAGE_NOTFOUND:
        case MDB_INCOMPATIBLE:
        case MDB_BAD_VALSIZE:
            return kStoreBadFile;
        case MDB_DBS_FULL:
        case MDB_BAD_DBI:
            return kStoreBadName;
        case ENOENT:
            return kStoreNoSuchFile;
        case EACCES:
        case EPERM:
        case EROFS:
            return kStoreAccessDenied;
        case ENOMEM:
            return kStoreNoMemory;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return kStoreNoSpace;
        case EIO:
            return kStoreWriteFailed;
        default:
            return kStoreFailed;
    }
}

StoreEnv::~StoreEnv() {
    if (read_txn_ != nullptr) mdb_txn_abort(read_txn_);
    if (env_ != nullptr) mdb_env_close(env_);
    if (lock_fd_ >= 0) close(lock_fd_);
    auto& registry = Registry();
    auto it = registry.find({dev_, ino_});
    if (it != registry.end() && it->second.expired()) registry.erase(it);
}

std::shared_ptr<StoreEnv> StoreEnv::FindOpen(const std::string& path) {
    struct stat st;
    if (stat(ResolveDiskPath(path).c_str(), &st) != 0) return nullptr;
    auto it = Registry().find({st.st_dev, st.st_ino});
    return it == Registry().end() ? nullptr : it->second.lock();
}

int StoreEnv::Open(const std::string& path, bool read_only, std::shared_ptr<StoreEnv>* out) {
    return OpenFile(path, read_only, false, out);
}

int StoreEnv::Create(const std::string& path, std::shared_ptr<StoreEnv>* out) {
    return OpenFile(path, false, true, out);
}

int StoreEnv::OpenFile(const std::string& name, bool read_only, bool create,
                       std::shared_ptr<StoreEnv>* out) {
    // The file as it is spelt on disk; a new file takes the name as given
    // unless one differing only in case exists (the create then fails).
    const std::string path = ResolveDiskPath(name);
    int fd = -1;
    struct stat st;
    if (create) {
        fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) return errno == EEXIST ? kStoreFileExists : kStoreCreateFailed;
        if (fstat(fd, &st) != 0) {
            close(fd);
            unlink(path.c_str());
            return kStoreCreateFailed;
        }
    } else {
        if (stat(path.c_str(), &st) != 0) {
            return errno == ENOENT || errno == ENOTDIR ? kStoreNoSuchFile : kStoreAccessDenied;
        }
        if (!S_ISREG(st.st_mode)) return kStoreBadFile;
        auto it = Registry().find({st.st_dev, st.st_ino});
        if (it != Registry().end()) {
            if (auto shared = it->second.lock()) {
                if (!read_only && shared->read_only_) return kStoreFileBusy;
                *out = std::move(shared);
                return kStoreOk;
            }
        }
        if (!read_only) {
            fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
            if (fd < 0) return MapResult(errno);
        }
    }

    std::shared_ptr<StoreEnv> env(new StoreEnv);
    env->read_only_ = read_only;
    env->lock_fd_ = fd;
    env->dev_ = st.st_dev;
    env->ino_ = st.st_ino;
    auto fail = [&](int result) {
        env.reset();
        if (create) {
            unlink(path.c_str());
            unlink((path + "-lock").c_str());
        }
        return result;
    };
    if (fd >= 0 && !LockEnvFile(fd, F_WRLCK)) return fail(kStoreFileBusy);

    env->path_ = path;
    const unsigned flags = MDB_NOSUBDIR | MDB_NOTLS | (read_only ? MDB_RDONLY : 0);
    // A file opened for writing is mapped read-only until its first write;
    // one LMDB does not open so is opened for writing at once, as before.
    env->write_deferred_ = !read_only && !create && env->OpenLmdb(path, flags | MDB_RDONLY) == 0;
    int rc = env->write_deferred_ ? 0 : env->OpenLmdb(path, flags);
    if (rc == EACCES && read_only) {
        // The lock file cannot be opened for writing or made (an installed
        // table in a folder of another user). Read without it, holding a
        // shared lock on the file that excludes every writer for as long as
        // the environment is open, so that no commit can reuse pages of a
        // snapshot read here. While a writer holds the file the open fails.
        fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return fail(MapResult(errno));
        env->lock_fd_ = fd;
        if (!LockEnvFile(fd, F_RDLCK)) return fail(kStoreFileBusy);
        rc = env->OpenLmdb(path, flags | MDB_NOLOCK);
    }
    if (rc != 0) {
        int result = MapResult(rc);
        if (result == kMapFull || result == kStoreFailed) result = kStoreBadFile;
        return fail(create ? kStoreCreateFailed : result);
    }
    MDB_envinfo info;
    mdb_env_info(env->env_, &info);
    env->map_size_ = info.me_mapsize;
    Registry()[{st.st_dev, st.st_ino}] = env;
    *out = std::move(env);
    return kStoreOk;
}

int StoreEnv::OpenLmdb(const std::string& path, unsigned flags) {
    if (env_ != nullptr) {
        mdb_env_close(env_);
        env_ = nullptr;
    }
    ++openings_;
    int rc = mdb_env_create(&env_);
    if (rc != 0) return rc;
    map_size_ = g_initial_map_size;
    mdb_env_set_maxdbs(env_, kMaxDatabases);
    mdb_env_set_mapsize(env_, map_size_);
    return mdb_env_open(env_, path.c_str(), flags, 0644);
}

int StoreEnv::Reopen(unsigned flags) {
    int rc = OpenLmdb(path_, flags);
    if (rc != 0) return rc;
    MDB_envinfo info;
    mdb_env_info(env_, &info);
    map_size_ = info.me_mapsize;
    MDB_txn* txn = nullptr;
    rc = mdb_txn_begin(env_, nullptr, MDB_RDONLY, &txn);
    if (rc != 0) return rc;
    for (const auto& [dbi, name] : databases_) {
        MDB_dbi again = 0;
        rc = mdb_dbi_open(txn, name.c_str(), 0, &again);
        if (rc == 0 && again != dbi) rc = MDB_BAD_DBI;
        if (rc != 0) {
            mdb_txn_abort(txn);
            return rc;
        }
    }
    return mdb_txn_commit(txn);
}

int StoreEnv::BecomeWritable() {
    EndRead();
    if (read_txn_ != nullptr) {
        mdb_txn_abort(read_txn_);
        read_txn_ = nullptr;
    }
    MarkStale();
    const unsigned flags = MDB_NOSUBDIR | MDB_NOTLS;
    int rc = Reopen(flags);
    if (rc != 0) {
        // Readable as before; the write fails.
        Reopen(flags | MDB_RDONLY);
        const int result = MapResult(rc);
        return result == kMapFull ? kStoreFailed : result;
    }
    write_deferred_ = false;
    return kStoreOk;
}

void StoreEnv::EndRead() {
    if (read_live_) {
        mdb_txn_reset(read_txn_);
        read_live_ = false;
        g_snapshot_epoch.fetch_add(1, std::memory_order_release);
    }
}

int StoreEnv::ReadTxn(MDB_txn** txn, bool check_others) {
    if (read_live_ && !stale_ && !check_others) {
        *txn = read_txn_;
        return kStoreOk;
    }
    if (read_live_ && !stale_) {
        MDB_envinfo info;
        mdb_env_info(env_, &info);
        if (info.me_last_txnid == mdb_txn_id(read_txn_)) {
            *txn = read_txn_;
            return kStoreOk;
        }
    }
    EndRead();
    for (int attempt = 0;; ++attempt) {
        int rc = read_txn_ == nullptr ? mdb_txn_begin(env_, nullptr, MDB_RDONLY, &read_txn_)
                                      : mdb_txn_renew(read_txn_);
        if (rc == MDB_MAP_RESIZED && attempt == 0) {
            // Another process grew the map: adopt its size and try again.
            mdb_env_set_mapsize(env_, 0);
            continue;
        }
        if (rc != 0) return MapResult(rc) == kMapFull ? kStoreFailed : MapResult(rc);
        break;
    }
    read_live_ = true;
    stale_ = false;
    ++generation_;
    g_snapshot_epoch.fetch_add(1, std::memory_order_release);
    *txn = read_txn_;
    return kStoreOk;
}

namespace {
// Write transactions still to begin before the one StoreFailWrite fails
// (0: none is failed).
std::atomic<int> g_writes_before_failure{0};
}  // namespace

int StoreFailWrite(int n) {
    return g_writes_before_failure.exchange(n);
}

int StoreEnv::BeginWrite(MDB_txn** txn) {
    if (read_only_) return kStoreReadOnly;
    int pending = g_writes_before_failure.load(std::memory_order_relaxed);
    while (pending > 0 && !g_writes_before_failure.compare_exchange_weak(pending, pending - 1)) {
    }
    if (pending == 1) return kStoreWriteFailed;
    if (write_deferred_) {
        const int result = BecomeWritable();
        if (result != kStoreOk) return result;
    }
    int rc = mdb_txn_begin(env_, nullptr, 0, txn);
    if (rc == MDB_MAP_RESIZED) {
        EndRead();
        mdb_env_set_mapsize(env_, 0);
        rc = mdb_txn_begin(env_, nullptr, 0, txn);
    }
    if (rc == 0) return kStoreOk;
    int result = MapResult(rc);
    return result == kMapFull ? kStoreFailed : result;
}

int StoreEnv::Commit(MDB_txn* txn) {
    int rc = mdb_txn_commit(txn);
    if (rc == 0) MarkStale();
    return MapResult(rc);
}

int StoreEnv::Grow() {
    if (map_size_ >= kMaxMapSize) return kStoreNoSpace;
    // The map may change only while no transaction of this process is open.
    EndRead();
    size_t size = map_size_ * 2;
    if (size > kMaxMapSize) size = kMaxMapSize;
    int rc = mdb_env_set_mapsize(env_, size);
    if (rc != 0) return MapResult(rc);
    map_size_ = size;
    MarkStale();
    return kStoreOk;
}

int StoreEnv::OpenDatabase(const std::string& name, bool create, MDB_dbi* dbi) {
    auto find = [&](MDB_txn* txn) {
        int rc = mdb_dbi_open(txn, name.c_str(), 0, dbi);
        return rc == MDB_NOTFOUND ? kStoreNoSuchFile : MapResult(rc);
    };
    int result;
    if (create) {
        result = Write([&](MDB_txn* txn) {
            int rc = find(txn);
            if (rc == kStoreOk) return static_cast<int>(kStoreFileExists);
            if (rc != kStoreNoSuchFile) return rc;
            return MapResult(mdb_dbi_open(txn, name.c_str(), MDB_CREATE, dbi));
        });
    } else {
        MDB_txn* txn = nullptr;
        int rc = mdb_txn_begin(env_, nullptr, MDB_RDONLY, &txn);
        if (rc != 0) return MapResult(rc) == kMapFull ? kStoreFailed : MapResult(rc);
        result = find(txn);
        if (result == kStoreOk) {
            result = MapResult(mdb_txn_commit(txn));
        } else {
            mdb_txn_abort(txn);
        }
    }
    if (result == kStoreOk &&
        std::none_of(databases_.begin(), databases_.end(),
                     [&](const auto& known) { return known.first == *dbi; })) {
        databases_.emplace_back(*dbi, name);
    }
    // A read transaction begun before the database was opened cannot use it.
    MarkStale();
    return result;
}

}  // namespace platform
