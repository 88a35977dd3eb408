/*
 * Applies contraction rows to the text units of a translation: it replaces single units, joins
 * neighbours or rewrites both of a pair, and keeps each word's unit, offset and length in step.
 * The row methods share one cycle: LoadUnits copies table and texts into units_, the rules change
 * only that copy, and StoreUnits writes it back with the units renumbered. Rows run in order on
 * the same copy, so a row sees what earlier ones produced. views_ mirrors the unit texts for fast
 * comparison, and shapes_ lets a pass be dropped when no unit can have its text. Parts of speech,
 * which rows may demand, come from the caller's marks or from the tree.
 */
#include "mt/engine/pipeline/generate/target_cleanup.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "mt/engine/core/attr_query.h"
#include "mt/engine/core/node_address.h"
#include "mt/engine/core/word_link.h"
#include "mt/engine/dictionary/wordinfo/word_info.h"
#include "mt/engine/pipeline/generate/node_pieces.h"
#include "mt/engine/pipeline/generate/rule_passes.h"
#include "mt/engine/pipeline/language/contraction_tables.h"
#include "mt/engine/pipeline/language/surface_rules.h"
#include "mt/engine/rules/tree/tree_walker.h"
#include "mt/libraries/objectstate/language_codes.h"
#include "mt/libraries/objectstate/char_tables.h"

using MTBase::CAlignmentRecord;
using MTBase::CArrayDyn;
using MTBase::CContractionRule;
using MTBase::CStrDyn;
using MTBase::CStrTripleList;
using MTBase::CWordIndexEntry;
using MTBase::CWordIndexTable;

