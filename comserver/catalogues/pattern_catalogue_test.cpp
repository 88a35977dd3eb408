/*
 * Checks the pattern catalogues against the real program resources: single lookups in both
 * directions, the exact set of codes in each section, and the behaviour for languages and parts of
 * speech that have no entries. Most tests make a PatternCatalogueSet for one language and trigger
 * its lazy build through a lookup, sometimes ignoring the result, before they inspect the
 * catalogue. The parsed sections behind the sets are shared by the whole process, so the tests
 * also cover several sets and threads using them side by side. One test works on a bare
 * PatternCatalogue, and the last compares the catalogue texts with the field-name rows.
 */
#include "comserver/catalogues/pattern_catalogue.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "comserver/catalogues/browsing/field_ui_name_texts.h"
#include "comserver/catalogues/field_vocabulary.h"
#include "platform/utf8.h"

namespace comserver {
namespace {

// Must keep the order of PatternCatalogueSet's catalogues: later tests use one index both for a
// name here and for Catalogue(index).
constexpr std::u16string_view kPartsOfSpeech[] = {u"Noun",   u"Verb",    u"Adjective",
                                                  u"Adverb", u"Article", u"Special"};

// Converts to UTF-8 so that failure messages can be streamed to gtest's narrow output.
std::string Narrow(std::u16string_view text) {
    return platform::Utf16ToUtf8(text);
}

enum Direction { kCodeToText, kTextToCode };

// Each row is one lookup in a fresh set. Many rows are near misses that a looser comparison would
// get wrong: the Spanish noun text "(z->ces)" with zero, one and two trailing blanks has the codes
// 0x09, 0x28 and 0x0f. Others show a text stored twice: Italian "dire" is found under 0x32, the
// lower code, while 0x33 still gives "dire".
TEST(PatternCatalogueTest, Lookups) {
    const struct {
        std::u16string_view language, pos;
        Direction direction;
        // An `expected` equal to `input` stands for a miss, since lookups hand back what they
        // cannot find. "0x0000001A" is such a miss although 0x1a exists, because the code parser
        // takes lower-case digits only.
        std::u16string_view input, expected;
    } cases[] = {
        // Nouns.
        {u"en", u"Noun", kCodeToText, u"0x0000000b", u"Sheep"},
        {u"en", u"Noun", kTextToCode, u"Sheep", u"0x0000000b"},
        {u"en", u"Noun", kTextToCode, u"sheep", u"sheep"},
        {u"en", u"Noun", kTextToCode, u"0x0000000b", u"0x0000000b"},  // a code is no text
        {u"en", u"Noun", kCodeToText, u"Sheep", u"Sheep"},            // a text is no code
        {u"en", u"Noun", kCodeToText, u"0x00000036", u"Man-at-arms"},
        {u"en", u"Noun", kCodeToText, u"0x00000037", u"0x00000037"},
        {u"fr", u"Noun", kTextToCode, u"(invar.)", u"0x0000000f"},
        {u"fr", u"Noun", kTextToCode, u"(invar.) ", u"0x0000000d"},
        {u"fr", u"Noun", kCodeToText, u"0x0000001f", u"0x0000001f"},
        {u"it", u"Noun", kCodeToText, u"0x00000004", u"(uninflected) "},
        {u"es", u"Noun", kTextToCode, u"(z->ces)", u"0x00000009"},
        {u"es", u"Noun", kTextToCode, u"(z->ces) ", u"0x00000028"},
        {u"es", u"Noun", kTextToCode, u"(z->ces)  ", u"0x0000000f"},
        {u"es", u"Noun", kCodeToText, u"0x00000003", u"canci\u00f3n"},
        {u"de", u"Noun", kCodeToText, u"0x00000021", u"0x00000021"},
        {u"de", u"Noun", kCodeToText, u"0x00000068", u"Chassis"},
        {u"de", u"Noun", kTextToCode, u"Ausschnitt", u"Ausschnitt"},
        {u"de", u"Noun", kCodeToText, u"0x00000032", u"Ferlantius"},
        {u"de", u"Noun", kTextToCode, u"Abla\u00df", u"0x00000011"},
        {u"de", u"Noun", kTextToCode, u"Ablass", u"0x00000015"},
        {u"de", u"Noun", kCodeToText, u"0x00000072", u"Aachen"},
        {u"pt", u"Noun", kTextToCode, u"(Singular=Plural) ", u"0x00000032"},
        {u"pt", u"Noun", kCodeToText, u"0x00000061", u"quantum"},
        // Verbs.
        {u"en", u"Verb", kCodeToText, u"0x00000066", u"Bear "},
        {u"en", u"Verb", kTextToCode, u"Bear", u"0x00000017"},
        {u"en", u"Verb", kTextToCode, u"Bear ", u"0x00000066"},
        {u"en", u"Verb", kCodeToText, u"0x0000001a", u"Beat"},
        {u"en", u"Verb", kCodeToText, u"0x0000001A", u"0x0000001A"},
        {u"en", u"Verb", kCodeToText, u"0x00000005", u"0x00000005"},
        {u"en", u"Verb", kTextToCode, u"(Modals)", u"0x0000005f"},
        {u"fr", u"Verb", kTextToCode, u"(-re verbs)", u"0x0000001a"},
        {u"fr", u"Verb", kCodeToText, u"0x00000006", u"\u00eatre"},
        {u"it", u"Verb", kTextToCode, u"dire", u"0x00000032"},
        {u"it", u"Verb", kCodeToText, u"0x00000033", u"dire"},
        {u"it", u"Verb", kCodeToText, u"0x000000c9", u"secernere"},
        {u"es", u"Verb", kCodeToText, u"0x0000000d", u"Dormir"},
        {u"de", u"Verb", kTextToCode, u"m\u00fcssen", u"0x00000073"},
        {u"de", u"Verb", kCodeToText, u"0x000000ab", u"m\u00fcssen"},
        {u"de", u"Verb", kCodeToText, u"0x00000001", u"0x00000001"},
        {u"pt", u"Verb", kTextToCode, u"banir (defect)", u"0x00000053"},
        {u"pt", u"Verb", kTextToCode, u"banir", u"banir"},
        {u"pt", u"Verb", kCodeToText, u"0x00000072", u"trair"},
        {u"pt", u"Verb", kCodeToText, u"0x00000011", u"0x00000011"},
        // Adjectives and adverbs.
        {u"en", u"Adjective", kCodeToText, u"0x00000011", u"(Superlative Only)"},
        {u"en", u"Adverb", kCodeToText, u"0x00000011", u"(Compare Only)"},
        {u"en", u"Adjective", kCodeToText, u"0x00000010", u"(Compare Only)"},
        {u"en", u"Adverb", kCodeToText, u"0x00000010", u"Early"},
        {u"en", u"Adverb", kCodeToText, u"0x0000000a", u"0x0000000a"},
        {u"en", u"Adjective", kTextToCode, u"(None)", u"0x00000009"},
        {u"en", u"Adjective", kTextToCode, u"Strong", u"0x00000001"},
        {u"en", u"Adjective", kTextToCode, u"strong", u"strong"},
        {u"fr", u"Adjective", kTextToCode, u"(None)", u"0x00000005"},
        {u"fr", u"Adjective", kCodeToText, u"0x00000006", u"leur"},
        {u"de", u"Adverb", kTextToCode, u"(-est)", u"0x00000002"},
        {u"de", u"Adverb", kTextToCode, u"(-est) ", u"0x00000004"},
        {u"de", u"Adverb", kCodeToText, u"0x00000004", u"(-est) "},
        {u"de", u"Adjective", kTextToCode, u"(-/d,t,s,\u00df,z)", u"0x0000000d"},
        {u"de", u"Adjective", kTextToCode, u"( /d,t,s,\u00df,z)", u"0x0000000e"},
        {u"de", u"Adjective", kTextToCode, u"klein", u"0x00000001"},
        {u"de", u"Adjective", kTextToCode, u"Klein", u"Klein"},
        {u"it", u"Adjective", kTextToCode, u"(Plural Only) ", u"0x0000000d"},
        {u"it", u"Adjective", kTextToCode, u"(Plural Only)", u"(Plural Only)"},
        {u"es", u"Adjective", kTextToCode, u"(Plural Only)", u"0x00000005"},
        {u"es", u"Adjective", kCodeToText, u"0x00000010", u"0x00000010"},
        {u"es", u"Adjective", kCodeToText, u"0x00000011", u"mucho"},
        {u"es", u"Adjective", kCodeToText, u"0x0000000f", u"bueno"},
        {u"pt", u"Adjective", kCodeToText, u"0x00000023", u"\u00edndex"},
        {u"it", u"Adverb", kCodeToText, u"0x00000001", u"0x00000001"},
        {u"it", u"Adverb", kTextToCode, u"Fast", u"Fast"},
        // Articles and specials.
        {u"en", u"Article", kCodeToText, u"0x00000003", u"(Singular and Plural)"},
        {u"en", u"Article", kTextToCode, u"(Plural)", u"0x00000002"},
        {u"en", u"Article", kCodeToText, u"0x00000004", u"0x00000004"},
        {u"fr", u"Article", kTextToCode, u"(Plural Only)", u"0x0000000a"},
        {u"fr", u"Article", kTextToCode, u"(Plural Only) ", u"0x0000000b"},
        {u"fr", u"Article", kCodeToText, u"0x0000000b", u"(Plural Only) "},
        {u"fr", u"Article", kCodeToText, u"0x00000003", u"0x00000003"},
        {u"it", u"Article", kTextToCode, u"(Plural Only)", u"0x00000004"},
        {u"it", u"Article", kTextToCode, u"un", u"0x00000002"},
        {u"it", u"Article", kTextToCode, u"Un", u"Un"},
        {u"it", u"Article", kTextToCode, u"o", u"0x00000006"},
        {u"de", u"Article", kCodeToText, u"0x00000006", u"0x00000006"},
        {u"de", u"Article", kTextToCode, u"(Plural Only)", u"0x00000007"},
        {u"de", u"Article", kCodeToText, u"0x00000008", u"(uninflected)"},
        {u"es", u"Article", kCodeToText, u"0x00000005", u"0x00000005"},
        {u"es", u"Article", kCodeToText, u"0x0000000a", u"0x0000000a"},
        {u"es", u"Article", kCodeToText, u"0x00000009", u"ese"},
        {u"es", u"Article", kCodeToText, u"0x00000010", u"este"},
        {u"es", u"Article", kTextToCode, u"(Singular)", u"0x00000006"},
        {u"pt", u"Article", kTextToCode, u"o", u"0x00000001"},
        {u"pt", u"Article", kTextToCode, u"(add -es)", u"0x00000006"},
        {u"en", u"Special", kCodeToText, u"0x00000001", u"0x00000001"},
        {u"en", u"Special", kTextToCode, u"quel", u"quel"},
        {u"es", u"Special", kCodeToText, u"0x00000001", u"0x00000001"},
        {u"es", u"Special", kTextToCode, u"cu\u00e1l", u"0x00000003"},
        {u"es", u"Special", kTextToCode, u"cu\u00e1ntos", u"0x00000004"},
        {u"fr", u"Special", kTextToCode, u"o\u00f9", u"0x00000007"},
        {u"fr", u"Special", kCodeToText, u"0x00000004", u"0x00000004"},
        {u"de", u"Special", kCodeToText, u"0x00000003", u"who"},
        // Parts of speech without a catalogue.
        {u"en", u"Preposition", kCodeToText, u"0x00000001", u"0x00000001"},
        {u"en", u"Preposition", kTextToCode, u"Sheep", u"Sheep"},
        {u"en", u"noun", kCodeToText, u"0x0000000b", u"0x0000000b"},
    };
    for (const auto& c : cases) {
        // A new set for each row starts with empty catalogues, so no row depends on what an
        // earlier one built.
        PatternCatalogueSet set{std::u16string(c.language)};
        const std::u16string got = c.direction == kCodeToText
                                       ? set.InflectionPatternCodeToName(c.pos, c.input)
                                       : set.InflectionPatternNameToCode(c.pos, c.input);
        EXPECT_EQ(got, c.expected)
            << Narrow(c.language) << " " << Narrow(c.pos) << " " << Narrow(c.input);
    }
}

// The standard pattern needs neither a section nor a catalogue, so the lists include "nl", which
// has no section, and "Preposition", which has no catalogue. Both directions must still give the
// fixed pair.
TEST(PatternCatalogueTest, StandardForEveryPartOfSpeechAndLanguage) {
    for (std::u16string_view language : {u"en", u"de", u"nl", u""}) {
        PatternCatalogueSet set{std::u16string(language)};
        for (std::u16string_view pos : {u"Noun", u"Verb", u"Adjective", u"Adverb", u"Article",
                                        u"Special", u"Preposition", u"Interjection", u"Pronoun"}) {
            EXPECT_EQ(set.InflectionPatternCodeToName(pos, u"0x00000000"), u"Standard");
            EXPECT_EQ(set.InflectionPatternNameToCode(pos, u"Standard"), u"0x00000000");
        }
    }
}

// Codes "lo-hi" or "c", separated by blanks.
std::set<uint32_t> CodeList(const char* text) {
    // A set drops repeated codes and compares directly with the codes gathered from a catalogue. A
    // text without items gives an empty set.
    std::set<uint32_t> codes;
    std::istringstream in(text);
    std::string item;
    while (in >> item) {
        const std::size_t dash = item.find('-');
        // Without a dash, `dash` is npos and substr takes the whole item, so "1f" gives lo = hi =
        // 0x1f. For "22-2b" lo is 0x22 and hi is 0x2b, which adds ten codes.
        const uint32_t lo = std::strtoul(item.substr(0, dash).c_str(), nullptr, 16);
        const uint32_t hi =
            dash == std::string::npos ? lo : std::strtoul(item.c_str() + dash + 1, nullptr, 16);
        // The upper bound is included.
        for (uint32_t code = lo; code <= hi; ++code) codes.insert(code);
    }
    return codes;
}

// Pins down the contents of every section, so that an entry lost, added or renumbered in a
// resource shows up as a difference between code sets. A row describes its codes as a range minus
// gaps: English verbs are "01-68", 104 codes, without 05 and 06, which leaves 102.
TEST(PatternCatalogueTest, EverySectionHoldsItsCodes) {
    // The values serve as indices into kPartsOfSpeech and into the set's catalogues, so their
    // order must match both.
    enum { kNoun, kVerb, kAdjective, kAdverb, kArticle, kSpecial };
    const struct {
        int catalogue;
        std::u16string_view language;
        // Stated separately from the code lists, so that a slip in `codes` or `missing` is caught
        // as well.
        std::size_t count;
        const char* codes;  // the range, then the codes it lacks
        const char* missing;
    } sections[] = {
        {kNoun, u"en", 54, "01-36", ""},
        {kNoun, u"fr", 36, "01-2f", "1f 22-2b"},
        {kNoun, u"it", 37, "01-26", "1d"},
        {kNoun, u"es", 45, "01-2d", ""},
        {kNoun, u"de", 104, "01-72", "21-22 40 42 47 6b-6f"},
        {kNoun, u"pt", 82, "01-61", "1f 3a-3f 49 52 5a-5f"},
        {kVerb, u"en", 102, "01-68", "05-06"},
        {kVerb, u"fr", 95, "01-65", "27 35 3b 5d-5e 60"},
        {kVerb, u"it", 134, "01-c9",
         "25 29 2e 39 40 42-43 45 47 52-53 56-5c 5e-61 63 69 6b-6d 70-71 73-75 79-7b 7e-80 "
         "82-86 89-8b 8d 91-92 95 9a-9f a1 a6 a9-aa b0 b5 b7-b9 bf-c0"},
        {kVerb, u"es", 90, "01-62", "4b 51 57 5c-60"},
        {kVerb, u"de", 127, "04-ad",
         "0a-0b 0d-0e 11 14 16 18 1a 1c-1d 1f 22-2f 4b 4d 60 62 65-66 6d 71 75 78 82 86 8d 8f "
         "99 9d ac"},
        {kVerb, u"pt", 90, "01-72", "11-20 39-40"},
        {kAdjective, u"en", 11, "01-11", "0a-0f"},
        {kAdjective, u"fr", 31, "01-2b", "08-0c 0e 12 14 16-17 1b 2a"},
        {kAdjective, u"de", 24, "01-1f", "07-08 0f 1a-1d"},
        {kAdjective, u"it", 20, "01-17", "0b 15-16"},
        {kAdjective, u"pt", 24, "01-23", "0e 11-19 21"},
        {kAdjective, u"es", 18, "01-13", "10"},
        {kAdverb, u"en", 12, "01-12", "0a-0f"},
        {kAdverb, u"de", 8, "01-08", ""},
        {kAdverb, u"fr", 0, "", ""},
        {kAdverb, u"it", 0, "", ""},
        {kAdverb, u"es", 0, "", ""},
        {kAdverb, u"pt", 0, "", ""},
        {kArticle, u"en", 3, "01-03", ""},
        {kArticle, u"fr", 14, "01-10", "03-04"},
        {kArticle, u"it", 7, "01-07", ""},
        {kArticle, u"de", 7, "01-08", "06"},
        {kArticle, u"pt", 12, "01-0c", ""},
        {kArticle, u"es", 12, "01-13", "05 0a-0f"},
        {kSpecial, u"en", 0, "", ""},
        {kSpecial, u"fr", 5, "01-07", "04-05"},
        {kSpecial, u"de", 3, "01-03", ""},
        {kSpecial, u"it", 3, "01-03", ""},
        {kSpecial, u"es", 3, "02-04", ""},
        {kSpecial, u"pt", 3, "01-03", ""},
    };
    std::size_t total = 0;
    for (const auto& s : sections) {
        PatternCatalogueSet set{std::u16string(s.language)};
        const std::u16string_view pos = kPartsOfSpeech[s.catalogue];
        // Called only to build the catalogue; the result does not matter, and code 1 need not
        // exist. Without this call Catalogue() would return an empty one, as it builds nothing
        // itself.
        set.InflectionPatternCodeToName(pos, u"0x00000001");
        std::set<uint32_t> expected = CodeList(s.codes);
        for (uint32_t code : CodeList(s.missing)) expected.erase(code);
        std::set<uint32_t> got;
        for (const PatternCatalogue::Entry& entry : set.Catalogue(s.catalogue).Entries()) {
            got.insert(entry.code);
        }
        // Checks the table row against itself: French nouns have 47 codes in "01-2f", less 1f and
        // the ten of "22-2b", which makes 36. The next check compares the row with the resource.
        EXPECT_EQ(expected.size(), s.count) << Narrow(pos) << " " << Narrow(s.language);
        EXPECT_EQ(got, expected) << Narrow(pos) << " " << Narrow(s.language);
        total += got.size();
    }
    // The sum over all rows; a change to any section's size has to be made here as well as in its
    // row.
    EXPECT_EQ(total, 1216u);
}

// Language codes are matched whole and by case, so neither "EN" nor "en-US" may fall back to the
// "en" section.
TEST(PatternCatalogueTest, SourceLanguageSelectsExactly) {
    for (std::u16string_view language : {u"EN", u"en-US", u"nl", u""}) {
        PatternCatalogueSet set{std::u16string(language)};
        // A catalogue that found no section stays empty, so the second round goes through the
        // build again and must end the same way.
        for (int round = 0; round < 2; ++round) {
            for (std::u16string_view pos : kPartsOfSpeech) {
                EXPECT_EQ(set.InflectionPatternCodeToName(pos, u"0x00000001"), u"0x00000001");
                // "Sheep" is a text of the English noun section, so this lookup would return a
                // code if a language such as "EN" selected that section.
                EXPECT_EQ(set.InflectionPatternNameToCode(pos, u"Sheep"), u"Sheep");
            }
        }
        // Shows that the lookups above really added nothing, rather than adding entries that these
        // inputs happened to miss.
        for (std::size_t k = 0; k < PatternCatalogueSet::kCount; ++k) {
            EXPECT_TRUE(set.Catalogue(k).Empty()) << Narrow(language);
        }
    }
    // Both sets draw on the same parsed noun resource, but each holds the entries of its own
    // language. Code 0x0b is therefore "Sheep" in one and "Abschiebestopp" in the other, and the
    // repeated English lookup shows that building the German catalogue left the English one alone.
    PatternCatalogueSet english(u"en"), german(u"de");
    EXPECT_EQ(english.InflectionPatternCodeToName(u"Noun", u"0x0000000b"), u"Sheep");
    EXPECT_EQ(german.InflectionPatternCodeToName(u"Noun", u"0x0000000b"), u"Abschiebestopp");
    EXPECT_EQ(english.InflectionPatternCodeToName(u"Noun", u"0x0000000b"), u"Sheep");
}

// Mixes lookups in both directions with explicit builds, all of which go through the same build
// step.
TEST(PatternCatalogueTest, RepeatedLookupsInsertEachEntryOnce) {
    PatternCatalogueSet set(u"de");
    for (int k = 0; k < 100; ++k) {
        set.InflectionPatternCodeToName(u"Noun", u"0x00000068");
        set.InflectionPatternNameToCode(u"Noun", u"Aal");
        set.BuildNounCatalogue();
    }
    // 104 is the count of the German noun section. Two rules keep it there: BuildPatternCatalogue
    // returns at once for a catalogue that holds entries, and Insert drops a code that is already
    // present.
    EXPECT_EQ(set.Catalogue(0).Entries().size(), 104u);
    EXPECT_TRUE(set.Catalogue(1).Empty());  // nothing asked for verbs
    // An explicit build needs no lookup before it, and the second call must leave the 127 entries
    // as they are.
    set.BuildVerbCatalogue();
    set.BuildVerbCatalogue();
    EXPECT_EQ(set.Catalogue(1).Entries().size(), 127u);
}

// The sections are read on first use, which threads of several sessions
// may reach at once.
TEST(PatternCatalogueTest, SessionsOnSeveralThreads) {
    const std::u16string_view languages[] = {u"en", u"fr", u"de", u"pt"};
    const std::u16string_view expected[] = {u"Sheep", u"Peau", u"Abschiebestopp", u"bi\u00f3logo"};
    // Thread t writes only to row t, so the results need no lock. They are read after the threads
    // have been joined.
    std::u16string got[4][3];
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // `t` is captured by value because the loop goes on changing it while the thread runs. The
        // arrays are captured by reference and outlive the threads, which are joined below.
        threads.emplace_back([&, t] {
            for (int round = 0; round < 3; ++round) {
                // The set belongs to one thread, as it has no locking of its own. What the threads
                // share is the parsed sections, guarded by one once_flag per catalogue.
                PatternCatalogueSet set{std::u16string(languages[t])};
                // Going through all the parts of speech brings the threads to each catalogue's
                // once_flag, not just to that of the nouns.
                for (std::u16string_view pos : kPartsOfSpeech) {
                    set.InflectionPatternCodeToName(pos, u"0x00000001");
                }
                got[t][round] = set.InflectionPatternCodeToName(u"Noun", u"0x0000000b");
            }
        });
    }
    // Joining makes the threads' writes to `got` visible here, so it must come before the
    // comparison.
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < 4; ++t) {
        for (const std::u16string& text : got[t]) EXPECT_EQ(text, expected[t]);
    }
}

