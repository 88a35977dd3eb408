/*
 * Runs both conversions over tables of inputs chosen around signs, skipped bytes and wrap-around,
 * with null text and an unknown base flag checked separately.
 */
#include "mt/libraries/mtbase/strings/number_text.h"

#include <gtest/gtest.h>

#include <string>

namespace MTBase {
namespace {

TEST(NumberText, TextToInt) {
    const struct {
        const char* text;
        int32_t value;
    } cases[] = {
        {"-1 2", -12},
        {"12a3", 12},
        {"", 0},
        {"+42", 42},
        {"4\xA0"
         "2",
         42},
        {"\t7", 7},
        {" -5", 0},
        {"--5", 0},
        {"2147483647", 2147483647},
        {"2147483648", INT32_MIN},
        {"-2147483648", INT32_MIN},
        {"4294967297", 1},
        {"99999999999", 1215752191},
    };
    // In " -5" the blank is skipped by the digit loop, after the sign check has passed, so '-'
    // ends the number at 0. 99999999999 is 23 * 2^32 + 1215752191, hence its wrapped result.
    for (const auto& c : cases) EXPECT_EQ(MTTextToInt(c.text), c.value) << c.text;
    EXPECT_EQ(MTTextToInt(nullptr), 0);
}

TEST(NumberText, NumberToText) {
    const struct {
        int64_t value;
        int32_t base;
        const char* text;
    } cases[] = {
        {0, 0, "0"},    {-1, 0, "-1"},       {INT32_MIN, 0, "-2147483648"}, {-1, 1, "ffffffff"},
        {255, 1, "ff"}, {65535, 0, "65535"}, {INT32_MIN, 1, "80000000"},
    };
    for (const auto& c : cases) {
        char out[kMTNumberTextSize];
        const int length = MTNumberToText(c.value, c.base, out);
        EXPECT_EQ(std::string(out), c.text);
        EXPECT_EQ(length, static_cast<int>(std::string(c.text).size()));
    }
    char out[kMTNumberTextSize];
    // The buffer is not inspected, since a refused flag leaves it unwritten.
    EXPECT_EQ(MTNumberToText(7, 2, out), -1);
}

}  // namespace
}  // namespace MTBase
