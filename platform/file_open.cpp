#include "platform/file_open.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace platform {
namespace {

char FoldAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool EqualsIgnoringAsciiCase(const char* a, const std::string& b) {
    size_t i = 0;
    for (; a[i] != '\0'; ++i) {
        if (i >= b.size() || FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    }
    return i == b.size();
}

bool Exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

struct DirCloser {
    void operator()(DIR* d) const { ::closedir(d); }
};

}  // namespace

std::string ResolveFileNameCase(const std::string& path) {
    if (path.empty()) {
        errno = ENOENT;
        return {};
    }
    if (Exists(path)) return path;
    if (errno != ENOENT) return {};

    size_t slash = path.find_last_of('/');
    std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    std::string leaf = slash == std::string::npos ? path : path.substr(slash + 1);
    if (leaf.empty()) {
        errno = ENOENT;
        return {};
    }
    std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.c_str()));
    if (!dir) return {};

    std::string best;
    errno = 0;
    while (struct dirent* entry = ::readdir(dir.get())) {
        if (EqualsIgnoringAsciiCase(entry->d_name, leaf) &&
            (best.empty() || best > entry->d_name)) {
            best = entry->d_name;
        }
    }
    if (best.empty()) {
        errno = ENOENT;
        return {};
    }
    return slash == std::string::npos ? best : folder + best;
}

int OpenFileAnyCase(const std::string& path, int flags, mode_t mode) {
    flags |= O_CLOEXEC;
    std::string actual = ResolveFileNameCase(path);
    if (actual.empty()) {
        if (errno != ENOENT || (flags & O_CREAT) == 0) return -1;
        actual = path;
    }
    int fd;
    do {
        fd = ::open(actual.c_str(), flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool FileExistsAnyCase(const std::string& path) {
    return !ResolveFileNameCase(path).empty();
}

}  // namespace platform
