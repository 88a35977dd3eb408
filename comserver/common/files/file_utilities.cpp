/*
 * Turns the program's path strings into POSIX file work: finding, copying, creating, listing,
 * reading and writing. Functions that take a path turn its backslashes into slashes before using
 * it, and named files are then opened through platform::OpenDiskFile, while listings and folder
 * creation call the system directly. The Uncached functions compute afresh, and their namesakes
 * keep the first result in a string that is never freed. Depending on the function, a failure
 * comes back as false, an empty string or an exception that carries errno.
 */
#include "comserver/common/files/file_utilities.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <vector>

#include "comserver/common/exceptions/tessaro_exception.h"
#include "comserver/common/text/text_conversion.h"
#include "platform/debug_sink.h"
#include "platform/disk_path.h"
#include "platform/fd_io.h"

namespace comserver {
namespace {

// Bounds the search in MakeUniqueFileName. Draws may repeat, so running out of tries does not
// prove that every name is taken.
constexpr int kUniqueNameTries = 1000;

std::string WithSlashes(std::string_view path) {
    std::string result(path);
    std::replace(result.begin(), result.end(), '\\', '/');
    return result;
}

// The folder part of `path` ("." when it has none) and its last part.
std::pair<std::string, std::string> SplitLast(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {".", path};
    // A slash at index 0 is itself the folder, so "/x" gives "/" and "x"; "sub/" gives "sub" and
    // an empty name.
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// An fnmatch pattern for a name pattern of "*" and "?": "*.*" matches every
// name, and "[" is an ordinary character.
std::string NamePattern(std::string_view pattern) {
    if (pattern == "*.*") return "*";
    std::string result;
    for (const char c : pattern) {
        // A bracket set holding just "[" stands for the character itself; a backslash could not
        // quote it, because NameMatches passes FNM_NOESCAPE. "[x].log" becomes "[[]x].log".
        if (c == '[') {
            result += "[[]";
        } else {
            result.push_back(c);
        }
    }
    return result;
}

bool NameMatches(const std::string& namePattern, const char* name) {
    // FNM_PERIOD is not given, so "*" also matches names that begin with a dot.
    return ::fnmatch(namePattern.c_str(), name, FNM_CASEFOLD | FNM_NOESCAPE) == 0;
}

// The entries of `folder` other than "." and "..", in byte order.
std::vector<std::string> ListFolder(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    // To the callers a folder that cannot be opened looks the same as an empty one.
    if (dir == nullptr) return names;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            names.emplace_back(entry->d_name);
        }
    }
    ::closedir(dir);
    // readdir promises no order; the name order of FindFiles rests on this sort.
    std::sort(names.begin(), names.end());
    return names;
}

// FindFiles needs both settings: following links keeps a link to a folder out of its results, and
// not following them keeps its recursion from entering such a link and perhaps looping. A path
// that cannot be examined is not a folder.
bool IsFolder(const std::string& path, bool followLinks) {
    struct stat info;
    const int result = followLinks ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info);
    return result == 0 && S_ISDIR(info.st_mode);
}

