/*
 * Inflects headwords and takes inflection off again with the rules of a loaded table. Pairs, rules
 * and their tokens are built from the raw file data on first use. To generate, SelectMorphCode
 * sets headBase_, WalkFormChain finds the slot for a category and column, and GenerateForm applies
 * its tokens in turn. To analyse, RulesForWord names candidate rules and UndoRule tries one, so
 * the keys IndexRule files must agree with what the undo methods accept. The selected code,
 * searchStart_ and the returned rule list belong to the table object and are overwritten by later
 * calls.
 */
#include "mt/engine/morphology/tables/morph_table.h"

#include "mt/engine/morphology/lexicon/attr_pattern_matcher.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "mt/engine/dictionary/attributes/attr_names.h"
#include "mt/engine/morphology/tables/physical.h"
#include "mt/libraries/objectstate/char_tables.h"
#include "mt/libraries/objectstate/language_codes.h"

namespace MTBase {
namespace {

constexpr uint8_t kMaxCategory = 24;
constexpr uint8_t kColumns = 6;
constexpr uint8_t kImpersonalBit = 1;
constexpr uint8_t kVerb = 3;
constexpr uint8_t kMorphCodeUninflected = 255;
constexpr uint16_t kNotFound = 0xFFFF;

// Goes by the letter's primary key, so a letter that shares its key with one of these five counts
// as a vowel too.
bool IsVowelLetter(char c) {
    switch (DynCharTables::PrimaryKey[static_cast<uint8_t>(c)]) {
        case 'a':
        case 'e':
        case 'i':
        case 'o':
        case 'u':
            return true;
        default:
            return false;
    }
}

// Whether the text at `at` begins with the pattern, as an exact search
// compares: a NUL in both at the same place ends the comparison as a match.
bool MatchesText(const char* at, std::string_view pattern) {
    // The caller must see to it that pattern.size() letters can be read at `at`.
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (at[i] == 0 && pattern[i] == 0) return true;
        if (at[i] != pattern[i]) return false;
    }
    return true;
}

// An empty text gives 0 instead of a read before its start.
char LastChar(const CStrDyn& s) {
    return s.GetLength() ? s.GetCharAt(s.GetLength() - 1) : 0;
}

bool Same(const CStrDyn& a, const CStrDyn& b) {
    return a.Compare(b, kStrDynExact) == kStrDynEqual;
}

}  // namespace

namespace {

// Splits at every `separator`, keeping empty fields.
void SplitAt(const CStrDyn& text, char separator, CArrayDyn<CStrDyn>& out) {
    out.RemoveAll();
    const char* s = text.GetText();
    const uint32_t n = text.GetLength();
    uint32_t start = 0;
    // The round at i == n closes the last field, so "A,,B" gives "A", "" and "B", and an empty
    // text gives one empty field. Tokens of a rule and a pair are matched by position, which is
    // why empty fields must stay.
    for (uint32_t i = 0; i <= n; ++i) {
        if (i == n || s[i] == separator) {
            out.Add(CStrDyn(s + start, i - start));
            start = i + 1;
        }
    }
}

}  // namespace

// Rule patterns and the pair texts used for undoing both go through here, so the two sides of a
// rule are compared in one spelling.
CStrDynLang FoldUpperMorphText(int32_t language, const CStrDyn& text) {
    CStrDynLang folded(language, text);
    folded.Fold();
    folded.MakeUpper();
    return folded;
}

// Other languages get a yes without a look at the text. For German one byte of 0x80 or above is
// enough for a no: "HAUS" passes, a text with the byte 0xC4 does not.
bool FoldsByteForByte(int32_t language, std::string_view text) {
    return language != kGerman || std::all_of(text.begin(), text.end(), [](char c) {
               return static_cast<uint8_t>(c) < 0x80;
           });
}

void SplitMorphTokens(const CStrDyn& text, CArrayDyn<CStrDyn>& out) {
    SplitAt(text, ',', out);
}

CMorphTableRep::CMorphTableRep(CPhysical* physical, T_DICT* dictionaries, int32_t language)
    : physical_(physical), dictionaries_(dictionaries), language_(language) {
    // The order matters, since SelectMorphCode reads the content that LoadTables provides. A
    // failure only sets the status: the matcher below is still made and borrows this table.
    if (!LoadTables() || !SelectMorphCode(0, 1)) status_ = kMorphTableNotLoaded;
    attrPatternMatcher_ = new CAttrPatternMatcher();
    attrPatternMatcher_->BorrowTable(this);
}

CMorphTableRep::~CMorphTableRep() {
    delete attrPatternMatcher_;
}

bool CMorphTableRep::LoadTables() {
    if (physical_ != nullptr && physical_->LoadTable(*this)) return true;
    // After a failed load content_ points at the shared empty content, so the accessors need no
    // null check.
    content_ = CMorphTableContent::Empty();
    return false;
}

