/*
 * Converts between the bytes of a morphology table and CMorphTableFileData. Reading takes the
 * fixed header first, because its counts give the sizes of the arrays that follow, then the arrays
 * in file order, then the maps, and hands the result to the checker. The writer produces the same
 * sequence and tests only sizes and label lengths; references are left to the checker. Both
 * directions share the offset constants, so a layout change must be made in both.
 */
#include "mt/engine/morphology/tables/morph_table_file.h"

#include <cstring>

namespace MTBase {

const char MorphTableVersionBanner[] = "6.01 Vantrel morphology table format 1";
// sizeof counts the terminating zero, which is not stored in the file, hence the + 1.
static_assert(sizeof(MorphTableVersionBanner) == kMorphTableBannerLength + 1);

namespace {

constexpr uint32_t kCountOffset = 40;
constexpr uint32_t kKeptOffset = 54;
constexpr uint32_t kAttrCountOffset = 56;
constexpr uint32_t kMapRecordSize = 2 + kMorphMapBytes;

// Combines single bytes, so neither the machine's byte order nor alignment matters: 0x2C, 0x01
// gives 300.
uint16_t Get16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
void Put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void Append16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

bool Read16Array(const MorphByteReader& read, uint32_t count, std::vector<uint16_t>& out) {
    std::vector<uint8_t> bytes(count * 2u);
    // An empty array skips the reader, since data() of an empty vector may be null.
    if (count != 0 && !read(bytes.data(), count * 2u)) return false;
    out.resize(count);
    for (uint32_t i = 0; i < count; ++i) out[i] = Get16(&bytes[2 * i]);
    return true;
}

bool ReadSigned16Array(const MorphByteReader& read, uint32_t count, std::vector<int16_t>& out) {
    std::vector<uint16_t> raw;
    if (!Read16Array(read, count, raw)) return false;
    // Converts each word back to signed, so 0xFFFF becomes -1.
    out.assign(raw.begin(), raw.end());
    return true;
}

bool ReadBytes(const MorphByteReader& read, uint32_t n, std::vector<uint8_t>& out) {
    out.resize(n);
    return n == 0 || read(out.data(), n);
}

bool RefFits(uint16_t ref, size_t poolSize) {
    // A reference may end exactly at the pool's end. Offset 4095 with length 3 needs a pool of
    // 4098 bytes; reference 0 fits even an empty pool.
    return MorphRefOffset(ref) + MorphRefLength(ref) <= poolSize;
}

// 0 and kMorphNone mean none; otherwise 1..count.
bool OptionalNumberFits(uint16_t v, uint32_t count) {
    return v == 0 || v == kMorphNone || v <= count;
}

}  // namespace

MorphFileError ReadMorphTableFile(const MorphByteReader& read, int64_t fileLength,
                                  CMorphTableFileData& out) {
    uint8_t header[kMorphHeaderSize];
    if (!read(header, kMorphHeaderSize)) return MorphFileError::kRead;
    if (header[0] != kMorphTableBannerLength ||
        std::memcmp(header + 1, MorphTableVersionBanner, kMorphTableBannerLength) != 0) {
        return MorphFileError::kVersion;
    }
    int32_t counts[9];
    for (uint32_t i = 0; i < 9; ++i) {
        // Counts are signed, so a stored 0xFFFF becomes -1 and is refused below.
        counts[i] = static_cast<int16_t>(Get16(header + kCountOffset + 2 * i));
    }
    // Slots 6 and 7 are left out: slot 7 lies at offset 54, the kept value, which may be negative.
    const int32_t a = counts[0], e = counts[1], d = counts[2], c = counts[3], r = counts[4],
                  p = counts[5], b = counts[8];
    if (a < 0 || e < 0 || d < 0 || c < 0 || r < 0 || p < 0 || b < 0) {
        return MorphFileError::kDamaged;
    }
    const int64_t arrays = int64_t{a} * 2 + int64_t{e} * 2 + int64_t{d} * 16 + int64_t{c} * 2 +
                           int64_t{r} * 4 + p + int64_t{b} * 16;
    // Tested before any array is allocated; the 2 is the map count, present even when there are no
    // maps. With an unknown length, a short file shows up as a failed read instead.
    if (fileLength >= 0 && kMorphHeaderSize + arrays + 2 > fileLength) {
        return MorphFileError::kRead;
    }
    out.keptValue = static_cast<int16_t>(Get16(header + kKeptOffset));
    for (uint32_t i = 0; i < kMorphPosCount; ++i) {
        const uint8_t* rec = header + kMorphPosRecordOffset + i * kMorphPosRecordSize;
        out.pos[i].baseIndex = Get16(rec);
        // The text starts at byte 7 of a 132-byte record, so 125 is the longest that stays inside
        // it. For the last record, a longer one would run past the header buffer.
        if (rec[6] > kMorphPosTextMax) return MorphFileError::kDamaged;
        out.pos[i].labels.assign(reinterpret_cast<const char*>(rec + 7), rec[6]);
    }
    // The || chain fixes the read order, which must match the file, and stops at the first
    // failure. The casts to unsigned rely on the negative test above.
    if (!ReadSigned16Array(read, static_cast<uint32_t>(a), out.indexTable) ||
        !ReadSigned16Array(read, static_cast<uint32_t>(e), out.headTable) ||
        !Read16Array(read, static_cast<uint32_t>(d) * kMorphChainWords, out.chains) ||
        !Read16Array(read, static_cast<uint32_t>(c), out.pairRefs) ||
        !ReadBytes(read, static_cast<uint32_t>(r) * kMorphRuleRecordSize, out.rules) ||
        !ReadBytes(read, static_cast<uint32_t>(p), out.pool) ||
        !ReadBytes(read, static_cast<uint32_t>(b) * kMorphAttrPatternSize, out.attrPatterns)) {
        return MorphFileError::kRead;
    }
    uint8_t countBytes[2];
    if (!read(countBytes, 2)) return MorphFileError::kRead;
    const uint32_t n = Get16(countBytes);
    // Same bound for the maps, before reserve: 3 maps need 81 more bytes. Bytes beyond the last
    // map are not an error.
    if (fileLength >= 0 &&
        kMorphHeaderSize + arrays + 2 + int64_t{n} * kMapRecordSize > fileLength) {
        return MorphFileError::kRead;
    }
    out.maps.clear();
    out.maps.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
        uint8_t record[kMapRecordSize];
        if (!read(record, kMapRecordSize)) return MorphFileError::kRead;
        std::array<uint8_t, kMorphMapBytes> map;
        std::memcpy(map.data(), record + 2, kMorphMapBytes);
        out.maps.push_back(map);
    }
    // References can be checked only now, because they point forward: index to heads, heads to
    // chains, chains to pairs and rules, and those into the pool.
    return CheckMorphTableFileData(out) ? MorphFileError::kNone : MorphFileError::kDamaged;
}

