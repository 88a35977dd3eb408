/*
 * Finds the program's folder from the /proc/self/exe link and decodes whole files as UTF-16LE.
 * GetProgramFolder keeps the first answer of GetProgramFolderUncached for the life of the process,
 * an empty one included. ReadTextFile gathers all bytes before decoding and reports failed system
 * calls as SystemErrorException with the errno.
 */
#include "comserver/common/file_utilities.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <vector>

#include "comserver/common/tessaro_exception.h"
#include "platform/disk_path.h"

namespace comserver {

std::string GetProgramFolder() {
    // Never destroyed: threads may ask while the process exits.
    static std::once_flag once;
    static std::string* cached = nullptr;
    std::call_once(once, [] { cached = new std::string(GetProgramFolderUncached()); });
    return *cached;
}

std::string GetProgramFolderUncached() {
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) return std::string();
        // readlink cuts a long path without an error, so a completely filled buffer may hold only
        // part of it. Only a shorter result is accepted; otherwise the buffer doubles, 256 to 512
        // and so on.
        if (static_cast<size_t>(length) < buffer.size()) {
            std::string path(buffer.data(), static_cast<size_t>(length));
            const size_t slash = path.rfind('/');
            if (slash != std::string::npos) path.erase(slash);
            return path;
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::u16string ReadTextFile(const std::string& path) {
    const int fd = platform::OpenDiskFile(path, O_RDONLY);
    if (fd < 0) throw SystemErrorException("CFile::Open", errno);
    std::string bytes;
    char block[65536];
    for (;;) {
        const ssize_t got = ::read(fd, block, sizeof block);
        // A signal interrupted the read before any data came, so nothing is lost by trying again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            // Saved first because close may overwrite errno.
            const int error = errno;
            ::close(fd);
            throw SystemErrorException("CFile::Read", error);
        }
        if (got == 0) break;
        bytes.append(block, static_cast<size_t>(got));
    }
    ::close(fd);

    size_t at = 0;
    if (bytes.size() >= 2 && static_cast<uint8_t>(bytes[0]) == 0xFF &&
        static_cast<uint8_t>(bytes[1]) == 0xFE) {
        at = 2;
    }
    std::u16string text;
    // Rounded up so that a last odd byte has room: 3 bytes make 2 units.
    text.reserve((bytes.size() - at + 1) / 2);
    for (; at < bytes.size(); at += 2) {
        const auto low = static_cast<uint8_t>(bytes[at]);
        const auto high = at + 1 < bytes.size() ? static_cast<uint8_t>(bytes[at + 1]) : 0;
        const auto unit = static_cast<char16_t>(low | (high << 8));
        if (unit == 0) break;
        text += unit;
    }
    return text;
}

}  // namespace comserver
