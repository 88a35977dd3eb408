/*
 * Swaps listed phrases in a text for placeholders and later swaps those placeholders for the
 * phrases' fixed translations. BuildPatchPhraseTable joins the lists into one table, and
 * ProtectPatchPhrases and RestorePatchPhrases must be given the same table, since the placeholders
 * are found by their text.
 */
#include "comserver/engine/patch_phrases.h"

#include <algorithm>

#include "comserver/engine/patch_phrase_list.h"

namespace comserver {

// Pads with "x" to the phrase's length where it can: length 8 and index 12 give "REPxxx12". A
// short phrase gets a longer placeholder, such as "REP0" for length 3. The comparison also keeps
// the unsigned subtraction from wrapping.
std::u16string MakePatchPhrasePlaceholder(size_t phraseLength, size_t index) {
    const std::string digits = std::to_string(index);
    std::u16string placeholder = u"REP";
    if (phraseLength > digits.size() + 3) {
        placeholder.append(phraseLength - digits.size() - 3, u'x');
    }
    placeholder.append(digits.begin(), digits.end());
    return placeholder;
}

PatchPhraseTable BuildPatchPhraseTable(const std::vector<std::unique_ptr<PatchPhraseList>>& lists) {
    PatchPhraseTable table;
    for (const auto& list : lists) {
        const auto& phrases = list->Phrases();
        const auto& translations = list->Translations();
        for (size_t i = 0; i < phrases.size(); ++i) {
            // The index is the table's size so far, counted across all lists, so no two
            // placeholders are equal. Each list needs a translation for each of its phrases.
            table.push_back({phrases[i],
                             MakePatchPhrasePlaceholder(phrases[i].size(), table.size()),
                             translations[i]});
        }
    }
    return table;
}

bool ProtectPatchPhrases(const PatchPhraseTable& table, std::u16string& text) {
    std::vector<const PatchPhrase*> selected;
    for (const PatchPhrase& record : table) {
        if (!record.phrase.empty() && text.find(record.phrase) != std::u16string::npos) {
            selected.push_back(&record);
        }
    }
    // Longest first, so that a phrase contained in a longer one does not break up the longer
    // match. Equal lengths keep the table's order.
    std::stable_sort(selected.begin(), selected.end(),
                     [](const PatchPhrase* a, const PatchPhrase* b) {
                         return a->phrase.size() > b->phrase.size();
                     });
    // Which units of the text belong to an inserted placeholder.
    std::vector<bool> inserted(text.size(), false);
    bool applied = false;
    for (const PatchPhrase* record : selected) {
        const size_t length = record->phrase.size();
        size_t at = text.find(record->phrase);
        while (at != std::u16string::npos) {
            // A match that touches an inserted placeholder is passed over, or a phrase such as "x"
            // would damage "REPx0". The search goes on one unit later.
            if (std::find(inserted.begin() + at, inserted.begin() + at + length, true) !=
                inserted.begin() + at + length) {
                at = text.find(record->phrase, at + 1);
                continue;
            }
            text.replace(at, length, record->placeholder);
            // The flags must change together with the text, because a placeholder can be longer
            // than its phrase and later positions would no longer line up.
            inserted.erase(inserted.begin() + at, inserted.begin() + at + length);
            inserted.insert(inserted.begin() + at, record->placeholder.size(), true);
            applied = true;
            at = text.find(record->phrase, at + record->placeholder.size());
        }
    }
    return applied;
}

void RestorePatchPhrases(const PatchPhraseTable& table, std::u16string& text) {
    std::vector<const PatchPhrase*> byLength;
    for (const PatchPhrase& record : table) byLength.push_back(&record);
    // One placeholder can begin another: in "REP12", trying "REP1" first would leave a stray "2".
    std::stable_sort(byLength.begin(), byLength.end(),
                     [](const PatchPhrase* a, const PatchPhrase* b) {
                         return a->placeholder.size() > b->placeholder.size();
                     });
    // Building a separate result keeps inserted translations from being searched for placeholders
    // themselves.
    std::u16string out;
    size_t at = 0;
    for (size_t next = text.find(u"REP"); next != std::u16string::npos;
         next = text.find(u"REP", at)) {
        const PatchPhrase* match = nullptr;
        for (const PatchPhrase* record : byLength) {
            if (text.compare(next, record->placeholder.size(), record->placeholder) == 0) {
                match = record;
                break;
            }
        }
        if (!match) {
            // An ordinary "REP", as in "REPORT", is kept: its first letter is copied and the
            // search resumes right after it.
            out.append(text, at, next + 1 - at);
            at = next + 1;
            continue;
        }
        out.append(text, at, next - at).append(match->translation);
        at = next + match->placeholder.size();
    }
    // Zero means no "REP" was found, since each pass of the loop moves `at` forward; the text
    // stays as it was.
    if (at == 0) return;
    out.append(text, at, std::u16string::npos);
    text = std::move(out);
}

}  // namespace comserver
