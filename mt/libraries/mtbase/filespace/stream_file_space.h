// CXStreamFileSpace: the shared base of the spaces whose names stand for
// connections rather than files (sockets, in-process pipes).
//
// Every operation on stored files (append, mapping, folders, deleting,
// renaming) throws CMTXFileException 10009 with the message the kind
// gives; FindFiles finds nothing. A kind replaces what it supports.
#pragma once

#include <cstdint>

#include "mt/libraries/mtbase/filespace/file_space_manager.h"

namespace MTBase {

class CXStreamFileSpace : public CXFileSpaceManagerRep {
  public:
    // `unsupported` must be a static text.
    explicit CXStreamFileSpace(const char* unsupported) : m_unsupported(unsupported) {}

    CXFile OpenForAppend(const CStr& name, bool buffered, int32_t textType) override;
    CXFile OpenMemoryMapped(const CStr& name, bool readOnly, int32_t size,
                            int32_t textType) override;
    CXFile CreateMemoryMapped(const CStr& name, int32_t size, int32_t textType) override;
    bool MakeDirectory(const CStr& name) override;
    bool Exists(const CStr& name) override;
    bool IsReadOnly(const CStr& name) override;
    bool Delete(const CStr& name) override;
    bool Rename(const CStr& oldName, const CStr& newName) override;
    int32_t GetLength(const CStr& name) override;
    bool GetCreationTime(const CStr& name, uint32_t* high, uint32_t* low) override;
    // Empties `names`; false.
    bool FindFiles(std::vector<CStr>& names, const CStr& pattern, bool skipReadOnly, bool thirdFlag,
                   bool directories) override;

  protected:
    [[noreturn]] void ThrowUnsupported(int line) const;

  private:
    const char* m_unsupported;
};

}  // namespace MTBase
