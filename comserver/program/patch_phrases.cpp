#include "comserver/program/patch_phrases.h"

#include <algorithm>
#include <utility>

#include "comserver/program/patch_phrase_list.h"

namespace comserver {

std::u16string MakePatchPhrasePlaceholder(size_t phraseLength, size_t index) {
    const std::string digits = std::to_string(index);
    std::u16string placeholder = u"REP";
    if (phraseLength > digits.size() + 3) {
        placeholder.append(phraseLength - digits.size() - 3, u'x');
    }
    placeholder.append(digits.begin(), digits.end());
    return placeholder;
}

PatchPhraseTable::PatchPhraseTable(std::vector<PatchPhrase> records)
    : m_records(std::move(records)) {
    for (uint32_t i = 0; i < m_records.size(); ++i) {
        const std::u16string& phrase = m_records[i].phrase;
        if (phrase.empty()) continue;
        m_firstUnits.set(phrase[0]);
        if (phrase.size() == 1) {
            m_singleUnits.set(phrase[0]);
            m_byStart[phrase[0]].push_back(i);
        } else {
            m_pairs.set(PairBit(phrase[0], phrase[1]));
            m_byStart[(uint32_t{phrase[0]} << 16) | phrase[1]].push_back(i);
        }
    }
}

PatchPhraseTable BuildPatchPhraseTable(const std::vector<std::unique_ptr<PatchPhraseList>>& lists) {
    std::vector<PatchPhrase> records;
    for (const auto& list : lists) {
        const auto& phrases = list->Phrases();
        const auto& translations = list->Translations();
        for (size_t i = 0; i < phrases.size(); ++i) {
            records.push_back({phrases[i],
                               MakePatchPhrasePlaceholder(phrases[i].size(), records.size()),
                               translations[i]});
        }
    }
    return PatchPhraseTable(std::move(records));
}

bool ProtectPatchPhrases(const PatchPhraseTable& table, std::u16string& text) {
    if (table.size() == 0) return false;
    // Every occurrence of every phrase, found in one pass: (record, start).
    std::vector<std::pair<uint32_t, size_t>> occurrences;
    for (size_t at = 0; at < text.size(); ++at) {
        table.ForEachCandidate(text, at, [&](uint32_t i) {
            if (text.compare(at, table[i].phrase.size(), table[i].phrase) == 0) {
                occurrences.emplace_back(i, at);
            }
        });
    }
    if (occurrences.empty()) return false;
    // Longer phrases first, equal lengths in table order, each phrase's
    // occurrences from the left; an occurrence is replaced unless it
    // overlaps one replaced before it. Text outside the replaced stretches
    // is unchanged, so this is the same as replacing phrase after phrase
    // and skipping what lies inside an inserted placeholder.
    std::sort(occurrences.begin(), occurrences.end(), [&table](const auto& a, const auto& b) {
        const size_t lengthA = table[a.first].phrase.size();
        const size_t lengthB = table[b.first].phrase.size();
        if (lengthA != lengthB) return lengthA > lengthB;
        return a.first != b.first ? a.first < b.first : a.second < b.second;
    });
    // The replaced stretches by start: [start, end) and the record.
    std::map<size_t, std::pair<size_t, uint32_t>> replaced;
    for (const auto& [i, start] : occurrences) {
        const size_t end = start + table[i].phrase.size();
        const auto next = replaced.lower_bound(start);
        if (next != replaced.end() && next->first < end) continue;
        if (next != replaced.begin() && std::prev(next)->second.first > start) continue;
        replaced.emplace_hint(next, start, std::make_pair(end, i));
    }
    std::u16string out;
    out.reserve(text.size() + 16);
    size_t at = 0;
    for (const auto& [start, stretch] : replaced) {
        out.append(text, at, start - at).append(table[stretch.second].placeholder);
        at = stretch.first;
    }
    out.append(text, at, std::u16string::npos);
    text = std::move(out);
    return true;
}

namespace {

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// The record whose placeholder stands at `at` of `text`, the longest when
// several do; null when none does. A placeholder is "REP", its phrase's
// run of "x", then its index: the index is a prefix of the digits that
// follow the run, tried longest first.
const PatchPhrase* PlaceholderAt(const PatchPhraseTable& table, std::u16string_view text,
                                 size_t at) {
    size_t digits = at + 3;
    while (digits < text.size() && text[digits] == u'x') ++digits;
    size_t end = digits;
    while (end < text.size() && IsDigit(text[end]) && end - digits < 10) ++end;
    for (; end > digits; --end) {
        uint64_t index = 0;
        for (size_t i = digits; i < end; ++i) index = index * 10 + (text[i] - u'0');
        if (index >= table.size()) continue;
        const PatchPhrase& record = table[index];
        if (text.substr(at, end - at) == record.placeholder) return &record;
    }
    return nullptr;
}

}  // namespace

void RestorePatchPhrases(const PatchPhraseTable& table, std::u16string& text) {
    std::u16string out;
    size_t at = 0;
    for (size_t next = text.find(u"REP"); next != std::u16string::npos;
         next = text.find(u"REP", at)) {
        const PatchPhrase* match = PlaceholderAt(table, text, next);
        if (!match) {
            out.append(text, at, next + 1 - at);
            at = next + 1;
            continue;
        }
        out.append(text, at, next - at).append(match->translation);
        at = next + match->placeholder.size();
    }
    if (at == 0) return;
    out.append(text, at, std::u16string::npos);
    text = std::move(out);
}

}  // namespace comserver
