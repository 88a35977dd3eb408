/*
 * Runs ForEachXmlItem over small lists of "D" items and compares the contents it hands out, in
 * order, with the expected ones. The cases cover skipped empty items, nesting, missing closing
 * tags and tag case.
 */
#include "comserver/catalogues/browsing/xml_items.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comserver/common/text/text_conversion.h"

namespace comserver {
namespace {

std::vector<std::u16string> Items(std::u16string_view list) {
    std::vector<std::u16string> items;
    // A parameter of type u16string&& cannot be made implicitly from a view, so this lambda
    // selects the branch that passes an owned string.
    ForEachXmlItem(list, u"D", [&items](std::u16string&& content) { items.push_back(content); });
    return items;
}

TEST(ForEachXmlItemTest, ReadsEachItemOnceAndStopsAtOneWithoutClosingTag) {
    const struct {
        std::u16string_view list;
        std::vector<std::u16string> items;
    } cases[] = {
        {u"<D>a</D>\n<D>b</D>\n", {u"a", u"b"}},
        {u"<D></D><D>a</D><D></D><D>b</D>", {u"a", u"b"}},
        {u"text <D>a</D> between <X>x</X><D>b</D> after", {u"a", u"b"}},
        {u"<D><D>x</D>y</D><D>z</D>", {u"<D>x", u"z"}},  // an inner item is content
        {u"<D>a</D><D>b<D>c", {u"a"}},
        {u"<D>a</D><D><D>b</D>", {u"a", u"<D>b"}},
        {u"<D>a</X></D>", {u"a</X>"}},
        {u"</D><D>a</D>", {u"a"}},
        {u"<D>", {}},
        {u"", {}},
        {u"<d>a</d>", {}},
    };
    // The list is streamed because the cases have no names; it identifies the failing one.
    for (const auto& c : cases) EXPECT_EQ(Items(c.list), c.items) << WideToNarrowAcp(c.list);
}

}  // namespace
}  // namespace comserver
