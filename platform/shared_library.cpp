/*
 * Wraps the dlopen family and keeps no state of its own, relying on the loader's reference counts.
 * A path goes through CheckLibraryFile first, which yields the absolute, link-free form that
 * OpenSharedLibrary accepts; the handle then serves symbol lookups until CloseSharedLibrary.
 * Opening does not repeat the file check, so callers must run it beforehand.
 */
#include "platform/shared_library.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/disk_path.h"

namespace platform {
namespace {

bool Trusted(const struct stat& st) {
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) return false;
    return st.st_uid == ::geteuid() || st.st_uid == 0;
}

}  // namespace

LibraryFileCheck CheckLibraryFile(std::string_view path, std::string* fullPath) {
    const std::string resolved = ResolveDiskPath(path);
    char* real = ::realpath(resolved.c_str(), nullptr);
    if (real == nullptr) return LibraryFileCheck::kMissing;
    *fullPath = real;
    std::free(real);

    struct stat file {};
    if (::stat(fullPath->c_str(), &file) != 0 || !S_ISREG(file.st_mode)) {
        return LibraryFileCheck::kMissing;
    }
    // Keeps the trailing slash, so "/usr/lib/a.so" gives "/usr/lib/" and a file directly below the
    // root gives "/", not an empty string.
    const std::string folder = fullPath->substr(0, fullPath->rfind('/') + 1);
    struct stat dir {};
    if (::stat(folder.c_str(), &dir) != 0) return LibraryFileCheck::kMissing;
    return Trusted(file) && Trusted(dir) ? LibraryFileCheck::kTrusted
                                         : LibraryFileCheck::kUntrusted;
}

void* OpenSharedLibrary(const std::string& fullPath, LibraryLife life) {
    if (fullPath.empty() || fullPath[0] != '/') return nullptr;
    const int kept = life == LibraryLife::kUntilExit ? RTLD_NODELETE : 0;
    return ::dlopen(fullPath.c_str(), RTLD_NOW | RTLD_LOCAL | kept);
}

void* FindSharedLibrarySymbol(void* library, const char* name) {
    if (library == nullptr) return nullptr;
    void* symbol = ::dlsym(library, name);
    if (symbol == nullptr) return nullptr;
    // dlsym also searches the libraries this one depends on: keep only a
    // definition of the library itself.
    link_map* own = nullptr;
    // A link_map identifies one loaded object, so equal pointers mean that the address lies in the
    // very library behind the handle.
    link_map* definer = nullptr;
    Dl_info info{};
    if (::dlinfo(library, RTLD_DI_LINKMAP, &own) != 0 ||
        ::dladdr1(symbol, &info, reinterpret_cast<void**>(&definer), RTLD_DL_LINKMAP) == 0) {
        return nullptr;
    }
    return definer == own ? symbol : nullptr;
}

void CloseSharedLibrary(void* library) {
    if (library != nullptr) ::dlclose(library);
}

std::string ObjectFilePathOf(const void* address) {
    Dl_info info{};
    if (::dladdr(address, &info) == 0 || info.dli_fname == nullptr) return std::string();
    // The loader may report a relative name or a symbolic link; realpath makes the result
    // comparable with CheckLibraryFile's path.
    char* full = ::realpath(info.dli_fname, nullptr);
    if (full == nullptr) return std::string();
    std::string path(full);
    std::free(full);
    return path;
}

bool IsSharedLibraryLoaded(const std::string& fullPath) {
    // RTLD_NOLOAD maps nothing new, but success still adds a reference, which must be dropped
    // again.
    void* library = ::dlopen(fullPath.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (library == nullptr) return false;
    ::dlclose(library);
    return true;
}

}  // namespace platform
