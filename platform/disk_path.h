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

// The temporary folder: TEMP, then TMP, then TMPDIR, then "/tmp"; no
// trailing separator is added.
std::string TemporaryFolder();

}  // namespace platform
