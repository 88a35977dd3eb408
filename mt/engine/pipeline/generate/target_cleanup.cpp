#include "mt/engine/pipeline/generate/target_cleanup.h"

#include <algorithm>
#include <cstring>

#include "mt/engine/core/attr_query.h"
#include "mt/engine/core/node_address.h"
#include "mt/engine/core/word_link.h"
#include "mt/engine/dictionary/wordinfo/word_info.h"
#include "mt/engine/pipeline/generate/node_pieces.h"
#include "mt/engine/pipeline/generate/rule_passes.h"
#include "mt/engine/pipeline/language/contraction_tables.h"
#include "mt/engine/pipeline/language/surface_rules.h"
#include "mt/engine/rules/tree/tree_walker.h"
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

// Byte comparisons of the exact mode (mode 0 equality is byte identity);
// an empty head or tail is never found, as in CStrDyn's own tests.
bool SameText(const CStrDyn& text, const char* literal) {
    const size_t length = std::strlen(literal);
    return text.GetLength() == length && std::memcmp(text.GetText(), literal, length) == 0;
}

bool BeginsWith(const CStrDyn& text, const CStrDyn& head) {
    const uint32_t n = head.GetLength();
    return n > 0 && n <= text.GetLength() && std::memcmp(text.GetText(), head.GetText(), n) == 0;
}

bool EndsWith(const CStrDyn& text, const CStrDyn& tail) {
    const uint32_t n = tail.GetLength();
    const uint32_t length = text.GetLength();
    return n > 0 && n <= length &&
           std::memcmp(text.GetText() + (length - n), tail.GetText(), n) == 0;
}

// Puts `word` in place of the first "~w~" of `result`, or else of its first
// "~W~".
void FillAnyWord(CStrDyn& result, const CStrDyn& word) {
    int32_t at = -1;
    if (!result.FindStrPos("~w~", at) && !result.FindStrPos("~W~", at)) return;
    result.Delete(static_cast<uint32_t>(at), 3);
    result.Insert(static_cast<uint32_t>(at), word);
}

bool IsClosingQuoteMarker(const CStrDyn& text) {
    return SameText(text, "-\"") || SameText(text, "-'");
}

bool HasVowelFlag(char c) {
    return MTBase::DynCharTables::CharInfoTable[static_cast<uint8_t>(c)].isVowel != 0;
}

uint8_t MarkOf(const CAlignmentRecord& marks, int32_t unit) {
    return marks.GetWordLink(unit).GetMarkByte();
}

// A class condition of a row: 0 any part of speech, p that one; with
// `allowExcept`, -p (the byte read as signed) any but p.
bool ClassHolds(uint8_t condition, uint8_t mark, bool allowExcept) {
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
        ForEachPiece(TrimmedNodeText(node),
                     [&](const CStrDyn&, bool) { parts.push_back(partOfSpeech); });
    }
    return parts;
}

// Marks the unit of each word from `from` on with the word's part of
// speech, in word order, so that a unit takes its last word's.
void MarkWordsFrom(const CWordIndexTable& table, CAlignmentRecord& marks,
                   const std::vector<uint8_t>& parts, size_t from) {
    std::vector<int32_t> positions;
    for (size_t w = from; w < parts.size(); ++w) {
        const auto word = static_cast<int32_t>(w);
        int32_t unit = -1;
        if (w < table.GetSize() && table.GetAt(static_cast<uint32_t>(w)).word == word) {
            unit = table.GetAt(static_cast<uint32_t>(w)).unit;
        } else {
            // Entries out of word order: every word's position, once.
            if (positions.empty()) positions = table.GetPositionsOfWords();
            unit = table.GetUnitOfWord(positions, word);
        }
        if (unit < 0) continue;
        MTBase::CWordLink link;
        link.SetMarkByte(parts[w]);
        marks.SetWordLink(unit, link);
    }
}

