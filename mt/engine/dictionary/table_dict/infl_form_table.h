// CInflFormTable: a table dictionary's inflected-form table, which holds
// for a key the list of its stored inflection-form items (record format in
// struct_inflections.cpp). The table dictionary keys a record by an
// inflected form and lists the headwords (their keys) it belongs to, as
// the ISAM inflection file does.
//
// The table is the pair base + ".CID" (records) and base + ".CII" (keys),
// plain or inside the dictionary's superfile base + ".CDS". The owner never
// closes the superfile: the dictionary does. The data file's one header
// property, 66004 "forms", is "form" once TurnRecords has keyed the records
// by form (empty or absent before).
//
// English keys (language 1000) ending in "'" are read without it: the
// genitive DOGS' reads the record of DOGS. Other languages keep the
// apostrophe.
//
// Status (the CObjectState word): 0 or a status of the table (table_ct.h),
// taken from it; every operation first sets it to 0. A key that is not
// stored is no error. One thread at a time.
#pragma once

#include <cstdint>
#include <memory>

#include "mt/engine/dictionary/table/table_ct.h"
#include "mt/engine/dictionary/table_dict/struct_inflections.h"
#include "mt/libraries/objectstate/object_state.h"

namespace MTBase {

class CInflFormTable : public MTBase::CObjectState {
  public:
    using CInflFormList = CStructInflections::CInflFormList;

    // Opens an existing table; a missing one is no error (status 0, not
    // open).
    static std::unique_ptr<CInflFormTable> ConstructOpen(const MTBase::CStrDyn& base,
                                                         int32_t language);
    // Opens the table in the superfile the caller opened as superfileNo;
    // when it is missing and mayCreate is set, creates it there.
    static std::unique_ptr<CInflFormTable> ConstructInSuperfile(int superfileNo,
                                                                const MTBase::CStrDyn& base,
                                                                int32_t language, bool mayCreate);
    CInflFormTable(const CInflFormTable&) = delete;
    CInflFormTable& operator=(const CInflFormTable&) = delete;
    ~CInflFormTable();

    // The forms stored for key; key becomes the stored key. False when the
    // key is not stored (status 0) or on a table failure (status set).
    bool ReadForms(MTBase::CStrDyn& key, CInflFormList& forms);
    // The least stored key greater than key, stored or not. False at the
    // end (status 2) or on a failure.
    bool GetNextKey(const MTBase::CStrDyn& key, MTBase::CStrDyn& next);
    // The stored key after (direction 1) or before (-1) key, or at key's
    // place (0: the greatest key not above it, else the least above). False
    // when there is none (status 2 or 4) or on a failure.
    bool NeighbourKey(const MTBase::CStrDyn& key, int direction, MTBase::CStrDyn& found);
    // Inserts the forms into the key's list, or starts a record. With T the
    // first new form's text and m the least new number: after the last
    // existing form of a run with the text T (the first such run), else
    // before the first existing form whose number is above m, else at the
    // end.
    bool AddForms(const MTBase::CStrDyn& key, const CInflFormList& forms);
    // Removes, for each given form, one stored form with its text, code1 and
    // code2 (numbers are not compared), so that a form two headwords added
    // stays until both remove it; the record goes when no form is left.
    // False, status 0, when the key is not stored.
    bool RemoveForms(const MTBase::CStrDyn& key, const CInflFormList& forms);

    // Turns every record around: each item text T of a record stored under
    // K goes, with its number and codes, into the record of T as an item
    // with the text K. For a table written when records were keyed by
    // headword. Items the turned record cannot hold are dropped and
    // logged. The turned records replace the old ones in one store
    // transaction that also sets the table's property 66004 "forms" to
    // "form": a failure or a crash leaves the table as it was.
    bool TurnRecords();
    // Whether TurnRecords has turned the table (its "forms" property).
    bool IsKeyedByForm() const;

    static constexpr int32_t kPropertyFormKeys = 66004;
    static constexpr const char* kFormKeysText = "form";

    bool IsOpen() const { return table_->IsOpen(); }

  private:
    explicit CInflFormTable(int32_t language) : language_(language) {}
    void TakeTableStatus();
    // ReadForms inside the lock taken by the caller; `found` tells a missing
    // key from a failure.
    bool ReadLocked(MTBase::CStrDyn& key, CInflFormList& forms, bool* found);

    CStructInflections codec_;
    std::unique_ptr<CTableCT> table_;
    int32_t language_;
};

// The key under which an English genitive's forms are stored.
MTBase::CStrDyn InflectionLookupKey(const MTBase::CStrDyn& key, int32_t language);

}  // namespace MTBase
