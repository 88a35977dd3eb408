// CMenuTextFile: a read-only table of numbered texts in sections, read from
// the menu text file on demand and cached sorted by key.
//
// File format, integers little-endian:
//
//   Section directory, from offset 0: records of 10 bytes
//     0  1  not interpreted
//     1  1  section number; 0 ends the directory
//     2  4  section offset; only the low 16 bits are used
//     6  2  entries per section E (only the first record's counts)
//     8  2  extra value
//   Section, at its offset: E 16-bit text offsets, then the texts.
//   Text i of a section: NUL-terminated, at section offset + 2 x E +
//   offset i; at most 255 bytes are read.
//
// A section runs from its offset to the next larger section offset, or to
// the end of the file. Open checks the whole layout: the directory must end
// inside the file, every section must lie after the directory with room
// for its offset table, and every text offset must point inside its
// section; a file that breaks any of these is refused. A text is never
// read past the end of its section.
//
// Not thread-safe.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "mt/libraries/objectstate/array_dyn.h"
#include "mt/libraries/objectstate/legacy_file/mt_file.h"
#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

inline constexpr char kMenuTextFileName[] = "Tolvex.MNU";
inline constexpr uint32_t kMenuTextMaxRead = 255;

class CMenuTextFile {
  public:
    CMenuTextFile() = default;
    CMenuTextFile(const CMenuTextFile&) = delete;
    CMenuTextFile& operator=(const CMenuTextFile&) = delete;
    ~CMenuTextFile();

    // Opens `name` in location kind 0, else kind 7 (once set), and reads its section
    // directory. False when the file cannot be opened or is damaged.
    bool Open(const CStrDyn& name);
    // The text of entry i in section s into out; false when there is none.
    bool GetText(uint32_t i, uint32_t s, CStrDyn& out);
    // Closes the file; cached texts stay, and the next look-up that needs
    // the file opens it again.
    void Close();

  private:
    struct Section {
        uint16_t number;
        uint16_t offset;
        uint16_t extra;
        uint32_t end;  // one past the section's last byte
    };

    bool OpenFile();
    // Forgets the file and its directory; always false.
    bool Fail();
    // Checks every section's offset table against its section.
    bool ValidateSections();
    const Section* FindSection(uint32_t s) const;
    bool LoadOffsetIndex(const Section& section);

    std::unique_ptr<CFileBinary> file_;
    CStrDyn name_;
    std::vector<Section> sections_;
    uint8_t currentSection_ = 0;
    uint16_t entries_ = 0;
    std::vector<uint16_t> offsetIndex_;
    CArrayDyn<uint32_t> cacheKeys_;
    CArrayDyn<CStrDyn> cacheTexts_;
};

// The process-wide menu text file; the server opens it with
// kMenuTextFileName at start-up.
CMenuTextFile& MenuTextFile();

// The text of entry i in section s of the process-wide menu text file, or
// "***" when the file does not yield it.
CStrDyn MenuTextLookup(uint32_t i, uint32_t s);

}  // namespace MTBase
