// CMTFile and CFileBinary: the roots of the legacy file classes.
//
// A file keeps the first error it meets and ignores later operations until
// a file that contains it takes the code over (TakeError). Positions are
// 32-bit: the engine's data files stay well below 2 GB.
//
// The share flag is kept for the callers that pass it; Linux has no
// share-deny opens, so it changes nothing on disk. Not thread-safe.
#pragma once

#include <cstdint>

#include "mt/libraries/objectstate/legacy_file/list_node.h"
#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

// Error codes of the legacy file classes.
inline constexpr int32_t kMTFileErrorNone = 0;
inline constexpr int32_t kMTFileErrorRead = 1;   // read failed or no more data
inline constexpr int32_t kMTFileErrorWrite = 2;  // write failed or not writable
inline constexpr int32_t kMTFileErrorOpen = 3;   // open/create failed, unsupported, bad container
inline constexpr int32_t kMTFileErrorSeek = 4;   // seek failed
inline constexpr int32_t kMTFileErrorNoDirectory = 5;  // no memory for a container directory
inline constexpr int32_t kMTFileErrorNoBuffer = 3000;  // no memory for a text file's buffer

class CMTFile : public T_LIST_NODE {
  public:
    CMTFile(bool write, bool share, bool read);
    CMTFile(const CStrDyn& name, bool write, bool share, bool read);

    void SetName(const CStrDyn& name, bool share);
    const CStrDyn& GetName() const { return name_; }

    // Whether MTFileCloseIdleFile may close this file while it is idle.
    virtual bool CanSuspend() = 0;
    virtual void EnsureOpen() { open_ = true; }
    virtual void Close() { open_ = false; }
    virtual void CloseAndDelete() { Close(); }
    virtual void Create() { SetError(kMTFileErrorOpen); }
    virtual bool IsClosed() { return !open_; }
    virtual void Open() { SetError(kMTFileErrorOpen); }
    virtual bool IsWritable() { return write_; }

    int32_t GetError() const { return error_; }
    // Keeps the first error: a code is stored only while none is set.
    void SetError(int32_t code) {
        if (error_ == kMTFileErrorNone) error_ = code;
    }
    // Moves `inner`'s error into this file and clears it there.
    void TakeError(CMTFile& inner);

  protected:
    uint8_t share_;
    uint8_t write_;
    uint8_t read_;
    CStrDyn name_;
    int32_t savedPos_ = 0;
    uint8_t open_ = 0;
    int32_t error_ = kMTFileErrorNone;
};

// A file of bytes addressed by absolute position.
class CFileBinary : public CMTFile {
  public:
    using CMTFile::CMTFile;

    bool CanSuspend() override = 0;
    void EnsureOpen() override = 0;
    void Close() override = 0;
    void CloseAndDelete() override = 0;
    void Create() override = 0;

    // The file descriptor, or -1 when there is none.
    virtual int GetHandle() = 0;
    virtual void Seek(int32_t pos) = 0;
    // The position, or -1 while the file is in error.
    virtual int32_t Tell() = 0;
    virtual int32_t GetLength() = 0;
    virtual void Read(void* buffer, uint32_t n) = 0;
    virtual void Write(const void* buffer, uint32_t n) = 0;
    // Reads up to n bytes; *count receives the number read (0 at the end).
    virtual void ReadSome(void* buffer, uint32_t n, uint32_t* count) = 0;
};

}  // namespace MTBase
