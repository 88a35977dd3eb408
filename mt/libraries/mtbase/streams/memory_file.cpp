/*
 * Keeps a stream's bytes in separately allocated pages and translates line ends by text type as
 * data passes. Reads, writes and seeks take m_lock and then use helpers that expect it to be held.
 * Pages run without gaps from position 0, but the size may reach past the last one after Truncate;
 * those bytes read as zero. Page bytes at or past the size are kept zero, so growing the stream
 * never shows old data. The position may lie beyond the size after a shrink.
 */
#include "mt/libraries/mtbase/streams/memory_file.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "mt/libraries/mtbase/streams/xfile.h"
#include "mt/libraries/mtbase/streams/xfile_error.h"

namespace MTBase {
namespace {

constexpr const char* kUnalignedBlock = "A unicode file may only be read as aligned 2-byte.";
constexpr const char* kUnalignedSingle = "unicode files must be aligned";

// Pages must start zeroed, because a write can land beyond the size and leave bytes before it that
// were never stored.
unsigned char* NewPage() {
    return static_cast<unsigned char*>(std::calloc(1, 4096));
}

}  // namespace

CXMemoryFile::CXMemoryFile(const CStr& name, int32_t textType) : CXFileRep(name, textType) {}

CXMemoryFile::~CXMemoryFile() {
    for (unsigned char* page : m_pages) std::free(page);
}

// Takes 64 bits so that callers can add or subtract offsets without overflow before the result is
// held within 0 and the size.
void CXMemoryFile::SeekClamped(int64_t position) {
    m_position = static_cast<int32_t>(std::clamp<int64_t>(position, 0, m_size));
}

void CXMemoryFile::SeekFromStart(int32_t position) {
    CTLockGuard guard(&m_lock);
    SeekClamped(position);
}

int32_t CXMemoryFile::SeekFromEnd(int32_t offset) {
    CTLockGuard guard(&m_lock);
    SeekClamped(static_cast<int64_t>(m_size) - offset);
    return m_position;
}

void CXMemoryFile::SeekFromCurrent(int32_t offset) {
    CTLockGuard guard(&m_lock);
    SeekClamped(static_cast<int64_t>(m_position) + offset);
}

int32_t CXMemoryFile::GetPosition() {
    CTLockGuard guard(&m_lock);
    return m_position;
}

int32_t CXMemoryFile::GetSize() {
    CTLockGuard guard(&m_lock);
    return m_size;
}

bool CXMemoryFile::AtEnd() {
    CTLockGuard guard(&m_lock);
    // Greater than, not just equal, because Truncate can leave the position past the end.
    return m_position >= m_size;
}

void CXMemoryFile::Flush() {}

int32_t CXMemoryFile::LockRegion(int32_t /*offset*/, int32_t /*length*/) {
    MTThrowXFileError(10009, "Locking not supported", __LINE__);
}

void CXMemoryFile::UnlockRegion(int32_t /*lockId*/) {
    MTThrowXFileError(10009, "Locking not supported", __LINE__);
}

// Called before any data moves. The switches below send the types they don't name to a default
// branch, so an invalid type must be stopped here.
void CXMemoryFile::CheckTextType() const {
    if (m_textType < 0 || m_textType > 6) MTThrowXFileError(10005, "Invalid CXFile", __LINE__);
}

// Positions and sizes are signed 32-bit, so a write may not end past 2147483647. The sum is formed
// in 64 bits, where it cannot wrap.
void CXMemoryFile::CheckRoom(uint64_t count) const {
    if (static_cast<uint64_t>(m_position) + count >
        static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
        MTThrowXFileOutOfMemory(__LINE__);
    }
}

// Does not check the size; callers do. A position with no page yet belongs to a stretch added by
// Truncate and reads as zero.
unsigned char CXMemoryFile::LoadByte(int32_t position) const {
    const size_t page = static_cast<size_t>(position / kPageSize);
    return page < m_pages.size() ? m_pages[page][position % kPageSize] : 0;
}

// Every translated write comes through here, one byte at a time, advancing the position and
// raising the size when it passes the old end.
void CXMemoryFile::StoreByte(unsigned char value) {
    CheckRoom(1);
    const size_t page = static_cast<size_t>(m_position / kPageSize);
    // Appends all pages up to the one needed, not just that one, since the position may lie
    // several pages beyond the last.
    while (m_pages.size() <= page) {
        unsigned char* fresh = NewPage();
        if (fresh == nullptr) MTThrowXFileOutOfMemory(__LINE__);
        m_pages.push_back(fresh);
    }
    m_pages[page][m_position % kPageSize] = value;
    ++m_position;
    m_size = std::max(m_size, m_position);
}

void CXMemoryFile::ZeroRange(int32_t from, int32_t to) {
    for (int32_t position = from; position < to;) {
        const size_t page = static_cast<size_t>(position / kPageSize);
        // Pages that don't exist already read as zero, so there is nothing left to clear.
        if (page >= m_pages.size()) break;
        const int32_t offset = position % kPageSize;
        const int32_t count = std::min(kPageSize - offset, to - position);
        std::memset(m_pages[page] + offset, 0, static_cast<size_t>(count));
        position += count;
    }
}

// Returns the number of bytes stored in the buffer, which can be less than the position advanced.
// For type 1, reading 3 bytes from a, CR, LF, b stores a, LF, b and moves the position by 4.
uint32_t CXMemoryFile::ReadBlock(void* buffer, uint32_t count) {
    CTLockGuard guard(&m_lock);
    CheckTextType();
    auto* out = static_cast<unsigned char*>(buffer);
    uint32_t stored = 0;
    switch (m_textType) {
        case 1:
        case 3:
            while (stored < count && m_position < m_size) {
                unsigned char c = LoadByte(m_position++);
                if (c == 13) {
                    // A dropped CR takes no room in the buffer, so the loop goes on until the
                    // buffer is full or the data ends.
                    if (m_textType == 1) continue;
                    c = 10;
                }
                out[stored++] = c;
            }
            break;
        case 4:
        case 6:
            // Types 4 and 6 work in two-byte units, so an odd position or count would split one;
            // it is refused before anything is read.
            if (m_position % 2 != 0 || count % 2 != 0) {
                MTThrowXFileError(11001, kUnalignedBlock, __LINE__);
            }
            // A lone last byte is left unread. The subtraction is signed, so a position past the
            // size gives a negative value and ends the loop.
            while (stored + 2 <= count && m_size - m_position >= 2) {
                uint32_t unit = LoadByte(m_position) | (LoadByte(m_position + 1) << 8);
                m_position += 2;
                if (unit == 13) {
                    if (m_textType == 4) continue;
                    unit = 10;
                }
                out[stored++] = static_cast<unsigned char>(unit);
                out[stored++] = static_cast<unsigned char>(unit >> 8);
            }
            break;
        // Types 0, 2 and 5 copy bytes unchanged. Each run stops at the nearest of page end,
        // request end and stream end, so one copy never crosses a page.
        default:
            while (stored < count && m_position < m_size) {
                const size_t page = static_cast<size_t>(m_position / kPageSize);
                const int32_t offset = m_position % kPageSize;
                const uint32_t run =
                    std::min<uint32_t>({static_cast<uint32_t>(kPageSize - offset), count - stored,
                                        static_cast<uint32_t>(m_size - m_position)});
                if (page < m_pages.size()) {
                    std::memcpy(out + stored, m_pages[page] + offset, run);
                } else {
                    std::memset(out + stored, 0, run);
                }
                stored += run;
                m_position += static_cast<int32_t>(run);
            }
            break;
    }
    return stored;
}

// Returns the count of input bytes taken, not of bytes stored. On type 1, writing a and LF stores
// three bytes and still answers 2.
uint32_t CXMemoryFile::WriteBlock(const void* buffer, uint32_t count) {
    CTLockGuard guard(&m_lock);
    CheckTextType();
    const auto* in = static_cast<const unsigned char*>(buffer);
    switch (m_textType) {
        case 1:
        case 3:
            for (uint32_t i = 0; i < count; ++i) {
                if (in[i] != 10) {
                    StoreByte(in[i]);
                } else {
                    StoreByte(13);
                    // Type 1 stores the pair CR LF; type 3 stores CR alone.
                    if (m_textType == 1) StoreByte(10);
                }
            }
            break;
        case 4:
        case 6:
            if (m_position % 2 != 0 || count % 2 != 0) {
                MTThrowXFileError(11001, kUnalignedBlock, __LINE__);
            }
            for (uint32_t i = 0; i < count; i += 2) {
                // Both bytes must match: a unit such as 0x010A also has a low byte of 10 but is no
                // line feed.
                if (in[i] == 10 && in[i + 1] == 0) {
                    StoreByte(13);
                    StoreByte(0);
                    // Type 6 has now replaced the unit. Type 4 falls through and stores the line
                    // feed after the CR.
                    if (m_textType == 6) continue;
                }
                StoreByte(in[i]);
                StoreByte(in[i + 1]);
            }
            break;
        default:
            // The whole block is checked up front, so one that is too long is refused before any
            // of it is stored.
            CheckRoom(count);
            for (uint32_t taken = 0; taken < count;) {
                const size_t page = static_cast<size_t>(m_position / kPageSize);
                const int32_t offset = m_position % kPageSize;
                const uint32_t run =
                    std::min<uint32_t>(static_cast<uint32_t>(kPageSize - offset), count - taken);
                // StoreByte appends the missing pages (and throws when it cannot).
                if (page >= m_pages.size()) {
                    // Storing one byte creates the page; the next pass then copies the rest of
                    // that page in one run.
                    StoreByte(in[taken++]);
                    continue;
                }
                std::memcpy(m_pages[page] + offset, in + taken, run);
                taken += run;
                m_position += static_cast<int32_t>(run);
                m_size = std::max(m_size, m_position);
            }
            break;
    }
    return count;
}

uint32_t CXMemoryFile::PutByte(uint32_t value) {
    CTLockGuard guard(&m_lock);
    CheckTextType();
    const bool lineFeed = value == 10;
    switch (m_textType) {
        case 1:
            if (lineFeed) StoreByte(13);
            StoreByte(static_cast<unsigned char>(value));
            return value;
        case 3:
            if (lineFeed) {
                StoreByte(13);
                // Types 3 and 6 answer the CR they stored, not the line feed passed in, so
                // comparing the result with the argument is no test for failure.
                return 13;
            }
            StoreByte(static_cast<unsigned char>(value));
            return value;
        case 4:
        case 5:
        case 6: {
            if (m_position % 2 != 0) MTThrowXFileError(11001, kUnalignedSingle, __LINE__);
            uint32_t unit = value & 0xFFFF;
            // Type 5 needs alignment like 4 and 6 but stores line feeds as they are.
            if (lineFeed && m_textType != 5) {
                StoreByte(13);
                StoreByte(0);
                if (m_textType == 6) return 13;
            }
            StoreByte(static_cast<unsigned char>(unit));
            StoreByte(static_cast<unsigned char>(unit >> 8));
            return value;
        }
        default:
            StoreByte(static_cast<unsigned char>(value));
            return value;
    }
}

// Returns one byte, or one 16-bit unit for types 4 to 6, after translation. kXFileEnd also covers
// a stream whose remaining data is only dropped CRs.
uint32_t CXMemoryFile::GetByte() {
    CTLockGuard guard(&m_lock);
    CheckTextType();
    switch (m_textType) {
        case 4:
        case 5:
        case 6:
            if (m_position % 2 != 0) MTThrowXFileError(11001, kUnalignedSingle, __LINE__);
            // Repeats only to skip CR units on type 4; otherwise the first unit is returned at
            // once.
            while (m_size - m_position >= 2) {
                uint32_t unit = LoadByte(m_position) | (LoadByte(m_position + 1) << 8);
                m_position += 2;
                if (unit == 13 && m_textType != 5) {
                    if (m_textType == 4) continue;
                    unit = 10;
                }
                return unit;
            }
            return kXFileEnd;
        default:
            while (m_position < m_size) {
                uint32_t c = LoadByte(m_position++);
                if (c == 13 && m_textType == 1) continue;
                if (c == 13 && m_textType == 3) c = 10;
                return c;
            }
            return kXFileEnd;
    }
}

void CXMemoryFile::Truncate(int32_t size) {
    CTLockGuard guard(&m_lock);
    size = std::max(size, 0);
    // Keep every byte at or past the size zero, so that growing the size
    // again (or writing past it) never brings old data back.
    if (size < m_size) ZeroRange(size, m_size);
    // Only the number changes: no page is added or freed, and the position stays. With size and
    // position 10, Truncate(4) and then writing one byte gives size 11, with bytes 4 to 9 zero.
    m_size = size;
}

// Makes an independent copy of pages, position and size. Only the source is locked, as no one else
// can reach the copy yet.
CXFile CXMemoryFile::Duplicate() {
    CTLockGuard guard(&m_lock);
    auto* copy = new CXMemoryFile(CStr::ConcatStrText(m_name, "_dup"), m_textType);
    // The handle takes the copy before any page is allocated, so running out of memory midway
    // releases the copy with the pages it has.
    CXFile result(copy);
    // With the room reserved, adding a page below cannot itself fail and lose the page just
    // allocated.
    copy->m_pages.reserve(m_pages.size());
    for (const unsigned char* page : m_pages) {
        // Needs no zeroing, since the full page is overwritten at once, including the zeros past
        // the size.
        unsigned char* fresh = static_cast<unsigned char*>(std::malloc(kPageSize));
        if (fresh == nullptr) MTThrowXFileOutOfMemory(__LINE__);
        std::memcpy(fresh, page, kPageSize);
        copy->m_pages.push_back(fresh);
    }
    copy->m_position = m_position;
    copy->m_size = m_size;
    return result;
}

}  // namespace MTBase
