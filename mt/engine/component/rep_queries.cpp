// Reading the active pair's dictionaries through entry texts: a headword's
// stored entries, stepping through the headwords, and the analyses and
// translations the lexicon finds for a word or phrase.
//
// A single-text answer crosses the C interface as a list of one item (the
// text and two NULs), an empty text as two NULs.
#include "mt/engine/component/entries/entry_text.h"
#include "mt/engine/component/vantrel_component_rep.h"
#include "mt/engine/server/vantrel_server.h"

namespace Vantrel {

using MTApi2::kResultException;
using MTApi2::kResultMissingField;
using MTApi2::kResultNoActivePair;
using MTApi2::kResultNothingFound;
using MTApi2::kResultNullArgument;
using MTApi2::kResultOk;
using MTBase::CArrayDyn;
using MTBase::CAttrRef;
using MTBase::CDictEntryRecord;
using MTBase::CStrDyn;
using MTBase::CTranslationSlot;
using MTBase::CWStrDyn;

namespace {

// Blanks of the C locale, tested on the byte.
bool HoldsBlank(const CStrDyn& text) {
    // Runs over the stored length, so a NUL inside the text does not end the search. The bytes are
    // compared with fixed characters, so the program's locale has no say and a byte above 127
    // never counts as a blank.
    for (uint32_t i = 0; i < text.GetLength(); ++i) {
        switch (text.GetText()[i]) {
            case ' ':
            case '\t':
            case '\n':
            case '\v':
            case '\f':
            case '\r':
                return true;
            default:
                break;
        }
    }
    return false;
}

}  // namespace

// Entry texts arrive as UTF-16 while records are parsed from narrow strings, so the text is
// converted first. EntryRecordText goes the opposite way.
CDictEntryRecord CVantrelComponentRep::ReadEntryRecord(const std::u16string& entry) {
    return CDictEntryRecord::ConstructFromText(WStringToStrDyn(entry));
}

std::u16string CVantrelComponentRep::EntryRecordText(const CDictEntryRecord& record) {
    return StrDynToWString(record.ToText());
}

// Takes the headword field of the entry, looks it up and turns the entry groups of the first slot
// into one text each. Later slots are not used, as the lookup is for a single word.
std::vector<std::u16string> CVantrelComponentRep::FindTranslations3(const std::u16string& entry) {
    return Guarded(std::vector<std::u16string>(), [&] {
        std::vector<std::u16string> items;
        const CStrDyn headword = ReadEntryRecord(entry).Get(MTBase::kEntryHeadword);
        // One code covers both causes: without an active pair this answers kResultMissingField
        // too, unlike the other queries here, which say kResultNoActivePair.
        if (!HasActivePair() || headword.GetLength() == 0) {
            SetLastResult(kResultMissingField);
            return items;
        }
        CDictEntryGroupList groups;
        CollectEntryGroups(LookupWord(CWStrDyn(headword)).GetAt(0), groups);
        std::vector<CStrDyn> texts;
        EntryGroupsToTexts(groups, texts);
        for (const CStrDyn& text : texts) items.push_back(StrDynToWString(text));
        SetLastResult(items.empty() ? kResultNothingFound : kResultOk);
        return items;
    });
}

std::u16string CVantrelComponentRep::GetEntryDetails3(const std::u16string& entry) {
    return NeighbourHeadword(entry, &CLevel2Base::GetEntryText);
}

std::u16string CVantrelComponentRep::BrowseDictionary3(const std::u16string& entry) {
    return NeighbourHeadword(entry, &CLevel2Base::BrowseDictionary);
}

// Carries both GetEntryDetails3 and BrowseDictionary3, which differ only in the server method they
// pass in. The key is read from the entry's word field, but the answer is a new record with just
// the headword field set, so a caller that steps on must move the text from one field to the
// other. What the server finds is not checked for being empty, and the result is kResultOk either
// way.
std::u16string CVantrelComponentRep::NeighbourHeadword(
    const std::u16string& entry, CWStrDyn (CLevel2Base::*neighbour)(int32_t, const CWStrDyn&)) {
    return Guarded(std::u16string(), [&] {
        if (!HasActivePair()) {
            SetLastResult(kResultNoActivePair);
            return std::u16string();
        }
        const CWStrDyn key(ReadEntryRecord(entry).Get(MTBase::kEntryWord));
        CDictEntryRecord found;
        found.Set(MTBase::kEntryHeadword, CStrDyn((Server().*neighbour)(m_session, key)));
        SetLastResult(kResultOk);
        return EntryRecordText(found);
    });
}

// Holds the engine lock and catches exceptions itself, since it writes straight into the caller's
// buffer and has no form ending in 3 behind it.
int CVantrelComponentRep::LookupWordTranslations(const char16_t* entry, char16_t* out,
                                                 uint32_t* length) {
    const MTBase::CTLockGuard guard(&EngineLock());
    try {
        // Comes before the entry is read, because turning it into a std::u16string needs a real
        // pointer.
        if (entry == nullptr || out == nullptr || length == nullptr) {
            return Answer(kResultNullArgument);
        }
        if (!HasActivePair()) return Answer(kResultNoActivePair);
        const CStrDyn phrase = ReadEntryRecord(entry).Get(MTBase::kEntryPhrase);
        if (phrase.GetLength() == 0) return Answer(kResultMissingField);
        // A blank anywhere in the phrase decides the route: "red car" goes to
        // TranslateWordInContext, "car" to LookupWord. Both give slots, so the rest is shared.
        const CArrayDyn<CTranslationSlot> slots =
            HoldsBlank(phrase) ? Server().TranslateWordInContext(m_session, CWStrDyn(phrase))
                               : Server().LookupWord(m_session, CWStrDyn(phrase));
        if (slots.GetSize() == 0) return Answer(kResultNothingFound);
        std::vector<std::u16string> items;
        for (uint32_t s = 0; s < slots.GetSize(); ++s) {
            const MTBase::CTranslationSlotRep* rep = slots.GetAt(s).GetRep();
            // Each alternative of each slot becomes one item, in slot order: slots with 3 and 1
            // alternatives give 4 items. A slot without a rep adds none.
            for (uint32_t a = 0; rep != nullptr && a < rep->GetCount(); ++a) {
                const MTBase::CTranslationUnit& unit = rep->alternatives.GetAt(a);
                // The two references differ only in their first number, which picks the source
                // side (0) or the target side (1) of the same unit.
                const MTBase::CWordInfo source = unit.GetWordInfo(CAttrRef{0, 0, 0, 0});
                const MTBase::CWordInfo target = unit.GetWordInfo(CAttrRef{1, 0, 0, 0});
                CDictEntryRecord record;
                record.Set(MTBase::kEntryPhrase, source.GetWord());
                record.Set(MTBase::kEntryHeadword, source.GetHeadword());
                // The part of speech is changed from the engine's numbering to the interface's
                // before it is written; the morphology code below goes out unchanged.
                record.Set(MTBase::kEntryPartOfSpeech,
                           FormatPlainHex(EngineToApiPartOfSpeech(source.GetPartOfSpeech())));
                record.Set(MTBase::kEntryMorphology, FormatPlainHex(source.GetMorphCode()));
                record.Set(MTBase::kEntryDomain,
                           FormatEntryNumber(static_cast<uint32_t>(source.GetIndex())));
                record.Set(MTBase::kEntryAttribute, source.GetAttrNames().ToText());
                record.Set(MTBase::kEntryComment, source.GetComment());
                // The only field filled from the target side; the others describe the source word.
                record.Set(MTBase::kEntryTranslation, target.GetHeadword());
                items.push_back(EntryRecordText(record));
            }
        }
        return Answer(WriteListOut(items, out, length));
    } catch (...) {
        // The exception may have come before or after the pointer check, so the pointers and the
        // capacity are tested again before the buffer is emptied.
        if (out != nullptr && length != nullptr && *length > 0) out[0] = 0;
        return Answer(kResultException);
    }
}

// ---- C forms

int CVantrelComponentRep::FindTranslations(const char16_t* entry, char16_t* out, uint32_t* length) {
    return EntryListOut(entry, out, length,
                        [&](const std::u16string& text) { return FindTranslations3(text); });
}

int CVantrelComponentRep::GetEntryDetails(const char16_t* entry, char16_t* out, uint32_t* length) {
    // Wraps the one text in a list, so it crosses through the same writing path as
    // FindTranslations.
    return EntryListOut(entry, out, length, [&](const std::u16string& text) {
        return std::vector<std::u16string>{GetEntryDetails3(text)};
    });
}

int CVantrelComponentRep::BrowseDictionary(const char16_t* entry, char16_t* out, uint32_t* length) {
    return EntryListOut(entry, out, length, [&](const std::u16string& text) {
        return std::vector<std::u16string>{BrowseDictionary3(text)};
    });
}

}  // namespace Vantrel
