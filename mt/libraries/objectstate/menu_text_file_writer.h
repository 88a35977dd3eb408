// CMenuTextFileWriter: writes menu text files in the format CMenuTextFile
// reads (menu_text_file.h): a section directory, then each section's
// offset table and texts.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace MTBase {

class CMenuTextFileWriter {
  public:
    // Every section holds `entries` texts; missing ones are empty.
    explicit CMenuTextFileWriter(uint16_t entries) : entries_(entries) {}

    // Entries at or past the count are ignored.
    CMenuTextFileWriter& Set(uint8_t section, uint16_t entry, const std::string& text);

    // The file's bytes. The reader takes section offsets and text offsets
    // as 16-bit numbers: a file in which one would not fit is not written
    // (empty result).
    std::string Build() const;

    // Byte offset of section `section`'s offset table in Build().
    size_t SectionOffset(uint8_t section) const;

  private:
    uint16_t entries_;
    std::map<uint8_t, std::vector<std::string>> sections_;
};

}  // namespace MTBase