namespace {

constexpr int32_t kPosVerb = 3;
constexpr int32_t kPosRelative = 10;

// Byte comparisons of the exact mode (mode 0 equality is byte identity)
// over the units' texts; an empty head or tail is never found, as in
// CStrDyn's own tests.
std::string_view View(const CStrDyn& text) {
    // The view borrows the text's buffer, so it is good only until that text is changed or
    // destroyed.
    return text.GetLength() == 0 ? std::string_view()
                                 : std::string_view(text.GetText(), text.GetLength());
}

bool BeginsWith(std::string_view text, const CStrDyn& head) {
    // starts_with is true for an empty head. Without the length test a pattern that is just "*",
    // whose core is empty, would match every unit.
    return head.GetLength() > 0 && text.starts_with(View(head));
}

bool EndsWith(std::string_view text, const CStrDyn& tail) {
    return tail.GetLength() > 0 && text.ends_with(View(tail));
}

// `before`, `middle` and `after` one after the other.
CStrDyn Joined(std::string_view before, const CStrDyn& middle, std::string_view after) {
    std::string text;
    text.reserve(before.size() + middle.GetLength() + after.size());
    text.append(before).append(View(middle)).append(after);
    return CStrDyn(text.data(), static_cast<uint32_t>(text.size()));
}

// Puts `word` in place of the first "~w~" of `result`, or else of its first
// "~W~".
void FillAnyWord(CStrDyn& result, const CStrDyn& word) {
    int32_t at = -1;
    // "~w~'s" filled with "dog" gives "dog's". One marker is filled per call, so a result with two
    // needs a call for each side; without a marker the result is left unchanged.
    if (!result.FindStrPos("~w~", at) && !result.FindStrPos("~W~", at)) return;
    result.Delete(static_cast<uint32_t>(at), 3);
    result.Insert(static_cast<uint32_t>(at), word);
}

bool IsClosingQuoteMarker(std::string_view text) {
    return text == "-\"" || text == "-'";
}

bool HasVowelFlag(char c) {
    return MTBase::DynCharTables::CharInfoTable[static_cast<uint8_t>(c)].isVowel != 0;
}

// A class condition of a row: 0 any part of speech, p that one; with
// `allowExcept`, -p (the byte read as signed) any but p.
bool ClassHolds(uint8_t condition, uint8_t mark, bool allowExcept) {
    // With allowExcept, a condition byte of 253 reads as -3 and holds for mark 5 but not for mark
    // 3. Without it, 253 holds for mark 253 alone.
    const auto wanted = static_cast<int8_t>(condition);
    if (wanted == 0 || static_cast<uint8_t>(wanted) == mark) return true;
    return allowExcept && wanted < 0 && -wanted != mark;
}

// The part of speech of each output word: word n is the n-th piece of the
// node texts, trimmed of spaces, in tree order.
std::vector<uint8_t> PartsOfWords(const CTreeNode& root) {
    std::vector<uint8_t> parts;
    if (root.IsEmpty()) return parts;
    CTreeWalker walker(root, CTreeNode());
    for (bool more = walker.GetState() == kWalkOnNode; more; more = walker.Advance()) {
        const CTreeNode node = walker.GetCurrentNode();
        MTBase::CWordInfo info;
        node.GetWordInfo(MTBase::CNodeAddress(), info);
        const uint8_t partOfSpeech = info.GetPartOfSpeech();
        // The class is added once per piece: a node with two pieces fills two word numbers, and
        // one without pieces fills none. The list index has to agree with the word numbers in the
        // index table, which is why nodes are not counted.
        ForEachPiece(TrimmedNodeText(node),
                     [&](const CStrDyn&, bool) { parts.push_back(partOfSpeech); });
    }
    return parts;
}

// Marks the unit of each word with the word's part of speech, in word
// order, so that a unit takes its last word's.
void MarkWords(const CWordIndexTable& table, CAlignmentRecord& marks,
               const std::vector<uint8_t>& parts) {
    std::vector<int32_t> positions;
    for (size_t w = 0; w < parts.size(); ++w) {
        const auto word = static_cast<int32_t>(w);
        int32_t unit = -1;
        // When the table is in word order, entry w is word w and no search is needed. The position
        // list is built only once an entry fails this test.
        if (w < table.GetSize() && table.GetAt(static_cast<uint32_t>(w)).word == word) {
            unit = table.GetAt(static_cast<uint32_t>(w)).unit;
        } else {
            // Entries out of word order: every word's position, once.
            if (positions.empty()) positions = table.GetPositionsOfWords();
            unit = table.GetUnitOfWord(positions, word);
        }
        // A word without a unit has nothing to mark.
        if (unit < 0) continue;
        MTBase::CWordLink link;
        link.SetMarkByte(parts[w]);
        marks.SetWordLink(unit, link);
    }
}

// The part of speech of the last of the words (in word order) that has
// one; `none` when no word has one.
uint8_t LastWordPart(const std::vector<CWordIndexEntry>& words, const std::vector<uint8_t>& parts,
                     uint8_t none) {
    int32_t last = -1;
    for (const CWordIndexEntry& entry : words) {
        // Last means the highest word number, whatever the order of the entries. Numbers beyond
        // the list of parts are passed over, so an earlier word that has a part of speech can
        // still decide.
        if (entry.word > last && static_cast<size_t>(entry.word) < parts.size()) last = entry.word;
    }
    return last >= 0 ? parts[static_cast<size_t>(last)] : none;
}

// The words of a unit whose text became `length` characters long: each
// ends within the text, the last one (the largest offset, the later in
// table order among equal ones) at its end.
void FitWordsToText(std::vector<CWordIndexEntry>& words, int32_t length) {
    size_t last = words.size();
    for (size_t i = 0; i < words.size(); ++i) {
        CWordIndexEntry& entry = words[i];
        // The offset is clamped first because the room left for the length depends on it. Words
        // (offset 0, length 3) and (4, 5) in a text of 6 become (0, 3) and (4, 2); in a text of 12
        // the last one grows to (4, 8).
        entry.offset = std::clamp(entry.offset, 0, length);
        entry.length = std::clamp(entry.length, 0, length - entry.offset);
        if (last == words.size() || entry.offset >= words[last].offset) last = i;
    }
    if (last < words.size()) words[last].length = length - words[last].offset;
}

// The words from `from` on as the part [start, end) of a merged unit's
// text: they keep their offsets within the part and the last one reaches
// its end.
void PlaceWords(std::vector<CWordIndexEntry>& words, size_t from, int32_t start, int32_t end) {
    // For the part from 3 to 7, words (0, 2) and (2, 9) become (3, 2) and (5, 2).
    for (size_t i = from; i < words.size(); ++i) {
        CWordIndexEntry& entry = words[i];
        entry.offset = std::clamp(start + entry.offset, start, end);
        entry.length = std::clamp(entry.length, 0, end - entry.offset);
    }
    // Here the last word is the last one in the vector, not the one with the largest offset as in
    // FitWordsToText.
    if (words.size() > from) words.back().length = end - words.back().offset;
}

}  // namespace