namespace {

CStrDyn PoolText(const CMorphTableFileData& file, uint16_t ref) {
    const uint32_t offset = MorphRefOffset(ref);
    const uint32_t length = MorphRefLength(ref);
    // A reference that runs past the pool's end gives an empty text, not a read beyond it.
    if (offset + length > file.pool.size()) return CStrDyn();
    return CStrDyn(reinterpret_cast<const char*>(file.pool.data()) + offset, length);
}

// Keeps pairs parallel to pairTokens and rules parallel to ruleTokens. An entry is added even when
// its text is empty, because references count places in these lists and a skipped entry would
// shift all later numbers. Tokens are split from the texts as stored, for generating; the folded
// texts serve undoing.
void BuildFrom(const CMorphTableFileData& file, int32_t language, CMorphTableBuilt* content) {
    for (uint16_t ref : file.pairRefs) {
        const CStrDyn text = PoolText(file, ref);
        content->pairs.Add(CStrPair(text, FoldUpperMorphText(language, text)));
        content->pairTokens.emplace_back();
        SplitMorphTokens(text, content->pairTokens.back());
    }
    const uint32_t ruleCount = file.RuleCount();
    for (uint32_t i = 0; i < ruleCount; ++i) {
        const uint8_t* raw = &file.rules[i * kMorphRuleRecordSize];
        CMorphRuleRecord rule;
        rule.flags = raw[0];
        rule.pairNumber = raw[1];
        // The reference is stored low byte first: the bytes 0x34, 0x12 give 0x1234.
        rule.source = PoolText(file, static_cast<uint16_t>(raw[2] | (raw[3] << 8)));
        CStrDyn folded = FoldUpperMorphText(language, rule.source);
        // The backtick leaves only the pattern. rule.source keeps it, and GenerateForm looks for
        // it in the token to call AdjustStem.
        if (folded.GetCharAt(0) == '`') folded.Delete(0, 1);
        rule.pattern = folded;
        // Taken before the brace part is cut off, so it is the last letter of the whole text and
        // not of the shortened pattern.
        rule.lastChar = static_cast<uint8_t>(LastChar(folded));
        uint32_t comma = 0;
        // "E,S" gives the head "E" and the tail "S", while the pattern still holds the whole text.
        if ((rule.flags & CMorphRuleRecord::kTwoPart) && folded.FindChar(',', comma) &&
            comma < folded.GetLength()) {
            rule.headPart = folded.Mid(0, comma);
            rule.tailPart = folded.Mid(comma + 1, folded.GetLength());
        }
        uint32_t brace = 0;
        // "X{A|B}" becomes the pattern "X" with the alternatives "A" and "B" and bracePosition 1.
        // A brace at position 0 is not split off, because bracePosition 0 stands for a rule
        // without alternatives.
        if (folded.FindChar('{', brace) && brace > 0 && brace < folded.GetLength()) {
            rule.bracePosition = static_cast<uint8_t>(brace);
            CStrDyn alternatives = folded.Mid(brace + 1, folded.GetLength());
            alternatives.DropRight(1);
            rule.pattern = folded.Mid(0, brace);
            SplitAt(alternatives, '|', rule.alternatives);
        }
        if (rule.pairNumber >= 1 && rule.pairNumber <= content->pairs.GetSize()) {
            rule.pairLastChar =
                static_cast<uint8_t>(LastChar(content->pairs.GetAt(rule.pairNumber - 1).second));
        }
        content->rules.Add(rule);
        content->ruleTokens.emplace_back();
        SplitMorphTokens(rule.source, content->ruleTokens.back());
    }
    for (const auto& bytes : file.maps) {
        CInflectionMap map;
        for (uint32_t b = 0; b < kMorphMapBytes; ++b) map.SetAt(b, bytes[b]);
        content->maps.push_back(map);
    }
}

}  // namespace

const CMorphTableBuilt& CMorphTableContent::Built() const {
    // The first caller does the work while others wait for it, and tables that share this content
    // share the result.
    std::call_once(builtOnce_, [this] { BuildFrom(file, language_, &built_); });
    return built_;
}

const std::shared_ptr<const CMorphTableContent>& CMorphTableContent::Empty() {
    static const std::shared_ptr<const CMorphTableContent> kEmpty =
        std::make_shared<const CMorphTableContent>(CMorphTableFileData(), 0);
    return kEmpty;
}

// Points headBase_ and currentMap_ at the entry for a part of speech and code. Index numbers count
// from 1: with a base of 10, code 1 gives index 11 and reads indexTable[10]. Code 0 is refused
// without touching the selection. Any other miss clears the map but leaves headBase_ as it was, so
// callers must heed the result.
bool CMorphTableRep::SelectMorphCode(uint8_t pos, uint8_t code) {
    if (code == 0) return false;
    // WalkFormChain selects again for each form, so repeated calls for one word end here. A
    // failure is remembered just as a success is.
    if (pos == selectedPos_ && code == selectedCode_) return selectedResult_;
    selectedPos_ = pos;
    selectedCode_ = code;
    const uint32_t index =
        pos < kMorphPosCount ? code + uint32_t{content_->file.pos[pos].baseIndex} : 0;
    if (index == 0 || index > content_->file.indexTable.size()) {
        currentMap_ = 0;
        selectedResult_ = false;
        return false;
    }
    headBase_ = content_->file.indexTable[index - 1];
    // There may be fewer maps than index entries; 0 then makes GetCurrentMap return a default map.
    currentMap_ = index <= content_->file.maps.size() ? index : 0;
    selectedResult_ = true;
    return true;
}

const CInflectionMap& CMorphTableRep::GetCurrentMap() const {
    static const CInflectionMap kNoMap;
    return currentMap_ != 0 ? Built().maps[currentMap_ - 1] : kNoMap;
}

bool CMorphTableRep::ListsPartOfSpeech(uint8_t pos) const {
    // Part of speech 0 counts as listed even with a base of 0; for the others a base of 0 means
    // not listed.
    return pos < kMorphPosCount && (pos == 0 || content_->file.pos[pos].baseIndex != 0);
}

// A part of speech owns the index entries from its base up to the next higher base, or to the
// table's end. With bases 0 and 10 and 25 entries, the first has 10 codes and the second 15. The
// bases need not be in order, since each is compared, and the result is capped at 255.
uint8_t CMorphTableRep::GetHighestMorphCode(uint8_t pos) const {
    if (pos >= kMorphPosCount) return 0;
    const uint32_t base = content_->file.pos[pos].baseIndex;
    uint32_t end = static_cast<uint32_t>(content_->file.indexTable.size());
    for (uint32_t p = 0; p < kMorphPosCount; ++p) {
        const uint32_t other = content_->file.pos[p].baseIndex;
        if (other > base && other < end) end = other;
    }
    return end > base ? static_cast<uint8_t>(std::min<uint32_t>(end - base, 255)) : 0;
}

