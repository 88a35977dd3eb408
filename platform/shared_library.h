// Shared libraries loaded at run time (the component manager's libraries).
//
// Libraries are opened by full path only, never through the system's
// search path, with every symbol bound at once and none made visible to
// later libraries. A library file is trusted only when neither it nor its
// folder may be written by group or others and both belong to the
// process's user or to root; the component manager loads nothing else.
//
// All functions are thread-safe.
#pragma once

#include <string>
#include <string_view>

namespace platform {

enum class LibraryFileCheck {
    kMissing,    // no regular file of that name (after the disk lookup)
    kUntrusted,  // others may change it (see above)
    kTrusted,
};

// Looks `path` up through ResolveDiskPath (disk_path.h) and checks the file
// it names. For kTrusted and kUntrusted, *fullPath is the file's absolute
// path with symbolic links resolved.
LibraryFileCheck CheckLibraryFile(std::string_view path, std::string* fullPath);

// How long a library stays mapped: until its last reference is closed, or
// until the process ends (RTLD_NODELETE: closing drops the reference, but
// the code, the static objects and what they hold stay).
enum class LibraryLife { kUntilClosed, kUntilExit };

// dlopen(RTLD_NOW | RTLD_LOCAL) of an absolute path; null on failure (also
// for a relative path).
void* OpenSharedLibrary(const std::string& fullPath, LibraryLife life = LibraryLife::kUntilClosed);
// The address of the symbol `name` that the library itself exports; null
// when it has none (a symbol it merely imports, from a library it depends
// on, does not count).
void* FindSharedLibrarySymbol(void* library, const char* name);
// Drops one reference taken by OpenSharedLibrary.
void CloseSharedLibrary(void* library);
// The absolute path, symbolic links resolved, of the loaded object file
// (program or shared library) that holds `address`; empty when the system
// cannot say.
std::string ObjectFilePathOf(const void* address);
// True when the library at `fullPath` is loaded in this process.
bool IsSharedLibraryLoaded(const std::string& fullPath);

}  // namespace platform
