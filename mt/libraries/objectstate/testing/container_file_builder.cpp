#include "mt/libraries/objectstate/testing/container_file_builder.h"

#include "mt/libraries/objectstate/legacy_file/file_concat.h"

namespace MTBase::testing {

void PutLe32(std::string& bytes, size_t at, uint32_t value) {
    for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<char>((value >> (8 * k)) & 0xFF);
}

ContainerFileBuilder& ContainerFileBuilder::Add(const std::string& name, const std::string& bytes) {
    members_.push_back({name, bytes});
    return *this;
}

size_t ContainerFileBuilder::MemberOffset(size_t i) const {
    size_t at = EntryOffset(members_.size());
    for (size_t k = 0; k < i; ++k) at += members_[k].bytes.size();
    return at;
}

std::string ContainerFileBuilder::Build() const {
    std::string out(EntryOffset(members_.size()), '\0');
    auto putName = [&](size_t at, const std::string& name, size_t field, bool scramble) {
        out[at] = static_cast<char>(name.size());
        for (size_t k = 0; k < name.size() && k < field; ++k) {
            out[at + 1 + k] = scramble ? static_cast<char>(name[k] ^ kContainerNameKey) : name[k];
        }
    };
    putName(0, firstName_, 35, true);
    putName(36, secondName_, 9, true);
    putName(46, kContainerVersion, 5, false);
    out[52] = static_cast<char>(members_.size() & 0xFF);
    out[53] = static_cast<char>(members_.size() >> 8);
    for (size_t i = 0; i < members_.size(); ++i) {
        putName(EntryOffset(i), members_[i].name, 12, false);
        PutLe32(out, EntryOffset(i) + 16, static_cast<uint32_t>(MemberOffset(i)));
    }
    for (const Member& member : members_) out += member.bytes;
    return out;
}

}  // namespace MTBase::testing
