/*
 * Reads and writes bytes, characters and lines through one buffered window over an owned binary
 * file. savedPos_ is the caller's position and windowPos_ the file offset of the buffer's first
 * byte; the two move separately. Reads go through MapWindow, while PutByte changes the buffer
 * directly and marks it for Flush. The underlying file's own position does not matter between
 * calls, because MapWindow and Flush seek before they transfer. An error taken over from that file
 * stops later reads and writes.
 */
#include "mt/libraries/objectstate/legacy_file/file_ascii.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "mt/libraries/objectstate/legacy_file/mt_file_functions.h"
#include "platform/disk_path.h"

namespace MTBase {

CFileAscii::~CFileAscii() {
    // Must run while file_ still exists, or the changed window would be lost.
    Flush();
    file_.reset();
}

void CFileAscii::EnsureOpen() {
    if (open_) return;
    // Close leaves file_ in place, so a later call reopens that object instead of opening the name
    // again.
    if (file_) {
        file_->EnsureOpen();
    } else {
        CFileBinary* file = nullptr;
        if (write_ && share_) {
            file = MTFileOpenBinary(1, name_);
        } else if (write_) {
            file = MTFileOpenReadAnyContainer(1, name_);
        } else {
            file = MTFileOpenRead(1, name_);
        }
        if (file == nullptr) return SetError(kMTFileErrorOpen);
        file_.reset(file);
        file_->Seek(savedPos_);
    }
    open_ = true;
    atEnd_ = false;
}

void CFileAscii::Create() {
    explicitOpen_ = 1;
    if (open_ || file_) return;
    CFileBinaryPhys* file = MTFileCreateBinary(1, name_);
    if (file == nullptr) return SetError(kMTFileErrorOpen);
    file_.reset(file);
    open_ = true;
    atEnd_ = false;
}

void CFileAscii::Activate() {
    explicitOpen_ = 1;
    EnsureOpen();
}

void CFileAscii::Deactivate() {
    Close();
    explicitOpen_ = 0;
}

void CFileAscii::Close() {
    Flush();
    open_ = false;
}

void CFileAscii::CloseAndDelete() {
    Flush();
    if (file_) {
        file_->CloseAndDelete();
        return;
    }
    const std::string path(name_.GetText(), name_.GetLength());
    ::unlink(platform::ResolveDiskPath(path).c_str());
}

// Only records the position; the underlying file is not touched until the next read or write needs
// another window.
void CFileAscii::Seek(int32_t pos) {
    if (error_ != kMTFileErrorNone) return;
    savedPos_ = pos;
    atEnd_ = false;
}

const uint8_t* CFileAscii::MapWindow(int32_t pos, uint32_t* n) {
    if (!buffer_) {
        buffer_.reset(new (std::nothrow) uint8_t[kFileAsciiWindowSize]);
        if (!buffer_) {
            SetError(kMTFileErrorNoBuffer);
            return nullptr;
        }
    }
    if (!file_ || pos < 0) return nullptr;
    // A request that runs past the loaded bytes is a miss even when its first bytes are present.
    // With a full window at 0, 80 bytes at 4090 reload the window at 4090, so the result is one
    // contiguous run.
    if (pos >= windowPos_ && uint64_t(pos) + *n <= uint64_t(windowPos_) + windowCount_) {
        return buffer_.get() + (pos - windowPos_);
    }
    if (*n > kFileAsciiWindowSize) return nullptr;
    // Changed bytes must reach the file first: the reload overwrites the buffer and clears
    // windowChanged_.
    Flush();
    file_->Seek(pos);
    uint32_t count = 0;
    file_->ReadSome(buffer_.get(), kFileAsciiWindowSize, &count);
    windowPos_ = pos;
    windowCount_ = count;
    windowChanged_ = 0;
    *n = std::min(*n, count);
    TakeError(*file_);
    if (error_ != kMTFileErrorNone) return nullptr;
    return buffer_.get();
}

void CFileAscii::Flush() {
    if (!file_ || !buffer_ || !windowChanged_ || windowCount_ == 0) return;
    file_->Seek(windowPos_);
    file_->Write(buffer_.get(), windowCount_);
    TakeError(*file_);
    windowChanged_ = 0;
}

int CFileAscii::GetChar() {
    if (error_ != kMTFileErrorNone) {
        atEnd_ = false;
        return -1;
    }
    EnsureOpen();
    for (;;) {
        uint32_t n = 1;
        const uint8_t* p = MapWindow(savedPos_, &n);
        // At the end of the file MapWindow returns a valid pointer with n lowered to 0, so both
        // are tested.
        if (p == nullptr || n == 0) {
            atEnd_ = true;
            return -1;
        }
        ++savedPos_;
        if (mode_ == kText && *p == '\r') continue;
        return *p;
    }
}

int CFileAscii::PutByte(int c) {
    if (error_ != kMTFileErrorNone) return c;
    EnsureOpen();
    // Compares with the full window size, not windowCount_, so bytes can be added behind the
    // loaded ones. For a window at 0, position 4095 still fits and 4096 moves the window.
    if (!buffer_ || savedPos_ < windowPos_ ||
        int64_t(savedPos_) >= int64_t(windowPos_) + kFileAsciiWindowSize) {
        uint32_t n = 1;
        if (MapWindow(savedPos_, &n) == nullptr) return -1;
    }
    const uint32_t at = static_cast<uint32_t>(savedPos_ - windowPos_);
    // A seek past the loaded bytes leaves a gap holding old buffer contents. With 10 bytes loaded
    // and a write at 20, bytes 10 to 19 become zero and windowCount_ becomes 21.
    if (at > windowCount_) std::memset(buffer_.get() + windowCount_, 0, at - windowCount_);
    buffer_[at] = static_cast<uint8_t>(c);
    ++savedPos_;
    windowChanged_ = 1;
    windowCount_ = std::max(windowCount_, at + 1);
    return c;
}

int CFileAscii::PutChar(int c) {
    if (mode_ == kText && c == '\n') PutByte('\r');
    return PutByte(c);
}

int32_t CFileAscii::Write(const char* text, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) PutChar(static_cast<uint8_t>(text[i]));
    return error_ != kMTFileErrorNone ? -1 : static_cast<int32_t>(n);
}

