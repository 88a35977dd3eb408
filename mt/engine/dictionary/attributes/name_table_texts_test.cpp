/*
 * Runs the text functions against a small menu file written to a temporary directory for the whole
 * suite. Because entry i reads "M" and i, an expected text names the entry number a record refers
 * to, and a wrong entry shows at once. The fixture writes the file, points the file layer at its
 * directory and opens the shared menu file before the tests; they then fill the part-of-speech
 * table or collect descriptors and compare strings.
 */
#include "mt/engine/dictionary/attributes/name_table_texts.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "mt/engine/dictionary/attributes/name_tables.h"
#include "mt/engine/dictionary/attributes/part_of_speech.h"
#include "mt/libraries/objectstate/language_codes.h"
#include "mt/libraries/objectstate/legacy_file/mt_file_functions.h"
#include "mt/libraries/objectstate/menu_text_file.h"

namespace MTBase {
namespace {

// The menu text file of these tests has one section, 1, whose entry i is
// "M" and the number i; section 2 is absent, so its texts read "***".
constexpr uint32_t kInterfaceLanguage = 1;
constexpr uint32_t kAbsentLanguage = 2;
// Entries 0 to 240, up to the highest one the tests expect, "M240".
constexpr uint32_t kEntries = 241;
constexpr const char* kMissing = "***";

// Appends the low byte first and drops bits above 16; the texts take 1095 bytes in all, so their
// offsets fit.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// Directory {unused, section, offset (4 bytes), entries, extra}, closed by
// a record of section 0; then the section: the entries' text offsets and
// the NUL-terminated texts.
std::vector<uint8_t> MenuFile() {
    std::vector<uint8_t> texts;
    std::vector<uint8_t> offsets;
    for (uint32_t i = 0; i < kEntries; ++i) {
        // Taken before the text is added and counted from the first text: 0 for entry 0, 3 for
        // entry 1, after "M0" and its NUL.
        Put16(offsets, static_cast<uint32_t>(texts.size()));
        const std::string text = "M" + std::to_string(i);
        texts.insert(texts.end(), text.begin(), text.end());
        texts.push_back(0);
    }
    std::vector<uint8_t> file;
    // Two directory records of 10 bytes each, the real one and the closing one, come before the
    // section.
    const uint32_t sectionOffset = 20;
    file.insert(file.end(), {0, 1});
    // The 4-byte offset goes out as two halves, low half first.
    Put16(file, sectionOffset);
    Put16(file, 0);
    Put16(file, kEntries);
    Put16(file, 0);
    // An all-zero record, whose section number 0 ends the directory.
    file.insert(file.end(), 10, 0);
    file.insert(file.end(), offsets.begin(), offsets.end());
    file.insert(file.end(), texts.begin(), texts.end());
    return file;
}

class NameTableTextsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // A writable array, because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/name_table_texts_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        path_ = dir_ + "/" + kMenuTextFileName;
        const std::vector<uint8_t> bytes = MenuFile();
        FILE* f = std::fopen(path_.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
        std::fclose(f);
        // Comes before Open, which is given the bare file name without its directory.
        ASSERT_TRUE(MTFileInitDirectories(CStrDyn(dir_.c_str())));
        ASSERT_TRUE(MenuTextFile().Open(CStrDyn(kMenuTextFileName)));
    }
    static void TearDownTestSuite() {
        MenuTextFile().Close();
        // The file goes first, since rmdir removes only an empty directory.
        unlink(path_.c_str());
        rmdir(dir_.c_str());
    }

