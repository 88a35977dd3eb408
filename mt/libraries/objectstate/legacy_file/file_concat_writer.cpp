/*
 * Lays out a container in one string: a zero-filled header and directory sized from the member
 * count, then the members' bytes. A running offset gives each directory entry its start, which is
 * right only because the last loop appends the bytes in that same order. The result is moved to
 * the caller at the very end, after the last check.
 */
#include "mt/libraries/objectstate/legacy_file/file_concat_writer.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <set>

#include "mt/libraries/objectstate/legacy_file/file_concat.h"

namespace MTBase {
namespace {

// Writes a length byte and the characters after it without a range check, so the caller must make
// sure that the name fits its field. Unused bytes of the field stay zero.
void PutName(std::string& out, size_t at, const std::string& name, bool scramble) {
    out[at] = static_cast<char>(name.size());
    for (size_t k = 0; k < name.size(); ++k) {
        out[at + 1 + k] = scramble ? static_cast<char>(name[k] ^ kContainerNameKey) : name[k];
    }
}

std::string Upper(std::string text) {
    // The lambda takes unsigned char because std::toupper is undefined for negative values other
    // than EOF.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

}  // namespace

bool BuildContainerBytes(const std::string& first, const std::string& second,
                         const std::vector<ContainerMemberBytes>& members, std::string* out,
                         std::string* error) {
    if (first.size() > 35 || second.size() > 9) {
        *error = "a header name is too long";
        return false;
    }
    if (members.size() > 0xFFFF) {
        *error = "more than 65535 members";
        return false;
    }
    std::set<std::string> names;
    uint64_t offset = kContainerHeaderSize + uint64_t{kContainerEntrySize} * members.size();
    std::string bytes(offset, '\0');
    PutName(bytes, 0, first, true);
    PutName(bytes, 36, second, true);
    PutName(bytes, 46, kContainerVersion, false);
    bytes[52] = static_cast<char>(members.size() & 0xFF);
    bytes[53] = static_cast<char>(members.size() >> 8);
    for (size_t i = 0; i < members.size(); ++i) {
        const ContainerMemberBytes& member = members[i];
        if (member.name.empty() || member.name.size() > 12) {
            *error = "member name \"" + member.name + "\" is empty or longer than 12 characters";
            return false;
        }
        // "EF.bop" and "ef.BOP" both become "EF.BOP". The reader upper-cases names too and returns
        // the first match, so a second one could not be reached.
        if (!names.insert(Upper(member.name)).second) {
            *error = "member name \"" + member.name + "\" repeats another";
            return false;
        }
        if (offset >= kContainerNoOffset) {
            *error = "the container grows past its offsets";
            return false;
        }
        const size_t entry = kContainerHeaderSize + size_t{kContainerEntrySize} * i;
        PutName(bytes, entry, member.name, false);
        for (int k = 0; k < 4; ++k) {
            // Lowest byte first: offset 102 is stored as 102, 0, 0, 0.
            bytes[entry + 16 + k] = static_cast<char>((offset >> (8 * k)) & 0xFF);
        }
        offset += member.bytes.size();
    }
    for (const ContainerMemberBytes& member : members) bytes += member.bytes;
    *out = std::move(bytes);
    return true;
}

}  // namespace MTBase
