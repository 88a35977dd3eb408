/*
 * Reads a container's header and directory and builds a member table from them, with sizes worked
 * out from the offsets. File access goes through the base class, whose error_ is tested after each
 * step before the data read is used. A directory entry that fails its check empties the table
 * again, so a partly filled one is not left behind. FindMember then searches that table in
 * directory order.
 */
#include "mt/libraries/objectstate/legacy_file/file_concat.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace MTBase {
namespace {

uint32_t Le16(const uint8_t* p) {
    return p[0] | (uint32_t{p[1]} << 8);
}
uint32_t Le32(const uint8_t* p) {
    return p[0] | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

// Callers must keep n within the 36 bytes of the buffer; ReadDirectory does so by refusing lengths
// above 35 and 9 first.
CStrDyn Descramble(const uint8_t* p, uint32_t n) {
    char text[36];
    for (uint32_t i = 0; i < n; ++i) text[i] = static_cast<char>(p[i] ^ kContainerNameKey);
    return CStrDyn(text, n);
}

}  // namespace

CFileConcat::CFileConcat() : CFileBinaryPhys(false, true, true) {}

void CFileConcat::ReadDirectory(const CStrDyn& name, CStrDyn& first, CStrDyn& second) {
    write_ = false;
    SetName(name, true);
    Open();
    if (error_ != kMTFileErrorNone) return;

    int32_t length = GetLength();
    if (error_ != kMTFileErrorNone) return;
    uint32_t fileSize = static_cast<uint32_t>(length);
    if (fileSize < kContainerHeaderSize) return SetError(kMTFileErrorOpen);
    Seek(0);
    Read(header_, kContainerHeaderSize);
    if (error_ != kMTFileErrorNone) return;

    const uint32_t firstLength = header_[0];
    const uint32_t secondLength = header_[36];
    if (header_[46] != 5 || std::memcmp(header_ + 47, kContainerVersion, 5) != 0 ||
        firstLength > 35 || secondLength > 9) {
        return SetError(kMTFileErrorOpen);
    }
    const uint32_t count = Le16(header_ + 52);
    // Three members need 54 + 3 * 24 = 126 bytes. Checking this before the allocation keeps the
    // raw buffer smaller than the file, whatever count is stored.
    if (uint64_t{kContainerHeaderSize} + uint64_t{count} * kContainerEntrySize > fileSize) {
        return SetError(kMTFileErrorOpen);
    }

    std::vector<uint8_t> raw;
    try {
        raw.resize(size_t{count} * kContainerEntrySize);
        members_.resize(count);
    } catch (const std::bad_alloc&) {
        members_.clear();
        return SetError(kMTFileErrorNoDirectory);
    }
    // The header read left the position at 54, where the directory starts, so no Seek is needed.
    if (count != 0) Read(raw.data(), static_cast<uint32_t>(raw.size()));
    if (error_ != kMTFileErrorNone) return;

    std::vector<uint32_t> ends;  // offsets that end the member before them
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* entry = raw.data() + size_t{i} * kContainerEntrySize;
        const uint32_t nameLength = entry[0];
        const uint32_t offset = Le32(entry + 16);
        // An offset equal to the file size passes and gives an empty member.
        if (nameLength > 12 || (offset > fileSize && offset < kContainerNoOffset)) {
            members_.clear();
            return SetError(kMTFileErrorOpen);
        }
        members_[i].name = CStrDyn(reinterpret_cast<const char*>(entry + 1), nameLength);
        members_[i].name.MakeUpper();
        members_[i].offset = offset;
        if (offset < kContainerNoOffset) ends.push_back(offset);
    }
    std::sort(ends.begin(), ends.end());
    for (Member& member : members_) {
        if (member.IsPlaceholder()) {
            member.size = 0;
            continue;
        }
        // The search skips equal offsets, so members that share a start get the same size. Offsets
        // 126, 130 and 138 in a file of 150 bytes give sizes 4, 8 and 12.
        auto next = std::upper_bound(ends.begin(), ends.end(), member.offset);
        member.size = (next == ends.end() ? fileSize : *next) - member.offset;
    }

    // The out strings are set only after the directory has passed, so a failure leaves them
    // untouched.
    first = Descramble(header_ + 1, firstLength);
    second = Descramble(header_ + 37, secondLength);
}

const CFileConcat::Member* CFileConcat::FindMember(const CStrDyn& upperName) const {
    for (const Member& member : members_) {
        if (member.name.Equals(upperName)) return &member;
    }
    return nullptr;
}

}  // namespace MTBase
