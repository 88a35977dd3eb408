/*
 * Checks the text form of FeatureSet: the exact elements written, the single escaping, and what
 * reading does to fields, levels and lists. FullSet supplies a record with most parts filled, used
 * for the round trip, for appending to a filled record and for truncated replies. Other tests feed
 * hand-written fragments or a reply with one element cut out, to show what is left unchanged or
 * skipped.
 */
#include "comserver/catalogues/features/feature_records.h"

#include <gtest/gtest.h>

#include "comserver/catalogues/features/features_elements.h"
#include "comserver/common/xml/xml_text.h"

namespace comserver {
namespace {

// The strings hold "&", quotes, ">", a backslash and characters beyond ASCII, but no "<", since
// names are written raw and a "<" could be taken for a tag. Levels 2 and 0 use both ends of the
// letter strings.
FeatureSet FullSet() {
    FeatureSet set(kVendorCode_Harlan, 2, 0);
    set.isCompositeEngine = true;
    set.supportDeletingUDs = true;
    // "B" goes in before "A" although the map orders by name, so the order of insertion differs
    // from the order of iteration.
    set.topLevelFeatures.emplace(u"B", u"2");
    set.topLevelFeatures.emplace(u"A", u"1 & \"x\"");
    FeatureGroup group;
    group.name = u"Output";
    group.uiName = u"Gênero do &autor \u4F5C";
    group.sourceLanguage = true;
    FeatureOption option(u"Formality", "&Formalit\xC3\xA9", kType_Combo, u"Informal");
    option.values.push_back({u"Informal", u"In > formal"});
    option.values.push_back({u"Formal Plural", u""});
    group.options.push_back(option);
    group.options.emplace_back(u"HandleInputEMailPrefixes", "(e.g. '>>>')", kType_CheckBox, u"1");
    set.groups.push_back(group);
    // A group with nothing set checks that an "FL" holding only its fixed elements is read back as
    // a group.
    set.groups.emplace_back();
    set.technicalDictionaries.push_back({u"legal", u"Recht\u0085"});
    set.userDictionaries = {u"Work\\My.Dict", u"\u00E9"};
    return set;
}

// Levels 1 and 2 pick different letters, "S" and "E", so swapped letter strings would show. Line
// feeds stay as they are inside the escaped content.
TEST(FeatureRecordsTest, EmptySetWritesTheFixedElementsOnly) {
    EXPECT_EQ(FeatureSet(u"V", 1, 2).ToXml(),
              u"<Features>"
              u"&lt;VendorCode&gt;V&lt;/VendorCode&gt;\n"
              u"&lt;SupportAlternateWord&gt;S&lt;/SupportAlternateWord&gt;\n"
              u"&lt;SupportsDictionaryBrowsing&gt;E&lt;/SupportsDictionaryBrowsing&gt;\n"
              u"&lt;IsCompositeEngine&gt;0&lt;/IsCompositeEngine&gt;\n"
              u"&lt;SupportCreatingUDs&gt;0&lt;/SupportCreatingUDs&gt;\n"
              u"&lt;SupportDeletingUDs&gt;0&lt;/SupportDeletingUDs&gt;\n"
              u"&lt;TopLevelFeatures&gt;&lt;/TopLevelFeatures&gt;\n"
              u"</Features>\n");
}

TEST(FeatureRecordsTest, LevelsOutsideTheLettersWriteNothingAndReadAsUnchanged) {
    for (const int32_t level : {3, -1}) {
        const std::u16string reply = FeatureSet(u"V", level, level).ToXml();
        EXPECT_EQ(reply.find(u"SupportAlternateWord"), std::u16string::npos) << level;
        EXPECT_EQ(reply.find(u"SupportsDictionaryBrowsing"), std::u16string::npos) << level;
        // 7 and 8 lie outside the letters, so no successful read could produce them; finding them
        // afterwards proves that the levels were not assigned.
        FeatureSet read(u"", 7, 8);
        read.FromXml(reply);
        EXPECT_EQ(read.alternateWordLevel, 7);
        EXPECT_EQ(read.browsingLevel, 8);
    }
    // Letters of the other level, or longer contents, change nothing either.
    FeatureSet read(u"", 7, 8);
    // "B" is a browsing letter but not an alternate-word one, and "EE" repeats a valid letter;
    // both must be refused. The text is a bare, unescaped fragment, which FromXml accepts.
    read.FromXml(
        u"<SupportAlternateWord>B</SupportAlternateWord>"
        u"<SupportsDictionaryBrowsing>EE</SupportsDictionaryBrowsing>");
    EXPECT_EQ(read.alternateWordLevel, 7);
    EXPECT_EQ(read.browsingLevel, 8);
}

TEST(FeatureRecordsTest, ReplyEscapesTheFragmentOnce) {
    FeatureSet set(u"V", 0, 0);
    FeatureGroup group;
    group.options.emplace_back(u"Formality", "&Formality", kType_CheckBox, u"1");
    // The wide characters are appended directly, so they do not pass through the ANSI conversion
    // in the constructor.
    group.options.front().uiName += u"\u0085\u00E9\u4F5C";
    set.groups.push_back(group);
    const std::u16string reply = set.ToXml();
    // One layer turns "&" into "&amp;" and U+0085 into "&#133;", while U+00E9 and U+4F5C stay. A
    // second layer would show as "&amp;amp;".
    EXPECT_NE(reply.find(u"&lt;UIName&gt;&amp;Formality&#133;\u00E9\u4F5C&lt;/UIName&gt;\n"),
              std::u16string::npos);
    // A check box is an "F" of exactly four children.
    EXPECT_NE(reply.find(u"&lt;DefaultValue&gt;1&lt;/DefaultValue&gt;\n&lt;/F&gt;\n&lt;/FL&gt;\n"),
              std::u16string::npos);
    // If a reference had been escaped twice, one unescape would still leave "&#" behind.
    EXPECT_EQ(XmlUnescape(reply).find(u"&#"), std::u16string::npos);
}

TEST(FeatureRecordsTest, RoundTrip) {
    const FeatureSet written = FullSet();
    // The starting levels 1 and 1 differ from the written 2 and 0, so equality requires both to be
    // read.
    FeatureSet read(u"", 1, 1);
    read.FromXml(written.ToXml());
    EXPECT_EQ(read, written);
}

TEST(FeatureRecordsTest, ReadingWithoutTopLevelFeaturesSkipsTheGroups) {
    FeatureSet written = FullSet();
    std::u16string fragment = XmlUnescape(written.ToXml());
    const size_t top = fragment.find(u"<TopLevelFeatures>");
    // Only the text up to the first "<FL>" is removed: the groups are still in the fragment and
    // are skipped solely because the element before them is gone.
    fragment.erase(top, fragment.find(u"<FL>") - top);
    FeatureSet read(u"", 1, 1);
    read.FromXml(XmlEscape(fragment));
    EXPECT_TRUE(read.groups.empty());
    EXPECT_TRUE(read.topLevelFeatures.empty());
    EXPECT_EQ(read.technicalDictionaries, written.technicalDictionaries);
    EXPECT_EQ(read.userDictionaries, written.userDictionaries);
}

TEST(FeatureRecordsTest, EmptyEntriesAreNotRead) {
    FeatureSet read(u"", 1, 1);
    // The last "TD" has a name but no display name; it counts as non-empty because a child element
    // is content.
    read.FromXml(u"<TD></TD><UD></UD><UD>a</UD><TD><Name>x</Name></TD>");
    EXPECT_EQ(read.userDictionaries, std::vector<std::u16string>{u"a"});
    ASSERT_EQ(read.technicalDictionaries.size(), 1u);
    EXPECT_EQ(read.technicalDictionaries[0].name, u"x");
}

// The second record has no user dictionaries, so the entries already present must remain. The old
// top-level entries must go, including "Old".
TEST(FeatureRecordsTest, ReadingAppendsGroupsAndReplacesTopLevelFeatures) {
    FeatureSet read = FullSet();
    read.topLevelFeatures.emplace(u"Old", u"1");
    FeatureSet other(u"W", 0, 1);
    other.topLevelFeatures.emplace(u"New", u"2");
    FeatureGroup group;
    group.name = u"Input";
    other.groups.push_back(group);
    read.FromXml(other.ToXml());
    EXPECT_EQ(read.vendorCode, u"W");
    EXPECT_EQ(read.topLevelFeatures, (OptionMap{{u"New", u"2"}}));
    // Two groups come from FullSet and one from the reply, which lands at index 2 behind them.
    ASSERT_EQ(read.groups.size(), 3u);
    EXPECT_EQ(read.groups[0], FullSet().groups[0]);
    EXPECT_EQ(read.groups[2], group);
    EXPECT_EQ(read.userDictionaries, FullSet().userDictionaries);
}

// Cuts the reply at each possible length, including inside tags and character references. The
// values read are not compared; the test passes if no call throws or crashes.
TEST(FeatureRecordsTest, EveryPrefixOfAReplyReads) {
    const std::u16string reply = FullSet().ToXml();
    for (size_t length = 0; length <= reply.size(); ++length) {
        FeatureSet read(u"", 1, 1);
        read.FromXml(std::u16string_view(reply).substr(0, length));
    }
    SUCCEED();
}

}  // namespace
}  // namespace comserver
