// CIsamDictBuilder: builds an ISAM dictionary file pair (the dictionary file
// and, when there are inflected forms, the inflection file) from text
// sources, for the dictionary build tool and for tests.
//
// Entry lines are entry texts (dict_entry_record.h), one dictionary line
// each: word (or headword), translation, partofspeech (a short name such as
// "Noun" or a number 1-21), morphology (0-255, default 0), attribute
// (names joined by "+"; a gender is added to them), comment and phrase; the
// other fields are not stored in these files. Form lines are four TAB-
// separated fields: inflected form, base form, category (0-31) and column
// (0-7), not both 0. Sources are UTF-8; every character must exist in
// Windows-1252. Blank lines and lines starting with "#" are skipped.
//
// Keys are the words folded for the source language and upper-cased; the
// lines of one key keep their input order. Base forms are stored as keys.
// Headwords ending in "." form the abbreviation list. What the files cannot
// hold is refused with a message: keys over 40 bytes, texts over 255 bytes,
// attribute texts over 65535 bytes, entries the record codec refuses, and
// everything BuildIsamFile refuses. The same input gives the same bytes.
//
// With a form source, every added line whose morphology code is not 0 or
// 255 brings its inflected forms from the source (a line whose code the
// source lacks is refused), and a form line is checked against the source:
// its base form must be an entry added before it, and one of that entry's
// lines must have the form in the given category and column. The items of
// one form key are kept once each, those of one base form together.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "mt/engine/dictionary/dictdata/dictionary_data.h"
#include "mt/engine/dictionary/table_dict/struct_inflections.h"

namespace MTBase {

struct IsamDictOptions {
    int32_t sourceLanguage = 1000;
    int32_t targetLanguage = 1001;
    std::string version = "Vantrel CT1.02";
    std::string description;
    uint32_t fanOut = 0;  // 0: the least that holds the keys
};

// The inflected forms of dictionary lines, for a builder that writes them
// into an inflection file. The dictionary layer declares it; the
// morphology layer implements it over a morphology table.
class CInflectedFormSource {
  public:
    struct Form {
        MTBase::CStrDyn text;  // the inflected form as written
        uint8_t category = 0;
        uint8_t column = 0;
    };
    virtual ~CInflectedFormSource() = default;
    // Appends every form of the line that analysis should find. False with
    // a reason when the line's part of speech and code select nothing.
    virtual bool FormsOf(const MTBase::CDictLine& line, std::vector<Form>& out,
                         std::string* error) = 0;
    // Whether analysis accepts `form` (as written) as the line's form of
    // the category and column.
    virtual bool IsFormOf(const MTBase::CDictLine& line, const MTBase::CStrDyn& form,
                          uint8_t category, uint8_t column) = 0;
};

class CIsamDictBuilder {
  public:
    explicit CIsamDictBuilder(const IsamDictOptions& options) : options_(options) {}

    // Not owned; it must outlive the additions. Null: forms only from form
    // lines, unchecked.
    void SetFormSource(CInflectedFormSource* source) { formSource_ = source; }

    bool AddEntryText(std::string_view utf8Line, std::string* error);
    bool AddFormText(std::string_view utf8Line, std::string* error);
    // A line already in Windows-1252 texts.
    bool AddLine(const MTBase::CDictLineFull& line, std::string* error);
    // An item stored under the key of `form`.
    bool AddForm(const MTBase::CStrDyn& form, const MTBase::CInflForm& item, std::string* error);

    // The bytes of the dictionary file, and of the inflection file (empty
    // when no form was added).
    bool Build(std::string* dictionary, std::string* inflections, std::string* error) const;

  private:
    bool AddGeneratedForms(const MTBase::CDictLine& line, std::string* error);

    IsamDictOptions options_;
    CInflectedFormSource* formSource_ = nullptr;
    std::map<std::string, MTBase::CDictionaryDataFull> entries_;
    std::map<std::string, CStructInflections::CInflFormList> forms_;
    std::set<std::string> abbreviations_;
};

// The Windows-1252 bytes of a UTF-8 text; false for malformed UTF-8 or a
// character the code page lacks.
bool Utf8ToWindows1252(std::string_view utf8, std::string* out);

}  // namespace MTBase
