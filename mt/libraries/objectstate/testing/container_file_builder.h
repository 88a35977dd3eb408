// Builds container files ("V2.01") for tests, byte by byte in the format
// that CFileConcat reads (legacy_file/file_concat.h), and lets a test
// damage any field on purpose.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace MTBase::testing {

class ContainerFileBuilder {
  public:
    ContainerFileBuilder(std::string firstName = "Tolvex lexicon", std::string secondName = "EN-DE")
        : firstName_(std::move(firstName)), secondName_(std::move(secondName)) {}

    // Adds a member; its bytes follow those of the members added before.
    ContainerFileBuilder& Add(const std::string& name, const std::string& bytes);

    // The container's bytes.
    std::string Build() const;

    // Byte offset of directory entry i, and of a member's bytes in Build().
    static size_t EntryOffset(size_t i) { return 54 + 24 * i; }
    size_t MemberOffset(size_t i) const;

  private:
    struct Member {
        std::string name;
        std::string bytes;
    };
    std::string firstName_;
    std::string secondName_;
    std::vector<Member> members_;
};

// Stores a 32-bit little-endian value at `at`.
void PutLe32(std::string& bytes, size_t at, uint32_t value);

}  // namespace MTBase::testing