CTargetCleanup::CTargetCleanup(int32_t targetLanguage, const CTreeNode& root,
                               CArrayDyn<CStrDyn>& unitTexts)
    : language_(targetLanguage), root_(root), unitTexts_(unitTexts) {}

CStrDyn CTargetCleanup::GetUnitText(const CWordIndexTable& table, const CStrTripleList& list,
                                    int32_t unit) const {
    return unit < 0 ? CStrDyn() : GetUnitText(list, unit, table.FindWordAt(unit, 0));
}

CStrDyn CTargetCleanup::GetUnitText(const CStrTripleList& list, int32_t unit, int32_t word) const {
    if (unit < 0) return CStrDyn();
    // An empty entry means that the unit has no replacement, and the word's own text from the list
    // is shown. Storing an empty text therefore takes a replacement back; it does not blank the
    // unit.
    const CStrDyn& replacement = unitTexts_.GetAt(static_cast<uint32_t>(unit));
    if (replacement.GetLength() > 0) return replacement;
    return list.GetFirstAt(word);
}

void CTargetCleanup::SetUnitText(int32_t unit, const CStrDyn& text) {
    if (unit >= 0) unitTexts_.SetAt(static_cast<uint32_t>(unit), text);
}

// Works straight on the table and the stored texts, not on units_. A copy loaded earlier does not
// see the change, and storing that copy afterwards would write over it.
void CTargetCleanup::RewriteUnit(CWordIndexTable& table, int32_t unit, const CStrDyn& text) {
    SetUnitText(unit, text);
    std::vector<CWordIndexEntry> words;
    std::vector<uint32_t> positions;
    for (uint32_t k = 0; k < table.GetSize(); ++k) {
        if (table.GetAt(k).unit != unit) continue;
        words.push_back(table.GetAt(k));
        positions.push_back(k);
    }
    FitWordsToText(words, static_cast<int32_t>(text.GetLength()));
    for (size_t i = 0; i < words.size(); ++i) table.SetAt(positions[i], words[i]);
}

void CTargetCleanup::MarkOutputPartsOfSpeech(const CWordIndexTable& table,
                                             CAlignmentRecord& marks) const {
    MarkWords(table, marks, PartsOfWords(root_));
}

const std::vector<uint8_t>& CTargetCleanup::WordParts() {
    // A separate flag is needed because an empty tree gives an empty list, which would otherwise
    // be read again on every call. The list is kept after the first read, so later changes to the
    // tree do not show here.
    if (!partsRead_) {
        wordParts_ = PartsOfWords(root_);
        partsRead_ = true;
    }
    return wordParts_;
}

void CTargetCleanup::LoadUnits(const CWordIndexTable& table, const CStrTripleList& list,
                               const CAlignmentRecord* marks) {
    units_.assign(static_cast<size_t>(table.GetUnitCount()), Unit());
    shapes_.reset();
    views_.assign(units_.size(), std::string_view());
    // StoreUnits needs the count from before any merge to know how far the texts behind the units
    // must move.
    loadedUnits_ = units_.size();
    for (uint32_t k = 0; k < table.GetSize(); ++k) {
        const CWordIndexEntry& entry = table.GetAt(k);
        // Entries without a unit are not copied, so StoreUnits leaves them untouched in the table.
        // Any other unit number must be below GetUnitCount, as it is used directly as an index.
        if (entry.unit < 0) continue;
        Unit& unit = units_[static_cast<size_t>(entry.unit)];
        unit.words.push_back(entry);
        unit.positions.push_back(k);
    }
    const std::vector<uint8_t>* parts = marks == nullptr ? &WordParts() : nullptr;
    for (size_t u = 0; u < units_.size(); ++u) {
        // This loop must follow the one above: SetText looks among the unit's words for the one at
        // offset 0 when there is no replacement text.
        SetText(u, unitTexts_.GetAt(static_cast<uint32_t>(u)), list);
        units_[u].mark = marks != nullptr
                             ? marks->GetWordLink(static_cast<int32_t>(u)).GetMarkByte()
                             : LastWordPart(units_[u].words, *parts, 0);
    }
}

