// CLexiconRep::SelectLinesBySpelling: keeps the looked-up lines whose forms
// fit the exact spelling of the word (its letter case and accents), in
// order of preference, analysis by analysis.
#include <algorithm>
#include <array>

#include "mt/engine/morphology/lexicon/lexicon.h"
#include "mt/engine/morphology/lexicon/lexicon_utils.h"
#include "mt/engine/morphology/lexicon/word_shape.h"
#include "mt/libraries/objectstate/language_codes.h"

namespace MTBase {
namespace {

// The part-of-speech codes for the lines that German capitalised words may take although their
// text is lower-case.
constexpr uint8_t kVerb = 3;
constexpr uint8_t kAdjective = 4;
constexpr uint8_t kNoFeature = 0xFF;
constexpr uint8_t kTaken = 1;

// Ranks for {capitalised, other, lower-case} forms.
using Ranks = std::array<uint8_t, 3>;

// Indexed by 32 L + 16 M + 8 C + 4 (flag clear) + (3 - word class), where
// L, M, C say whether lower-case, other and capitalised forms occur.
using RankTable = std::array<Ranks, 64>;

// Spreads the six columns of each row over groups of four table entries, so that an index can be
// summed from fixed weights. The fourth entry of a group belongs to no word class and stays zero.
// Rank 0 refuses a form; 1 is taken before 2, and 2 before 3.
constexpr RankTable BuildRankTable(bool german) {
    // Per {L, M, C}: {flag set: capitalised, other, lower word; flag clear: the same}.
    constexpr Ranks kRows[8][6] = {
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},  // - - -
        {{1, 0, 0}, {1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 0, 0}},  // - - C
        {{0, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 0}},  // - M -
        {{1, 0, 0}, {2, 1, 0}, {0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {0, 0, 0}},  // - M C
        {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}},  // L - -
        {{1, 0, 2}, {2, 0, 1}, {0, 0, 1}, {1, 0, 0}, {2, 0, 1}, {0, 0, 1}},  // L - C
        {{0, 0, 1}, {0, 1, 2}, {0, 0, 1}, {0, 0, 1}, {0, 1, 2}, {0, 0, 1}},  // L M -
        {{1, 0, 2}, {3, 1, 2}, {0, 0, 1}, {1, 0, 0}, {3, 1, 2}, {0, 0, 1}},  // L M C
    };
    RankTable table{};
    for (int row = 0; row < 8; ++row) {
        for (int clear = 0; clear < 2; ++clear) {
            for (int w = 0; w < 3; ++w) {  // w = 3 - word class
                Ranks r = kRows[row][clear * 3 + w];
                // A lower-case German word also takes capitalised forms.
                if (german && w == 2 && (row == 1 || row == 3))
                    r = row == 1 ? Ranks{1, 0, 0} : Ranks{1, 2, 0};
                table[static_cast<size_t>(row * 8 + clear * 4 + w)] = r;
            }
        }
    }
    return table;
}

constexpr RankTable kRanks = BuildRankTable(false);
constexpr RankTable kGermanRanks = BuildRankTable(true);

uint8_t RankOf(const Ranks& ranks, uint8_t caseClass) {
    switch (caseClass) {
        case kCaseCapitalised:
            return ranks[0];
        case kCaseOther:
            return ranks[1];
        default:
            return ranks[2];
    }
}

// An absent attribute gives an empty text, so IsAdjectiveNotNoun also accepts an adjective that
// has no TPofS.
CStrDyn AttrValueText(const CDictLine& line, const char* name) {
    const CDictAttrList names = line.GetAttrNames();
    if (!names.Contains(name)) return CStrDyn();
    return names.GetValue(name).ToStrDyn();
}

bool IsAdjectiveNotNoun(const CDictLine& line) {
    return line.GetPartOfSpeech() == kAdjective && !SameText(AttrValueText(line, "TPofS"), "Noun");
}

// The text a line or form offers: the line's second text when set.
CStrDyn OfferedText(const CDictLine& line, const CStrDyn& own) {
    const CStrDyn second = line.GetSecondText();
    return second.GetLength() != 0 ? second : own;
}

}  // namespace

