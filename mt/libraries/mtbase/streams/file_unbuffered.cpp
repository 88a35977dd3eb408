/*
 * Passes each read, write and seek straight to the system on one descriptor, so the position lives
 * in the kernel and no data is held here. Failures of the system calls become stream exceptions
 * carrying the file's name, except that a failed size query answers 0. Region locks also need a
 * local table: LockRegion checks it for overlap, asks the system, then records the range under an
 * id, and UnlockRegion uses that id to find the range again.
 */
#include "mt/libraries/mtbase/streams/file_unbuffered.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "mt/libraries/mtbase/streams/xfile_error.h"

namespace MTBase {

CXFileUnbuffered::CXFileUnbuffered(const CStr& name, int fd, bool readOnly)
    : CXFileRep(name, kXFileBinary), m_fd(fd), m_readOnly(readOnly) {}

CXFileUnbuffered::~CXFileUnbuffered() {
    if (m_fd >= 0) ::close(m_fd);
}

// Shared by the three seeks, so a target before the file's start throws here; a target past the
// end is accepted by the system.
int64_t CXFileUnbuffered::Seek(int64_t offset, int whence) {
    const off_t result = ::lseek(m_fd, offset, whence);
    if (result < 0) MTThrowXFileErrorWithName(11001, "File seek failed : ", m_name, __LINE__);
    return result;
}

void CXFileUnbuffered::SeekFromStart(int32_t position) {
    Seek(position, SEEK_SET);
}

int32_t CXFileUnbuffered::SeekFromEnd(int32_t offset) {
    // The offset is widened before it is negated, because the smallest 32-bit value has no
    // positive counterpart in 32 bits.
    return static_cast<int32_t>(Seek(-static_cast<int64_t>(offset), SEEK_END));
}

void CXFileUnbuffered::SeekFromCurrent(int32_t offset) {
    Seek(offset, SEEK_CUR);
}

int32_t CXFileUnbuffered::GetPosition() {
    const off_t result = ::lseek(m_fd, 0, SEEK_CUR);
    if (result < 0) {
        MTThrowXFileErrorWithName(11001, "File GetFilePosition failed : ", m_name, __LINE__);
    }
    return static_cast<int32_t>(result);
}

int32_t CXFileUnbuffered::GetSize() {
    struct stat info;
    // A failed query counts as an empty file, which also makes AtEnd answer true.
    if (::fstat(m_fd, &info) != 0) return 0;
    return static_cast<int32_t>(static_cast<uint32_t>(info.st_size));
}

bool CXFileUnbuffered::AtEnd() {
    return GetPosition() >= GetSize();
}

bool CXFileUnbuffered::IsUnbuffered() {
    return true;
}

// May return fewer bytes than asked for, and 0 at the end of the file; callers needing a full
// block must loop. A call interrupted by a signal before it moved any data is simply repeated.
uint32_t CXFileUnbuffered::ReadBlock(void* buffer, uint32_t count) {
    ssize_t result;
    do {
        result = ::read(m_fd, buffer, count);
    } while (result < 0 && errno == EINTR);
    if (result < 0) MTThrowXFileErrorWithName(11001, "File read failed : ", m_name, __LINE__);
    return static_cast<uint32_t>(result);
}

uint32_t CXFileUnbuffered::WriteBlock(const void* buffer, uint32_t count) {
    // Checked before the system call, so the caller gets 10009 with a clear message and not a
    // general write failure.
    if (m_readOnly) {
        MTThrowXFileErrorWithName(10009, "Attempted to write to a read-only file : ", m_name,
                                  __LINE__);
    }
    ssize_t result;
    do {
        result = ::write(m_fd, buffer, count);
    } while (result < 0 && errno == EINTR);
    if (result < 0) MTThrowXFileErrorWithName(11001, "File write failed : ", m_name, __LINE__);
    // A short write is reported as its count and is not continued here.
    return static_cast<uint32_t>(result);
}

uint32_t CXFileUnbuffered::PutByte(uint32_t value) {
    if (value > 255) return kXFileEnd;
    const unsigned char byte = static_cast<unsigned char>(value);
    return WriteBlock(&byte, 1) == 1 ? value : kXFileEnd;
}

void CXFileUnbuffered::Flush() {
    if (!m_readOnly && ::fdatasync(m_fd) != 0) {
        MTThrowXFileErrorWithName(11001, "I/O error on file : ", m_name, __LINE__);
    }
}

void CXFileUnbuffered::Truncate(int32_t size) {
    if (m_readOnly) MTThrowXFileError(10009, "Cannot modify a read-only file!", __LINE__);
    // ftruncate leaves the descriptor's position where it was.
    if (size < 0 || ::ftruncate(m_fd, size) != 0) {
        MTThrowXFileErrorWithName(11001, "File seek failed : ", m_name, __LINE__);
    }
}

bool CXFileUnbuffered::SetLock(short type, int32_t offset, int32_t length) {
    // Zeroing the whole structure matters: open-file-description locks require the process id
    // field to be 0.
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = offset;
    lock.l_len = length;
    return ::fcntl(m_fd, F_OFD_SETLK, &lock) == 0;
}

// Compares half-open ranges in 64 bits, so that offset plus length cannot overflow. With [10, 30)
// held, a request for 25 and length 10 overlaps, since 25 < 30 and 10 < 35; one starting at 30
// does not.
bool CXFileUnbuffered::OverlapsHeldLock(int32_t offset, int32_t length) const {
    for (size_t id = 0; id < m_lockActive.size(); ++id) {
        if (m_lockActive[id] != 0 &&
            static_cast<int64_t>(offset) < int64_t{m_lockOffsets[id]} + m_lockLengths[id] &&
            int64_t{m_lockOffsets[id]} < static_cast<int64_t>(offset) + length) {
            return true;
        }
    }
    return false;
}

int32_t CXFileUnbuffered::LockRegion(int32_t offset, int32_t length) {
    // A zero length would lock to the end of all possible data, a negative
    // one the bytes before the offset: neither is a byte range. The system
    // merges overlapping locks of one descriptor, so unlocking one would
    // free the other's bytes; such a lock is refused like a conflict.
    if (offset < 0 || length <= 0 || OverlapsHeldLock(offset, length) ||
        !SetLock(m_readOnly ? F_RDLCK : F_WRLCK, offset, length)) {
        MTThrowUnloggedXFileErrorWithName(11001, "Error returned for lock file : ", m_name,
                                          __LINE__);
    }
    // Takes the lowest released slot. Slots are never erased, since that would shift the ids
    // callers still hold. With 0 and 1 taken and 0 released, the next lock gets 0 and the one
    // after it gets 2.
    size_t id = 0;
    while (id < m_lockActive.size() && m_lockActive[id] != 0) ++id;
    if (id == m_lockActive.size()) {
        m_lockOffsets.push_back(offset);
        m_lockLengths.push_back(length);
        m_lockActive.push_back(1);
    } else {
        m_lockOffsets[id] = offset;
        m_lockLengths[id] = length;
        m_lockActive[id] = 1;
    }
    return static_cast<int32_t>(id);
}

void CXFileUnbuffered::UnlockRegion(int32_t lockId) {
    if (lockId < 0 || static_cast<size_t>(lockId) >= m_lockActive.size() ||
        m_lockActive[lockId] == 0) {
        return;
    }
    // The stored range is passed back exactly as it was locked, so no neighbouring lock is
    // touched.
    if (!SetLock(F_UNLCK, m_lockOffsets[lockId], m_lockLengths[lockId])) {
        MTThrowXFileErrorWithName(11001, "UnlockFile failed : ", m_name, __LINE__);
    }
    // Cleared only after the system has let go; if unlocking throws, the id stays valid and the
    // range still counts as held.
    m_lockActive[lockId] = 0;
}

}  // namespace MTBase
