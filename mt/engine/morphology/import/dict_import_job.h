// CDictImportJob: turns a TAB-separated text file of dictionary entries
// into a table dictionary (T_DICT_TBL) of one language pair.
//
// The import file: Windows-1252 text, one entry a line. A line ends with
// LF (a CR before it is dropped) or a NUL; empty lines are skipped; a last
// line without a line end is imported too; a line of kFileAsciiMaxLine
// characters or more is refused (304). Fields are separated by TAB:
//
//   1 entry        a word, or a phrase of words separated by single
//                  blanks; not empty, followed by a TAB
//   2 translation  the same form as the entry
//   3 part of speech number (1-21; empty or 0 is 1, a noun), then a TAB
//   4 attribute names joined by "+" ("Masculine+Plural"), then a TAB;
//                  a noun of a language other than English needs a gender
//                  (Masculine, Feminine, BothGenders or Neuter; NoArticle
//                  in Portuguese)
//   5 comment, then a TAB
//   6 headword, then a TAB: empty for the entry itself (the first word of
//                  a phrase); for a single word it must occur in the entry
//   7 morphology code, then a TAB (empty is 0)
//   8 user, 9 date (a number), both optional; later text is ignored
//
// Numbers keep their low eight bits (257 reads as part of speech 1), and a
// field that is no number reads as 0. Entry, translation and headword hold
// only the allowed characters: blank to "~" except "\", "_" and "`", and
// the Windows-1252 letters and signs listed in dict_import_job.cpp.
//
// The file's name gives the language pair: its first letter names the
// source language and its second the target language (E, S, G, F, I, P).
// The dictionary's files are named after the folder and the file's name
// without its extension; an existing dictionary receives the entries.
//
// Consecutive lines whose headwords have the same key (folded for the
// source language, upper-cased) are written as one entry. The dictionary
// is built under a temporary name (import_folder.h) and takes its place
// only when the import ends with 0 or 303: an import that is refused or
// fails leaves no dictionary behind, and an existing one as it was. The
// file is only read.
#pragma once

#include <cstdint>
#include <memory>

#include "mt/engine/dictionary/table_dict/t_dict_tbl.h"
#include "mt/engine/dictionary/wordinfo/word_info.h"
#include "mt/engine/morphology/lexicon/lexicon.h"
#include "mt/libraries/objectstate/legacy_file/file_ascii.h"
#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

// Results of an import.
enum DictImportResult : int32_t {
    kDictImportOk = 0,
    kDictImportNoDictionary = 300,  // no such folder, or the dictionary failed
    kDictImportNoFile = 301,        // the text file cannot be opened
    kDictImportNoPair = 302,        // the file name names no usable language pair
    kDictImportUnsorted = 303,      // all imported, but a key came after a greater one
    kDictImportBadEntry = 304,      // field 1 missing, empty, without TAB, or bad characters
    kDictImportBadTranslation = 305,
    kDictImportBadPartOfSpeech = 306,  // missing, or above 21
    kDictImportBadAttributes = 307,
    kDictImportNoGender = 308,
    kDictImportBadComment = 309,
    kDictImportBadHeadword = 310,  // missing, or not part of a single-word entry
    kDictImportBadMorphCode = 311,
    kDictImportRefusedMorphology = 314,
};

// NextField statuses.
inline constexpr uint16_t kFieldOk = 0;
inline constexpr uint16_t kFieldEmptyLine = 1;
inline constexpr uint16_t kFieldPastEnd = 2;
inline constexpr uint16_t kFieldLast = 3;  // no TAB after it
inline constexpr uint16_t kFieldEmpty = 4;

class CDictImportJob {
  public:
    CDictImportJob() = default;
    CDictImportJob(const CDictImportJob&) = delete;
    CDictImportJob& operator=(const CDictImportJob&) = delete;

    // Imports the text file into a dictionary in the folder (created by its
    // first entry). Codes 304-314 stop the import at the line that caused
    // them; the line number is logged and kept (GetLineNumber).
    int32_t Open(const CStrDyn& textFile, const CStrDyn& folder, const CStrDyn& description);

    // Reads and stores every entry of the open file. A dictionary that
    // refuses a group stops the import with 300.
    int32_t ImportAll();
    // The next entry into `line`; 0 with `line` left without a body at the
    // end of the file.
    int32_t ReadEntry(CDictLineFull& line);
    // Cuts the field at `position` from `line` (statuses above); position
    // moves past the field's TAB.
    static void NextField(CStrDyn& out, const CStrDyn& line, uint32_t& position, uint16_t& status);
    // 8: a single word's morphology code above the highest code of its part
    // of speech in the source language's morphology table. 0 when nothing
    // is refused (always without a table).
    uint32_t CheckMorphology(const CDictLineFull& line) const;

    // The line of the text file read last (1-based).
    int32_t GetLineNumber() const { return lineNumber_; }
    int32_t GetSourceLanguage() const { return sourceLanguage_; }
    int32_t GetTargetLanguage() const { return targetLanguage_; }

  private:
    // The next line without its CR; false for a line too long to read
    // whole.
    bool ReadLine(CStrDyn& text);

    std::unique_ptr<T_DICT_TBL> dictionary_;
    std::unique_ptr<CFileAscii> textFile_;
    CStrDyn previousKey_;
    CLexicon* lexicon_ = nullptr;
    int32_t keyLanguage_ = 999;
    int32_t sourceLanguage_ = 999;
    int32_t targetLanguage_ = 999;
    int32_t lineNumber_ = 0;
};

// Whether every byte of the text is allowed in an entry, translation or
// headword.
bool IsImportText(const CStrDyn& text);

}  // namespace MTBase
