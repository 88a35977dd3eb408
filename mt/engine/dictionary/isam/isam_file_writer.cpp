/*
 * Writes a sorted list of keyed records as one indexed file image: header, root index, branch
 * blocks, leaf blocks, then records. The areas are built from the back, because leaves need the
 * record offsets and branches need the leaf offsets; each offset counts from the start of its own
 * area. One fan-out n sets the entries per block on all three index levels, so n cubed keys fit.
 * Dictionary records are packed in nibbles by a frequency table stored in the header, while
 * inflection records are stored as they are. The output string is assigned only on success.
 */
#include "mt/engine/dictionary/isam/isam_file_writer.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "mt/engine/dictionary/entries/entry_record.h"
#include "mt/engine/dictionary/isam/isam_data_base.h"

namespace MTBase {

namespace {

using Db = CIsamDataBase;

// The Put functions overwrite bytes that must already exist, and the Append functions grow the
// string. All write the low byte first, whatever the host's byte order.
void PutU16(std::string* s, size_t at, uint32_t v) {
    (*s)[at] = static_cast<char>(v);
    (*s)[at + 1] = static_cast<char>(v >> 8);
}

void PutU32(std::string* s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) (*s)[at + i] = static_cast<char>(v >> (8 * i));
}

void AppendU16(std::string* s, uint32_t v) {
    s->push_back(static_cast<char>(v));
    s->push_back(static_cast<char>(v >> 8));
}

void AppendU32(std::string* s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s->push_back(static_cast<char>(v >> (8 * i)));
}

// Nibbles packed high first; an odd count leaves a zero low nibble.
class NibbleWriter {
  public:
    explicit NibbleWriter(std::string* out) : out_(out) {}
    // v must be 0-15. As a second nibble it is ORed into the last byte, so higher bits would
    // damage the first one.
    void Put(uint8_t v) {
        if (half_) {
            out_->back() = static_cast<char>(static_cast<uint8_t>(out_->back()) | v);
        } else {
            out_->push_back(static_cast<char>(v << 4));
        }
        half_ = !half_;
    }

  private:
    std::string* out_;
    bool half_ = false;
};

// The 30 most frequent bytes, ties by value; unused values fill the rest.
std::array<uint8_t, Db::kCharTableSize> CharTable(const std::vector<IsamFileRecord>& records) {
    std::array<uint64_t, 256> counts{};
    for (const auto& r : records) {
        for (unsigned char c : r.record) ++counts[c];
        ++counts[0];  // the terminator
    }
    std::array<uint8_t, 256> order;
    for (int i = 0; i < 256; ++i) order[i] = static_cast<uint8_t>(i);
    // The sort must be stable: order starts as 0 to 255, so equal counts stay in ascending byte
    // value and the table is the same for the same records.
    std::stable_sort(order.begin(), order.end(),
                     [&](uint8_t a, uint8_t b) { return counts[a] > counts[b]; });
    std::array<uint8_t, Db::kCharTableSize> table;
    std::copy_n(order.begin(), table.size(), table.begin());
    return table;
}

// The 15 most frequent bytes take one nibble, the next 15 take two and the rest four. Table index
// 3 is written as 3 and index 20 as 15, 5. A byte 0x41 outside the table becomes 15, 15, 4, 1.
void EncodeText(const std::string& record, const std::array<uint8_t, Db::kCharTableSize>& table,
                std::string* out) {
    std::array<int, 256> code;
    code.fill(-1);
    for (size_t i = table.size(); i-- > 0;) code[table[i]] = static_cast<int>(i);
    // A new writer for each record makes it start on a byte boundary, which the byte offsets in
    // the leaves rely on.
    NibbleWriter w(out);
    auto put = [&](uint8_t c) {
        const int x = code[c];
        if (x >= 0 && x < 15) {
            w.Put(static_cast<uint8_t>(x));
        } else if (x >= 15) {
            w.Put(15);
            // This nibble is at most 14, because the table ends at index 29. That leaves the pair
            // 15, 15 free to mark a literal byte; a larger table would make the two ambiguous.
            w.Put(static_cast<uint8_t>(x - 15));
        } else {
            w.Put(15);
            w.Put(15);
            w.Put(c >> 4);
            w.Put(c & 15);
        }
    };
    for (unsigned char c : record) put(c);
    put(0);
}

// Root and branch entries have a fixed size and hold only the start of a key; leaves carry the
// full key.
std::string UpperKey(const std::string& key) {
    return key.substr(0, Db::kUpperKeyLength);
}

}  // namespace

