// The per-part-of-speech rule lists of the six languages' feature tables.
//
// The lists give the meaning of the inflection-map bytes that the
// morphology tables (data/morphology) store per morphology code:
//
// English   nouns, demonstratives, articles, quantifiers: byte 1 bit 1
//           singular, 2 plural, 4 singular possessive, 8 plural possessive.
//           Verbs: byte 1 bit 1 infinitive, 2 past participle, 4 present
//           participle; bytes 2 (present) and 3 (past) one bit per person
//           and number (1, 2, 4 first to third singular; 8, 16, 32 plural).
//           Adjectives and adverbs: byte 1 bit 1 positive, 2 comparative,
//           4 superlative. Personal pronouns: byte 1 bit 1 subject, 2
//           object, 4 possessive, 8 reflexive form; byte 2 person and
//           number.
// Romance   nominals: byte 1 (and byte 2) bit 1 masculine singular, 2
//           feminine singular, 4 masculine plural, 8 feminine plural, 16
//           the fifth form. Verbs: byte 1 bit 1 gerund or present
//           participle, 2-16 past participle (masculine singular, feminine
//           singular, masculine plural, feminine plural), 32 infinitive;
//           byte t (2 and on) person bits of form category t.
// German    nouns: bytes 1-6 are the categories masculine, masculine
//           plural, feminine, feminine plural, neuter, neuter plural, each
//           with bit 1 nominative, 2 accusative, 4 dative, 8 genitive, 16 a
//           second genitive, 32 a second dative. Other nominals: byte 1
//           masculine, 2 feminine, 3 neuter, 4 plural, case bits as nouns;
//           adjectives and quantifiers repeat those four bytes per
//           strength and degree (bytes 1-24). Verbs: byte 1 bit 1
//           infinitive, 2 past participle, 4 present participle; bytes 2-8
//           person bits of form categories 2-8.
//
// Rows marked "(given)" are fixed by the tables the engine was built to;
// every other row is ours, written so that each feature the description
// table names has a rule for its language and part of speech.
#include <vector>

#include "mt/engine/dictionary/features/infl_feature_rules.h"

