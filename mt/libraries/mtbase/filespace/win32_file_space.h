// CXWin32FileSpace: the disk, through POSIX calls.
//
// Handles every valid disk name (CXFileName kind 0); names of other kinds
// pass ResolveName unchanged and then fail to open, so "HTTP:" and "FTP:"
// names are never opened. Every name is turned into a path with "/"
// separators and looked up through platform::ResolveDiskPath (exact name,
// then a case-insensitive match in the same folder). Names with wildcards
// are never opened.
//
// Streams: Open and Create make CXFileBuffered or CXFileUnbuffered,
// OpenMemoryMapped and CreateMemoryMapped CXFileMemoryMapped; the stream
// owns the descriptor. Sharing modes are checked for the refused
// combinations only; the system does not enforce them.
//
// Refusals before anything is opened (CMTXFileException 10009, + name):
//   buffered Open sharing (share mode not 0) unless read-only with share
//     mode 1: "Invalid combination -- buffered and read/write and not
//     exclusive : "
//   unbuffered Open of a text type other than 0: "Invalid combination --
//     unbuffered and not binary : "
//   unbuffered Create or OpenForAppend of a text type other than 0:
//     "non-binary and unbuffered requested together : "
// Failures to open (11001): buffered Open "File open failed on file: " name
// "\n    message = " system message; unbuffered Open "File open failed : "
// (CMTUnloggedException); buffered Create "File open failed : "; unbuffered
// Create "File creation failed : " (CMTUnloggedException); OpenForAppend,
// OpenMemoryMapped, CreateMemoryMapped "File open failed : ".
//
// Stateless and thread-safe.
#pragma once

#include "mt/libraries/mtbase/filespace/file_space_manager.h"

namespace MTBase {

class CXWin32FileSpace : public CXFileSpaceManagerRep {
  public:
    CXFile Open(const CStr& name, bool buffered, int32_t textType, bool readOnly,
                int32_t shareMode) override;
    CXFile Create(const CStr& name, bool buffered, int32_t textType) override;
    CXFile OpenForAppend(const CStr& name, bool buffered, int32_t textType) override;
    CXFile OpenMemoryMapped(const CStr& name, bool readOnly, int32_t size,
                            int32_t textType) override;
    CXFile CreateMemoryMapped(const CStr& name, int32_t size, int32_t textType) override;
    bool MakeDirectory(const CStr& name) override;
    bool Exists(const CStr& name) override;
    bool IsReadOnly(const CStr& name) override;
    // On failure logs "Delete file failed:  " and the system's message as a
    // warning.
    bool Delete(const CStr& name) override;
    bool Rename(const CStr& oldName, const CStr& newName) override;
    int32_t GetLength(const CStr& name) override;
    // The file's birth time where the file system records one, else its
    // last modification time.
    bool GetCreationTime(const CStr& name, uint32_t* high, uint32_t* low) override;
    // Lists the folder of `pattern` in byte order of the names, matching its
    // leaf ("*" any run, "?" one character, ASCII letters in any case;
    // "*.*" matches every name).
    bool FindFiles(std::vector<CStr>& names, const CStr& pattern, bool skipReadOnly, bool thirdFlag,
                   bool directories) override;
    // A valid disk name is placed in a valid directory and replaced by its
    // full text; a valid name of another kind stays unchanged. False for an
    // invalid name.
    bool ResolveName(const CStr& directory, CStr& name) override;
};

}  // namespace MTBase
