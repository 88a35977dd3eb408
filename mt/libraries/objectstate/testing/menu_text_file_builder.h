// Builds menu text files for tests in the format that CMenuTextFile reads
// (menu_text_file.h): a section directory, then each section's offset
// table and texts.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace MTBase::testing {

class MenuTextFileBuilder {
  public:
    // Every section holds `entries` texts; missing ones are empty.
    explicit MenuTextFileBuilder(uint16_t entries) : entries_(entries) {}

    MenuTextFileBuilder& Set(uint8_t section, uint16_t entry, const std::string& text);

    std::string Build() const;

    // Byte offset of section `section`'s offset table in Build().
    size_t SectionOffset(uint8_t section) const;

  private:
    uint16_t entries_;
    std::map<uint8_t, std::vector<std::string>> sections_;
};

}  // namespace MTBase::testing