// Seconds decide and nanoseconds break a tie. Equal times are not later, so CopyFileIfNewer then
// skips the copy.
bool Later(const timespec& a, const timespec& b) {
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

// CreateDirectoryPath with the mode of the folders it makes; on failure
// errno tells why (EINVAL for a leading "//").
bool CreateFolders(const std::string& givenPath, mode_t mode) {
    const std::string path = WithSlashes(givenPath);
    // Tested after the conversion, so a path that starts with two backslashes is refused as well.
    if (path.compare(0, 2, "//") == 0) {
        errno = EINVAL;
        return false;
    }
    std::string folder;
    size_t position = 0;
    if (!path.empty() && path[0] == '/') {
        folder = "/";
        position = 1;
    }
    // A part is made only when a slash follows it: "a/b/file.txt" makes "a/" and "a/b/", then no
    // further slash is found and the loop returns with file.txt untouched.
    for (;;) {
        const size_t next = path.find('/', position);
        if (next == std::string::npos) return true;
        // An empty part comes from a run of slashes. Skipping it keeps single separators in
        // `folder`, so "g//h/" makes "g/" and then "g/h/".
        if (next != position) {
            folder.append(path, position, next - position).push_back('/');
            // EEXIST is accepted in place of a check beforehand, so a folder that another process
            // makes in the meantime does no harm.
            if (::mkdir(folder.c_str(), mode) != 0 && errno != EEXIST) return false;
        }
        position = next + 1;
    }
}

// `base` + "/" + `name`, without doubling a separator that `base` ends with.
std::string JoinPath(std::string base, std::string_view name) {
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    // The trimming loop stops at one character, so a root `base` is still "/" here and needs no
    // second slash.
    if (base != "/") base.push_back('/');
    return base.append(name);
}

// A file-name pattern cut around its one integer conversion.
struct UniqueNamePattern {
    std::string before;      // text before the conversion, "%%" resolved
    std::string conversion;  // the conversion, such as "%04d"
    std::string after;       // text after it, "%%" resolved
};

// Walks the pattern once, copying literal text to where `text` points: `before` until the
// conversion is met, `after` from then on. The same pointer tells whether a conversion was seen,
// so a second one is refused. "100%%-%x" gives "100%-", "%x" and an empty tail. The checks matter
// because `conversion` later serves as an snprintf format with one int argument.
UniqueNamePattern ParseUniqueNamePattern(const std::string& pattern) {
    UniqueNamePattern parts;
    std::string* text = &parts.before;
    // Throws, so code after a call to it may rely on the check having passed.
    auto refuse = [&pattern] {
        throw StringException("The file name pattern \"" + pattern +
                              "\" must hold exactly one integer conversion.");
    };
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            text->push_back(pattern[i]);
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
            text->push_back('%');
            ++i;
            continue;
        }
        if (text != &parts.before) refuse();
        // `start` stays on the percent sign while `i` moves over flags, width and precision, so
        // the substring cut below is the whole conversion.
        const size_t start = i++;
        while (i < pattern.size() && std::strchr("-+ #0", pattern[i]) != nullptr) ++i;
        auto digits = [&] {
            const size_t first = i;
            while (i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9') ++i;
            // Having no digits is fine, so "%d" passes, while the three of "%123d" do not.
            if (i - first > 2) refuse();
        };
        digits();
        if (i < pattern.size() && pattern[i] == '.') {
            ++i;
            digits();
        }
        // A length modifier such as the "l" of "%ld" ends up here and is refused, because the
        // argument will be a plain int.
        if (i >= pattern.size() || std::strchr("diuxXo", pattern[i]) == nullptr) refuse();
        parts.conversion = pattern.substr(start, i + 1 - start);
        text = &parts.after;
    }
    if (parts.conversion.empty()) refuse();
    return parts;
}

std::string HomeFolder() {
    // An empty HOME counts as unset and leads on to the account entry.
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') return home;
    // getpwuid_r places the entry's strings in this buffer, so pw_dir must be copied into the
    // result before the buffer goes.
    std::vector<char> buffer(16384);
    passwd entry;
    passwd* found = nullptr;
    // A zero result with `found` null means that the user has no account entry, hence both tests.
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr) {
        return found->pw_dir;
    }
    return std::string();
}

// Narrows a folder of ours that existed before to its owner alone.
void KeepPrivate(const std::string& folder) {
    struct stat info;
    // mkdir's mode applies only to folders it makes, so an older one keeps its bits until this
    // point. Links and folders of other owners are left alone. Mode 0755 leaves 055 under the mask
    // and is narrowed to 0700; mode 0700 leaves 0 and needs no change.
    if (::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
        info.st_uid == ::geteuid() && (info.st_mode & 077) != 0) {
        ::chmod(folder.c_str(), 0700);
    }
}

