#include "platform/disk_path.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/ascii_case.h"

namespace platform {
namespace {

bool Exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// The entry of `folder` that equals `leaf` ignoring ASCII case. When the
// folder cannot be listed, *listing_error receives the reason.
std::optional<std::string> FindFolded(const std::string& folder, std::string_view leaf,
                                      int* listing_error) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        *listing_error = errno;
        return std::nullopt;
    }
    std::optional<std::string> best;
    while (const dirent* entry = ::readdir(dir)) {
        std::string_view candidate(entry->d_name);
        if (EqualIgnoringAsciiCase(candidate, leaf) && (!best || candidate < *best)) {
            best = std::string(candidate);
        }
    }
    ::closedir(dir);
    return best;
}

// ResolveDiskPath, also telling why a folder listing failed (0 when none
// was needed or it succeeded). errno is left as it was.
std::string Resolve(std::string_view path, int* listing_error) {
    *listing_error = 0;
    std::string exact(path);
    if (exact.empty() || Exists(exact)) return exact;
    const size_t slash = exact.rfind('/');
    const std::string_view leaf = slash == std::string::npos
                                      ? std::string_view(exact)
                                      : std::string_view(exact).substr(slash + 1);
    if (leaf.empty() || leaf == "." || leaf == "..") return exact;
    std::string folder;
    if (slash == std::string::npos) {
        folder = ".";
    } else {
        folder = slash == 0 ? std::string("/") : exact.substr(0, slash);
    }
    const int saved = errno;
    std::optional<std::string> found = FindFolded(folder, leaf, listing_error);
    errno = saved;
    if (!found) return exact;
    return slash == std::string::npos ? *found : exact.substr(0, slash + 1) + *found;
}

}  // namespace

std::string ResolveDiskPath(std::string_view path) {
    int listing_error;
    return Resolve(path, &listing_error);
}

int OpenDiskFile(std::string_view path, int flags, mode_t mode) {
    if (path.empty() || path.find_first_of(std::string_view("*?\0", 3)) != std::string_view::npos) {
        errno = ENOENT;
        return -1;
    }
    int listing_error;
    const std::string resolved = Resolve(path, &listing_error);
    const int fd = ::open(resolved.c_str(), flags | O_CLOEXEC, mode);
    if (fd < 0) {
        // Out of descriptors while looking for another spelling: report that,
        // not "no such file", so the caller can free a descriptor and retry.
        if (errno == ENOENT && (listing_error == EMFILE || listing_error == ENFILE)) {
            errno = listing_error;
        }
        return -1;
    }
    struct stat st;
    int error = 0;
    if (::fstat(fd, &st) != 0) {
        error = errno;
    } else if (S_ISDIR(st.st_mode)) {
        error = EISDIR;
    }
    if (error != 0) {
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

bool MoveDiskFileNoReplace(std::string_view from, std::string_view to) {
    const std::string source = ResolveDiskPath(from);
    const std::string target = ResolveDiskPath(to);
    return ::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0;
}

std::string TemporaryFolder() {
    for (const char* variable : {"TEMP", "TMP", "TMPDIR"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return value;
    }
    return "/tmp";
}

}  // namespace platform
