// The disk layer's name lookup: every open of a file by name goes through
// here.
//
// The engine computes many file names in upper case (store members, ".VER"
// files, extensions) while the files on disk may be spelled otherwise, so a
// name is looked up first exactly and then, within the same folder only, by
// a case-insensitive match of its last component. Case is folded for ASCII
// letters only; other bytes (UTF-8 sequences) must match exactly. Folder
// components are never folded.
//
// All functions are thread-safe and set errno on failure.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The name of the file on disk that `path` stands for: `path` itself when
// something of that exact name exists, else the entry of its folder whose
// name equals the last component ignoring ASCII case (the smallest in byte
// order when several do), else `path` unchanged.
std::string ResolveDiskPath(std::string_view path);

// open(2) of ResolveDiskPath(path) with O_CLOEXEC added. A name holding a
// wildcard ('*' or '?') or a NUL byte is refused (ENOENT), and so is a folder
// (EISDIR): the result is always a regular file's descriptor or -1.
int OpenDiskFile(std::string_view path, int flags, mode_t mode = 0666);

// Moves `from` to `to`; fails with EEXIST when `to` exists in any letter case.
bool MoveDiskFileNoReplace(std::string_view from, std::string_view to);

// The names of a folder's entries ("." and ".." left out), in the order the
// folder gives them; false (errno set) when the folder cannot be listed.
bool ListDiskFolder(const std::string& folder, std::vector<std::string>& names);

// While an object of this class lives on a thread, the name lookups of that
// thread (ResolveDiskPath, OpenDiskFile, ListDiskFolder) list each folder
// once and reuse the list, so that work opening many files of one folder,
// such as the engine's start-up, reads the folder once rather than once per
// name it looks for. A file made or moved through this layer on the thread
// meanwhile is seen; an entry removed or made otherwise may be missed until
// the last scope of the thread ends, so a scope is kept to work that does
// not itself remove files. Scopes nest.
class DiskListingScope {
  public:
    DiskListingScope();
    ~DiskListingScope();
    DiskListingScope(const DiskListingScope&) = delete;
    DiskListingScope& operator=(const DiskListingScope&) = delete;
};

// The temporary folder: TEMP, then TMP, then TMPDIR, then "/tmp"; no
// trailing separator is added.
std::string TemporaryFolder();

}  // namespace platform
