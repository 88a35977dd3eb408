// CXFileUnbuffered: a binary disk stream; every transfer is one system call.
//
// Text type 0 only (the disk file space refuses other types). Seeks and the
// position are the file description's own. SeekFromEnd(n) moves to size - n.
//
// Region locks are open-file-description locks (F_OFD_SETLK), taken without
// waiting: two streams on one file conflict even inside one process, and a
// stream's locks go with its file descriptor. A read-only stream takes read
// locks (the system grants a write lock only on a writable descriptor), so
// they conflict with writers' locks but not with each other. Lock ids index
// a table; a released id is reused by the next lock.
//
// One stream is used by one thread at a time.
#pragma once

#include <cstdint>
#include <vector>

#include "mt/libraries/mtbase/streams/xfile_rep.h"

namespace MTBase {

class CXFileUnbuffered : public CXFileRep {
  public:
    // Takes ownership of `fd`, an open descriptor (read-only or read-write
    // as `readOnly` says); the stream closes it.
    CXFileUnbuffered(const CStr& name, int fd, bool readOnly);
    ~CXFileUnbuffered() override;

    void SeekFromStart(int32_t position) override;
    int32_t SeekFromEnd(int32_t offset) override;
    void SeekFromCurrent(int32_t offset) override;
    int32_t GetPosition() override;
    // The low 32 bits of the file's size.
    int32_t GetSize() override;
    uint32_t ReadBlock(void* buffer, uint32_t count) override;
    uint32_t WriteBlock(const void* buffer, uint32_t count) override;
    // A value above 255 is refused (kXFileEnd).
    uint32_t PutByte(uint32_t value) override;
    void Flush() override;
    bool AtEnd() override;
    bool IsUnbuffered() override;
    // Locks [offset, offset + length) without waiting; returns the lock id.
    // A refusal (held elsewhere, overlapping a lock this stream holds, or an
    // empty or negative range) throws
    // CMTUnloggedException 11001 "Error returned for lock file : " + name.
    int32_t LockRegion(int32_t offset, int32_t length) override;
    // Unknown, negative or released ids are ignored.
    void UnlockRegion(int32_t lockId) override;
    // Sets the file's end; the position is kept.
    void Truncate(int32_t size) override;

  private:
    int64_t Seek(int64_t offset, int whence);
    bool SetLock(short type, int32_t offset, int32_t length);
    bool OverlapsHeldLock(int32_t offset, int32_t length) const;

    int m_fd;
    std::vector<int32_t> m_lockOffsets;
    std::vector<int32_t> m_lockLengths;
    std::vector<int32_t> m_lockActive;
    bool m_readOnly;
};

}  // namespace MTBase
