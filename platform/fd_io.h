// Whole-buffer reads and writes on a file descriptor. Each retries the
// system call when a signal interrupts it and goes on after a short
// transfer, so a caller sees either everything done or an error.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string>

namespace platform {

// Writes all `count` bytes of `bytes`. False when a write fails (errno
// tells) or writes nothing; part of the bytes may then be written.
bool WriteAll(int fd, const void* bytes, size_t count);

// Reads into `bytes` until `count` bytes are read or the file ends;
// *done receives the number read either way. False on a read error (errno
// tells).
bool ReadFull(int fd, void* bytes, size_t count, size_t* done);

// Hands each block read from `fd` up to its end to take(const char*,
// size_t), which returns false to stop. False when a read fails (errno
// tells) or `take` stops.
template <typename Take>
bool ReadBlocks(int fd, Take&& take) {
    char block[65536];
    for (;;) {
        const ssize_t got = ::read(fd, block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        if (!take(static_cast<const char*>(block), static_cast<size_t>(got))) return false;
    }
}

// Appends everything read from `fd` up to its end to *text. False when a
// read fails (errno tells); what was read before stays appended.
bool ReadAll(int fd, std::string* text);

}  // namespace platform
