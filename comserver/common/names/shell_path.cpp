/*
 * Resolves a path with realpath and falls back to the text it was given.
 */
#include "comserver/common/names/shell_path.h"

#include <stdlib.h>

#include <memory>

namespace comserver {

std::string ShellCanonicalPath(const char* path) {
    if (path == nullptr) return std::string();
    // Given a null buffer, realpath allocates the result with malloc, so free must release it.
    const std::unique_ptr<char, decltype(&free)> resolved(realpath(path, nullptr), &free);
    return resolved ? std::string(resolved.get()) : std::string(path);
}

std::string ShellCanonicalPath(const std::string& path) {
    return ShellCanonicalPath(path.c_str());
}

}  // namespace comserver
