// The patch phrases of a language pair as the translation path uses them:
// each phrase of the loaded user dictionaries with the placeholder that
// hides it from the engine and the translation that replaces the
// placeholder afterwards.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace comserver {

class PatchPhraseList;

struct PatchPhrase {
    std::u16string phrase;
    std::u16string placeholder;
    std::u16string translation;
};

using PatchPhraseTable = std::vector<PatchPhrase>;

// Each pair's table by pair key (source code + target code, "enfr"), built
// on first use and dropped when a list changes or a client asks for a
// reload. Used only under the engine lock.
using PatchPhraseCache = std::map<std::u16string, PatchPhraseTable>;

// "REP", then as many "x" as the phrase length minus the index's digit
// count minus 3 when that is positive, then the decimal index: a phrase
// long enough keeps its length ("REPxxxxxxx12" for twelve characters at
// index 12), a short one gets a longer placeholder ("REP0").
std::u16string MakePatchPhrasePlaceholder(size_t phraseLength, size_t index);

// The table of `lists`, list after list, phrase after phrase; the index of
// a placeholder is its record's position in the table.
PatchPhraseTable BuildPatchPhraseTable(const std::vector<std::unique_ptr<PatchPhraseList>>& lists);

// Replaces every occurrence of the table's non-empty phrases in `text` by
// their placeholders, longer phrases first (equal lengths in table order);
// text already inside an inserted placeholder is left alone. True when
// anything was replaced.
bool ProtectPatchPhrases(const PatchPhraseTable& table, std::u16string& text);

// Replaces every placeholder of the table in `text` by its translation in
// one pass from the left, the longest placeholder that matches at a place
// first ("REPxxx12" before "REPxxx1"); inserted translations are not
// searched again.
void RestorePatchPhrases(const PatchPhraseTable& table, std::u16string& text);

}  // namespace comserver
