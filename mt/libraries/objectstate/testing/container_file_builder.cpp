/*
 * Collects named members in order and passes them to BuildContainerBytes; the offset helpers tell
 * a test where to patch the result with PutLe32.
 */
#include "mt/libraries/objectstate/testing/container_file_builder.h"

#include <stdexcept>

#include "mt/libraries/objectstate/legacy_file/file_concat_writer.h"

namespace MTBase::testing {

// Overwrites four bytes in place, lowest first, without growing the string, so at + 3 must lie
// inside it.
void PutLe32(std::string& bytes, size_t at, uint32_t value) {
    for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<char>((value >> (8 * k)) & 0xFF);
}

ContainerFileBuilder& ContainerFileBuilder::Add(const std::string& name, const std::string& bytes) {
    members_.push_back({name, bytes});
    return *this;
}

// Members follow the whole directory: with two members, the first of 10 bytes, member 1 starts at
// 54 + 48 + 10 = 112.
size_t ContainerFileBuilder::MemberOffset(size_t i) const {
    size_t at = EntryOffset(members_.size());
    for (size_t k = 0; k < i; ++k) at += members_[k].bytes.size();
    return at;
}

std::string ContainerFileBuilder::Build() const {
    std::vector<ContainerMemberBytes> members;
    for (const Member& member : members_) members.push_back({member.name, member.bytes});
    std::string out;
    std::string error;
    if (!BuildContainerBytes(firstName_, secondName_, members, &out, &error)) {
        throw std::invalid_argument(error);
    }
    return out;
}

}  // namespace MTBase::testing
