// The one way the engine opens a file on disk.
//
// The engine computes many file names in upper case (container members,
// table files, extensions) while the files on disk may be spelt in any case.
// Every open therefore tries the exact name first and, when no file of that
// name exists, a case-insensitive match of the last path component within
// the same folder. Only ASCII letters fold; other bytes must match exactly.
// When several names in the folder match, the smallest in byte order wins,
// so the choice does not depend on the order of the directory listing.
//
// Paths use "/" as the separator. Nothing here throws; failures report -1 or
// false with errno set as the failing system call left it.
#pragma once

#include <sys/types.h>

#include <string>

namespace platform {

// The path under which `path` exists: `path` itself when it exists, else the
// folder joined with the case-insensitive match of its last component.
// Empty when neither exists (errno is then ENOENT, or the error that kept
// the folder from being listed, such as EMFILE).
std::string ResolveFileNameCase(const std::string& path);

// open(2) through the case rule. With O_CREAT, an existing file that matches
// case-insensitively is opened (and truncated with O_TRUNC) instead of a
// second file being created beside it. O_CLOEXEC is always added.
int OpenFileAnyCase(const std::string& path, int flags, mode_t mode = 0644);

// True when a regular file or folder exists under the case rule.
bool FileExistsAnyCase(const std::string& path);

}  // namespace platform
