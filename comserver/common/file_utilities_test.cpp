/*
 * Checks ReadTextFile on byte patterns written to one temporary file, and the program folder
 * against a separate reading of /proc/self/exe.
 */
#include "comserver/common/file_utilities.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <string>

#include "comserver/common/tessaro_exception.h"

namespace comserver {
namespace {

using namespace std::string_literals;

TEST(ReadTextFileTest, ReadsLittleEndianUnitsAfterAnOptionalMark) {
    const struct {
        // The s suffix keeps embedded zeros: without it "A\0b\0" would end after the "A".
        // Splitting "\xFF\xFE" from "A" stops the escape from taking the A as a hex digit.
        std::string bytes;
        std::u16string text;
    } cases[] = {
        {"", u""},
        {"\xFF\xFE", u""},
        {"\xFF\xFE"
         "A\0b\0"s,
         u"Ab"},
        {"A\0b\0"s, u"Ab"},
        {"A\0b"s, u"Ab"},                   // a last odd byte pairs with zero
        {"\xFE\xFF\0A"s, u"\uFFFE\u4100"},  // a big-endian mark is text
        {"\xEF\xBB\xBF"
         "A"s,
         u"\uBBEF\u41BF"},      // so is a UTF-8 mark
        {"A\0\0\0B\0"s, u"A"},  // ends at the first zero unit
        {"\xAC\x20"s, u"\u20AC"},
    };
    char pattern[] = "/tmp/read_text_file_XXXXXX";
    const int fd = ::mkstemp(pattern);
    ASSERT_GE(fd, 0);
    ::close(fd);
    for (const auto& c : cases) {
        // The stream is a temporary, flushed and closed at the end of this statement, so the read
        // below finds all the bytes.
        std::ofstream(pattern, std::ios::binary | std::ios::trunc) << c.bytes;
        EXPECT_EQ(ReadTextFile(pattern), c.text) << c.bytes.size();
    }
    // Also sets up the missing-file case that follows.
    std::remove(pattern);
    try {
        ReadTextFile(pattern);
        ADD_FAILURE() << "a missing file was read";
    } catch (const SystemErrorException& error) {
        EXPECT_EQ(error.Operation(), "CFile::Open");
        EXPECT_EQ(error.ErrorCode(), ENOENT);
    }
}

TEST(ProgramFolderTest, IsTheFolderOfTheRunningProgram) {
    char path[4096] = {};
    // readlink adds no terminator; leaving the last byte of the zeroed array unused supplies it.
    ASSERT_GT(::readlink("/proc/self/exe", path, sizeof path - 1), 0);
    const std::string exe = path;
    EXPECT_EQ(GetProgramFolderUncached(), exe.substr(0, exe.rfind('/')));
    EXPECT_EQ(GetProgramFolder(), GetProgramFolderUncached());
}

}  // namespace
}  // namespace comserver
