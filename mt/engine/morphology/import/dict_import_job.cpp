/*
 * Imports a tab-separated text file into a dictionary for one language pair. Open takes the pair
 * from the file name, builds the dictionary in a temporary folder and commits it if ImportAll
 * reports success or merely unsorted input. ImportAll gathers neighbouring lines with the same key
 * into one entry, and ReadEntry turns each line into a dictionary line by drawing its fields in
 * order through NextField. The first refused line ends the import. The lexicon, text file and
 * dictionary members are released before Open returns.
 */
#include "mt/engine/morphology/import/dict_import_job.h"

#include <sys/stat.h>

#include <array>
#include <cstring>
#include <string>

#include "mt/engine/dictionary/attributes/attr_names.h"
#include "mt/engine/dictionary/language/language_table.h"
#include "mt/engine/morphology/import/import_folder.h"
#include "mt/engine/morphology/import/tool_physical.h"
#include "mt/engine/morphology/lexicon/lexicon_utils.h"
#include "mt/libraries/objectstate/dyn_trace.h"
#include "mt/libraries/objectstate/language_codes.h"
#include "mt/libraries/objectstate/str_dyn_lang.h"

namespace MTBase {
namespace {

constexpr uint8_t kNoun = 1;
constexpr uint8_t kHighestPartOfSpeech = 21;
constexpr uint32_t kRefusedCode = 8;

// Blank to "~" without "\", "_" and "`", and the Windows-1252 letters and
// signs an entry may hold.
const std::array<bool, 256>& AllowedBytes() {
    static const std::array<bool, 256> table = [] {
        std::array<bool, 256> t{};
        const auto range = [&t](int from, int to) {
            for (int c = from; c <= to; ++c) t[static_cast<size_t>(c)] = true;
        };
        range(32, 126);
        // The range above sets these three as well, so they have to be cleared after it. Tab and
        // the other characters below 32 are never set.
        t['\\'] = t['_'] = t['`'] = false;
        for (int c : {0x80, 0xA1, 0xA3, 0xA5, 0xB1, 0xB8, 0xB9, 0xFE, 0xFF}) range(c, c);
        range(0xBF, 0xD6);
        range(0xD8, 0xDD);
        range(0xDF, 0xE5);
        range(0xE7, 0xEF);
        range(0xF1, 0xF6);
        range(0xF9, 0xFC);
        return t;
    }();
    return table;
}

// Allowed characters, no leading blank, no two blanks in a row.
bool IsWellFormed(const CStrDyn& text) {
    return IsImportText(text) && text.GetCharAt(0) != ' ' && !text.Contains(CStrDyn("  "));
}

// The low eight bits of the field's number (0 when it is none).
uint8_t FieldByte(const CStrDyn& field) {
    return static_cast<uint8_t>(field.ToInt() & 0xFF);
}

// The part of a path after its last folder separator or drive colon.
CStrDyn FileNamePart(const CStrDyn& path) {
    // For "c:\in\ge.txt" the result is "ge.txt"; a path that ends in a separator gives an empty
    // name.
    uint32_t start = 0;
    for (uint32_t i = 0; i < path.GetLength(); ++i) {
        const char c = path.GetCharAt(i);
        if (c == '/' || c == '\\' || c == ':') start = i + 1;
    }
    return CStrDyn(path.GetText() + start, path.GetLength() - start);
}

// Only the last dot counts: "ge.v2.txt" becomes "ge.v2".
CStrDyn WithoutExtension(const CStrDyn& name) {
    for (uint32_t i = name.GetLength(); i > 0; --i) {
        if (name.GetCharAt(i - 1) == '.') return CStrDyn(name.GetText(), i - 1);
    }
    return name;
}

bool IsFolder(const CStrDyn& path) {
    struct stat info {};
    return path.GetLength() != 0 && stat(path.GetText(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Both states mean that a tab ended the field. kFieldLast and kFieldPastEnd are refused, so a line
// that breaks off early fails at the field where it stops.
bool Accepts(uint16_t status) {
    return status == kFieldOk || status == kFieldEmpty;
}

}  // namespace

// An empty text passes, as it has no character to refuse.
bool IsImportText(const CStrDyn& text) {
    const std::array<bool, 256>& allowed = AllowedBytes();
    for (uint32_t i = 0; i < text.GetLength(); ++i) {
        if (!allowed[static_cast<uint8_t>(text.GetCharAt(i))]) return false;
    }
    return true;
}

int32_t CDictImportJob::Open(const CStrDyn& textFile, const CStrDyn& folder,
                             const CStrDyn& description) {
    if (!IsFolder(folder)) return kDictImportNoDictionary;
    const CStrDyn name = FileNamePart(textFile);
    // The first two letters of the file name choose the source and target language.
    sourceLanguage_ = LanguageLetterToCode(name.GetCharAt(0));
    targetLanguage_ = LanguageLetterToCode(name.GetLength() >= 2 ? name.GetCharAt(1) : '\0');
    keyLanguage_ = sourceLanguage_;
    const CStrDyn stem = WithoutExtension(name);
    // The dictionary is built in a temporary folder and moved in place
    // only when the import is whole.
    CImportFolder work;
    if (!work.Prepare(std::string(folder.GetText(), folder.GetLength()),
                      std::string(stem.GetText(), stem.GetLength()))) {
        return kDictImportNoDictionary;
    }

    int32_t result = kDictImportOk;
    // Created by the first group written: an import that stores nothing
    // leaves no dictionary behind.
    dictionary_ = std::make_unique<T_DICT_TBL>(sourceLanguage_, targetLanguage_,
                                               CStrDyn(work.GetBase().c_str()),
                                               T_DICT_TBL::kOpenIfPresent, description);
    textFile_ = std::make_unique<CFileAscii>(textFile, false, true, true);
    // LF ends a line, CR LF as well (ReadLine drops the CR).
    textFile_->SetMode('b');
    // lexicon_ is obtained from this object, so it is declared out here to outlive ImportAll, and
    // the pointer is cleared before the object goes.
    std::unique_ptr<CToolPhysical> physical;
    if (dictionary_->HasError()) {
        result = kDictImportNoDictionary;
    } else if (textFile_->Open(), textFile_->GetError() != kMTFileErrorNone) {
        result = kDictImportNoFile;
    } else {
        physical = std::make_unique<CToolPhysical>();
        lexicon_ = physical->FindPairLexicon(sourceLanguage_, targetLanguage_);
        result = lexicon_ == nullptr || lexicon_->IsUnusable() ? kDictImportNoPair : ImportAll();
    }
    lexicon_ = nullptr;
    physical.reset();
    textFile_.reset();
    // The dictionary object works on files in the temporary folder, so it is let go before Commit
    // moves them.
    dictionary_.reset();
    // Unsorted input still makes a whole dictionary and is committed; any other failure skips
    // Commit. A failed Commit replaces the result.
    if ((result == kDictImportOk || result == kDictImportUnsorted) && !work.Commit()) {
        result = kDictImportNoDictionary;
    }
    return result;
}

// Keys HAUS, HAUS, HOF give two entries: the first, with two lines, is stored when HOF arrives,
// the second at the end of the file. A key that comes back after a different one starts a new
// group and is stored again.
int32_t CDictImportJob::ImportAll() {
    CDictionaryDataFull data(1, sourceLanguage_, targetLanguage_);
    previousKey_ = CStrDyn();
    int32_t result = kDictImportOk;
    const auto store = [&] {
        // An empty previousKey_ means that no group has begun, which counts as success without
        // writing.
        return previousKey_.GetLength() == 0 || dictionary_->StoreEntry(&data);
    };
    for (;;) {
        CDictLineFull line;
        const int32_t r = ReadEntry(line);
        if (r != kDictImportOk) {
            const std::string message = "Dictionary import: line " + std::to_string(lineNumber_) +
                                        " refused with " + std::to_string(r);
            DynTraceMessage(message.c_str());
            return r;
        }
        CStrDynLang key(keyLanguage_, line.GetHeadword());
        key.Fold();
        key.MakeUpper();
        // ReadEntry also returns kDictImportOk, with line untouched, when only empty lines were
        // left; the key is then empty and nothing is added.
        if (key.GetLength() != 0) {
            if (CompareBytes(key, previousKey_) < 0) result = kDictImportUnsorted;
            if (key.Compare(previousKey_, kStrDynExact) != kStrDynEqual) {
                // The finished group is stored before its lines are cleared, and while
                // previousKey_ still tells whether there is one.
                if (!store()) return kDictImportNoDictionary;
                previousKey_ = key;
                data.MakeUnique();
                data.ClearLines();
            }
            data.AddLine(line);
        }
        if (textFile_->IsAtEnd()) return store() ? result : kDictImportNoDictionary;
    }
}

// Counts each read, empty lines included, so that the refusal message can name the line of the
// file.
bool CDictImportJob::ReadLine(CStrDyn& text) {
    textFile_->ReadLine(text);
    ++lineNumber_;
    // The reader hands a longer line out in pieces: a piece is no line.
    if (text.GetLength() >= kFileAsciiMaxLine) return false;
    if (text.GetLength() != 0 && text.CharFromEnd(0) == '\r') {
        text = CStrDyn(text.GetText(), text.GetLength() - 1);
    }
    return true;
}

// The fields come as entry, translation, part of speech, attributes, comment, headword, morph
// code, user and date. The result tells which check refused the line, and line is assigned only
// after the morph code field has been read.
int32_t CDictImportJob::ReadEntry(CDictLineFull& line) {
    CStrDyn text;
    CStrDyn entry;
    uint32_t position = 0;
    uint16_t status = kFieldOk;
    if (!ReadLine(text)) return kDictImportBadEntry;
    NextField(entry, text, position, status);
    while (status == kFieldEmptyLine) {
        if (textFile_->IsAtEnd()) return kDictImportOk;
        if (!ReadLine(text)) return kDictImportBadEntry;
        position = 0;
        NextField(entry, text, position, status);
    }
    if (status != kFieldOk || !IsWellFormed(entry)) return kDictImportBadEntry;

    CStrDyn translation;
    NextField(translation, text, position, status);
    if (status != kFieldOk || !IsWellFormed(translation)) return kDictImportBadTranslation;

    CStrDyn field;
    NextField(field, text, position, status);
    if (!Accepts(status)) return kDictImportBadPartOfSpeech;
    uint8_t pos = FieldByte(field);
    // An empty field reads as 0 and so counts as a noun.
    if (pos == 0) pos = kNoun;
    if (pos > kHighestPartOfSpeech) return kDictImportBadPartOfSpeech;

    NextField(field, text, position, status);
    if (!Accepts(status)) return kDictImportBadAttributes;
    const CDictAttrList names = CDictAttrList::ConstructFromText(field);
    if (pos == kNoun && keyLanguage_ != kEnglish) {
        const bool gender = names.Contains("Masculine") || names.Contains("Feminine") ||
                            names.Contains("BothGenders") || names.Contains("Neuter") ||
                            (keyLanguage_ == kPortuguese && names.Contains("NoArticle"));
        if (!gender) return kDictImportNoGender;
    }
    uint32_t bits = 0;
    for (uint32_t i = 0; i < names.GetSize(); ++i) {
        const CStrDyn& name = names.GetAt(i).name;
        // If the mask has several bits, just the lowest is kept below: 0x06 & 0xFFFFFFFA is 0x02.
        const uint32_t mask = name.GetLength() != 0 ? FindAttrMaskByName(name, pos) : 0;
        // A name the attribute table does not know stays in the names only.
        if (mask != 0) bits |= mask & (~mask + 1);
    }

    CStrDyn comment;
    NextField(comment, text, position, status);
    if (!Accepts(status)) return kDictImportBadComment;

    NextField(field, text, position, status);
    if (!Accepts(status)) return kDictImportBadHeadword;
    CStrDyn headword = entry;
    CStrDyn phrase;
    uint32_t blank = 0;
    // An entry with a blank is a phrase: "zu Hause" without a headword field is filed under "zu".
    // A single word is its own headword unless the field names a part of it.
    if (entry.FindChar(' ', blank) && blank < entry.GetLength()) {
        phrase = entry;
        headword = field.GetLength() != 0 ? field : CStrDyn(entry.GetText(), blank);
    } else if (field.GetLength() != 0) {
        if (!IsImportText(field) || !entry.Contains(field)) return kDictImportBadHeadword;
        headword = field;
    }

    NextField(field, text, position, status);
    if (!Accepts(status)) return kDictImportBadMorphCode;
    const uint8_t morph = FieldByte(field);

    line = CDictLineFull(headword, pos, morph, CInflectionMap(),
                         CDictAttrSet::ConstructFromBits(bits), translation, comment, phrase);
    line.RefAttrNames() = names;
    // The status of user and date is not tested, so a line may end after the tab that closes the
    // morph code; user is then empty and date is 0.
    NextField(field, text, position, status);
    line.SetUser(field);
    NextField(field, text, position, status);
    line.SetDate(field.ToInt());
    return CheckMorphology(line) != 0 ? kDictImportRefusedMorphology : kDictImportOk;
}

// With "Haus", a tab and "house", the first call gives "Haus" and moves position to 5, the second
// gives "house" with kFieldLast and position 10, and a third reports kFieldPastEnd. A tab at the
// very end is not followed by an empty field: the next call is already past the end.
void CDictImportJob::NextField(CStrDyn& out, const CStrDyn& line, uint32_t& position,
                               uint16_t& status) {
    // Cleared up front so that the early returns leave no text of the previous field in out.
    out = CStrDyn();
    const uint32_t length = line.GetLength();
    if (length == 0) {
        status = kFieldEmptyLine;
        return;
    }
    if (position >= length) {
        status = kFieldPastEnd;
        return;
    }
    const char* start = line.GetText() + position;
    const void* tab = std::memchr(start, '\t', length - position);
    if (tab == nullptr) {
        out = CStrDyn(start, length - position);
        position = length;
        status = kFieldLast;
        return;
    }
    const uint32_t d = static_cast<uint32_t>(static_cast<const char*>(tab) - start);
    out = CStrDyn(start, d);
    position += d + 1;
    status = d == 0 ? kFieldEmpty : kFieldOk;
}

// Without a lexicon, inflector or table there is nothing to compare with and the line passes, as
// does any phrase. Otherwise the code may equal the highest one for its part of speech but not
// exceed it: if that is 40, then 40 passes and 41 is refused.
uint32_t CDictImportJob::CheckMorphology(const CDictLineFull& line) const {
    const CLexiconRep* body = lexicon_ != nullptr ? lexicon_->GetBody() : nullptr;
    const CInflectorRep* inflector = body != nullptr ? body->GetInflector().GetBody() : nullptr;
    const CMorphTableRep* table =
        inflector != nullptr ? inflector->GetMorphTable().GetBody() : nullptr;
    if (table == nullptr || line.GetPhrase().GetLength() != 0) return 0;
    // The table format names no part of speech that requires a code, so a
    // code of 0 is never refused.
    return line.GetMorphCode() > table->GetHighestMorphCode(line.GetPartOfSpeech()) ? kRefusedCode
                                                                                    : 0;
}

}  // namespace MTBase
