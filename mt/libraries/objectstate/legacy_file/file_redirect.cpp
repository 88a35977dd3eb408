/*
 * Finds a member once, at construction, and then serves reads by adding its own position to the
 * member's offset in the container.
 */
#include "mt/libraries/objectstate/legacy_file/file_redirect.h"

#include <algorithm>

namespace MTBase {

CFileRedirect::CFileRedirect(const CStrDyn& name, CFileConcat* container, bool write, bool share,
                             bool read)
    : CFileBinary(name, write, share, read), container_(container) {
    if (container_ == nullptr) return;
    CStrDyn member = name.GetFileNamePart();
    member.MakeUpper();
    if (const CFileConcat::Member* found = container_->FindMember(member)) {
        if (found->IsPlaceholder()) {
            SetError(kMTFileErrorOpen);
            return;
        }
        offset_ = found->offset;
        size_ = found->size;
        open_ = true;
    }
}

void CFileRedirect::ReadSome(void* buffer, uint32_t n, uint32_t* count) {
    *count = 0;
    if (error_ != kMTFileErrorNone) return;
    if (container_ == nullptr || savedPos_ < 0 || static_cast<uint32_t>(savedPos_) >= size_) {
        return SetError(kMTFileErrorRead);
    }
    const uint32_t pos = static_cast<uint32_t>(savedPos_);
    // Other views may have moved the container's position, so it is set before each read.
    container_->Seek(static_cast<int32_t>(offset_ + pos));
    // With size_ 10, position 7 and n 5, only 3 bytes are asked for.
    container_->ReadSome(buffer, std::min(n, size_ - pos), count);
    savedPos_ += static_cast<int32_t>(*count);
    // Clears the container's error as well; OpenMember skips containers that hold one.
    TakeError(*container_);
}

void CFileRedirect::Read(void* buffer, uint32_t n) {
    uint32_t count = 0;
    ReadSome(buffer, n, &count);
    if (count < n) SetError(kMTFileErrorRead);
}

}  // namespace MTBase
