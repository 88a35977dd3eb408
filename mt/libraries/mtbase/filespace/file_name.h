// CXFileName: a file name taken apart into its kind, prefix, folders and
// file name.
//
// Name grammar (the scheme words in any letter case):
//
//   "HTTP:" "//" rest         kind 4, prefix "http", file name = rest
//   "FTP:" "//" rest          kind 5, prefix "ftp", file name = rest
//   "SOCKET:" host [":" port] kind 6, prefix "socket", component = host,
//                             file name = port text (empty without ":")
//   "TTPIPE:" rest            kind 7, prefix "TTPipe", file name = rest
//   [sep] {component sep} leaf
//                             kind 0, a disk name; rooted when it starts
//                             with a separator
//
// A separator is "/" or "\". Components and the leaf are made of name
// characters: any byte except 0-31, 127 and " & * , / : ; < = > ? \ ^ |
// (bytes 128-255 are name characters, so UTF-8 names pass). The wildcards
// "*" and "?" may appear in the leaf only. An empty component (two
// separators in a row, a leading "//") makes the name invalid, and so does
// an empty text. A name that ends at a folder ("dir/", "/") gets the leaf
// "*" and the wildcard flag.
//
// There are no drive letters and no network-share names: "C:x" and "//s/t"
// are invalid. Full and folder texts use "/" as their separator.
//
// Values: copying copies every field; the class is not thread-safe.
#pragma once

#include <cstdint>
#include <vector>

#include "mt/libraries/mtbase/strings/str.h"

namespace MTBase {

class CXFileName {
  public:
    static constexpr int32_t kKindDisk = 0;
    static constexpr int32_t kKindHttp = 4;
    static constexpr int32_t kKindFtp = 5;
    static constexpr int32_t kKindSocket = 6;
    static constexpr int32_t kKindPipe = 7;

    CXFileName() = default;

    // Parses `text`, replacing every field. An unparsable text leaves
    // IsValid() false and the fields as far as parsing got.
    void ConstructFromPath(const CStr& text);

    // The whole name: for a disk name "/" when rooted, every component
    // followed by "/", then the leaf; "http://" or "ftp://" and the rest;
    // "socket:" host ":" port. Empty for a pipe name.
    CStr GetFullText() const;
    // The disk form without the leaf ("/a/b/", "a/", or empty); empty for
    // other kinds.
    CStr GetDirectoryText() const;
    // Places a disk name that is not rooted in the disk folder `directory`:
    // the components become the directory's followed by the name's own, and
    // the name is rooted when the directory is. A rooted name, or a name or
    // directory of another kind, stays unchanged.
    void CombineWithDirectory(const CXFileName& directory);

    // The leaf after its last "/", "\" or ":".
    CStr GetFileName() const;
    // The file-name field whole: the port text of a socket name, the pipe
    // name of a pipe name (both may hold ":" and "\").
    const CStr& GetFileNameField() const { return m_fileName; }
    // GetFileName() without its last "." and what follows it.
    CStr GetFileNameWithoutExtension() const;

    int32_t GetKind() const { return m_kind; }
    const CStr& GetPrefix() const { return m_prefix; }
    bool IsRooted() const { return m_rooted != 0; }
    bool IsValid() const { return m_valid != 0; }
    bool HasWildcard() const { return m_wildcard != 0; }
    const std::vector<CStr>& GetComponents() const { return m_components; }

  private:
    bool ParseScheme(const char* text, int32_t length);
    void ParseDiskName(const char* text, int32_t length);
    CStr DiskText(bool withLeaf) const;

    int32_t m_kind = kKindDisk;
    CStr m_prefix;
    uint8_t m_rooted = 0;
    uint8_t m_valid = 1;
    uint8_t m_wildcard = 0;
    std::vector<CStr> m_components;
    CStr m_fileName;
};

}  // namespace MTBase
