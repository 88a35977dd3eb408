// The golden corpus: a small source per group of productions
// (testdata/NAME.rul, its first line "// kind K") and the listing of its
// compiled procedure (testdata/NAME.lst).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "mt/engine/rules/testing/rule_front_fixture.h"

namespace MTBase {
namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class RuleGoldenTest : public testing::RuleFrontTest {};

TEST_F(RuleGoldenTest, ListingsMatch) {
    const std::string dir = VANTREL_RULE_FRONT_TESTDATA;
    for (const char* name :
         {"calls", "patterns", "attributes", "productions", "actions", "frames"}) {
        SCOPED_TRACE(name);
        const std::string source = ReadFile(dir + "/" + name + ".rul");
        ASSERT_EQ(source.rfind("// kind ", 0), 0u);
        const int32_t kind = std::stoi(source.substr(8));
        const std::string listing = Compile(source, kind);
        EXPECT_EQ(listing, ReadFile(dir + "/" + name + ".lst"));
        if (std::getenv("VANTREL_WRITE_GOLDEN") != nullptr)
            std::ofstream(dir + "/" + name + ".lst.new") << listing;
    }
}

}  // namespace
}  // namespace MTBase
