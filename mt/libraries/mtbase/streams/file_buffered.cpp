/*
 * Reads and writes of a disk file pass through one in-memory window, and the file is touched only
 * when that window is filled, written back or cut. Reading moves the window to the current
 * position by loading from the file, while writing may start an empty window there without
 * loading. Both share the position, the size and the dirty flag, so a read sees bytes not yet
 * written to the file. Each path that moves or empties the window writes it back first. File
 * access is positional, so the descriptor's own offset plays no part.
 */
#include "mt/libraries/mtbase/streams/file_buffered.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "mt/libraries/mtbase/mt_exception.h"
#include "mt/libraries/mtbase/streams/xfile_error.h"

namespace MTBase {

CXFileBuffered::CXFileBuffered(const CStr& name, int fd, int32_t textType, bool readOnly)
    : CXFileRep(name, textType), m_fd(fd), m_readOnly(readOnly) {
    struct stat info;
    // A constructor that throws gets no destructor call, so the descriptor has to be closed here.
    if (::fstat(fd, &info) != 0 || info.st_size > std::numeric_limits<int32_t>::max()) {
        ::close(fd);
        MTThrowXFileErrorWithName(11001, "GetFileSize failed : ", m_name, __LINE__);
    }
    m_size = static_cast<int32_t>(info.st_size);
}

CXFileBuffered::~CXFileBuffered() {
    try {
        WriteBack();
    } catch (const CMTException&) {
        // The exception logged itself; a destructor has no one to tell.
    }
    ::close(m_fd);
}

// Writes the valid bytes from the window's start, whichever of them changed. Short writes continue
// where they stopped. The dirty flag falls only after the last byte, so after a failure a later
// call writes the whole window again at the same offsets.
void CXFileBuffered::WriteBack() {
    if (!m_dirty) return;
    for (int32_t written = 0; written < m_validLength;) {
        const ssize_t result =
            ::pwrite(m_fd, m_window + written, static_cast<size_t>(m_validLength - written),
                     static_cast<off_t>(m_windowOffset) + written);
        if (result < 0 && errno == EINTR) continue;
        if (result <= 0) MTThrowXFileErrorWithName(11001, "File write failed : ", m_name, __LINE__);
        written += static_cast<int32_t>(result);
    }
    m_dirty = false;
}

// The window is written back before it moves, so no written byte is lost.
void CXFileBuffered::Refill() {
    WriteBack();
    // The window is emptied before the read, so a failed read leaves no stale bytes that look
    // valid.
    m_windowOffset = 0;
    m_validLength = 0;
    ssize_t result;
    do {
        result = ::pread(m_fd, m_window, sizeof m_window, m_position);
    } while (result < 0 && errno == EINTR);
    if (result < 0) MTThrowXFileErrorWithName(11001, "ReadFile failed : ", m_name, __LINE__);
    m_validLength = static_cast<int32_t>(result);
    m_windowOffset = m_position;
}

// Begins an empty window at the position without reading. That is enough for writing, as only
// valid bytes are written back and the file's bytes around them stay as they are.
void CXFileBuffered::StartWindow() {
    WriteBack();
    m_windowOffset = m_position;
    m_validLength = 0;
}

void CXFileBuffered::SeekFromStart(int32_t position) {
    m_position = std::clamp(position, 0, m_size);
}

int32_t CXFileBuffered::SeekFromEnd(int32_t offset) {
    // The 64-bit difference cannot overflow, even for a large negative offset.
    m_position = static_cast<int32_t>(std::clamp<int64_t>(int64_t{m_size} - offset, 0, m_size));
    return m_position;
}

void CXFileBuffered::SeekFromCurrent(int32_t offset) {
    m_position = static_cast<int32_t>(std::clamp<int64_t>(int64_t{m_position} + offset, 0, m_size));
}

int32_t CXFileBuffered::GetPosition() {
    return m_position;
}

int32_t CXFileBuffered::GetSize() {
    return m_size;
}

bool CXFileBuffered::AtEnd() {
    return m_position >= m_size;
}

// Returns fewer than count bytes at the end of the stream. The position counts file bytes and the
// result counts stored bytes, and the two differ when CRs are dropped.
uint32_t CXFileBuffered::ReadBlock(void* buffer, uint32_t count) {
    auto* out = static_cast<unsigned char*>(buffer);
    uint32_t stored = 0;
    while (stored < count && m_position >= 0 && m_position < m_size) {
        if (m_position < m_windowOffset || m_position >= m_windowOffset + m_validLength) {
            Refill();
            // The file holds nothing at this position although the size says it should, so the
            // read ends short instead of looping.
            if (m_validLength == 0) break;
        }
        const int32_t index = m_position - m_windowOffset;
        const int32_t available = std::min(m_validLength - index, m_size - m_position);
        if (m_textType == 1 || m_textType == 3) {
            // Reading 2 bytes of "a", CR, LF, "b" with type 1 stores "a" and LF but uses 3 file
            // bytes, so the position moves by 3.
            int32_t used = 0;
            while (used < available && stored < count) {
                unsigned char c = m_window[index + used++];
                if (c == 13) {
                    if (m_textType == 1) continue;
                    c = 10;
                }
                out[stored++] = c;
            }
            m_position += used;
        } else {
            const uint32_t run =
                std::min<uint32_t>(static_cast<uint32_t>(available), count - stored);
            std::memcpy(out + stored, m_window + index, run);
            stored += run;
            m_position += static_cast<int32_t>(run);
        }
    }
    return stored;
}

// Fills the window in turns and returns the number of input bytes taken, without counting added
// CRs.
uint32_t CXFileBuffered::WriteBlock(const void* buffer, uint32_t count) {
    if (m_readOnly) {
        MTThrowXFileErrorWithName(10009, "Attempted to write to a read-only file : ", m_name,
                                  __LINE__);
    }
    const auto* in = static_cast<const unsigned char*>(buffer);
    uint32_t taken = 0;
    while (taken < count) {
        // Positions stay int32; a CR LF pair needs two bytes.
        if (m_position > std::numeric_limits<int32_t>::max() - 2) {
            MTThrowXFileErrorWithName(11001, "File write failed : ", m_name, __LINE__);
        }
        // A CR LF pair is never split: with one byte of room left it starts
        // the next window.
        const bool pairNext = m_textType == 1 && in[taken] == 10;
        // A new window is needed when the position lies outside this one, when it lies beyond the
        // valid bytes, since the gap would be written back as file content, or when a pair does
        // not fit. With offset 0 and position 8191, 8191 + 2 exceeds 8192, so the pair opens a
        // window at 8191.
        if (m_position < m_windowOffset || m_position >= m_windowOffset + m_capacity ||
            m_position > m_windowOffset + m_validLength ||
            (pairNext && m_position + 2 > m_windowOffset + m_capacity)) {
            StartWindow();
        }
        int32_t index = m_position - m_windowOffset;
        if (m_textType == 1 || m_textType == 3) {
            while (taken < count) {
                const unsigned char c = in[taken];
                const bool pair = c == 10 && m_textType == 1;
                // Stops before the pair without taking the LF; the outer loop meets it again and
                // moves the window.
                if (index + (pair ? 2 : 1) > m_capacity) break;
                if (pair) m_window[index++] = 13;
                m_window[index++] = (c == 10 && m_textType == 3) ? 13 : c;
                ++taken;
            }
        } else {
            const uint32_t run =
                std::min<uint32_t>(static_cast<uint32_t>(m_capacity - index), count - taken);
            std::memcpy(m_window + index, in + taken, run);
            index += static_cast<int32_t>(run);
            taken += run;
        }
        m_position = m_windowOffset + index;
        m_dirty = true;
        // Overwriting in the middle must not shorten the window: with 100 valid bytes and a write
        // ending at index 12, 100 stay valid.
        m_validLength = std::max(m_validLength, index);
        m_size = std::max(m_size, m_position);
    }
    return taken;
}

// Only the low byte is written, but the value is returned as it was passed. Translation happens in
// WriteBlock, so an LF may store two bytes.
uint32_t CXFileBuffered::PutByte(uint32_t value) {
    const unsigned char byte = static_cast<unsigned char>(value);
    return WriteBlock(&byte, 1) == 1 ? value : kXFileEnd;
}

// Hands the window to the system first and then asks for the data to reach the disk; the other
// order would leave out the newest bytes.
void CXFileBuffered::Flush() {
    WriteBack();
    if (!m_readOnly && ::fdatasync(m_fd) != 0) {
        MTThrowXFileError(11001, "I/O error on file:\n        " + MTSystemMessage(errno), __LINE__);
    }
}

int32_t CXFileBuffered::LockRegion(int32_t /*offset*/, int32_t /*length*/) {
    return -1;
}

void CXFileBuffered::UnlockRegion(int32_t /*lockId*/) {}

// The write-back keeps unwritten bytes that lie below the new size. The window is then emptied so
// that bytes past the cut can be neither read nor written again. The size changes only after the
// file did.
void CXFileBuffered::Truncate(int32_t size) {
    if (m_readOnly) MTThrowXFileError(10009, "Cannot modify a read-only file!", __LINE__);
    WriteBack();
    m_windowOffset = 0;
    m_validLength = 0;
    if (size < 0 || ::ftruncate(m_fd, size) != 0) {
        MTThrowXFileErrorWithName(11001, "Seek failed -- there was some loss of data : ", m_name,
                                  __LINE__);
    }
    m_size = size;
}

}  // namespace MTBase
