// CXMemoryFile: a stream held in memory, in 4096-byte pages.
//
// Page i holds bytes 4096 * i .. 4096 * i + 4095; pages are allocated
// zero-filled when a write first reaches them and never move. The size is
// the highest position written, or what Truncate set; bytes at or past the
// size always read as zero once the size grows over them again.
//
// All seven text types translate (see xfile_rep.h). UTF-16 types (4-6) move
// whole units only: a block transfer at an odd position or with an odd count
// throws 11001 "A unicode file may only be read as aligned 2-byte.", a single
// transfer at an odd position 11001 "unicode files must be aligned". A text
// type above 6 makes reads and writes throw 10005 "Invalid CXFile".
//
// Every operation holds the stream's lock, so several threads may share one
// memory stream (and its one position). Made by the file-space registry's
// CreateMemoryFile and by Duplicate.
#pragma once

#include <cstdint>
#include <vector>

#include "mt/libraries/mtbase/lock.h"
#include "mt/libraries/mtbase/streams/xfile_rep.h"

namespace MTBase {

class CXMemoryFile : public CXFileRep {
  public:
    static constexpr int32_t kPageSize = 4096;

    CXMemoryFile(const CStr& name, int32_t textType);
    ~CXMemoryFile() override;

    void SeekFromStart(int32_t position) override;
    int32_t SeekFromEnd(int32_t offset) override;
    void SeekFromCurrent(int32_t offset) override;
    int32_t GetPosition() override;
    int32_t GetSize() override;
    uint32_t ReadBlock(void* buffer, uint32_t count) override;
    uint32_t WriteBlock(const void* buffer, uint32_t count) override;
    uint32_t PutByte(uint32_t value) override;
    uint32_t GetByte() override;
    void Flush() override;
    bool AtEnd() override;
    // Throws 10009 "Locking not supported".
    int32_t LockRegion(int32_t offset, int32_t length) override;
    void UnlockRegion(int32_t lockId) override;
    // Sets the size; the position is unchanged. Pages stay allocated.
    void Truncate(int32_t size) override;
    // A new memory stream named this name + "_dup", same type, content,
    // position and size. Throws CMTMemoryException 10008 when a page cannot
    // be allocated.
    CXFile Duplicate() override;

  private:
    void SeekClamped(int64_t position);
    void CheckTextType() const;
    // Stores one byte at the position and advances it, appending pages.
    void StoreByte(unsigned char value);
    unsigned char LoadByte(int32_t position) const;
    // Makes sure `count` more bytes fit below the int32 limit.
    void CheckRoom(uint64_t count) const;
    // Zero-fills [from, to) in the pages that exist.
    void ZeroRange(int32_t from, int32_t to);

    std::vector<unsigned char*> m_pages;
    int32_t m_position = 0;
    int32_t m_size = 0;
    CQuickLock m_lock;
};

}  // namespace MTBase
