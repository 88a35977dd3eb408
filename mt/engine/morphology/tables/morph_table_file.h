// The morphology table file (".VER"): its one reader and one writer.
//
// Layout, little-endian, every field read and written one by one:
//
//   offset  width     content
//   0       1         length n of the version text
//   1       n         version text: MorphTableVersionBanner (38 characters)
//   40      2         A  entries of the index table          (signed)
//   42      2         E  entries of the head table           (signed)
//   44      2         D  chain records                       (signed)
//   46      2         C  pair-text references                (signed)
//   48      2         R  raw rule records                    (signed)
//   50      2         P  bytes of the string pool            (signed)
//   52      2         not used
//   54      2         kept value (held by the table, not interpreted)
//   56      2         B  attribute-pattern records           (signed)
//   396     22 x 132  one record per part of speech 0-21:
//                       0-1  base index (unsigned; added to a morphology code)
//                       2-5  not used
//                       6    length of the label text (0-125)
//                       7    the label text: labels separated by "|"
//   3300    A x 2     index table: head-table position of each index (signed)
//           E x 2     head table: chain-record number of each category
//                       (signed; 0 none, 255 no form)
//           D x 16    chain records, numbered from 1: eight unsigned words:
//                       the pair reference (1-based pair-text number),
//                       the rule references of columns 1-6 (1-based rule
//                       number), the next record (signed; -1 ends); 0 and
//                       0xFFFF mean none
//           C x 2     pair texts as packed references
//           R x 4     rule records: flags (4 = two-part rule), the 1-based
//                       pair text analysis turns the rule back into, the
//                       packed reference of the rule text
//           P         string pool (texts not terminated)
//           B x 16    attribute-pattern records (read by the lexicon)
//           2         N  inflection maps (unsigned)
//           N x 27    per map: 2 bytes not used, then the 25 map bytes
//
// A packed reference is 16 bits: low 12 bits the pool offset, high 4 bits
// the length (0-15). Bytes of the first 3300 that are not listed are 0.
//
// The reader refuses a damaged file: a negative count, a file shorter than
// its counts say, a packed reference past the pool, an index-table entry
// past the head table, a head-table entry or next-record number that names
// no chain record, a pair or rule reference past its array, or a label text
// longer than its record.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace MTBase {

// The version text every table file starts with.
extern const char MorphTableVersionBanner[];
inline constexpr uint32_t kMorphTableBannerLength = 38;

inline constexpr uint32_t kMorphHeaderSize = 3300;
inline constexpr uint32_t kMorphPosCount = 22;
inline constexpr uint32_t kMorphPosRecordOffset = 396;
inline constexpr uint32_t kMorphPosRecordSize = 132;
inline constexpr uint32_t kMorphPosTextMax = 125;
inline constexpr uint32_t kMorphChainWords = 8;
inline constexpr uint32_t kMorphRuleRecordSize = 4;
inline constexpr uint32_t kMorphAttrPatternSize = 16;
inline constexpr uint32_t kMorphMapBytes = 25;
inline constexpr uint32_t kMorphPoolMax = 4096;
inline constexpr uint32_t kMorphTextMax = 15;
inline constexpr uint16_t kMorphNone = 0xFFFF;
// A head-table value that means "this category has no form".
inline constexpr int16_t kMorphNoFormHead = 255;

inline uint16_t MorphPackRef(uint32_t offset, uint32_t length) {
    return static_cast<uint16_t>((offset & 0xFFF) | (length << 12));
}
inline uint32_t MorphRefOffset(uint16_t ref) {
    return ref & 0xFFF;
}
inline uint32_t MorphRefLength(uint16_t ref) {
    return ref >> 12;
}

struct CMorphPosRecord {
    uint16_t baseIndex = 0;
    std::string labels;
};

// The file's content, as read or to be written.
struct CMorphTableFileData {
    CMorphPosRecord pos[kMorphPosCount];
    int16_t keptValue = 0;
    std::vector<int16_t> indexTable;
    std::vector<int16_t> headTable;
    std::vector<uint16_t> chains;  // kMorphChainWords words per record
    std::vector<uint16_t> pairRefs;
    std::vector<uint8_t> rules;  // kMorphRuleRecordSize bytes per record
    std::vector<uint8_t> pool;
    std::vector<uint8_t> attrPatterns;  // kMorphAttrPatternSize bytes per record
    std::vector<std::array<uint8_t, kMorphMapBytes>> maps;

    uint32_t ChainCount() const { return static_cast<uint32_t>(chains.size() / kMorphChainWords); }
    uint32_t RuleCount() const {
        return static_cast<uint32_t>(rules.size() / kMorphRuleRecordSize);
    }
};

// Why a read failed.
enum class MorphFileError {
    kNone,
    kRead,     // a short read or a read error
    kVersion,  // the version text is not the banner
    kDamaged,  // counts or references do not fit
};

// Reads n bytes into buffer; false on any failure.
using MorphByteReader = std::function<bool(void* buffer, uint32_t n)>;

// Reads a table file from its start through `read`, which must deliver the
// file's bytes in order. `fileLength` (-1: unknown) bounds the counts.
// On failure `out` holds whatever was read so far and the error says why.
MorphFileError ReadMorphTableFile(const MorphByteReader& read, int64_t fileLength,
                                  CMorphTableFileData& out);

// Checks every count and reference of a table against its arrays.
bool CheckMorphTableFileData(const CMorphTableFileData& data);

// The file's bytes. The data must fit the format (counts below 32768,
// label texts of at most 125 characters); false (bytes untouched) when
// it does not.
bool WriteMorphTableFile(const CMorphTableFileData& data, std::string& bytes);

}  // namespace MTBase
