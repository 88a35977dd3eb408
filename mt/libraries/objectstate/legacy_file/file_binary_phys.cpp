/*
 * Implements a disk file on a POSIX descriptor that can be closed and later reopened at the same
 * offset. Tell, Seek, GetLength and the transfers call EnsureOpen first, which reopens by name and
 * seeks to the position Close stored in savedPos_. While the file is open the descriptor's own
 * offset is the current position, and savedPos_ may lag behind it. Failures are kept in the error
 * code, not thrown.
 */
#include "mt/libraries/objectstate/legacy_file/file_binary_phys.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "mt/libraries/objectstate/legacy_file/mt_file_functions.h"
#include "platform/disk_path.h"
#include "platform/fd_io.h"

namespace MTBase {
namespace {

std::string ToPath(const CStrDyn& name) {
    return std::string(name.GetText(), name.GetLength());
}

}  // namespace

CFileBinaryPhys::~CFileBinaryPhys() {
    Close();
}

int CFileBinaryPhys::OpenHandle(const CStrDyn& name, bool read, bool write, bool /*share*/,
                                bool create) {
    // Asking for neither access gives read-only.
    int flags = (read && write) ? O_RDWR : write ? O_WRONLY : O_RDONLY;
    if (create) flags |= O_CREAT | O_TRUNC;
    return platform::OpenDiskFile(ToPath(name), flags);
}

bool CFileBinaryPhys::OpenWithRetry(bool create) {
    handle_ = OpenHandle(name_, read_, write_, share_, create);
    // Only a shortage of descriptors is worth a second try, since closing an idle file frees one;
    // other errors would just repeat.
    if (handle_ < 0 && (errno == EMFILE || errno == ENFILE)) {
        MTFileCloseIdleFile();
        handle_ = OpenHandle(name_, read_, write_, share_, create);
    }
    if (handle_ >= 0) return true;
    SetError(kMTFileErrorOpen);
    return false;
}

void CFileBinaryPhys::EnsureOpen() {
    if (open_) return;
    if (!OpenWithRetry(false)) return;
    if (::lseek(handle_, savedPos_, SEEK_SET) < 0) SetError(kMTFileErrorSeek);
    // Set even when the seek failed, because Close closes the descriptor only while open_ is true.
    open_ = true;
}

// Unlike EnsureOpen, this does not go back to savedPos_; a new descriptor starts at offset 0.
void CFileBinaryPhys::Open() {
    if (open_) return;
    if (OpenWithRetry(false)) open_ = true;
}

void CFileBinaryPhys::Create() {
    if (open_) return;
    if (OpenWithRetry(true)) open_ = true;
}

void CFileBinaryPhys::Close() {
    if (open_ && handle_ >= 0) {
        // A seek by 0 from the current offset reports the position without moving it. This must
        // come before the descriptor is closed.
        off_t pos = ::lseek(handle_, 0, SEEK_CUR);
        if (pos >= 0) savedPos_ = static_cast<int32_t>(pos);
        ::close(handle_);
    }
    handle_ = -1;
    open_ = false;
}

void CFileBinaryPhys::CloseAndDelete() {
    Close();
    ::unlink(platform::ResolveDiskPath(ToPath(name_)).c_str());
}

int32_t CFileBinaryPhys::Tell() {
    if (error_ != kMTFileErrorNone) return -1;
    EnsureOpen();
    // EnsureOpen returns nothing, so a failed open shows only in the error code, which is
    // therefore tested again.
    if (error_ != kMTFileErrorNone) return -1;
    off_t pos = ::lseek(handle_, 0, SEEK_CUR);
    return pos < 0 ? -1 : static_cast<int32_t>(pos);
}

void CFileBinaryPhys::Seek(int32_t pos) {
    if (error_ != kMTFileErrorNone) return;
    EnsureOpen();
    if (error_ != kMTFileErrorNone) return;
    if (pos < 0 || ::lseek(handle_, pos, SEEK_SET) < 0) SetError(kMTFileErrorSeek);
}

int32_t CFileBinaryPhys::GetLength() {
    EnsureOpen();
    if (error_ != kMTFileErrorNone || !open_) return 0;
    struct stat st;
    if (::fstat(handle_, &st) != 0) return 0;
    off_t pos = ::lseek(handle_, 0, SEEK_CUR);
    if (pos >= 0) savedPos_ = static_cast<int32_t>(pos);
    // Lengths are int32 here, so a larger file reports INT32_MAX instead of a wrapped value.
    return st.st_size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(st.st_size);
}

void CFileBinaryPhys::ReadSome(void* buffer, uint32_t n, uint32_t* count) {
    *count = 0;
    if (error_ != kMTFileErrorNone) return;
    EnsureOpen();
    if (error_ != kMTFileErrorNone) return;
    size_t done = 0;
    const bool read = platform::ReadFull(handle_, buffer, n, &done);
    *count = static_cast<uint32_t>(done);
    // The count is stored before this test, so the caller learns how many bytes arrived even when
    // the read failed.
    if (!read) SetError(kMTFileErrorRead);
}

void CFileBinaryPhys::Read(void* buffer, uint32_t n) {
    uint32_t count = 0;
    ReadSome(buffer, n, &count);
    // A short read is accepted; only getting nothing for a non-empty request is an error. Asking
    // for 100 bytes with 40 left succeeds, and the next call fails.
    if (count == 0 && n != 0) SetError(kMTFileErrorRead);
}

void CFileBinaryPhys::Write(const void* buffer, uint32_t n) {
    if (error_ != kMTFileErrorNone) return;
    EnsureOpen();
    if (error_ != kMTFileErrorNone) return;
    if (!platform::WriteAll(handle_, buffer, n)) SetError(kMTFileErrorWrite);
}

}  // namespace MTBase
