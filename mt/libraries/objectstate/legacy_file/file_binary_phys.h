// CFileBinaryPhys: a file on disk that may be closed while idle.
//
// Close remembers the position; the next operation reopens the file through
// EnsureOpen and seeks back there, so a caller never notices that
// MTFileCloseIdleFile closed it. An open that fails because the process or
// the system is out of descriptors (EMFILE, ENFILE) first closes one idle
// tracked file and tries once more.
//
// Tell, Seek, Read, Write and ReadSome do nothing while the error code is
// set. Not thread-safe.
#pragma once

#include "mt/libraries/objectstate/legacy_file/mt_file.h"

namespace MTBase {

class CFileBinaryPhys : public CFileBinary {
  public:
    using CFileBinary::CFileBinary;
    ~CFileBinaryPhys() override;

    bool CanSuspend() override { return true; }
    void EnsureOpen() override;
    void Close() override;
    void CloseAndDelete() override;
    void Create() override;
    void Open() override;

    int GetHandle() override { return handle_; }
    void Seek(int32_t pos) override;
    int32_t Tell() override;
    int32_t GetLength() override;
    void Read(void* buffer, uint32_t n) override;
    void Write(const void* buffer, uint32_t n) override;
    void ReadSome(void* buffer, uint32_t n, uint32_t* count) override;

    // Opens `name` through the disk layer's case rule; -1 on failure with
    // errno set. Create makes or truncates the file.
    virtual int OpenHandle(const CStrDyn& name, bool read, bool write, bool share, bool create);

  private:
    // Opens the handle, closing one idle file and retrying when the system
    // is out of descriptors; false with error 3 when that fails too.
    bool OpenWithRetry(bool create);

    int handle_ = -1;
};

}  // namespace MTBase
