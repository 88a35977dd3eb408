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
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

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

class CIsamDictBuilder {
  public:
    explicit CIsamDictBuilder(const IsamDictOptions& options) : options_(options) {}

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
    IsamDictOptions options_;
    std::map<std::string, MTBase::CDictionaryDataFull> entries_;
    std::map<std::string, CStructInflections::CInflFormList> forms_;
    std::set<std::string> abbreviations_;
};

// The Windows-1252 bytes of a UTF-8 text; false for malformed UTF-8 or a
// character the code page lacks.
bool Utf8ToWindows1252(std::string_view utf8, std::string* out);

}  // namespace MTBase
