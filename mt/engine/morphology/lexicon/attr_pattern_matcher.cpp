/*
 * Finds a morphology code for a word by testing its endings against the pattern records of a
 * morphology table. FillNounAttributes drives this over a set of dictionary lines: it settles a
 * noun's gender first, then asks ClassifyWord for the code, which passes each record to the
 * ending, gender or shape test its text calls for. The records are read in place, so the table
 * body must outlive their use; without a table every word is unclassified.
 */
#include "mt/engine/morphology/lexicon/attr_pattern_matcher.h"

#include <algorithm>
#include <cstring>

#include "mt/engine/morphology/lexicon/word_tables.h"
#include "mt/libraries/objectstate/char_tables.h"
#include "mt/libraries/objectstate/language_codes.h"

namespace MTBase {
namespace {

// The blank row ends the scan in MatchGenderMarkers, so new rows belong above it.
constexpr GenderMarkerRow kGenderMarkers[] = {
    {'M', 1, kAttrMasculine},
    {'F', 1, kAttrFeminine},
    {'N', 1, kAttrNeuter},
    {'Y', 1, kAttrBothGenders},
    {' ', 0, 0},
};

constexpr uint32_t kLongestEnding = 13;
constexpr uint32_t kPatternTextMax = 11;
constexpr uint8_t kNoun = 1;

// The search goes by length, not to a terminator, so a zero byte is found only when the set itself
// holds one.
bool InSet(const CStrDyn& set, char c) {
    const char* text = set.GetText();
    return std::memchr(text, c, set.GetLength()) != nullptr;
}

// The lower-case form of the character's base letter.
char ClassLetter(char c) {
    const uint8_t base = DynCharTables::CharInfoTable[static_cast<uint8_t>(c)].baseLetter;
    return static_cast<char>(DynCharTables::LowerCaseTable[base]);
}

// C and K are complements of a set, so they also accept digits, hyphens and other characters
// outside it; a shape letter not listed here stands for itself.
bool ShapeFits(char shape, char c) {
    switch (shape) {
        case 'C':
            return !InSet(ShapeVowelSet(), c);
        case 'V':
            return InSet(ShapeVowelSet(), c);
        case 'K':
            return !InSet(ShapeNonClosingSet(), c);
        case 'L':
            return InSet(ShapeOpenVowelSet(), c);
        default:
            return shape == c;
    }
}

CStrDyn Ending(const CStrDyn& word, uint32_t k) {
    const uint32_t n = word.GetLength();
    if (k >= n) return word;
    return CStrDyn(word.GetText() + (n - k), k);
}

}  // namespace

std::span<const GenderMarkerRow> GenderMarkerTable() {
    return kGenderMarkers;
}

// The shared copy is stored before its body is borrowed, because records_ points into that body
// and table_ is what keeps it alive.
void CAttrPatternMatcher::SetMorphTable(const CMorphTable& table) {
    table_ = table;
    BorrowTable(table_.GetBody());
}

void CAttrPatternMatcher::BorrowTable(const CMorphTableRep* body) {
    records_ = body != nullptr ? body->GetAttrPatternRecords() : nullptr;
    count_ = records_ != nullptr ? body->GetAttrPatternCount() : 0;
    language_ = body != nullptr ? body->GetLanguage() : 999;
}

const AttrPatternRecord* CAttrPatternMatcher::RecordAt(uint32_t i) const {
    return reinterpret_cast<const AttrPatternRecord*>(records_ + i * kMorphAttrPatternSize);
}

uint8_t CAttrPatternMatcher::ClassifyWord(const CStrDyn& word, uint8_t selector,
                                          const CDictAttrSet& attrs) const {
    const uint32_t length = word.GetLength();
    const uint32_t longest = std::min(length, kLongestEnding);
    // Longer endings are tried first, so mano meets a four-letter record before a one-letter one.
    // An empty word skips the loop and gets kNoMorphCode.
    for (uint32_t k = longest; k >= 1; --k) {
        const CStrDyn ending = Ending(word, k);
        for (uint32_t r = 0; r < count_; ++r) {
            const AttrPatternRecord& rec = *RecordAt(r);
            // A damaged record matches nothing.
            if (rec.textLength > kPatternTextMax || rec.endingLength < 1 ||
                rec.endingLength > kLongestEnding) {
                continue;
            }
            // Shape records ignore their ending length and are tested in the very first pass. One
            // that fits therefore wins over any record for a shorter ending, wherever that stands
            // in the table.
            const bool shapeTest = rec.textLength != 0 && rec.text[0] == '>';
            if (rec.selector != selector || (rec.endingLength != k && !shapeTest)) continue;
            CStrDyn pattern(rec.text, rec.textLength);
            if (shapeTest) {
                if (pattern.Compare(">1", kStrDynExact) == kStrDynEqual) {
                    if (MatchSyllablePattern(word)) return rec.result;
                } else if (pattern.Compare(">2S", kStrDynExact) == kStrDynEqual) {
                    if (CountVowelClosings(word) >= 2) return rec.result;
                }
                continue;
            }
            const char* colon =
                static_cast<const char*>(std::memchr(rec.text, ':', rec.textLength));
            if (colon != nullptr) {
                if (!MatchGenderMarkers(selector, attrs, pattern)) continue;
                // Only the text after the colon goes on to the ending test: for F:-a the rest
                // starts at 2 and leaves -a.
                const uint32_t rest = static_cast<uint32_t>(colon - rec.text) + 1;
                pattern = CStrDyn(rec.text + rest, rec.textLength - rest);
            }
            // The ending handed on has just endingLength characters, so without this test !mano
            // would also fit the last four letters of hermano.
            if (pattern.GetCharAt(0) == '!' && length != rec.endingLength) continue;
            if (MatchEndingPattern(ending, pattern)) return rec.result;
        }
    }
    return kNoMorphCode;
}

// Compares from left to right after the lead character: for -@v@cs and ans, a is tested as a
// vowel, n as a consonant and s literally. Characters of the ending left over mean no match, while
// pattern text left over matters only after an exclamation mark.
bool CAttrPatternMatcher::MatchEndingPattern(const CStrDyn& ending, const CStrDyn& pattern) {
    const uint32_t plen = pattern.GetLength();
    if (plen == 0) return false;
    const char lead = pattern.GetCharAt(0);
    if (lead != '-' && lead != '=' && lead != '!') return false;
    const uint32_t elen = ending.GetLength();
    uint32_t i = 0;
    uint32_t j = 1;
    bool ok = true;
    while (ok && i < elen && j < plen) {
        const char c = ending.GetCharAt(i);
        if (pattern.GetCharAt(j) == '@') {
            ++j;
            const char letter = ClassLetter(c);
            if (j < plen) {
                switch (pattern.GetCharAt(j)) {
                    case 'c':
                        ok = InSet(ConsonantLetterSet(), letter);
                        break;
                    case 'v':
                        ok = InSet(VowelLetterSet(), letter);
                        break;
                    case 'l':
                        ok = true;
                        break;
                    // An unknown class letter accepts the character, since ok is still true here.
                    default:
                        break;
                }
            }
        } else {
            ok = c == pattern.GetCharAt(j);
        }
        ++i;
        ++j;
    }
    // A whole word is matched to the pattern's end.
    return ok && i >= elen && (lead != '!' || j >= plen);
}

bool CAttrPatternMatcher::MatchSyllablePattern(const CStrDyn& word) const {
    const uint8_t flag = language_ == kEnglish ? 1 : 0;
    const uint32_t n = word.GetLength();
    for (const CWordShapeRow& row : WordShapeRows()) {
        // A row with an empty pattern ends the shape table.
        if (row.pattern.GetLength() == 0) break;
        if (row.flag != flag || row.pattern.GetLength() != n) continue;
        uint32_t i = 0;
        while (i < n && ShapeFits(row.pattern.GetCharAt(i), word.GetCharAt(i))) ++i;
        if (i == n) return true;
    }
    return false;
}

bool CAttrPatternMatcher::MatchGenderMarkers(uint8_t selector, const CDictAttrSet& attrs,
                                             const CStrDyn& pattern) {
    const char* text = pattern.GetText();
    const uint32_t n = pattern.GetLength();
    // A pattern without a colon sets no gender condition, so it passes.
    if (std::memchr(text, ':', n) == nullptr) return true;
    const uint32_t bits = attrs.GetBits32();
    for (const GenderMarkerRow& row : kGenderMarkers) {
        if (row.marker == ' ') break;
        if (row.selector != selector || std::memchr(text, row.marker, n) == nullptr) continue;
        // One fitting marker is enough, but all bits of its row must be set.
        if ((bits & row.bits) == row.bits) return true;
    }
    return false;
}

uint32_t CAttrPatternMatcher::CountVowelClosings(const CStrDyn& word) {
    return CountVowelClosingsOf(word);
}

void CAttrPatternMatcher::GuessSpanishGender(CDictionaryDataVirtual& data, uint32_t line,
                                             int32_t language) {
    const CStrDyn headword = data.GetLineHeadword(line);
    const char last = headword.CharFromEnd(0);
    // For languages other than Spanish the guess is always masculine, whatever the ending. The
    // gender bit is added to the bits the line already has.
    const bool feminine = language == kSpanish && headword.GetLength() != 0 &&
                          (last == 'n' || last == 'a' || last == 'd');
    const uint32_t bits = data.GetLineAttrSet(line).GetBits32();
    data.SetLineAttrSet(
        line, CDictAttrSet::ConstructFromBits(bits | (feminine ? kAttrFeminine : kAttrMasculine)));
}

bool CAttrPatternMatcher::FillNounAttributes(CDictionaryDataVirtual& data) const {
    const int32_t language = data.GetSourceLanguage();
    const uint32_t count = data.GetLineCount();
    for (uint32_t i = 0; i < count; ++i) {
        if (data.LineHasPhrase(i)) continue;
        const uint8_t pos = data.GetLinePos(i, false);
        // The gender comes before the code because ClassifyWord is given the attributes: casa
        // first becomes feminine and can then fit F:-a.
        if (pos == kNoun && language != kEnglish) {
            const uint32_t bits = data.GetLineAttrSet(i).GetBits32();
            if ((bits & (kAttrMasculine | kAttrFeminine | kAttrBothGenders | kAttrNeuter)) == 0) {
                if ((bits & kAttrMasculineDefault) != 0) {
                    data.SetLineAttrSet(i, CDictAttrSet::ConstructFromBits(bits | kAttrMasculine));
                } else {
                    GuessSpanishGender(data, i, language);
                }
            }
        }
        if (data.GetLineMorphCode(i) != 0) continue;
        // Lines are completed in order, so the line before may have got its code in this same run.
        // That includes 0xFF: libro after an unclassified ciudad takes 0xFF too, although libro
        // alone would fit -o.
        if (i > 0 && data.GetLinePos(i - 1, false) == pos && data.GetLineMorphCode(i - 1) != 0) {
            data.SetLineMorphCode(i, data.GetLineMorphCode(i - 1));
        } else {
            data.SetLineMorphCode(
                i, ClassifyWord(data.GetLineHeadword(i), pos, data.GetLineAttrSet(i)));
        }
    }
    return true;
}

}  // namespace MTBase
