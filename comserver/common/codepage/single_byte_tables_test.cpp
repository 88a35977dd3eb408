#include "comserver/common/codepage/single_byte_tables.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <map>
#include <optional>
#include <string>

namespace comserver {
namespace {

// One byte through the C library's conversion, independent of our tables.
std::optional<char16_t> IconvByte(const char* name, uint8_t byte) {
    iconv_t cd = iconv_open("UTF-16LE", name);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    char in[1] = {static_cast<char>(byte)};
    unsigned char out[4] = {};
    char* inCursor = in;
    char* outCursor = reinterpret_cast<char*>(out);
    size_t inLeft = 1;
    size_t outLeft = sizeof out;
    size_t result = iconv(cd, &inCursor, &inLeft, &outCursor, &outLeft);
    // 1255 holds a letter back for the points that may follow.
    if (result != static_cast<size_t>(-1))
        result = iconv(cd, nullptr, nullptr, &outCursor, &outLeft);
    iconv_close(cd);
    if (result == static_cast<size_t>(-1) || outLeft != 2) return std::nullopt;
    return static_cast<char16_t>(out[0] | (out[1] << 8));
}

std::map<uint8_t, char16_t> SameValue(std::initializer_list<std::pair<int, int>> ranges) {
    std::map<uint8_t, char16_t> values;
    for (const auto& [first, last] : ranges) {
        for (int b = first; b <= last; ++b)
            values[static_cast<uint8_t>(b)] = static_cast<char16_t>(b);
    }
    return values;
}

// Each table is the published mapping (as the C library has it) with the
// values the system gives the bytes that the mapping leaves unassigned.
TEST(SingleByteTables, EqualThePublishedMappingsAndTheirAdditions) {
    auto values1253 = SameValue({{0x81, 0x81},
                                 {0x88, 0x88},
                                 {0x8A, 0x8A},
                                 {0x8C, 0x90},
                                 {0x98, 0x98},
                                 {0x9A, 0x9A},
                                 {0x9C, 0x9F}});
    values1253.insert({{0xAA, 0xF8F9}, {0xD2, 0xF8FA}, {0xFF, 0xF8FB}});
    auto values1255 =
        SameValue({{0x81, 0x81}, {0x8A, 0x8A}, {0x8C, 0x90}, {0x9A, 0x9A}, {0x9C, 0x9F}});
    values1255.insert({{0xCA, 0x05BA}, {0xFB, 0xF894}, {0xFC, 0xF895}, {0xFF, 0xF896}});
    for (int b = 0xD9; b <= 0xDF; ++b) values1255[static_cast<uint8_t>(b)] = 0xF88D + (b - 0xD9);

    const struct {
        int32_t codePage;
        const char* iconvName;
        std::map<uint8_t, char16_t> additions;
    } pages[] = {
        // 0xBD is the ohm sign, not omega. The C library's charmap departs
        // from the published Mac OS Roman mapping at 0xC6 (U+0394 for
        // U+2206 INCREMENT) and 0xF0 (U+E01E for U+F8FF).
        {2, "MACINTOSH", {{0xBD, 0x2126}, {0xC6, 0x2206}, {0xF0, 0xF8FF}}},
        {437, "CP437", {}},
        {850, "CP850", {}},
        {1252, "CP1252", SameValue({{0x81, 0x81}, {0x8D, 0x8D}, {0x8F, 0x90}, {0x9D, 0x9D}})},
        {1253, "CP1253", values1253},
        {1254, "CP1254", SameValue({{0x81, 0x81}, {0x8D, 0x90}, {0x9D, 0x9E}})},
        {1255, "CP1255", values1255},
        {1256, "CP1256", {}},
    };
    for (const auto& page : pages) {
        const char16_t* table = SingleByteTable(page.codePage);
        ASSERT_NE(table, nullptr) << page.codePage;
        for (int b = 0; b < 256; ++b) {
            const auto addition = page.additions.find(static_cast<uint8_t>(b));
            const std::optional<char16_t> expected =
                addition != page.additions.end() ? addition->second : IconvByte(page.iconvName, b);
            ASSERT_TRUE(expected.has_value()) << page.codePage << " byte " << b;
            EXPECT_EQ(table[b], *expected) << page.codePage << " byte " << b;
        }
    }
    EXPECT_EQ(SingleByteTable(932), nullptr);
    EXPECT_EQ(SingleByteTable(1200), nullptr);
}

// From UTF-16, each table value gives back the lowest byte that holds it,
// and a character no byte holds gives '?'.
TEST(SingleByteTables, ReverseConversionFindsTheLowestByte) {
    for (const int32_t page : {2, 437, 850, 1252, 1253, 1254, 1255, 1256}) {
        const char16_t* table = SingleByteTable(page);
        std::map<char16_t, uint8_t> lowest;
        for (int b = 255; b >= 0; --b) lowest[table[b]] = static_cast<uint8_t>(b);
        std::u16string units(table, 256);
        units += u"\u4E00\uFFFF\xD800";
        std::string bytes(units.size(), '\0');
        ASSERT_EQ(WideToSingleByte(page, units.data(), static_cast<int32_t>(units.size()),
                                   bytes.data(), static_cast<int32_t>(bytes.size())),
                  static_cast<int32_t>(units.size()));
        for (int b = 0; b < 256; ++b) {
            EXPECT_EQ(static_cast<uint8_t>(bytes[b]), lowest[table[b]]) << page << " byte " << b;
        }
        EXPECT_EQ(bytes.substr(256), "???") << page;
    }
}

TEST(SingleByteTables, ConvertWithinTheRoom) {
    char16_t units[2] = {};
    EXPECT_EQ(SingleByteToWide(1252, "\x80\x41\x42", 3, units, 2), 2);
    EXPECT_EQ(std::u16string(units, 2), u"\u20AC\x41");
    char bytes[2] = {};
    EXPECT_EQ(WideToSingleByte(1252, u"\u20ACxy", 3, bytes, 2), 2);
    EXPECT_EQ(std::string(bytes, 2), "\x80x");
    EXPECT_EQ(SingleByteToWide(932, "a", 1, units, 2), 0);
    EXPECT_EQ(WideToSingleByte(1200, u"a", 1, bytes, 2), 0);
}

}  // namespace
}  // namespace comserver
