// CXSequentialFileRep: the shared base of streams that only move bytes in
// one direction at a time and have no position or size (socket streams,
// the ends of in-process pipes).
//
// Seeking, position, size, mapped views, region locks, truncation and the
// operations that need the size (ReadAllToBlob, CXFile::ReadAllText) throw
// CMTXFileException 10009 with the message the kind gives. Flush does
// nothing. No newline translation: the text type only chooses bytes or
// units for the line operations.
#pragma once

#include <cstdint>

#include "mt/libraries/mtbase/streams/xfile_rep.h"

namespace MTBase {

class CXSequentialFileRep : public CXFileRep {
  public:
    // `unsupported` must be a static text.
    CXSequentialFileRep(const CStr& name, int32_t textType, const char* unsupported)
        : CXFileRep(name, textType), m_unsupported(unsupported) {}

    void SeekFromStart(int32_t position) override;
    int32_t SeekFromEnd(int32_t offset) override;
    void SeekFromCurrent(int32_t offset) override;
    int32_t GetPosition() override;
    int32_t GetSize() override;
    void Flush() override {}
    const void* GetMappedView(int32_t offset, int32_t length) override;
    int32_t LockRegion(int32_t offset, int32_t length) override;
    void UnlockRegion(int32_t lockId) override;
    void Truncate(int32_t size) override;
    void ReadAllToBlob(CBlob& out) override;

  protected:
    [[noreturn]] void ThrowUnsupported(int line) const;

  private:
    const char* m_unsupported;
};

}  // namespace MTBase
