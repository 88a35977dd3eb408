/*
 * Converts between dictionary lines and entry records, and counts distinct lines. EntriesOfWord
 * scans a dictionary and passes each matching line to EntryFromLine, while LineFromEntry goes the
 * opposite way. The counter works on lines alone and remembers just the last one it counted.
 */
#include "mt/engine/dictionary/entries/entry_lines.h"

#include "mt/engine/dictionary/language/language_table.h"

namespace MTBase {

namespace {

bool Same(const CStrDyn& a, const CStrDyn& b) {
    return a.Compare(b, kStrDynExact) == kStrDynEqual;
}

}  // namespace

CDictEntry EntryFromLine(const CDictLine& line) {
    CDictEntry entry;
    // The entry gets a body of its own before it is reset and filled, so the writes below go to
    // this record alone.
    entry.MakeUnique();
    if (CDictEntryRep* rep = entry.GetMutableRep()) rep->Reset();
    entry.SetHeadword(line.GetHeadword());
    if (CDictEntryRep* rep = entry.GetMutableRep()) {
        rep->partOfSpeech = line.GetPartOfSpeech();
        rep->morphCode = line.GetMorphCode();
        rep->inclusion = line.GetInclusion();
        rep->date = line.GetDate();
    }
    entry.SetAttributes(line.GetAttrNames());
    entry.SetTranslation(line.GetTranslation());
    entry.SetComment(line.GetComment());
    entry.SetPhrase(line.GetPhrase());
    entry.SetUser(line.GetUser());
    return entry;
}

CDictEntryList EntriesOfWord(const CDictionaryDataVirtual& data, const CStrDyn& word,
                             int32_t sourceLanguage, int32_t targetLanguage) {
    CDictEntryList out(LanguageCodeToLangId(sourceLanguage), LanguageCodeToLangId(targetLanguage));
    // A linear scan over all lines: matches keep their line order, duplicates included, and a word
    // without a match gives an empty list that still carries the languages.
    for (uint32_t i = 0; i < data.GetLineCount(); ++i) {
        const CDictLine& line = data.GetLineRef(i);
        if (data.GetLineFlag(i) != 0 || !Same(line.GetHeadword(), word)) continue;
        out.entries.Add(EntryFromLine(line));
    }
    return out;
}

CDictLineFull LineFromEntry(const CDictEntry& record) {
    const CDictEntryRep* rep = record.GetRep();
    CDictLineFull line(record.GetHeadword(), rep != nullptr ? rep->partOfSpeech : 0,
                       rep != nullptr ? rep->morphCode : 255, CInflectionMap(), CDictAttrSet(),
                       record.GetTranslation(), record.GetComment(), record.GetPhrase());
    line.RefAttrNames() = record.GetAttributes();
    line.SetInclusion(rep != nullptr ? rep->inclusion : '*');
    line.SetUser(record.GetUser());
    line.SetDate(rep != nullptr ? rep->date : 0);
    return line;
}

void CDistinctLineCounter::Add(const CDictLine& line) {
    // The count_ test keeps a first line with empty fields from being taken for a repeat of the
    // default last_. Only neighbours are compared, so lines A, A, B, A count as 3; the input has
    // to be sorted for a true distinct count.
    if (count_ != 0 && Same(line.GetHeadword(), last_.GetHeadword()) &&
        Same(line.GetTranslation(), last_.GetTranslation()) &&
        Same(line.GetPhrase(), last_.GetPhrase()) &&
        line.GetPartOfSpeech() == last_.GetPartOfSpeech() &&
        line.GetMorphCode() == last_.GetMorphCode()) {
        return;
    }
    ++count_;
    last_ = line;
}

}  // namespace MTBase
