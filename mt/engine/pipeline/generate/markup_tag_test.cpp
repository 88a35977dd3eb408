/*
 * Runs IsMarkupTag over a table of texts, each with the answer expected of it, and prints the text
 * of a row that fails.
 */
#include "mt/engine/pipeline/generate/markup_tag.h"

#include <gtest/gtest.h>

TEST(MarkupTag, TagsAndText) {
    const struct {
        std::string_view text;
        bool tag;
    } cases[] = {
        {"<b>", true},     {"</b>", true},   {"<a href=\"x\">", true},
        {"<br/>", true},   {"<B>", true},    {"a < b", false},
        {"<>", false},     {"< b>", false},  {"<3", false},
        {"<3>", false},    {"</>", false},   {"<b", false},
        {"<b><i>", false}, {"</ b>", false}, {"b>", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsMarkupTag(c.text), c.tag) << c.text;
}