void CFileAscii::WriteLine(const CStrDyn& s) {
    WriteStr(s);
    WriteNewline();
}

uint32_t CFileAscii::Read(void* buffer, uint32_t n) {
    if (buffer == nullptr || n == 0 || error_ != kMTFileErrorNone) return 0;
    EnsureOpen();
    if (!file_) return 0;
    auto* out = static_cast<uint8_t*>(buffer);
    uint32_t done = 0;
    while (done < n) {
        // MapWindow refuses more than one window, so a request for 9000 bytes is served as 4096,
        // 4096 and 808.
        const uint32_t want = std::min(n - done, kFileAsciiWindowSize);
        uint32_t got = want;
        const uint8_t* p = MapWindow(savedPos_, &got);
        if (p == nullptr || got == 0) {
            atEnd_ = true;
            break;
        }
        std::memcpy(out + done, p, got);
        done += got;
        savedPos_ += static_cast<int32_t>(got);
        if (got < want) {
            atEnd_ = true;  // the file ended inside the request
            break;
        }
    }
    return done;
}

void CFileAscii::ReadLine(CStrDyn& out) {
    out = CStrDyn();
    if (error_ != kMTFileErrorNone) return;
    EnsureOpen();
    // Lives outside the loop because a CR can end one chunk and its LF begin the next.
    bool afterCarriageReturn = false;
    // The limit is tested between chunks of up to 80 bytes, so a line at 29999 can still grow to
    // 30079.
    while (out.GetLength() < kFileAsciiMaxLine) {
        uint32_t n = 80;
        const uint8_t* p = MapWindow(savedPos_, &n);
        if (p == nullptr || n == 0 || error_ != kMTFileErrorNone) {
            atEnd_ = true;
            return;
        }
        char kept[80];
        uint32_t k = 0;
        for (uint32_t i = 0; i < n; ++i) {
            const uint8_t c = p[i];
            bool endsLine = c == 0;
            // The CR is dropped whether or not an LF follows. An ordinary character after it
            // clears the flag, which makes a later lone LF data again.
            if (!endsLine && mode_ == kText && c == '\r') {
                afterCarriageReturn = true;
                continue;
            }
            if (c == '\n' && (mode_ == kBinary || afterCarriageReturn)) endsLine = true;
            if (endsLine) {
                out.Append(CStrDyn(kept, k));
                // Steps just past the terminator; the rest of the chunk is mapped again by the
                // next call.
                savedPos_ += static_cast<int32_t>(i + 1);
                return;
            }
            kept[k++] = static_cast<char>(c);
            afterCarriageReturn = false;
        }
        out.Append(CStrDyn(kept, k));
        savedPos_ += static_cast<int32_t>(n);
    }
}

}  // namespace MTBase
