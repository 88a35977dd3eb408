// The program's resources: named byte blocks of a type, built into the
// program from comserver/resources (see its CMakeLists.txt).
//
// Lookups compare the type exactly and the name without regard to A-Z case.
// The bytes of a found resource live until the process ends (or, for a table
// a test installed, as long as that table).
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace comserver {

struct ProgramResource {
    std::string_view type;   // "SYTX", "TRIG"
    std::string_view name;   // upper case, "KSYNTAX_EN"
    std::string_view bytes;  // the stored form
};

// The table built into the program.
std::span<const ProgramResource> BuiltInResources();

// The bytes of the resource `name` of `type` in the table in force, or none.
std::optional<std::string_view> FindProgramResource(std::string_view type, std::string_view name);

// The text of a resource stored as UTF-16LE after the mark FF FE; an odd last
// byte is dropped. Empty when the resource is missing, shorter than 2 bytes
// or without the mark.
std::u16string LoadResourceText(std::string_view type, std::string_view name);

// Puts `table` in force instead of the built-in one until destroyed; the
// caller keeps the table alive that long. For tests; not nested across
// threads.
class ScopedResourceTable {
  public:
    explicit ScopedResourceTable(std::span<const ProgramResource> table);
    ~ScopedResourceTable();
    ScopedResourceTable(const ScopedResourceTable&) = delete;
    ScopedResourceTable& operator=(const ScopedResourceTable&) = delete;

  private:
    std::optional<std::span<const ProgramResource>> m_previous;
};

}  // namespace comserver
