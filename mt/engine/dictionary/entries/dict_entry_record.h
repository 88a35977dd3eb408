// CDictEntryRecord: one dictionary entry as thirteen texts, and the entry
// text through which the engine interface exchanges entries with callers.
//
// Entry text: a list of items, each a key, "=", a value and one TAB (byte
// 9), for example
//
//   word=house<TAB>translation=maison<TAB>partofspeech=Noun<TAB>
//
// ToText writes the keys in full, in the order word, headword, phrase,
// translation, partofspeech, morphology, domain, attribute, comment,
// inclusion, user, date, gender, and leaves out empty fields; nothing is
// escaped. Parse accepts the keys in any case, with blanks around keys and
// values, and in the shortened forms listed at Parse; text after the last
// TAB is not an item.
//
// A field never holds TAB, CR or LF: such a text would split into forged
// fields (or forged lines) when the entry text is read back. Set refuses it
// and Parse skips an item whose value holds one; both report the refusal
// through DynTraceMessage. Everything ToText writes therefore reads back to
// the same record, as long as no text begins or ends with a blank.
//
// The record owns one reference to each text; copies share the bodies.
#pragma once

#include <cstdint>

#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

// The fields, in the record's order.
enum EntryField : uint32_t {
    kEntryWord,
    kEntryHeadword,
    kEntryTranslation,
    kEntryPartOfSpeech,
    kEntryMorphology,
    kEntryComment,
    kEntryDomain,
    kEntryAttribute,
    kEntryPhrase,
    kEntryInclusion,
    kEntryUser,
    kEntryDate,
    kEntryGender,
    kEntryFieldCount
};

class CDictEntryRecord {
  public:
    // Every field empty.
    CDictEntryRecord() = default;

    // Every field empty, then Parse(text).
    static CDictEntryRecord ConstructFromText(const CStrDyn& text);

    // Replaces the whole record by what the text holds. Each item's key
    // (blanks stripped, lower-cased) chooses the field by the first rule
    // that matches: "word" or w...; "headword" or h...; "translation" or
    // t...; "partofspeech" or "pos" at its first or second character;
    // "morphology" or m...; "comment" or c...; "domain" or do...;
    // "attribute" or a...; "phrase" or ph...; "inclusion"; "user"; "date"
    // or da...; "gender". Other keys, items without "=", and values holding
    // CR or LF are skipped. The value keeps its case, loses its surrounding
    // blanks and may hold "="; the last item for a field wins.
    void Parse(const CStrDyn& text);

    // The entry text; empty when every field is empty.
    CStrDyn ToText() const;

    // A counted copy of the field's text (empty for kEntryFieldCount).
    CStrDyn Get(EntryField field) const;
    // Makes the field share `text`. False, and the field unchanged, when the
    // text holds TAB, CR or LF or the field is out of range.
    bool Set(EntryField field, const CStrDyn& text);

    // The full key of a field in the entry text ("word", "partofspeech" ...).
    static const char* KeyOf(EntryField field);
    // True when the text may stand in a field: it holds no TAB, CR or LF.
    static bool IsStorableText(const CStrDyn& text);

  private:
    CStrDyn fields_[kEntryFieldCount];
};

}  // namespace MTBase
