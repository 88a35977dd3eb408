/*
 * Runs the compile driver on small sources and prints the listing of each record, or the error
 * line and message.
 */
#include "mt/engine/rules/compiler/front/compile_rule_source.h"

#include <gtest/gtest.h>

#include <string>

#include "mt/engine/rules/testing/rule_front_fixture.h"

namespace MTBase {
namespace {

using testing::RecordListing;

class CompileRuleSourceTest : public testing::RuleFrontTest {
  protected:
    // Compiles and answers the listing, or the message and line.
    static std::string Compile(const std::string& source, int32_t kind,
                               const std::string& message = "", bool flag = false) {
        CStrDyn text(message.c_str());
        // Starts at -1, so the check for 0 below shows that the driver really wrote the line.
        int32_t line = -1;
        const CStrDyn record = CompileRuleSource(
            CStrDyn(source.data(), static_cast<uint32_t>(source.size())), kind, flag, text, line);
        // An empty record is the driver's only sign of failure; `text` then holds the message
        // instead of the rule-set name passed in.
        if (record.GetLength() == 0)
            return "error " + std::to_string(line) + ": " + std::string(text.GetText());
        EXPECT_EQ(line, 0);
        EXPECT_EQ(text.GetLength(), 0u);
        return RecordListing(record);
    }
};

// Kind 12 compiles under a DepthTraverse header, kind 10 under the default Procedure header.
TEST_F(CompileRuleSourceTest, Smoke) {
    std::cout << Compile("<IsAttr Noun> ==> <1>;", 12);
    std::cout << Compile("main();", 10);
}

}  // namespace
}  // namespace MTBase