// Open flags and the fdopen mode for a C stream mode; false for a mode
// fopen would refuse.
bool StreamModeFlags(const char* mode, int* flags, std::string* streamMode) {
    if (mode == nullptr) return false;
    // "+" may stand before or after "b", so it is searched for rather than expected at one place.
    const bool update = std::strchr(mode, '+') != nullptr;
    switch (mode[0]) {
        case 'r':
            *flags = update ? O_RDWR : O_RDONLY;
            break;
        case 'w':
            *flags = (update ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
            break;
        case 'a':
            *flags = (update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
            break;
        default:
            return false;
    }
    // Exclusive creation can act only in the open call; fdopen gets a file that is already open,
    // so "x" stays out of `streamMode`.
    if (std::strchr(mode, 'x') != nullptr) *flags |= O_EXCL;
    *streamMode = std::string(1, mode[0]) + (update ? "+" : "");
    return true;
}

}  // namespace

std::string GetProgramFolder() {
    // Never destroyed: threads may ask while the process exits.
    static std::once_flag once;
    static std::string* cached = nullptr;
    std::call_once(once, [] { cached = new std::string(GetProgramFolderUncached()); });
    return *cached;
}

std::string GetProgramFolderUncached() {
    std::string path = GetModulePath();
    const size_t slash = path.rfind('/');
    // "/opt/app/prog" leaves "/opt/app"; the empty path of a failed lookup has no slash and passes
    // through unchanged.
    if (slash != std::string::npos) path.erase(slash);
    return path;
}

std::string GetModulePath() {
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) return std::string();
        // readlink neither adds a NUL nor reports truncation, so a result that fills the buffer
        // may have been cut. Only a shorter one is accepted; otherwise the buffer doubles from 256
        // to 512 and so on, and the link is read again.
        if (static_cast<size_t>(length) < buffer.size()) {
            return std::string(buffer.data(), static_cast<size_t>(length));
        }
        buffer.resize(buffer.size() * 2);
    }
}

bool FileExists(const std::string& givenPath) {
    const std::string path = WithSlashes(givenPath);
    if (path.empty()) return false;
    const auto [folder, name] = SplitLast(path);
    struct stat info;
    // A plain name is tried as spelled first, and the folder is listed only when that misses. A
    // name with "*" or "?" goes straight to the listing.
    if (name.find_first_of("*?") == std::string::npos && ::stat(path.c_str(), &info) == 0) {
        return true;
    }
    // For a path ending with a slash, stat has already given the answer, and no entry has an empty
    // name.
    if (name.empty()) return false;
    const std::string pattern = NamePattern(name);
    for (const std::string& entry : ListFolder(folder)) {
        if (NameMatches(pattern, entry.c_str())) return true;
    }
    return false;
}

bool CopyFileIfNewer(const std::string& givenSource, const std::string& givenDestination) {
    // Resolved once up front, so that stat, the temporary file and the rename all work on the same
    // spelling.
    const std::string source = platform::ResolveDiskPath(WithSlashes(givenSource));
    const std::string destination = platform::ResolveDiskPath(WithSlashes(givenDestination));
    struct stat sourceInfo;
    struct stat destinationInfo;
    if (::stat(source.c_str(), &sourceInfo) != 0) return false;
    // A missing destination fails stat and leads to the copy. Since a copy takes over the source's
    // time, a repeated call finds equal times and stops here.
    if (::stat(destination.c_str(), &destinationInfo) == 0 &&
        !Later(sourceInfo.st_mtim, destinationInfo.st_mtim)) {
        return false;
    }

    const int from = platform::OpenDiskFile(source, O_RDONLY);
    if (from < 0) return false;
    // The copy is made beside the destination and renamed over it once
    // whole, so a failed copy never leaves a newer-looking partial file.
    std::string temporary = destination + ".copy-XXXXXX";
    const int to = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (to < 0) {
        ::close(from);
        return false;
    }
    // The times are set after the last write, which would otherwise move them. mkostemp creates
    // the file for its owner alone, so the source's permission bits are also put on explicitly.
    const timespec times[2] = {sourceInfo.st_atim, sourceInfo.st_mtim};
    bool copied = platform::ReadBlocks(from,
                                       [to](const char* bytes, size_t count) {
                                           return platform::WriteAll(to, bytes, count);
                                       }) &&
                  ::fchmod(to, sourceInfo.st_mode & 07777) == 0 && ::futimens(to, times) == 0;
    ::close(from);
    // close stands first so that it runs whatever `copied` holds, and an error it reports still
    // counts as a failed copy.
    copied = ::close(to) == 0 && copied;
    // Reached with `copied` true only when each earlier step worked; if the rename fails too, the
    // temporary file is removed below.
    copied = copied && ::rename(temporary.c_str(), destination.c_str()) == 0;
    if (!copied) ::unlink(temporary.c_str());
    return copied;
}