// Records count from 1 and lie end to end: word 2 of record 3 is at 2 * kMorphChainWords + 2. On
// failure value is left as it was.
bool CMorphTableRep::ChainWord(int32_t record, uint32_t word, uint16_t& value) const {
    if (record < 1 || static_cast<uint32_t>(record) > content_->file.ChainCount() ||
        word >= kMorphChainWords) {
        return false;
    }
    value = content_->file.chains[(static_cast<uint32_t>(record) - 1) * kMorphChainWords + word];
    return true;
}

// Column 0 holds the number of a pair and columns 1 to 6 hold numbers of rules, all counted from
// 1. A slot without a text gives one empty token and not an empty list, so that GenerateForm still
// makes a round, in which an empty rule leaves the word as it is.
const CArrayDyn<CStrDyn>& CMorphTableRep::SlotTokens(int32_t record, uint8_t column) const {
    static const CArrayDyn<CStrDyn> kOneEmptyToken = [] {
        CArrayDyn<CStrDyn> tokens;
        tokens.Add(CStrDyn());
        return tokens;
    }();
    uint16_t v = 0;
    if (column > kColumns || !ChainWord(record, column, v) || v == 0 || v == kMorphNone) {
        return kOneEmptyToken;
    }
    if (column == 0)
        return v <= Built().pairTokens.size() ? Built().pairTokens[v - 1] : kOneEmptyToken;
    return v <= Built().ruleTokens.size() ? Built().ruleTokens[v - 1] : kOneEmptyToken;
}

bool CMorphTableRep::HeadAt(int32_t position, int32_t& record) const {
    if (position < 0 || static_cast<size_t>(position) >= content_->file.headTable.size())
        return false;
    record = content_->file.headTable[static_cast<size_t>(position)];
    return true;
}

// Returns the text as stored, not folded. An empty result is what sends WalkFormChain on to the
// next record.
const CStrDyn& CMorphTableRep::SlotText(int32_t record, uint8_t column) const {
    static const CStrDyn kNone;
    uint16_t v = 0;
    if (column > kColumns || !ChainWord(record, column, v) || v == 0 || v == kMorphNone) {
        return kNone;
    }
    if (column == 0) return v <= Built().pairs.GetSize() ? Built().pairs.GetAt(v - 1).first : kNone;
    return v <= Built().rules.GetSize() ? Built().rules.GetAt(v - 1).source : kNone;
}

void CMorphTableRep::GetSlotText(int32_t record, uint8_t column, CStrDynLang& out) const {
    out.SetLanguage(language_);
    out.SetText(SlotText(record, column));
}

// Follows a reference to another category: "#x3F2" leads to category 3, column 2, "#x3F" to column
// 0, and "#x3" keeps the column. The letter after "#" is not looked at. Categories count from
// headBase_, so the code must be selected first. record and column change only on success.
bool CMorphTableRep::ResolveRuleReference(const CStrDyn& text, int32_t& record,
                                          uint8_t& column) const {
    if (text.GetCharAt(0) != '#' || text.GetLength() < 3) return false;
    const int32_t category = static_cast<uint8_t>(text.GetCharAt(2)) - '0';
    int32_t head = 0;
    if (!HeadAt(headBase_ + category - 1, head)) return false;
    uint8_t newColumn = column;
    if (text.GetCharAt(3) == 'F') {
        const int32_t c = static_cast<uint8_t>(text.GetCharAt(4)) - '0';
        if (text.GetLength() < 5) {
            newColumn = 0;
        } else if (c < 0 || c > kColumns) {
            return false;
        } else {
            newColumn = static_cast<uint8_t>(c);
        }
    }
    record = head;
    column = newColumn;
    return true;
}

// Fields count from 1 and are divided by "|": in "A|B" field 2 is "B". Field 0, or one past the
// last, leaves out empty.
CStrDyn& CMorphTableRep::GetHeaderTextField(CStrDyn& out, uint8_t pos, uint32_t n) const {
    out.Release();
    if (pos >= kMorphPosCount || n == 0) return out;
    const std::string& labels = content_->file.pos[pos].labels;
    uint32_t field = 1;
    size_t start = 0;
    for (size_t i = 0; i <= labels.size(); ++i) {
        if (i == labels.size() || labels[i] == '|') {
            if (field == n) {
                out = CStrDyn(labels.data() + start, static_cast<uint32_t>(i - start));
                return out;
            }
            ++field;
            start = i + 1;
        }
    }
    return out;
}

