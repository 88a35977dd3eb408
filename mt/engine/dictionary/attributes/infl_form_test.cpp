/*
 * Checks the list helpers on lists built with Form and rendered with Forms, so that an expected
 * order reads as one string such as "a;b;c;". Order and content are compared through these
 * strings, while numbers and codes are read from single items.
 */
#include "mt/engine/dictionary/attributes/infl_form.h"

#include <gtest/gtest.h>

#include <string>

namespace MTBase {
namespace {

CInflForm Form(int32_t number, const char* text) {
    CInflForm item;
    item.number = number;
    // Keeps the low byte, so for the small numbers used here code1 equals number, and a test can
    // see that both fields travel with the item.
    item.code1 = static_cast<uint8_t>(number);
    item.code2 = 2;
    item.form = CStrDyn(text);
    return item;
}

std::string Forms(const CArrayDyn<CInflForm>& list) {
    std::string out;
    for (uint32_t i = 0; i < list.GetSize(); ++i)
        out += std::string(list.GetAt(i).form.GetText()) + ";";
    return out;
}

TEST(InflFormTest, DefaultItemAndPastTheEnd) {
    CArrayDyn<CInflForm> list;
    const CInflForm& none = list.GetAt(3);
    EXPECT_EQ(none.number, 0);
    EXPECT_EQ(none.code1, 0);
    EXPECT_EQ(none.code2, 0);
    EXPECT_EQ(none.form.GetLength(), 0u);
    const CKeyedInflForm keyed;
    EXPECT_EQ(keyed.headword.GetLength(), 0u);
    EXPECT_EQ(keyed.form.GetLength(), 0u);
}

TEST(InflFormTest, RemoveShiftsDownAndIgnoresIndexesPastTheEnd) {
    CArrayDyn<CInflForm> list;
    for (const char* f : {"a", "b", "c"}) list.Add(Form(1, f));
    // Index 3 equals the size, the first index that must be ignored.
    RemoveInflFormAt(list, 3);
    RemoveInflFormAt(list, 100);
    EXPECT_EQ(Forms(list), "a;b;c;");
    RemoveInflFormAt(list, 0);
    EXPECT_EQ(Forms(list), "b;c;");
}

TEST(InflFormTest, ConcatKeepsOrderAndLeavesOperands) {
    CArrayDyn<CInflForm> first;
    CArrayDyn<CInflForm> second;
    first.Add(Form(1, "geht"));
    second.Add(Form(2, "ging"));
    second.Add(Form(3, "gegangen"));
    CArrayDyn<CInflForm> both = Concat(first, second);
    EXPECT_EQ(Forms(both), "geht;ging;gegangen;");
    EXPECT_EQ(both.GetAt(2).number, 3);
    EXPECT_EQ(both.GetAt(2).code1, 3);
    EXPECT_EQ(Forms(first), "geht;");
    EXPECT_EQ(Forms(Concat(CArrayDyn<CInflForm>(), CArrayDyn<CInflForm>())), "");
}

}  // namespace
}  // namespace MTBase
