// ReadLine and ReadLineW over a memory stream of each text type. The input
// is written through the stream's own translation, so the lines read back
// are the input split at line feeds, with the read translation applied:
// CR dropped (types 1, 4) or taken as LF (types 3, 6).
//
// Input: one byte choosing the text type (0-6) and the function, then the
// bytes written.
#include <string>
#include <string_view>

#include "fuzz/support/fuzz_support.h"
#include "mt/libraries/mtbase/mt_exception.h"
#include "mt/libraries/mtbase/streams/memory_file.h"
#include "mt/libraries/mtbase/streams/xfile.h"

using namespace MTBase;

namespace {

bool IsUnicodeType(int32_t type) {
    return type >= kXFileUnicodeCrLf;
}

// The units a reader of `type` meets: the bytes (types 0-3) or the
// little-endian units (types 4-6) as written, after the read translation.
std::u16string ExpectedUnits(int32_t type, std::string_view written, bool unitsOfBinary) {
    std::u16string units;
    if (IsUnicodeType(type) || unitsOfBinary) {
        for (size_t i = 0; i + 1 < written.size(); i += 2) {
            units.push_back(static_cast<char16_t>(static_cast<uint8_t>(written[i]) |
                                                  static_cast<uint8_t>(written[i + 1]) << 8));
        }
    } else {
        for (char c : written) units.push_back(static_cast<uint8_t>(c));
    }
    std::u16string read;
    for (char16_t u : units) {
        // The unit 0xFFFF reads as kXFileEnd: the reader stops there.
        if (u == kXFileEnd) break;
        if (u == 13 && (type == kXFileTextCrLf || type == kXFileUnicodeCrLf)) continue;
        read.push_back(u == 13 && (type == kXFileTextCr || type == kXFileUnicodeCr) ? 10 : u);
    }
    return read;
}

// Every line read, each followed by LF when a line feed ended it.
template <class Line, class ReadFn, class AppendFn>
std::u16string ReadAllLines(ReadFn read, AppendFn append) {
    std::u16string all;
    for (;;) {
        Line line;
        const bool ended = read(line);
        append(all, line);
        if (!ended) return all;
        all.push_back(10);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzBytes input(data, size);
    const uint8_t choice = input.TakeByte();
    const int32_t type = choice % 7;
    const bool wide = (choice / 7) % 2 == 1;
    std::string_view written = input.Rest();
    // UTF-16 streams move whole units only.
    if (IsUnicodeType(type)) written = written.substr(0, written.size() & ~size_t{1});

    CXFile stream(new CXMemoryFile(CStr("fuzz"), type));
    if (!written.empty()) {
        stream.WriteBlock(written.data(), static_cast<uint32_t>(written.size()));
    }
    stream.SeekFromStart(0);

    std::u16string lines;
    if (wide) {
        lines = ReadAllLines<CUniStr>(
            [&](CUniStr& line) { return stream.GetRep()->ReadLineW(line); },
            [](std::u16string& all, const CUniStr& line) {
                all.append(line.GetText(), static_cast<size_t>(line.GetLength()));
            });
    } else {
        lines = ReadAllLines<CStr>([&](CStr& line) { return stream.ReadLine(line); },
                                   [](std::u16string& all, const CStr& line) {
                                       for (int32_t i = 0; i < line.GetLength(); ++i) {
                                           all.push_back(static_cast<uint8_t>(line.GetText()[i]));
                                       }
                                   });
    }

    // ReadLineW reads units from a binary stream, ReadLine bytes. ReadLine
    // stores a unit above 255 as "." and, as 8-bit strings end at a zero
    // byte, keeps each line only up to its first zero.
    const std::u16string units = ExpectedUnits(type, written, wide && type == kXFileBinary);
    std::u16string expected;
    bool cut = false;
    for (char16_t u : units) {
        if (u == 10) {
            expected.push_back(u);
            cut = false;
        } else if (wide) {
            expected.push_back(u);
        } else if (u == 0) {
            cut = true;
        } else if (!cut) {
            expected.push_back(u > 255 ? u'.' : u);
        }
    }
    fuzz::FuzzCheck(lines == expected, "the lines read are not what was written");
    return 0;
}
