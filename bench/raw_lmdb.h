// The raw reference of the store benchmarks: LMDB as a plain user drives it.
// One unnamed database in a file of its own, written in one transaction;
// each read runs in one read transaction, renewed before it and reset after.
#pragma once

#include <lmdb.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace bench {

class RawLmdb {
  public:
    // Creates the file `path` and stores what fill(put) puts: put(key,
    // value), both std::string_view.
    template <typename Fill>
    RawLmdb(const std::string& path, Fill&& fill) {
        mdb_env_create(&env_);
        mdb_env_set_mapsize(env_, size_t{1} << 30);
        mdb_env_open(env_, path.c_str(), MDB_NOSUBDIR | MDB_NOTLS, 0644);
        MDB_txn* write;
        mdb_txn_begin(env_, nullptr, 0, &write);
        mdb_dbi_open(write, nullptr, 0, &dbi_);
        fill([&](std::string_view key, std::string_view value) {
            MDB_val k{key.size(), const_cast<char*>(key.data())};
            MDB_val v{value.size(), const_cast<char*>(value.data())};
            mdb_put(write, dbi_, &k, &v, 0);
        });
        mdb_txn_commit(write);
        mdb_txn_begin(env_, nullptr, MDB_RDONLY, &read_);
        mdb_txn_reset(read_);
    }
    ~RawLmdb() {
        mdb_txn_abort(read_);
        mdb_env_close(env_);
    }
    RawLmdb(const RawLmdb&) = delete;
    RawLmdb& operator=(const RawLmdb&) = delete;

    // Runs read(txn, dbi) in the renewed read transaction.
    template <typename Reader>
    void Read(Reader&& read) {
        mdb_txn_renew(read_);
        read(read_, dbi_);
        mdb_txn_reset(read_);
    }

  private:
    MDB_env* env_ = nullptr;
    MDB_dbi dbi_ = 0;
    MDB_txn* read_ = nullptr;
};

}  // namespace bench