void CTargetCleanup::StoreUnits(CWordIndexTable& table, CAlignmentRecord* marks) {
    for (size_t u = 0; u < units_.size(); ++u) {
        const Unit& unit = units_[u];
        for (size_t i = 0; i < unit.words.size(); ++i) {
            CWordIndexEntry entry = unit.words[i];
            // Merges shift the units, so each word takes the present position of the unit that
            // holds it. Its place in the table stays the one it was loaded from.
            entry.unit = static_cast<int32_t>(u);
            table.SetAt(unit.positions[i], entry);
        }
        if (marks != nullptr) {
            MTBase::CWordLink link;
            link.SetMarkByte(unit.mark);
            marks->SetWordLink(static_cast<int32_t>(u), link);
        }
    }
    // The texts stored past the units move down by the units merged away.
    const uint32_t size = unitTexts_.GetSize();
    const size_t removed = loadedUnits_ - units_.size();
    // With 5 units loaded, 4 left and 7 texts, places 4 and 5 take the texts of 5 and 6, and place
    // 6 becomes empty. Going upwards matters, since each step reads a place that has not been
    // overwritten yet.
    for (size_t i = units_.size(); i < size; ++i) {
        unitTexts_.SetAt(static_cast<uint32_t>(i),
                         i + removed < size ? unitTexts_.GetAt(static_cast<uint32_t>(i + removed))
                                            : CStrDyn());
    }
    for (size_t u = 0; u < units_.size(); ++u) {
        // Past the old end of the array a unit is written only if it has a replacement, so empty
        // texts do not extend it.
        if (u < size || units_[u].replacement.GetLength() > 0) {
            unitTexts_.SetAt(static_cast<uint32_t>(u), units_[u].replacement);
        }
    }
}

void CTargetCleanup::SetText(size_t u, const CStrDyn& text, const CStrTripleList& list) {
    Unit& unit = units_[u];
    // The replacement is what goes back to storage, while unit.text is what the unit shows and the
    // rules compare. They differ when the replacement is empty.
    unit.replacement = text;
    if (text.GetLength() > 0) {
        unit.text = text;
    } else {
        // An empty text gives the unit its word's text back.
        const auto word =
            std::find_if(unit.words.begin(), unit.words.end(),
                         [](const CWordIndexEntry& entry) { return entry.offset == 0; });
        unit.text = word != unit.words.end() ? list.GetFirstAt(word->word) : CStrDyn();
    }
    views_[u] = View(unit.text);
    // Bits are added here and cleared only when units are loaded. The bit of a former text stays
    // set, so a set bit does not prove that a unit still has such a text, while a clear one proves
    // that none has.
    shapes_.set(Shape(views_[u]));
}

size_t CTargetCleanup::Shape(std::string_view text) {
    // front() and back() must not be called on an empty view.
    if (text.empty()) return 0;
    const auto first = static_cast<uint8_t>(text.front());
    const auto last = static_cast<uint8_t>(text.back());
    // "de" gives 2 * 131 + 100 * 31 + 101 = 3463, and 3463 % 1024 = 391. Equal texts share a
    // number, but so do different ones of the same length, first and last byte, such as "dae" and
    // "doe".
    return (text.size() * 131 + first * 31 + last) % 1024;
}

void CTargetCleanup::Rewrite(size_t u, const CStrDyn& text, const CStrTripleList& list) {
    SetText(u, text, list);
    FitWordsToText(units_[u].words, static_cast<int32_t>(text.GetLength()));
}

bool CTargetCleanup::Merge(size_t u, const CStrDyn& text, int32_t split,
                           const CStrTripleList& list) {
    Unit& left = units_[u];
    const Unit& right = units_[u + 1];
    // A left unit without a word at offset 0 is not merged. The refusal comes before any change,
    // so both units stay as they were.
    if (std::none_of(left.words.begin(), left.words.end(),
                     [](const CWordIndexEntry& entry) { return entry.offset == 0; })) {
        return false;
    }
    const auto length = static_cast<int32_t>(text.GetLength());
    const int32_t at = std::clamp(split, 0, length);
    const size_t own = left.words.size();
    // The left words get the text up to the split and the right words the rest. "de" and "el"
    // joined to "del" with split 1 turn their words, each (0, 2), into (0, 1) and (1, 2). The
    // right unit itself is not removed here; the caller drops it.
    PlaceWords(left.words, 0, 0, at);
    left.words.insert(left.words.end(), right.words.begin(), right.words.end());
    left.positions.insert(left.positions.end(), right.positions.begin(), right.positions.end());
    PlaceWords(left.words, own, at, length);
    // The merged unit takes the class of its highest-numbered word as read from the tree, even
    // when the units were loaded with the caller's marks. The left unit's mark remains if no word
    // has a class.
    left.mark = LastWordPart(left.words, WordParts(), left.mark);
    SetText(u, text, list);
    return true;
}

