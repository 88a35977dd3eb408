// CInflectionDef: a language's inflection definitions, read from its text
// file (the language's file name with ".idf"), and the server's inflection
// queries over them.
//
// File: lines trimmed of blanks; empty lines, lines starting "//" and lines
// starting "LANGUAGE" are skipped. A line holding "[" and "]" is used only
// when it holds the interface language's tag ("[ENGL]", "[FREN]", "[GERM]",
// "[ITAL]", "[PORT]" or "[SPAN]" for 9, 12, 7, 16, 22 and 10; "[ENGL]" for
// any other), with every occurrence of the tag removed. Keywords, matched
// at the line start in any case, with their remainder trimmed:
//   POFS <part-of-speech name, 0-20>   starts a part of speech
//   INFLECTION <display name>          starts the next inflection
//   FORM <display name>                starts the next form
//   ATTR <attribute name>,<value name> one attribute value of the form
//   END                                ends the file
// POFS is expected first, then INFLECTION, then FORM, then ATTR or any
// keyword of an enclosing level. Anything else ends the reading with status
// 3001 (3001 also for a missing file, an unknown part of speech, or an ATTR
// without a comma or whose name is not a rule-language attribute). An
// inflection row is stored when the inflection ends, a form row when the
// form ends, an attribute row at once; a file without END loses its open
// inflection and form rows. Rows stored before an error stay.
//
// A definition with a non-zero status answers 0 or empty texts and applies
// nothing.
#pragma once

#include <cstdint>
#include <functional>

#include "mt/libraries/objectstate/array_dyn.h"
#include "mt/libraries/objectstate/str_dyn.h"
#include "mt/libraries/objectstate/var_dyn.h"

namespace MTBase {

class CTranslationSlot;
class CWordInfoVirtual;

inline constexpr int32_t kInflectionDefMalformed = 3001;

class CInflectionDef {
  public:
    // An inflection row (number: its form count) or a form row (number:
    // the form's number within its inflection).
    struct NamedRow {
        int32_t language = 0;
        uint8_t partOfSpeech = 0;
        int32_t inflection = 0;
        int32_t number = 0;
        CStrDyn name;
    };
    struct AttributeRow {
        int32_t language = 0;
        uint8_t partOfSpeech = 0;
        int32_t inflection = 0;
        int32_t form = 0;
        int32_t attribute = 0;
        CVarDyn value;
    };

    // Reads `fileName` from location kind 0, else kind 7, after making sure
    // the rule-language keywords are registered.
    CInflectionDef(int32_t language, uint32_t interfaceLanguage, const CStrDyn& fileName);

    int32_t GetStatus() const { return status_; }

    int32_t CountInflections(uint8_t partOfSpeech) const;
    // The display name of the n-th inflection of the part of speech.
    CStrDyn GetAttributeName(uint8_t partOfSpeech, int32_t n) const;
    int32_t CountValues(uint8_t partOfSpeech, int32_t inflection) const;
    // The display name of the n-th form of the inflection.
    CStrDyn GetValueName(uint8_t partOfSpeech, int32_t inflection, int32_t n) const;
    // Empties attributes 0-80 of the slot, then sets the form's attribute
    // values in file order.
    void ApplyForm(CTranslationSlot& slot, uint8_t partOfSpeech, int32_t inflection,
                   int32_t form) const;
    // The same on a word's attribute values.
    void ApplyForm(CWordInfoVirtual& word, uint8_t partOfSpeech, int32_t inflection,
                   int32_t form) const;

  private:
    void Read(const CStrDyn& fileName);
    // Empties attributes 0-80 through `set`, then sets the form's values.
    void ApplyRows(uint8_t partOfSpeech, int32_t inflection, int32_t form,
                   const std::function<void(int32_t, const CVarDyn&)>& set) const;

    int32_t status_ = 0;
    int32_t language_ = 0;
    uint32_t interfaceLanguage_ = 0;
    CArrayDyn<NamedRow> inflections_;
    CArrayDyn<NamedRow> forms_;
    CArrayDyn<AttributeRow> attributes_;
};

}  // namespace MTBase
