// One open LMDB environment of the keyed store (internal to keyed_store.cpp).
//
// An environment file is opened once per process, whatever number of store
// files refer to it (LMDB must not open one environment twice in a process:
// closing one handle would drop the other's locks). StoreEnv::Open returns the
// shared instance.
//
// Reads share one cached read transaction, renewed whenever the environment
// holds a newer commit (of this or another process) or a database was opened
// since; `generation` counts renewals so that cursors bound to the
// transaction know when they must be renewed. Writes run a body in a fresh
// write transaction; when the map is full the transaction is dropped, the map
// grows and the body runs again.
//
// A read-write open holds an open-file-description write lock on the
// environment file for as long as the environment is open: a second process's
// read-write open fails with kStoreFileBusy; the kernel drops the lock when
// the process dies. Until its first write transaction it maps the file as
// LMDB's read-only environment does, which costs no writer's page lists (a
// few megabytes each, at opening and again at closing): most files opened
// for writing are only read. The first write reopens it for writing and
// opens its named databases again under the same handles, in the order they
// were first opened; the read snapshot and the cursors bound to it are then
// renewed like after a commit.
//
// A read-only open uses LMDB's lock file, through which readers and a writer
// of other processes coexist. When this process may not write the lock file
// (EACCES: an installed file of another user in a folder it cannot write),
// the environment is opened with MDB_NOLOCK under an open-file-description
// read lock on the same byte: it excludes the writer's lock, so a writer's
// open fails while such a reader is open, and such an open fails with
// kStoreFileBusy while a writer holds the file.
//
// Not thread-safe: callers serialise all use (keyed_store.cpp holds its one
// mutex around every store call).
#pragma once

#include <lmdb.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class StoreEnv {
  public:
    // The body's result meaning "the map is full": abort, grow, run again.
    static constexpr int kMapFull = -1;

    ~StoreEnv();
    StoreEnv(const StoreEnv&) = delete;
    StoreEnv& operator=(const StoreEnv&) = delete;

    // Opens the environment file at `path` (a store result code on failure).
    // A read-write open of an environment this process opened read-only
    // answers kStoreFileBusy.
    static int Open(const std::string& path, bool read_only, std::shared_ptr<StoreEnv>* out);
    // The environment of `path` when this process has it open, else null.
    static std::shared_ptr<StoreEnv> FindOpen(const std::string& path);
    // Creates a new, empty environment file; kStoreFileExists when a file of
    // that name exists.
    static int Create(const std::string& path, std::shared_ptr<StoreEnv>* out);

    // Sets the map size of environments opened later.
    static void SetInitialMapSize(size_t bytes);

    bool read_only() const { return read_only_; }
    MDB_env* env() const { return env_; }
    uint64_t generation() const { return generation_; }
    // Counts the LMDB environments behind this object: a cursor opened
    // under an earlier one must be closed, not renewed.
    uint64_t openings() const { return openings_; }

    // The current read transaction (valid until the next call of Write,
    // EndRead or ReadTxn that renews it). A new snapshot is taken when there
    // is none, after this process committed, and, with check_others, when
    // another process committed since the snapshot was taken.
    int ReadTxn(MDB_txn** txn, bool check_others = true);
    // Whether the snapshot of `generation` is still the live one (no commit
    // of this process since).
    bool Holds(uint64_t generation) const {
        return read_live_ && !stale_ && generation == generation_;
    }
    // Drops the snapshot, so that an idle process pins no pages.
    void EndRead();
    // Renewing, dropping or making stale a snapshot of any environment
    // bumps the process-wide StoreSnapshotEpoch(): bytes copied from a
    // snapshot are what a read would find now while it is unchanged.

    // Runs `body(txn)` in one write transaction and commits it. The body
    // answers 0, a store result code, or kMapFull; it may run more than once.
    template <typename Body>
    int Write(Body&& body);

    // Opens the named database `name` of the environment. With `create` a
    // missing database is made and an existing one answers kStoreFileExists;
    // without it a missing one answers kStoreNoSuchFile.
    int OpenDatabase(const std::string& name, bool create, MDB_dbi* dbi);

    // Maps an LMDB or errno result onto a store result code (kMapFull for a
    // full map).
    static int MapResult(int rc);

  private:
    StoreEnv() = default;
    static int OpenFile(const std::string& path, bool read_only, bool create,
                        std::shared_ptr<StoreEnv>* out);
    // Makes env_ (closing an earlier one) and opens the file with `flags`;
    // an LMDB or errno result.
    int OpenLmdb(const std::string& path, unsigned flags);
    // OpenLmdb of path_, then the databases opened before under the same
    // handles; an LMDB or errno result.
    int Reopen(unsigned flags);
    int BeginWrite(MDB_txn** txn);
    // Reopens an environment opened for writing but mapped read-only so far
    // (a store result code).
    int BecomeWritable();
    int Grow();
    int Commit(MDB_txn* txn);
    void MarkStale();

    MDB_env* env_ = nullptr;
    bool read_only_ = false;
    // Opened for writing and still mapped read-only.
    bool write_deferred_ = false;
    std::string path_;
    // The named databases opened, in the order their handles were given.
    std::vector<std::pair<MDB_dbi, std::string>> databases_;
    uint64_t openings_ = 0;
    int lock_fd_ = -1;
    dev_t dev_ = 0;
    ino_t ino_ = 0;
    size_t map_size_ = 0;
    MDB_txn* read_txn_ = nullptr;
    bool read_live_ = false;
    bool stale_ = true;
    uint64_t generation_ = 0;
};

template <typename Body>
int StoreEnv::Write(Body&& body) {
    for (;;) {
        MDB_txn* txn = nullptr;
        int rc = BeginWrite(&txn);
        if (rc != 0) return rc;
        rc = body(txn);
        if (rc == 0)
            rc = Commit(txn);
        else
            mdb_txn_abort(txn);
        if (rc != kMapFull) return rc;
        rc = Grow();
        if (rc != 0) return rc;
    }
}

}  // namespace platform