bool CheckMorphTableFileData(const CMorphTableFileData& data) {
    const size_t e = data.headTable.size();
    const uint32_t d = data.ChainCount();
    const uint32_t c = static_cast<uint32_t>(data.pairRefs.size());
    const uint32_t r = data.RuleCount();
    // ChainCount and RuleCount round down, so a partial record in data built in memory would
    // otherwise go unnoticed.
    if (data.chains.size() % kMorphChainWords != 0 ||
        data.rules.size() % kMorphRuleRecordSize != 0 ||
        data.attrPatterns.size() % kMorphAttrPatternSize != 0) {
        return false;
    }
    for (int16_t v : data.indexTable) {
        // A value equal to the head count is valid: unused indexes point just past the table. With
        // 4 heads, 4 passes and 5 fails.
        if (v < 0 || static_cast<size_t>(v) > e) return false;
    }
    for (int16_t v : data.headTable) {
        // 255 passes whatever the chain count and always means no form, so a category's chain
        // cannot start at record 255.
        if (v != 0 && v != kMorphNoFormHead && (v < 0 || static_cast<uint32_t>(v) > d))
            return false;
    }
    for (uint32_t i = 0; i < d; ++i) {
        const uint16_t* w = &data.chains[i * kMorphChainWords];
        if (!OptionalNumberFits(w[0], c)) return false;
        for (uint32_t col = 1; col <= 6; ++col) {
            if (!OptionalNumberFits(w[col], r)) return false;
        }
        const int16_t next = static_cast<int16_t>(w[7]);
        // Unlike the other words, 0 is refused here; only -1 ends a chain.
        if (next != -1 && (next < 1 || static_cast<uint32_t>(next) > d)) return false;
    }
    for (uint16_t ref : data.pairRefs) {
        if (!RefFits(ref, data.pool.size())) return false;
    }
    for (uint32_t i = 0; i < r; ++i) {
        // The text reference is in bytes 2-3 of the rule record.
        if (!RefFits(Get16(&data.rules[i * kMorphRuleRecordSize + 2]), data.pool.size())) {
            return false;
        }
    }
    for (const CMorphPosRecord& pos : data.pos) {
        if (pos.labels.size() > kMorphPosTextMax) return false;
    }
    return true;
}

