// CFileConcat: a container file that holds several files ("members").
//
// Format, integers little-endian:
//
//   offset  size    field
//   0       1       length of the first header name (0-35)
//   1       35      first header name, scrambled
//   36      1       length of the second header name (0-9)
//   37      9       second header name, scrambled
//   46      1       length of the version text (5)
//   47      5       version text "V2.01"
//   52      2       member count M
//   54      M x 24  directory
//   after           the members' bytes
//
// Directory entry (24 bytes):
//
//   0       1       name length (0-12)
//   1       12      member file name, compared in upper case
//   13      3       not interpreted
//   16      4       offset of the member's bytes in the container
//   20      4       not interpreted
//
// A member runs from its offset to the smallest larger member offset below
// 999999999, or to the end of the container. An offset of 999999999 or more
// is a placeholder: the member is listed, has no bytes and cannot be opened.
// The header names are stored with every byte XOR kContainerNameKey;
// nothing interprets them.
//
// The whole header and directory are checked before use: a wrong version
// text, a length beyond its field, a directory that does not fit in the
// file or a member offset past the end of the file (other than a
// placeholder) make the container unusable (error 3); nothing is ever read
// outside the file.
#pragma once

#include <cstdint>
#include <vector>

#include "mt/libraries/objectstate/legacy_file/file_binary_phys.h"

namespace MTBase {

inline constexpr uint8_t kContainerNameKey = 0xA5;
inline constexpr char kContainerVersion[] = "V2.01";
inline constexpr uint32_t kContainerHeaderSize = 54;
inline constexpr uint32_t kContainerEntrySize = 24;
inline constexpr uint32_t kContainerNoOffset = 999999999;

class CFileConcat : public CFileBinaryPhys {
  public:
    struct Member {
        CStrDyn name;  // upper-cased
        uint32_t offset;
        uint32_t size;  // 0 for a placeholder

        // True for a listed member without bytes, which cannot be opened.
        bool IsPlaceholder() const { return offset >= kContainerNoOffset; }
    };

    // Constructed for reading, shared.
    CFileConcat();

    // Opens the container `name` and reads its header and directory; the
    // two header names are descrambled into the out strings. Sets error 3
    // for a container of another version or a damaged one, error 5 when
    // the directory cannot be allocated.
    void ReadDirectory(const CStrDyn& name, CStrDyn& first, CStrDyn& second);

    uint32_t GetMemberCount() const { return static_cast<uint32_t>(members_.size()); }
    // The member at i; the caller keeps i below GetMemberCount.
    const Member& GetMember(uint32_t i) const { return members_[i]; }
    // The first member whose name equals `upperName` exactly; null if none.
    const Member* FindMember(const CStrDyn& upperName) const;

  private:
    uint8_t header_[kContainerHeaderSize] = {};
    std::vector<Member> members_;
};

}  // namespace MTBase