bool CreateDirectoryPath(const std::string& path) {
    // The process's umask narrows this mode.
    return CreateFolders(path, 0777);
}

void RequireDirectoryPath(const std::string& path) {
    if (!CreateFolders(path, 0777)) throw SystemErrorException("CreateDirectoryPath", errno);
}

std::string MakeUniqueFileName(const std::string& givenPattern) {
    const std::string pattern = WithSlashes(givenPattern);
    // Parsed before any folder is made, so a refused pattern leaves nothing on disk.
    const UniqueNamePattern parts = ParseUniqueNamePattern(pattern);
    const size_t slash = pattern.rfind('/');
    // The slash is kept in the substring because CreateFolders makes only parts that a slash
    // follows: "new/F%d" passes "new/".
    if (slash != std::string::npos && !CreateDirectoryPath(pattern.substr(0, slash + 1))) {
        throw SystemErrorException("CFile::Open", errno);
    }

    // Guards the generator that all threads share, and only for the draw. Distinct names come from
    // the exclusive create below, not from this lock.
    static std::mutex mutex;
    static std::minstd_rand random{std::random_device{}()};
    std::uniform_int_distribution<int> numbers(0, 32767);
    for (int attempt = 0; attempt < kUniqueNameTries; ++attempt) {
        int number;
        {
            const std::lock_guard<std::mutex> lock(mutex);
            number = numbers(random);
        }
        char formatted[64];
        // The conversion was checked to take exactly one int.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        std::snprintf(formatted, sizeof formatted, parts.conversion.c_str(), number);
#pragma GCC diagnostic pop
        const std::string name = parts.before + formatted + parts.after;
        const int fd = platform::OpenDiskFile(name, O_WRONLY | O_CREAT | O_EXCL, 0666);
        // The empty file stays on disk as the claim on its name; the caller gets the path and
        // opens it again.
        if (fd >= 0) {
            ::close(fd);
            return name;
        }
        // Only a taken name is worth another draw, whether a file or a folder holds it. Other
        // errors, such as a folder without write permission, end the search at once.
        if (errno != EEXIST && errno != EISDIR) throw SystemErrorException("CFile::Open", errno);
    }
    throw SystemErrorException("CFile::Open", EEXIST);
}

void FindFiles(const std::string& givenFolder, const std::string& pattern,
               std::vector<std::string>* list, bool recursive) {
    std::string folder = WithSlashes(givenFolder);
    // An empty folder stays empty instead of becoming "/", so the current folder is listed and
    // recursive results begin with the bare name.
    if (!folder.empty() && folder.back() != '/') folder.push_back('/');
    const std::vector<std::string> entries = ListFolder(folder.empty() ? "." : folder);
    const std::string namePattern = NamePattern(WithSlashes(pattern));
    for (const std::string& name : entries) {
        if (NameMatches(namePattern, name.c_str()) && !IsFolder(folder + name, true)) {
            list->push_back(recursive ? folder + name : name);
        }
    }
    if (!recursive) return;
    for (const std::string& name : entries) {
        // Subfolders follow after the folder's own files. The pattern is passed on as given,
        // because each call converts it for itself.
        if (IsFolder(folder + name, false)) FindFiles(folder + name, pattern, list, true);
    }
}

std::string GetBadInputsFolder() {
    // Initialised once even under concurrent first calls. An empty result is kept as well, so a
    // failure is not tried again in this process.
    static const std::string* const cached = new std::string(GetBadInputsFolderUncached());
    return *cached;
}

std::string GetBadInputsFolderUncached() {
    std::string state;
    // Relative values are ignored, as the base-directory rules ask.
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg != nullptr && xdg[0] == '/') {
        state = xdg;
    } else if (const std::string home = HomeFolder(); !home.empty()) {
        state = JoinPath(home, ".local/state");
    } else {
        platform::DebugSinkWrite(
            "No folder for bad inputs: neither HOME nor an account entry "
            "names the user's home folder.\n");
        return std::string();
    }
    const std::string program = JoinPath(state, "verbatrix/");
    const std::string folder = program + "Bad Inputs/";
    // Folders missing along the way are made with 0700, parents included. Those that existed keep
    // their mode here, and KeepPrivate then narrows just the last two.
    if (!CreateFolders(folder, 0700)) {
        // Saved first, because building the message may change errno.
        const int error = errno;
        platform::DebugSinkWrite("The folder for bad inputs \"" + folder +
                                 "\" cannot be made: " + std::strerror(error) + "\n");
        return std::string();
    }
    KeepPrivate(program);
    KeepPrivate(folder);
    return folder;
}

