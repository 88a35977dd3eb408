/*
 * Compares the built contents of both name tables with expected rows held here, so that a changed
 * mask, number or name is reported with its record. The part-of-speech test fills a table of its
 * own, because the shared one loses its empty label and text once it is filled for a language. The
 * attribute tests read the shared table, which stays as built. Expected rows stand in record
 * order, so a row's index is the record number. The last test checks that the attributes 1-111
 * have exactly one mask bit each.
 */
#include "mt/engine/dictionary/attributes/name_tables.h"

#include <gtest/gtest.h>

namespace MTBase {
namespace {

// Expected values of one CPosNameEntry. It has no columns for the label and text strings, because
// the test expects them empty in each record.
struct PosRow {
    uint8_t partOfSpeech;
    // Text entry numbers in the order of textEntries[0], [1] and [2]. In the rows below title is
    // label + 1 and caption is label + 2, as 166, 167, 168 in record 0.
    uint32_t label, title, caption;
    const char* shortName;
};

// The first column equals the row's index for rows 0-21 only: row 22 holds 15 and row 23 holds 11.
// The text entries don't follow the index either: row 13 starts at 205 and row 14 at 217, so a
// number can't be computed from the record and has to be written out.
const PosRow kPosRows[] = {
    {0, 166, 167, 168, "Unk."},  {1, 169, 170, 171, "Noun"},  {2, 172, 173, 174, "Pron"},
    {3, 175, 176, 177, "Verb"},  {4, 178, 179, 180, "Adj."},  {5, 181, 182, 183, "Adv."},
    {6, 184, 185, 186, "Prep"},  {7, 187, 188, 189, "Conj"},  {8, 190, 191, 192, "Dem."},
    {9, 193, 194, 195, "Art."},  {10, 196, 197, 198, "Rel."}, {11, 199, 200, 201, "Slot"},
    {12, 202, 203, 204, "PAdj"}, {13, 205, 206, 207, "Intr"}, {14, 217, 218, 219, "PPro"},
    {15, 223, 224, 225, "Prfx"}, {16, 226, 227, 228, "Sufx"}, {17, 232, 233, 234, "NGrm"},
    {18, 229, 230, 231, "Itns"}, {19, 214, 215, 216, "Ttl."}, {20, 211, 212, 213, "Qnt."},
    {21, 208, 209, 210, "Note"}, {15, 220, 221, 222, "Mis2"}, {11, 238, 239, 240, "Phr."},
};

TEST(PosNameTableTest, EveryRecordAsBuilt) {
    // Stops the test here if the row count is off; the loop below would otherwise read kPosRows
    // past its end.
    ASSERT_EQ(std::size(kPosRows), kPosNameTableSize);
    CPosNameEntry table[kPosNameTableSize];
    PosNameTableStaticInit(table);
    for (uint32_t i = 0; i < kPosNameTableSize; ++i) {
        // Adds the record number to each failure message. The EXPECT checks go on after a
        // mismatch, so one run lists all the records that differ.
        SCOPED_TRACE(i);
        const PosRow& want = kPosRows[i];
        EXPECT_EQ(table[i].partOfSpeech, want.partOfSpeech);
        EXPECT_EQ(table[i].textEntries[0], want.label);
        EXPECT_EQ(table[i].textEntries[1], want.title);
        EXPECT_EQ(table[i].textEntries[2], want.caption);
        EXPECT_STREQ(table[i].shortName.GetText(), want.shortName);
        // The length is checked besides the text: a string with bytes after an embedded zero would
        // pass EXPECT_STREQ, which stops at the first zero byte.
        EXPECT_EQ(table[i].shortName.GetLength(), 4u);
        EXPECT_EQ(table[i].label.GetLength(), 0u);
        EXPECT_EQ(table[i].text.GetLength(), 0u);
    }
}

// Expected values of one CAttrNameEntry, without reserved, which the test compares with 0 for each
// record.
struct AttrRow {
    // A bit has a meaning only together with the part of speech: 0x00000001 is Animate for 1 and
    // Plural for 14. Within one part of speech the source language can matter too: for part of
    // speech 1, 0x04000000 is AspiratedH with source 12 and StressedA with source 10.
    uint32_t mask;
    uint32_t textEntry;
    // Not unique: "Plural" stands in records 16, 31 and 36, so the name identifies an attribute
    // only together with the part of speech.
    const char* name;
    uint8_t partOfSpeech;
    // One language per row, so an attribute valid for several source languages is repeated with
    // the same mask, text entry and name: ReflexiveVerb takes records 68-72 for 10, 12, 16, 7 and
    // 22.
    uint32_t sourceLanguage;
    uint32_t targetLanguage;
    uint8_t flag;
};

constexpr uint32_t kAny = kAttrLanguageAny;
constexpr uint32_t kNone = kAttrLanguageNone;

// Grouped by part of speech, but not in numeric order: the groups run 1, 2, 14, 3, 4, 20, 5, 6, 9,
// 19, 7, 16. The trailing number is the record number. An inserted row shifts those after it, so
// the table, kAttrNameTableSize and kAttrNameLast have to change with it.
const AttrRow kAttrRows[] = {
    {0x00000001, 55, "<Unused>", 0, kAny, kAny, 0},            // 0
    {0x00000001, 55, "Animate", 1, kAny, kAny, 0},             // 1
    {0x04000000, 77, "AspiratedH", 1, 12, kAny, 0},            // 2
    {0x00200000, 71, "City", 1, kAny, kAny, 1},                // 3
    {0x00400000, 73, "Country", 1, kAny, kAny, 1},             // 4
    {0x00020000, 70, "Day", 1, kAny, kAny, 1},                 // 5
    {0x00000002, 57, "Family", 1, kAny, kAny, 1},              // 6
    {0x00004000, 56, "Human", 1, kAny, kAny, 1},               // 7
    {0x40000000, 81, "Language", 1, kAny, kAny, 0},            // 8
    {0x02000000, 75, "Literal", 1, kAny, kAny, 0},             // 9
    {0x00000008, 67, "Mass", 1, kAny, kAny, 0},                // 10
    {0x00000020, 82, "Material", 1, kAny, kAny, 0},            // 11
    {0x00010000, 69, "Month", 1, kNone, kNone, 1},             // 12
    {0x08000000, 59, "Nationality", 1, kAny, kAny, 1},         // 13
    {0x00080000, 58, "Occupation", 1, kAny, kAny, 1},          // 14
    {0x00000040, 72, "Place", 1, kAny, kAny, 0},               // 15
    {0x00008000, 64, "Plural", 1, kNone, kNone, 0},            // 16
    {0x00100000, 60, "Proper", 1, kAny, kAny, 0},              // 17
    {0x04000000, 76, "StressedA", 1, 10, kAny, 0},             // 18
    {0x00040000, 68, "Time", 1, kAny, kAny, 0},                // 19
    {0x80000000, 78, "Unit", 1, kAny, kAny, 0},                // 20
    {0x00000800, 0, "Masculine", 1, kAny, kAny, 0},            // 21
    {0x00001000, 0, "Feminine", 1, kAny, kAny, 0},             // 22
    {0x00002000, 0, "Neuter", 1, kAny, kAny, 0},               // 23
    {0x01000000, 0, "BothGenders", 1, kAny, kAny, 0},          // 24
    {0x00000100, 91, "Affirmative", 2, kNone, kNone, 0},       // 25
    {0x00000002, 84, "Feminine", 2, kNone, kNone, 0},          // 26
    {0x00000040, 89, "Human", 2, kAny, kAny, 0},               // 27
    {0x00000004, 85, "Masculine", 2, kNone, kNone, 0},         // 28
    {0x00000080, 90, "Negative", 2, kNone, kNone, 0},          // 29
    {0x00000008, 86, "Neuter", 2, kNone, kNone, 0},            // 30
    {0x00000010, 87, "Plural", 2, kAny, kAny, 0},              // 31
    {0x00000040, 98, "Familiar", 14, kAny, kAny, 0},           // 32
    {0x00000020, 93, "Feminine", 14, kAny, kAny, 0},           // 33
    {0x00000002, 95, "First", 14, kAny, kAny, 0},              // 34
    {0x00000080, 94, "Masculine", 14, kAny, kAny, 0},          // 35
    {0x00000001, 92, "Plural", 14, kAny, kAny, 0},             // 36
    {0x00000004, 96, "Second", 14, kAny, kAny, 0},             // 37
    {0x00000008, 97, "Third", 14, kAny, kAny, 0},              // 38
    {0x00002000, 128, "Intransitive", 3, kAny, kAny, 0},       // 39
    {0x00010000, 120, "TakesDO", 3, kAny, kAny, 0},            // 40
    {0x08000000, 115, "TakesIDO", 3, kAny, kAny, 0},           // 41
    {0x00000200, 132, "AspiratedH", 3, 12, kAny, 0},           // 42
    {0x00001000, 127, "Auxiliary", 3, kNone, kNone, 0},        // 43
    {0x80000000, 107, "FollowedByGerund", 3, kAny, kAny, 1},   // 44
    {0x10000000, 106, "FollowedByInf", 3, kAny, kAny, 1},      // 45
    {0x00000020, 129, "ForceDative", 3, kNone, kNone, 0},      // 46
    {0x00004000, 102, "ForceSubj", 3, 10, kAny, 0},            // 47
    {0x00004000, 102, "ForceSubj", 3, 12, kAny, 0},            // 48
    {0x00004000, 102, "ForceSubj", 3, 16, kAny, 0},            // 49
    {0x00000004, 101, "ForceThat", 3, 9, kAny, 0},             // 50
    {0x00200000, 114, "HumanDirObj", 3, kNone, kNone, 0},      // 51
    {0x02000000, 119, "IDONoDOReq", 3, kNone, kNone, 1},       // 52
    {0x04000000, 121, "IDONoPrepDelete", 3, kNone, kNone, 1},  // 53
    {0x00800000, 117, "IDOUseFor", 3, kNone, kNone, 1},        // 54
    {0x01000000, 118, "IDOUseOf", 3, kNone, kNone, 1},         // 55
    {0x00400000, 116, "IDOUseTo", 3, kNone, kNone, 1},         // 56
    {0x00000002, 99, "Impersonal", 3, kAny, kAny, 0},          // 57
    {0x00008000, 103, "Linking", 3, kNone, kNone, 0},          // 58
    {0x00000800, 126, "Modal", 3, kNone, kNone, 1},            // 59
    {0x00080000, 112, "NoAdjForm", 3, kNone, kNone, 0},        // 60
    {0x00040000, 111, "NoCompoundPast", 3, kNone, kNone, 0},   // 61
    {0x00020000, 110, "NoImperative", 3, kNone, kNone, 0},     // 62
    {0x00100000, 113, "NonHumanDirObj", 3, kNone, kNone, 0},   // 63
    {0x00000010, 105, "NoReorder", 3, kNone, kNone, 0},        // 64
    {0x00000008, 122, "ObjectIsVerb", 3, kNone, kNone, 0},     // 65
    {0x40000000, 108, "PastIsImperfect", 3, kNone, kNone, 0},  // 66
    {0x20000000, 109, "PastIsPreterite", 3, kNone, kNone, 0},  // 67
    {0x00000080, 124, "ReflexiveVerb", 3, 10, kAny, 0},        // 68
    {0x00000080, 124, "ReflexiveVerb", 3, 12, kAny, 0},        // 69
    {0x00000080, 124, "ReflexiveVerb", 3, 16, kAny, 0},        // 70
    {0x00000080, 124, "ReflexiveVerb", 3, 7, kAny, 0},         // 71
    {0x00000080, 124, "ReflexiveVerb", 3, 22, kAny, 0},        // 72
    {0x00000001, 100, "Reversible", 3, kAny, kAny, 0},         // 73
    {0x00000400, 125, "SecondAux", 3, kAny, kAny, 0},          // 74
    {0x00000040, 123, "Separable", 3, kNone, kNone, 0},        // 75
    {0x00000200, 131, "ForceGE", 3, kNone, kNone, 0},          // 76
    {0x00000100, 130, "SupressGE", 3, kNone, kNone, 0},        // 77
    {0x00000100, 138, "AspiratedH", 4, 12, kAny, 0},           // 78
    {0x00000080, 137, "BeforeNoun", 4, 10, kAny, 0},           // 79
    {0x00000080, 137, "BeforeNoun", 4, 12, kAny, 0},           // 80
    {0x00000080, 137, "BeforeNoun", 4, 16, kAny, 0},           // 81
    {0x00000080, 137, "BeforeNoun", 4, 22, kAny, 0},           // 82
    {0x00000400, 139, "Nationality", 4, kAny, kAny, 0},        // 83
    {0x00000001, 160, "Cardinal", 20, kAny, kAny, 0},          // 84
    {0x00000002, 159, "Ordinal", 20, kAny, kAny, 0},           // 85
    {0x00000020, 148, "Continuous", 5, kAny, kAny, 1},         // 86
    {0x00000002, 144, "Intensifying", 5, kAny, kAny, 1},       // 87
    {0x00000080, 150, "Locative", 5, kAny, kAny, 0},           // 88
    {0x00000001, 143, "Manner", 5, kAny, kAny, 0},             // 89
    {0x00000040, 149, "Preverbal", 5, 10, kAny, 0},            // 90
    {0x00000040, 149, "Preverbal", 5, 9, kAny, 0},             // 91
    {0x00000040, 149, "Preverbal", 5, 12, kAny, 0},            // 92
    {0x00000040, 149, "Preverbal", 5, 16, kAny, 0},            // 93
    {0x00000040, 149, "Preverbal", 5, 22, kAny, 0},            // 94
    {0x00000008, 146, "SentenceAdverb", 5, kAny, kAny, 0},     // 95
    {0x00000010, 147, "Time", 5, kAny, kAny, 0},               // 96
    {0x00000001, 151, "TakesDative", 6, 7, kAny, 0},           // 97
    {0x00000002, 152, "TakesAccusative", 6, 7, kAny, 0},       // 98
    {0x00000004, 153, "TakesGenitive", 6, 7, kAny, 0},         // 99
    {0x00000001, 154, "Definite", 9, kAny, kAny, 0},           // 100
    {0x00000002, 155, "Indefinite", 9, kAny, kAny, 0},         // 101
    {0x00000002, 62, "Feminine", 19, kAny, kAny, 0},           // 102
    {0x00000001, 61, "Masculine", 19, kAny, kAny, 0},          // 103
    {0x00000001, 156, "Coordinating", 7, kAny, kAny, 0},       // 104
    {0x00000004, 158, "Joining", 7, kAny, kAny, 0},            // 105
    {0x00000002, 157, "Subordinating", 7, kAny, kAny, 0},      // 106
    {0x00000008, 164, "Adjective", 16, kNone, kNone, 0},       // 107
    {0x00000010, 165, "Adverb", 16, kNone, kNone, 0},          // 108
    {0x00000002, 162, "Noun-Feminine", 16, kNone, kNone, 0},   // 109
    {0x00000001, 161, "Noun-Masculine", 16, kNone, kNone, 0},  // 110
    {0x00000004, 163, "Noun-Neuter", 16, kNone, kNone, 0},     // 111
    {0x00000000, 0, "", 0, kAny, kAny, 0},                     // 112
};

TEST(AttrNameTableTest, EveryRecordAsBuilt) {
    ASSERT_EQ(std::size(kAttrRows), kAttrNameTableSize);
    // Going through the accessor covers the build on first use as well. The table is const from
    // there on, so an earlier test has no way to alter it through this pointer.
    const CAttrNameEntry* table = AttrNameTable();
    for (uint32_t i = 0; i < kAttrNameTableSize; ++i) {
        SCOPED_TRACE(i);
        const AttrRow& want = kAttrRows[i];
        EXPECT_EQ(table[i].mask, want.mask);
        EXPECT_EQ(table[i].textEntry, want.textEntry);
        EXPECT_STREQ(table[i].name.GetText(), want.name);
        EXPECT_EQ(table[i].partOfSpeech, want.partOfSpeech);
        EXPECT_EQ(table[i].sourceLanguage, want.sourceLanguage);
        EXPECT_EQ(table[i].targetLanguage, want.targetLanguage);
        EXPECT_EQ(table[i].reserved, 0);
        EXPECT_EQ(table[i].flag, want.flag);
    }
}

TEST(AttrNameTableTest, EveryAttributeIsOneBit) {
    const CAttrNameEntry* table = AttrNameTable();
    // Both bounds are inclusive. Record 112 has mask 0 and so a bit count of 0, which would fail;
    // record 0 is no attribute.
    for (uint32_t i = kAttrNameFirst; i <= kAttrNameLast; ++i) {
        SCOPED_TRACE(i);
        // A count of 0 means a record without a bit, 2 or more a mask that covers several:
        // 0x04000000 counts 1, while 0x04000001 would count 2.
        EXPECT_EQ(__builtin_popcount(table[i].mask), 1);
    }
}

}  // namespace
}  // namespace MTBase
