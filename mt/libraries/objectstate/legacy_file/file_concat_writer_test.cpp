/*
 * Tests the writer on its own, against byte positions worked out by hand and not through the
 * reader. One test goes through the inputs that must be refused, the other checks where names,
 * offsets and contents end up.
 */
#include "mt/libraries/objectstate/legacy_file/file_concat_writer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace MTBase {
namespace {

TEST(FileConcatWriterTest, RefusesWhatTheFormatCannotHold) {
    struct Case {
        const char* what;
        std::string first;
        std::string second;
        std::vector<ContainerMemberBytes> members;
    };
    const Case cases[] = {
        {"first name over 35", std::string(36, 'x'), "EN-FR", {}},
        {"second name over 9", "lexicon", std::string(10, 'x'), {}},
        {"member name over 12", "lexicon", "EN-FR", {{"ABCDEFGHI.BOP", "x"}}},
        {"empty member name", "lexicon", "EN-FR", {{"", "x"}}},
        {"repeated member name", "lexicon", "EN-FR", {{"EF.bop", "x"}, {"ef.BOP", "y"}}},
    };
    // The preset text shows that a refusal leaves the output alone, and each refusal must also
    // give a reason.
    for (const Case& c : cases) {
        std::string out = "kept";
        std::string error;
        EXPECT_FALSE(BuildContainerBytes(c.first, c.second, c.members, &out, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_EQ(out, "kept") << c.what;
    }
}

TEST(FileConcatWriterTest, MembersFollowTheDirectoryInOrder) {
    std::string out;
    std::string error;
    ASSERT_TRUE(BuildContainerBytes("lexicon", "EN-FR", {{"EF.bop", "ab"}, {"FE.bop", "cde"}}, &out,
                                    &error))
        << error;
    // Header, two directory entries and 2 + 3 content bytes make 107. Contents start at 54 + 48 =
    // 102, and the second member 2 bytes later, at 104.
    ASSERT_EQ(out.size(), 54u + 2 * 24 + 5);
    EXPECT_EQ(out.substr(47, 5), "V2.01");
    EXPECT_EQ(out.substr(55, 6), "EF.bop");
    EXPECT_EQ(static_cast<uint8_t>(out[54 + 16]), 102);  // the first member's offset
    EXPECT_EQ(static_cast<uint8_t>(out[54 + 24 + 16]), 104);
    EXPECT_EQ(out.substr(102), "abcde");
}

}  // namespace
}  // namespace MTBase
