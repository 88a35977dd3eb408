// The half of CMorphTableRep that works on dictionary data: analysis of a
// surface word into dictionary lines, the checks that keep the lines whose
// generated forms give the word, and the feature maps of lines.
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "mt/engine/morphology/lexicon/attr_pattern_matcher.h"
#include "mt/engine/morphology/tables/morph_table.h"
#include "mt/libraries/objectstate/language_codes.h"

namespace MTBase {
namespace {

constexpr uint8_t kPhrase = 11;
constexpr uint8_t kVerb = 3;
constexpr uint32_t kImpersonalBit = 1;
// Codes 0 and 255 both mean that no forms can be generated for the line; UsableCode filters them
// out before a code is selected.
constexpr uint8_t kNoCode = 0;
constexpr uint8_t kCodeUninflected = 255;
constexpr uint8_t kFlagged = 1;
constexpr int32_t kStatusNoMemory = 3000;
// Bounds the walk in FirstChainRule, so that a chain whose records lead back to each other still
// ends.
constexpr int kMaxChainSteps = 6;
constexpr int32_t kUnsetLanguage = 999;

// Exact comparison, in which case and accents count. Texts that may differ in these have to be
// folded before they get here.
bool SameText(const CStrDyn& a, const CStrDyn& b) {
    return a.Compare(b, kStrDynExact) == kStrDynEqual;
}

bool UsableCode(uint8_t code) {
    return code != kNoCode && code != kCodeUninflected;
}

// The irregular forms of English "be" are written as markers: "@be" for
// am, is, are and "@was" for was, were. True when `marker` (any case) is
// one of them and the upper-case word is one of its forms.
bool BeMarkerMatches(const CStrDyn& marker, const CStrDyn& word) {
    // Only the marker is upper-cased here. The word is compared as it comes, so "ARE" matches
    // "@be" but the caller must not pass "are".
    const CStrDyn upper = marker.ToUpper();
    if (upper.EqualsText("@BE")) {
        return word.EqualsText("IS") || word.EqualsText("AM") || word.EqualsText("ARE");
    }
    if (upper.EqualsText("@WAS")) return word.EqualsText("WAS") || word.EqualsText("WERE");
    return false;
}

// The last matching line of one line check: a following line with the
// same part of speech, code and headword takes a copy of its forms.
struct VerificationMemory {
    // Stays false until a line has matched, so the empty headword and zero codes of a fresh memory
    // cannot be taken for a hit.
    bool valid = false;
    uint8_t pos = 0;
    uint8_t code = 0;
    CStrDyn headword;
    uint32_t line = 0;  // its forms stay as they are once it is checked

