// CGermanMorphTable's generation and analysis drivers: separable verbs,
// zu-infinitives, ge- of participles, the plural umlaut, feature maps of
// verb lines, analysis of "GE" and of declined adjectives, and the -ens
// reading.
#include <string>
#include <string_view>

#include "mt/engine/dictionary/attributes/german_prefixes.h"
#include "mt/engine/morphology/languages/german_morph_table.h"
#include "mt/engine/morphology/lexicon/morph_char_sets.h"

namespace MTBase {
namespace {

constexpr uint8_t kVerb = 3;
constexpr uint32_t kSeparableBit = 0x40;
constexpr uint32_t kSupressGEBit = 0x100;
constexpr uint32_t kForceGEBit = 0x200;

// Whether an attribute set's bits hold all the given bits.
bool HasBits(uint32_t attrBits, uint32_t bits) {
    return (attrBits & bits) == bits;
}

bool SameText(const CStrDyn& a, const CStrDyn& b) {
    return a.Compare(b, kStrDynExact) == kStrDynEqual;
}

}  // namespace

CStrDynLang CGermanMorphTable::GetSeparablePrefix(const CStrDyn& word) const {
    return CStrDynLang(GetLanguage(), FindGermanSeparablePrefix(CStrDyn(word.GetText()), ""));
}

// On entry `text` holds the headword, on success the form. A separable prefix is taken off before
// the rules run. Categories 1, 7 and 8 of a verb put it back, so anfangen gives "angefangen"; a
// finite form such as "fängt" leaves "an" in `prefix` for the caller to place.
void CGermanMorphTable::GenerateForm(CStrDynLang& text, const CWordInfoVirtual& word,
                                     uint8_t category, uint8_t column, bool& ok, CStrDyn& prefix) {
    bool zu = false;
    if (MorphTextView(text).starts_with("zu ")) {
        text.Delete(0, 3);
        zu = true;
    }
    if (!BeginGenerate(text, word, category, column, ok, prefix)) return;
    // Kept apart from `working`, which changes with each token: the ge- test needs the uninflected
    // ending (-ieren) as well as the current start.
    const CStrDynLang headword = text;
    CStrDynLang working = text;
    const bool verb = word.GetPartOfSpeech() == kVerb;
    const CDictAttrSet attrs = word.GetAttrSet();
    const uint32_t attrBits = attrs.GetBits32();
    if (verb && HasBits(attrBits, kSeparableBit)) {
        static const CStrDyn kSeparable("Separable");
        prefix = word.GetAttrNames().FindValue(kSeparable).ToStrDyn();
        // A dictionary value counts only if the word begins with it. With "auf" recorded for
        // anfangen, the built-in list supplies "an" instead.
        if (prefix.GetLength() == 0 || !working.StartsWith(prefix)) {
            prefix = GetSeparablePrefix(working);
        }
        working.Delete(0, prefix.GetLength());
    }
    int32_t record = 0;
    uint8_t tokenColumn = 0;
    switch (WalkFormChain(text, word, category, column, record, tokenColumn)) {
        case ChainWalk::kNoForm:
            return;
        case ChainWalk::kEnd:
            ok = true;
            text.SetText(working);
            // The form is the headword itself, with zu between prefix and stem: "zu anfangen"
            // becomes an + zu + fangen. The prefix is then emptied so that the caller does not add
            // it a second time.
            if (verb && category == 1) {
                text.SetText(StrDynConcat(StrDynConcat(prefix, zu ? "zu" : ""), working));
                prefix.Release();
            }
            return;
        case ChainWalk::kRule:
            break;
    }
    // The two lists run in parallel: token i of the form's column is applied with token i of
    // column 0 in the same record.
    const CArrayDyn<CStrDyn>& ruleTokens = SlotTokens(record, tokenColumn);
    const CArrayDyn<CStrDyn>& pairTokens = SlotTokens(record, 0);
    bool geMarked = false;
    for (uint32_t i = 0;; ++i) {
        if (i >= ruleTokens.GetSize()) {
            text.SetText(working);
            // `geMarked` is reset for each token, so only a G on the last one joins the prefix
            // here. It counts even when ge- itself was refused.
            if ((verb && (category == 1 || category == 7 || category == 8)) || geMarked) {
                text.SetText(StrDynConcat(prefix, working));
                prefix.Release();
            }
            ok = true;
            return;
        }
        // Running out of pair tokens before rule tokens ends without setting `ok`.
        if (i >= pairTokens.GetSize()) return;
        CStrDynLang rule(GetLanguage(), ruleTokens.GetAt(i));
        CStrDynLang pair(GetLanguage(), pairTokens.GetAt(i));
        switch (ApplyTokenMarkers(rule, working)) {
            case TokenMarker::kNoForm:
                text.ReleaseText();
                return;
            case TokenMarker::kEmptyForm:
                text.ReleaseText();
                ok = true;
                return;
            case TokenMarker::kApply:
                break;
        }
        geMarked = false;
        if (rule.GetCharAt(0) == 'G') {
            // The G must go before ApplyRuleToken sees it, since that method adds ge- for a
            // leading G without asking about shape or attributes.
            rule.Delete(0, 1);
            geMarked = true;
            bool ge = AllowsGePrefix(headword, working);
            if (!attrs.IsAllZero()) {
                // The forcing bit is tested last and so wins when both are set: machen then still
                // gives "gemacht". Forcing also overrides the shape, turning "bestellt" into
                // "gebestellt".
                if (HasBits(attrBits, kSupressGEBit)) ge = false;
                if (HasBits(attrBits, kForceGEBit)) ge = true;
            }
            if (ge) InsertGe(working);
        }
        if (rule.GetCharAt(0) == '"') {
            static const CStrDyn kPluralUmlaut("GerNounPl");
            const int32_t n = word.GetAttrNames().FindValue(kPluralUmlaut).ToInt();
            // A negative count becomes 0, the whole word. For Bahnhof, 3 searches "hof" and gives
            // "Bahnhöf", while 0 gives "Bähnhof". An ending has to come from a later token, as
            // this one is finished here.
            ApplyUmlaut(working, n < 0 ? 0 : static_cast<uint32_t>(n));
            continue;
        }
        working = ApplyRuleToken(working, pair, rule);
    }
}

// A negative `line` means all lines; any other value must be a valid line index.
bool CGermanMorphTable::InflectDictionaryData(CDictionaryDataVirtual& data, int32_t line) {
    CMorphTableRep::InflectDictionaryData(data, line);
    uint32_t first = 0;
    uint32_t end = data.GetLineCount();
    if (line >= 0) {
        first = static_cast<uint32_t>(line);
        end = first + 1;
    }
    for (uint32_t i = first; i < end; ++i) {
        // The verb lines that received their map.
        const uint8_t code = data.GetLineMorphCode(i);
        if (data.GetLinePos(i, true) != kVerb || code == 0 || code == 255 ||
            !SelectMorphCode(kVerb, code)) {
            continue;
        }
        CInflectionMap map = data.GetLineFeatureMap(i);
        // Feature 1 is cleared first because the loop below only adds bits, and bits from an
        // earlier run would otherwise stay.
        map.AndAt(1, 0);
        data.SetLineFeatureMap(i, map);
        const CDictLine info = data.GetLineRef(i);
        const CStrDyn headword = info.GetHeadword();
        for (uint8_t j = 1; j <= 3; ++j) {
            CStrDynLang text(GetLanguage(), headword);
            CStrDyn prefix;
            bool ok = false;
            GenerateForm(text, info, 1, j, ok, prefix);
            if (ok && SameText(text, StrDynConcat(prefix, headword))) {
                CInflectionMap current = data.GetLineFeatureMap(i);
                // Column j sets bit j - 1. For machen only column 1 equals the headword, so the
                // feature becomes 1; "gemacht" and "machend" add nothing.
                current.OrAt(1, static_cast<uint8_t>(1 << (j - 1)));
                data.SetLineFeatureMap(i, current);
            }
        }
    }
    return true;
}

bool CGermanMorphTable::MatchFormColumns(const CStrDyn& word, CDictionaryDataVirtual& data,
                                         uint32_t line, uint8_t category, int32_t& mask) {
    mask = 0;
    const CDictLine info = data.GetLineRef(line);
    // A line without a usable code is compared by headword alone. It can return true with `mask`
    // still 0, so callers must read the result and not just the mask.
    if (info.IsNull() || info.GetMorphCode() == 0 || info.GetMorphCode() == 255) {
        return SameText(word, data.GetLineHeadword(line));
    }
    const int columns = GetColumnCount(info.GetPartOfSpeech(), category);
    for (int f = 1; f <= columns; ++f) {
        CStrDynLang text(GetLanguage(), info.GetHeadword());
        CStrDyn prefix;
        bool ok = false;
        GenerateForm(text, info, category, static_cast<uint8_t>(f), ok, prefix);
        if (!ok) continue;
        // A separable verb matches joined or bare: "anfängt" and "fängt" both hit category 2,
        // column 3 of anfangen, giving mask 0b100.
        if ((prefix.GetLength() != 0 && SameText(word, StrDynConcat(prefix, text))) ||
            SameText(word, text)) {
            mask |= 1 << (f - 1);
        }
    }
    return mask != 0;
}

// Rule numbers start at 1. `stem` is meaningful only when the result is true, as a late refusal
// can leave text in it.
bool CGermanMorphTable::UndoRule(uint32_t ruleNumber, const CStrDyn& word, CStrDyn& stem) {
    if (ruleNumber == 0 || ruleNumber > GetRuleCount()) return false;
    const CMorphRuleRecord& rule = GetRule(ruleNumber);
    // Markers first in the pattern change what is undone; any other rule
    // can be refused by its last letter.
    const char first = rule.pattern.GetCharAt(0);
    if (first != 'A' && first != 'G' && first != '"' && rule.CannotUndo(word)) return false;
    if (!RuleMatchesWord(ruleNumber, word, rule)) return false;
    // The search start is table state that a G rule moves, so the value left by the previous call
    // must not carry over.
    SetSearchStart(0);
    std::string_view pattern = MorphTextView(rule.pattern);
    std::string_view surface = MorphTextView(word);
    const size_t length = surface.size();
    // DUNKLER loses its ER and the pattern its A, leaving DUNKL to be undone by the rest. Without
    // such an ending the pattern keeps its A.
    if (first == 'A') {
        if (surface.ends_with('E')) {
            surface.remove_suffix(1);
            pattern.remove_prefix(1);
        } else if (length >= 2 && surface[length - 2] == 'E' &&
                   GermanAdjectiveEndingSet().ContainsChar(surface[length - 1])) {
            surface.remove_suffix(2);
            pattern.remove_prefix(1);
        }
    }
    bool geMark = false;
    bool emptyPattern = false;
    // Declared out here because `surface` may point into it until the method ends.
    std::string withoutGe;
    if (!pattern.empty() && pattern[0] == 'G') {
        if (const size_t p = surface.find("GE"); p != std::string_view::npos) {
            SetSearchStart(static_cast<uint8_t>(p));
            // The first GE is removed wherever it stands: GEMACHT becomes MACHT, and ANGEFANGEN
            // becomes ANFANGEN.
            withoutGe.assign(surface.substr(0, p)).append(surface.substr(p + 2));
            surface = withoutGe;
            pattern = pattern.substr(1, kMaxPatternAfterGE);
            geMark = true;
            emptyPattern = pattern.empty();
        }
    }
    if (rule.flags & CMorphRuleRecord::kTwoPart) {
        CStrDyn twoPart(surface.data(), static_cast<uint32_t>(surface.size()));
        if (!UndoTwoPartRule(twoPart, RulePairText(rule), rule)) return false;
        stem = twoPart;
        return true;
    }
    // The rule was a bare G, so the word without its GE is already the stem.
    if (emptyPattern) {
        stem.AssignChars(surface.data(), static_cast<uint32_t>(surface.size()));
        return true;
    }
    if (UndoRuleOperator(rule, pattern, surface, geMark, stem)) return true;
    // A word without GE may still be the participle of a verb whose shape
    // refuses ge- (bestellt, studiert): the pattern after its G undone,
    // when the verb it leaves takes no ge-.
    if (geMark || pattern.size() < 2 || pattern[0] != 'G') return false;
    if (!UndoRuleOperator(rule, pattern.substr(1), surface, false, stem)) return false;
    // BESTELLEN refuses ge-, so BESTELLT is accepted as its participle; MACHT leads to MACHEN,
    // which would take ge-, and is refused.
    return !AllowsGePrefix(stem, stem);
}

// Each path returns true; success shows only in `*answer`.
bool CGermanMorphTable::AddDerivedAnalyses(CStrDynLang& word, CLexiconData& result, bool* answer) {
    if (answer == nullptr || *answer) return true;
    if (!word.EndsWith("ENS", kStrDynIgnoreCase)) return true;
    // The caller's word stays shortened even if the lookup then fails: LAUFENS comes back as
    // LAUFEN.
    word.DropRight(1);
    T_DICT* dictionaries = GetDictionaries();
    if (dictionaries == nullptr) return true;
    CDictionaryData data(DictSourceLanguage(), DictTargetLanguage());
    if (!dictionaries->LookupWord(word, &data)) return true;
    data.MakeUnique();
    // Only verb lines can carry this reading. `result` is not touched until one is found.
    if (!data.RestrictToPos(kVerb)) return true;
    result.ConvertFrom(data);
    result.SetLookupKey(word);
    const CDictAttrItem item = CDictAttrItem::ConstructFromText("+GermanInfinitiveWithS");
    for (uint32_t i = 0; i < result.GetLineCount(); ++i) {
        result.MakeUnique();
        result.GetLineRef(i).RefAttrNames().Add(item);
    }
    *answer = true;
    return true;
}

}  // namespace MTBase