// The entries of every word of units u and u + 1 once they are one unit of
// `length` characters whose first `at` come from unit u: the words of u
// keep their offsets within those, the words of u + 1 follow them, and the
// last word of each part reaches the end of its part.
CArrayDyn<CWordIndexEntry> MergedEntries(const CWordIndexTable& table, int32_t u, int32_t at,
                                         int32_t length) {
    CArrayDyn<CWordIndexEntry> entries;
    for (const int32_t unit : {u, u + 1}) {
        const int32_t start = unit == u ? 0 : at;
        const int32_t end = unit == u ? at : length;
        const uint32_t firstOfPart = entries.GetSize();
        for (uint32_t k = 0; k < table.GetSize(); ++k) {
            CWordIndexEntry entry = table.GetAt(k);
            if (entry.unit != unit) continue;
            entry.unit = u;
            entry.offset = std::clamp(start + entry.offset, start, end);
            entry.length = std::clamp(entry.length, 0, end - entry.offset);
            entries.Add(entry);
        }
        if (entries.GetSize() > firstOfPart) {
            CWordIndexEntry* last = entries.ElementAt(entries.GetSize() - 1);
            last->length = end - last->offset;
        }
    }
    return entries;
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
    const CStrDyn& replacement = unitTexts_.GetAt(static_cast<uint32_t>(unit));
    if (replacement.GetLength() > 0) return replacement;
    return list.GetFirstAt(word);
}

void CTargetCleanup::SetUnitText(int32_t unit, const CStrDyn& text) {
    if (unit < 0) return;
    unitTexts_.SetAt(static_cast<uint32_t>(unit), text);
    // An empty text gives the unit its word's text back, which the next
    // reading finds.
    if (text.GetLength() == 0) {
        textsValid_ = false;
    } else if (textsValid_ && static_cast<size_t>(unit) < texts_.size()) {
        texts_[static_cast<size_t>(unit)] = text;
    }
}

void CTargetCleanup::ReadTexts(const CWordIndexTable& table, const CStrTripleList& list) {
    // Each unit's word is its first entry at offset 0, as FindWordAt finds
    // it; a unit with a replacement text takes that.
    firstWords_ = table.GetFirstWordsOfUnits();
    texts_.assign(firstWords_.size(), CStrDyn());
    for (size_t u = 0; u < firstWords_.size(); ++u) {
        if (firstWords_[u] >= 0) texts_[u] = list.GetFirstAt(firstWords_[u]);
    }
    for (uint32_t u = 0; u < unitTexts_.GetSize() && u < texts_.size(); ++u) {
        if (unitTexts_.GetAt(u).GetLength() > 0) texts_[u] = unitTexts_.GetAt(u);
    }
    textsValid_ = true;
}

void CTargetCleanup::MarkOutputPartsOfSpeech(const CWordIndexTable& table,
                                             CAlignmentRecord& marks) const {
    MarkWordsFrom(table, marks, PartsOfWords(root_), 0);
}

const std::vector<uint8_t>& CTargetCleanup::WordParts() {
    if (!partsRead_) {
        wordParts_ = PartsOfWords(root_);
        partsRead_ = true;
    }
    return wordParts_;
}

void CTargetCleanup::RewriteUnit(CWordIndexTable& table, int32_t unit, const CStrDyn& text) {
    SetUnitText(unit, text);
    const auto length = static_cast<int32_t>(text.GetLength());
    int64_t last = -1;
    for (uint32_t i = 0; i < table.GetSize(); ++i) {
        CWordIndexEntry entry = table.GetAt(i);
        if (entry.unit != unit) continue;
        entry.offset = std::clamp(entry.offset, 0, length);
        entry.length = std::clamp(entry.length, 0, length - entry.offset);
        table.SetAt(i, entry);
        if (last < 0 || entry.offset >= table.GetAt(static_cast<uint32_t>(last)).offset) last = i;
    }
    if (last < 0) return;
    CWordIndexEntry entry = table.GetAt(static_cast<uint32_t>(last));
    entry.length = length - entry.offset;
    table.SetAt(static_cast<uint32_t>(last), entry);
}

void CTargetCleanup::MergeUnits(CWordIndexTable& table, CAlignmentRecord& marks, int32_t u,
                                const CStrDyn& text, int32_t split) {
    const int32_t word = textsValid_ && static_cast<size_t>(u) < firstWords_.size()
                             ? firstWords_[static_cast<size_t>(u)]
                             : table.FindWordAt(u, 0);
    if (word < 0) return;
    const auto length = static_cast<int32_t>(text.GetLength());
    const int32_t at = std::clamp(split, 0, length);
    table.MergeUnits(MergedEntries(table, u, at, length));
    const uint32_t size = unitTexts_.GetSize();
    for (uint32_t k = static_cast<uint32_t>(u) + 2; k < size; ++k) {
        unitTexts_.SetAt(k - 1, unitTexts_.GetAt(k));
    }
    if (size > static_cast<uint32_t>(u) + 1) unitTexts_.SetAt(size - 1, CStrDyn());
    // The units after u + 1 move down by one with their words.
    if (textsValid_ && static_cast<size_t>(u) + 1 < texts_.size()) {
        texts_.erase(texts_.begin() + u + 1);
        firstWords_.erase(firstWords_.begin() + u + 1);
    } else {
        textsValid_ = false;
    }
    SetUnitText(u, text);
    // Only the units from u on have other words now.
    MarkWordsFrom(table, marks, WordParts(), static_cast<size_t>(word));
}

