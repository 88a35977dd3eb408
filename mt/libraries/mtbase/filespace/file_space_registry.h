// CXFileSpaceRegistry: opens, creates, maps, tests and lists names relative
// to a root id, through the registered file spaces.
//
// Search (Open, Create, OpenMemoryMapped, Exists): for each space from the
// newest registered to the oldest, for each directory of the root id in
// order and then once with no directory, the space resolves a copy of the
// name (ResolveName) and, when it accepts it, tries it. An exception of the
// CMTException family raised by a space's Open, Create or OpenMemoryMapped
// counts as no result (a logging exception has logged itself). When no
// candidate yields a stream: CMTXFileException 11002 "File not found : "
// followed by the name as given. Exists catches nothing.
//
// Roots registered at construction (a root whose query fails is left out):
//   0  the folder of the engine library (libVantrelEngineWrapper.so, found
//      with dladdr; in a program linking the support layer statically, the
//      program's folder)
//   1  the current folder at construction
//   5  the temporary folder (platform::TemporaryFolder)
// Directory texts end with "/".
//
// Spaces: the disk space (CXWin32FileSpace) and then the pipe space
// ("TTPIPE:" names, thread_pipe_space.h) are registered at construction;
// further spaces are added with RegisterFileSpace and are searched before
// every space registered earlier.
//
// Threads: the registry holds no lock. RegisterFileSpace and
// SetRootDirectories must be called before other threads use the registry
// (at start-up, or in a test); every other operation works on copies of
// its arguments and may run on several threads at once.
#pragma once

#include <cstdint>
#include <vector>

#include "mt/libraries/mtbase/filespace/file_space_manager.h"
#include "mt/libraries/mtbase/streams/xfile.h"
#include "mt/libraries/mtbase/strings/str.h"

namespace MTBase {

class CXFileSpaceRegistry {
  public:
    // Registers the disk and pipe spaces and the roots 0, 1 and 5.
    CXFileSpaceRegistry();
    CXFileSpaceRegistry(const CXFileSpaceRegistry&) = delete;
    CXFileSpaceRegistry& operator=(const CXFileSpaceRegistry&) = delete;

    // The process-wide registry, built on first use.
    static CXFileSpaceRegistry& Global();

    // Adds a space; it is searched before the spaces registered so far.
    void RegisterFileSpace(const CXFileSpaceManager& space);
    // Adds the socket space ("SOCKET:" names, socket_file_space.h), which
    // no registry has until this is called.
    void RegisterSocketSpace();

    CXFile Open(int32_t rootId, const CStr& name, bool buffered, int32_t textType, bool readOnly,
                int32_t shareMode);
    CXFile Create(int32_t rootId, const CStr& name, bool buffered, int32_t textType);
    // Size 0 maps the whole file.
    CXFile OpenMemoryMapped(int32_t rootId, const CStr& name, bool readOnly, int32_t size,
                            int32_t textType);
    bool Exists(int32_t rootId, const CStr& name);
    // Replaces `names` with the full names of the files matching `pattern`
    // in every directory of the root id (and, for a rooted pattern, at the
    // pattern's own place), each name once, in the order found. The flags
    // are those of CXFileSpaceManagerRep::FindFiles. True when `names` is
    // not empty.
    bool FindFiles(int32_t rootId, std::vector<CStr>& names, const CStr& pattern, bool skipReadOnly,
                   bool thirdFlag, bool directories);
    // A new empty memory stream named "MemoryFile_" and a process-wide
    // count (0, 1, 2, ...).
    CXFile CreateMemoryFile(int32_t textType);

    // Replaces the directories of `rootId` by the pieces of `list`
    // separated by ";" (empty pieces skipped), each given a final "/" when
    // it has none.
    void SetRootDirectories(int32_t rootId, const CStr& list);
    // The directories of `rootId`, in search order.
    std::vector<CStr> GetRootDirectories(int32_t rootId) const;

  private:
    // Calls `attempt` with each (space, resolved name) candidate in search
    // order until it yields a stream.
    template <typename Attempt>
    CXFile Search(int32_t rootId, const CStr& name, Attempt attempt);

    std::vector<CXFileSpaceManager> m_spaces;  // index 0 the oldest
    // The root table: parallel arrays; an entry with id -1 is free.
    std::vector<int32_t> m_rootIds;
    std::vector<CStr> m_directories;
};

}  // namespace MTBase