// The calls reach each path of Insert: 5 goes into an empty catalogue, 2 is placed in front of it,
// the second 5 is dropped and 9 is appended. The order is then 2, 5, 9.
TEST(PatternCatalogueTest, InsertKeepsTheFirstTextInCodeOrder) {
    PatternCatalogue catalogue;
    catalogue.Insert(5, u"five");
    catalogue.Insert(2, u"two");
    catalogue.Insert(5, u"again");
    catalogue.Insert(9, u"two");
    // An ASSERT, so that a wrong size ends the test before the result of Find is dereferenced.
    ASSERT_EQ(catalogue.Entries().size(), 3u);
    EXPECT_EQ(*catalogue.Find(u"0x00000005"), u"five");
    // This code has only seven digits after "0x" and is refused as malformed; the next one is well
    // formed but absent. Find reports both as null.
    EXPECT_EQ(catalogue.Find(u"0x0000005"), nullptr);
    EXPECT_EQ(catalogue.Find(u"0x00000003"), nullptr);
    EXPECT_EQ(FindPatternCodeByText(catalogue, u"two"), u"0x00000002");  // lowest code
    // A text that differs in case is no match and comes back itself instead of a code.
    EXPECT_EQ(FindPatternCodeByText(catalogue, u"Two"), u"Two");
}