// The pair's last letter chooses the place p and the number k of letters to replace. "Y$" with
// "IES" turns "CITY" into "CITIES", with p = 3 and k = 1. A pair that does not fit returns the
// word unchanged, and the caller is not told.
CStrDynLang CMorphTableRep::ApplyRuleToken(CStrDynLang word, CStrDynLang pair, CStrDynLang rule) {
    const std::string_view text = MorphTextView(word);
    std::string_view pattern = MorphTextView(pair);
    std::string_view insert = MorphTextView(rule);
    const char last = pattern.empty() ? '\0' : pattern.back();
    const size_t length = text.size();
    size_t p = 0;
    size_t k = 0;
    // A pair and rule whose "-" stands for the word's last letter.
    std::string lastLetterPair;
    // Both strings live to the end of the method, since pattern and insert may come to be views of
    // them.
    std::string lastLetterRule;
    if (last == '!') {
        // The rule becomes the whole word, whatever the word was; an empty rule keeps it.
        if (!insert.empty()) word.SetText(rule);
        return word;
    }
    if (last == '$') {
        if (pattern == "$") {
            // With p at the end nothing is left to replace, so k is cut to 0 further down and the
            // rule is appended.
            p = length;
            k = 1;
        } else {
            pattern.remove_suffix(1);
            // The pattern has a letter here, since "$" alone was handled above. For "-$" with
            // "--ED" on "STOP" the pattern becomes "P" and the rule "PPED", which gives "STOPPED".
            if (pattern.back() == '-' && length != 0) {
                const char c = text.back();
                lastLetterPair.assign(pattern).back() = c;
                lastLetterRule.assign(insert);
                std::replace(lastLetterRule.begin(), lastLetterRule.end(), '-', c);
                pattern = lastLetterPair;
                insert = lastLetterRule;
            }
            if (pattern.size() > length) return word;
            p = length - pattern.size();
            k = pattern.size();
            if (!MatchesText(text.data() + p, pattern)) return word;
        }
    } else if (last == '%') {
        // The rule's text goes before the word and replaces nothing.
        p = 0;
        k = 0;
    } else if (last == '*') {
        p = 0;
        // Cut to the word's length further down, so a word of up to 80 letters is replaced whole.
        k = 80;
    } else {
        uint32_t found = 0;
        if (!word.FindStr(pair, found) || found >= length) return word;
        p = found;
        // A pattern that starts with a vowel moves on to its second occurrence, if more than one
        // letter follows the place where that begins. "E" in "VERSTEHEN" is found at 1 and again
        // at 5; 5 + 2 is below the length 9, so 5 is used. q counts from p + 1, hence the sum.
        if (IsVowelLetter(pattern.front())) {
            uint32_t q = 0;
            if (word.FindStr(pair, q, kStrDynExact, static_cast<uint32_t>(p + 1)) &&
                p + 1 + q < length && p + 1 + q + 2 < length) {
                p = p + 1 + q;
            }
        }
        k = pattern.size();
    }
    // An empty rule does not even delete the pair's letters; that takes a "*": "E$" with "*" turns
    // "MAKE" into "MAK".
    if (insert.empty()) return word;
    // The rule's text up to a brace part replaces k letters at p; a text
    // beginning with "*" only deletes.
    insert = insert.substr(0, insert.find('{'));
    if (!insert.empty() && insert.front() == '*') insert = {};
    k = std::min(k, length - p);
    std::string edited;
    edited.reserve(length - k + insert.size());
    edited.append(text.substr(0, p)).append(insert).append(text.substr(p + k));
    word.AssignChars(edited.data(), static_cast<uint32_t>(edited.size()));
    return word;
}

// Leaves all three texts as they are, so with this body the backtick step of GenerateForm changes
// nothing.
void CMorphTableRep::AdjustStem(CStrDynLang&, CStrDynLang&, CStrDynLang&) {}

// Settles the cases that need no table. On false the caller must stop, and ok is final. An
// uninflected word has one form, at category 1 and column 1, and keeps its text. A verb with
// kImpersonalBit set goes on only for category 1, columns 3 and 6; elsewhere its text is released.
bool CMorphTableRep::BeginGenerate(CStrDynLang& text, const CWordInfoVirtual& word,
                                   uint8_t category, uint8_t column, bool& ok, CStrDyn& prefix) {
    ok = false;
    const uint8_t code = word.GetMorphCode();
    if (code == kMorphCodeUninflected) {
        ok = category == 1 && column == 1;
        return false;
    }
    if (word.GetPartOfSpeech() == kVerb && word.GetAttrSet().TestBit(kImpersonalBit) &&
        !(category == 1 && (column == 3 || column == 6))) {
        text.ReleaseText();
        return false;
    }
    prefix.Release();
    return true;
}

// Finds the record and column that hold the rule for a form. The code is selected first because
// HeadAt and ResolveRuleReference are given places counted from headBase_. Of the ways to end in
// kNoForm only kMorphNoFormHead releases the text; the others leave it alone.
CMorphTableRep::ChainWalk CMorphTableRep::WalkFormChain(CStrDynLang& text,
                                                        const CWordInfoVirtual& word,
                                                        uint8_t category, uint8_t column,
                                                        int32_t& record, uint8_t& tokenColumn) {
    if (!SelectMorphCode(word.GetPartOfSpeech(), word.GetMorphCode()) || category == 0 ||
        category > kMaxCategory) {
        return ChainWalk::kNoForm;
    }
    if (!HeadAt(headBase_ + category - 1, record)) return ChainWalk::kNoForm;
    if (record == kMorphNoFormHead) {
        text.ReleaseText();
        return ChainWalk::kNoForm;
    }
    if (record == 0) return ChainWalk::kNoForm;

    uint8_t col = column;
    bool found = false;
    // At most six steps, so references that lead back to each other still come to an end.
    for (int step = 0; step < 6; ++step) {
        uint16_t ref = 0;
        if (col > kColumns || !ChainWord(record, col, ref)) return ChainWalk::kNoForm;
        lastRuleRef_ = ref;
        const CStrDyn& ruleText = SlotText(record, col);
        found = ruleText.GetLength() != 0;
        if (!found) {
            uint16_t next = 0;
            ChainWord(record, 7, next);
            // Word 7 holds the next record. The signed cast turns 0xFFFF into -1, the end of the
            // chain tested below, where the word counts as its own form.
            record = static_cast<int16_t>(next);
        } else if (ruleText.GetCharAt(0) == '#') {
            // A reference too short to name a category, or naming one
            // outside the table, gives no form.
            if (!ResolveRuleReference(ruleText, record, col)) return ChainWalk::kNoForm;
            found = false;
        }
        if (record == -1) return ChainWalk::kEnd;
        if (found) break;
    }
    // Column 7 lies past the rule columns, so after six steps without a rule SlotTokens gives one
    // empty token and the word comes out unchanged.
    tokenColumn = found ? col : 7;
    return ChainWalk::kRule;
}

