// CLexiconRep::SplitEncliticOrDiminutive: a word the dictionaries lack
// may be a Romance verb with pronouns attached (French donne-le, Italian
// dammelo, Spanish dámelo, Portuguese dá-lo) or a German diminutive
// (Häuschen). The split finds the stem in the dictionaries and hands back
// the pronouns (or the diminutive suffix).
#include "mt/engine/morphology/lexicon/enclitics.h"

#include <string>
#include <string_view>

#include "mt/engine/dictionary/attributes/infl_form.h"
#include "mt/engine/morphology/lexicon/lexicon.h"
#include "mt/engine/morphology/lexicon/word_text.h"
#include "mt/libraries/objectstate/char_tables.h"
#include "mt/libraries/objectstate/language_codes.h"

namespace MTBase {
namespace {

constexpr uint8_t kNoun = 1;
constexpr uint8_t kVerb = 3;
constexpr uint8_t kPersonalPronoun = 14;
constexpr uint16_t kNone = kNoEncliticFallback;

// The surfaces keep their hyphen, so a word that merely ends in LE, such as TABLE, matches no row.
// "-IL" stands before "-T-IL": PARLE-T-IL is tried with the stem PARLE-T first and, when that is
// unknown, with PARLE.
constexpr CEncliticRow kFrenchRows[] = {
    {"-Y", "y", 0, kNone},         {"-EN", "en", 0, kNone},     {"-IL", "il", 0, kNone},
    {"-ILS", "ils", 0, kNone},     {"-ELLE", "elle", 0, kNone}, {"-ELLES", "elles", 0, kNone},
    {"-ON", "on", 0, kNone},       {"-JE", "je", 0, kNone},     {"-TU", "tu", 0, kNone},
    {"-TOI", "toi", 0, kNone},     {"-NOUS", "nous", 0, kNone}, {"-VOUS", "vous", 0, kNone},
    {"-LEUR", "leur", 0, kNone},   {"-LES", "les", 0, kNone},   {"-LE", "le", 0, kNone},
    {"-LA", "la", 0, kNone},       {"-CE", "ce", 0, kNone},     {"-ME", "me", 0, kNone},
    {"-MOI", "moi", 0, kNone},     {"-LUI", "lui", 0, kNone},   {"-T-IL", "il", 0, kNone},
    {"-T-ELLE", "elle", 0, kNone}, {"-T-ON", "on", 0, kNone},
};

// The pronoun pairs must stay above the single pronouns, because the first row whose stem is
// accepted wins and each pair also ends in a single one (MELO in LO). GLI stands above LI for the
// same reason; otherwise DARGLI would first be cut into DARG and LI.
constexpr CEncliticRow kItalianRows[] = {
    {"GLIELA", "gli la", 1, kNone}, {"GLIELE", "gli le", 1, kNone}, {"GLIELI", "gli li", 1, kNone},
    {"GLIELO", "gli lo", 1, kNone}, {"GLIENE", "gli ne", 1, kNone}, {"GLIERNE", "gli ne", 1, kNone},
    {"CELA", "ce la", 1, kNone},    {"CELE", "ce le", 1, kNone},    {"CELI", "ce li", 1, kNone},
    {"CELO", "ce lo", 1, kNone},    {"CENE", "ce ne", 1, kNone},    {"MELA", "me la", 1, kNone},
    {"MELE", "me le", 1, kNone},    {"MELI", "me li", 1, kNone},    {"MELO", "me lo", 1, kNone},
    {"MENE", "me ne", 1, kNone},    {"TELA", "te la", 1, kNone},    {"TELE", "te le", 1, kNone},
    {"TELI", "te li", 1, kNone},    {"TELO", "te lo", 1, kNone},    {"TENE", "te ne", 1, kNone},
    {"VELA", "ve la", 1, kNone},    {"VELE", "ve le", 1, kNone},    {"VELI", "ve li", 1, kNone},
    {"VELO", "ve lo", 1, kNone},    {"VENE", "ve ne", 1, kNone},    {"SELA", "se la", 1, kNone},
    {"SELE", "se le", 1, kNone},    {"SELI", "se li", 1, kNone},    {"SELO", "se lo", 1, kNone},
    {"SENE", "se ne", 1, kNone},    {"GLI", "gli", 0, kNone},       {"CI", "ci", 0, kNone},
    {"LA", "la", 0, kNone},         {"LI", "li", 0, kNone},         {"LO", "lo", 0, kNone},
    {"MI", "mi", 0, kNone},         {"TI", "ti", 0, kNone},         {"VI", "vi", 0, kNone},
    {"LE", "le", 0, kNone},         {"NE", "ne", 0, kNone},         {"SI", "si", 0, kNone},
};

// Rows are addressed by position here: SpanishStartRow returns row numbers and the last column
// names the row to try next, so inserting or moving a row means renumbering both. Each block of
// four runs LO, LA, LOS, LAS, which lets the start row be computed as base, plus 2 for the plural,
// plus 1 for the feminine.
constexpr CEncliticRow kSpanishRows[] = {
    {"LES", "les", 0, 1},         {"LE", "le", 0, kNone},     {"ME", "me", 0, kNone},
    {"TE", "te", 0, kNone},       {"SE", "se", 0, kNone},     {"NOS", "nos", 0, kNone},
    {"NOSLO", "nos lo", 1, 10},   {"NOSLA", "nos la", 1, 11}, {"NOSLOS", "nos los", 1, 12},
    {"NOSLAS", "nos las", 1, 13}, {"OSLO", "os lo", 1, 26},   {"OSLA", "os la", 1, 27},
    {"OSLOS", "os los", 1, 28},   {"OSLAS", "os las", 1, 29}, {"MELO", "me lo", 1, 26},
    {"MELA", "me la", 1, 27},     {"MELOS", "me los", 1, 28}, {"MELAS", "me las", 1, 29},
    {"TELO", "te lo", 1, 26},     {"TELA", "te la", 1, 27},   {"TELOS", "te los", 1, 28},
    {"TELAS", "te las", 1, 29},   {"SELO", "se lo", 1, 26},   {"SELA", "se la", 1, 27},
    {"SELOS", "se los", 1, 28},   {"SELAS", "se las", 1, 29}, {"LO", "lo", 0, kNone},
    {"LA", "la", 0, kNone},       {"LOS", "los", 0, kNone},   {"LAS", "las", 0, kNone},
    {"OS", "os", 0, kNone},
};

// A surface is compared with the whole pronoun between the hyphens, not with the word's end. No
// surface occurs twice, so at most one row is tried for a word. LO and NO are written variants
// that both hand back "o".
constexpr CEncliticRow kPortugueseRows[] = {
    {"ME", "me", 0, kNone},     {"TE", "te", 0, kNone},   {"SE", "se", 0, kNone},
    {"NOS", "nos", 0, kNone},   {"VOS", "vos", 0, kNone}, {"LHE", "lhe", 0, kNone},
    {"LHES", "lhes", 0, kNone}, {"O", "o", 0, kNone},     {"A", "a", 0, kNone},
    {"OS", "os", 0, kNone},     {"AS", "as", 0, kNone},   {"LO", "o", 0, kNone},
    {"LA", "a", 0, kNone},      {"LOS", "os", 0, kNone},  {"LAS", "as", 0, kNone},
    {"NO", "o", 0, kNone},      {"NA", "a", 0, kNone},    {"NAS", "as", 0, kNone},
};

bool IsUpper(char c) {
    // The cast matters: Windows-1252 letters above 0x7F may be negative as plain char and would
    // index before the table.
    return DynCharTables::CharInfoTable[static_cast<uint8_t>(c)].isUpper != 0;
}

// Spanish: the row to start from, read off the word's end; -1 when the
// ending can carry no pronoun.
int32_t SpanishStartRow(std::string_view w) {
    // One final S is cut off so that singular and plural endings share the tests below.
    const bool plural = w.ends_with('S');
    if (plural) w.remove_suffix(1);
    const size_t n = w.size();
    if (n < 2) return -1;
    const char last = w[n - 1];
    const char before = w[n - 2];
    if (last == 'E') {
        // LES is the only plural in E with a row; MES, TES and SES give -1.
        if (plural) return before == 'L' ? 0 : -1;
        switch (before) {
            case 'L':
                return 1;
            case 'M':
                return 2;
            case 'S':
                return 4;
            case 'T':
                return 3;
            default:
                return -1;
        }
    }
    if (last != 'O' && last != 'A') return -1;
    const bool feminine = last == 'A';
    // The S is already cut, so NO here means NOS: DADNOS starts at row 5.
    if (plural && last == 'O' && before == 'N') return 5;
    // Without an L before the vowel only OS is left. Endings such as RA also get row 30, and the
    // caller's comparison with the surface then rejects them.
    if (before != 'L') return 30;
    const size_t l = n - 2;
    // Here l is the index of the L. At least three letters must precede it, which also keeps the
    // reads back to w[l - 3] inside the word: DALO has l = 2 and is refused, DAMELO has l = 4.
    if (l <= 2) return -1;
    int32_t base = 26;
    if (w[l - 1] == 'E' && (w[l - 2] == 'M' || w[l - 2] == 'T' || w[l - 2] == 'S')) {
        base = w[l - 2] == 'M' ? 14 : w[l - 2] == 'T' ? 18 : 22;
    } else if (w[l - 1] == 'S' && w[l - 2] == 'O') {
        // DANOSLO has NOS before the L and starts at row 6 (NOSLO). If that fails, the fallbacks
        // lead to row 10 (OSLO, stem DAN) and then to row 26 (LO, stem DANOS).
        base = l >= 3 && w[l - 3] == 'N' ? 6 : 10;
    }
    // For DAMELAS the base is 14 (ME before the L), plus 2 for the plural and 1 for the feminine:
    // row 17, MELAS.
    return base + (plural ? 2 : 0) + (feminine ? 1 : 0);
}

// Keeps the forms of verb lines that `keep` accepts and drops every form
// of other lines; a line left without forms is flagged, one with a form
// unflagged. A line that had no forms stays a reading when it is a verb.
// True when some line is left as a verb reading.
template <typename Keep>
bool KeepFormsOfVerbLines(CLexiconData& result, Keep keep) {
    bool retained = false;
    for (uint32_t i = 0; i < result.GetLineCount(); ++i) {
        const bool verb = result.GetLinePos(i, true) == kVerb;
        CArrayDyn<CInflForm>& forms = result.GetLineRef(i).RefInflForms();
        if (forms.GetSize() == 0) {
            if (verb) {
                // The line's flag is left as it was here; only lines that came with forms have it
                // cleared.
                retained = true;
            } else {
                result.SetLineFlag(i, 1);
            }
            continue;
        }
        // Counting down lets a form be removed without shifting the ones still to be visited.
        for (uint32_t f = forms.GetSize(); f-- > 0;) {
            if (!(verb && keep(forms.GetAt(f)))) RemoveInflFormAt(forms, f);
        }
        const bool left = forms.GetSize() != 0;
        result.SetLineFlag(i, left ? 0 : 1);
        retained |= left;
    }
    return retained;
}

// Spanish: a verb keeps its infinitive, gerund and imperative forms
// (category 9; category 1 columns 1 and 6).
bool KeepSpanishEncliticForms(CLexiconData& result) {
    // Lines of other parts of speech stay in the result, emptied of forms and flagged, because
    // RestrictToPos is not called on this path.
    return KeepFormsOfVerbLines(result, [](const CInflForm& form) {
        return form.code1 == 9 || (form.code1 == 1 && (form.code2 == 1 || form.code2 == 6));
    });
}

}  // namespace

std::span<const CEncliticRow> FrenchEncliticTable() {
    return kFrenchRows;
}
std::span<const CEncliticRow> ItalianEncliticTable() {
    return kItalianRows;
}
std::span<const CEncliticRow> SpanishEncliticTable() {
    return kSpanishRows;
}
std::span<const CEncliticRow> PortugueseEncliticTable() {
    return kPortugueseRows;
}

// Wider than the Spanish test: every form of categories 1 and 9 passes, whatever its column.
// RestrictToPos runs first, and when it fails the forms are not examined. The second parameter is
// not used.
bool CLexiconRep::KeepVerbFormLines(CLexiconData& result, const CStrDynLang&) {
    if (!result.RestrictToPos(kVerb)) return false;
    return KeepFormsOfVerbLines(
        result, [](const CInflForm& form) { return form.code1 == 9 || form.code1 == 1; });
}

// Each language branch cuts off an ending, looks the remaining stem up and stops at the first stem
// it accepts. On false the arguments are not restored: `word` may already be the folded key or
// lack its genitive S, `detached` may hold a rejected ending and `result` the last attempt's
// lines. TryDiminutive clears the detached text, but a caller that needs the original spelling
// must keep a copy.
bool CLexiconRep::SplitEncliticOrDiminutive(CLexiconData& result, CStrDynLang& word,
                                            CStrDynLang& detached) {
    // Reset on each call, since only the Portuguese branch sets it and a value from an earlier
    // word would otherwise remain.
    expansionPos = 0;
    if (word.GetLength() < 4) return false;
    // Each attempt empties `result` first, so after a success nothing else may be looked up before
    // returning, or the stem's lines are lost.
    const auto lookUp = [&](std::string_view text) {
        return AnalyseKnownWord(CStrDynLang(language_, TextOf(text)), result);
    };
    const auto setDetached = [&](const char* text) {
        detached = CStrDynLang(language_, CStrDyn(text));
    };
    // The stem found: it replaces the word, the row's pronouns are detached.
    const auto accept = [&](std::string_view stem, const CEncliticRow& row) {
        word.SetText(TextOf(stem));
        setDetached(row.expansion);
        return true;
    };

    switch (language_) {
        case kFrench: {
            word = MakeKey(word);
            // A copy of the key: the stems below are views into it and must stay valid while
            // accept overwrites `word`.
            const std::string w(TextView(word));
            for (const CEncliticRow& row : kFrenchRows) {
                const std::string_view surface(row.surface);
                // The stem must keep at least one character.
                if (surface.size() >= w.size() || !std::string_view(w).ends_with(surface)) {
                    continue;
                }
                const std::string_view stem =
                    std::string_view(w).substr(0, w.size() - surface.size());
                // Any known stem is accepted here, without a test that it is a verb.
                if (lookUp(stem)) return accept(stem, row);
                // A status other than 0 is a lookup error, not an unknown stem, so the search ends
                // instead of trying further rows and hiding it.
                if (status != 0) return false;
            }
            return false;
        }
        case kItalian: {
            word = MakeKey(word);
            const std::string w(TextView(word));
            CInflectorRep* inflector = inflector_.GetBody();
            const auto verbFound = [&](const std::string& stem, bool needEntry) {
                // For a guessed infinitive the dictionaries must hold the key itself; an analysis
                // by the inflector alone is not enough.
                if (needEntry && !HasDictionaryEntry(TextOf(stem))) return false;
                if (!lookUp(stem) || !KeepVerbFormLines(result, detached)) return false;
                // The return value is ignored, so this call does not decide whether the stem is
                // accepted.
                if (inflector != nullptr) inflector->HasFormFor(&result, kVerb, 17);
                return true;
            };
            for (const CEncliticRow& row : kItalianRows) {
                const std::string_view ending(row.surface);
                // At least two characters must remain for the stem.
                if (ending.size() + 2 > w.size() || !std::string_view(w).ends_with(ending))
                    continue;
                std::string stem = w.substr(0, w.size() - ending.size());
                // The bare stem is tried first, then repaired ones. Each failed repair is undone,
                // because the later steps start from the bare stem and index it with its length n.
                bool found = verbFound(stem, false);
                const size_t n = stem.size();
                // An infinitive loses its final E before a pronoun: PARLARLO leaves PARLAR, which
                // is looked up as PARLARE.
                if (!found && n > 2 && stem[n - 1] == 'R' &&
                    (stem[n - 2] == 'A' || stem[n - 2] == 'I' || stem[n - 2] == 'E')) {
                    stem += 'E';
                    found = verbFound(stem, true);
                    if (!found) stem.pop_back();
                }
                // Infinitives in -RRE lose RE: CONDURLO leaves CONDUR, looked up as CONDURRE. The
                // stem needs at least four letters.
                if (!found && n >= 4 && stem[n - 1] == 'R') {
                    stem += "RE";
                    found = verbFound(stem, true);
                    if (!found) stem.resize(n);
                }
                // Short imperatives may be listed with an apostrophe, so the stem is also tried
                // with one.
                if (!found && n >= 2 && stem[n - 1] != 'R') {
                    stem += '\'';
                    found = verbFound(stem, false);
                    if (!found) stem.pop_back();
                }
                // Short imperatives double the pronoun's first consonant. DAMMELO with MELO leaves
                // DAM; its M equals the first letter of the ending, so DA is tried and then DA
                // with an apostrophe. Only stems of two to five letters ending in L, M or C
                // qualify.
                if (!found && n >= 2 && n <= 5 && stem[n - 1] == ending[0] &&
                    (ending[0] == 'L' || ending[0] == 'M' || ending[0] == 'C')) {
                    const char doubled = stem[n - 1];
                    stem.pop_back();
                    found = verbFound(stem, false);
                    if (!found) {
                        stem += '\'';
                        found = verbFound(stem, false);
                        if (!found) {
                            stem.pop_back();
                            stem += doubled;
                        }
                    }
                }
                if (found) return accept(stem, row);
                if (status != 0) return false;
            }
            return false;
        }
        case kSpanish: {
            word = MakeKey(word);
            const std::string w(TextView(word));
            // The walk follows the fallback column instead of the table order, so only rows that
            // suit the ending are looked at.
            for (int32_t row = SpanishStartRow(w);
                 row >= 0 && row < int32_t(std::size(kSpanishRows));) {
                const CEncliticRow& r = kSpanishRows[row];
                const std::string_view surface(r.surface);
                if (surface.size() + 2 <= w.size() && std::string_view(w).ends_with(surface)) {
                    const std::string_view stem =
                        std::string_view(w).substr(0, w.size() - surface.size());
                    // A known stem without a fitting verb form does not end the search; the
                    // fallback row may cut the word elsewhere.
                    if (lookUp(stem) && KeepSpanishEncliticForms(result)) return accept(stem, r);
                    if (status != 0) return false;
                }
                row = r.fallback == kNone ? -1 : r.fallback;
            }
            return false;
        }
        case kPortuguese: {
            const std::string_view written = TextView(word);
            // The word is split as written, not as a key, because the new stem must keep the
            // spelling and case of the original.
            const size_t dash = written.find('-');
            if (dash == std::string_view::npos) return false;
            std::string stem(written.substr(0, dash));
            std::string pronoun(written.substr(dash + 1));
            bool mesoclitic = false;
            // A second hyphen means the pronoun stands inside the verb: "dar-lhe-ia" gives the
            // stem "daria" and the pronoun "lhe".
            if (const size_t second = pronoun.find('-'); second != std::string::npos) {
                stem += pronoun.substr(second + 1);
                pronoun.resize(second);
                mesoclitic = true;
            }
            // An empty stem or pronoun ("-los", "dar-") carries no pronoun.
            if (stem.empty() || pronoun.empty()) return false;
            const std::string folded(TextView(MakeKey(TextOf(pronoun))));
            const std::string f(TextView(MakeKey(TextOf(stem))));
            const auto verbFound = [&](const std::string& text) {
                // All verb forms pass; unlike in Italian and Spanish, the form's category is not
                // tested.
                return lookUp(text) && result.RestrictToPos(kVerb);
            };
            for (const CEncliticRow& row : kPortugueseRows) {
                if (folded != row.surface) continue;
                setDetached(row.expansion);
                std::string newStem;
                bool found = false;
                const char last = stem.back();
                // Before LO, LA, LOS and LAS the verb has lost a final R, S or Z, so the stem is
                // looked up only with one of these letters added.
                if (folded.starts_with("LO") || folded.starts_with("LA")) {
                    static constexpr std::string_view kAccentedEnds =
                        "iI\xE1\xC1\xEA\xCA\xED\xCD\xF4\xD4";
                    // The stem's last letter sets the order of the guesses. "dá-lo" ends in an
                    // accented vowel and tries R first; "compramo-lo" ends in a plain O and tries
                    // S first, which gives COMPRAMOS.
                    const bool replace = kAccentedEnds.find(last) != std::string_view::npos;
                    const char* order = replace ? "RZS" : "SRZ";
                    for (const char* c = order; *c != '\0' && !found; ++c) {
                        found = verbFound(f + *c);
                        if (found) {
                            newStem = stem;
                            if (replace) {
                                // The accent goes once the consonant is back: "dá" takes the base
                                // letter of its vowel before the R is added.
                                newStem.back() = static_cast<char>(
                                    DynCharTables::CharInfoTable[static_cast<uint8_t>(last)]
                                        .baseLetter);
                            }
                            // The restored consonant follows the case of the stem's last written
                            // letter.
                            newStem += IsUpper(last) ? *c : static_cast<char>(*c - 'A' + 'a');
                        }
                        if (!found && status != 0) return false;
                    }
                } else {
                    found = verbFound(f);
                    if (found) newStem = stem;
                    if (!found && status != 0) return false;
                    // Before NOS the verb drops its S: "vemo-nos" fails as VEMO and is then tried
                    // as VEMOS. This is not done when the pronoun stood inside the verb.
                    if (!found && !mesoclitic && folded == "NOS" && f.ends_with('O')) {
                        found = verbFound(f + 'S');
                        if (found) newStem = stem + (IsUpper(last) ? 'S' : 's');
                    }
                }
                if (found) {
                    expansionPos = kPersonalPronoun;
                    word.SetText(TextOf(newStem));
                    return true;
                }
                if (status != 0) return false;
            }
            return false;
        }
        case kGerman: {
            std::string w(TextView(word));
            const std::string upper(TextView(word.ToUpper()));
            const bool diminutive = upper.ends_with("CHEN") || upper.ends_with("LEIN") ||
                                    upper.ends_with("CHENS") || upper.ends_with("LEINS");
            if (!diminutive) return false;
            const bool genitive = upper.back() == 'S';
            // The genitive S is cut first so that the suffix is again the last four letters:
            // "Häuschens" becomes "Häuschen".
            if (genitive) {
                w.pop_back();
                word.SetText(TextOf(w));
            }
            if (w.size() < 4) return false;
            const std::string stem = w.substr(0, w.size() - 4);
            setDetached("");
            // The suffix is handed back in its written case and without the genitive S.
            detached.SetText(TextOf(std::string_view(w).substr(w.size() - 4)));

            // The stem's last vowel without its umlaut ("Äu" loses the
            // umlaut on the "Ä").
            std::string plain(TextView(TextOf(stem).ToUpper()));
            // Only the last vowel is examined, since that is the one the diminutive changes.
            // "Häus" becomes HAUS: the scan meets the U first and finds the Ä before it.
            for (size_t i = plain.size(); i-- > 0;) {
                if (DynCharTables::CharInfoTable[static_cast<uint8_t>(plain[i])].isVowel == 0)
                    continue;
                if (plain[i] == 'U' && i > 0 && plain[i - 1] == '\xC4') {
                    plain[i - 1] = 'A';
                } else if (plain[i] == '\xC4') {
                    plain[i] = 'A';
                } else if (plain[i] == '\xD6') {
                    plain[i] = 'O';
                } else if (plain[i] == '\xDC') {
                    plain[i] = 'U';
                }
                break;
            }
            const std::string key(TextView(MakeKey(TextOf(stem))));
            const std::string plainKey(TextView(MakeKey(TextOf(plain))));
            bool found = false;
            // The written stem comes before the one without umlaut, so a noun with its own umlaut
            // ("Türchen", Tür) is found unchanged. The added E covers nouns that drop it:
            // "Blümchen" leaves BLUM and reaches BLUME last.
            for (const std::string& candidate : {key, key + 'E', plainKey, plainKey + 'E'}) {
                found = lookUp(candidate) && result.RestrictToPos(kNoun);
                if (found) break;
                if (status != 0) return false;
            }
            if (!found) return false;
            word.SetText(result.GetFirstHeadword());
            // This second lookup replaces the lines with those of the headword, and the
            // restriction to nouns is not applied again. Not finding the headword is no failure;
            // only an error status is.
            if (!AnalyseKnownWord(MakeKey(word), result) && status != 0) return false;
            if (genitive) {
                // This must follow the second lookup, which rebuilds the lines. Lines whose cell 1
                // is 0 are left alone; in the others cells 1 to 3 are all overwritten with 4.
                for (uint32_t i = 0; i < result.GetLineCount(); ++i) {
                    CInflectionMap& map = result.GetLineRef(i).RefFeatureMap();
                    if (map.GetAt(1) != 0) {
                        for (uint32_t cell = 1; cell <= 3; ++cell) map.SetAt(cell, 4);
                    }
                }
            }
            return true;
        }
        default:
            return false;
    }
}

}  // namespace MTBase
