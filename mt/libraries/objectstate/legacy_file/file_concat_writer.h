// The writer of container files: the bytes of a container in the format
// that CFileConcat reads (file_concat.h), members in the order given, each
// member's bytes right after those of the member before.
#pragma once

#include <string>
#include <vector>

namespace MTBase {

struct ContainerMemberBytes {
    std::string name;  // file name, at most 12 characters
    std::string bytes;
};

// The container of `members` with the header names `first` (at most 35
// characters) and `second` (at most 9). False with a reason, and `out`
// unchanged, when a name does not fit its field, a member name is empty or
// repeats another one (names compare in upper case), there are more than
// 65535 members, or a member would start at a placeholder offset or past
// the range of 32-bit offsets.
bool BuildContainerBytes(const std::string& first, const std::string& second,
                         const std::vector<ContainerMemberBytes>& members, std::string* out,
                         std::string* error);

}  // namespace MTBase