bool BuildIsamFile(const IsamFileSpec& spec, const std::vector<IsamFileRecord>& records,
                   std::string* out, std::string* error) {
    auto refuse = [&](std::string why) {
        *error = std::move(why);
        return false;
    };
    const uint64_t count = records.size();
    if (count == 0) return refuse("no keys");
    if (spec.version.size() > Db::kVersionField - 2)
        return refuse("version text over 14 characters");
    if (spec.description.size() > Db::kDescriptionLength) {
        return refuse("description over 41 characters");
    }
    // Equality is refused as well, so at least one zero byte of the cleared header field follows
    // the list.
    if (spec.abbreviations.size() >= Db::kAbbreviationField) {
        return refuse("abbreviation list over 2999 characters");
    }
    for (size_t i = 0; i < records.size(); ++i) {
        const std::string& key = records[i].key;
        if (key.empty() || key.size() > 40 || key.find('\0') != std::string::npos) {
            return refuse("key \"" + key + "\": empty, over 40 bytes or holding NUL");
        }
        // Strictly ascending byte order also rules out duplicates. The upper levels name each
        // block by its first key, which works only on sorted keys.
        if (i > 0 && !(records[i - 1].key < key)) {
            return refuse("key \"" + key + "\" out of order or repeated");
        }
    }
    // The loop finds the least n whose cube holds the keys: 28 keys need 4, as 3 cubed is 27. The
    // 64-bit product cannot overflow for the values tried.
    uint32_t n = spec.fanOut;
    if (n == 0) {
        while (uint64_t{n} * n * n < count) ++n;
    }
    // 255 is the upper limit because a root entry stores its branch block number in a single byte.
    if (n < 1 || n > 255 || uint64_t{n} * n * n < count) {
        return refuse("fan-out " + std::to_string(n) + " cannot hold " + std::to_string(count) +
                      " keys");
    }
    const bool shortLengths = EntryLayoutForVersion(spec.version) == EntryLayout::kOld;

    // Record area.
    std::string recordArea;
    std::vector<uint32_t> offsets;
    // The table has to count all records before the first one is packed.
    const auto table = CharTable(records);
    for (const auto& r : records) {
        offsets.push_back(static_cast<uint32_t>(recordArea.size()));
        if (spec.dictionaryLayout) {
            // Counts the unpacked bytes with the terminator, not the packed size.
            const uint64_t length = r.record.size() + 1;
            if (shortLengths) {
                if (length > 32767) return refuse("record of \"" + r.key + "\" too long");
                if (length < 128) {
                    recordArea.push_back(static_cast<char>(length));
                } else {
                    // The low seven bits go first with the top bit set, then the rest. A length of
                    // 300 gives 172 and 2, read back as 44 + 2 * 128. The largest length, 32767,
                    // gives 255 and 255.
                    recordArea.push_back(static_cast<char>(128 + length % 128));
                    recordArea.push_back(static_cast<char>(length / 128));
                }
            } else {
                if (length > UINT32_MAX) return refuse("record of \"" + r.key + "\" too long");
                AppendU32(&recordArea, static_cast<uint32_t>(length));
            }
            EncodeText(r.record, table, &recordArea);
        } else {
            // The first NUL must be the last byte. The test for an empty record comes first, since
            // size() - 1 would wrap around.
            if (r.record.empty() || r.record.size() > Db::kInflectionRecordLimit ||
                r.record.find('\0') != r.record.size() - 1) {
                return refuse("inflection record of \"" + r.key + "\" is not one text of at most " +
                              std::to_string(Db::kInflectionRecordLimit) + " bytes");
            }
            recordArea += r.record;
        }
        // Checked after each record, so the next offset fits its 32-bit field.
        if (recordArea.size() >= INT32_MAX) return refuse("file too large");
    }

    // Leaf blocks; each entry past the last real one repeats it.
    std::string leafArea;
    std::vector<uint32_t> leafOffsets;
    const uint64_t leafBlocks = (count + n - 1) / n;
    for (uint64_t b = 0; b < leafBlocks; ++b) {
        leafOffsets.push_back(static_cast<uint32_t>(leafArea.size()));
        const uint64_t first = b * n;
        const uint32_t base = offsets[first];
        // An inflection leaf block opens with the offset of its first record; its entries then
        // need only a 16-bit distance from it.
        if (!spec.dictionaryLayout) AppendU32(&leafArea, base);
        // Resetting this for each block means the first key does not depend on the block before,
        // so a block can be decoded by itself.
        std::string previous = " ";
        for (uint32_t i = 0; i < n; ++i) {
            const uint64_t k = std::min<uint64_t>(first + i, count - 1);
            const std::string& key = records[k].key;
            size_t shared = 0;
            while (shared < key.size() && shared < previous.size() &&
                   key[shared] == previous[shared]) {
                ++shared;
            }
            // An entry holds the full key length, the length shared with the previous key and the
            // remaining bytes. DOGS after DOG is stored as 4, 3, "S"; a repeated last key adds no
            // key bytes.
            leafArea.push_back(static_cast<char>(key.size()));
            leafArea.push_back(static_cast<char>(shared));
            leafArea.append(key, shared);
            if (spec.dictionaryLayout) {
                AppendU32(&leafArea, offsets[k]);
            } else {
                const uint64_t delta = offsets[k] - base;
                if (delta > 65535) {
                    return refuse("inflection records from \"" + records[first].key +
                                  "\" span over 65535 bytes in one leaf block");
                }
                AppendU16(&leafArea, static_cast<uint32_t>(delta));
            }
            previous = key;
        }
    }

    // Branch blocks and root index.
    const uint64_t branchBlocks = (leafBlocks + n - 1) / n;
    std::string branchArea;
    for (uint64_t b = 0; b < branchBlocks; ++b) {
        for (uint32_t i = 0; i < n; ++i) {
            // Clamping fills the last block by repeating the last leaf. With 28 keys and n = 4
            // there are 7 leaves, and the second branch block points to leaves 4, 5, 6 and 6.
            const uint64_t leaf = std::min<uint64_t>(b * n + i, leafBlocks - 1);
            const std::string key = UpperKey(records[leaf * n].key);
            std::string entry(Db::kBranchEntrySize, '\0');
            entry[0] = static_cast<char>(key.size());
            std::memcpy(&entry[1], key.data(), key.size());
            PutU32(&entry, 12, leafOffsets[leaf]);
            branchArea += entry;
        }
    }
    std::string file(Db::kHeaderSize, '\0');
    for (uint32_t i = 0; i < n; ++i) {
        const uint64_t block = std::min<uint64_t>(i, branchBlocks - 1);
        // A branch block covers n leaves of n keys, so its first key is record block * n * n. In
        // the same example the root holds blocks 0, 1, 1, 1, and block 1 starts at record 16.
        const std::string key = UpperKey(records[block * n * n].key);
        std::string entry(Db::kRootEntrySize, '\0');
        entry[0] = static_cast<char>(key.size());
        std::memcpy(&entry[1], key.data(), key.size());
        entry[12] = static_cast<char>(block);
        file += entry;
    }
    file += branchArea;
    file += leafArea;
    file += recordArea;
    if (file.size() >= INT32_MAX) return refuse("file too large");

    file[Db::kVersionOffset] = static_cast<char>(spec.version.size());
    std::memcpy(&file[Db::kVersionOffset + 1], spec.version.data(), spec.version.size());
    PutU32(&file, Db::kEntryCountOffset, static_cast<uint32_t>(count));
    file[Db::kDescriptionOffset] = static_cast<char>(spec.description.size());
    std::memcpy(&file[Db::kDescriptionOffset + 1], spec.description.data(),
                spec.description.size());
    PutU16(&file, Db::kFanOutOffset, n);
    PutU16(&file, Db::kBranchCountOffset, static_cast<uint32_t>(branchBlocks));
    // Together with the fan-out and the branch count, this size fixes where the leaf and record
    // areas begin.
    PutU32(&file, Db::kLeafAreaSizeOffset, static_cast<uint32_t>(leafArea.size()));
    // Written for inflection files too, although their records are not packed with it.
    std::memcpy(&file[Db::kCharTableOffset], table.data(), table.size());
    std::memcpy(&file[Db::kAbbreviationOffset], spec.abbreviations.data(),
                spec.abbreviations.size());
    *out = std::move(file);
    return true;
}

}  // namespace MTBase
