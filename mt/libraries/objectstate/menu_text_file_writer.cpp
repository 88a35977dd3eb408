/*
 * Builds the bytes of a menu text file in memory. Set collects texts in a map ordered by section
 * number, and Build walks it once, filling in a section's directory record as it appends the table
 * and texts. SectionOffset adds up the same sizes in the same order, so it matches Build's layout.
 */
#include "mt/libraries/objectstate/menu_text_file_writer.h"

namespace MTBase {
namespace {

constexpr size_t kMaxOffset = 0xFFFF;

void PutLe16(std::string& out, size_t at, uint32_t value) {
    out[at] = static_cast<char>(value & 0xFF);
    out[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

size_t SectionBytes(const std::vector<std::string>& texts) {
    size_t size = 2 * texts.size();
    for (const std::string& text : texts) size += text.size() + 1;
    return size;
}

}  // namespace

CMenuTextFileWriter& CMenuTextFileWriter::Set(uint8_t section, uint16_t entry,
                                              const std::string& text) {
    auto& texts = sections_[section];
    // Gives a new section its full entry count, so entries not set stay empty; an ignored entry
    // still creates its section.
    texts.resize(entries_);
    if (entry < entries_) texts[entry] = text;
    return *this;
}

size_t CMenuTextFileWriter::SectionOffset(uint8_t section) const {
    size_t at = 10 * (sections_.size() + 1);
    for (const auto& [number, texts] : sections_) {
        if (number == section) return at;
        at += SectionBytes(texts);
    }
    return at;
}

std::string CMenuTextFileWriter::Build() const {
    std::string out(10 * (sections_.size() + 1), '\0');
    size_t record = 0;
    for (const auto& [number, texts] : sections_) {
        const size_t offset = out.size();
        // The last text takes at least its NUL, so with at most 65536 bytes of texts its start
        // still fits in 16 bits.
        if (offset > kMaxOffset || SectionBytes(texts) - 2 * texts.size() > kMaxOffset + 1)
            return std::string();
        out[record + 1] = static_cast<char>(number);
        PutLe16(out, record + 2, static_cast<uint32_t>(offset));
        PutLe16(out, record + 6, entries_);
        record += 10;

        std::string section(2 * texts.size(), '\0');
        for (size_t i = 0; i < texts.size(); ++i) {
            PutLe16(section, 2 * i, static_cast<uint32_t>(section.size() - 2 * texts.size()));
            section += texts[i];
            section += '\0';
        }
        out += section;
    }
    // Without sections the end record is also the first one, from which the reader takes E.
    if (sections_.empty()) PutLe16(out, 6, entries_);
    return out;
}

}  // namespace MTBase
