/*
 * Stores lists of inflected forms under a key and can turn a table keyed by headword into one
 * keyed by form. Reading or editing a record takes the table lock, works, unlocks, and then moves
 * the table's status into this object's state. The codec links the two sides: a read leaves the
 * record there for GetKeyAndForms, and a write stores what SetKeyAndForms put there, so the steps
 * of each pair must stay together.
 */
#include "mt/engine/dictionary/table_dict/infl_form_table.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "mt/libraries/mtbase/log_manager.h"
#include "mt/libraries/objectstate/language_codes.h"

namespace MTBase {

namespace {

constexpr int32_t kFileNotFound = 25;
constexpr int32_t kStatusEnd = 2;
constexpr int32_t kStatusNotFound = 3;

// The table's properties: only "forms", set once the records are keyed by
// form.
CTableProperties FormKeyProperties() {
    CTableProperties properties;
    CTableProperty forms;
    forms.id = CInflFormTable::kPropertyFormKeys;
    forms.name = CStrDyn("forms");
    // No value is set here; the table fills it in from its stored property.
    properties.Add(forms);
    return properties;
}

}  // namespace

CStrDyn InflectionLookupKey(const CStrDyn& key, int32_t language) {
    const uint32_t n = key.GetLength();
    // Only one apostrophe goes: an English "dogs'" is looked up as "dogs". The length test comes
    // first because n - 1 would wrap on an empty key.
    if (language == kEnglish && n >= 1 && key.GetCharAt(n - 1) == '\'') return key.Mid(0, n - 1);
    return key;
}

std::unique_ptr<CInflFormTable> CInflFormTable::ConstructOpen(const CStrDyn& base,
                                                              int32_t language) {
    std::unique_ptr<CInflFormTable> owner(new CInflFormTable(language));
    // The table receives the address of the owner's codec_, so the owner must exist first and stay
    // at one heap address.
    owner->table_ =
        CTableCT::ConstructOpen(StrDynConcat(base, ".CDS"), StrDynConcat(base, ".CID"),
                                StrDynConcat(base, ".CII"), &owner->codec_, FormKeyProperties());
    owner->TakeTableStatus();
    if (owner->state == kFileNotFound) owner->state = 0;
    owner->table_->SetSuperfileNo(-1);
    return owner;
}

std::unique_ptr<CInflFormTable> CInflFormTable::ConstructInSuperfile(int superfileNo,
                                                                     const CStrDyn& base,
                                                                     int32_t language,
                                                                     bool mayCreate) {
    std::unique_ptr<CInflFormTable> owner(new CInflFormTable(language));
    CStrDyn data = StrDynConcat(base, ".CID");
    CStrDyn index = StrDynConcat(base, ".CII");
    owner->table_ =
        CTableCT::ConstructCreate(superfileNo, data, index, &owner->codec_, FormKeyProperties());
    // Clearing the first attempt's status lets the creation report its own. Without mayCreate the
    // failure stays in state, even for a missing table, unlike in ConstructOpen.
    if (!owner->table_->IsOpen() && mayCreate) {
        owner->table_->state = 0;
        owner->table_->CreateTable(0, data, index, true);
    }
    owner->table_->SetSuperfileNo(-1);
    owner->TakeTableStatus();
    return owner;
}

CInflFormTable::~CInflFormTable() {
    // The table goes first, while the codec it points to still exists.
    table_.reset();
}

void CInflFormTable::TakeTableStatus() {
    state = table_->state;
    table_->state = 0;
}

// The caller must hold the table lock. A failed lookup returns false with *found false and the
// table's status cleared; a record that is found but cannot be read returns false with *found true
// and the status left for the caller. On success key becomes the key as stored.
bool CInflFormTable::ReadLocked(CStrDyn& key, CInflFormList& forms, bool* found) {
    *found = false;
    table_->FindExact(InflectionLookupKey(key, language_));
    if (table_->state != 0) {
        table_->state = 0;
        return false;
    }
    *found = true;
    table_->ReadCurrent();
    if (table_->state != 0) return false;
    return codec_.GetKeyAndForms(key, forms);
}

// A key without a record gives false with state 0; a failed read gives false with the table's
// status.
bool CInflFormTable::ReadForms(CStrDyn& key, CInflFormList& forms) {
    state = 0;
    if (!table_->LockTable()) {
        TakeTableStatus();
        return false;
    }
    bool found;
    bool read = ReadLocked(key, forms, &found);
    table_->UnlockTable();
    // Taken after the unlock, so a status set by unlocking also makes the result false.
    TakeTableStatus();
    return read && state == 0;
}

bool CInflFormTable::GetNextKey(const CStrDyn& key, CStrDyn& next) {
    return NeighbourKey(key, 1, next);
}

bool CInflFormTable::NeighbourKey(const CStrDyn& key, int direction, CStrDyn& found) {
    state = 0;
    if (!table_->LockTable()) {
        TakeTableStatus();
        return false;
    }
    table_->SeekNeighbour(key, direction);
    if (table_->state == 0) table_->ReadCurrent();
    const bool read = table_->state == 0;
    table_->UnlockTable();
    TakeTableStatus();
    if (!read || state != 0) return false;
    // The codec hands out key and forms together, so the forms are decoded only to be dropped.
    CInflFormList ignored;
    return codec_.GetKeyAndForms(found, ignored);
}

// The list must not be empty, as its first item is read unchecked, and that item's text stands for
// all the new forms when the insertion place is sought.
bool CInflFormTable::AddForms(const CStrDyn& key, const CInflFormList& forms) {
    state = 0;
    if (!table_->LockTable()) {
        TakeTableStatus();
        return false;
    }
    const CStrDyn text = forms.GetAt(0).form;
    uint32_t least = 65535;
    for (uint32_t i = 0; i < forms.GetSize(); ++i) {
        least = std::min(least, static_cast<uint32_t>(forms.GetAt(i).number));
    }
    // The lookup may drop an apostrophe, so the record found can have a different key from the one
    // asked for; writing under the stored key updates that record instead of adding another.
    CStrDyn stored = key;
    CInflFormList list;
    bool found;
    // A record that exists but cannot be read ends the call here; going on would overwrite it with
    // the new forms alone.
    if (!ReadLocked(stored, list, &found) && found) {
        table_->UnlockTable();
        TakeTableStatus();
        return false;
    }
    if (!found) stored = key;
    uint32_t at = 0;
    // The new forms go after the first run of items with the same text, or before the first item
    // with a higher number, whichever is met first. With numbers 1, 3, 7 and a new text numbered
    // 3, the scan stops at 7 and inserts at index 2.
    while (at < list.GetSize()) {
        const CInflForm& form = list.GetAt(at);
        if (form.form.Equals(text)) {
            while (at < list.GetSize() && list.GetAt(at).form.Equals(text)) ++at;
            break;
        }
        if (static_cast<uint32_t>(form.number) > least) break;
        ++at;
    }
    for (uint32_t i = 0; i < forms.GetSize(); ++i) list.InsertAt(at + i, forms.GetAt(i));
    codec_.SetKeyAndForms(stored, list);
    table_->Write();
    table_->UnlockTable();
    TakeTableStatus();
    return state == 0;
}

bool CInflFormTable::RemoveForms(const CStrDyn& key, const CInflFormList& forms) {
    state = 0;
    if (!table_->LockTable()) {
        TakeTableStatus();
        return false;
    }
    CStrDyn stored = key;
    CInflFormList list;
    bool found;
    if (!ReadLocked(stored, list, &found)) {
        table_->UnlockTable();
        TakeTableStatus();
        return false;
    }
    // Each headword of a key that gives a form added an item of its own:
    // one item goes per item removed, so the others' stay.
    for (uint32_t k = 0; k < forms.GetSize(); ++k) {
        const CInflForm& gone = forms.GetAt(k);
        // Going from the end removes the last match first, which suits AddForms inserting behind
        // equal texts. The number is not compared, and the test before the decrement keeps the
        // unsigned index from wrapping.
        for (uint32_t i = list.GetSize(); i-- > 0;) {
            const CInflForm& form = list.GetAt(i);
            if (form.form.Equals(gone.form) && form.code1 == gone.code1 &&
                form.code2 == gone.code2) {
                list.RemoveAt(i);
                break;
            }
        }
    }
    codec_.SetKeyAndForms(stored, list);
    // A record left without forms is deleted rather than stored empty.
    if (list.GetSize() != 0) {
        table_->Write();
    } else {
        table_->Delete();
    }
    table_->UnlockTable();
    TakeTableStatus();
    return state == 0;
}

// Works in three stages: read every record, regroup the items by form in memory, then replace the
// table's records in one call. A failure in the first two stages returns before anything is
// replaced.
bool CInflFormTable::TurnRecords() {
    state = 0;
    std::vector<std::pair<CStrDyn, CInflFormList>> records;
    CStrDyn key;
    CStrDyn next;
    // The empty starting key makes the walk begin at the first record, and each key found is the
    // start of the next step.
    while (NeighbourKey(key, 1, next)) {
        key = next;
        CStrDyn stored = key;
        CInflFormList forms;
        if (!ReadForms(stored, forms)) return false;
        records.emplace_back(stored, forms);
    }
    // The walk ends past the last key (or at once in an empty table).
    if (state != kStatusEnd && state != kStatusNotFound) return false;
    state = 0;
    // Forms whose key fields are the same share one record, under the first
    // form's text.
    std::map<std::string, std::pair<CStrDyn, CInflFormList>> turned;
    char field[CTableCT::kKeyLength + 1];
    for (const auto& [headword, forms] : records) {
        for (uint32_t i = 0; i < forms.GetSize(); ++i) {
            CInflForm item = forms.GetAt(i);
            const CStrDyn form = item.form;
            // Key and item change places: "run" with the forms "ran" and "running" becomes the
            // records "ran" and "running", each holding "run". A form shared by two headwords
            // collects an item from each.
            item.form = headword;
            if (!CStructInflections::IsStorable(item, form)) {
                CLogManager::Global().LogA(2, "inflected form %s of %s cannot be stored by form",
                                           form.GetText(), headword.GetText());
                continue;
            }
            CTableCT::PadKey(form, field);
            // An existing entry is left as it is, so only the first form met supplies the record's
            // text.
            auto [at, added] = turned.try_emplace(std::string(field, CTableCT::kKeyLength));
            if (added) at->second.first = form;
            at->second.second.Add(item);
        }
    }
    std::vector<platform::StoreRecord> batch;
    batch.reserve(turned.size());
    // The map yields the records in ascending byte order of their padded keys. The codec holds one
    // record at a time, so each is added to the batch before the next is set.
    for (const auto& [field_text, record] : turned) {
        codec_.SetKeyAndForms(record.first, record.second);
        if (!table_->AddToBatch(&batch)) {
            TakeTableStatus();
            return false;
        }
    }
    table_->ReplaceRecords(batch, kPropertyFormKeys, CStrDyn("forms"), CStrDyn(kFormKeysText));
    TakeTableStatus();
    return state == 0;
}

bool CInflFormTable::IsKeyedByForm() const {
    // The answer comes from the property that TurnRecords stores with the records, so it follows
    // the table's data and not the way it was opened.
    return table_->GetProperties()
               .FindById(kPropertyFormKeys)
               .CompareText(kFormKeysText, kStrDynExact) == kStrDynEqual;
}

}  // namespace MTBase