// Applies rule token i with pair token i, each to the result of the one before, on a copy that
// reaches text only when all are done. If the pair tokens run out first, ok stays false and text
// is unchanged; surplus pair tokens are ignored.
void CMorphTableRep::GenerateForm(CStrDynLang& text, const CWordInfoVirtual& word, uint8_t category,
                                  uint8_t column, bool& ok, CStrDyn& prefix) {
    if (!BeginGenerate(text, word, category, column, ok, prefix)) return;
    int32_t record = 0;
    uint8_t tokenColumn = 0;
    switch (WalkFormChain(text, word, category, column, record, tokenColumn)) {
        case ChainWalk::kNoForm:
            return;
        case ChainWalk::kEnd:
            ok = true;
            return;
        case ChainWalk::kRule:
            break;
    }
    const CArrayDyn<CStrDyn>& ruleTokens = SlotTokens(record, tokenColumn);
    const CArrayDyn<CStrDyn>& pairTokens = SlotTokens(record, 0);
    CStrDynLang working(language_, text);
    for (uint32_t i = 0;; ++i) {
        if (i >= ruleTokens.GetSize()) {
            text.SetText(working);
            ok = true;
            return;
        }
        if (i >= pairTokens.GetSize()) return;
        CStrDynLang rule(language_, ruleTokens.GetAt(i));
        CStrDynLang pair(language_, pairTokens.GetAt(i));
        // Markers come before the rule because "&" lengthens the word that the pair is then
        // matched against.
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
        if (rule.GetCharAt(0) == '`') {
            AdjustStem(working, pair, rule);
        } else {
            working = ApplyRuleToken(working, pair, rule);
        }
    }
}

// "!" and "!!" count only as the whole token. "&" doubles the word's last letter and is then
// removed: "&ED" on "STOP" leaves "STOPP" and "ED", which the pair "$" joins to "STOPPED". An
// empty word gains no letter, but the "&" still goes.
CMorphTableRep::TokenMarker CMorphTableRep::ApplyTokenMarkers(CStrDynLang& rule,
                                                              CStrDynLang& working) {
    if (MorphTextView(rule) == "!") return TokenMarker::kNoForm;
    if (MorphTextView(rule) == "!!") return TokenMarker::kEmptyForm;
    if (rule.GetCharAt(0) == '&') {
        if (working.GetLength() != 0) working.AppendChar(LastChar(working));
        rule.Delete(0, 1);
    }
    return TokenMarker::kApply;
}

// Alternatives are tried in their listed order, and the first one present wins even if another
// stands earlier: "X" with "A" and "B" finds "XA" at 3 in "XBCXA". Only the search without
// alternatives uses searchStart_.
uint16_t CMorphTableRep::FindRulePattern(const CMorphRuleRecord& rule, const CStrDyn& word,
                                         bool useHeadPart) {
    const CStrDyn& searched = useHeadPart ? rule.headPart : rule.pattern;
    uint32_t at = 0;
    if (rule.bracePosition != 0) {
        for (uint32_t i = 0; i < rule.alternatives.GetSize(); ++i) {
            if (word.FindStr(StrDynConcat(searched, rule.alternatives.GetAt(i)), at) &&
                at < word.GetLength()) {
                return static_cast<uint16_t>(at);
            }
        }
        return kNotFound;
    }
    // The search counts from searchStart_, which is therefore added back. A place at or past the
    // word's end is no find, so an empty word contains nothing, not even an empty pattern.
    if (word.FindStr(searched, at, kStrDynExact, searchStart_) &&
        searchStart_ + at < word.GetLength()) {
        return static_cast<uint16_t>(searchStart_ + at);
    }
    return kNotFound;
}

bool EndsWithRuleTail(const CStrDyn& word, const CMorphRuleRecord& rule) {
    // Every word ends with the empty text.
    return rule.tailPart.GetLength() == 0 || word.EndsWith(rule.tailPart) ||
           rule.tailPart.EqualsText("*");
}

// Tests the word as it stands, before any undoing. A rule whose text ends in a blank is refused,
// one that begins with "*" passes without a look at its tail, and other two-part rules need the
// head somewhere and the tail at the end. IndexRule files rules by these same tests, so the two
// must change together.
bool CMorphTableRep::RuleMatchesWord(uint32_t, const CStrDyn& word, const CMorphRuleRecord& rule) {
    if (rule.lastChar == ' ') return false;
    if (rule.pattern.GetCharAt(0) == '*') return true;
    if (!(rule.flags & CMorphRuleRecord::kTwoPart)) return true;
    if (FindRulePattern(rule, word, true) == kNotFound) return false;
    return EndsWithRuleTail(word, rule);
}

bool CMorphTableRep::UndoTwoPartRule(CStrDyn& word, const CStrDyn& pairText,
                                     const CMorphRuleRecord& rule) {
    return UndoTwoPartRuleWith(word, pairText, rule, nullptr);
}

