// CXFileBuffered: a disk stream read and written through one 8192-byte
// window kept inside the object.
//
// The window holds the file's bytes from the window offset for the valid
// length; a dirty window is written back before the window moves, by Flush,
// by Truncate and by the destructor. The stream's size is the file's size at
// opening, raised by writes, so GetSize counts unwritten bytes. Positions
// clamp to 0..size; SeekFromEnd(n) moves to size - n.
//
// Translation: type 1 drops CR on reading and writes CR LF for LF, never
// splitting the pair across two windows; type 3 maps CR and LF; all other
// types (the UTF-16 ones included) pass bytes through.
//
// Region locks are not supported (LockRegion answers -1). One stream is used
// by one thread at a time. A failed operation leaves the stream usable; a
// failed write-back leaves the window dirty.
#pragma once

#include <cstdint>

#include "mt/libraries/mtbase/streams/xfile_rep.h"

namespace MTBase {

class CXFileBuffered : public CXFileRep {
  public:
    static constexpr int32_t kWindowCapacity = 8192;

    // Takes ownership of `fd`, an open descriptor (read-only or read-write
    // as `readOnly` says), even when it throws: 11001 "GetFileSize failed : "
    // + name when the size is unreadable or beyond the int32 range.
    CXFileBuffered(const CStr& name, int fd, int32_t textType, bool readOnly);
    // Writes the window back (a failure is logged by its exception and
    // otherwise lost) and closes the descriptor.
    ~CXFileBuffered() override;

    void SeekFromStart(int32_t position) override;
    int32_t SeekFromEnd(int32_t offset) override;
    void SeekFromCurrent(int32_t offset) override;
    int32_t GetPosition() override;
    int32_t GetSize() override;
    uint32_t ReadBlock(void* buffer, uint32_t count) override;
    uint32_t WriteBlock(const void* buffer, uint32_t count) override;
    uint32_t PutByte(uint32_t value) override;
    void Flush() override;
    bool AtEnd() override;
    int32_t LockRegion(int32_t offset, int32_t length) override;
    void UnlockRegion(int32_t lockId) override;
    void Truncate(int32_t size) override;

  private:
    void WriteBack();
    void Refill();
    void StartWindow();

    int m_fd;
    int32_t m_position = 0;
    int32_t m_size = 0;
    int32_t m_validLength = 0;
    int32_t m_capacity = kWindowCapacity;
    int32_t m_windowOffset = 0;
    bool m_dirty = false;
    bool m_readOnly;
    unsigned char m_window[kWindowCapacity];
};

}  // namespace MTBase