    static inline std::string dir_;
    static inline std::string path_;
};

TEST_F(NameTableTextsTest, InitFillsLabelsAndCaptions) {
    InitPartOfSpeechTables(kInterfaceLanguage);
    // The pointer stays in use across the later Init call, which rewrites the same records.
    const CPosNameEntry* table = PosNameTable();
    EXPECT_STREQ(table[0].label.GetText(), "Unknown");
    EXPECT_STREQ(table[12].label.GetText(), "PossessiveAdjective");
    EXPECT_STREQ(table[21].label.GetText(), "Note");
    EXPECT_STREQ(table[22].label.GetText(), "M220");
    EXPECT_STREQ(table[23].label.GetText(), "M238");
    EXPECT_STREQ(table[0].text.GetText(), "M168");
    EXPECT_STREQ(table[14].text.GetText(), "M219");
    EXPECT_STREQ(table[23].text.GetText(), "M240");

    EXPECT_STREQ(GetPartOfSpeechLabel(3).GetText(), "Verb");
    EXPECT_STREQ(GetPartOfSpeechLabel(22).GetText(), "M220");
    EXPECT_STREQ(GetPartOfSpeechLabel(30).GetText(), "Unknown");
    EXPECT_EQ(FindPartOfSpeechByLabel(CStrDyn("Verb")), 3);
    EXPECT_EQ(FindPartOfSpeechByLabel(CStrDyn("Phrase")), 11);
    EXPECT_EQ(FindPartOfSpeechByLabel(CStrDyn("verb")), 0);
    // Record 23's label is answered with 11, the number of "Phrase", rather than with 23.
    EXPECT_EQ(FindPartOfSpeechByLabel(CStrDyn("M238")), 11);
    // Not found gives 0, the same number as "Unknown".
    EXPECT_EQ(FindPartOfSpeechByLabel(CStrDyn("Nothing")), 0);

    InitPartOfSpeechTables(kAbsentLanguage);
    EXPECT_STREQ(table[1].label.GetText(), "Noun");
    EXPECT_STREQ(table[22].label.GetText(), kMissing);
    EXPECT_STREQ(table[1].text.GetText(), kMissing);
    // The table outlives this test, so the present language's texts are put back.
    InitPartOfSpeechTables(kInterfaceLanguage);
}

TEST_F(NameTableTextsTest, PartOfSpeechDescriptor) {
    CArrayDyn<CStrPair> list;
    BuildPartOfSpeechDescriptor(list, 1, kInterfaceLanguage);
    BuildPartOfSpeechDescriptor(list, 99, kInterfaceLanguage);  // record 0
    BuildPartOfSpeechDescriptor(list, 23, kAbsentLanguage);
    ASSERT_EQ(list.GetSize(), 3u);
    EXPECT_STREQ(list.GetAt(0).first.GetText(), "M170");
    EXPECT_STREQ(list.GetAt(0).second.GetText(), "M171");
    EXPECT_STREQ(list.GetAt(1).first.GetText(), "M167");
    EXPECT_STREQ(list.GetAt(1).second.GetText(), "M168");
    EXPECT_STREQ(list.GetAt(2).first.GetText(), kMissing);
}

// The descriptors' values (the records' flags), one character each.
std::string Values(const CArrayDyn<CStrIntFlag>& list) {
    std::string out;
    for (uint32_t i = 0; i < list.GetSize(); ++i) {
        // Gives a digit only for flags 0 to 9, which covers the 0 and 1 expected below.
        out += static_cast<char>('0' + list.GetAt(i).value);
        EXPECT_EQ(list.GetAt(i).flag, 0);
    }
    return out;
}

// The descriptors' texts, joined by ",".
std::string Texts(const CArrayDyn<CStrIntFlag>& list) {
    std::string out;
    for (uint32_t i = 0; i < list.GetSize(); ++i) {
        out += std::string(i > 0 ? "," : "") + list.GetAt(i).text.GetText();
    }
    return out;
}

TEST_F(NameTableTextsTest, WordAttrDescriptorFiltersByLanguage) {
    const struct {
        uint8_t pos;
        int32_t source;
        int32_t target;
        const char* values;
    } cases[] = {
        // Verbs for any pair: Intransitive, TakesDO, TakesIDO, FollowedByGerund,
        // FollowedByInf, Impersonal, Reversible, SecondAux; plus ForceThat from
        // English, ForceSubj and ReflexiveVerb from Spanish, ReflexiveVerb
        // from German.
        {3, kEnglish, kSpanish, "000110000"},
        {3, kSpanish, kEnglish, "0001100000"},
        {3, kGerman, kEnglish, "000110000"},
        {3, 999, 999, "00011000"},
        // Nouns: the labelled ones of any language, with AspiratedH from
        // French or StressedA from Spanish; never Month, Plural or the genders.
        {1, kFrench, kEnglish, "00111110000110000"},
        {1, kSpanish, kEnglish, "01111100001100000"},
        {6, kGerman, kEnglish, "000"},
        {6, kEnglish, kGerman, ""},
        {16, kEnglish, kGerman, ""},  // suffix attributes are never offered
        {0, kEnglish, kGerman, ""},   // record 0 is not an attribute
    };
    for (const auto& c : cases) {
        // The int{} makes the uint8_t print as a number instead of a character.
        SCOPED_TRACE(::testing::Message() << int{c.pos} << " " << c.source << " " << c.target);
        CArrayDyn<CStrIntFlag> list;
        // An item already in the list shows that the builder appends and that its count leaves
        // earlier items out.
        list.Add(CStrIntFlag(CStrDyn("kept"), 7, 0));
        const int32_t appended =
            BuildWordAttrDescriptor(c.pos, c.source, c.target, kInterfaceLanguage, list);
        // One character per descriptor, so the string's length is the expected count: "000110000"
        // means 9.
        EXPECT_EQ(appended, static_cast<int32_t>(std::string(c.values).size()));
        ASSERT_EQ(list.GetSize(), static_cast<uint32_t>(appended) + 1);
        EXPECT_STREQ(list.GetAt(0).text.GetText(), "kept");
        CArrayDyn<CStrIntFlag> added;
        // Starts at 1 to leave out the kept item, whose value 7 is not part of the expected
        // string.
        for (uint32_t i = 1; i < list.GetSize(); ++i) added.Add(list.GetAt(i));
        EXPECT_EQ(Values(added), c.values);
    }

    CArrayDyn<CStrIntFlag> list;
    // Three menu entries, in the order of the attribute records.
    BuildWordAttrDescriptor(6, kGerman, kFrench, kInterfaceLanguage, list);
    EXPECT_EQ(Texts(list), "M151,M152,M153");
}

}  // namespace
}  // namespace MTBase
