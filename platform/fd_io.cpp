#include "platform/fd_io.h"

namespace platform {

bool WriteAll(int fd, const void* bytes, size_t count) {
    const char* next = static_cast<const char*>(bytes);
    while (count > 0) {
        const ssize_t put = ::write(fd, next, count);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        next += put;
        count -= static_cast<size_t>(put);
    }
    return true;
}

bool ReadFull(int fd, void* bytes, size_t count, size_t* done) {
    char* next = static_cast<char*>(bytes);
    *done = 0;
    while (*done < count) {
        const ssize_t got = ::read(fd, next + *done, count - *done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) break;
        *done += static_cast<size_t>(got);
    }
    return true;
}

bool ReadAll(int fd, std::string* text) {
    return ReadBlocks(fd, [text](const char* bytes, size_t n) {
        text->append(bytes, n);
        return true;
    });
}

}  // namespace platform
