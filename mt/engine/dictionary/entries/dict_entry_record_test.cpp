/*
 * Checks the record class through its entry text: most tests parse a string with Parsed and read
 * fields back with Field, and others fill fields with Set and compare what ToText writes. Parsing
 * and writing are tested separately and then joined in a round trip, because written text has to
 * parse back to the same fields. The refusal test also installs a trace hook that collects
 * messages in a shared string, and restores the earlier hook when it finishes.
 */
#include "mt/engine/dictionary/entries/dict_entry_record.h"

#include <gtest/gtest.h>

#include <string>

#include "mt/libraries/objectstate/dyn_trace.h"

namespace MTBase {
namespace {

// The length is passed explicitly, so the text built by a test reaches the parser at its full
// size, the 70000-character case included.
CDictEntryRecord Parsed(const std::string& text) {
    return CDictEntryRecord::ConstructFromText(
        CStrDyn(text.data(), static_cast<uint32_t>(text.size())));
}

// Get returns a temporary text; the std::string is built from it before the temporary is
// destroyed, so the result stays valid on its own.
std::string Field(const CDictEntryRecord& record, EntryField field) {
    return record.Get(field).GetText();
}

bool AllEmpty(const CDictEntryRecord& record) {
    for (uint32_t f = 0; f < kEntryFieldCount; ++f) {
        if (record.Get(static_cast<EntryField>(f)).GetLength() != 0) return false;
    }
    return true;
}

TEST(DictEntryRecordTest, KeysChooseFields) {
    // The cases sit on the borders between the key rules: "doc" goes to the domain and "day" to
    // the date, while a bare "d" satisfies neither rule and is ignored.
    const struct {
        const char* key;
        EntryField field;  // kEntryFieldCount: ignored
    } cases[] = {
        {"word", kEntryWord},
        {" Word ", kEntryWord},
        {"w", kEntryWord},
        {"whatever", kEntryWord},
        {"HEADWORD", kEntryHeadword},
        {"h", kEntryHeadword},
        {"t", kEntryTranslation},
        {"partofspeech", kEntryPartOfSpeech},
        {"pos", kEntryPartOfSpeech},
        {"xpos", kEntryPartOfSpeech},  // "pos" at the second character
        {"xxpos", kEntryFieldCount},   // ... but not at the third
        {"po", kEntryFieldCount},
        {"apos", kEntryPartOfSpeech},  // the "pos" rule comes before "a"
        {"morph", kEntryMorphology},
        {"c", kEntryComment},
        {"do", kEntryDomain},
        {"doc", kEntryDomain},
        {"d", kEntryFieldCount},
        {"day", kEntryDate},
        {"date", kEntryDate},
        {"attr", kEntryAttribute},
        {"p", kEntryFieldCount},
        {"ph", kEntryPhrase},
        {"inclusion", kEntryInclusion},
        {"inc", kEntryFieldCount},
        {"user", kEntryUser},
        {"u", kEntryFieldCount},
        {"gender", kEntryGender},
        {"g", kEntryFieldCount},
        {"", kEntryFieldCount},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Blanks are put on both sides of the value, so every key case also checks that " v " is
        // stored as "v".
        CDictEntryRecord record = Parsed(std::string(c.key) + "= v \t");
        // All fields are read, not just the expected one, so a key that also filled a second field
        // would fail. For kEntryFieldCount no index matches, and the whole record has to be empty.
        for (uint32_t f = 0; f < kEntryFieldCount; ++f) {
            EXPECT_EQ(Field(record, static_cast<EntryField>(f)), f == c.field ? "v" : "");
        }
    }
}

TEST(DictEntryRecordTest, ItemsEndAtTabs) {
    EXPECT_TRUE(AllEmpty(Parsed("")));
    EXPECT_TRUE(AllEmpty(Parsed("word=x")));  // no TAB: not an item

    // The headword item has no closing TAB, so it is dropped although its key and value are
    // complete.
    CDictEntryRecord record = Parsed("word=x\theadword=y");
    EXPECT_EQ(Field(record, kEntryWord), "x");
    EXPECT_EQ(Field(record, kEntryHeadword), "");

    record = Parsed("\t\tnoequals\tword=a\t");  // empty items and items without "=" skipped
    EXPECT_EQ(Field(record, kEntryWord), "a");
}

TEST(DictEntryRecordTest, ValuesKeepCaseAndLaterEquals) {
    // Only the first "=" separates key from value; the later ones belong to the attribute text.
    // Stripping takes the blanks around "House" but leaves its capital.
    CDictEntryRecord record = Parsed("attribute=+Gender=Masculine+Count=2\tword=  House \t");
    EXPECT_EQ(Field(record, kEntryAttribute), "+Gender=Masculine+Count=2");
    EXPECT_EQ(Field(record, kEntryWord), "House");
}

TEST(DictEntryRecordTest, LastDuplicateWins) {
    // The full key and its short form "t" lead to the same field, so the two items count as
    // duplicates.
    CDictEntryRecord record = Parsed("translation=a\tt=b\t");
    EXPECT_EQ(Field(record, kEntryTranslation), "b");
}

TEST(DictEntryRecordTest, ParseReplacesTheWholeRecord) {
    CDictEntryRecord record = Parsed("word=a\tcomment=c\t");
    // The second text has no comment item; the old comment "c" has to vanish rather than survive
    // from the first parse.
    record.Parse(CStrDyn("word=b\t"));
    EXPECT_EQ(Field(record, kEntryWord), "b");
    EXPECT_EQ(Field(record, kEntryComment), "");
}

TEST(DictEntryRecordTest, ToTextInFieldOrder) {
    CDictEntryRecord record;
    EXPECT_STREQ(record.ToText().GetText(), "");
    // Set in record order; written in text order.
    const char* values[kEntryFieldCount] = {"w",  "h",  "t", "Noun", "m",  "c", "do",
                                            "+A", "ph", "*", "u",    "da", "g"};
    // The index f serves both as the enum value and as the position in values, so the array has to
    // follow the order of EntryField. A field added to the enum needs a value here and a place in
    // the expected text.
    for (uint32_t f = 0; f < kEntryFieldCount; ++f) {
        ASSERT_TRUE(record.Set(static_cast<EntryField>(f), CStrDyn(values[f])));
    }
    // The written order differs from the enum order: phrase, for instance, is ninth in the enum
    // but third in the text, and comment moves behind attribute.
    const std::string text =
        "word=w\theadword=h\tphrase=ph\ttranslation=t\tpartofspeech=Noun\tmorphology=m\t"
        "domain=do\tattribute=+A\tcomment=c\tinclusion=*\tuser=u\tdate=da\tgender=g\t";
    EXPECT_EQ(std::string(record.ToText().GetText()), text);

    // Reading the expected text back closes the circle: each field has to return to its own slot
    // despite the different order.
    CDictEntryRecord back = Parsed(text);
    for (uint32_t f = 0; f < kEntryFieldCount; ++f) {
        EXPECT_EQ(Field(back, static_cast<EntryField>(f)), values[f]);
    }
}

TEST(DictEntryRecordTest, EmptyFieldsAreLeftOut) {
    CDictEntryRecord record;
    record.Set(kEntryGender, CStrDyn("f"));
    EXPECT_STREQ(record.ToText().GetText(), "gender=f\t");
    record.Set(kEntryWord, CStrDyn("house"));
    record.Set(kEntryTranslation, CStrDyn("maison"));
    record.Set(kEntryPartOfSpeech, CStrDyn("Noun"));
    // Storing an empty text is how a field is removed; "gender=f" then disappears from the output
    // along with its key and TAB.
    record.Set(kEntryGender, CStrDyn());
    EXPECT_STREQ(record.ToText().GetText(), "word=house\ttranslation=maison\tpartofspeech=Noun\t");
}

// The hook is a plain function that receives nothing but the text, so what it collects has to live
// outside the test body.
std::string g_trace;
void CaptureTrace(const char* text) {
    g_trace += text;
}

TEST(DictEntryRecordTest, TextsThatWouldForgeFieldsAreRefused) {
    DynTraceHook previous = DynSetTraceHook(CaptureTrace);
    CDictEntryRecord record;
    ASSERT_TRUE(record.Set(kEntryTranslation, CStrDyn("maison")));
    for (const char* bad : {"a\tuser=forged", "a\rb", "line\nnext"}) {
        SCOPED_TRACE(bad);
        // Cleared for every text, so that a message left from the previous refusal cannot satisfy
        // the check below.
        g_trace.clear();
        EXPECT_FALSE(CDictEntryRecord::IsStorableText(CStrDyn(bad)));
        EXPECT_FALSE(record.Set(kEntryTranslation, CStrDyn(bad)));
        EXPECT_EQ(Field(record, kEntryTranslation), "maison");  // unchanged
        // The message has to name the refused field by its key, not merely exist.
        EXPECT_NE(g_trace.find("translation"), std::string::npos);
    }
    EXPECT_STREQ(record.ToText().GetText(), "translation=maison\t");

    // A parsed value with CR or LF is skipped; an earlier item for the
    // field stands.
    record = Parsed("word=a\tword=b\nuser=forged\tcomment=c\rd\t");
    // LF does not end an item, so "word=b\nuser=forged" is one item whose value is
    // "b\nuser=forged". It is skipped as a whole: word keeps "a", and no user field arises from
    // the second half.
    EXPECT_EQ(Field(record, kEntryWord), "a");
    EXPECT_EQ(Field(record, kEntryComment), "");
    EXPECT_EQ(Field(record, kEntryUser), "");
    DynSetTraceHook(previous);
}

TEST(DictEntryRecordTest, LongTextsUseFullPositions) {
    // Positions past 65535 are found exactly.
    std::string text = "comment=" + std::string(70000, 'x') + "\tword=end\t";
    CDictEntryRecord record = Parsed(text);
    EXPECT_EQ(record.Get(kEntryComment).GetLength(), 70000u);
    EXPECT_EQ(Field(record, kEntryWord), "end");
    // "comment=" takes 8 bytes and the value 70000, so the TAB is at position 70008 and the first
    // 70009 bytes are the complete comment item. The word item comes second in the input but is
    // written first.
    EXPECT_EQ(std::string(record.ToText().GetText()), "word=end\t" + text.substr(0, 70009));
}

}  // namespace
}  // namespace MTBase
