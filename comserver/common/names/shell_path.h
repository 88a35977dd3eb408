// Reading a path back in its canonical form.
#pragma once

#include <string>

namespace comserver {

// The absolute form of `path` with every symbolic link, "." and ".." and
// repeated "/" resolved (realpath); `path` itself when that fails, as for a
// path that does not exist. A null pointer gives an empty text. Thread-safe.
std::string ShellCanonicalPath(const char* path);
// The string's text up to its first zero byte.
std::string ShellCanonicalPath(const std::string& path);

}  // namespace comserver