// Takes back the head, then the tail. For the pair "O,$" and the rule "E,S", "MENS" becomes "MONS"
// and then "MON". The word is edited in place and may already be changed when the result is false,
// which is why UndoRule hands in a copy.
bool CMorphTableRep::UndoTwoPartRuleWith(CStrDyn& word, const CStrDyn& pairText,
                                         const CMorphRuleRecord& rule,
                                         const HeadMarkerUndo& undoMarkerHead) {
    const std::string_view pair = MorphTextView(pairText);
    const size_t comma = pair.find(',');
    if (comma == std::string_view::npos) return false;
    const std::string_view pairHead = pair.substr(0, comma);
    const std::string_view pairTail = pair.substr(comma + 1);
    const CStrDyn& ruleHead = rule.headPart.GetLength() ? rule.headPart : rule.pattern;
    bool result = false;
    std::string_view part;
    std::string_view rulePart;
    std::string edited;
    if (pairHead.empty() || pairHead.back() != '$') {
        const uint16_t p = FindRulePattern(rule, word, true);
        if (p == kNotFound) return false;
        result = true;
        // The callback gets the first try at the head. Only when there is none, or it returns
        // false, is the head replaced here.
        if (!undoMarkerHead || !undoMarkerHead(word, p, ruleHead)) {
            // The head found at p goes back to the pair's head.
            const std::string_view text = MorphTextView(word);
            const size_t at = std::min<size_t>(p, text.size());
            const size_t removed = std::min<size_t>(ruleHead.GetLength(), text.size() - at);
            edited.assign(text.substr(0, at)).append(pairHead).append(text.substr(at + removed));
            word.AssignChars(edited.data(), static_cast<uint32_t>(edited.size()));
        }
        part = pairTail;
        rulePart = MorphTextView(rule.tailPart);
    } else {
        part = pairHead;
        rulePart = MorphTextView(ruleHead);
    }
    // The ending is compared after the head was edited, so an edit that disturbs the ending makes
    // the rule fail. With an empty rule part, or a pair part without "$", the ending is left
    // alone.
    if (!rulePart.empty() && !part.empty() && part.back() == '$') {
        part.remove_suffix(1);
        const std::string_view text = MorphTextView(word);
        // "*" stands for no letters of its own, so nothing is removed and the pair's letters are
        // added.
        if (rulePart == "*") {
            edited.assign(text).append(part);
        } else if (rulePart.size() <= text.size() &&
                   MatchesText(text.data() + text.size() - rulePart.size(), rulePart)) {
            edited.assign(text.substr(0, text.size() - rulePart.size())).append(part);
        } else {
            return false;
        }
        word.AssignChars(edited.data(), static_cast<uint32_t>(edited.size()));
    }
    return result;
}

// Gives the pair text folded and in capitals, as the patterns are. A number of 0 or beyond the
// list gives an empty text, which UndoRuleOperator takes as a pair without an operator letter.
const CStrDyn& CMorphTableRep::RulePairText(const CMorphRuleRecord& rule) const {
    static const CStrDyn kNone;
    if (rule.pairNumber >= 1 && rule.pairNumber <= Built().pairs.GetSize()) {
        return Built().pairs.GetAt(rule.pairNumber - 1).second;
    }
    return kNone;
}

// Rule numbers count from 1. stem is written only on success, so a caller can try rule after rule
// with the same variable.
bool CMorphTableRep::UndoRule(uint32_t ruleNumber, const CStrDyn& word, CStrDyn& stem) {
    if (ruleNumber == 0 || ruleNumber > Built().rules.GetSize()) return false;
    const CMorphRuleRecord& rule = Built().rules.GetAt(ruleNumber - 1);
    if (rule.CannotUndo(word)) return false;
    if (!RuleMatchesWord(ruleNumber, word, rule)) return false;
    // From here on FindRulePattern searches from the word's first letter.
    searchStart_ = 0;
    if (rule.flags & CMorphRuleRecord::kTwoPart) {
        CStrDyn candidate = word;
        if (!UndoTwoPartRule(candidate, RulePairText(rule), rule)) return false;
        stem = candidate;
        return true;
    }
    return UndoRuleOperator(rule, MorphTextView(rule.pattern), MorphTextView(word), false, stem);
}

// Reverses ApplyRuleToken for one token: finds the pattern where the pair's last letter says it
// must stand and puts the rest of the pair there. For the pair "Y$" and the pattern "IES",
// "CITIES" gives p = 3, and "CIT" with "Y" makes "CITY".
bool CMorphTableRep::UndoRuleOperator(const CMorphRuleRecord& rule, std::string_view pattern,
                                      std::string_view word, bool samePairAllowed, CStrDyn& stem) {
    std::string_view pairText = MorphTextView(RulePairText(rule));
    const size_t length = word.size();
    size_t p = 0;
    switch (pairText.empty() ? '\0' : pairText.back()) {
        case '!':
            // The pair "GO!" with the pattern "WENT" accepts just the word "WENT" and gives "GO".
            if (word != pattern) return false;
            pairText.remove_suffix(1);
            p = 0;
            break;
        case '$': {
            // Such a rule only deleted the pair's letters, so they go back on at the end: "E$"
            // turns "MAK" into "MAKE".
            if (pattern == "*") {
                pattern = {};
                p = length;
            } else {
                const size_t n = pattern.size();
                if (length < n) return false;
                // Every rule is tried on every word: compare the texts in
                // place.
                const char* w = word.data();
                const char* b = pattern.data();
                bool previous = true;
                for (size_t d = 0; d < n; ++d) {
                    const char c = b[n - 1 - d];
                    const size_t at = length - 1 - d;
                    bool same = previous;
                    // "&" asks for a letter equal to the one before it. For "&ED" on "STOPPED" it
                    // falls on index 4, a P after a P, and dropping three letters leaves "STOP".
                    // In a word of one or two letters, or with no letter before it, the comparison
                    // is skipped and counts as met.
                    if (c == '&') {
                        if (length > 2 && length > d + 1) same = w[at] == w[at - 1];
                    } else {
                        same = c == w[at];
                    }
                    if (!same) return false;
                    previous = same;
                }
                p = length - n;
            }
            pairText.remove_suffix(1);
            break;
        }
        default: {
            if (pattern.empty()) return false;
            const CStrDyn surface(word.data(), static_cast<uint32_t>(length));
            uint16_t found = kNotFound;
            // FindRulePattern reads the pattern from the record, so a pattern other than the
            // rule's own needs a copy of the record; the usual case does without.
            if (pattern == MorphTextView(rule.pattern)) {
                found = FindRulePattern(rule, surface, false);
            } else {
                CMorphRuleRecord undone = rule;
                undone.pattern = CStrDyn(pattern.data(), static_cast<uint32_t>(pattern.size()));
                found = FindRulePattern(undone, surface, false);
            }
            if (found == kNotFound) return false;
            p = found;
        }
    }
    // Putting the same text back would return the word as its own stem. This also refuses the pair
    // "$" with the pattern "*", as both are empty by now.
    if (!samePairAllowed && pairText == pattern) return false;
    // The stem: the word with the pattern at p replaced by the pair text
    // ("%" inserts nothing).
    if (pairText == "%") pairText = {};
    // Of a rule with alternatives only the text before the brace is removed, the same part that
    // ApplyRuleToken inserts.
    const size_t removed = std::min(pattern.size(), length - p);
    // A result of up to 64 bytes is put together on the stack. The three copies below fill exactly
    // n bytes: the part before p, the pair and the rest.
    char small[64];
    std::string large;
    const size_t n = length - removed + pairText.size();
    char* out = small;
    if (n > sizeof small) {
        large.resize(n);
        out = large.data();
    }
    std::memcpy(out, word.data(), p);
    std::memcpy(out + p, pairText.data(), pairText.size());
    std::memcpy(out + p + pairText.size(), word.data() + p + removed, length - p - removed);
    stem.AssignChars(out, static_cast<uint32_t>(n));
    return true;
}

