// Entry editing through the lexicon. Besides the entry itself, every
// dictionary keeps an inflection table of the forms of its headwords; the
// lexicon generates the forms of the lines the dictionaries hold now for a
// headword (the old forms) and of the new entry records (the new forms)
// and hands both to the dictionary list, which writes the entry and moves
// the forms.
//
// Forms travel to the list as CInflForm items {0, feature index, feature
// value, form key}; the list takes the headword with them.
#include "mt/engine/dictionary/entries/entry_lines.h"
#include "mt/engine/morphology/lexicon/lexicon.h"

namespace MTBase {
namespace {

bool SameKeyedForm(const CKeyedInflForm& a, const CKeyedInflForm& b) {
    return a.code1 == b.code1 && a.code2 == b.code2 && a.form.Equals(b.form) &&
           a.headword.Equals(b.headword);
}

T_DICT::CInflFormList ToListForms(const CArrayDyn<CKeyedInflForm>& keyed) {
    T_DICT::CInflFormList out;
    for (uint32_t i = 0; i < keyed.GetSize(); ++i) {
        const CKeyedInflForm& k = keyed.GetAt(i);
        out.Add(CInflForm{k.number, k.code1, k.code2, k.form});
    }
    return out;
}

}  // namespace

void CLexiconRep::CollectKeyedForms(const CDictionaryDataVirtual& data,
                                    CArrayDyn<CKeyedInflForm>& forms) {
    const CInflectorRep* inflector = inflector_.GetBody();
    if (inflector == nullptr) return;
    const CMorphTable& table = inflector->GetMorphTable();
    for (uint32_t i = 0; i < data.GetLineCount(); ++i) {
        const CDictLine& line = data.GetLineRef(i);
        const CStrDyn headword = line.GetHeadword();
        CArrayDyn<CInflForm> generated;
        table.CollectForms(headword, line.GetPartOfSpeech(), line.GetMorphCode(),
                           line.GetAttrNames(), generated);
        const CStrDyn headwordKey = MakeKey(headword);
        for (uint32_t f = 0; f < generated.GetSize(); ++f) {
            const CInflForm& form = generated.GetAt(f);
            const CKeyedInflForm keyed{0, form.code1, form.code2, headwordKey, MakeKey(form.form)};
            bool known = false;
            for (uint32_t k = 0; k < forms.GetSize() && !known; ++k) {
                known = SameKeyedForm(forms.GetAt(k), keyed);
            }
            if (!known) forms.Add(keyed);
        }
    }
}

void CLexiconRep::CollectEntryForms(CDictEntryList& entries, CArrayDyn<CKeyedInflForm>& forms) {
    CDictionaryDataFull lines(1, language_, otherLanguage_);
    for (uint32_t i = 0; i < entries.entries.GetSize(); ++i) {
        CDictEntry record = entries.entries.GetAt(i);
        // "No code yet" is stored as 0; the code the attribute patterns
        // guess below only serves the form generation.
        if (record.GetRep() == nullptr || record.GetRep()->morphCode == 0xFF) {
            const bool fresh = record.GetRep() == nullptr;
            CDictEntryRep* rep = record.GetMutableRep();
            if (rep == nullptr) continue;
            if (fresh) rep->Reset();
            rep->morphCode = 0;
            entries.entries.SetAt(i, record);
        }
        lines.AddLine(LineFromEntry(record));
    }
    attrMatcher_.FillNounAttributes(lines);
    CollectKeyedForms(lines, forms);
}

bool CLexiconRep::CollectOldForms(const CStrDyn& headword, CArrayDyn<CKeyedInflForm>& forms) {
    CLexiconData found(language_, otherLanguage_);
    LookupInDictionaries(MakeKey(headword), found);
    // Other headwords sharing the key keep their forms.
    for (uint32_t i = 0; i < found.GetLineCount(); ++i) {
        if (found.GetLineHeadword(i).Compare(headword, kStrDynExact) != kStrDynEqual) {
            found.SetLineFlag(i, 1);
        }
    }
    found.CompactLines();
    CollectKeyedForms(found, forms);
    return status == 0;
}

int32_t CLexiconRep::EditEntry(EntryEdit edit, int32_t member, const CStrDyn& headword,
                               CDictEntryList* entries) {
    status = 0;
    if (dictionaries_ == nullptr) return -1;
    CArrayDyn<CKeyedInflForm> newForms;
    CArrayDyn<CKeyedInflForm> oldForms;
    if (edit == EntryEdit::kReplace) CollectEntryForms(*entries, newForms);
    if (!CollectOldForms(headword, oldForms)) {
        // A failed lookup never reaches the list.
        const int32_t code = status;
        status = 0;
        return code;
    }
    if (edit == EntryEdit::kUpdate) CollectEntryForms(*entries, newForms);
    T_DICT::CInflFormList oldList = ToListForms(oldForms);
    T_DICT::CInflFormList newList = ToListForms(newForms);
    int32_t result = 0;
    switch (edit) {
        case EntryEdit::kUpdate:
            result = dictionaries_->UpdateEntries(member, headword, entries, &newList, &oldList);
            break;
        case EntryEdit::kReplace:
            result = dictionaries_->ReplaceEntries(member, headword, entries, &newList, &oldList);
            break;
        case EntryEdit::kDelete:
            result = dictionaries_->DeleteEntries(member, headword, &oldList);
            break;
    }
    status = 0;
    return result;
}

int32_t CLexiconRep::UpdateEntry(int32_t member, const CStrDyn& headword, CDictEntryList& entries) {
    return EditEntry(EntryEdit::kUpdate, member, headword, &entries);
}

int32_t CLexiconRep::ReplaceEntry(int32_t member, const CStrDyn& headword,
                                  CDictEntryList& entries) {
    return EditEntry(EntryEdit::kReplace, member, headword, &entries);
}

int32_t CLexiconRep::DeleteEntry(int32_t member, const CStrDyn& headword) {
    return EditEntry(EntryEdit::kDelete, member, headword, nullptr);
}

int32_t CLexiconRep::ApplyEntry(int32_t member, const CStrDyn& headword, CDictEntryList& entries) {
    return UpdateEntry(member, headword, entries);
}

int32_t CLexicon::ApplyEntryRecordA(int32_t member, const CStrDyn& key, CDictEntryList& entries) {
    return body_ != nullptr ? body_->ApplyEntry(member, key, entries) : -1;
}

int32_t CLexicon::ApplyEntryRecordB(int32_t member, const CStrDyn& key, CDictEntryList& entries) {
    return body_ != nullptr ? body_->UpdateEntry(member, key, entries) : -1;
}

int32_t CLexicon::ReplaceEntryRecord(int32_t member, const CStrDyn& key, CDictEntryList& entries) {
    return body_ != nullptr ? body_->ReplaceEntry(member, key, entries) : -1;
}

int32_t CLexicon::DeleteEntry(int32_t member, const CStrDyn& key) {
    return body_ != nullptr ? body_->DeleteEntry(member, key) : -1;
}

}  // namespace MTBase
