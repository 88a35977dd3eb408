/*
 * Tests the word and line handles together with the bodies behind them. A handle without a body
 * answers with fixed defaults, a body answers only for fields its class has, and changing a shared
 * body first clones it, apart from three operations that write through. Further cases cover failed
 * allocation, filling a word from a line or from text, and the query codes of TestAttr and
 * ApplyAttr. Many expected map values depend on the language number passed in, such as 1000 for
 * English.
 */
#include "mt/engine/dictionary/wordinfo/word_info.h"

#include <gtest/gtest.h>

#include "mt/libraries/objectstate/dict_attr_list.h"
#include "mt/libraries/objectstate/dyn_heap.h"

namespace MTBase {
namespace {

// Fails every object-state heap request while alive.
class HeapOutage {
  public:
    // Installing a hook returns the one it replaces; the destructor puts that back, so an outage
    // ends with its scope.
    HeapOutage() : previous_(DynHeapSetFailHook([](size_t) { return true; })) {}
    ~HeapOutage() { DynHeapSetFailHook(previous_); }

  private:
    DynHeapFailHook previous_;
};

// Fixes the morph code at 1 and leaves comment and phrase empty, so lines built here differ only
// in the three arguments.
CDictLine MakeLine(const char* word, uint8_t pos, const char* translation) {
    return CDictLine(word, pos, 1, CInflectionMap(), CDictAttrSet(), translation, "", "");
}

// The handle's own answers differ from the body's defaults: without a body the line flag is 1 and
// the text "NULL", with a word body the flag is 0 and an unset text is empty.
TEST(WordInfoTest, AnswersWithoutABody) {
    CWordInfo w;
    EXPECT_TRUE(w.IsNull());
    EXPECT_STREQ(w.GetWordText(0).GetText(), "NULL");
    EXPECT_EQ(w.GetLanguage(), 999);
    EXPECT_EQ(w.GetIndex(), -1);
    EXPECT_EQ(w.GetLineFlag(), 1);
    EXPECT_EQ(w.GetInclusion(), ' ');
    EXPECT_EQ(w.GetSecondMark(), ' ');
    EXPECT_EQ(w.GetPartOfSpeech(), 0);
    EXPECT_EQ(w.GetFeatureMap().GetCellCount(), 25u);
    EXPECT_FALSE(w.TestAttr(CAttrQuery{{}, kAttrQueryPos, 0, {}}));
    w.SetIndex(4);  // does not create a body
    EXPECT_TRUE(w.IsNull());

    // A reference needs a place to write to, so unlike SetIndex this creates the body.
    w.RefWord() = "Haus";
    EXPECT_FALSE(w.IsNull());
    EXPECT_STREQ(w.GetWordText(0).GetText(), "Haus");
    EXPECT_EQ(w.GetLineFlag(), 0);  // a body of a word, not a line

    CWordInfoBase base;
    base.RefPartOfSpeech() = 1;
    EXPECT_STREQ(base.GetWordText(0).GetText(), "");  // the empty word, not "NULL"
}

// A setter that the body class does not override is an empty default: the value is dropped without
// an error and the getter keeps returning its default.
TEST(WordInfoTest, BodyClassesAnswerForTheirOwnFields) {
    CDictLineFull full;
    full.SetUser("anna");
    full.SetInclusion('*');
    full.SetTranslation("house");
    EXPECT_STREQ(full.GetUser().GetText(), "anna");
    EXPECT_EQ(full.GetInclusion(), '*');
    EXPECT_STREQ(full.GetTranslation().GetText(), "house");

    CDictLine line;
    line.SetUser("anna");  // a plain line has no user field
    line.SetTranslation("house");
    EXPECT_STREQ(line.GetUser().GetText(), "");
    EXPECT_STREQ(line.GetTranslation().GetText(), "house");

    CWordInfo word;
    word.SetTranslation("house");  // a word has no translation
    word.RefAttrValues().SetValue(2, CVarDyn::ConstructInt(7));
    EXPECT_STREQ(word.GetTranslation().GetText(), "");
    EXPECT_EQ(word.GetAttrValues().GetValue(2).value, 7);
    // The line body hands out the fallback table, so the 7 goes there and not into the line.
    line.RefAttrValues().SetValue(2, CVarDyn::ConstructInt(7));  // a line has no table
    EXPECT_FALSE(line.GetAttrValues().HasTable());
}

// The three are SetIndex, SetSecondText and RefInflForms: they leave the reference count at 2 and
// both sharers see the change. SetUser and RefWord clone first.
TEST(WordInfoTest, ChangesCopyASharedBodyExceptTheSharedThree) {
    CDictLineFull a("Haus", 1, 3, CInflectionMap(), CDictAttrSet(), "house", "", "");
    a.SetUser("anna");
    CDictLineFull b = a;
    EXPECT_EQ(a.GetRefCount(), 2);

    b.SetUser("bert");
    EXPECT_STREQ(a.GetUser().GetText(), "anna");
    EXPECT_STREQ(b.GetUser().GetText(), "bert");
    EXPECT_EQ(a.GetRefCount(), 1);

    CDictLineFull c = a;
    c.SetIndex(7);
    c.SetSecondText("x");
    CInflForm form;
    form.form = "Hauses";
    c.RefInflForms().Add(form);
    EXPECT_EQ(a.GetIndex(), 7);
    EXPECT_STREQ(a.GetSecondText().GetText(), "x");
    EXPECT_EQ(a.RefInflForms().GetSize(), 1u);
    EXPECT_EQ(a.GetRefCount(), 2);

    // This separates c from a. Index, user and inflected form were set before it, so they show
    // what the clone carries over.
    c.RefWord() = "Heim";
    EXPECT_STREQ(a.GetWord().GetText(), "Haus");
    EXPECT_EQ(c.GetIndex(), 7);  // the clone took every field
    EXPECT_EQ(c.GetUser().GetLength(), 4u);
    EXPECT_EQ(c.RefInflForms().GetSize(), 1u);
}

// AssignCopy clones at once instead of sharing. Assigning a handle to itself succeeds, while a
// source without a body empties the target and returns false.
TEST(WordInfoTest, AssignCopyMakesAnIndependentBody) {
    CDictLine a = MakeLine("Haus", 1, "house");
    CDictLine b;
    EXPECT_TRUE(b.AssignCopy(a));
    EXPECT_EQ(a.GetRefCount(), 1);
    b.SetIndex(3);  // not shared: a stays as it was
    EXPECT_EQ(a.GetIndex(), -1);
    EXPECT_TRUE(b.AssignCopy(b));

    CDictLine empty;
    EXPECT_FALSE(b.AssignCopy(empty));
    EXPECT_TRUE(b.IsNull());
}

TEST(WordInfoTest, FailedAllocationLeavesNoBodyAndFallbacksNeverCarryWrites) {
    CWordInfo w;
    {
        HeapOutage outage;
        // No body can be made, so these writes land in fallback objects and are lost.
        w.RefWord() = "written";
        w.RefPartOfSpeech() = 5;
        w.RefInflForms().Add(CInflForm());
    }
    EXPECT_EQ(w.state, kObjectStateNoMemory);
    EXPECT_TRUE(w.IsNull());
    CWordInfo other;
    EXPECT_STREQ(w.GetWordText(0).GetText(), "NULL");
    {
        HeapOutage outage;
        // This handle is sent to the fallbacks as well: without the reset at each hand-out it
        // would read "written", 5 and one form.
        EXPECT_STREQ(other.RefWord().GetText(), "");
        EXPECT_EQ(other.RefPartOfSpeech(), 0);
        EXPECT_EQ(other.RefInflForms().GetSize(), 0u);
    }

    // A clone that fails leaves the other sharers their body.
    CDictLine a = MakeLine("Haus", 1, "house");
    CDictLine b = a;
    {
        HeapOutage outage;
        // The change needs a body of b's own. When the clone fails, b gives up its share, so a's
        // count falls from 2 to 1 and a's flag stays 0.
        b.SetLineFlag(1);
    }
    EXPECT_TRUE(b.IsNull());
    EXPECT_EQ(b.state, kObjectStateNoMemory);
    EXPECT_EQ(a.GetRefCount(), 1);
    EXPECT_STREQ(a.GetWord().GetText(), "Haus");
    EXPECT_EQ(a.GetLineFlag(), 0);
}

TEST(WordInfoTest, ConstructFromPartsMakesALineOfItsOwn) {
    CInflectionMap map;
    map.SetAt(2, 0x40);
    CDictAttrSet set = CDictAttrSet::ConstructFromBits(0x1000);
    CDictLine line = CDictLine::ConstructFromParts("Haus", 1, 7, map, set, "house", "note", "");
    EXPECT_EQ(line.GetRefCount(), 1);
    EXPECT_STREQ(line.GetWord().GetText(), "Haus");
    EXPECT_STREQ(line.GetHeadword().GetText(), "Haus");
    EXPECT_EQ(line.GetPartOfSpeech(), 1);
    EXPECT_EQ(line.GetMorphCode(), 7);
    EXPECT_STREQ(line.GetTranslation().GetText(), "house");
    EXPECT_STREQ(line.GetComment().GetText(), "note");
    EXPECT_EQ(line.GetLineFlag(), 0);
    EXPECT_EQ(line.GetIndex(), -1);

    // The caller's map and set stay apart from the line's.
    map.SetAt(2, 0);
    set.AssignBits32(0);
    // Both originals are 0 by now, so 0x40 and 0x1000 can only come from what the line holds
    // itself.
    EXPECT_EQ(line.GetFeatureMap().GetAt(2), 0x40);
    EXPECT_EQ(line.GetAttrSet().GetBits32(), 0x1000u);

    CDictLine none;
    {
        HeapOutage outage;
        none =
            CDictLine::ConstructFromParts("x", 1, 0, CInflectionMap(), CDictAttrSet(), "*", "", "");
    }
    EXPECT_TRUE(none.IsNull());
}

TEST(WordInfoTest, SetFromDictLineFullTakesTheWordFields) {
    CDictLine line("Zug", 1, 4, CInflectionMap(), CDictAttrSet::ConstructFromBits(0x800), "train",
                   "a comment", "");
    line.RefHeadword() = "Zug";
    line.RefAttrNames() = CDictAttrList::ConstructFromText("+Count=2");
    line.SetIndex(2);
    CWordInfo w;
    w.SetFromDictLine("ignored", line, true, 1002);
    EXPECT_STREQ(w.GetWord().GetText(), "Zug");
    EXPECT_EQ(w.GetMorphCode(), 4);
    EXPECT_EQ(w.GetPartOfSpeech(), 1);
    EXPECT_EQ(w.GetLanguage(), 1002);
    EXPECT_EQ(w.GetAttrSet().GetBits32(), 0x800u);
    EXPECT_STREQ(w.GetAttrNames().ToText().GetText(), "+Count=2");
    EXPECT_STREQ(w.GetComment().GetText(), "a comment");
    EXPECT_EQ(w.GetIndex(), 2);
    EXPECT_STREQ(w.GetAttrValues().GetValue(0).ToStrDyn().GetText(), "Zug");

    // English forms of "be" set their person, number and tense bits.
    CDictLine were = MakeLine("were", 3, "waren");
    were.RefHeadword() = "be";
    // Language 1000 with part of speech 3 is the pair that triggers the extra step for "be". Its
    // result 58 is 32 + 16 + 8 + 2, four bits of cell 3.
    w.SetFromDictLine("", were, true, 1000);
    EXPECT_EQ(w.GetFeatureMap().GetAt(3), 58);
    // The agreement map is the rewritten one (an English verb agrees in
    // either number), the person map the completed one (the past plural).
    EXPECT_EQ(w.GetFeatureMap2().GetAt(1), 3);
    EXPECT_EQ(w.GetFeatureMap2().GetAt(3), 0);
    EXPECT_EQ(w.GetFeatureMap3().GetAt(1), 58);
    EXPECT_EQ(were.GetFeatureMap().GetAt(3), 0);  // the line's map is not touched
}

// Partial mode puts the translation in both word and headword and keeps the found text as value 0.
// Index and morph code stay at their initial -1 and 0 although the line has 5 and 1.
TEST(WordInfoTest, SetFromDictLinePartialTakesTheTranslation) {
    struct Case {
        const char* word;
        const char* translation;
        const char* asFound;
    };
    const Case cases[] = {
        {"Bank", "bench", "bank"},  // capital word, lower-case translation
        {"Bank", "Bench", "Bank"},
        {"bank", "bench", "bank"},
        {"1999", "year", "1999"},  // no letter counts as unchanged: lower-cased
    };
    for (const Case& c : cases) {
        CDictLine line = MakeLine(c.word, 1, c.translation);
        line.SetIndex(5);
        CWordInfo w;
        w.SetFromDictLine("", line, false, 1000);
        EXPECT_STREQ(w.GetWord().GetText(), c.translation);
        EXPECT_STREQ(w.GetHeadword().GetText(), c.translation);
        EXPECT_EQ(w.GetIndex(), -1) << c.word;
        EXPECT_EQ(w.GetMorphCode(), 0) << c.word;
        EXPECT_STREQ(w.GetAttrValues().GetValue(0).ToStrDyn().GetText(), c.asFound);
    }

    // A line without a body leaves the (newly made) word at its initial
    // values; the word may be its own line.
    CWordInfo w;
    // The handle makes its body before the line is looked at; the body then returns early on a
    // null line, which leaves the language at 999.
    w.SetFromDictLine("", CDictLine(), true, 1000);
    EXPECT_FALSE(w.IsNull());
    EXPECT_EQ(w.GetLanguage(), 999);
    CWordInfo self;
    self.InitFromText("Rad", 1, 0, 1002);
    CWordInfo sharer = self;
    // A word has no translation, so in partial mode its own texts become empty. Value 0 must still
    // get "Rad", and the sharer must keep its word.
    self.SetFromDictLine("", self, false, 1002);
    EXPECT_STREQ(self.GetAttrValues().GetValue(0).ToStrDyn().GetText(), "Rad");
    EXPECT_STREQ(sharer.GetWord().GetText(), "Rad");
}

TEST(WordInfoTest, InitFromTextMakesAWordOfPlainText) {
    CWordInfo noun;
    // The preset "Literal" shows that the name is replaced and not doubled: its value becomes
    // empty and the list stays at two items.
    noun.RefAttrNames() = CDictAttrList::ConstructFromText("+Literal=Yes+Count=1");
    noun.InitFromText("Paris", 1, 1, 1000);
    EXPECT_STREQ(noun.GetHeadword().GetText(), "Paris");
    EXPECT_EQ(noun.GetMorphCode(), 255);
    EXPECT_EQ(noun.GetAttrSet().GetBits32(), 0x100000u);
    EXPECT_EQ(noun.GetAttrNames().GetValue("Literal").type, kVarDynEmpty);
    EXPECT_EQ(noun.GetAttrNames().GetSize(), 2u);
    EXPECT_STREQ(noun.GetAttrValues().GetValue(0).ToStrDyn().GetText(), "Paris");
    EXPECT_EQ(noun.GetFeatureMap().GetAt(1), 3);
    EXPECT_EQ(noun.GetFeatureMap2().GetAt(1), 3);
    EXPECT_EQ(noun.GetFeatureMap3().GetAt(1), 36);

    CWordInfo verb;
    // The flag is 1 as for the noun above, but for a verb it sets no bit.
    verb.InitFromText("go", 3, 1, 1002);
    EXPECT_EQ(verb.GetAttrSet().GetBits32(), 0u);
    EXPECT_EQ(verb.GetAttrNames().GetSize(), 0u);  // no "Literal" is added
    EXPECT_EQ(verb.GetFeatureMap().GetAt(8), 15);
}

// The list is made unique by its argument, so the headword of a and b enters once. A line inherits
// the empty default, and a null handle has nothing to give.
TEST(WordInfoTest, CollectHeadwordAddsAWordsHeadwordOnce) {
    CStrList list(true);
    CWordInfo a;
    a.InitFromText("Haus", 1, 0, 1002);
    CWordInfo b = a;
    a.CollectHeadword(list);
    b.CollectHeadword(list);
    MakeLine("Hof", 1, "yard").CollectHeadword(list);  // a line adds nothing
    CWordInfo().CollectHeadword(list);
    ASSERT_EQ(list.GetCount(), 1u);
    EXPECT_STREQ(list.GetAt(0).GetText(), "Haus");
}

TEST(WordInfoTest, TestAttrByCode) {
    CWordInfo w;
    w.InitFromText("Haus", 1, 0, 1000);
    w.RefAttrSet().SetBit(3, true);
    w.RefAttrNames() = CDictAttrList::ConstructFromText("+Proper+Count=2");
    // Index 1 equals the word's part of speech, which is where code 150 looks.
    w.RefAttrValues().SetValue(1, CVarDyn::ConstructInt(1016));
    w.RefFeatureMap2().SetAt(1, 0x01);  // English list: attribute 2
    w.RefFeatureMap3().SetAt(1, 0x08);  // common list: attribute 17

    struct Case {
        int32_t code;
        uint8_t pos;
        CVarDyn value;
        bool expected;
    };
    // Part of speech 0 stands for the noun itself, which is why code 222 fails with it. Code 148
    // takes the number literally: 1 reads map 2, while 0 and 7 read map 3, so attribute 2 is found
    // with 1 and not with 0. Code 149 has no case of its own and gives false.
    const Case cases[] = {
        {144, 0, {}, true},
        {144, 3, {}, false},
        {145, 0, CVarDyn::ConstructInt(3), true},   // the bit itself
        {145, 0, CVarDyn::ConstructInt(20), true},  // "Proper" by name
        {145, 0, CVarDyn::ConstructInt(52), true},  // 52 mod 32
        {145, 0, CVarDyn::ConstructInt(4), false},
        {145, 3, CVarDyn::ConstructInt(3), false},
        {146, 0, CVarDyn::ConstructStr("Count"), true},
        {146, 0, CVarDyn::ConstructStr("Plural"), false},
        {147, 0, CVarDyn::ConstructStr("Haus"), true},
        {147, 0, CVarDyn::ConstructStr("haus"), false},
        {148, 1, CVarDyn::ConstructInt(2), true},  // language list on map 2
        {148, 1, CVarDyn::ConstructInt(1), false},
        {148, 7, CVarDyn::ConstructInt(17), true},  // common list on map 3
        {148, 0, CVarDyn::ConstructInt(2), false},
        {150, 0, CVarDyn::ConstructInt(1016), true},  // value at the own pos index
        {150, 0, CVarDyn::ConstructInt(1015), false},
        {151, 0, CVarDyn::ConstructInt(2), true},   // English noun list: singular
        {151, 0, CVarDyn::ConstructInt(3), false},  // nor possessive
        {222, 3, CVarDyn::ConstructStr("Haus"), true},
        {222, 0, CVarDyn::ConstructStr("Haus"), false},
        {149, 0, {}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(w.TestAttr(CAttrQuery{{}, c.code, c.pos, c.value}), c.expected)
            << c.code << " pos " << int{c.pos} << " " << c.value.ToStrDyn().GetText();
    }
}

TEST(WordInfoTest, ApplyAttrClearsFeatureBits) {
    CWordInfo w;
    w.InitFromText("house", 1, 0, 1000);
    w.RefFeatureMap2().SetAt(1, 0x03);
    w.RefFeatureMap3().SetAt(1, 0x3F);
    // Sharing the body forces ApplyAttr to clone it, which the last check on this handle confirms.
    CWordInfo before = w;

    // Code 147 is not one ApplyAttr handles, and 151 requires the word's own part of speech, so
    // both return before touching a map.
    EXPECT_FALSE(w.ApplyAttr(CAttrQuery{{}, 147, 1, CVarDyn::ConstructInt(2)}));
    EXPECT_FALSE(w.ApplyAttr(CAttrQuery{{}, 151, 3, CVarDyn::ConstructInt(2)}));
    EXPECT_EQ(w.GetFeatureMap2().GetAt(1), 0x03);
    EXPECT_EQ(w.GetFeatureMap3().GetAt(1), 0x3F);

    // Singular leaves the noun's own map and map 2; the noun is still
    // plural, so map 2 keeps that bit. The noun holds no person feature,
    // so those bits go from map 3.
    w.ApplyAttr(CAttrQuery{{}, 148, 0, CVarDyn::ConstructInt(2)});
    EXPECT_EQ(w.GetFeatureMap().GetAt(1), 0x02);
    EXPECT_EQ(w.GetFeatureMap2().GetAt(1), 0x02);
    EXPECT_EQ(w.GetFeatureMap3().GetAt(1), 0);
    EXPECT_EQ(before.GetFeatureMap2().GetAt(1), 0x03);  // the sharer keeps its maps

    CWordInfo prep;
    prep.InitFromText("in", 6, 0, 1000);
    prep.RefFeatureMap3().SetAt(1, 0x3F);
    prep.ApplyAttr(CAttrQuery{{}, 148, 0, CVarDyn::ConstructInt(14)});
    // Part of speech 6 is neither nominal nor a verb, so both follow-up loops are skipped and
    // attribute 14 takes away one bit: 0x3F becomes 0x3E.
    EXPECT_EQ(prep.GetFeatureMap3().GetAt(1), 0x3E);  // only the asked feature
}

// Equality works across body classes, here a line against a full line, and passes over user and
// index. Two lines without a body do not count as equal.
TEST(WordInfoTest, LineEqualityComparesTheEntryFields) {
    CDictLine a = MakeLine("Haus", 1, "house");
    CDictLineFull b("Haus", 1, 1, CInflectionMap(), CDictAttrSet(), "house", "", "");
    b.SetUser("anna");  // not compared
    b.SetIndex(4);
    EXPECT_TRUE(LineEquals(a, b));
    b.SetSecondText("x");
    EXPECT_FALSE(LineEquals(a, b));
    EXPECT_FALSE(LineEquals(a, MakeLine("Haus", 1, "home")));
    EXPECT_FALSE(LineEquals(CDictLine(), CDictLine()));
}

}  // namespace
}  // namespace MTBase
