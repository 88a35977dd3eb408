/*
 * Implements the disk file space on POSIX calls. Names pass through CXFileName, which must call
 * them valid disk names; anything else becomes an empty path or an early return. The open and
 * create methods first refuse bad argument combinations, then obtain a descriptor from OpenFile
 * and hand it to a new stream object, throwing when no descriptor comes back. The query methods
 * mostly share StatFile and report failure through their return value instead of throwing. No
 * state is kept between calls, so each answer reflects the disk at that moment.
 */
#include "mt/libraries/mtbase/filespace/win32_file_space.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>

#include "mt/libraries/mtbase/filespace/file_name.h"
#include "mt/libraries/mtbase/log_manager.h"
#include "mt/libraries/mtbase/mt_exception.h"
#include "mt/libraries/mtbase/streams/file_buffered.h"
#include "mt/libraries/mtbase/streams/file_memory_mapped.h"
#include "mt/libraries/mtbase/streams/file_unbuffered.h"
#include "mt/libraries/mtbase/streams/xfile_error.h"
#include "platform/disk_path.h"

namespace MTBase {
namespace {

// The view points into the buffer of `text`, so it must not outlive that CStr; callers here copy
// it into a std::string or use it within the same expression.
std::string_view View(const CStr& text) {
    return std::string_view(text.GetText(), static_cast<size_t>(text.GetLength()));
}

// The path a disk name stands for; empty (which opens nothing) for an
// invalid name or a name of another kind.
std::string DiskPath(const CStr& name) {
    CXFileName parsed;
    parsed.ConstructFromPath(name);
    if (!parsed.IsValid() || parsed.GetKind() != CXFileName::kKindDisk) return std::string();
    // Copied into an owning string because `parsed`, which supplies the text, ends with this
    // function.
    return std::string(View(parsed.GetFullText()));
}

// Gives a descriptor, or a negative value on failure, which callers must test before building a
// stream.
int OpenFile(const CStr& name, int flags) {
    return platform::OpenDiskFile(DiskPath(name), flags);
}

// stat(2) of the file a name stands for, through the case-insensitive lookup.
bool StatFile(const CStr& name, struct stat* st) {
    const std::string path = DiskPath(name);
    // Wildcards are turned away before the lookup, so a pattern such as "st*.txt" counts as no
    // file even when names matching it exist.
    if (path.empty() || path.find_first_of("*?") != std::string::npos) return false;
    return ::stat(platform::ResolveDiskPath(path).c_str(), st) == 0;
}

// True only when owner, group and others all lack the write bit: 0444 is read-only, 0644 and 0020
// are not. It looks at the mode alone, not at what the calling user may do.
bool IsReadOnlyMode(mode_t mode) {
    return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// Bytes outside A to Z come back unchanged, so non-ASCII letters match only when their bytes are
// identical.
char FoldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// "*" matches any run, "?" one character; ASCII letters in any case.
bool MatchesPattern(std::string_view pattern, std::string_view text) {
    // Handled apart because the general loop would demand a dot, and a name such as "README" would
    // then not match.
    if (pattern == "*.*") return true;
    // starPattern remembers the latest "*" and starText the first character after the run it
    // currently covers. Going back to the latest star is enough; earlier ones never need a second
    // try.
    size_t p = 0, t = 0, starPattern = std::string_view::npos, starText = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starPattern = p++;
            starText = t;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || FoldAscii(pattern[p]) == FoldAscii(text[t]))) {
            ++p;
            ++t;
        } else if (starPattern != std::string_view::npos) {
            // Mismatch after a star: let the star take one more character and retry. With "*.llr"
            // and "a.b.llr", the dot at index 1 matches but "b" is not "l", so the star grows to
            // "a." and then "a.b", after which ".llr" fits.
            p = starPattern + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // The text is used up here, so leftover pattern characters other than "*" mean no match.
    return p == pattern.size();
}

// 100-nanosecond ticks from 1601-01-01 to 1970-01-01.
constexpr uint64_t kUnixEpochTicks = 116444736000000000ULL;

}  // namespace

CXFile CXWin32FileSpace::Open(const CStr& name, bool buffered, int32_t textType, bool readOnly,
                              int32_t shareMode) {
    // Share mode 0 passes with either access, and mode 1 passes for read-only; read-only with mode
    // 2 or read-write with mode 1 is refused.
    if (buffered && shareMode != 0 && !(readOnly && shareMode == 1)) {
        MTThrowXFileErrorWithName(
            kMTErrorMisuse,
            "Invalid combination -- buffered and read/write and not exclusive : ", name, __LINE__);
    }
    if (!buffered && textType != 0) {
        MTThrowXFileErrorWithName(
            kMTErrorMisuse, "Invalid combination -- unbuffered and not binary : ", name, __LINE__);
    }
    // Without O_CREAT a missing file is an error here, never a new empty file.
    const int fd = OpenFile(name, readOnly ? O_RDONLY : O_RDWR);
    if (fd < 0) {
        if (!buffered) {
            MTThrowUnloggedXFileErrorWithName(kMTErrorInputOutput, "File open failed : ", name,
                                              __LINE__);
        }
        std::string text = "File open failed on file: ";
        text.append(View(name)).append("\n    message = ").append(MTSystemMessage(errno));
        MTThrowXFileError(kMTErrorInputOutput, text, __LINE__);
    }
    if (buffered) return CXFile(new CXFileBuffered(name, fd, textType, readOnly));
    return CXFile(new CXFileUnbuffered(name, fd, readOnly));
}

CXFile CXWin32FileSpace::Create(const CStr& name, bool buffered, int32_t textType) {
    if (!buffered && textType != 0) {
        MTThrowXFileErrorWithName(
            kMTErrorMisuse, "non-binary and unbuffered requested together : ", name, __LINE__);
    }
    // O_TRUNC empties an existing file as soon as it opens, so the argument check above has to
    // come first to leave the file intact on a refused call.
    const int fd = OpenFile(name, O_RDWR | O_CREAT | O_TRUNC);
    if (fd < 0) {
        if (!buffered) {
            MTThrowUnloggedXFileErrorWithName(kMTErrorInputOutput, "File creation failed : ", name,
                                              __LINE__);
        }
        MTThrowXFileErrorWithName(kMTErrorInputOutput, "File open failed : ", name, __LINE__);
    }
    if (buffered) return CXFile(new CXFileBuffered(name, fd, textType, false));
    return CXFile(new CXFileUnbuffered(name, fd, false));
}

CXFile CXWin32FileSpace::OpenForAppend(const CStr& name, bool buffered, int32_t textType) {
    if (!buffered && textType != 0) {
        MTThrowXFileErrorWithName(
            kMTErrorMisuse, "non-binary and unbuffered requested together : ", name, __LINE__);
    }
    // O_CREAT without O_TRUNC makes a missing file but keeps the contents of an existing one.
    const int fd = OpenFile(name, O_RDWR | O_CREAT);
    if (fd < 0)
        MTThrowXFileErrorWithName(kMTErrorInputOutput, "File open failed : ", name, __LINE__);
    // The cast gives both arms of the conditional one common pointer type; two different derived
    // pointers would not compile.
    CXFile file(buffered ? static_cast<CXFileRep*>(new CXFileBuffered(name, fd, textType, false))
                         : new CXFileUnbuffered(name, fd, false));
    // The position is moved to the end once. The descriptor is not opened with O_APPEND, so a
    // later seek moves where writes land.
    file.GetRep()->SeekFromEnd(0);
    return file;
}

CXFile CXWin32FileSpace::OpenMemoryMapped(const CStr& name, bool readOnly, int32_t size,
                                          int32_t textType) {
    const int fd = OpenFile(name, readOnly ? O_RDONLY : O_RDWR);
    if (fd < 0)
        MTThrowXFileErrorWithName(kMTErrorInputOutput, "File open failed : ", name, __LINE__);
    // The stream takes the text type before the size, the reverse of this method's own parameters.
    // Both are int32_t, so swapping them would compile unnoticed.
    return CXFile(new CXFileMemoryMapped(name, fd, textType, readOnly, size));
}

CXFile CXWin32FileSpace::CreateMemoryMapped(const CStr& name, int32_t size, int32_t textType) {
    const int fd = OpenFile(name, O_RDWR | O_CREAT | O_TRUNC);
    if (fd < 0)
        MTThrowXFileErrorWithName(kMTErrorInputOutput, "File open failed : ", name, __LINE__);
    return CXFile(new CXFileMemoryMapped(name, fd, textType, false, size));
}

bool CXWin32FileSpace::MakeDirectory(const CStr& name) {
    const std::string path = DiskPath(name);
    // The path is used as spelled, without the case-insensitive lookup. An existing entry of that
    // name makes mkdir fail, and the process umask narrows 0777.
    return !path.empty() && ::mkdir(path.c_str(), 0777) == 0;
}

bool CXWin32FileSpace::Exists(const CStr& name) {
    struct stat st;
    return StatFile(name, &st) && !S_ISDIR(st.st_mode);
}

bool CXWin32FileSpace::IsReadOnly(const CStr& name) {
    struct stat st;
    // A name that cannot be looked up counts as read-only, so true does not prove that the file
    // exists.
    return !StatFile(name, &st) || IsReadOnlyMode(st.st_mode);
}

bool CXWin32FileSpace::Delete(const CStr& name) {
    const std::string path = DiskPath(name);
    if (!path.empty() && ::unlink(platform::ResolveDiskPath(path).c_str()) == 0) return true;
    // An empty path never reaches unlink, so errno would hold some unrelated earlier value; ENOENT
    // stands in for it.
    const std::string message = MTSystemMessage(path.empty() ? ENOENT : errno);
    CLogManager::Global().LogA(2, "Delete file failed:  %s", message.c_str());
    return false;
}

bool CXWin32FileSpace::Rename(const CStr& oldName, const CStr& newName) {
    const std::string from = DiskPath(oldName);
    const std::string to = DiskPath(newName);
    return !from.empty() && !to.empty() && platform::MoveDiskFileNoReplace(from, to);
}

int32_t CXWin32FileSpace::GetLength(const CStr& name) {
    struct stat st;
    // Zero means either an empty file or a failed lookup; Exists tells the two apart for ordinary
    // files.
    if (!StatFile(name, &st)) return 0;
    // Only the low 32 bits of the size survive: 3 GiB (3221225472) comes back as -1073741824.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(st.st_size)));
}

bool CXWin32FileSpace::GetCreationTime(const CStr& name, uint32_t* high, uint32_t* low) {
    const std::string path = DiskPath(name);
    if (path.empty()) return false;
    struct statx sx;
    if (::statx(AT_FDCWD, platform::ResolveDiskPath(path).c_str(), 0, STATX_BTIME | STATX_MTIME,
                &sx) != 0) {
        return false;
    }
    // The kernel sets the STATX_BTIME bit in stx_mask only when it filled in a birth time, so the
    // bit is tested before the field is read.
    const statx_timestamp& when = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime : sx.stx_mtime;
    // One second is 10,000,000 ticks and one tick 100 ns: 1 s and 500 ns after 1970 adds
    // 10,000,005 to the epoch offset. A time before 1970 also works, as the unsigned sum wraps
    // back to the right value.
    const uint64_t ticks =
        kUnixEpochTicks + static_cast<uint64_t>(when.tv_sec) * 10000000ULL + when.tv_nsec / 100;
    *high = static_cast<uint32_t>(ticks >> 32);
    *low = static_cast<uint32_t>(ticks);
    return true;
}

bool CXWin32FileSpace::FindFiles(std::vector<CStr>& names, const CStr& pattern, bool skipReadOnly,
                                 bool /*thirdFlag*/, bool directories) {
    // Cleared before any check, so a false return also leaves the list empty.
    names.clear();
    CXFileName parsed;
    parsed.ConstructFromPath(pattern);
    if (!parsed.IsValid() || parsed.GetKind() != CXFileName::kKindDisk) return false;
    std::string folder(View(parsed.GetDirectoryText()));
    const std::string leafPattern(View(parsed.GetFileName()));
    // A pattern without a folder part searches the current directory.
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return false;
    std::vector<std::string> matches;
    while (const dirent* entry = ::readdir(dir)) {
        if (MatchesPattern(leafPattern, entry->d_name)) matches.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    // readdir returns entries in no defined order; sorting makes the result repeatable.
    std::sort(matches.begin(), matches.end());
    for (const std::string& match : matches) {
        struct stat st;
        // An entry that has vanished since the listing, or a link with no target, is passed over
        // without failing the search.
        if (::stat((folder + match).c_str(), &st) != 0) continue;
        if (skipReadOnly && IsReadOnlyMode(st.st_mode)) continue;
        // The flag picks one kind: true keeps only folders, false only entries that are not
        // folders.
        if (directories != S_ISDIR(st.st_mode)) continue;
        if (directories && (match == "." || match == "..")) continue;
        names.emplace_back(match.c_str());
    }
    // Judged before the filters: true means some entry matched the pattern, even if all were
    // filtered out and `names` is empty.
    return !matches.empty();
}

bool CXWin32FileSpace::ResolveName(const CStr& directory, CStr& name) {
    CXFileName parsed;
    parsed.ConstructFromPath(name);
    if (!parsed.IsValid()) return false;
    if (parsed.GetKind() != CXFileName::kKindDisk) return true;
    CXFileName folder;
    folder.ConstructFromPath(directory);
    // An invalid directory is simply not applied, so the name keeps its own path and the call
    // still succeeds.
    if (folder.IsValid()) parsed.CombineWithDirectory(folder);
    name = parsed.GetFullText();
    return true;
}

}  // namespace MTBase
