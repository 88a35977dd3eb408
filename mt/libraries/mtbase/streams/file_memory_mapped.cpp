/*
 * A file is read and written as memory through one shared mapping that covers the whole stream.
 * The constructor fixes the view's size and maps it, extending a writable file that is too short,
 * and the stream then works by moving a position between 0 and that size. Writes cannot make the
 * view grow; only Truncate changes it, by unmapping, resizing the file and mapping again. An empty
 * stream has no mapping, so the methods that touch the view must cope with a null pointer.
 */
#include "mt/libraries/mtbase/streams/file_memory_mapped.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <string>

#include "mt/libraries/mtbase/log_manager.h"
#include "mt/libraries/mtbase/streams/xfile_error.h"

namespace MTBase {
namespace {

// What an empty view points at.
const unsigned char kEmptyView[1] = {0};

}  // namespace

CXFileMemoryMapped::CXFileMemoryMapped(const CStr& name, int fd, int32_t textType, bool readOnly,
                                       int32_t size)
    : CXFileRep(name, textType), m_fd(fd), m_viewSize(size), m_readOnly(readOnly) {
    // Checked outside the try block because there is no descriptor to close yet.
    if (fd < 0) {
        MTThrowXFileErrorWithName(10009, "Invalid initialization of CXFileMemoryMapped : ", m_name,
                                  __LINE__);
    }
    try {
        // A size of 0 or less means the whole file as it is now.
        if (size <= 0) {
            struct stat info;
            if (::fstat(fd, &info) != 0 || info.st_size > std::numeric_limits<int32_t>::max()) {
                MTThrowXFileErrorWithName(11001, "GetFileSize failed : ", m_name, __LINE__);
            }
            m_viewSize = static_cast<int32_t>(info.st_size);
        }
        Map();
    } catch (...) {
        ::close(fd);
        throw;
    }
}

CXFileMemoryMapped::~CXFileMemoryMapped() {
    Unmap();
    ::close(m_fd);
}

// Logs the text as a warning and then throws the same text. The error number is passed in, so
// calls made while building the message cannot change it.
void CXFileMemoryMapped::ThrowMappingFailure(int error) {
    std::string text = "Unable to create file mapping for ";
    text.append(m_name.GetText(), static_cast<size_t>(m_name.GetLength()));
    text += '\n';
    text += MTSystemMessage(error);
    MTLogWarningTextA(CStr(text.data(), static_cast<int32_t>(text.size())));
    MTThrowXFileError(11001, text, __LINE__);
}

// Expects that no view is mapped, since the old pointer would be overwritten.
void CXFileMemoryMapped::Map() {
    // mmap refuses a length of 0, so an empty stream keeps a null view.
    if (m_viewSize == 0) return;
    struct stat info;
    if (::fstat(m_fd, &info) != 0) ThrowMappingFailure(errno);
    if (info.st_size < m_viewSize) {
        // Only a writable mapping may extend its file; a read-only view past
        // the file's end would fault when read.
        if (m_readOnly) ThrowMappingFailure(EINVAL);
        // A 100-byte file opened with size 4096 grows to 4096 bytes here, and the added bytes read
        // as zero.
        if (::ftruncate(m_fd, m_viewSize) != 0) ThrowMappingFailure(errno);
    }
    const int protection = m_readOnly ? PROT_READ : PROT_READ | PROT_WRITE;
    // MAP_SHARED carries writes through to the file; a private mapping would keep them in this
    // process.
    void* view = ::mmap(nullptr, static_cast<size_t>(m_viewSize), protection, MAP_SHARED, m_fd, 0);
    if (view == MAP_FAILED) {
        MTThrowXFileErrorWithName(11001, "MapViewOfFile failed : ", m_name, __LINE__);
    }
    m_view = static_cast<unsigned char*>(view);
}

// Needs the size the view was mapped with, so it must run before the view size changes. Calling it
// again does nothing.
void CXFileMemoryMapped::Unmap() {
    if (m_view != nullptr) ::munmap(m_view, static_cast<size_t>(m_viewSize));
    m_view = nullptr;
}

void CXFileMemoryMapped::SeekFromStart(int32_t position) {
    m_position = std::clamp(position, 0, m_viewSize);
}

int32_t CXFileMemoryMapped::SeekFromEnd(int32_t offset) {
    m_position =
        static_cast<int32_t>(std::clamp<int64_t>(int64_t{m_viewSize} - offset, 0, m_viewSize));
    return m_position;
}

void CXFileMemoryMapped::SeekFromCurrent(int32_t offset) {
    m_position =
        static_cast<int32_t>(std::clamp<int64_t>(int64_t{m_position} + offset, 0, m_viewSize));
}

int32_t CXFileMemoryMapped::GetPosition() {
    return m_position;
}

int32_t CXFileMemoryMapped::GetSize() {
    return m_viewSize;
}

bool CXFileMemoryMapped::AtEnd() {
    return m_position >= m_viewSize;
}

uint32_t CXFileMemoryMapped::ReadBlock(void* buffer, uint32_t count) {
    auto* out = static_cast<unsigned char*>(buffer);
    // The position never exceeds the view size, so the difference below is not negative. At the
    // end the run is 0 and the copy is skipped, which also covers a null view.
    if (m_textType != 1 && m_textType != 3) {
        const uint32_t run =
            std::min<uint32_t>(count, static_cast<uint32_t>(m_viewSize - m_position));
        if (run > 0) std::memcpy(out, m_view + m_position, run);
        m_position += static_cast<int32_t>(run);
        return run;
    }
    uint32_t stored = 0;
    // The loop stops as soon as the buffer is full, so a CR that follows stays for the next call.
    // Type 1 drops it then; type 3 delivers it as LF.
    while (stored < count && m_position < m_viewSize) {
        unsigned char c = m_view[m_position++];
        if (c == 13) {
            if (m_textType == 1) continue;
            c = 10;
        }
        out[stored++] = c;
    }
    return stored;
}

// Loops only to skip CRs of type 1; a stream ending in CRs therefore answers kXFileEnd. Types
// other than 1 and 3 return the CR itself.
uint32_t CXFileMemoryMapped::GetByte() {
    while (m_position < m_viewSize) {
        const unsigned char c = m_view[m_position++];
        if (c != 13) return c;
        if (m_textType == 3) return 10;
        if (m_textType != 1) return c;
    }
    return kXFileEnd;
}

// Returns how many input bytes were taken, which is less than count when the view is full and 0
// when it cannot be written.
uint32_t CXFileMemoryMapped::WriteBlock(const void* buffer, uint32_t count) {
    if (m_view == nullptr || m_readOnly) return 0;
    const auto* in = static_cast<const unsigned char*>(buffer);
    if (m_textType != 1 && m_textType != 3) {
        const uint32_t run =
            std::min<uint32_t>(count, static_cast<uint32_t>(m_viewSize - m_position));
        if (run > 0) std::memcpy(m_view + m_position, in, run);
        m_position += static_cast<int32_t>(run);
        return run;
    }
    uint32_t taken = 0;
    while (taken < count && m_position < m_viewSize) {
        const unsigned char c = in[taken];
        if (c == 10 && m_textType == 1) {
            // With one byte of room left the pair does not fit. Nothing of it is stored and the LF
            // is not counted as taken.
            if (m_position + 1 >= m_viewSize) break;
            m_view[m_position++] = 13;
            m_view[m_position++] = 10;
        } else {
            m_view[m_position++] = (c == 10) ? 13 : c;
        }
        ++taken;
    }
    return taken;
}

// Returns the byte as stored, so an LF answers 13 with type 3, but 10 with type 1, where the pair
// was written.
uint32_t CXFileMemoryMapped::PutByte(uint32_t value) {
    if (m_view == nullptr || m_readOnly || m_position >= m_viewSize) return kXFileEnd;
    const unsigned char byte = static_cast<unsigned char>(value);
    if (byte == 10 && m_textType == 1) {
        if (m_position + 1 >= m_viewSize) return kXFileEnd;
        m_view[m_position++] = 13;
        m_view[m_position++] = 10;
        return 10;
    }
    if (byte == 10 && m_textType == 3) {
        m_view[m_position++] = 13;
        return 13;
    }
    m_view[m_position++] = byte;
    return byte;
}

// The stream holds no buffer of its own: stored bytes are already in the shared mapping.
void CXFileMemoryMapped::Flush() {}

// The 64-bit sum keeps offset + length from wrapping. A length of 0 at the very end is allowed,
// and an empty stream answers a non-null pointer, so null always means a range outside the view.
// Truncate and the destructor unmap the view, after which the pointer must not be used.
const void* CXFileMemoryMapped::GetMappedView(int32_t offset, int32_t length) {
    if (offset < 0 || length < 0 || int64_t{offset} + length > m_viewSize) return nullptr;
    return m_view != nullptr ? m_view + offset : kEmptyView;
}

int32_t CXFileMemoryMapped::LockRegion(int32_t /*offset*/, int32_t /*length*/) {
    return -1;
}

void CXFileMemoryMapped::UnlockRegion(int32_t /*lockId*/) {}

void CXFileMemoryMapped::Truncate(int32_t size) {
    if (m_readOnly) MTThrowXFileError(10009, "cannot modify a read-only file", __LINE__);
    // The view goes before the file shrinks, because touching mapped pages past the file's end
    // would fault.
    Unmap();
    if (size < 0 || ::ftruncate(m_fd, size) != 0) {
        // The old view is already gone, so size and position drop to 0 and later reads find an
        // empty stream.
        m_viewSize = 0;
        m_position = 0;
        MTThrowXFileError(11001, "Unable to perform a seek on the file!", __LINE__);
    }
    m_viewSize = size;
    // Keeps the position inside the new view: at 15, a cut to 5 moves it to 5.
    m_position = std::min(m_position, m_viewSize);
    try {
        Map();
    } catch (...) {
        // Leave a stream with an empty view rather than a dangling one.
        m_viewSize = 0;
        m_position = 0;
        throw;
    }
}

}  // namespace MTBase
