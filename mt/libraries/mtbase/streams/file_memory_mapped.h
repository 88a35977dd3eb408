// CXFileMemoryMapped: a disk file mapped into memory as one view of fixed
// size, which readers may use in place through GetMappedView.
//
// The view covers the file's first `size` bytes. A read-write stream whose
// size passes the file's end extends the file; a read-only one cannot, and
// is refused. An empty view maps nothing (the system has no zero-length
// mapping): GetMappedView(0, 0) then answers a valid pointer to no bytes.
// Positions clamp to 0..view size; SeekFromEnd(n) moves to size - n.
//
// Translation: type 1 drops CR on reading and writes CR LF for LF only when
// both bytes fit; type 3 maps CR and LF; other types pass bytes through.
// Writes never grow the view: they stop at its end.
//
// A pointer from GetMappedView is valid until Truncate or the stream's
// release. Shortening the file through another stream while it is mapped
// makes reading the lost part fault, as with any mapping. One stream is
// used by one thread at a time.
#pragma once

#include <cstdint>

#include "mt/libraries/mtbase/streams/xfile_rep.h"

namespace MTBase {

class CXFileMemoryMapped : public CXFileRep {
  public:
    // Takes ownership of `fd` (an open descriptor, read-only or read-write as
    // `readOnly` says) even when it throws. `size` 0 maps the whole file.
    // Throws 10009 "Invalid initialization of CXFileMemoryMapped : " + name
    // for fd < 0; 11001 "GetFileSize failed : " + name; 11001 "Unable to
    // create file mapping for " + name + "\n" + the system's message (also
    // logged as a warning); 11001 "MapViewOfFile failed : " + name.
    CXFileMemoryMapped(const CStr& name, int fd, int32_t textType, bool readOnly, int32_t size);
    ~CXFileMemoryMapped() override;

    void SeekFromStart(int32_t position) override;
    int32_t SeekFromEnd(int32_t offset) override;
    void SeekFromCurrent(int32_t offset) override;
    int32_t GetPosition() override;
    // The view size.
    int32_t GetSize() override;
    uint32_t ReadBlock(void* buffer, uint32_t count) override;
    // Answers 0 on a read-only stream.
    uint32_t WriteBlock(const void* buffer, uint32_t count) override;
    uint32_t PutByte(uint32_t value) override;
    uint32_t GetByte() override;
    void Flush() override;
    bool AtEnd() override;
    // view + offset when 0 <= offset and offset + length <= size, else null.
    const void* GetMappedView(int32_t offset, int32_t length) override;
    int32_t LockRegion(int32_t offset, int32_t length) override;
    void UnlockRegion(int32_t lockId) override;
    // Remaps the file at the new size (the file's end is set there); the
    // position is clamped to it. Earlier view pointers become invalid.
    void Truncate(int32_t size) override;

  private:
    void Map();
    void Unmap();
    // Throws the mapping failure for errno `error`, after logging it.
    [[noreturn]] void ThrowMappingFailure(int error);

    int m_fd;
    int32_t m_position = 0;
    int32_t m_viewSize;
    unsigned char* m_view = nullptr;
    bool m_readOnly;
};

}  // namespace MTBase