// The FieldUINames document names every annotation by the texts the
// catalogues use.
TEST(PatternCatalogueTest, FieldNamesAnnotationsAreCatalogueTexts) {
    // The views refer to the process-wide sections, not to the sets, so they stay valid when
    // `sets` grows and moves its elements.
    std::set<std::u16string_view> texts;
    std::vector<PatternCatalogueSet> sets;
    for (std::u16string_view language : {u"en", u"fr", u"it", u"es", u"de", u"pt"}) {
        // The reference is good only until the next emplace_back, which may reallocate; it is not
        // used beyond this round.
        PatternCatalogueSet& set = sets.emplace_back(std::u16string(language));
        for (std::size_t k = 0; k < PatternCatalogueSet::kCount; ++k) {
            // The result is dropped: the call serves to build catalogue k, which Entries() below
            // would otherwise show as empty.
            set.InflectionPatternNameToCode(kPartsOfSpeech[k], u"");
            for (const PatternCatalogue::Entry& entry : set.Catalogue(k).Entries()) {
                texts.insert(entry.text);
            }
        }
    }
    int annotations = 0;
    for (const FieldUINameRow& row : FieldUINameRows()) {
        if (row.field != kField_Inflection_Pattern) continue;
        for (std::u16string_view value : row.values) {
            // "Standard" belongs to code 0, which the parser refuses in a section, so it is not
            // expected among the texts.
            if (value.empty() || value == u"Standard") continue;
            EXPECT_TRUE(texts.count(value)) << Narrow(value);
            ++annotations;
        }
    }
    // Guards against a loop that checks nothing: if no row had the inflection-pattern field, the
    // expectations above would never run and the test would still pass.
    EXPECT_EQ(annotations, 44);
}

}  // namespace
}  // namespace comserver