std::string MakeAsciiFileName(std::u16string_view text) {
    std::string name;
    name.reserve(text.size());
    for (const char16_t c : text) {
        if (c == u'\\' || c == u'/' || c == u':' || c == u'.' || c == u'!' || c == u'\0') {
            name.push_back('_');
        } else if (c <= 0x7F) {
            name.push_back(static_cast<char>(c));
        } else {
            // The remainder is 0 to 25, so the sum stays within the letters. U+00E9 is 233, odd,
            // with remainder 25, and gives "Z"; U+00E8 is 232, even, with remainder 24, and gives
            // "y".
            name.push_back(static_cast<char>((c % 2 != 0 ? 'A' : 'a') + c % 26));
        }
    }
    return name;
}

std::u16string ReadTextFile(const std::string& path) {
    const int fd = platform::OpenDiskFile(WithSlashes(path), O_RDONLY);
    if (fd < 0) throw SystemErrorException("CFile::Open", errno);
    std::string bytes;
    if (!platform::ReadAll(fd, &bytes)) {
        // Saved because close may overwrite the read's error.
        const int error = errno;
        ::close(fd);
        throw SystemErrorException("CFile::Read", error);
    }
    ::close(fd);
    // Two zero bytes end the text and pair with an odd last byte.
    bytes.append(2, '\0');
    return CodePageToWide(bytes.data(), bytes.size(), 1200, true);
}

void WriteUnicodeFile(const std::string& path, std::u16string_view text) {
    const int fd = platform::OpenDiskFile(WithSlashes(path), O_WRONLY | O_CREAT | O_TRUNC);
    if (fd < 0) throw SystemErrorException("CFile::Open", errno);
    std::string bytes;
    bytes.reserve(text.size() * 2);
    // Split by hand with the low byte first, so the result does not depend on the machine's byte
    // order: U+20AC is written as AC 20.
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    const bool written = platform::WriteAll(fd, bytes.data(), bytes.size());
    // Saved before close, which may set errno itself. The exception carries this value when the
    // write failed and close's own error otherwise.
    const int error = errno;
    if (::close(fd) != 0 || !written)
        throw SystemErrorException("CFile::Write", written ? errno : error);
}

TransientFile::~TransientFile() {
    if (m_stream != nullptr) std::fclose(m_stream);
    // Hangs on `m_opened` and not on the stream, so a file closed early is deleted too, while an
    // object whose Open failed deletes nothing.
    if (m_opened) ::unlink(platform::ResolveDiskPath(m_path).c_str());
}

bool TransientFile::Open(const std::string& path, const char* mode) {
    // Close does not reset `m_opened`, so one object answers for one file at most.
    if (m_opened) return false;
    int flags = 0;
    std::string streamMode;
    if (!StreamModeFlags(mode, &flags, &streamMode)) {
        errno = EINVAL;
        return false;
    }
    const std::string name = WithSlashes(path);
    const int fd = platform::OpenDiskFile(name, flags);
    if (fd < 0) return false;
    m_stream = ::fdopen(fd, streamMode.c_str());
    // A failed fdopen does not take over the descriptor, so it is closed here.
    if (m_stream == nullptr) {
        ::close(fd);
        return false;
    }
    m_opened = true;
    m_path = name;
    return true;
}

bool TransientFile::Close() {
    if (m_stream == nullptr) return false;
    const bool closed = std::fclose(m_stream) == 0;
    // Cleared even when fclose fails: the stream is gone either way, and the destructor must not
    // close it again.
    m_stream = nullptr;
    return closed;
}

const char* FindOneOf(const char* text, const char* set) {
    for (; *text != '\0'; ++text) {
        // The loop condition keeps the final NUL away from strchr, which would find it at the end
        // of any `set`.
        if (std::strchr(set, *text) != nullptr) return text + 1;
    }
    return nullptr;
}

}  // namespace comserver