void CTargetCleanup::ApplyWordRule(CWordIndexTable& table, const CStrTripleList& list,
                                   CAlignmentRecord& marks, const CContractionRule& rule) {
    LoadUnits(table, list, &marks);
    WordRule(list, PrepareRulePasses(rule));
    StoreUnits(table, &marks);
}

void CTargetCleanup::ApplyPairRule(CWordIndexTable& table, const CStrTripleList& list,
                                   CAlignmentRecord& marks, const CContractionRule& rule,
                                   int32_t split) {
    // A split of -1 lets PairRule work it out from the text lengths; another value is used for
    // each merge, clamped to the joined text.
    LoadUnits(table, list, &marks);
    PairRule(list, rule, PrepareRulePasses(rule), split);
    StoreUnits(table, &marks);
}

void CTargetCleanup::ApplyPairRewriteRule(CWordIndexTable& table, const CStrTripleList& list,
                                          CAlignmentRecord& marks, const CContractionRule& rule) {
    LoadUnits(table, list, &marks);
    RewriteRule(list, rule, PrepareRulePasses(rule));
    StoreUnits(table, &marks);
}

void CTargetCleanup::WordRule(const CStrTripleList& list, const std::vector<CRulePass>& passes) {
    // Each pass goes over all units, so a unit rewritten in one pass is compared again, with its
    // new text, in the next.
    for (const CRulePass& pass : passes) {
        // A leading '*' stands for any beginning, a trailing one for any
        // rest; the unit's own beginning or rest goes with the result.
        const std::string_view pattern = View(pass.first);
        const bool leading = pattern.starts_with('*');
        const std::string_view tail = leading ? pattern.substr(1) : pattern;
        const CStrDyn tailText(tail.data(), static_cast<uint32_t>(tail.size()));
        for (size_t u = 0; u < units_.size(); ++u) {
            const std::string_view text = views_[u];
            std::string_view first = tail;
            std::string_view before;
            std::string_view after;
            // For "*ab" with result "c", the unit "xab" keeps "x" as before and becomes "xc".
            // Setting first to the whole text makes the comparison at the end succeed.
            if (leading && EndsWith(text, tailText)) {
                before = text.substr(0, text.size() - tail.size());
                first = text;
            }
            if (first.ends_with('*')) {
                const std::string_view head = first.substr(0, first.size() - 1);
                // For "ab*" with result "c", the unit "abxy" keeps "xy" as after and becomes
                // "cxy".
                if (!head.empty() && text.starts_with(head)) {
                    after = text.substr(head.size());
                    first = text;
                } else {
                    first = head;
                }
            }
            // Joined copies before and after into a new text first; both point into the unit's old
            // text, which Rewrite then replaces.
            if (text == first) Rewrite(u, Joined(before, pass.result, after), list);
        }
    }
}

