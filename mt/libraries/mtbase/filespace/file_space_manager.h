// File spaces: the media through which the registry opens names.
//
// A file space decides whether it handles a name (ResolveName), rewrites the
// name for its medium, and makes the streams of that medium. The registry
// (file_space_registry.h) asks its spaces in turn; a space that cannot make
// a stream throws an exception of the CMTException family, which the
// registry counts as "not here".
//
// CXFileSpaceManagerRep is the reference-counted body of a space and
// CXFileSpaceManager its handle. A space holds no per-call state, so one
// space may serve several threads at once unless its kind says otherwise.
#pragma once

#include <cstdint>
#include <vector>

#include "mt/libraries/mtbase/ref_count.h"
#include "mt/libraries/mtbase/streams/xfile.h"
#include "mt/libraries/mtbase/strings/str.h"

namespace MTBase {

class CXFileSpaceManagerRep : public CBodyBase {
  public:
    ~CXFileSpaceManagerRep() override = default;

    // Opens an existing file. shareMode 1 lets others read, 2 read and
    // write, any other value shares nothing.
    virtual CXFile Open(const CStr& name, bool buffered, int32_t textType, bool readOnly,
                        int32_t shareMode) = 0;
    // Makes a new empty file (an existing one is emptied).
    virtual CXFile Create(const CStr& name, bool buffered, int32_t textType) = 0;
    // Opens or creates the file for reading and writing, positioned at its
    // end.
    virtual CXFile OpenForAppend(const CStr& name, bool buffered, int32_t textType) = 0;
    // Maps an existing file; size 0 maps the whole file.
    virtual CXFile OpenMemoryMapped(const CStr& name, bool readOnly, int32_t size,
                                    int32_t textType) = 0;
    // Makes a new file of `size` bytes and maps it.
    virtual CXFile CreateMemoryMapped(const CStr& name, int32_t size, int32_t textType) = 0;
    virtual bool MakeDirectory(const CStr& name) = 0;
    // True for an existing file that is not a folder.
    virtual bool Exists(const CStr& name) = 0;
    // True when the file cannot be written; a missing file counts as
    // read-only.
    virtual bool IsReadOnly(const CStr& name) = 0;
    virtual bool Delete(const CStr& name) = 0;
    // Moves a file; never replaces an existing target.
    virtual bool Rename(const CStr& oldName, const CStr& newName) = 0;
    // The low 32 bits of the file's size; 0 when it is not found.
    virtual int32_t GetLength(const CStr& name) = 0;
    // The creation time as the two halves of a count of 100-nanosecond
    // ticks since 1601-01-01 UTC; false when the file is not found.
    virtual bool GetCreationTime(const CStr& name, uint32_t* high, uint32_t* low) = 0;
    // Replaces `names` with the bare names of the entries matching
    // `pattern`: folders only when `directories` is set ("." and ".." left
    // out), else files only, and without read-only files when
    // `skipReadOnly` is set. `thirdFlag` is passed along unread. True when
    // the pattern matched anything.
    virtual bool FindFiles(std::vector<CStr>& names, const CStr& pattern, bool skipReadOnly,
                           bool thirdFlag, bool directories) = 0;
    // Places `name` in `directory` (which may be empty) in the form this
    // space opens; false when the space does not handle the name.
    virtual bool ResolveName(const CStr& directory, CStr& name) = 0;
};

// A counted handle of a space body, null for none.
class CXFileSpaceManager {
  public:
    CXFileSpaceManager() = default;
    // Takes a share of `rep` (a freshly made body starts at count 0).
    explicit CXFileSpaceManager(CXFileSpaceManagerRep* rep);
    CXFileSpaceManager(const CXFileSpaceManager& other);
    CXFileSpaceManager& operator=(const CXFileSpaceManager& other);
    ~CXFileSpaceManager();

    CXFileSpaceManagerRep* GetRep() const { return m_rep; }
    CXFileSpaceManagerRep* operator->() const { return m_rep; }

  private:
    void Release();

    CXFileSpaceManagerRep* m_rep = nullptr;
};

}  // namespace MTBase