    // Part of speech, code and headword together determine the generated forms, so a line equal in
    // all three needs no generation of its own.
    bool Matches(uint8_t p, uint8_t c, const CStrDyn& h) const {
        return valid && p == pos && c == code && SameText(h, headword);
    }
    void Remember(uint8_t p, uint8_t c, const CStrDyn& h, uint32_t i) {
        valid = true;
        pos = p;
        code = c;
        headword = h;
        line = i;
    }
    void CopyFormsTo(CDictionaryDataVirtual& data, uint32_t i) const {
        // The forms are copied out first, so no reference into the source line is held while the
        // target line is fetched. The assignment replaces the target's forms and does not append
        // to them.
        const CArrayDyn<CInflForm> forms = data.GetLineRef(line).RefInflForms();
        data.GetLineRef(i).RefInflForms() = forms;
    }
};

// Stores a copy of the characters, which the caller needs: its stem string is overwritten by the
// next rule undone. Different rules can leave the same stem, and each stem should be looked up
// once.
void AddStemOnce(std::vector<std::string>& stems, std::string_view stem) {
    for (const std::string& known : stems) {
        if (known == stem) return;
    }
    stems.emplace_back(stem);
}

// Whether prefix + form, folded and upper-cased, is the word: compared in
// place where they fold byte for byte, else told apart by their length
// (German folding at most doubles it) before they are folded.
bool FoldsToWord(int32_t language, const CStrDyn& prefix, const CStrDyn& form,
                 const CStrDyn& word) {
    const std::string_view parts[] = {MorphTextView(prefix), MorphTextView(form)};
    const uint32_t length = prefix.GetLength() + form.GetLength();
    const uint32_t target = word.GetLength();
    // Only when both parts fold one byte to one byte must the lengths agree. That check also keeps
    // the pointer into the word within its bounds during the loop.
    if (FoldsByteForByte(language, parts[0]) && FoldsByteForByte(language, parts[1])) {
        if (length != target) return false;
        const char* w = word.GetText();
        for (const std::string_view part : parts) {
            for (const char c : part) {
                if (FoldUpperByte(c) != *w++) return false;
            }
        }
        return true;
    }
    // Folding can lengthen the text but at most double it. A prefix and form of 4 characters
    // together can match words of 4 to 8; for a target of 3 or 9 the costly fold is skipped.
    if (length > target || target > 2 * length) return false;
    const CStrDynLang folded =
        FoldUpperMorphText(language, prefix.GetLength() != 0 ? StrDynConcat(prefix, form) : form);
    return MorphTextView(folded) == MorphTextView(word);
}

}  // namespace

int32_t CMorphTableRep::DictSourceLanguage() const {
    return dictionaries_ != nullptr ? dictionaries_->GetSourceLanguage() : language_;
}

// Without dictionaries there is no target language to report, so the unset value 999 is returned,
// while the source language falls back to the table's own.
int32_t CMorphTableRep::DictTargetLanguage() const {
    return dictionaries_ != nullptr ? dictionaries_->GetTargetLanguage() : kUnsetLanguage;
}

// Does nothing when no matcher is set. The analysis paths call it after a lookup and before the
// lines are checked.
void CMorphTableRep::FillNounAttributes(CDictionaryDataVirtual& data) {
    if (attrPatternMatcher_ != nullptr) attrPatternMatcher_->FillNounAttributes(data);
}

// Analyses a word in up to three steps: lines already in the result get their feature maps, then
// new lines are looked up and checked, then AddDerivedAnalyses runs. The lookup takes one of two
// ways. With an inflection table the dictionary names the base forms itself; without one
// LookupStems undoes the rules to find them. In both cases only data with at least one confirmed
// line is merged. An empty word gives false and leaves the result alone.
bool CMorphTableRep::AnalyseWord(CStrDynLang& word, CLexiconData& result) {
    if (word.GetLength() == 0) return false;
    bool answer = false;
    if (result.GetLineCount() != 0) answer = InflectDictionaryData(result, -1);
    if (dictionaries_ != nullptr && dictionaries_->HasInflectionTable()) {
        CArrayDyn<CInflForm> items;
        dictionaries_->LookupInflections(word, items);
        for (uint32_t k = 0; k < items.GetSize(); ++k) {
            const CStrDyn base = items.GetAt(k).form;
            // Skips a base only when it equals the item directly before it, so it relies on equal
            // bases standing next to each other. One base can occur several times, once for each
            // category and column that gives the word.
            if (k > 0 && SameText(items.GetAt(k - 1).form, base)) continue;
            CDictionaryData data(DictSourceLanguage(), DictTargetLanguage());
            if (!dictionaries_->LookupWord(base, &data)) continue;
            FillNounAttributes(data);
            CLexiconData converted(data);
            converted.SetLookupKey(word);
            // A word ending in an apostrophe (English possessive plurals)
            // tries every form of the line.
            CArrayDyn<CInflForm> tried = items;
            if (language_ == kEnglish && word.GetLength() != 0 &&
                word.GetCharAt(word.GetLength() - 1) == '\'') {
                tried.RemoveAll();
            }
            // All items are passed, not just those of this base; the check picks the ones whose
            // form equals the folded headword of each line.
            if (VerifyLinesByForms(word, tried, converted)) {
                result.MergeIfNew(converted);
                answer = true;
            }
        }
    } else {
        // The address of answer is handed over so that a success from the lines already present is
        // carried into the result of the stem lookup.
        answer = LookupStems(word, result, &answer);
    }
    AddDerivedAnalyses(word, result, &answer);
    return answer;
}

// Works backwards from the word: each candidate rule is undone to get a stem, the distinct stems
// are looked up, and the lines found are confirmed by generating forwards again. The rules that
// could be undone are noted in namedRules_, which keeps the check from generating forms through
// rules that cannot have made this word.
bool CMorphTableRep::LookupStems(const CStrDynLang& word, CLexiconData& result, bool* answer) {
    bool found = answer != nullptr && *answer;
    CDictionaryData data(DictSourceLanguage(), DictTargetLanguage());
    if (data.IsNull() || data.state != 0) {
        status_ = kStatusNoMemory;
        return false;
    }
    // The rules undone, by number, and the distinct stems they leave. The
    // stems are kept as plain text, so that undoing and looking up reuse
    // the room of one counted string each.
    namedRules_.assign(Built().rules.GetSize() + 1, 0);
    std::vector<std::string>& stems = stems_;
    stems.clear();
    CStrDyn stem;
    for (uint32_t i : RulesForWord(word)) {
        if (!UndoRule(i, word, stem)) continue;
        // Marked even if the stem is already known, because the check needs each rule that might
        // have produced the word, not just the first one leading to that stem.
        namedRules_[i] = 1;
        AddStemOnce(stems, MorphTextView(stem));
    }
    if (dictionaries_ == nullptr) return found;
    CStrDyn key;
    for (const std::string& text : stems) {
        key.AssignChars(text.data(), static_cast<uint32_t>(text.size()));
        if (!dictionaries_->LookupWord(key, &data)) continue;
        // The lines are checked where the lookup put them (they are its
        // alone, so checking writes to them without copies); the result
        // shares the lines it takes, and the next lookup lets go of them.
        FillNounAttributes(data);
        // The named rules are those of all stems together, not only of the stem just looked up.
        // They must stay unchanged during this loop, so nothing called in it may go through
        // VerifyLinesByRules, which refills them.
        if (VerifyLinesByNamedRules(word, true, data)) {
            result.MergeIfNew(data);
            found = true;
        }
    }
    return found;
}

// Checks lines that the caller has already looked up under key.
bool CMorphTableRep::AnalyseWithRules(const CStrDynLang& word, CDictionaryDataVirtual& data,
                                      const CStrDyn& key) {
    if (word.GetLength() == 0) return false;
    // The word is the dictionary key itself, so the lines get their feature maps without being
    // checked against generated forms, and the answer is true.
    if (data.GetLineCount() != 0 && SameText(word, key)) return InflectDictionaryData(data, -1);
    // An empty rule list lifts the restriction to named rules, so each cell of a line is tried.
    return VerifyLinesByRules(word, CArrayDyn<int32_t>(), data);
}

// Finds the rule that starts the form in one cell of the selected code. It returns the rule
// number, or 0 with marker set when the chain leads to a "@" pattern, or 0 with marker 0 when the
// cell has no form. Callers must look at marker before they take 0 for an empty cell.
uint16_t CMorphTableRep::FirstChainRule(uint8_t category, uint8_t column, uint16_t& marker) {
    marker = 0;
    int32_t record = 0;
    // Categories count from 1, so category 1 reads the head at headBase_ itself. A failed read, a
    // zero and the no-form value all end the search.
    if (!HeadAt(headBase_ + category - 1, record) || record == 0 || record == kMorphNoFormHead) {
        return 0;
    }
    uint8_t col = column;
    uint16_t v = 0;
    for (int step = 0; step < kMaxChainSteps; ++step) {
        if (!ChainWord(record, col, v)) return 0;
        const CStrDyn* pattern = nullptr;
        // Rule numbers count from 1 and the array from 0, so rule 1 is at index 0 and a number
        // equal to the array size is still valid.
        if (v != 0 && v != kMorphNone && v <= Built().rules.GetSize()) {
            pattern = &Built().rules.GetAt(v - 1).pattern;
            if (pattern->GetLength() == 0) pattern = nullptr;
        }
        if (pattern == nullptr) {
            // A column without a usable pattern passes the search on to the record named in word 7
            // of the current one; the column stays the same.
            uint16_t next = 0;
            ChainWord(record, 7, next);
            // The stored word is unsigned. Read as a signed 16-bit value, 65535 becomes -1, which
            // marks the end of the chain.
            record = static_cast<int16_t>(next);
            if (record == -1) return 0;
            continue;
        }
        if (pattern->GetCharAt(0) == '@') {
            marker = v;
            return 0;
        }
        // A rule whose source is a reference redirects the walk: record and column are handed over
        // to be replaced, and the next step reads from there. Any other rule is the answer.
        if (ResolveRuleReference(Built().rules.GetAt(v - 1).source, record, col)) continue;
        return v;
    }
    // Six empty steps: the last rule number taken stands for the column.
    return v == kMorphNone ? 0 : v;
}

// Lists the cells of a part of speech and code that lead to a rule or a marker, and keeps the list
// so that the chains are walked once per pair.
const std::vector<CMorphTableRep::ChainCell>& CMorphTableRep::ChainCellsOf(uint8_t pos,
                                                                           uint8_t code) {
    // Both bytes are packed into one key: part of speech 3 with code 5 gives 3 * 256 + 5 = 773. A
    // hit returns before anything is selected, so callers must not count on this method to select
    // the code for them.
    auto [it, fresh] = chainCells_.try_emplace(static_cast<uint16_t>(pos << 8 | code));
    if (!fresh) return it->second;
    const int categories = GetCategoryCount(pos);
    for (int t = 1; t <= categories; ++t) {
        const uint8_t category = static_cast<uint8_t>(t);
        const int columns = GetColumnCount(pos, category);
        for (int c = 1; c <= columns; ++c) {
            const uint8_t column = static_cast<uint8_t>(c);
            // A reference may have selected another code.
            SelectMorphCode(pos, code);
            uint16_t marker = 0;
            const uint16_t v = FirstChainRule(category, column, marker);
            // Cells without a form are left out, so in each stored cell exactly one of rule and
            // marker is not 0.
            if (v != 0 || marker != 0) it->second.push_back({category, column, v, marker});
        }
    }
    return it->second;
}

bool CMorphTableRep::VerifyLinesByRules(const CStrDyn& word, const CArrayDyn<int32_t>& ruleNumbers,
                                        CDictionaryDataVirtual& data) {
    // One slot more than there are rules, so that the rule numbers, which start at 1, index it
    // directly; slot 0 stays unused.
    namedRules_.assign(Built().rules.GetSize() + 1, 0);
    for (uint32_t k = 0; k < ruleNumbers.GetSize(); ++k) {
        const int32_t rule = ruleNumbers.GetAt(k);
        // Numbers outside the rule range are dropped here instead of being written past the end.
        if (rule >= 1 && static_cast<uint32_t>(rule) < namedRules_.size()) namedRules_[rule] = 1;
    }
    // It is the length of the list that sets the restriction, not the number of valid entries. A
    // list holding only invalid numbers still restricts the check, and then only "be" markers can
    // match.
    return VerifyLinesByNamedRules(word, ruleNumbers.GetSize() != 0, data);
}

// Confirms lines by generating forms and comparing them with the word. Each cell that gives the
// word adds an entry to the line's forms; a line with no such cell is flagged. The answer is true
// when at least one line was confirmed. It uses the shared namedRules_ and madeForms_, so it must
// not be entered again while it runs.
bool CMorphTableRep::VerifyLinesByNamedRules(const CStrDyn& word, bool onlyNamed,
                                             CDictionaryDataVirtual& data) {
    bool answer = false;
    VerificationMemory memory;
    std::vector<MadeForm>& made = madeForms_;
    const std::vector<uint8_t>& named = namedRules_;
    for (uint32_t i = 0; i < data.GetLineCount(); ++i) {
        const uint8_t pos = data.GetLinePos(i, false);
        if (pos == kPhrase) continue;
        const int categories = GetCategoryCount(pos);
        if (categories == 0) {
            data.SetLineFlag(i, kFlagged);
            continue;
        }
        const uint8_t code = data.GetLineMorphCode(i);
        const CStrDyn headword = data.GetLineHeadword(i);
        // The memory holds only lines that matched, so answer is already true when this branch is
        // taken.
        if (memory.Matches(pos, code, headword)) {
            memory.CopyFormsTo(data, i);
            continue;
        }
        if (!UsableCode(code)) {
            // A line that has a phrase is left unflagged, although no forms can be generated for
            // it.
            if (!data.LineHasPhrase(i)) data.SetLineFlag(i, kFlagged);
            continue;
        }
        SelectMorphCode(pos, code);
        // The forms go on the line itself; generation reads no forms.
        CArrayDyn<CInflForm>& forms = data.GetLineRef(i).RefInflForms();
        const CDictLine& info = data.GetLineRef(i);
        uint32_t added = 0;
        // One rule of one category makes the same form in every column
        // (the impersonal verb's columns aside): each is made once.
        const bool columnsAlike = !(pos == kVerb && info.GetAttrSet().TestBit(kImpersonalBit));
        made.clear();
        // The cells whose chain starts with a rule or a "be" marker, in
        // category and column order.
        for (const ChainCell& cell : ChainCellsOf(pos, code)) {
            if (cell.marker != 0) {
                if (BeMarkerMatches(Built().rules.GetAt(cell.marker - 1).pattern, word)) {
                    forms.Add(CInflForm{0, cell.category, cell.column, word.ToLower()});
                    ++added;
                }
                continue;
            }
            // Comes after the marker branch, so "be" forms are found even when the caller
            // restricts the rules, as a marker is not among the rules tested here.
            if (onlyNamed && !(cell.rule < named.size() && named[cell.rule])) {
                continue;
            }
            // A rule with an empty pattern can come from a chain that ran out of steps. It does
            // not fix the form by itself, so such a cell is generated anew.
            const bool reusable =
                columnsAlike && Built().rules.GetAt(cell.rule - 1).pattern.GetLength() != 0;
            size_t at = 0;
            // Looks for the same rule in the same category. With cells (2, 1, rule 40), (2, 3,
            // rule 40) and (3, 1, rule 40), the second reuses the form of the first and the third
            // is generated. If the cell is not reusable, the search runs to the end and forces a
            // new form.
            while (at < made.size() && !(reusable && made[at].category == cell.category &&
                                         made[at].rule == cell.rule)) {
                ++at;
            }
            if (at == made.size()) {
                CStrDynLang text(language_, headword);
                CStrDyn prefix;
                bool ok = false;
                GenerateForm(text, info, cell.category, cell.column, ok, prefix);
                const bool match = ok && FoldsToWord(language_, prefix, text, word);
                // Failures are stored as well, so a form that does not give the word is not
                // generated again for the next column.
                made.push_back({cell.category, cell.rule, match, text});
            }
            if (!made[at].match) continue;
            forms.Add(CInflForm{0, cell.category, cell.column, made[at].form});
            ++added;
        }
        if (added != 0) {
            answer = true;
            memory.Remember(pos, code, headword, i);
        } else {
            data.SetLineFlag(i, kFlagged);
        }
    }
    return answer;
}

namespace {

// What one check of lines by inflection items does with a match.
enum class FormsMode { kVerify, kCollect };

}  // namespace

// Shared by VerifyLinesByForms and CollectMatchingForms.
static bool CheckLinesByForms(CMorphTableRep& table, const CStrDyn& word,
                              const CArrayDyn<CInflForm>& items, CDictionaryDataVirtual& data,
                              FormsMode mode, CArrayDyn<CStrDyn>* out) {
    const int32_t language = table.GetLanguage();
    bool answer = false;
    VerificationMemory memory;
    for (uint32_t i = 0; i < data.GetLineCount(); ++i) {
        const uint8_t pos = data.GetLinePos(i, false);
        // When verifying, a line with a phrase is passed over without a flag; when collecting,
        // only the phrase part of speech is, and other lines with a phrase are still tried.
        if (mode == FormsMode::kVerify && (pos == kPhrase || data.LineHasPhrase(i))) continue;
        if (mode == FormsMode::kCollect && pos == kPhrase) continue;
        const int categories = table.GetCategoryCount(pos);
        if (categories == 0) {
            data.SetLineFlag(i, kFlagged);
            continue;
        }
        const uint8_t code = data.GetLineMorphCode(i);
        const CStrDyn headword = data.GetLineHeadword(i);
        if (memory.Matches(pos, code, headword)) {
            // A repeated line needs its own copy of the forms when verifying. When collecting, its
            // forms are already in the output and would only be added twice.
            if (mode == FormsMode::kVerify) memory.CopyFormsTo(data, i);
            continue;
        }
        if (!UsableCode(code)) {
            if (mode == FormsMode::kVerify || !data.LineHasPhrase(i)) {
                data.SetLineFlag(i, kFlagged);
            }
            continue;
        }
        // Trying each cell is reserved for verifying; collecting without items finds nothing and
        // flags the line.
        if (mode == FormsMode::kCollect && items.GetSize() == 0) {
            data.SetLineFlag(i, kFlagged);
            continue;
        }
        table.SelectMorphCode(pos, code);
        // The forms go on the line itself; generation reads no forms.
        CArrayDyn<CInflForm>& forms = data.GetLineRef(i).RefInflForms();
        const CDictLine& info = data.GetLineRef(i);
        uint32_t added = 0;
        // Generates one cell and records it if it gives the word. Depending on the mode the match
        // goes to the output list or onto the line, where its category and column are kept with
        // it.
        const auto tryForm = [&](uint8_t category, uint8_t column, bool beTest) {
            CStrDynLang text(language, headword);
            CStrDyn prefix;
            bool ok = false;
            // Selected again before each form, since generating the previous one may have followed
            // a reference to another code.
            table.SelectMorphCode(pos, code);
            table.GenerateForm(text, info, category, column, ok, prefix);
            if (!ok) return;
            const CStrDyn candidate = StrDynConcat(prefix, text);
            CStrDyn matched;
            // A marker such as "@be" is no real form, so the word itself is stored in lower case:
            // "WERE" matched by "@was" is recorded as "were".
            if (beTest && language == kEnglish && BeMarkerMatches(candidate, word)) {
                matched = word.ToLower();
            } else if (FoldsToWord(language, prefix, text, word)) {
                matched = candidate;
            } else {
                return;
            }
            ++added;
            if (mode == FormsMode::kCollect) {
                out->Add(matched);
            } else {
                forms.Add(CInflForm{0, category, column, matched});
            }
        };
        if (items.GetSize() != 0) {
            // The items carry folded base forms, so the headword is folded the same way before the
            // exact comparison.
            const CStrDyn key = FoldUpperMorphText(language, headword);
            for (uint32_t k = 0; k < items.GetSize(); ++k) {
                const CInflForm& item = items.GetAt(k);
                // An item's two codes are the category and column to generate, so only the cells
                // named for this headword are tried.
                if (SameText(item.form, key)) tryForm(item.code1, item.code2, true);
            }
        } else {
            // Without items each category and column is tried in turn. The marker test is off on
            // this path, so here the generated text itself has to fold to the word.
            for (int t = 1; t <= categories; ++t) {
                const int columns = table.GetColumnCount(pos, static_cast<uint8_t>(t));
                for (int c = 1; c <= columns; ++c) {
                    tryForm(static_cast<uint8_t>(t), static_cast<uint8_t>(c), false);
                }
            }
        }
        if (added != 0) {
            answer = true;
            memory.Remember(pos, code, headword, i);
        } else {
            data.SetLineFlag(i, kFlagged);
        }
    }
    return answer;
}

bool CMorphTableRep::VerifyLinesByForms(const CStrDyn& word, const CArrayDyn<CInflForm>& items,
                                        CDictionaryDataVirtual& data) {
    return CheckLinesByForms(*this, word, items, data, FormsMode::kVerify, nullptr);
}

bool CMorphTableRep::CollectMatchingForms(const CStrDyn& word, const CArrayDyn<CInflForm>& items,
                                          CDictionaryDataVirtual& data, CArrayDyn<CStrDyn>& out) {
    return CheckLinesByForms(*this, word, items, data, FormsMode::kCollect, &out);
}

bool CMorphTableRep::InflectDictionaryData(CDictionaryDataVirtual& data, int32_t line) {
    uint32_t first = 0;
    uint32_t end = data.GetLineCount();
    if (line >= 0) {
        first = static_cast<uint32_t>(line);
        end = first + 1;
    }
    for (uint32_t i = first; i < end; ++i) {
        const uint8_t pos = data.GetLinePos(i, true);
        const uint8_t code = data.GetLineMorphCode(i);
        if (pos == kPhrase || !UsableCode(code)) continue;
        // The map read below belongs to the code selected last, so this call has to come directly
        // before it.
        if (SelectMorphCode(pos, code)) {
            data.SetLineFeatureMap(i, CInflectionMap(GetCurrentMap()));
        } else {
            data.SetLineFlag(i, kFlagged);
        }
    }
    return true;
}

// Adds nothing and leaves the answer as it is; AnalyseWord does not use the returned value.
bool CMorphTableRep::AddDerivedAnalyses(CStrDynLang&, CLexiconData&, bool*) {
    return true;
}

// Records for one line which columns of each category give the word, as a bit mask per category. A
// part of speech without categories has no masks, so there the headword alone is compared, with
// accents ignored.
bool CMorphTableRep::MarkMatchingForms(const CStrDyn& word, CDictionaryDataVirtual& data,
                                       uint32_t line) {
    const uint8_t pos = data.GetLinePos(line, true);
    const int categories = GetCategoryCount(pos);
    if (categories == 0) {
        return word.Compare(data.GetLineHeadword(line), kStrDynIgnoreAccents) == kStrDynEqual;
    }
    bool result = false;
    for (int c = 1; c <= categories; ++c) {
        int32_t mask = 0;
        if (MatchFormColumns(word, data, line, static_cast<uint8_t>(c), mask)) {
            data.SetLineFeature(line, static_cast<uint32_t>(c), static_cast<uint8_t>(mask));
            result = true;
        }
    }
    return result;
}

// Sets bit f - 1 of mask for each column f whose form equals the word, accents ignored: matches in
// columns 1 and 3 give 1 + 4 = 5. The mask starts at 0 on each call, so nothing carries over from
// another category.
bool CMorphTableRep::MatchFormColumns(const CStrDyn& word, CDictionaryDataVirtual& data,
                                      uint32_t line, uint8_t category, int32_t& mask) {
    mask = 0;
    const CDictLine info = data.GetLineRef(line);
    // A line that cannot be inflected is compared by headword. It can return true with a mask of
    // 0, so callers should go by the returned value.
    if (info.IsNull() || !UsableCode(info.GetMorphCode())) {
        return SameText(word, data.GetLineHeadword(line));
    }
    const uint8_t pos = info.GetPartOfSpeech();
    const int columns = GetColumnCount(pos, category);
    for (int f = 1; f <= columns; ++f) {
        // Starts from the headword afresh for each column, because generation rewrites the text in
        // place.
        CStrDynLang text(language_, info.GetHeadword());
        CStrDyn prefix;
        bool ok = false;
        GenerateForm(text, info, category, static_cast<uint8_t>(f), ok, prefix);
        if (!ok) continue;
        bool match = false;
        if (text.GetCharAt(0) == '@') {
            // BeMarkerMatches compares with plain capitals, so the word is upper-cased and
            // stripped of accents in a copy; the original is still needed for the other columns.
            CStrDyn plainWord = word.ToUpper();
            plainWord.StripAccents();
            match = BeMarkerMatches(text, plainWord);
        } else {
            match = word.Compare(text, kStrDynIgnoreAccents) == kStrDynEqual;
        }
        if (match) mask |= 1 << (f - 1);
    }
    return mask != 0;
}

}  // namespace MTBase
