// CLexiconRep::SplitCompound: a German compound the dictionaries lack
// (Haustür, Arbeitszimmer), or a hyphenated compound of another language,
// cut from the left into dictionary words. The parts' lines are gathered
// into the result with one analysis record per part, and line 0 becomes a
// synthetic line for the whole word: the parts' translations joined by "-"
// with a final "*", the grammar of the last part.
//
// Analysis record of a part (eight 32-bit values): offset of the part in
// the word, its length there, offset of its translation in the joined
// translation, that translation's length, index of the part's first line
// in the result, the part's line count, the first-line index again, 0.
#include "mt/engine/morphology/lexicon/compounds.h"

#include <cstdio>
#include <string_view>

#include "mt/engine/dictionary/attributes/attr_set_pos.h"
#include "mt/engine/morphology/lexicon/lexicon.h"
#include "mt/engine/morphology/lexicon/lexicon_utils.h"
#include "mt/engine/morphology/lexicon/word_shape.h"
#include "mt/engine/morphology/lexicon/word_text.h"
#include "mt/libraries/objectstate/char_tables.h"
#include "mt/libraries/objectstate/language_codes.h"

namespace MTBase {
namespace {

constexpr uint8_t kSuffix = 16;

// Tried in this order when the ordinary prefix lookup finds nothing. A two-letter entry stands
// after the longer ones that begin with it, as EI after EIS, or it would win too early. Umlauts
// are spelt out, as in TUER, because the entries are compared with keys.
constexpr const char* kShortParts[] = {
    "AAL", "AAS",  "ABT", "AIR",  "AKT",  "ALT", "ARM",  "ASS", "AST",  "AXT",  "BAR",  "BASS",
    "BAU", "BISS", "BIT", "BOA",  "BOSS", "BOX", "BUG",  "DEO", "DOM",  "DUO",  "DUR",  "EGO",
    "EHE", "EID",  "EIS", "EMU",  "ERZ",  "FAN", "FASS", "FAX", "FIS",  "FOEN", "FUSS", "GAG",
    "GAS", "GAU",  "GEL", "GEN",  "GIG",  "GNU", "GUSS", "HAI", "HASS", "HEU",  "HIT",  "HOF",
    "HUB", "HUF",  "HUT", "JAK",  "JOB",  "JOD", "JUX",  "KAI", "KAP",  "KFZ",  "KID",  "KKW",
    "KLO", "KOT",  "KUH", "KUR",  "KUSS", "LKW", "LOB",  "LOK", "LOS",  "LOT",  "MASS", "MET",
    "MIX", "MOB",  "MOP", "MUSS", "MUT",  "NOT", "NUSS", "OHM", "OHR",  "OEHR", "OMA",  "OMI",
    "OPA", "ORT",  "OST", "PASS", "PIN",  "PKW", "POL",  "POP", "PRO",  "PUB",  "RAD",  "RAP",
    "RAT", "REH",  "REN", "RISS", "ROSS", "ROT", "RUF",  "RUM", "RUN",  "RUSS", "SAU",  "SEE",
    "SET", "SEX",  "SKI", "SOG",  "SUD",  "TAL", "TAU",  "TEE", "TIP",  "TON",  "TOR",  "TUER",
    "UHR", "UHU",  "UKW", "ULK",  "UNI",  "WAL", "WEG",  "WUT", "YEN",  "ZEH",  "ZEN",  "ZOO",
    "EIN", "AUS",  "AUF", "MIT",  "VOR",  "WEG", "AS",   "EI",  "OEL",  "PH",   "PO",   "PS",
    "TV",  "WG",   "AN",  "AB",   "ZU",   "UM",
};
static_assert(std::size(kShortParts) == 150);

// The lower form is compared with the rest as written, so a capitalised Um does not match; the
// upper form is the key for the lookup.
constexpr CCompoundPrefix kPrefixes[] = {{"um", "UM"}, {"un", "UN"}, {"ig", "IG"}, {"ar", "AR"}};

uint8_t Lower(char c) {
    return DynCharTables::LowerCaseTable[static_cast<uint8_t>(c)];
}

bool IsLinkingLetter(char c) {
    const uint8_t l = Lower(c);
    return l == 'e' || l == 's' || l == 'n';
}

// Letters are reduced to their base letter first, so an umlaut counts as a vowel; y does not.
bool HasVowel(std::string_view text) {
    for (char c : text) {
        const uint8_t base =
            DynCharTables::LowerCaseTable[DynCharTables::CharInfoTable[static_cast<uint8_t>(c)]
                                              .baseLetter];
        if (base == 'a' || base == 'e' || base == 'i' || base == 'o' || base == 'u') return true;
    }
    return false;
}

// The process-wide compound log.
struct CompoundLog {
    bool decided = false;
    FILE* file = nullptr;
};

CompoundLog& Log() {
    static CompoundLog log;
    return log;
}

void WriteLog(const CStrDyn& word) {
    CompoundLog& log = Log();
    if (!log.decided) {
        // The choice is made once, at the first word. The file is probed for reading because
        // opening it with a+ would create it: logging is on only if the file already exists.
        log.decided = true;
        if (FILE* probe = std::fopen("CompoundLog.txt", "r")) {
            std::fclose(probe);
            log.file = std::fopen("CompoundLog.txt", "a+");
        }
    }
    if (log.file == nullptr) return;
    std::fputs("\n=========================\n", log.file);
    std::fprintf(log.file, "%s\n", std::string(TextView(word)).c_str());
    std::fflush(log.file);
}

}  // namespace

std::span<const char* const> ShortCompoundParts() {
    return kShortParts;
}

std::span<const CCompoundPrefix> CompoundPrefixes() {
    return kPrefixes;
}

void ResetCompoundLogForTesting() {
    CompoundLog& log = Log();
    if (log.file != nullptr) std::fclose(log.file);
    // A fresh log is undecided again, so the next word probes for the file anew.
    log = CompoundLog();
}

// Applies only to parts whose case class is kCaseOther. Such a part is let through when the word
// begins with its folded upper-case key and a hyphen, as a word starting LKW- does for the part
// LKW.
bool IsBareAcronymPart(const CStrDynLang& part, const CStrDyn& word) {
    if (CopyWordShape(part, part.GetLanguage()).caseClass != kCaseOther) return false;
    CStrDynLang key = part;
    key.Fold();
    key.MakeUpper();
    return !word.StartsWith(StrDynConcat(key, '-'));
}

// For each usable line the second text is preferred, then the first inflected form, then the
// headword. The first of these that begins the rest is returned; failing that, the first non-empty
// text found, and an empty text if there is none.
CStrDyn FindPartSurface(CLexiconData& part, const CStrDyn& rest) {
    CStrDyn firstFound;
    for (uint32_t i = 0; i < part.GetLineCount(); ++i) {
        if (part.GetLineFlag(i) != 0 || part.LineHasPhrase(i)) continue;
        CDictLine& line = part.GetLineRef(i);
        CStrDyn text = line.GetSecondText();
        if (text.GetLength() == 0) text = line.RefInflForms().GetAt(0).form;
        if (text.GetLength() == 0) text = line.GetHeadword();
        if (text.GetLength() == 0) continue;
        if (rest.StartsWith(text)) return text;
        if (firstFound.GetLength() == 0) firstFound = text;
    }
    return firstFound;
}

// Each round finds the part that begins the rest, records it and shortens the rest, until a part
// reaches the end of the word. The first two refusals leave the result untouched; every later one
// leaves it empty. A true result has at least two parts.
bool CLexiconRep::SplitCompound(const CStrDynLang& word, CLexiconData& result) {
    const std::string_view w = TextView(word);
    const bool german = language_ == kGerman;
    if (!german && w.find('-') == std::string_view::npos) return false;
    if (w.ends_with('*')) return false;
    WriteLog(word);
    result.RemoveAllLines();
    if (w.find(' ') != std::string_view::npos) return false;

    const auto fail = [&](const CDictionaryDataVirtual& from) {
        // Only the first error is kept: a status already set is not overwritten.
        if (from.state != 0 && status == 0) status = from.state;
        result.RemoveAllLines();
        return false;
    };
    const auto keyOf = [&](const CStrDyn& text) { return CStrDyn(MakeKey(text)); };
    const auto startsWithKey = [](const CStrDyn& key, const CStrDyn& head) {
        // The length test keeps an empty headword from counting as a match.
        return head.GetLength() != 0 && key.StartsWith(head);
    };

    CStrDyn rest = word;
    CStrDyn joined;
    bool firstPart = true;
    bool dropped = false;
    if (!result.AddLine(CDictLine(word, 0, 0, CInflectionMap(), CDictAttrSet(), "", "", ""))) {
        return fail(result);
    }

    CLexiconData part(language_, otherLanguage_);
    CLexiconData shorter(language_, otherLanguage_);
    // Every repeat has shortened the rest, either by a linking letter or by a non-empty surface,
    // which is what ends the loop.
    for (;;) {
        const CStrDyn restKey = keyOf(rest);
        const std::string_view r = TextView(rest);
        bool last = false;
        part.RemoveAllLines();

        // A known word's lines, cross-references resolved.
        const auto analyse = [&](const CStrDyn& text, CLexiconData& into) {
            return AnalyseKnownWord(MakeKey(text), into) && ResolveCrossReferences(into);
        };
        // A known word whose headword is not written like an acronym.
        const auto knownRest = [&](const CStrDyn& text, CLexiconData& into) {
            if (!analyse(text, into)) return false;
            const CStrDyn head = into.GetFirstHeadword();
            return head.GetLength() != 0 && !IsBareAcronymPart(CStrDynLang(language_, head), word);
        };

        if (german) {
            if (r.size() == 2 && (r[0] == 'E' || r[0] == 'e')) return fail(result);
            // This also refuses an empty rest, as a hyphen at the end of a German word leaves.
            if (r.size() <= 4 && !HasVowel(r)) return fail(result);
            size_t digits = 0;
            while (digits < r.size() && r[digits] >= '0' && r[digits] <= '9') ++digits;
            // A run of digits, with commas or points directly after it, is a part of its own:
            // 20-Zoll gives 20 and then Zoll. It is the last part when nothing follows it.
            if (digits != 0) {
                while (digits < r.size() && (r[digits] == ',' || r[digits] == '.')) ++digits;
                const CStrDyn number = TextOf(r.substr(0, digits));
                part.ResetToWord(number);
                last = digits == r.size();
                if (!IsBareAcronymPart(CStrDynLang(language_, number), word) &&
                    !IsCompoundPartUsable(part, last, firstPart)) {
                    return fail(part);
                }
            } else if (!firstPart && knownRest(rest, part) &&
                       IsCompoundPartUsable(part, SameText(part.GetFirstHeadword(), rest), false)) {
                // The whole rest is a known word, so no prefix is searched: in Haustür, once Haus
                // is cut off, tür is tried whole. The first part is left out of this, since a
                // split needs two.
                last = true;
            } else {
                // The analysis above may have failed through an error and not because the word is
                // unknown, so the status is checked before going on.
                if (status != 0) return fail(part);
                part.RemoveAllLines();
                CStrDyn offered = restKey;
                // compoundBound is kept in the object between calls and limits how much of the key
                // the first part may cover: with a bound of 4, an eight-character key is offered
                // as its first four characters.
                if (firstPart && compoundBound < offered.GetLength()) {
                    offered = offered.Mid(0, compoundBound);
                }
                int32_t matched = 0;
                // False ends the split. A lookup that merely finds nothing gets through with no
                // lines and is handled below.
                if (!LookupPrefixAndResolve(offered, matched, part)) return fail(part);
                CStrDyn head = part.GetLineCount() != 0 ? part.GetLineHeadword(0) : CStrDyn();
                // A lower-case word ending like an inflection may stand for
                // a capitalised one without that ending (a noun).
                if (head.GetLength() > 1 && IsLinkingLetter(head.CharFromEnd(0)) &&
                    Lower(head.GetCharAt(0)) == static_cast<uint8_t>(head.GetCharAt(0)) &&
                    analyse(head.Mid(0, head.GetLength() - 1), shorter)) {
                    const CStrDyn other = shorter.GetFirstHeadword();
                    if (Lower(other.GetCharAt(0)) != static_cast<uint8_t>(other.GetCharAt(0))) {
                        // The shorter word wins only if it is capitalised: a hit reise is tried as
                        // reis, and if that comes back as Reis, it replaces the verb form.
                        part = shorter;
                        head = other;
                    }
                }
                if (status != 0) return fail(part);
                if (head.GetLength() == 0) {
                    // A piece of one to four characters before a hyphen is looked up alone, as U
                    // in U-Bahn. The short parts follow, until one of them yields lines.
                    uint32_t dash = 0;
                    if (offered.FindChar('-', dash) && dash <= 4 && dash != 0) {
                        LookupPrefixAndResolve(offered.Mid(0, dash), matched, part);
                    }
                    for (size_t k = 0; part.GetLineCount() == 0 && k < std::size(kShortParts);
                         ++k) {
                        if (status != 0) return fail(part);
                        if (!TextView(offered).starts_with(kShortParts[k])) continue;
                        LookupPrefixAndResolve(kShortParts[k], matched, part);
                    }
                    if (status != 0) return fail(part);
                    head = part.GetLineCount() != 0 ? part.GetLineHeadword(0) : CStrDyn();
                }
                // A rejected acronym is treated like no hit, so the prefixes and the linking
                // letter below still get their turn.
                if (IsBareAcronymPart(CStrDynLang(language_, head), word)) head = CStrDyn();
                // Stored before the prefixes below can replace the headword, so the bound does not
                // reflect such a replacement.
                if (firstPart) compoundBound = head.GetLength();

                CStrDyn headKey = keyOf(head);
                if (!startsWithKey(restKey, headKey)) {
                    for (const CCompoundPrefix& prefix : kPrefixes) {
                        if (!r.starts_with(prefix.lower)) continue;
                        if (!LookupPrefixAndResolve(prefix.upper, matched, part)) return fail(part);
                        // A prefix the dictionary lacks still becomes a part, through a line made
                        // for it.
                        if (part.GetLineCount() == 0 || part.GetLineHeadword(0).GetLength() == 0) {
                            int32_t length = 0;
                            MakeHyphenPartLine(word, CStrDynLang(language_, rest), &length, part);
                        }
                        head = part.GetLineHeadword(0);
                        headKey = keyOf(head);
                        break;
                    }
                }
                if (startsWithKey(restKey, headKey)) {
                    // The hit may have swallowed a linking letter. In Arbeitszimmer the rest after
                    // Arbeit is szimmer; if zimmer is a known word, it is preferred to any word
                    // found at the s, and it ends the compound. This is not tried just after a
                    // letter was dropped.
                    if (!firstPart && rest.GetLength() > head.GetLength() && r.size() > 2 &&
                        !dropped && IsLinkingLetter(r[0])) {
                        const CStrDyn shortened = TextOf(r.substr(1));
                        if (knownRest(shortened, shorter) &&
                            SameText(shorter.GetFirstHeadword(), shortened) &&
                            IsCompoundPartUsable(shorter, true, false)) {
                            part = shorter;
                            head = shortened;
                            last = true;
                        }
                        if (status != 0) return fail(part);
                    }
                    if (!IsCompoundPartUsable(part, SameText(head, rest), firstPart)) {
                        return fail(part);
                    }
                } else {
                    // Nothing begins the rest, so its first letter is dropped and the search
                    // repeated. The letter then belongs to no part: zimmer would start at offset
                    // 7, after Arbeit with length 6.
                    if (firstPart || r.size() < 3 || !IsLinkingLetter(r[0])) return fail(part);
                    // A linking letter (and a hyphen after it) joins the parts.
                    size_t cut = 1;
                    if (r.size() > 1 && r[1] == '-') cut = 2;
                    rest = TextOf(r.substr(cut));
                    dropped = true;
                    continue;
                }
            }
        } else {
            const size_t dash = r.find('-');
            // Other languages are cut at hyphens only, and an unknown piece stands as its own
            // translation.
            const CStrDyn text = TextOf(dash == std::string_view::npos ? r : r.substr(0, dash));
            if (!analyse(text, part)) {
                if (status != 0) return fail(part);
                part.ResetToWord(text);
                part.SetLineTranslation(0, text);
            }
            compoundBound = 0;
        }

        // Recording the part.
        dropped = false;
        CStrDyn surface = FindPartSurface(part, rest);
        // With no text to go by, the whole rest becomes the surface, which makes this the last
        // part.
        if (surface.GetLength() == 0 && !rest.StartsWith("-")) surface = rest;
        // The rest is always the tail of the word, so the difference in length is the part's
        // offset.
        const int32_t offset = static_cast<int32_t>(word.GetLength() - rest.GetLength());
        if (joined.GetLength() != 0) joined.AppendChar('-');
        const int32_t translationOffset = static_cast<int32_t>(joined.GetLength());
        joined.Append(part.GetLexiconLineTranslation(0));
        // A part's own final asterisk is removed, because the joined translation gets a single one
        // at its end.
        if (joined.CharFromEnd(0) == '*') joined.DropRight(1);
        int32_t length = static_cast<int32_t>(surface.GetLength());
        if (!last && !SameText(restKey, keyOf(surface))) {
            if (surface.GetLength() == 0) return fail(part);  // the rest would stay as it is
            std::string_view next = r.substr(surface.GetLength());
            if (next.starts_with('-')) next.remove_prefix(1);
            rest = TextOf(next);
        } else {
            last = true;
            // The last part takes all that is left, so a linking letter still in front of it
            // counts towards its length: szimmer gives offset 6 and length 7.
            length = static_cast<int32_t>(rest.GetLength());
            // One part that covers the whole word is no compound.
            if (firstPart) return fail(result);
        }
        const int32_t firstLine = static_cast<int32_t>(result.GetLineCount());
        if (!result.MergeLinesFrom(part)) return fail(result);
        CDictAnalysis record;
        record.values[0] = offset;
        record.values[1] = length;
        record.values[2] = translationOffset;
        record.values[3] = static_cast<int32_t>(joined.GetLength()) - translationOffset;
        record.values[4] = firstLine;
        record.values[5] = static_cast<int32_t>(result.GetLineCount()) - firstLine;
        record.values[6] = firstLine;
        record.values[7] = 0;
        if (!result.AddAnalysis(record)) return fail(result);
        firstPart = false;
        if (!last) continue;

        // The compound line.
        joined.AppendChar('*');
        // The part still holds the lines of the last round, so the compound takes its part of
        // speech, forms and attributes from its last member.
        uint8_t pos = part.GetLinePos(0, true);
        CInflectionMap map = part.GetLineFeatureMap(0);
        CDictAttrSet attributes = part.GetLineAttrSet(0);
        // A suffix does not pass on its feature map; its attributes go through the mapping before
        // the line is built.
        if (pos == kSuffix) {
            map = CInflectionMap();
            MapAttrSetToPartOfSpeech(true, pos, attributes);
        }
        if (!result.SetLine(0, CDictLine(word, pos, part.GetLineMorphCode(0), map, attributes,
                                         joined, "", ""))) {
            return fail(result);
        }
        if (result.IsSingleLine()) return fail(result);
        result.SelectLine(0);
        result.SetLookupKey(word);
        return true;
    }
}

}  // namespace MTBase