namespace MTBase {
namespace {

using List = std::vector<CInflFeatureRule>;

constexpr uint8_t A = kInflFeatureAlways;

// Key 14-19: first to third person singular, then plural.
constexpr uint8_t kPersonKeys[] = {14, 15, 16, 17, 18, 19};

void Add(List& list, std::initializer_list<CInflFeatureRule> rules) {
    list.insert(list.end(), rules.begin(), rules.end());
}

// Person and number rules for byte `index` (one bit per person).
void AddPersons(List& list, uint8_t index) {
    for (uint8_t p = 0; p < 6; ++p) {
        list.push_back({kPersonKeys[p], index, static_cast<uint8_t>(1u << p)});
    }
    list.push_back({2, index, 0x07});
    list.push_back({1, index, 0x38});
}

List& Ended(List& list) {
    list.push_back({0, 0, 0});
    return list;
}

// English ------------------------------------------------------------------

List EnglishNoun() {
    List l;
    Add(l, {{2, 1, 5},
            {1, 1, 10},
            {3, 1, 12},
            {16, 0, 5},
            {19, 0, 10},  // (given)
            {0, A, A},
            {4, A, A},
            {5, A, A},
            {6, 1, 12}});  // (given)
    return Ended(l);
}

List EnglishVerb() {
    List l;
    Add(l, {{23, 1, 1}, {20, 1, 2}, {21, 1, 4}, {28, 2, 63}, {27, 3, 63}, {24, A, A}});
    for (uint8_t p = 0; p < 6; ++p) {
        const uint8_t bit = static_cast<uint8_t>(1u << p);
        l.push_back({kPersonKeys[p], 2, bit});
        l.push_back({kPersonKeys[p], 3, bit});
    }
    Add(l, {{2, 2, 7}, {2, 3, 7}, {1, 2, 56}, {1, 3, 56}, {42, 3, 63}});
    return Ended(l);
}

// Case and gender keys that every word of the part of speech carries.
void AddAlways(List& l, std::initializer_list<uint8_t> keys) {
    for (uint8_t key : keys) l.push_back({key, A, A});
}

List EnglishAdjective() {
    List l;
    Add(l, {{34, 1, 1}, {35, 1, 2}, {36, 1, 4}});
    AddAlways(l, {2, 1, 38, 39, 0, 4, 5, 6});
    return Ended(l);
}

List EnglishAdverb() {
    List l;
    Add(l, {{34, 1, 1}, {35, 1, 2}, {36, 1, 4}});  // (given)
    return Ended(l);
}

// Demonstratives and articles.
List EnglishDeterminer() {
    List l;
    Add(l, {{2, 1, 5}, {1, 1, 10}});
    AddAlways(l, {38, 39, 0, 4, 5});
    return Ended(l);
}

// The case of the form (subject, object, possessive, reflexive) in byte
// 1, person and number in byte 2.
List EnglishPersonalPronoun() {
    List l;
    Add(l, {{8, 1, 1}, {9, 1, 2}, {10, 1, 4}, {13, 1, 8}});
    AddPersons(l, 2);
    AddAlways(l, {0, 4, 5, 6, 38, 39});
    return Ended(l);
}

List EnglishQuantifier() {
    List l;
    Add(l, {{2, 1, 5}, {1, 1, 10}});
    AddAlways(l, {38, 39, 0, 4, 5, 6});
    return Ended(l);
}

// Romance ------------------------------------------------------------------

// Number and gender in bytes 1 and 2, and the third persons they agree
// with; the first six rows are the given start of the noun list.
void AddRomanceNominal(List& l) {
    Add(l, {{2, 1, 3},
            {2, 2, 3},
            {1, 1, 12},
            {1, 2, 12},
            {38, 1, 5},
            {39, 1, 10},
            {38, 2, 5},
            {39, 2, 10},
            {16, 1, 3},
            {19, 1, 12}});
}

List RomanceNoun() {
    List l;
    AddRomanceNominal(l);
    Add(l, {{16, 2, 3}, {19, 2, 12}});
    AddAlways(l, {0, 4, 5, 6});
    return Ended(l);
}

// Bit 16 of byte 1 is the fifth form (masculine singular).
List RomanceAdjective() {
    List l;
    Add(l, {{2, 1, 19},
            {2, 2, 3},
            {1, 1, 12},
            {1, 2, 12},
            {38, 1, 21},
            {39, 1, 10},
            {38, 2, 5},
            {39, 2, 10}});
    AddAlways(l, {35, 36, 0, 4, 5, 6});
    Add(l, {{16, 1, 19}, {19, 1, 12}});
    return Ended(l);
}

List RomanceArticle() {
    List l;
    AddRomanceNominal(l);
    AddAlways(l, {0, 4, 5, 6, 43});
    return Ended(l);
}

List RomancePersonalPronoun() {
    List l;
    Add(l, {{2, 1, 3}, {1, 1, 12}, {38, 1, 5}, {39, 1, 10}});
    AddPersons(l, 2);
    Add(l, {{0, 3, 1},
            {4, 3, 2},
            {5, 3, 4},
            {6, 3, 8},
            {14, 1, 3},
            {15, 1, 3},
            {17, 1, 12},
            {18, 1, 12}});
    return Ended(l);
}

List RomanceQuantifier() {
    List l;
    AddRomanceNominal(l);
    AddAlways(l, {0});
    return Ended(l);
}

// The verb rows every Romance language shares: byte 1 the non-finite
// forms (the participle's gender and number among them), bytes 2-9
// present, preterite (simple past), imperfect, future, conditional,
// present subjunctive, past subjunctive, imperative.
void AddRomanceVerbCore(List& l) {
    Add(l, {{22, 1, 1},
            {20, 1, 30},
            {23, 1, 32},
            {38, 1, 10},
            {39, 1, 20},
            {63, 1, 6},
            {60, 1, 24},
            {28, 2, 63},
            {27, 3, 63},
            {26, 4, 63},
            {24, 5, 63},
            {25, 6, 63},
            {30, 7, 63},
            {31, 8, 63},
            {29, 9, 63}});
    for (uint8_t t = 2; t <= 9; ++t) AddPersons(l, t);
}

List SpanishVerb() {
    List l;
    AddRomanceVerbCore(l);
    // Category 10 the future subjunctive, 11 the participle as an adjective.
    AddPersons(l, 10);
    Add(l, {{67, 10, 63}, {20, 11, 15}});
    return Ended(l);
}

List FrenchVerb() {
    List l;
    AddRomanceVerbCore(l);
    // Category 10: the past participle by gender and number.
    Add(l, {{20, 10, 15}, {69, 1, 1}});
    return Ended(l);
}

List ItalianVerb() {
    List l;
    AddRomanceVerbCore(l);
    // Category 10: the present participle by gender and number.
    Add(l, {{69, 10, 15}});
    return Ended(l);
}

List PortugueseVerb() {
    List l;
    AddRomanceVerbCore(l);
    // Categories 10-12: pluperfect, future subjunctive, personal
    // infinitive; 13 the past participle by gender and number.
    for (uint8_t t = 10; t <= 12; ++t) AddPersons(l, t);
    Add(l, {{66, 10, 63}, {67, 11, 63}, {68, 12, 63}, {20, 13, 15}});
    return Ended(l);
}

// German -------------------------------------------------------------------

// Keys 44-59: {masculine, feminine, neuter, plural} x {nominative,
// accusative, dative, genitive}.
constexpr uint8_t kCaseBits[] = {1, 2, 4, 8};
constexpr uint8_t kCaseKeys[] = {0, 4, 5, 6};

// One byte per gender-or-plural group, repeated `blocks` times (every four
// bytes one strength or degree).
void AddGermanGroups(List& l, uint8_t blocks) {
    for (uint8_t g = 0; g < 4; ++g) {
        for (uint8_t c = 0; c < 4; ++c) {
            const uint8_t key = static_cast<uint8_t>(44 + 4 * g + c);
            for (uint8_t b = 0; b < blocks; ++b) {
                l.push_back({key, static_cast<uint8_t>(1 + g + 4 * b), kCaseBits[c]});
            }
        }
    }
    for (uint8_t c = 0; c < 4; ++c)
        l.push_back({kCaseKeys[c], kInflFeatureEveryByte, kCaseBits[c]});
    for (uint8_t b = 0; b < blocks; ++b) {
        const uint8_t base = static_cast<uint8_t>(4 * b);
        Add(l, {{2, static_cast<uint8_t>(base + 1), 15},
                {2, static_cast<uint8_t>(base + 2), 15},
                {2, static_cast<uint8_t>(base + 3), 15},
                {1, static_cast<uint8_t>(base + 4), 15},
                {38, static_cast<uint8_t>(base + 1), 15},
                {39, static_cast<uint8_t>(base + 2), 15},
                {43, static_cast<uint8_t>(base + 3), 15}});
    }
}

List GermanNoun() {
    List l;
    // Bytes 1-6: masculine, masculine plural, feminine, feminine plural,
    // neuter, neuter plural; bit 16 is a genitive, bit 32 a dative.
    constexpr uint8_t kCaseMasks[] = {1, 2, 36, 24};
    for (uint8_t c = 0; c < 4; ++c) {
        l.push_back({static_cast<uint8_t>(44 + c), 1, kCaseMasks[c]});
        l.push_back({static_cast<uint8_t>(48 + c), 3, kCaseMasks[c]});
        l.push_back({static_cast<uint8_t>(52 + c), 5, kCaseMasks[c]});
        for (uint8_t b : {2, 4, 6}) l.push_back({static_cast<uint8_t>(56 + c), b, kCaseMasks[c]});
        l.push_back({kCaseKeys[c], kInflFeatureEveryByte, kCaseMasks[c]});
    }
    Add(l, {{2, 1, 63},
            {2, 3, 63},
            {2, 5, 63},
            {1, 2, 63},
            {1, 4, 63},
            {1, 6, 63},
            {38, 1, 63},
            {38, 2, 63},
            {39, 3, 63},
            {39, 4, 63},
            {43, 5, 63},
            {43, 6, 63}});
    return Ended(l);
}

List GermanGrouped(uint8_t blocks) {
    List l;
    AddGermanGroups(l, blocks);
    return Ended(l);
}

List GermanAdjective() {
    List l;
    AddGermanGroups(l, 6);
    // Bytes 9-16 the comparative, 17-24 the superlative; of those two the
    // undeclined form (bit 16, "größer" after "sein") tells its degree too.
    for (uint8_t b = 1; b <= 8; ++b) {
        l.push_back({34, b, 15});
        l.push_back({35, static_cast<uint8_t>(b + 8), 31});
        l.push_back({36, static_cast<uint8_t>(b + 16), 31});
    }
    return Ended(l);
}

List GermanAdverb() {
    List l;
    Add(l, {{34, 1, 1}, {35, 1, 2}, {36, 1, 4}});
    return Ended(l);
}

List GermanVerb() {
    List l;
    // Bytes 2-8: present, first and second subjunctive, past, imperative,
    // and the two forms the verb group asks for by form codes 15 and 14.
    Add(l, {{23, 1, 1},
            {20, 1, 2},
            {22, 1, 4},
            {70, 1, 2},
            {69, 1, 4},
            {28, 2, 63},
            {30, 3, 63},
            {31, 4, 63},
            {42, 5, 63},
            {26, 5, 63},
            {29, 6, 63}});
    for (uint8_t t = 2; t <= 8; ++t) AddPersons(l, t);
    return Ended(l);
}

List GermanPersonalPronoun() {
    List l;
    Add(l, {{0, 1, 1}, {4, 1, 2}, {5, 1, 4}, {6, 1, 8}});
    return Ended(l);
}

struct Lists {
    List english[kInflFeaturePosCount];
    List romanceShared[kInflFeaturePosCount];
    List spanishVerb, frenchVerb, italianVerb, portugueseVerb;
    List german[kInflFeaturePosCount];
    CInflFeatureTable tables[7];
};

const CInflFeatureRule* Ptr(const List& list) {
    return list.empty() ? nullptr : list.data();
}

Lists* BuildLists() {
    static Lists lists;
    List* e = lists.english;
    e[1] = EnglishNoun();
    e[3] = EnglishVerb();
    e[4] = EnglishAdjective();
    e[5] = EnglishAdverb();
    e[8] = EnglishDeterminer();
    e[9] = EnglishDeterminer();
    e[14] = EnglishPersonalPronoun();
    e[20] = EnglishQuantifier();
    List* r = lists.romanceShared;
    r[1] = RomanceNoun();
    r[4] = RomanceAdjective();
    r[9] = RomanceArticle();
    // Demonstratives share the articles' rules, so that their described
    // features (number and gender) can be found.
    r[8] = r[9];
    r[14] = RomancePersonalPronoun();
    r[20] = RomanceQuantifier();
    lists.spanishVerb = SpanishVerb();
    lists.frenchVerb = FrenchVerb();
    lists.italianVerb = ItalianVerb();
    lists.portugueseVerb = PortugueseVerb();
    List* g = lists.german;
    g[1] = GermanNoun();
    for (uint8_t pos : {2, 8, 9, 10, 12}) g[pos] = GermanGrouped(1);
    g[3] = GermanVerb();
    g[4] = GermanAdjective();
    g[5] = GermanAdverb();
    g[14] = GermanPersonalPronoun();
    g[20] = GermanGrouped(2);

    // Tables by language code - 1000; the last is the default table.
    const List* verbs[] = {nullptr,           &lists.spanishVerb, nullptr,
                           &lists.frenchVerb, &lists.italianVerb, &lists.portugueseVerb};
    for (int32_t i = 0; i < 7; ++i) {
        CInflFeatureTable& t = lists.tables[i];
        t.language = i < 6 ? 1000 + i : 999;
        for (uint32_t pos = 0; pos < kInflFeaturePosCount; ++pos) {
            const List* list = nullptr;
            if (i == 0)
                list = &e[pos];
            else if (i == 2)
                list = &g[pos];
            else if (i < 6)
                list = pos == 3 ? verbs[i] : &r[pos];
            t.posRules[pos] = list ? Ptr(*list) : nullptr;
        }
    }
    return &lists;
}

}  // namespace

const CInflFeatureTable& GetInflectionFeatureTable(int32_t language) {
    static const Lists* lists = BuildLists();
    const int32_t i = language >= 1000 && language <= 1005 ? language - 1000 : 6;
    return lists->tables[i];
}

}  // namespace MTBase
