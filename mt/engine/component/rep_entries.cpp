// Editing the active pair's dictionaries through entry texts: adding one
// entry, deleting one, and setting every entry of one headword.
//
// Entries are equal when their headwords, parts of speech, morphology
// codes, attribute sets, translations and phrases are; comment, inclusion
// mark and user do not count. Texts compare byte by byte. Adding an entry
// equal to a stored one answers that it exists, unless its comment differs:
// then the stored entry takes the new comment.
//
// Creation and deletion work on the group of the target dictionary that
// holds the entry's own headword, so that another analysis of the word
// ("saw" of "see") is never edited in its place; creation stores that one
// group only, so that a dictionary it leaves alone (a read-only main
// dictionary holding the word) cannot refuse the edit.
#include "mt/engine/component/entries/entry_text.h"
#include "mt/engine/component/vantrel_component_rep.h"
#include "mt/engine/server/vantrel_server.h"

namespace Vantrel {

using MTApi2::kResultDeleteRefused;
using MTApi2::kResultEntryExists;
using MTApi2::kResultException;
using MTApi2::kResultListNotStored;
using MTApi2::kResultMissingField;
using MTApi2::kResultNoActivePair;
using MTApi2::kResultNothingFound;
using MTApi2::kResultOk;
using MTApi2::kResultReplaceRefused;
using MTBase::CDictEntry;
using MTBase::CDictEntryRecord;
using MTBase::CStrDyn;
using MTBase::CWStrDyn;

namespace {

bool SameText(const CStrDyn& a, const CStrDyn& b) {
    return a.Compare(b, MTBase::kStrDynExact) == MTBase::kStrDynEqual;
}

bool SameEntry(const CDictEntry& a, const CDictEntry& b) {
    const MTBase::CDictEntryRep* left = a.GetRep();
    const MTBase::CDictEntryRep* right = b.GetRep();
    if (left == nullptr || right == nullptr) return left == right;
    return SameText(left->headword, right->headword) && left->partOfSpeech == right->partOfSpeech &&
           left->morphCode == right->morphCode && left->attributes.Equals(right->attributes) &&
           SameText(left->translation, right->translation) && SameText(left->phrase, right->phrase);
}

// The index of the group of `dictionary` whose entries are filed under
// `headword`; the count when there is none.
uint32_t GroupOf(const CDictEntryGroupList& groups, int32_t dictionary, const CStrDyn& headword) {
    for (uint32_t i = 0; i < groups.GetSize(); ++i) {
        const CDictEntryGroup& group = groups.GetAt(i);
        if (group.dictionary == dictionary && group.entries.entries.GetSize() != 0 &&
            SameText(group.entries.entries.GetAt(0).GetHeadword(), headword)) {
            return i;
        }
    }
    return groups.GetSize();
}

CWStrDyn HeadwordOf(const CDictEntryGroup& group) {
    return CWStrDyn(group.entries.entries.GetAt(0).GetHeadword());
}

}  // namespace

int CVantrelComponentRep::PrepareEntry(const std::u16string& text, const CStrDyn& keyHeadword,
                                       bool withGender, CDictEntry& entry, int32_t& dictionary) {
    CDictEntryRecord record = ReadEntryRecord(text);
    if (record.Get(MTBase::kEntryInclusion).GetLength() == 0) {
        record.Set(MTBase::kEntryInclusion, "*");
    }
    if (record.Get(MTBase::kEntryDomain).GetLength() == 0) record.Set(MTBase::kEntryDomain, "1");
    if (record.Get(MTBase::kEntryHeadword).GetLength() == 0) {
        record.Set(MTBase::kEntryHeadword, keyHeadword);
    }
    for (const MTBase::EntryField field : {MTBase::kEntryHeadword, MTBase::kEntryTranslation,
                                           MTBase::kEntryPartOfSpeech, MTBase::kEntryMorphology}) {
        if (record.Get(field).GetLength() == 0) return kResultMissingField;
    }
    entry = EntryFromRecord(record, withGender);
    if (entry.GetRep() == nullptr) return kResultMissingField;
    const int32_t domain = ReadEntryNumber(record.Get(MTBase::kEntryDomain));
    return FindTargetDictionary(domain, dictionary) ? kResultOk : kResultMissingField;
}

int CVantrelComponentRep::PrepareEdit(const std::u16string& text, bool withGender,
                                      CDictEntry& entry, int32_t& dictionary,
                                      CDictEntryGroupList& groups) {
    if (!HasActivePair()) return kResultNoActivePair;
    const int prepared = PrepareEntry(text, CStrDyn(), withGender, entry, dictionary);
    if (prepared != kResultOk) return prepared;
    CollectEntryGroups(LookupWord(CWStrDyn(entry.GetHeadword())).GetAt(0), groups);
    return kResultOk;
}

int CVantrelComponentRep::CreateTranslation3(const std::u16string& text) {
    return Guarded(static_cast<int>(kResultException), [&] {
        CDictEntry entry;
        int32_t dictionary = 0;
        CDictEntryGroupList groups;
        const int prepared = PrepareEdit(text, true, entry, dictionary, groups);
        if (prepared != kResultOk) return Answer(prepared);
        const CStrDyn headword = entry.GetHeadword();

        // Without a group of its own the entry starts one; the placeholder
        // group of a word found nowhere (no headword) is never chosen, so it
        // is replaced in dictionary 0 and left unstored elsewhere.
        CDictEntryGroup group = groups.GetAt(GroupOf(groups, dictionary, headword));
        group.dictionary = dictionary;
        // An equal entry with another comment takes the new comment: a user
        // who edits an entry's comment means that entry, not a second one.
        uint32_t equal = 0;
        MTBase::CArrayDyn<CDictEntry>& entries = group.entries.entries;
        while (equal < entries.GetSize() && !SameEntry(entries.GetAt(equal), entry)) ++equal;
        if (equal == entries.GetSize()) {
            entries.Add(entry);
        } else if (SameText(entries.GetAt(equal).GetComment(), entry.GetComment())) {
            return Answer(kResultEntryExists);
        } else {
            CDictEntry changed = entries.GetAt(equal);
            changed.SetComment(entry.GetComment());
            entries.SetAt(equal, changed);
        }
        const int32_t stored = Server().AddEntryRecordAlt(m_session, group.dictionary,
                                                          HeadwordOf(group), group.entries);
        return Answer(stored == 0 ? kResultOk : kResultListNotStored);
    });
}

int CVantrelComponentRep::DeleteTranslation3(const std::u16string& text) {
    return Guarded(static_cast<int>(kResultException), [&] {
        CDictEntry entry;
        int32_t dictionary = 0;
        CDictEntryGroupList groups;
        const int prepared = PrepareEdit(text, false, entry, dictionary, groups);
        if (prepared != kResultOk) return Answer(prepared);
        const CStrDyn headword = entry.GetHeadword();
        const uint32_t index = GroupOf(groups, dictionary, headword);
        if (index == groups.GetSize()) return Answer(kResultNothingFound);

        CDictEntryGroup group = groups.GetAt(index);
        MTBase::CArrayDyn<CDictEntry>& entries = group.entries.entries;
        for (uint32_t i = 0; i < entries.GetSize(); ++i) {
            if (SameEntry(entries.GetAt(i), entry)) {
                entries.RemoveAt(i);
                break;
            }
        }
        CLevel2Base& server = Server();
        const int32_t answer =
            entries.GetSize() == 0
                ? server.DeleteEntry(m_session, dictionary, CWStrDyn(headword))
                : server.AddEntryRecordAlt(m_session, dictionary, HeadwordOf(group), group.entries);
        return Answer(answer == 0 ? kResultOk : kResultDeleteRefused);
    });
}

int CVantrelComponentRep::ReplaceTranslations3(const std::u16string& key,
                                               const std::vector<std::u16string>& entries) {
    return Guarded(static_cast<int>(kResultException), [&] {
        if (!HasActivePair()) return Answer(kResultNoActivePair);
        const CStrDyn keyHeadword = ReadEntryRecord(key).Get(MTBase::kEntryHeadword);
        if (keyHeadword.GetLength() == 0) return Answer(kResultMissingField);
        CDictEntryGroupList groups;
        for (const std::u16string& text : entries) {
            CDictEntry entry;
            int32_t dictionary = 0;
            const int prepared = PrepareEntry(text, keyHeadword, false, entry, dictionary);
            if (prepared != kResultOk) return Answer(prepared);
            uint32_t index = 0;
            while (index < groups.GetSize() && groups.GetAt(index).dictionary != dictionary) {
                ++index;
            }
            CDictEntryGroup group = groups.GetAt(index);
            group.dictionary = dictionary;
            group.entries.entries.Add(entry);
            if (index == groups.GetSize()) {
                groups.Add(group);
            } else {
                groups.SetAt(index, group);
            }
        }
        for (uint32_t i = 0; i < groups.GetSize(); ++i) {
            const CDictEntryGroup& group = groups.GetAt(i);
            if (Server().AddEntryRecordAlt(m_session, group.dictionary, HeadwordOf(group),
                                           group.entries) != 0) {
                return Answer(kResultReplaceRefused);
            }
        }
        return Answer(kResultOk);
    });
}

// ---- C forms

int CVantrelComponentRep::CreateTranslation(const char16_t* entry) {
    return EditIn(entry, [&](const std::u16string& text) { return CreateTranslation3(text); });
}

int CVantrelComponentRep::DeleteTranslation(const char16_t* entry) {
    return EditIn(entry, [&](const std::u16string& text) { return DeleteTranslation3(text); });
}

int CVantrelComponentRep::ReplaceTranslations(const char16_t* key, const char16_t* entries) {
    return EditIn(key, [&](const std::u16string& keyText) {
        std::vector<std::u16string> texts;
        const int read = ReadListIn(entries, &texts);
        return read != kResultOk ? read : ReplaceTranslations3(keyText, texts);
    });
}

}  // namespace Vantrel