void CTargetCleanup::PairRule(const CStrTripleList& list, const CContractionRule& rule,
                              const std::vector<CRulePass>& passes, int32_t split) {
    for (const CRulePass& pass : passes) {
        const CSidePattern& first = pass.firstSide;
        const CSidePattern& second = pass.secondSide;
        const std::string_view firstCore = View(first.core);
        const std::string_view secondCore = View(second.core);
        // A literal pass fixes the split from the row's own texts: "de" and "el" to "del" gives 2
        // * 3 / 4 = 1. The value then stays for the remaining passes of the row.
        if (pass.literal && split == -1) {
            const uint32_t lengths = pass.first.GetLength() + pass.second.GetLength();
            if (lengths != 0) {
                split = static_cast<int32_t>(pass.first.GetLength() * pass.result.GetLength() /
                                             lengths);
            }
        }
        // A side that must equal a unit's whole text rules out the pass if no unit can have that
        // text. Starred and any-word sides cannot be tested like this, because their core is not
        // the whole unit.
        const auto unmatched = [&](const CSidePattern& side) {
            return !side.starred && !side.anyWord && !MayBeUnitText(View(side.core));
        };
        if (unmatched(first) || unmatched(second)) continue;
        // Joins unit u and the next one when they match.
        auto join = [&](size_t u) {
            const std::string_view left = views_[u];
            const std::string_view right = views_[u + 1];
            // A matched side's pattern becomes the unit's own text.
            const bool leftEnds = first.starred && EndsWith(left, first.core);
            // A starred second side does not take a unit that is just a closing quote marker; a
            // side without a star can still match one by equality.
            const bool rightBegins =
                second.starred && !IsClosingQuoteMarker(right) && BeginsWith(right, second.core);
            const bool fits = (leftEnds || first.anyWord || left == firstCore) &&
                              (rightBegins || second.anyWord || right == secondCore) &&
                              ClassHolds(rule.firstClass, units_[u].mark, !pass.literal) &&
                              ClassHolds(rule.secondClass, units_[u + 1].mark, !pass.literal);
            if (!fits) return false;
            CStrDyn result = pass.result;
            // First "*a", second "el" and result "al" turn "xa" and "el" into "xal": what stood
            // before the core goes in front of the result.
            if (leftEnds) {
                result = Joined(left.substr(0, left.size() - firstCore.size()), result, {});
            } else if (first.anyWord) {
                // The left unit is filled in before the right one, so with two "~w~" in the result
                // the first goes to the left unit and the second to the right.
                FillAnyWord(result, units_[u].text);
            }
            if (rightBegins) {
                result = Joined({}, result, right.substr(secondCore.size()));
            } else if (second.anyWord) {
                FillAnyWord(result, units_[u + 1].text);
            }
            const auto lengths = static_cast<uint32_t>(left.size() + right.size());
            // Passes with patterns take the split from the matched units: 4 and 2 characters
            // joined to 5 give 4 * 5 / 6 = 3. The first match that sets it sets it for the rest of
            // the row too.
            if (split == -1 && lengths != 0) {
                split = static_cast<int32_t>(left.size() * result.GetLength() / lengths);
            }
            return Merge(u, result, split, list);
        };
        // The units are taken in order; after a merge the merged unit is
        // tried again with the one before it. The merged-away units leave
        // no gaps: the later ones are moved down as they are taken.
        size_t taken = 0;
        for (size_t next = 0; next < units_.size(); ++next) {
            if (taken != next) {
                // The view is copied, not rebuilt, so this relies on a moved text keeping its
                // character buffer. A text class that stored short texts inside the object would
                // leave the view pointing at the wrong place.
                units_[taken] = std::move(units_[next]);
                views_[taken] = views_[next];
            }
            // With units A, B and C where A and B join, taken falls back to 1, C moves into place
            // 1 and is then tried against the joined AB.
            ++taken;
            while (taken >= 2 && join(taken - 2)) --taken;
        }
        units_.resize(taken);
        views_.resize(taken);
    }
}

