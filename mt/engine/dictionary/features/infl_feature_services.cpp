/*
 * Converts inflection maps between layouts by language and part of speech, names the features set
 * in a map, and fills in default bits for languages and numbers. The rewriting and completing
 * functions first copy the map's bytes into an Orig, because the map is then cleared and refilled
 * in place. Completing a map outside English goes through a rewrite of a scratch copy for most
 * parts of speech, and folds that result into one byte. Codes are 1000 for English, 1002 for
 * German, and 1001 and 1003 to 1005 for the Romance group; with another code, rewriting and
 * completing leave the map as it is.
 */
#include "mt/engine/dictionary/features/infl_feature_services.h"

#include <cctype>
#include <initializer_list>
#include <string>
#include <vector>

namespace MTBase {
namespace {

constexpr uint32_t kBytes = 26;

// Snapshot of the first 26 bytes, taken before the map is cleared, so that old values can still be
// read while new ones are written. An index past the snapshot reads as 0.
struct Orig {
    uint8_t b[kBytes];
    explicit Orig(const CByteMap& map) {
        for (uint32_t i = 0; i < kBytes; ++i) b[i] = map.GetAt(i);
    }
    uint8_t operator[](uint32_t i) const { return i < kBytes ? b[i] : 0; }
};

// True when at least one bit of n is set; the callers here pass a single bit each time.
bool Has(const CDictAttrSet& attrs, uint32_t n) {
    return (attrs.GetBits32() & n) != 0;
}

bool IsRomance(int32_t language) {
    return language == 1001 || (language >= 1003 && language <= 1005);
}

bool OneOf(uint8_t pos, std::initializer_list<uint8_t> set) {
    for (uint8_t p : set) {
        if (p == pos) return true;
    }
    return false;
}

// Bit 32 wins over bit 128, and with neither the result is 3. RewriteGerman uses the result as a
// byte number, RewriteRomance as bits, where 3 means 1 and 2 together.
uint8_t GenderCell(const CDictAttrSet& attrs) {
    return Has(attrs, 32) ? 2 : Has(attrs, 128) ? 1 : 3;
}

void RewriteEnglish(uint8_t pos, CByteMap& map, const Orig& o, const CDictAttrSet& attrs) {
    if (pos == 8 || pos == 9) return;
    if (pos == 20) {
        // Unlike the cases below, this one masks in place: byte 1 keeps its two low bits and the
        // other bytes stay as they were.
        map.AndAt(1, 3);
        return;
    }
    // From here on a part of speech without a branch ends with an empty map.
    map.Clear();
    if (pos == 1) {
        // Folds bits 4 and 8 onto 1 and 2: 4 becomes 1, 8 becomes 2, and 6 becomes 3.
        map.SetAt(1, static_cast<uint8_t>((o[1] & 3) | ((o[1] >> 2) & 3)));
    } else if (pos == 2) {
        map.SetAt(1, Has(attrs, 16) ? 2 : 1);
    } else if (OneOf(pos, {3, 4, 12, 13, 19})) {
        map.SetAt(1, 3);
    } else if (pos == 14) {
        map.SetAt(1, Has(attrs, 1) ? 2 : 1);
    }
}

void RewriteGerman(uint8_t pos, CByteMap& map, const Orig& o, const CDictAttrSet& attrs) {
    // These return before the clear, so their maps pass through unchanged.
    if (OneOf(pos, {2, 8, 9, 10, 12, 13, 19})) return;
    map.Clear();
    if (pos == 1) {
        // The odd source bytes 1, 3 and 5 move to bytes 1 to 3, while the even ones are merged
        // into byte 4 below.
        const uint8_t from[] = {o[1], o[3], o[5]};
        for (uint32_t k = 0; k < 3; ++k) {
            uint8_t v = from[k];
            // Bits 16 and 32 also switch on 8 and 4 but stay set themselves: 16 becomes 24.
            if (v & 16) v |= 8;
            if (v & 32) v |= 4;
            map.SetAt(k + 1, v);
        }
        map.SetAt(4, static_cast<uint8_t>(o[2] | o[4] | o[6]));
    } else if (pos == 3) {
        for (uint32_t k = 1; k <= 4; ++k) map.SetAt(k, 15);
    } else if (pos == 4 || pos == 20) {
        for (uint32_t k = 1; k <= 4; ++k) {
            uint8_t v = 0;
            // Merges six groups of four bytes into one. For k = 1 it reads bytes 1, 5, 9, 13, 17
            // and 21; the highest index read is 24, for k = 4.
            for (uint32_t j = 0; j < 6; ++j) v |= o[k + 4 * j];
            map.SetAt(k, v);
        }
    } else if (pos == 14) {
        // Attribute bit 1 selects byte 4 whatever the gender bits say; otherwise GenderCell picks
        // byte 1, 2 or 3.
        const uint8_t p = Has(attrs, 1) ? 4 : GenderCell(attrs);
        map.SetAt(p, static_cast<uint8_t>(o[1] & 7));
    }
}

void RewriteRomance(uint8_t pos, CByteMap& map, const Orig& o, const CDictAttrSet& attrs) {
    if (OneOf(pos, {2, 8, 10, 13})) return;
    map.Clear();
    if (pos == 1 || pos == 12) {
        map.SetAt(1, static_cast<uint8_t>(o[1] | o[2]));
    } else if (pos == 3) {
        // When one of bits 1 to 4 is set, the byte moves down by one position: 0x1E gives 0x0F and
        // 0x12 gives 0x09. Failing that, bit 0 or bit 5 gives plain 1, and with none of these the
        // map stays empty.
        if (o[1] & 0x1E) {
            map.SetAt(1, static_cast<uint8_t>((o[1] >> 1) & 0x7F));
        } else if (o[1] & 0x21) {
            map.SetAt(1, 1);
        }
    } else if (pos == 4 || pos == 9 || pos == 20) {
        uint8_t v = static_cast<uint8_t>(o[1] | o[2]);
        // Bit 16 is turned into bit 1 before the mask drops it: 0x14 becomes 0x15, then 5.
        if (v & 16) v |= 1;
        map.SetAt(1, static_cast<uint8_t>(v & 15));
    } else if (pos == 14) {
        uint8_t c = GenderCell(attrs);
        // Moves the gender bits up two places, so 1, 2 and 3 become 4, 8 and 12.
        if (Has(attrs, 1)) c = static_cast<uint8_t>(c * 4);
        map.SetAt(1, c);
    } else if (pos == 19) {
        // 5 and 10 are alternate bits of the low four and 15 is all of them; attribute bit 1 is
        // tested first and wins over bit 2.
        map.SetAt(1, Has(attrs, 1) ? 5 : Has(attrs, 2) ? 10 : 15);
    }
}

void RewriteFrom(int32_t language, uint8_t pos, CByteMap& map, const CDictAttrSet& attrs) {
    // Must be taken before the call, since the rewriters clear the map and then read the old bytes
    // from here.
    const Orig o(map);
    if (language == 1000) {
        RewriteEnglish(pos, map, o, attrs);
    } else if (language == 1002) {
        RewriteGerman(pos, map, o, attrs);
    } else if (IsRomance(language)) {
        RewriteRomance(pos, map, o, attrs);
    }
}

void CompleteEnglish(uint8_t pos, CByteMap& map, const Orig& o, const CDictAttrSet& attrs) {
    map.Clear();
    if (pos == 1 || pos == 8 || pos == 9) {
        uint8_t v = 0;
        // Bits 2 and 8 lead to 32, bits 1 and 4 lead to 4: 5 gives 4, 6 gives 36, and 0 gives 0.
        if (o[1] & 0x0A) v |= 32;
        if (o[1] & 0x05) v |= 4;
        map.SetAt(1, v);
    } else if (pos == 2) {
        map.SetAt(1, Has(attrs, 16) ? 32 : 4);
    } else if (pos == 3) {
        map.SetAt(1, static_cast<uint8_t>(o[2] | o[3]));
    } else if (OneOf(pos, {4, 12, 13, 19, 20})) {
        map.SetAt(1, 36);
    } else if (pos == 14) {
        // Starts with three bits, the high ones (56) or the low ones (7), and each mask below
        // keeps one of them: with 9 that is 8 or 1, with 0x12 it is 16 or 2, with 0x24 it is 32 or
        // 4. The first matching attribute wins, and with none all three bits stay.
        uint8_t v = Has(attrs, 1) ? 56 : 7;
        if (Has(attrs, 2)) {
            v &= 9;
        } else if (Has(attrs, 4)) {
            v &= 0x12;
        } else if (Has(attrs, 8)) {
            v &= 0x24;
        }
        map.SetAt(1, v);
    }
}

void CompleteOther(int32_t language, uint8_t pos, CByteMap& map, const Orig& o,
                   const CDictAttrSet& attrs) {
    if (pos == 3) {
        uint8_t v = 0;
        // Merges bytes 2 to 10 into byte 1; the old byte 1 is not part of the result.
        for (uint32_t i = 2; i <= 10; ++i) v |= o[i];
        map.Clear();
        map.SetAt(1, v);
        return;
    }
    if (pos == 14) {
        // Without attribute bit 2, 4 or 8 the result is 0, unlike in CompleteEnglish, where all
        // three bits are kept. The shift by 3 below turns 1, 2 and 4 into 8, 16 and 32.
        uint8_t v = Has(attrs, 2) ? 1 : Has(attrs, 4) ? 2 : Has(attrs, 8) ? 4 : 0;
        if (Has(attrs, 1)) v = static_cast<uint8_t>(v << 3);
        map.Clear();
        map.SetAt(1, v);
        return;
    }
    // The rewrite runs on a copy whose bytes are then reduced to the bits 4 and 32. For a part of
    // speech that the rewriter passes through, the copy still holds the original bytes, and those
    // are tested directly.
    CByteMap r(map);
    RewriteFrom(language, pos, r, attrs);
    uint8_t v = 0;
    // German keeps the two sides in separate bytes, byte 4 against bytes 1 to 3, while the Romance
    // layout splits the low four bits of byte 1. A Romance value of 5 touches both halves and
    // gives 36.
    if (language == 1002) {
        if (r.GetAt(4) & 15) v |= 32;
        if ((r.GetAt(1) | r.GetAt(2) | r.GetAt(3)) & 15) v |= 4;
    } else {
        if (r.GetAt(1) & 3) v |= 4;
        if (r.GetAt(1) & 0x0C) v |= 32;
    }
    map.Clear();
    map.SetAt(1, v);
}

// Expands to 31 rows for one language code. The tables of all four Romance codes need a rule for
// each key listed here, or the row can never match.
#define ROMANCE_NOMINALS(lang)                                                           \
    {lang, 1, 2, "Singular"}, {lang, 1, 1, "Plural"}, {lang, 1, 38, "Masculine"},        \
        {lang, 1, 39, "Feminine"}, {lang, 9, 2, "Singular"}, {lang, 9, 1, "Plural"},     \
        {lang, 9, 38, "Masculine"}, {lang, 9, 39, "Feminine"}, {lang, 4, 2, "Singular"}, \
        {lang, 4, 1, "Plural"}, {lang, 4, 38, "Masculine"}, {lang, 4, 39, "Feminine"},   \
        {lang, 20, 2, "Singular"}, {lang, 20, 1, "Plural"}, {lang, 20, 38, "Masculine"}, \
        {lang, 20, 39, "Feminine"}, {lang, 8, 2, "Singular"}, {lang, 8, 1, "Plural"},    \
        {lang, 8, 38, "Masculine"}, {lang, 8, 39, "Feminine"}, {lang, 3, 28, "Present"}, \
        {lang, 3, 27, "Preterite"}, {lang, 3, 26, "Imperfect"}, {lang, 3, 24, "Future"}, \
        {lang, 3, 25, "Conditional"}, {lang, 3, 30, "Present Subjunctive"},              \
        {lang, 3, 31, "Past Subjunctive"}, {lang, 3, 29, "Imperative"},                  \
        {lang, 3, 20, "Past Participle"}, {lang, 3, 22, "Gerund"}, {                     \
        lang, 3, 23, "Infinitive"                                                        \
    }

#define GERMAN_CASES(pos)                                                             \
    {1002, pos, 44, "MasculineNominative"}, {1002, pos, 45, "MasculineAccusative"},   \
        {1002, pos, 46, "MasculineDative"}, {1002, pos, 47, "MasculineGenitive"},     \
        {1002, pos, 48, "FeminineNominative"}, {1002, pos, 49, "FeminineAccusative"}, \
        {1002, pos, 50, "FeminineDative"}, {1002, pos, 51, "FeminineGenitive"},       \
        {1002, pos, 52, "NeuterNominative"}, {1002, pos, 53, "NeuterAccusative"},     \
        {1002, pos, 55, "NeuterGenitive"}, {1002, pos, 56, "PluralNominative"},       \
        {1002, pos, 57, "PluralAccusative"}, {1002, pos, 58, "PluralDative"}, {       \
        1002, pos, 59, "PluralGenitive"                                               \
    }

// Row order is the order in which InflFeatureDescribe writes the names. A row takes effect only if
// the language's list for that part of speech has a rule with the same key.
constexpr CInflFeatureDescription kDescriptions[] = {
    {1000, 1, 2, "Singular"},
    {1000, 1, 1, "Plural"},
    {1000, 1, 3, "Possessive"},
    {1000, 9, 2, "Singular"},
    {1000, 9, 1, "Plural"},
    {1000, 5, 35, "Comparative"},
    {1000, 5, 36, "Superlative"},
    {1000, 4, 35, "Comparative"},
    {1000, 4, 36, "Superlative"},
    {1000, 20, 2, "Singular"},
    {1000, 20, 1, "Plural"},
    {1000, 8, 2, "Singular"},
    {1000, 8, 1, "Plural"},
    {1000, 3, 28, "Present"},
    {1000, 3, 27, "Preterite"},
    {1000, 3, 20, "Past Participle"},
    {1000, 3, 21, "Gerund"},
    {1000, 3, 23, "Infinitive"},
    {1000, 14, 8, "Subject"},
    {1000, 14, 9, "Object"},
    {1000, 14, 10, "Possessive"},
    {1000, 14, 13, "Reflexive"},
    ROMANCE_NOMINALS(1001),
    ROMANCE_NOMINALS(1003),
    {1003, 3, 69, "AdjFromPresPart"},
    ROMANCE_NOMINALS(1004),
    ROMANCE_NOMINALS(1005),
    {1005, 3, 66, "Pluperfect"},
    {1005, 3, 67, "Future Subjunctive"},
    {1005, 3, 68, "Personal Infinitive"},
    GERMAN_CASES(1),
    GERMAN_CASES(9),
    GERMAN_CASES(4),
    GERMAN_CASES(20),
    GERMAN_CASES(8),
    GERMAN_CASES(12),
    GERMAN_CASES(2),
    GERMAN_CASES(10),
    {1002, 5, 35, "Comparative"},
    {1002, 5, 36, "Superlative"},
    {1002, 3, 28, "Present"},
    {1002, 3, 42, "PastTense"},
    {1002, 3, 26, "Imperfect"},
    {1002, 3, 30, "Present Subjunctive"},
    {1002, 3, 31, "Past Subjunctive"},
    {1002, 3, 29, "Imperative"},
    {1002, 3, 20, "Past Participle"},
    {1002, 3, 22, "Present Participle"},
    {1002, 3, 23, "Infinitive"},
    {1002, 3, 69, "AdjFromPresPart"},
    {1002, 3, 70, "AdjFromPastPart"},
};

#undef ROMANCE_NOMINALS
#undef GERMAN_CASES

}  // namespace

// Hands out the static table itself, so the caller must not free it; the pointer stays good for
// the whole run.
const CInflFeatureDescription* GetInflFeatureDescriptions(uint32_t& count) {
    count = sizeof kDescriptions / sizeof kDescriptions[0];
    return kDescriptions;
}

void InflFeatureRewriteMap(const CInflFeatureTable& table, uint8_t pos, CByteMap& map,
                           const CDictAttrSet& attrs) {
    RewriteFrom(table.language, pos, map, attrs);
}

void InflFeatureCompleteMap(const CInflFeatureTable& table, uint8_t pos, CByteMap& map,
                            const CDictAttrSet& attrs) {
    const int32_t language = table.language;
    const Orig o(map);
    if (language == 1000) {
        CompleteEnglish(pos, map, o, attrs);
    } else if (language >= 1001 && language <= 1005) {
        CompleteOther(language, pos, map, o, attrs);
    }
}

void InflFeatureSetEnglishBe(CByteMap& map, const CStrDyn& headword, const CStrDyn& word) {
    // Read before the clear, because the general case at the end spreads these bits over bytes 1
    // to 3.
    const uint8_t flags = map.GetAt(1);
    map.Clear();
    // For this headword the old flags are ignored and the word alone decides; a word not in the
    // table leaves the map empty.
    if (headword.CompareText("be", kStrDynExact) == kStrDynEqual) {
        struct Form {
            const char* text;
            uint8_t cell;
            uint8_t value;
        };
        // In byte 2 the values 1, 4 and 58 do not overlap and add up to 63, all six low bits; in
        // byte 3, 5 and 58 do the same.
        static constexpr Form kForms[] = {{"be", 1, 1},    {"am", 2, 1},  {"is", 2, 4},
                                          {"are", 2, 58},  {"was", 3, 5}, {"were", 3, 58},
                                          {"being", 1, 4}, {"been", 1, 2}};
        for (const Form& f : kForms) {
            if (word.EqualsText(f.text)) {
                map.SetAt(f.cell, f.value);
                return;
            }
        }
        return;
    }
    if (flags & 1) {
        map.OrAt(1, 1);
        // 59 is the six low bits without 4, which flag 2 adds below, so flags 1 and 2 together
        // fill byte 2 to 63.
        map.OrAt(2, 59);
    }
    if (flags & 2) map.OrAt(2, 4);
    if (flags & 4) map.OrAt(3, 63);
    if (flags & 8) map.OrAt(1, 2);
    if (flags & 16) map.OrAt(1, 4);
}

CInflectionMap InflFeatureDefaultMap(int32_t language, uint8_t pos) {
    CInflectionMap map;
    // Number of bytes to fill with 255, counted from byte 1. It stays 0 for combinations not
    // listed, so the loop at the end does nothing; English 4 and 5 also leave it at 0 and set byte
    // 1 themselves.
    uint32_t last = 0;
    if (language == 1000) {
        if (pos == 1)
            last = 2;
        else if (pos == 3)
            last = 3;
        else if (pos == 4 || pos == 5)
            map.SetAt(1, 1);
        else if (OneOf(pos, {8, 9, 20}))
            last = 1;
        else if (pos == 14)
            last = 2;
    } else if (language == 1002) {
        if (pos == 1)
            last = 6;
        else if (OneOf(pos, {2, 8, 9, 10, 12, 20}))
            last = 4;
        else if (pos == 3)
            last = 9;
        else if (pos == 4)
            last = 8;
        else if (pos == 14)
            last = 1;
    } else if (IsRomance(language)) {
        if (OneOf(pos, {1, 4, 8, 9, 20}))
            last = 1;
        else if (pos == 3)
            last = 9;
    }
    for (uint32_t i = 1; i <= last; ++i) map.SetAt(i, 255);
    return map;
}

void InflFeatureDescribe(const CInflFeatureTable& table, CStrDyn& out, uint8_t pos,
                         const CByteMap& map) {
    out.Release();
    for (const CInflFeatureDescription& row : kDescriptions) {
        // Both fields must agree: the table's rules for one language say nothing about rows of
        // another.
        if (row.language != table.language || row.pos != pos) continue;
        if (!InflFeatureMatchTable(table, pos, row.key, map)) continue;
        out.Append(row.text);
        out.Append(", ");
    }
    // Each name brings its own separator, so the last two characters are surplus: an English noun
    // with byte 1 equal to 4 ends as "Singular, Possessive".
    out.DropRight(2);
}

// Bits are only added, so whatever the three maps already hold stays set. In each known language b
// gets 36, that is bits 4 and 32 of byte 1.
void SetLanguageFeatureDefaults(CByteMap& a, CByteMap& b, CByteMap& c, int32_t language) {
    if (language == 1000) {
        c.OrAt(1, 3);
        a.OrAt(1, 3);
        b.OrAt(1, 36);
    } else if (language == 1002) {
        for (uint32_t i = 1; i <= 4; ++i) {
            c.OrAt(i, 15);
            a.OrAt(i, 15);
        }
        b.OrAt(1, 36);
        // Only c goes on to bytes 5 to 8; a stops at byte 4.
        for (uint32_t i = 5; i <= 8; ++i) c.OrAt(i, 15);
    } else if (IsRomance(language)) {
        c.OrAt(1, 15);
        a.OrAt(1, 15);
        b.OrAt(1, 36);
    }
}

namespace {

// Removes `suffix` from the end of the text when a digit stands before it.
bool TakeOrdinalSuffix(CStrDyn& text, const char* suffix) {
    const std::string whole(text.GetText(), text.GetLength());
    const std::string tail(suffix);
    if (whole.size() <= tail.size() ||
        whole.compare(whole.size() - tail.size(), tail.size(), tail) != 0)
        return false;
    // The length test above guarantees a character before the suffix, so the index is valid:
    // "21st" passes with '1', while a bare "st" has already failed. The cast matters because
    // isdigit must not be given a negative value, which a byte such as 0xE8 can be as a plain
    // char.
    if (!std::isdigit(static_cast<unsigned char>(whole[whole.size() - tail.size() - 1])))
        return false;
    text.DropRight(static_cast<uint32_t>(tail.size()));
    return true;
}

bool IsDigits(const std::string& text) {
    for (const char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// "10h30" becomes "10:30", "10h" "10:00"; false when the text is not an
// hour of digits around an 'h'.
bool TakeHour(CStrDyn& text) {
    const std::string whole(text.GetText(), text.GetLength());
    // Splits at the first 'h' only; a second one ends up in the minutes and fails the digit test.
    const size_t h = whole.find_first_of("hH");
    if (h == std::string::npos) return false;
    const std::string hours = whole.substr(0, h);
    std::string minutes = whole.substr(h + 1);
    // Filled in before the digit test, so that an hour without minutes gets "00".
    if (minutes.empty()) minutes = "00";
    if (!IsDigits(hours) || !IsDigits(minutes)) return false;
    // The text is replaced only after both parts have passed, so a false result leaves it
    // unchanged.
    text = CStrDyn((hours + ":" + minutes).c_str());
    return true;
}

}  // namespace

// Adds number and agreement bits for a numeral, and may shorten or reformat its text. The flags
// ordinal and hour are only ever raised, never reset, so the caller must initialise them. An
// unknown language changes nothing.
void SetNumberFeatures(CByteMap& n, CByteMap& g1, CByteMap& g2, CStrDyn& text, int32_t language,
                       bool& ordinal, bool& hour) {
    if (language < 1000 || language > 1005) return;
    const auto both = [&](uint32_t cell, uint8_t bits) {
        g1.OrAt(cell, bits);
        g2.OrAt(cell, bits);
    };
    // Only the bare text "1" takes this path and returns early. "21" or "1st" goes on to the
    // general case, gets 32 instead of 4, and has its suffix looked at.
    if (text.CompareText("1", kStrDynExact) == kStrDynEqual) {
        n.OrAt(1, 4);
        if (language == 1000) {
            both(1, 1);
        } else if (language == 1002) {
            for (uint32_t i = 1; i <= 3; ++i) both(i, 15);
        } else {
            both(1, 3);
        }
        return;
    }
    n.OrAt(1, 32);
    // Suffixes with the agreement bits they give, tried in order.
    struct Ordinal {
        const char* suffix;
        uint8_t bits;
    };
    // Stops at the first suffix that fits, strips it from the text and raises ordinal. Bits of 0
    // add no agreement.
    const auto takeOrdinal = [&](std::initializer_list<Ordinal> suffixes) {
        for (const Ordinal& o : suffixes) {
            if (TakeOrdinalSuffix(text, o.suffix)) {
                if (o.bits != 0) both(1, o.bits);
                ordinal = true;
                return true;
            }
        }
        return false;
    };
    switch (language) {
        case 1000:
            both(1, 2);
            // The result is not needed, since the agreement bits were set above whether or not a
            // suffix is found.
            takeOrdinal({{"st", 0}, {"nd", 0}, {"rd", 0}, {"th", 0}});
            break;
        case 1002:
            both(4, 15);
            break;
        case 1003:
            // The fallback bits 12 apply only when no suffix fits. The accented letters are single
            // bytes, as in Latin-1; text in UTF-8, where they take two bytes, would not match. The
            // digit test keeps the short "e" from matching inside the longer suffixes, as a letter
            // stands before it there.
            if (!takeOrdinal({{"er", 1}, {"\xE8re", 2}, {"\xE8me", 2}, {"e", 3}})) both(1, 12);
            break;
        case 1005:
            if (!takeOrdinal({{"\xBA", 1}, {"\xAA", 2}})) {
                both(1, 12);
                // TakeHour has to stand on the left: with the operands swapped, an hour flag that
                // is already true would skip the call and leave "10h30" unconverted.
                hour = TakeHour(text) || hour;
            }
            break;
        default:  // 1001, 1004
            both(1, 12);
            break;
    }
}

}  // namespace MTBase
