/*
 * Checks the entry-text functions against literal texts: building in key order, refusing bad
 * values, finding fields, reading hexadecimal codes and splitting list replies. The tests share no
 * state and need no engine. The lookup and code tests walk tables, so a new case is one more row.
 */
#include "comserver/program/entry_fields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "comserver/common/exceptions/tessaro_exception.h"

namespace comserver {
namespace {

TEST(EntryFieldsTest, BuildWritesNonEmptyFieldsInKeyOrder) {
    // The fields come out of order and with an empty comment, which must leave no trace, not even
    // its key.
    EXPECT_EQ(BuildEntryText({{kGenderKey, u"0x00000002"},
                              {kTranslationKey, u"casa"},
                              {kCommentKey, u""},
                              {kWordKey, u"house"},
                              {kDomainKey, u"0x65"}}),
              u"word=house\ttranslation=casa\tdomain=0x65\tgender=0x00000002\t");
    EXPECT_EQ(BuildEntryText({}), u"");
    std::vector<EntryField> all;
    std::u16string expected;
    for (std::u16string_view key : kEntryKeys) {
        all.emplace_back(key, u"v");
        expected.append(key).append(u"v\t");
    }
    // Reversed, so the expected order can come only from kEntryKeys and not from the input.
    std::reverse(all.begin(), all.end());
    EXPECT_EQ(BuildEntryText(all), expected);
    EXPECT_THROW(BuildEntryText({{u"colour=", u"red"}}), std::invalid_argument);
    EXPECT_THROW(BuildEntryText({{kWordKey, u"a"}, {kWordKey, u"b"}}), std::invalid_argument);
}

TEST(EntryFieldsTest, ValuesThatWouldSplitAFieldAreRefused) {
    const std::u16string refused[] = {u"a\tb", u"a\rb", u"a\nb", std::u16string(u"a\0b", 3)};
    for (const std::u16string& value : refused) {
        EXPECT_THROW(CheckEntryValue(value), StringException);
        try {
            // The first field is valid, so this shows that one bad value refuses the whole text.
            BuildEntryText({{kWordKey, u"ok"}, {kTranslationKey, value}});
            ADD_FAILURE() << "accepted";
        } catch (const StringException& e) {
            EXPECT_EQ(e.GetMessage(), "Invalid character in dictionary entry.");
        }
    }
    EXPECT_NO_THROW(CheckEntryValue(u"caf\u00E9 = \u00FCber; x"));
}

TEST(EntryFieldsTest, FieldsAreReadAtTheirOwnKeyOnly) {
    struct Case {
        std::u16string entry;
        std::u16string_view key;
        bool found;
        std::u16string value;
    };
    // The row with an empty translation is found with length 0, while a missing gender is not
    // found. GetEntryField gives an empty string for both, so only the flag tells them apart.
    const Case cases[] = {
        {u"word=a\tphrase=big house\ttranslation=x\t", kPhraseKey, true, u"big house"},
        {u"word=a\ttranslation=x\t", kGenderKey, false, u""},
        {u"word=a\ttranslation=last", kTranslationKey, true, u"last"},
        {u"word=a\ttranslation=\tgender=1\t", kTranslationKey, true, u""},
        // "word=" inside "headword=" is not a field of its own ...
        {u"headword=tree\ttranslation=x\t", kWordKey, true, u"tree"},
        {u"word=leaf\theadword=tree\t", kWordKey, true, u"leaf"},
        {u"word=leaf\theadword=tree\t", kHeadwordKey, true, u"tree"},
        // ... nor is a key that stands inside another field's value.
        {u"comment=see domain=0x9\tdomain=0x3\t", kDomainKey, true, u"0x3"},
        {u"comment=see domain=0x9\t", kDomainKey, false, u""},
        {u"", kWordKey, false, u""},
    };
    for (const Case& c : cases) {
        size_t start = 99;
        size_t length = 99;
        EXPECT_EQ(FindEntryField(c.entry, c.key, &start, &length), c.found);
        EXPECT_EQ(GetEntryField(c.entry, c.key), c.value);
        // A miss leaves start and length unwritten, still at 99, so they are compared only after a
        // hit.
        if (c.found) {
            EXPECT_EQ(c.entry.substr(start, length), c.value);
        }
    }
}

TEST(EntryFieldsTest, HexCodeToInt) {
    // In "##10" the first two characters are skipped unread, leaving 1 * 16 + 0 = 16; "zz" has
    // nothing after them and gives 0.
    const std::pair<std::u16string_view, int32_t> cases[] = {{u"0x0000001a", 26},
                                                             {u"0x0000001A", 26},
                                                             {u"0x", 0},
                                                             {u"zz", 0},
                                                             {u"", 0},
                                                             {u"0x65", 101},
                                                             {u"##10", 16},
                                                             {u"0xffffffff", -1},
                                                             {u"0x00000104", 260}};
    for (const auto& [code, value] : cases) EXPECT_EQ(HexCodeToInt(code), value);
}

TEST(EntryFieldsTest, ListRepliesAreReadWithinTheirLength) {
    // The explicit length keeps the embedded NULs. The first item takes 21 characters and its NULs
    // 2, the second 7 and 2, so an empty item starts at 32 and ends the list before "word=d".
    const std::u16string reply(u"word=a\ttranslation=b\t\0\0word=c\t\0\0\0\0word=d\t\0\0", 42);
    EXPECT_EQ(ReadEntryList(reply.data(), 34),
              (std::vector<std::u16string>{u"word=a\ttranslation=b\t", u"word=c\t"}));
    EXPECT_EQ(ReadEntryList(reply.data(), 10), (std::vector<std::u16string>{u"word=a\ttra"}));
    EXPECT_TRUE(ReadEntryList(reply.data(), 0).empty());
    // An item without its NUL pair at the end of the reported length.
    const std::u16string cut(u"word=a\t\0", 8);
    // The NUL is at 7, so the next start would be 9, past the length of 8, and the loop ends.
    EXPECT_EQ(ReadEntryList(cut.data(), 8), (std::vector<std::u16string>{u"word=a\t"}));
}

}  // namespace
}  // namespace comserver
