// Writing ISAM files (format in isam_data_base.cpp), for the dictionary
// builder and for tests. The writer lays out keys and records as given; the
// caller encodes records with the codec the reader will decode them with.
//
// Layout choices: the fan-out n is the least with n^3 at least the number of
// keys unless one is given; every level is filled with copies of its last
// real entry; upper-level keys are the first key below them cut to 11
// characters; the 30 most frequent record characters (ties by byte value,
// unused bytes after them) form the character table. The same input gives
// the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace MTBase {

struct IsamFileSpec {
    // Dictionary layout (coded records, 4-byte record offsets) or inflection
    // layout (plain NUL-terminated records, block base plus 16-bit offsets).
    bool dictionaryLayout = true;
    std::string version;        // at most 14 characters
    std::string description;    // at most 41 characters
    std::string abbreviations;  // at most 2999 characters
    uint32_t fanOut = 0;        // 1-255; 0: the least that holds the keys
};

struct IsamFileRecord {
    std::string key;     // 1-40 bytes, no NUL; keys ascending bytewise
    std::string record;  // inflection layout: ends with its only NUL
};

// The file's bytes in *out. False, with a message in *error and *out
// untouched, for input the format cannot hold: no keys, keys out of order,
// empty, over 40 bytes or holding NUL, a fan-out too small or above 255,
// header texts too long, a record over 32767 characters with a version of
// one- and two-byte lengths, an inflection record over 16384 bytes or not
// NUL-terminated, an inflection leaf block whose records span over 65535
// bytes, or a file of 2 GB or more.
bool BuildIsamFile(const IsamFileSpec& spec, const std::vector<IsamFileRecord>& records,
                   std::string* out, std::string* error);

}  // namespace MTBase
