/*
 * Keeps trees of keys and values in text files, one object per folder name, shared by threads and
 * by other processes. Queries take m_mutex, let Refresh re-read the file if its stamp has changed,
 * and answer from the cached tree. Changes go through Modify, which shuts out other writers,
 * re-reads the file, edits a copy and replaces the file by rename before the cache follows. The
 * lock order is m_writeMutex, then the lock file, then m_mutex, which is not held while the file
 * is written. The changing methods return 0 or an errno value.
 */
#include "platform/registry_hive.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <memory>

#include "platform/debug_sink.h"
#include "platform/fd_io.h"

namespace platform {
namespace {

constexpr char kHiveFile[] = "/hive.txt";
constexpr char kLockFile[] = "/hive.lock";
constexpr char kReadOnlyMarker[] = "/read-only";
constexpr char kNoFolder[] =
    "The user's settings have no folder: neither HOME nor the account entry names a home "
    "folder, and XDG_CONFIG_HOME is not an absolute path.";

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

std::string HomeFolder() {
    std::string home = Environment("HOME");
    if (!home.empty()) return home;
    struct passwd entry;
    struct passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(::getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr) {
        // pw_dir points into the local buffer, so it has to be copied before returning.
        home = found->pw_dir;
    }
    return home;
}

// `path` without separators at its end; "/" becomes empty, so that a name
// appended after a "/" makes a path below the root.
std::string WithoutTrailingSlashes(std::string path) {
    while (!path.empty() && path.back() == '/') path.pop_back();
    return path;
}

bool PathExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// Creates `folder` and the folders above it; 0 or errno.
int MakeFolders(const std::string& folder) {
    if (folder.empty() || PathExists(folder)) return 0;
    const size_t slash = folder.find_last_of('/');
    // Parents are created first: /a/b/c recurses to /a/b and then to /a. A slash at position 0 has
    // only the root above it, so the recursion ends there.
    if (slash != std::string::npos && slash > 0) {
        if (const int error = MakeFolders(folder.substr(0, slash))) return error;
    }
    // Another process may create the folder between the test above and this call, so EEXIST counts
    // as success.
    if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) return errno;
    return 0;
}

// Holds an exclusive open-file-description lock on a file for its lifetime.
class FileLock {
  public:
    // The lock belongs to this open of the file, not to the process, so it also excludes another
    // thread that opens the file itself. A separate lock file is needed because a rename replaces
    // the hive file, and a lock on the old file would not hold back a writer that opens the new
    // one.
    explicit FileLock(const std::string& path) {
        m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (m_fd < 0) {
            m_error = errno;
            return;
        }
        // The zeros matter: l_len 0 locks to the end of the file however long it is, and
        // open-file-description locks require l_pid to be 0.
        struct flock lock = {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        while (::fcntl(m_fd, F_OFD_SETLKW, &lock) != 0) {
            if (errno != EINTR) {
                m_error = errno;
                return;
            }
        }
    }
    ~FileLock() {
        if (m_fd >= 0) ::close(m_fd);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // 0 when the lock is held.
    int Error() const { return m_error; }

  private:
    int m_fd = -1;
    int m_error = 0;
};

// A default-constructed stamp stands for a missing file. The inode tells a replaced file apart,
// and ctime can reveal a rewrite that restored size and mtime.
HiveFileStamp StampOf(const struct stat& st) {
    HiveFileStamp stamp;
    stamp.present = true;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = static_cast<uint64_t>(st.st_size);
    stamp.mtimeSec = st.st_mtim.tv_sec;
    stamp.mtimeNsec = st.st_mtim.tv_nsec;
    stamp.ctimeSec = st.st_ctim.tv_sec;
    stamp.ctimeNsec = st.st_ctim.tv_nsec;
    return stamp;
}

}  // namespace

// A folder named by its own variable is used as it stands. Otherwise a HOME of /home/u/ leads to a
// folder under /home/u/.config. An empty result means that no folder is known, which Refresh and
// Modify treat as ENOENT.
std::string RegistryHive::FolderOf(HiveRoot root) {
    if (root == HiveRoot::kLocalMachine) {
        const std::string folder = Environment("VERBATRIX_MACHINE_HIVE");
        return folder.empty() ? "/var/lib/verbatrix" : folder;
    }
    std::string folder = Environment("VERBATRIX_USER_HIVE");
    if (!folder.empty()) return folder;
    // A relative XDG_CONFIG_HOME is ignored, as the base-directory rules ask:
    // it would move the settings with the working folder.
    folder = Environment("XDG_CONFIG_HOME");
    if (folder.empty() || folder.front() != '/') {
        const std::string home = HomeFolder();
        if (home.empty()) return std::string();
        folder = WithoutTrailingSlashes(home) + "/.config";
    }
    return WithoutTrailingSlashes(folder) + "/verbatrix";
}

RegistryHive& RegistryHive::Of(HiveRoot root) {
    RegistryHive& hive = AtFolder(FolderOf(root));
    // Makes WriteFile give the user's file mode 0600 instead of 0644.
    if (root == HiveRoot::kCurrentUser) hive.m_private = true;
    return hive;
}

RegistryHive& RegistryHive::AtFolder(const std::string& folder) {
    // Never destroyed: threads may still read settings while the process
    // exits.
    static std::mutex* mutex = new std::mutex;
    static auto* hives = new std::map<std::string, std::unique_ptr<RegistryHive>>;
    std::lock_guard<std::mutex> hold(*mutex);
    // A reference to the map's slot, so filling it below stores the new hive. The hive itself is
    // on the heap, and references handed out stay valid as the map grows.
    std::unique_ptr<RegistryHive>& hive = (*hives)[folder];
    if (!hive) hive = std::make_unique<RegistryHive>(folder);
    return *hive;
}

RegistryHive::RegistryHive(std::string folder) : m_folder(std::move(folder)) {}

std::string RegistryHive::FilePath() const {
    return m_folder + kHiveFile;
}

bool RegistryHive::IsReadOnly() const {
    if (PathExists(m_folder + kReadOnlyMarker)) return true;
    // A folder that does not exist yet is not read-only, which lets Modify create it.
    return PathExists(m_folder) && ::access(m_folder.c_str(), W_OK) != 0;
}

// The caller must hold m_mutex. Failures are kept in m_state and m_readError, not returned: an
// unreadable file gives queries an empty tree, while Modify refuses to write.
void RegistryHive::Refresh() {
    if (m_folder.empty()) {
        m_state = State::kUnreadable;
        m_readError = ENOENT;
        m_document = HiveDocument();
        // Logged only while m_damage is empty, so repeated queries do not repeat the message.
        if (m_damage.empty()) DebugSinkWrite(std::string(kNoFolder) + "\n");
        m_damage = kNoFolder;
        return;
    }
    const std::string path = FilePath();
    struct stat st;
    HiveFileStamp stamp;
    if (::stat(path.c_str(), &st) == 0) {
        stamp = StampOf(st);
    } else if (errno != ENOENT) {
        m_state = State::kUnreadable;
        m_readError = errno;
        m_document = HiveDocument();
        return;
    }
    // A damaged file with the same stamp is not parsed or logged again. An unreadable one is
    // retried on each call, because the cause can go away without changing the stamp.
    if (m_state != State::kUnread && m_state != State::kUnreadable && stamp == m_stamp) return;

    m_damage.clear();
    m_readError = 0;
    // Having no file yet is a normal start: the state is whole, so Modify can write the first
    // version.
    if (!stamp.present) {
        m_stamp = stamp;
        m_state = State::kWhole;
        m_document = HiveDocument::NewHive();
        return;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    std::string text;
    // The stamp of what is read: the file may have been replaced since stat.
    if (fd < 0 || ::fstat(fd, &st) != 0 || !ReadAll(fd, &text)) {
        // Saved before close(), which can overwrite errno.
        m_readError = errno;
        if (fd >= 0) ::close(fd);
        m_state = State::kUnreadable;
        m_document = HiveDocument();
        return;
    }
    ::close(fd);
    m_stamp = StampOf(st);
    std::string error;
    if (m_document.Parse(text, &error)) {
        m_state = State::kWhole;
        return;
    }
    m_state = State::kDamaged;
    m_damage = path + ":" + error.substr(5);  // "line " dropped: "<file>:<n>: <what>"
    DebugSinkWrite("Settings hive refused: " + m_damage + "\n");
}

bool RegistryHive::KeyExists(std::string_view path) {
    std::lock_guard<std::mutex> hold(m_mutex);
    Refresh();
    return m_document.HasKey(path);
}

bool RegistryHive::GetValue(std::string_view path, std::string_view name, HiveValue* value) {
    std::lock_guard<std::mutex> hold(m_mutex);
    Refresh();
    const HiveValue* found = m_document.FindValue(path, name);
    // `*value` stays untouched when nothing is found. Otherwise it is filled while the lock is
    // held, since another thread's Refresh may replace the tree that `found` points into.
    if (found == nullptr) return false;
    *value = *found;
    return true;
}

std::vector<std::string> RegistryHive::ValueNames(std::string_view path) {
    std::lock_guard<std::mutex> hold(m_mutex);
    Refresh();
    return m_document.ValueNames(path);
}

std::vector<std::string> RegistryHive::SubKeyNames(std::string_view path) {
    std::lock_guard<std::mutex> hold(m_mutex);
    Refresh();
    return m_document.SubKeyNames(path);
}

std::string RegistryHive::Damage() {
    std::lock_guard<std::mutex> hold(m_mutex);
    Refresh();
    return m_damage;
}

// `change` runs before Modify returns, so the lambdas passed in may capture their arguments by
// reference. It returns 0 or an errno value and sets the flag when there is something to write.
template <typename Change>
int RegistryHive::Modify(Change change) {
    std::lock_guard<std::mutex> writer(m_writeMutex);
    if (m_folder.empty()) return ENOENT;
    if (IsReadOnly()) return EROFS;
    if (const int error = MakeFolders(m_folder)) return error;
    // Asked again because the folder may only now exist; the first test refuses before anything is
    // created.
    if (IsReadOnly()) return EROFS;
    FileLock lock(m_folder + kLockFile);
    if (lock.Error() != 0) return lock.Error();

    HiveDocument document;
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        // Read again whatever the stamp says: on a file system with coarse
        // times another process's change can leave it as it was, and the
        // cached tree must never be written back over that change.
        m_state = State::kUnread;
        Refresh();
        // Modify does not overwrite a file that failed to parse, so its text stays there for
        // repair.
        if (m_state == State::kDamaged) return EBADMSG;
        if (m_state == State::kUnreadable) return m_readError != 0 ? m_readError : EIO;
        // The edit works on a copy, so a change that fails halfway leaves the cached tree as it
        // was.
        document = m_document;
    }
    bool changed = false;
    if (const int error = change(document, &changed)) return error;
    if (!changed) return 0;

    HiveFileStamp stamp;
    if (const int error = WriteFile(document, &stamp)) return error;
    std::lock_guard<std::mutex> hold(m_mutex);
    // Tree, stamp and state are replaced under one lock, so readers see either the old set or the
    // new one.
    m_document = std::move(document);
    m_stamp = stamp;
    m_state = State::kWhole;
    m_damage.clear();
    return 0;
}

int RegistryHive::WriteFile(const HiveDocument& document, HiveFileStamp* stamp) {
    // Placed in the same folder because rename() cannot cross file systems; mkostemp() writes the
    // final name over the X's in place.
    std::string temporary = m_folder + "/.hive.XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return errno;
    const std::string text = document.ToText();
    struct stat st;
    // fchmod() sets the exact mode whatever the umask is. The data is synced before the rename, so
    // that a crash should not leave the final name on an incomplete file.
    bool good = ::fchmod(fd, m_private ? 0600 : 0644) == 0 &&
                WriteAll(fd, text.data(), text.size()) && ::fsync(fd) == 0 && ::fstat(fd, &st) == 0;
    int error = good ? 0 : errno;
    ::close(fd);
    if (good && ::rename(temporary.c_str(), FilePath().c_str()) != 0) {
        good = false;
        error = errno;
    }
    if (!good) {
        ::unlink(temporary.c_str());
        return error != 0 ? error : EIO;
    }
    *stamp = StampOf(st);
    // The rename lasts only once the folder's entry is on disk.
    const int folder = ::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place here, so an error means only that the rename may not
    // survive a crash.
    if (folder < 0) return errno;
    error = ::fsync(folder) == 0 ? 0 : errno;
    ::close(folder);
    return error;
}

int RegistryHive::CreateKey(std::string_view path) {
    // For CreateKey and SetValue the document reports whether anything changed; the deletions
    // below count success as a change.
    return Modify(
        [&](HiveDocument& document, bool* changed) { return document.CreateKey(path, changed); });
}

int RegistryHive::SetValue(std::string_view path, std::string_view name, uint32_t type,
                           std::string_view data) {
    return Modify([&](HiveDocument& document, bool* changed) {
        return document.SetValue(path, name, type, data, changed);
    });
}

int RegistryHive::DeleteValue(std::string_view path, std::string_view name) {
    return Modify([&](HiveDocument& document, bool* changed) {
        const int error = document.DeleteValue(path, name);
        *changed = error == 0;
        return error;
    });
}

int RegistryHive::DeleteKey(std::string_view path) {
    return Modify([&](HiveDocument& document, bool* changed) {
        const int error = document.DeleteKey(path);
        *changed = error == 0;
        return error;
    });
}

}  // namespace platform