void CTargetCleanup::ApplyWordRule(CWordIndexTable& table, const CStrTripleList& list,
                                   CAlignmentRecord&, const CContractionRule& rule) {
    textsValid_ = false;
    WordRule(table, list, PrepareRulePasses(rule));
}

void CTargetCleanup::ApplyPairRule(CWordIndexTable& table, const CStrTripleList& list,
                                   CAlignmentRecord& marks, const CContractionRule& rule,
                                   int32_t split) {
    textsValid_ = false;
    PairRule(table, list, marks, rule, PrepareRulePasses(rule), split);
}

void CTargetCleanup::ApplyPairRewriteRule(CWordIndexTable& table, const CStrTripleList& list,
                                          CAlignmentRecord& marks, const CContractionRule& rule) {
    textsValid_ = false;
    RewriteRule(table, list, marks, rule, PrepareRulePasses(rule));
}

void CTargetCleanup::WordRule(CWordIndexTable& table, const CStrTripleList& list,
                              const std::vector<CRulePass>& passes) {
    for (const CRulePass& pass : passes) {
        for (int32_t u = 0; u < UnitCount(table, list); ++u) {
            const CStrDyn& text = Text(table, list, u);
            CStrDyn first = pass.first;
            CStrDyn result = pass.result;
            if (first.GetCharAt(0) == '*') {
                first.Delete(0, 1);
                if (EndsWith(text, first)) {
                    result =
                        StrDynConcat(text.Mid(0, text.GetLength() - first.GetLength()), result);
                    first = text;
                }
            }
            if (first.GetLength() > 0 && first.CharFromEnd(0) == '*') {
                first.DropRight(1);
                if (BeginsWith(text, first)) {
                    result.Append(text.Mid(first.GetLength(), text.GetLength()));
                    first = text;
                }
            }
            if (text.Equals(first)) RewriteUnit(table, u, result);
        }
    }
}

void CTargetCleanup::PairRule(CWordIndexTable& table, const CStrTripleList& list,
                              CAlignmentRecord& marks, const CContractionRule& rule,
                              const std::vector<CRulePass>& passes, int32_t split) {
    for (const CRulePass& pass : passes) {
        const CSidePattern& first = pass.firstSide;
        const CSidePattern& second = pass.secondSide;
        if (pass.literal && split == -1) {
            const uint32_t lengths = pass.first.GetLength() + pass.second.GetLength();
            if (lengths != 0) {
                split = static_cast<int32_t>(pass.first.GetLength() * pass.result.GetLength() /
                                             lengths);
            }
        }
        // A pair needs two units: the last unit has no right-hand partner.
        for (int32_t u = 0; u + 1 < UnitCount(table, list);) {
            const CStrDyn& left = Text(table, list, u);
            const CStrDyn& right = Text(table, list, u + 1);
            // A matched side's pattern becomes the unit's own text.
            const bool leftEnds = first.starred && EndsWith(left, first.core);
            const bool rightBegins =
                second.starred && !IsClosingQuoteMarker(right) && BeginsWith(right, second.core);
            const bool fits = (leftEnds || first.anyWord || left.Equals(first.core)) &&
                              (rightBegins || second.anyWord || right.Equals(second.core)) &&
                              ClassHolds(rule.firstClass, MarkOf(marks, u), !pass.literal) &&
                              ClassHolds(rule.secondClass, MarkOf(marks, u + 1), !pass.literal);
            if (!fits) {
                ++u;
                continue;
            }
            CStrDyn result = pass.result;
            if (leftEnds) {
                result =
                    StrDynConcat(left.Mid(0, left.GetLength() - first.core.GetLength()), result);
            } else if (first.anyWord) {
                FillAnyWord(result, left);
            }
            if (rightBegins) {
                result.Append(right.Mid(second.core.GetLength(), right.GetLength()));
            } else if (second.anyWord) {
                FillAnyWord(result, right);
            }
            const uint32_t lengths = left.GetLength() + right.GetLength();
            if (split == -1 && lengths != 0) {
                split = static_cast<int32_t>(left.GetLength() * result.GetLength() / lengths);
            }
            const int32_t before = UnitCount(table, list);
            MergeUnits(table, marks, u, result, split);
            if (UnitCount(table, list) < before) {
                u = u > 0 ? u - 1 : 0;
            } else {
                ++u;
            }
        }
    }
}