void CTargetCleanup::RewriteRule(const CStrTripleList& list, const CContractionRule& rule,
                                 const std::vector<CRulePass>& passes) {
    // CheckFrenchVieux holds only for French pairs.
    const bool vieuxEndsRows = language_ == MTBase::kFrench;
    for (const CRulePass& pass : passes) {
        const CSidePattern& first = pass.firstSide;
        const CSidePattern& second = pass.secondSide;
        const bool anyVowel = View(pass.second) == "%";
        // In French the pass must run even if no unit can match its first side, because
        // CheckFrenchVieux has to see each pair.
        if (!first.starred && !vieuxEndsRows && !MayBeUnitText(View(first.core))) continue;
        for (size_t u = 0; u < units_.size(); ++u) {
            const std::string_view left = views_[u];
            const bool leftEnds = first.starred && EndsWith(left, first.core);
            // A unit that cannot be the first of the pair is passed over,
            // except in French, where any pair may end the row.
            if (!leftEnds && left != View(first.core) && !vieuxEndsRows) continue;
            const std::string_view right = u + 1 < units_.size() ? views_[u + 1] : std::string_view();
            const bool rightBegins = second.starred && BeginsWith(right, second.core);
            const CStrDyn& leftText = units_[u].text;
            // The last unit has no neighbour; the empty text stands in for it, as a reference must
            // have something to refer to.
            const CStrDyn& rightText = u + 1 < units_.size() ? units_[u + 1].text : noText_;
            const CStrDyn& a = leftEnds ? leftText : first.core;
            const CStrDyn& b = rightBegins ? rightText : second.core;
            // A literal pass checks the units' own texts, the others the row's cores, or the
            // unit's text where a star matched. A hit ends the whole row, including its later
            // passes, but rewrites already made remain.
            if (pass.literal ? CheckFrenchVieux(language_, leftText, rightText)
                             : CheckFrenchVieux(language_, a, b)) {
                return;
            }
            // A second text of "%" accepts any unit whose first character has the vowel flag. The
            // class conditions are plain here: negative values are not read as exceptions.
            const bool fits = left == View(a) &&
                              (right == View(b) || (pass.literal && anyVowel && !right.empty() &&
                                                    HasVowelFlag(right.front()))) &&
                              ClassHolds(rule.firstClass, MarkAt(u), false) &&
                              ClassHolds(rule.secondClass, MarkAt(u + 1), false);
            if (!fits) continue;
            const CStrDyn result =
                leftEnds ? Joined(left.substr(0, left.size() - first.core.GetLength()),
                                  pass.result, {})
                         : pass.result;
            const CStrDyn secondResult =
                rightBegins ? Joined({}, pass.secondResult, right.substr(second.core.GetLength()))
                            : pass.secondResult;
            // Both are decided before either unit is rewritten.
            const bool firstChanges = !a.Equals(result);
            // The comparison is with the row's side, not with the unit. If second and second
            // result are both "%", a vowel unit such as "amigo" counts as unchanged and keeps its
            // text.
            const bool secondChanges = !b.Equals(secondResult);
            if (firstChanges) Rewrite(u, result, list);
            // The new text is already in views_ when the loop moves on, so the second unit is
            // tried as the first of the next pair in its rewritten form.
            if (secondChanges && u + 1 < units_.size()) Rewrite(u + 1, secondResult, list);
        }
    }
}

void CTargetCleanup::ApplyRow(const CStrTripleList& list, const CContractionRule& rule,
                              const std::vector<CRulePass>& passes) {
    switch (rule.kind) {
        case kContractionWord:
            WordRule(list, passes);
            break;
        case MTBase::kContractionFusion:
            // Built-in rows carry no split, so -1 has PairRule derive it from the lengths.
            PairRule(list, rule, passes, -1);
            break;
        case kContractionRewrite:
            RewriteRule(list, rule, passes);
            break;
        default:
            break;
    }
}

void CTargetCleanup::ApplyContractions(CWordIndexTable& table, const CStrTripleList& list) {
    // Without marks the units take their classes from the tree, and the matching null in
    // StoreUnits means that none are written back.
    LoadUnits(table, list, nullptr);
    const auto punctuation = PunctuationContractionRules();
    const auto punctuationPasses = PunctuationRulePasses();
    for (size_t i = 0; i < punctuation.size(); ++i) {
        // Punctuation rows come first, so the language rows match against texts and units that
        // these have already changed.
        ApplyRow(list, punctuation[i], punctuationPasses[i]);
    }
    // The count is read again after every row; a row past the prepared ones
    // (a grown Portuguese count) is prepared on the spot.
    const auto prepared = LanguageRulePasses(language_);
    for (int32_t i = 0; i < GetContractionCount(language_); ++i) {
        const CContractionRule& rule = GetContractionRule(language_, i);
        if (static_cast<size_t>(i) < prepared.size()) {
            ApplyRow(list, rule, prepared[static_cast<size_t>(i)]);
        } else {
            ApplyRow(list, rule, PrepareRulePasses(rule));
        }
    }
    StoreUnits(table, nullptr);
}

void CTargetCleanup::ApplyTargetSurfaceFixes(CStrDyn& word, CStrDyn& next, const CTreeNode& node,
                                             bool& join) const {
    // The surface rules get just two facts about the node, whether it is a verb and whether it is
    // a relative. They receive word, next and join by reference and can change them for the
    // caller.
    MTBase::CAttrQuery verb;
    verb.code = MTBase::kAttrQueryPos;
    verb.partOfSpeech = kPosVerb;
    MTBase::CAttrQuery relative;
    relative.code = MTBase::kAttrQueryPos;
    relative.partOfSpeech = kPosRelative;
    const MTBase::CNodeAddress own;
    ApplyTargetSurfaceRules(language_, word, next, node.IsAttr(own, verb),
                            node.IsAttr(own, relative), join);
}