// With no categories ForEachMorphForm makes no round at all for a table that keeps this answer.
int CMorphTableRep::GetCategoryCount(uint8_t) {
    return 0;
}
int CMorphTableRep::GetColumnCount(uint8_t, uint8_t) {
    return 0;
}

// Counts the vowels directly followed by a non-vowel, so a vowel at the word's end adds nothing:
// "BANANA" gives 2. Testing i + 1 < n also covers the empty word, where n - 1 would wrap around.
uint8_t CountVowelClosingsOf(const CStrDyn& word) {
    uint8_t count = 0;
    const uint32_t n = word.GetLength();
    for (uint32_t i = 0; i + 1 < n; ++i) {
        const auto& info = DynCharTables::CharInfoTable;
        if (info[static_cast<uint8_t>(word.GetCharAt(i))].isVowel &&
            !info[static_cast<uint8_t>(word.GetCharAt(i + 1))].isVowel) {
            ++count;
        }
    }
    return count;
}

uint8_t CMorphTableRep::CountVowelClosings(const CStrDyn& word) {
    return CountVowelClosingsOf(word);
}

// Files a rule under something UndoRuleOperator cannot do without. A key that asks too little
// costs a wasted try, but one that asks too much keeps the rule from words it could undo. `after`
// is text that must follow the pattern at the view's end; IndexRule passes none.
void CMorphTableRep::IndexOperatorKeys(CMorphRuleIndex& index, uint32_t view,
                                       const CMorphRuleRecord& rule, std::string_view pattern,
                                       std::string_view after, uint32_t ruleNumber) {
    std::string key;
    switch (rule.pairLastChar) {
        case '$':
            // The word must end with the pattern; "&" (a doubled letter)
            // asks for no letter of its own, and "*" for nothing.
            if (pattern == "*") pattern = {};
            // Only the letters after the last "&" form a fixed ending: "&ED" is filed under "ED",
            // which "STOPPED" has.
            if (const size_t amp = pattern.rfind('&'); amp != std::string_view::npos) {
                pattern.remove_prefix(amp + 1);
            }
            key.assign(pattern).append(after);
            index.AddEnding(view, key, ruleNumber);
            break;
        case '!':
            key.assign(pattern).append(after);
            index.AddWhole(view, key, ruleNumber);
            break;
        // Only `after` can be asked for here; when it is empty, the key fits every word that has
        // the view.
        default:
            // The pattern anywhere in the surface.
            index.AddEnding(view, after, ruleNumber);
    }
}

void CMorphTableRep::IndexRule(uint32_t ruleNumber, const CMorphRuleRecord& rule,
                               CMorphRuleIndex& index) {
    // A rule that only generates fails the pre-test.
    if (rule.lastChar == ' ') return;
    if (rule.flags & CMorphRuleRecord::kTwoPart) {
        // The pre-test wants the tail at the word's end.
        const std::string_view tail = MorphTextView(rule.tailPart);
        // RuleMatchesWord accepts a leading "*" before it looks at the tail, so such a rule must
        // not be filed under its tail.
        if (rule.pattern.GetCharAt(0) != '*' && !tail.empty() && tail != "*") {
            index.AddEnding(0, tail, ruleNumber);
        } else {
            index.AddAlways(ruleNumber);
        }
        return;
    }
    if (rule.bracePosition != 0) {
        // No key is drawn from a rule with alternatives; it is offered for every word, and the
        // undo decides.
        index.AddAlways(ruleNumber);
        return;
    }
    IndexOperatorKeys(index, 0, rule, MorphTextView(rule.pattern), {}, ruleNumber);
}

// Sets view 0 alone; the others stay absent, as a new Views has them. The view points into word,
// which must outlive its use.
void CMorphTableRep::MakeWordViews(const CStrDyn& word, CMorphRuleIndex::Views& views) {
    views.text[0] = MorphTextView(word);
    views.present[0] = true;
}

