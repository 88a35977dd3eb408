// CFileRedirect: a read-only view of one member of a registered container.
//
// The view never owns its container (registered containers live until the
// process ends or MTFileUnregisterAllContainers) and never reads outside
// the member's bytes. Its position is the saved-position field.
#pragma once

#include "mt/libraries/objectstate/legacy_file/file_concat.h"

namespace MTBase {

class CFileRedirect : public CFileBinary {
  public:
    // Looks up the file-name part of `name`, upper-cased, in `container`'s
    // directory; IsOpen tells whether a member was found. A placeholder
    // member is not opened and sets error 3.
    CFileRedirect(const CStrDyn& name, CFileConcat* container, bool write, bool share, bool read);

    bool IsOpen() const { return open_; }

    bool CanSuspend() override { return false; }
    void EnsureOpen() override {}
    void Close() override {}
    void CloseAndDelete() override {}
    void Create() override { SetError(kMTFileErrorOpen); }
    bool IsClosed() override { return true; }
    void Open() override {}

    int GetHandle() override { return -1; }
    void Seek(int32_t pos) override { savedPos_ = pos; }
    int32_t Tell() override { return savedPos_; }
    int32_t GetLength() override { return static_cast<int32_t>(size_); }
    // Error 1 when fewer than n bytes came.
    void Read(void* buffer, uint32_t n) override;
    void Write(const void*, uint32_t) override { SetError(kMTFileErrorWrite); }
    // Error 1 when the position is at or past the member's end.
    void ReadSome(void* buffer, uint32_t n, uint32_t* count) override;

  private:
    CFileConcat* container_;
    uint32_t offset_ = 0;
    uint32_t size_ = 0;
};

}  // namespace MTBase