// Each analysis, or the whole line list when there are none, is walked three times: to see which
// case classes occur and pick the ranks, to see whether exact accents occur, and to copy the
// accepted lines into a result that replaces data at the end. The shape tests compare accents,
// length and case but not letters, so the lines must already have been looked up for this word.
// With analyses, word is left holding the last span handled.
bool CLexiconRep::SelectLinesBySpelling(bool sentenceStart, CStrDynLang& word, CLexiconData& data) {
    const bool german = language_ == kGerman;
    const RankTable& table = german ? kGermanRanks : kRanks;
    CLexiconData result(language_, otherLanguage_);
    result.SetLookupKey(data.GetLookupKey());
    result.SetOriginalText(data.GetOriginalText());

    const bool withAnalyses = data.HasAnalyses();
    const uint32_t passes = withAnalyses ? data.GetAnalysisCount() : 1;
    // Analysis positions count from the start of the whole word, while word itself is overwritten
    // with one span after another.
    const CStrDynLang asWritten = word;
    const uint32_t lineCount = data.GetLineCount();
    bool hasHyphen = false;
    for (uint32_t i = 0; i < asWritten.GetLength(); ++i) hasHyphen |= asWritten.GetCharAt(i) == '-';
    uint32_t analysisStart = 0;
    uint8_t firstClass = kCaseLower;
    // Carries over from line to line: a phrase line gets the last accepted text, or the word as
    // written when nothing was accepted before it.
    CStrDyn matched = asWritten;

    for (uint32_t a = 0; a < passes; ++a) {
        uint32_t first = 0;
        uint32_t count = lineCount;
        CDictAnalysis record;
        if (withAnalyses) {
            // A record is checked against the word and the lines before use:
            // what lies outside them is left out.
            record = data.GetAnalysis(a);
            const uint32_t length = asWritten.GetLength();
            // The start is clamped first so that length - start cannot drop below zero. For "xab",
            // the values 7 and 9 become start 3 and span 0, an empty text.
            const uint32_t start =
                static_cast<uint32_t>(std::clamp<int64_t>(record.values[0], 0, length));
            const uint32_t span =
                static_cast<uint32_t>(std::clamp<int64_t>(record.values[1], 0, length - start));
            word.SetText(CStrDyn(asWritten.GetText() + start, span));
            first = static_cast<uint32_t>(std::clamp<int64_t>(record.values[4], 0, lineCount));
            count =
                static_cast<uint32_t>(std::clamp<int64_t>(record.values[5], 0, lineCount - first));
        }
        const CWordShape wordShape = CopyWordShape(word, language_);
        if (a == 0) firstClass = wordShape.caseClass;
        // German parts are all judged by the case of the first: if "Haustier" is split, "tier"
        // counts as capitalised like "Haus".
        const uint8_t wordClass = german ? firstClass : wordShape.caseClass;
        const bool capitalisedWord = wordClass == kCaseCapitalised;

        // Visits the items of a line: its forms with a feature, or the
        // line itself.
        const auto forEachItem = [&](uint32_t i, auto&& visit) {
            CDictLine& line = data.GetLineRef(i);
            const CArrayDyn<CInflForm>& forms = line.RefInflForms();
            if (forms.GetSize() != 0) {
                for (uint32_t f = 0; f < forms.GetSize(); ++f) {
                    // A line whose forms all lack a feature offers nothing here; its headword does
                    // not stand in for them.
                    if (forms.GetAt(f).code1 != kNoFeature)
                        visit(OfferedText(line, forms.GetAt(f).form));
                }
            } else {
                visit(OfferedText(line, line.GetHeadword()));
            }
        };

        bool lower = false, other = false, capital = false;
        for (uint32_t i = first; i < first + count; ++i) {
            if (data.LineHasPhrase(i)) continue;
            forEachItem(i, [&](const CStrDyn& text) {
                switch (CopyWordShape(text, language_).caseClass) {
                    case kCaseLower:
                        lower = true;
                        break;
                    case kCaseOther:
                        other = true;
                        break;
                    default:
                        capital = true;
                        break;
                }
            });
        }
        // "Bill" in mid-sentence with the lines "bill" and "Bill" gives 32 + 8 + 4 + 0 = 44 and
        // ranks {1, 0, 0}, so only "Bill" stays. At a sentence start, index 40 gives {1, 0, 2} and
        // "bill" follows it.
        const uint32_t index =
            32 * lower + 16 * other + 8 * capital + 4 * !sentenceStart + (3 - wordClass);
        Ranks ranks = table[index];
        // In a capitalised German compound without a hyphen, the parts before the last may also
        // use lower-case forms, after the capitalised ones if the table refused them: {1, 0, 0}
        // becomes {1, 0, 2}. The last part refuses them whatever the table says.
        if (german && withAnalyses && !hasHyphen && firstClass == kCaseCapitalised) {
            if (ranks[2] == 0 && a + 1 != passes) {
                ranks[2] = static_cast<uint8_t>(ranks[0] + 1);
            } else if (a + 1 == passes) {
                ranks[2] = 0;
            }
        }

        bool exact = false, compatible = false;
        for (uint32_t i = first; i < first + count; ++i) {
            if (data.LineHasPhrase(i)) continue;
            forEachItem(i, [&](const CStrDyn& text) {
                const CWordShape s = CopyWordShape(text, language_);
                // A form of a refused case must not set exact, or it would switch off the loose
                // match for forms that can be taken.
                if (RankOf(ranks, s.caseClass) == 0) return;
                if (SameText(s.pattern, wordShape.pattern)) {
                    exact = true;
                } else if (AccentShapeCovers(s.pattern, wordShape.pattern)) {
                    compatible = true;
                }
            });
        }
        // Each mode names the pass in which its test applies; 0 turns the test off, since passes
        // run from 1 to 2. An exact match drops forms with extra accents, except that a
        // capitalised word may have lost its first one: for "Ecole" at a sentence start, "ecole"
        // comes in pass 1 and "école" in pass 2.
        const int exactMode = exact ? 1 : 0;
        const int looseMode = exact ? 0 : 1;
        const int capitalMode = exact ? (compatible && capitalisedWord ? 2 : 0) : 1;

        const auto accepted = [&](const CWordShape& s, int pass) {
            return (SameText(s.pattern, wordShape.pattern) && exactMode == pass) ||
                   (capitalisedWord &&
                    AccentShapeDiffersInFirstOnly(s.pattern, wordShape.pattern) &&
                    capitalMode == pass) ||
                   (AccentShapeCovers(s.pattern, wordShape.pattern) && looseMode == pass);
        };
        // The German nominalised adjective: a capitalised word takes an
        // adjective line through the analysis's noun reading of it.
        const auto nominalised = [&](const CDictLine& line, CStrDyn& text, uint8_t& cls) {
            // The caller computes the shape before this call, so accents are still tested on the
            // adjective's own text, while the noun's text becomes the word of the taken line.
            // Without a noun line the form stays refused.
            if (!german || cls != kCaseLower || !IsAdjectiveNotNoun(line) || ranks[2] != 0 ||
                !capitalisedWord) {
                return;
            }
            for (uint32_t k = first; k < first + count; ++k) {
                const CDictLine& noun = data.GetLineRef(k);
                if (noun.GetPartOfSpeech() == kAdjective &&
                    SameText(AttrValueText(noun, "TPofS"), "Noun")) {
                    text = OfferedText(noun, noun.GetHeadword());
                    cls = kCaseCapitalised;
                    return;
                }
            }
        };

        const uint32_t added0 = result.GetLineCount();
        // The word is set first so that the copy carries it. The flag stays on data's line, so a
        // line within the ranges of two analyses goes only to the first that takes it.
        const auto take = [&](uint32_t i) {
            data.SetLineWord(i, matched);
            result.CopyLineFrom(result.GetLineCount(), data, i);
            data.SetLineFlag(i, kTaken);
        };
        // The nesting fixes the order of the result: pass, then rank, then original line order.
        for (int pass = 1; pass <= 2; ++pass) {
            for (uint8_t rank = 1; rank <= 3; ++rank) {
                for (uint32_t i = first; i < first + count; ++i) {
                    if (data.GetLineFlag(i) == kTaken) continue;
                    // Without analyses a phrase line needs no spelling test: it is taken in the
                    // first walk, among the lines of rank 1.
                    if (!withAnalyses && data.LineHasPhrase(i)) {
                        take(i);
                        continue;
                    }
                    CDictLine& line = data.GetLineRef(i);
                    const CArrayDyn<CInflForm> forms = line.RefInflForms();
                    if (forms.GetSize() != 0) {
                        bool lineAccepted = false;
                        CInflectionMap map = data.GetLineFeatureMap(i);
                        for (uint32_t f = 0; f < forms.GetSize(); ++f) {
                            const CInflForm& form = forms.GetAt(f);
                            CStrDyn text = OfferedText(data.GetLineRef(i), form.form);
                            const CWordShape s = CopyWordShape(text, language_);
                            uint8_t cls = s.caseClass;
                            nominalised(data.GetLineRef(i), text, cls);
                            if (RankOf(ranks, cls) != rank || !accepted(s, pass)) continue;
                            // Value code2 uses bit code2 - 1, so 3 sets 0x04 and a value above 8
                            // would not fit the byte. A form outside these limits can still get
                            // its line taken.
                            if (form.code1 != kNoFeature && form.code2 >= 1 && form.code2 <= 8 &&
                                form.code1 < map.GetCellCount()) {
                                map.SetAt(form.code1,
                                          static_cast<uint8_t>(map.GetAt(form.code1) |
                                                               (1u << (form.code2 - 1))));
                            }
                            lineAccepted = true;
                            matched = text;
                        }
                        if (lineAccepted) {
                            // The map must be stored before take, which copies the line as it
                            // stands.
                            data.SetLineFeatureMap(i, map);
                            take(i);
                        }
                        continue;
                    }
                    CStrDyn text = OfferedText(line, line.GetHeadword());
                    if (line.GetAttrNames().Contains("GermanInfinitiveWithS")) text.AppendChar('s');
                    const CWordShape s = CopyWordShape(text, language_);
                    uint8_t cls = s.caseClass;
                    // Ranks the verb line as if capitalised: with ranks {1, 0, 0}, the line
                    // "essen" is taken at rank 1 for the noun "Essen".
                    if (german && cls == kCaseLower && line.GetPartOfSpeech() == kVerb &&
                        ranks[2] == 0 && capitalisedWord) {
                        cls = kCaseCapitalised;
                    }
                    nominalised(line, text, cls);
                    if (RankOf(ranks, cls) != rank || !accepted(s, pass)) continue;
                    if (!data.LineHasPhrase(i)) matched = text;
                    take(i);
                }
            }
        }

        if (withAnalyses) {
            uint32_t added = result.GetLineCount() - added0;
            if (added == 0) {
                // One German part without a line discards the whole word, including lines already
                // gathered for earlier parts.
                if (german) {
                    data.RemoveAllLines();
                    return false;
                }
                // Other languages keep the part as a line of its own text, so each analysis ends
                // with at least one line.
                result.AddLine(
                    CDictLine(word, 0, 0xFF, CInflectionMap(), CDictAttrSet(), word, "", ""));
                added = 1;
            }
            // The range now counts in result, where refused lines are gone; the text span in
            // values 0 and 1 stays as it was.
            record.values[4] = static_cast<int32_t>(analysisStart);
            record.values[5] = static_cast<int32_t>(added);
            result.SetAnalysis(a, record);
            analysisStart = result.GetLineCount();
        }
    }
    data = result;
    return data.GetLineCount() != 0;
}

}  // namespace MTBase
