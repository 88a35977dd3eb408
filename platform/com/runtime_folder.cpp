/*
 * Chooses the runtime folder from the environment, and makes and checks it before a socket is put
 * there. Choosing is pure string work; the disk is touched in PrepareRuntimeFolder, which stops at
 * the first failed check and names it in *error.
 */
#include "platform/com/runtime_folder.h"

#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform::com {

namespace {

// A lone "/" stays as it is.
std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

std::string RuntimeFolderPath() {
    if (const char* own = std::getenv("VERBATRIX_RUNTIME_DIR"); own && *own) {
        return WithoutTrailingSlash(own);
    }
    if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg && *xdg) {
        return WithoutTrailingSlash(xdg) + "/verbatrix";
    }
    return WithoutTrailingSlash(P_tmpdir) + "/verbatrix-" + std::to_string(::geteuid());
}

bool PrepareRuntimeFolder(const std::string& folder, std::string* error) {
    // The 1 is the slash between folder and name, and >= below leaves room for the closing zero.
    // With Linux's 108-byte sun_path and the 11 letters of engine.sock, a folder path may have 95
    // bytes.
    const size_t socketPathLength = folder.size() + 1 + std::strlen(kSocketFileName);
    if (socketPathLength >= sizeof(sockaddr_un{}.sun_path)) {
        *error = "the runtime folder path is too long for a socket (" +
                 std::to_string(socketPathLength) + " bytes with the socket's name, at most " +
                 std::to_string(sizeof(sockaddr_un{}.sun_path) - 1) + "): " + folder;
        return false;
    }
    // A folder already there is no failure, but its owner and mode are unknown, so the checks
    // below run for new and old folders alike.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        *error = "cannot make the socket folder " + folder + ": " + std::strerror(errno);
        return false;
    }
    struct stat info;
    // lstat looks at the name itself; stat would follow a link and report its target.
    if (::lstat(folder.c_str(), &info) != 0) {
        *error = "cannot look at the socket folder " + folder + ": " + std::strerror(errno);
        return false;
    }
    if (S_ISLNK(info.st_mode)) {
        *error = "the socket folder " + folder + " is a symbolic link";
    } else if (!S_ISDIR(info.st_mode)) {
        *error = "the socket folder " + folder + " is not a folder";
    } else if (info.st_uid != ::geteuid()) {
        *error = "the socket folder " + folder + " belongs to another user";
    } else if ((info.st_mode & 077) != 0) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
        *error = "the socket folder " + folder + " is open to group or others (mode " + mode + ")";
    } else {
        return true;
    }
    return false;
}

}  // namespace platform::com
