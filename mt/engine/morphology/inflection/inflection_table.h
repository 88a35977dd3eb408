// CInflectionTable: a language's inflection-choice table, the rows
// {key character, choice number, choice text, pattern} of its ".MOD"
// module (inflection_module.h reads it); CInflectionTableRef: the counted
// handle an inflector holds it through.
//
// A table belongs to its handles: the last release frees the rows and the
// table. One thread at a time.
#pragma once

#include <cstdint>
#include <vector>

#include "mt/engine/dictionary/attributes/dict_attr_set.h"
#include "mt/libraries/objectstate/array_dyn.h"
#include "mt/libraries/objectstate/descriptor_items.h"
#include "mt/libraries/objectstate/object_state.h"
#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

class CPhysical;

// A row's pattern: an optional letter part ended by ":" whose letters name
// attribute sets of InflPatternLetterTable, then conditions on the word's
// ending separated by ":", "," or ";", each led by a marker:
//   "+" or "="  the word ends with the rest
//   "&"         the word does not end with the rest; "&S" also refuses a
//               word ending in "s", "ß" or "z"
//   "!"         the word is the rest
//   "^"         the rest occurs in the word, starting no later than three
//               characters before its end (anywhere in shorter words)
//   "-"         no condition
// Fields led by anything else are ignored. Endings of more than 12
// characters never compare equal.
struct CInflectionTableRow {
    uint8_t key = 0;
    uint16_t number = 0;
    CStrDyn text;     // at most 21 characters
    CStrDyn pattern;  // at most 29 characters

    // The key is the row's, the pattern's letters fit the attributes and
    // every condition holds for the word.
    bool Matches(const CStrDyn& word, uint8_t key, const CDictAttrSet& attrs) const;
};

// One letter of a pattern's letter part: the attribute bits it stands for
// with a row key. The table ends with a blank letter.
struct InflPatternLetter {
    char letter;
    uint8_t key;
    uint32_t mask;
};
extern const InflPatternLetter InflPatternLetterTable[];

// True when the pattern has no ":", or when a letter of the key that
// occurs in the pattern stands for bits all set in attrs.
bool InflPatternLettersMatch(uint8_t key, const CDictAttrSet& attrs, const CStrDyn& pattern);

class CInflectionTable : public CObjectState {
  public:
    explicit CInflectionTable(int32_t language) : language_(language) {}
    CInflectionTable(const CInflectionTable&) = delete;
    CInflectionTable& operator=(const CInflectionTable&) = delete;

    int32_t status = 0;
    int32_t refCount = 0;
    // The module header's two fields: the row count (clamped to the rows
    // read) and the byte size of the row area.
    int16_t rowCount = 0;
    int16_t rowBytes = 0;

    int32_t GetLanguage() const { return language_; }
    const std::vector<CInflectionTableRow>& GetRows() const { return rows_; }
    std::vector<CInflectionTableRow>& RefRows() { return rows_; }

    // The text of the first of the first rowCount rows whose key and
    // number (compared with number's low byte) match; empty when none.
    CStrDyn FindRowText(uint8_t key, int32_t number) const;
    // Appends {text, number's low byte} of each of the first rowCount rows
    // that match, in file order; returns the list's length afterwards.
    int32_t ListChoices(const CStrDyn& word, uint8_t key, const CDictAttrSet& attrs,
                        CArrayDyn<CStrFlag>& list) const;
    void FreeRows();

  private:
    int32_t language_;
    std::vector<CInflectionTableRow> rows_;
};

class CInflectionTableRef {
  public:
    CInflectionTableRef() = default;
    CInflectionTableRef(const CInflectionTableRef& other);
    CInflectionTableRef& operator=(const CInflectionTableRef& other);
    ~CInflectionTableRef() { Release(); }

    // A new table of the language whose rows `physical` reads from the
    // language's module (none without a CPhysical; a missing module is no
    // error here). Status 3000 and no table when it cannot be allocated.
    void Load(CPhysical* physical, int32_t language);
    // Count - 1; the last release frees the table. The handle is empty after.
    void Release();

    int32_t status = 0;
    CInflectionTable* GetBody() const { return body_; }
    // Empty without a table.
    CStrDyn FindRowText(uint8_t key, int32_t number) const;
    // The table's choices; without a table the list's length.
    int32_t ListChoices(const CStrDyn& word, uint8_t key, const CDictAttrSet& attrs,
                        CArrayDyn<CStrFlag>& list) const;

  private:
    CInflectionTable* body_ = nullptr;
};

// True when every bit of b is set in a (a masked by b equals b).
bool InflFeatureMapsEqual(const CDictAttrSet& a, const CDictAttrSet& b);

}  // namespace MTBase