bool WriteMorphTableFile(const CMorphTableFileData& data, std::string& bytes) {
    const size_t counts[9] = {data.indexTable.size(),
                              data.headTable.size(),
                              data.chains.size() / kMorphChainWords,
                              data.pairRefs.size(),
                              data.rules.size() / kMorphRuleRecordSize,
                              data.pool.size(),
                              0,
                              0,
                              data.attrPatterns.size() / kMorphAttrPatternSize};
    for (size_t n : counts) {
        // The reader takes these counts as signed, so 32768 would come back negative. The map
        // count below is unsigned and may reach 65535.
        if (n > 0x7FFF) return false;
    }
    if (data.maps.size() > 0xFFFF) return false;
    for (const CMorphPosRecord& pos : data.pos) {
        if (pos.labels.size() > kMorphPosTextMax) return false;
    }
    // The zero fill supplies the header bytes that no field sets.
    std::string out(kMorphHeaderSize, '\0');
    // Points into the string's own buffer, so header writes must be finished before the first
    // append, which may reallocate it.
    uint8_t* header = reinterpret_cast<uint8_t*>(out.data());
    header[0] = kMorphTableBannerLength;
    std::memcpy(header + 1, MorphTableVersionBanner, kMorphTableBannerLength);
    for (uint32_t i = 0; i < 9; ++i) {
        Put16(header + kCountOffset + 2 * i, static_cast<uint16_t>(counts[i]));
    }
    // Must come after the count loop, which has just written slot 7's 0 at this same offset.
    Put16(header + kKeptOffset, static_cast<uint16_t>(data.keptValue));
    // The ninth count, slot 8, falls at 40 + 2 * 8 = 56.
    static_assert(kAttrCountOffset == kCountOffset + 16);
    for (uint32_t i = 0; i < kMorphPosCount; ++i) {
        uint8_t* rec = header + kMorphPosRecordOffset + i * kMorphPosRecordSize;
        Put16(rec, data.pos[i].baseIndex);
        rec[6] = static_cast<uint8_t>(data.pos[i].labels.size());
        std::memcpy(rec + 7, data.pos[i].labels.data(), data.pos[i].labels.size());
    }
    for (int16_t v : data.indexTable) Append16(out, static_cast<uint16_t>(v));
    for (int16_t v : data.headTable) Append16(out, static_cast<uint16_t>(v));
    for (uint16_t v : data.chains) Append16(out, v);
    for (uint16_t v : data.pairRefs) Append16(out, v);
    out.append(data.rules.begin(), data.rules.end());
    out.append(data.pool.begin(), data.pool.end());
    out.append(data.attrPatterns.begin(), data.attrPatterns.end());
    Append16(out, static_cast<uint16_t>(data.maps.size()));
    for (const auto& map : data.maps) {
        // The reader drops these two bytes, so they are written as 0 whatever the source file
        // held.
        Append16(out, 0);
        out.append(map.begin(), map.end());
    }
    // The result is handed over only here, which leaves the caller's string untouched on the
    // failures above.
    bytes.swap(out);
    return true;
}

}  // namespace MTBase