void CTargetCleanup::RewriteRule(CWordIndexTable& table, const CStrTripleList& list,
                                 CAlignmentRecord& marks, const CContractionRule& rule,
                                 const std::vector<CRulePass>& passes) {
    for (const CRulePass& pass : passes) {
        const CSidePattern& first = pass.firstSide;
        const CSidePattern& second = pass.secondSide;
        const bool anyVowel = SameText(pass.second, "%");
        for (int32_t u = 0; u < UnitCount(table, list); ++u) {
            // The texts stay valid until the first rewrite below.
            const CStrDyn& left = Text(table, list, u);
            const CStrDyn& right = Text(table, list, u + 1);
            const bool leftEnds = first.starred && EndsWith(left, first.core);
            const bool rightBegins = second.starred && BeginsWith(right, second.core);
            const CStrDyn& a = leftEnds ? left : first.core;
            const CStrDyn& b = rightBegins ? right : second.core;
            if (pass.literal ? CheckFrenchVieux(language_, left, right)
                             : CheckFrenchVieux(language_, a, b)) {
                return;
            }
            const bool fits = left.Equals(a) &&
                              (right.Equals(b) ||
                               (pass.literal && anyVowel && HasVowelFlag(right.GetCharAt(0)))) &&
                              ClassHolds(rule.firstClass, MarkOf(marks, u), false) &&
                              ClassHolds(rule.secondClass, MarkOf(marks, u + 1), false);
            if (!fits) continue;
            CStrDyn result = pass.result;
            if (leftEnds) {
                result =
                    StrDynConcat(left.Mid(0, left.GetLength() - first.core.GetLength()), result);
            }
            CStrDyn secondResult = pass.secondResult;
            if (rightBegins) {
                secondResult.Append(right.Mid(second.core.GetLength(), right.GetLength()));
            }
            const bool firstChanges = !a.Equals(result);
            const bool secondChanges = !b.Equals(secondResult);
            if (firstChanges) RewriteUnit(table, u, result);
            if (secondChanges) RewriteUnit(table, u + 1, secondResult);
        }
    }
}

void CTargetCleanup::ApplyRow(CWordIndexTable& table, const CStrTripleList& list,
                              CAlignmentRecord& marks, const CContractionRule& rule,
                              const std::vector<CRulePass>& passes) {
    switch (rule.kind) {
        case kContractionWord:
            WordRule(table, list, passes);
            break;
        case MTBase::kContractionFusion:
            PairRule(table, list, marks, rule, passes, -1);
            break;
        case kContractionRewrite:
            RewriteRule(table, list, marks, rule, passes);
            break;
        default:
            break;
    }
}

void CTargetCleanup::ApplyContractions(CWordIndexTable& table, const CStrTripleList& list) {
    textsValid_ = false;
    CAlignmentRecord marks;
    MarkOutputPartsOfSpeech(table, marks);
    const auto punctuation = PunctuationContractionRules();
    const auto punctuationPasses = PunctuationRulePasses();
    for (size_t i = 0; i < punctuation.size(); ++i) {
        ApplyRow(table, list, marks, punctuation[i], punctuationPasses[i]);
    }
    // The count is read again after every row; a row past the prepared ones
    // (a grown Portuguese count) is prepared on the spot.
    const auto prepared = LanguageRulePasses(language_);
    for (int32_t i = 0; i < GetContractionCount(language_); ++i) {
        const CContractionRule& rule = GetContractionRule(language_, i);
        if (static_cast<size_t>(i) < prepared.size()) {
            ApplyRow(table, list, marks, rule, prepared[static_cast<size_t>(i)]);
        } else {
            ApplyRow(table, list, marks, rule, PrepareRulePasses(rule));
        }
    }
}

void CTargetCleanup::ApplyTargetSurfaceFixes(CStrDyn& word, CStrDyn& next, const CTreeNode& node,
                                             bool& join) const {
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
