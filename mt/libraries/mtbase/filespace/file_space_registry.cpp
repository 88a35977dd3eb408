/*
 * Finds the place where a name can be opened, made or listed. A registry holds a list of file
 * spaces and, per root id, a list of folders; a request pairs each space, newest first, with each
 * folder of its root until one pair works. The constructor fills both lists, and later
 * registrations go in front in the search order. CXFile's own open calls are defined here too and
 * go through the one global registry.
 */
#include "mt/libraries/mtbase/filespace/file_space_registry.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>
#include <string_view>

#include "mt/libraries/mtbase/filespace/file_name.h"
#include "mt/libraries/mtbase/filespace/socket_file_space.h"
#include "mt/libraries/mtbase/filespace/thread_pipe_space.h"
#include "mt/libraries/mtbase/filespace/win32_file_space.h"
#include "mt/libraries/mtbase/mt_exception.h"
#include "mt/libraries/mtbase/streams/memory_file.h"
#include "mt/libraries/mtbase/streams/xfile_error.h"
#include "platform/disk_path.h"
#include "platform/shared_library.h"

namespace MTBase {
namespace {

// The folder of the object file that holds this code, "/"-terminated;
// empty when the system cannot say.
std::string LibraryFolder() {
    // The function's own address tells the system which object file is meant, so this gives the
    // library's folder even when another program loaded it.
    const std::string full =
        platform::ObjectFilePathOf(reinterpret_cast<const void*>(&LibraryFolder));
    if (full.empty()) return std::string();
    CXFileName name;
    name.ConstructFromPath(full.c_str());
    return name.IsValid() ? std::string(name.GetDirectoryText().GetText()) : std::string();
}

std::string CurrentFolder() {
    // With a null buffer getcwd allocates the text itself, so it must be freed here. The result
    // has no closing "/"; SetRootDirectories adds it.
    char* cwd = ::getcwd(nullptr, 0);
    if (cwd == nullptr) return std::string();
    std::string folder(cwd);
    std::free(cwd);
    return folder;
}

std::atomic<int32_t> g_memoryFileCount{0};

}  // namespace

// Registration order matters: the pipe space, added second, is asked before the disk space. The
// folders are read once, so a later change of the current folder does not move root 1.
CXFileSpaceRegistry::CXFileSpaceRegistry() {
    RegisterFileSpace(CXFileSpaceManager(new CXWin32FileSpace()));
    RegisterFileSpace(CXFileSpaceManager(new CXThreadToThreadPipeSpace()));
    const struct {
        int32_t id;
        std::string folder;
    } roots[] = {{0, LibraryFolder()}, {1, CurrentFolder()}, {5, platform::TemporaryFolder()}};
    for (const auto& root : roots) {
        // A ';' inside a folder would split it; such a root is left out.
        if (!root.folder.empty() && root.folder.find(';') == std::string::npos) {
            SetRootDirectories(root.id, root.folder.c_str());
        }
    }
}

CXFileSpaceRegistry& CXFileSpaceRegistry::Global() {
    static CXFileSpaceRegistry registry;
    return registry;
}

void CXFileSpaceRegistry::RegisterFileSpace(const CXFileSpaceManager& space) {
    m_spaces.push_back(space);
}

// The constructor does not add this space. Each call adds one more, which is asked before all
// spaces registered up to then.
void CXFileSpaceRegistry::RegisterSocketSpace() {
    RegisterFileSpace(CXFileSpaceManager(new CXSocketFileSpace()));
}

// The space is the outer loop, so a newer space tries all folders before an older one is asked. An
// empty file or a CMTException means "try the next"; other exceptions go straight to the caller.
// For Create this means that the new file lands in the first folder that accepts it.
template <typename Attempt>
CXFile CXFileSpaceRegistry::Search(int32_t rootId, const CStr& name, Attempt attempt) {
    std::vector<CStr> directories = GetRootDirectories(rootId);
    directories.emplace_back();  // once more with no directory
    for (auto space = m_spaces.rbegin(); space != m_spaces.rend(); ++space) {
        for (const CStr& directory : directories) {
            // ResolveName rewrites its argument, so every try starts from a fresh copy of the
            // name.
            CStr candidate = name;
            if (!(*space)->ResolveName(directory, candidate)) continue;
            try {
                CXFile file = attempt(*space->GetRep(), candidate);
                if (!file.IsEmpty()) return file;
            } catch (const CMTException&) {
                // Not here; the next candidate is tried.
            }
        }
    }
    // Must throw, as no return follows. It reports the name as the caller gave it, not the last
    // candidate.
    MTThrowXFileErrorWithName(kMTErrorFileNotFound, "File not found : ", name, __LINE__);
}

CXFile CXFileSpaceRegistry::Open(int32_t rootId, const CStr& name, bool buffered, int32_t textType,
                                 bool readOnly, int32_t shareMode) {
    return Search(rootId, name, [&](CXFileSpaceManagerRep& space, const CStr& candidate) {
        return space.Open(candidate, buffered, textType, readOnly, shareMode);
    });
}

CXFile CXFileSpaceRegistry::Create(int32_t rootId, const CStr& name, bool buffered,
                                   int32_t textType) {
    return Search(rootId, name, [&](CXFileSpaceManagerRep& space, const CStr& candidate) {
        return space.Create(candidate, buffered, textType);
    });
}

CXFile CXFileSpaceRegistry::OpenMemoryMapped(int32_t rootId, const CStr& name, bool readOnly,
                                             int32_t size, int32_t textType) {
    return Search(rootId, name, [&](CXFileSpaceManagerRep& space, const CStr& candidate) {
        return space.OpenMemoryMapped(candidate, readOnly, size, textType);
    });
}

// Goes through the spaces and folders in the same order as Search, with the bare name last for
// each space, but opens nothing.
bool CXFileSpaceRegistry::Exists(int32_t rootId, const CStr& name) {
    std::vector<CStr> directories = GetRootDirectories(rootId);
    directories.emplace_back();
    for (auto space = m_spaces.rbegin(); space != m_spaces.rend(); ++space) {
        for (const CStr& directory : directories) {
            CStr candidate = name;
            if ((*space)->ResolveName(directory, candidate) && (*space)->Exists(candidate)) {
                return true;
            }
        }
    }
    return false;
}

bool CXFileSpaceRegistry::FindFiles(int32_t rootId, std::vector<CStr>& names, const CStr& pattern,
                                    bool skipReadOnly, bool thirdFlag, bool directories) {
    names.clear();
    // Unlike Search, no empty folder is added: a pattern that is not rooted is looked for in the
    // root's folders only, and finds nothing when the root has none.
    const std::vector<CStr> roots = GetRootDirectories(rootId);
    CXFileName asGiven;
    asGiven.ConstructFromPath(pattern);
    // Only disk names can be rooted, so this also rules out the scheme kinds.
    const bool searchAsGiven = asGiven.IsValid() && asGiven.IsRooted();

    for (auto space = m_spaces.rbegin(); space != m_spaces.rend(); ++space) {
        std::vector<CStr> resolvedPatterns;
        for (const CStr& directory : roots) {
            CStr candidate = pattern;
            if ((*space)->ResolveName(directory, candidate)) resolvedPatterns.push_back(candidate);
        }
        if (searchAsGiven) resolvedPatterns.push_back(pattern);

        for (const CStr& resolved : resolvedPatterns) {
            std::vector<CStr> found;
            (*space)->FindFiles(found, resolved, skipReadOnly, thirdFlag, directories);
            CXFileName resolvedName;
            resolvedName.ConstructFromPath(resolved);
            const CStr folder = resolvedName.GetDirectoryText();
            for (CStr& file : found) {
                if (!(*space)->ResolveName(folder, file)) continue;
                // A rooted pattern may resolve to itself for several folders and is also searched
                // as given, so the same file can turn up more than once.
                const bool seen =
                    std::any_of(names.begin(), names.end(), [&](const CStr& existing) {
                        return std::string_view(existing.GetText()) == file.GetText();
                    });
                if (!seen) names.push_back(file);
            }
        }
    }
    return !names.empty();
}

CXFile CXFileSpaceRegistry::CreateMemoryFile(int32_t textType) {
    // fetch_add returns the old value, so numbering starts at 0, and two threads never get the
    // same number from one step.
    const int32_t number = g_memoryFileCount.fetch_add(1);
    const CStr name = CStr::ConcatStrStr("MemoryFile_", CStr::FromInt(number, 0, 0, ' '));
    return CXFile(new CXMemoryFile(name, textType));
}

// Replaces the folders of one root and leaves the others alone; an empty list just removes them.
// Freed slots are marked -1 and used again, so -1 cannot serve as a root id. With the ids {0, 1,
// 5}, setting root 1 to "/a;;/b" puts "/a/" in slot 1, skips the empty piece and appends "/b/" as
// slot 3.
void CXFileSpaceRegistry::SetRootDirectories(int32_t rootId, const CStr& list) {
    for (size_t i = 0; i < m_rootIds.size(); ++i) {
        if (m_rootIds[i] == rootId) {
            m_rootIds[i] = -1;
            m_directories[i] = CStr();
        }
    }
    const std::string text(list.GetText(), static_cast<size_t>(list.GetLength()));
    // Only moves forward, so the folders keep the order of the list, which is the order in which
    // they are searched.
    size_t slot = 0;
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        std::string piece = text.substr(start, end - start);
        start = end + 1;
        if (piece.empty()) continue;
        if (piece.back() != '/' && piece.back() != '\\') piece.push_back('/');
        while (slot < m_rootIds.size() && m_rootIds[slot] != -1) ++slot;
        if (slot == m_rootIds.size()) {
            m_rootIds.push_back(rootId);
            m_directories.emplace_back(piece.c_str());
        } else {
            m_rootIds[slot] = rootId;
            m_directories[slot] = piece.c_str();
        }
        ++slot;
    }
}

std::vector<CStr> CXFileSpaceRegistry::GetRootDirectories(int32_t rootId) const {
    std::vector<CStr> directories;
    for (size_t i = 0; i < m_rootIds.size(); ++i) {
        if (m_rootIds[i] == rootId) directories.push_back(m_directories[i]);
    }
    return directories;
}

// The registry call finishes before Assign runs, so when nothing is found the exception leaves
// this file as it was.
void CXFile::Open(int32_t rootId, const CStr& name, bool buffered, int32_t textType, bool readOnly,
                  int32_t shareMode) {
    Assign(
        CXFileSpaceRegistry::Global().Open(rootId, name, buffered, textType, readOnly, shareMode));
}

void CXFile::OpenMemoryMapped(int32_t rootId, const CStr& name, bool readOnly, int32_t size,
                              int32_t textType) {
    Assign(CXFileSpaceRegistry::Global().OpenMemoryMapped(rootId, name, readOnly, size, textType));
}

}  // namespace MTBase
