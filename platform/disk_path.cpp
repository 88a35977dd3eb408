#include "platform/disk_path.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <unordered_map>
#include <utility>

#include "platform/ascii_case.h"

namespace platform {
namespace {

bool Exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

bool ReadFolder(const std::string& folder, std::vector<std::string>& names) {
    names.clear();
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return false;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name != "." && name != "..") names.emplace_back(name);
    }
    ::closedir(dir);
    return true;
}

// The listings of the thread's open DiskListingScope: a folder's names, or
// the errno of its failed listing.
struct Listings {
    int depth = 0;
    std::unordered_map<std::string, std::pair<std::vector<std::string>, int>> folders;
};

Listings& ThreadListings() {
    thread_local Listings listings;
    return listings;
}

// The folder part of a path: "." for a bare name, "/" for a name in the
// root.
std::string FolderOf(std::string_view path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return ".";
    return slash == 0 ? std::string("/") : std::string(path.substr(0, slash));
}

// Forgets the listing of the folder holding `path`.
void ForgetFolderOf(std::string_view path) {
    Listings& listings = ThreadListings();
    if (listings.depth != 0) listings.folders.erase(FolderOf(path));
}

// The folder's names: the thread's scope's list when a scope is open (read
// once), else read into `room`; null (errno set) when the folder cannot be
// listed.
const std::vector<std::string>* Listing(const std::string& folder, std::vector<std::string>& room) {
    Listings& listings = ThreadListings();
    if (listings.depth == 0) return ReadFolder(folder, room) ? &room : nullptr;
    auto found = listings.folders.find(folder);
    if (found == listings.folders.end()) {
        std::vector<std::string> read;
        const int error = ReadFolder(folder, read) ? 0 : errno;
        found = listings.folders.emplace(folder, std::pair(std::move(read), error)).first;
    }
    const int error = found->second.second;
    if (error == 0) return &found->second.first;
    // Running out of descriptors is no lasting answer: list again next time.
    if (error == EMFILE || error == ENFILE) listings.folders.erase(found);
    errno = error;
    return nullptr;
}

// The entry of `folder` that equals `leaf` ignoring ASCII case. When the
// folder cannot be listed, *listing_error receives the reason.
std::optional<std::string> FindFolded(const std::string& folder, std::string_view leaf,
                                      int* listing_error) {
    std::vector<std::string> room;
    const std::vector<std::string>* names = Listing(folder, room);
    if (names == nullptr) {
        *listing_error = errno;
        return std::nullopt;
    }
    std::optional<std::string> best;
    for (const std::string& candidate : *names) {
        if (EqualIgnoringAsciiCase(candidate, leaf) && (!best || candidate < *best)) {
            best = candidate;
        }
    }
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
    const int saved = errno;
    std::optional<std::string> found = FindFolded(FolderOf(exact), leaf, listing_error);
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
    if (fd >= 0 && (flags & O_CREAT) != 0) ForgetFolderOf(resolved);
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
    const bool moved =
        ::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0;
    ForgetFolderOf(source);
    ForgetFolderOf(target);
    return moved;
}

bool ListDiskFolder(const std::string& folder, std::vector<std::string>& names) {
    const std::vector<std::string>* listed = Listing(folder, names);
    if (listed == nullptr) return false;
    if (listed != &names) names = *listed;
    return true;
}

DiskListingScope::DiskListingScope() {
    ++ThreadListings().depth;
}

DiskListingScope::~DiskListingScope() {
    Listings& listings = ThreadListings();
    if (--listings.depth == 0) listings.folders.clear();
}

std::string TemporaryFolder() {
    for (const char* variable : {"TEMP", "TMP", "TMPDIR"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return value;
    }
    return "/tmp";
}

}  // namespace platform