// The first call builds the index and later ones reuse it. The result refers to wordRules_, so the
// next call overwrites it, and a caller who needs it longer must copy it. Two threads must not
// call this on one table at once.
const std::vector<uint32_t>& CMorphTableRep::RulesForWord(const CStrDyn& word) {
    if (!ruleIndexBuilt_) {
        for (uint32_t i = 1; i <= Built().rules.GetSize(); ++i)
            IndexRule(i, Built().rules.GetAt(i - 1), ruleIndex_);
        ruleIndexBuilt_ = true;
    }
    CMorphRuleIndex::Views views;
    MakeWordViews(word, views);
    ruleIndex_.Collect(views, wordRules_);
    return wordRules_;
}

const uint8_t* CMorphTableRep::GetAttrPatternRecords() const {
    return content_->file.attrPatterns.empty() ? nullptr : content_->file.attrPatterns.data();
}

uint32_t CMorphTableRep::GetAttrPatternCount() const {
    // The division drops an incomplete record at the end.
    return static_cast<uint32_t>(content_->file.attrPatterns.size() / kMorphAttrPatternSize);
}

CMorphTable::CMorphTable(CPhysical* physical, T_DICT* dictionaries, int32_t language) {
    body_ = CreateMorphTableRep(physical, dictionaries, language);
    if (body_ == nullptr) return;
    body_->SetRefCount(1);
    // The handle takes over the load status and the body's own is set back to 0, so from here on
    // the status travels with the handle.
    status_ = body_->GetStatus();
    body_->SetStatus(0);
}

CMorphTable::CMorphTable(const CMorphTable& other) : status_(other.status_), body_(other.body_) {
    if (body_ != nullptr) body_->AddRef();
}

// The new body is counted before the old one is released. The status is copied even when both
// handles share a body, because each handle keeps its own.
CMorphTable& CMorphTable::operator=(const CMorphTable& other) {
    if (body_ != other.body_) {
        if (other.body_ != nullptr) other.body_->AddRef();
        ReleaseBody();
        body_ = other.body_;
    }
    status_ = other.status_;
    return *this;
}

CMorphTable::~CMorphTable() {
    ReleaseBody();
}

void CMorphTable::ReleaseBody() {
    // The handle that brings the count to 0 deletes the body; with the pointer cleared, a second
    // call does nothing.
    if (body_ != nullptr && body_->Release() == 0) delete body_;
    body_ = nullptr;
}

uint8_t CMorphTable::CountVowelClosings(const CStrDyn& word) const {
    return body_ != nullptr ? body_->CountVowelClosings(word) : 0;
}

// Empty names and names without a mask are passed over. A mask of several bits adds only one of
// them: 12 adds 4.
CDictAttrSet BuildAttrSetFromNames(uint8_t pos, const CDictAttrList& names) {
    uint32_t bits = 0;
    for (uint32_t i = 0; i < names.GetSize(); ++i) {
        const CStrDyn& name = names.GetAt(i).name;
        if (name.GetLength() == 0) continue;
        const uint32_t mask = FindAttrMaskByName(name, pos);
        if (mask != 0) bits |= mask & (~mask + 1);  // the mask's lowest bit
    }
    return CDictAttrSet::ConstructFromBits(bits);
}

// Tries each category and column, counted from 1, and passes on those for which GenerateForm sets
// ok, an empty form included. The visitor gets the form with its prefix and then the form alone.
void ForEachMorphForm(CMorphTableRep& table, const CStrDyn& headword, uint8_t pos, uint8_t code,
                      const CDictAttrList& names, const MorphFormVisitor& visit) {
    CDictLine line(headword, pos, code, CInflectionMap(), BuildAttrSetFromNames(pos, names),
                   CStrDyn(), CStrDyn(), CStrDyn());
    line.RefAttrNames() = names;
    const int categories = table.GetCategoryCount(pos);
    for (int i = 1; i <= categories; ++i) {
        const int columns = table.GetColumnCount(pos, static_cast<uint8_t>(i));
        for (int j = 1; j <= columns; ++j) {
            // Made afresh for each form, since GenerateForm overwrites or releases the text it is
            // given.
            CStrDynLang text(table.GetLanguage(), headword);
            CStrDyn prefix;
            bool ok = false;
            table.GenerateForm(text, line, static_cast<uint8_t>(i), static_cast<uint8_t>(j), ok,
                               prefix);
            if (ok) {
                visit(static_cast<uint8_t>(i), static_cast<uint8_t>(j), StrDynConcat(prefix, text),
                      text);
            }
        }
    }
}

// Adds to what out already holds, and keeps repeated forms and the headword itself. The result is
// true even without a body, when nothing is added.
bool CMorphTable::ListForms(const CStrDyn& headword, uint8_t pos, uint8_t code,
                            const CDictAttrList& names, CArrayDyn<CStrDyn>& out) const {
    if (body_ == nullptr) return true;
    ForEachMorphForm(
        *body_, headword, pos, code, names,
        [&out](uint8_t, uint8_t, const CStrDyn& full, const CStrDyn&) { out.Add(full); });
    return true;
}

bool CMorphTable::CollectForms(const CStrDyn& headword, uint8_t pos, uint8_t code,
                               const CDictAttrList& names, CArrayDyn<CInflForm>& out) const {
    if (body_ == nullptr) return true;
    ForEachMorphForm(*body_, headword, pos, code, names,
                     [&](uint8_t i, uint8_t j, const CStrDyn& full, const CStrDyn& form) {
                         // The form is compared without its prefix, so one that differs from the
                         // headword by the prefix alone is left out as well.
                         if (Same(form, headword)) return;
                         out.Add(CInflForm{0, i, j, full});
                     });
    return true;
}

}  // namespace MTBase
