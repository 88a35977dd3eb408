/*
 * Opens, creates and maintains a table dictionary's store. The constructor calls Open and then
 * lets the mode decide what missing files mean; Open builds the entry table and, once that is
 * open, the inflected forms, the journal and the abbreviations that depend on it. A write to a
 * closed dictionary goes through the same steps by way of EnsureOpenForWrite. The tables report in
 * their own state fields, which MoveTableStatus carries into status_ and clears, so that an old
 * status is not taken for the next operation's.
 */
#include "mt/engine/dictionary/table_dict/t_dict_tbl.h"

#include <fstream>
#include <new>
#include <string>

#include "mt/engine/dictionary/entries/line_words.h"
#include "mt/engine/dictionary/language/language_table.h"
#include "mt/libraries/mtbase/log_manager.h"
#include "mt/libraries/objectstate/legacy_file/mt_file_functions.h"

namespace MTBase {

namespace {

constexpr int32_t kStatusNotFound = 3;
constexpr int32_t kStatusNoTable = 15;
constexpr int32_t kStatusFilesMissing = 25;
constexpr int32_t kStatusAnotherWriter = 26;
constexpr int32_t kStatusExists = 37;

std::string Std(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

// The directory part of a path (before the last '\', '/' or ':'), ending
// with a separator unless empty.
CStrDyn DirectoryPart(const CStrDyn& path) {
    const std::string p = Std(path);
    const size_t cut = p.find_last_of("\\/:");
    if (cut == std::string::npos) return CStrDyn();
    std::string dir = p.substr(0, cut + 1);
    // A drive without a separator gets one: "C:ab" is cut to "C:" and becomes "C:\", while
    // "C:\dic\ab" gives "C:\dic\" directly.
    if (dir.back() == ':') dir += '\\';
    return CStrDyn(dir.c_str());
}

bool Same(const CStrDyn& a, const CStrDyn& b) {
    return a.Compare(b, kStrDynExact) == kStrDynEqual;
}

}  // namespace

T_DICT_TBL::T_DICT_TBL(int32_t sourceLanguage, int32_t targetLanguage, const CStrDyn& path,
                       int32_t mode, const CStrDyn& description)
    : T_DICT(sourceLanguage, targetLanguage),
      codec_(sourceLanguage, targetLanguage),
      description_(description) {
    const CStrDyn dir7 = MTFileGetKindDir7();
    // When kinds 6 and 7 name the same directory the flag stays 0, even for a path that lies
    // there.
    locationFlag_ = !Same(dir7, MTFileGetKindDir6()) && Same(DirectoryPart(path), dir7) ? 1 : 0;
    if (codec_.state != 0) {
        status_ = kStatusNotFound;
        return;
    }
    if (!Open(path)) return;
    // Missing files are the one failure the mode decides about; other statuses stay as Open left
    // them, except under kCreate.
    if (status_ == kStatusFilesMissing) {
        switch (mode) {
            case kOpenIfPresent:
                // The closed table object is kept and the status cleared; EnsureOpenForWrite later
                // tries the path again and creates the store.
                status_ = 0;
                return;
            case kOpenOrBase: {
                // The second attempt keeps only the file name of path. Open also moves basePath_
                // to the base directory, so later writes and the frequent words use that place.
                table_.reset();
                CStrDyn inBase = MTFileGetKindDir0();
                inBase.Append(path.GetFileNamePart());
                Open(inBase);
                break;
            }
            case kCreate:
                CreateStore();
                return;
            default:
                return;
        }
    } else if (mode == kCreate) {
        // Any status but missing files counts as existing here, so a store that is present but
        // could not be opened also gives 37.
        status_ = kStatusExists;
        return;
    }
    // The second Open may have ended without a table object, hence the test.
    if (table_ != nullptr) table_->state = 0;
    if (IsOpen()) LoadFrequentWords();
}

T_DICT_TBL::~T_DICT_TBL() {
    // The inflected forms can live in the entry table's superfile, so they are closed before it.
    // ClaimWriteAccess keeps the same order.
    inflections_.reset();
    journal_.reset();
    table_.reset();
}

CTableProperties T_DICT_TBL::Properties() const {
    CTableProperties list;
    list.Add({kPropertyVersion, "version", kVersionText, true});
    list.Add({kPropertyJournal, "journal", "", false});
    list.Add({kPropertyAbbreviations, "abbr", "", false});
    list.Add({kPropertyDescription, "desc", description_, false});
    list.Add({kPropertyFormKeys, "forms", "", false});
    return list;
}

// True means only that a table object exists: with missing or unreadable files it still returns
// true, and the reason is in status_.
bool T_DICT_TBL::Open(const CStrDyn& path) {
    // Set before anything can fail, because CreateStore and EnsureOpenForWrite build their file
    // names from it after a failed open.
    basePath_ = path;
    table_ = CTableCT::ConstructOpen(StrDynConcat(path, ".CDS"), StrDynConcat(path, ".CDD"),
                                     StrDynConcat(path, ".CDI"), &codec_, Properties());
    if (table_ == nullptr) {
        status_ = kStatusNoTable;
        return false;
    }
    if (table_->state == 0 && table_->IsOpen()) {
        OpenInflections(false);
        // Needs inflections_ from the step before, since it may have to turn that table's records.
        KeyFormsByForm();
        if (IsJournaled()) {
            journal_ = std::make_unique<CDictJournal>(path, sourceLanguage_, targetLanguage_);
            if (journal_->state != 0) {
                CLogManager::Global().LogA(2, "dictionary %s: journal not opened (status %d)",
                                           Std(path).c_str(), static_cast<int>(journal_->state));
                // status_ is not touched, so the dictionary opens without its journal;
                // JournalEntry tries to open it again at the next journaled write.
                journal_.reset();
            }
        }
        // Open can run more than once on one object; without the clearing, abbreviations of the
        // earlier opening would stay in the list.
        abbreviations_.Clear();
        abbreviations_.AddList(GetProperty(kPropertyAbbreviations));
    }
    CStrDyn version = GetProperty(kPropertyVersion);
    // The codec must know the version before the first record is decoded. An empty property falls
    // back on the table's own version text.
    codec_.SetVersion(version.GetLength() != 0 ? version : table_->GetVersion());
    MoveTableStatus();
    if (status_ == 0) entryCount_ = table_->GetEntryCount();
    return true;
}

void T_DICT_TBL::OpenInflections(bool mayCreate) {
    inflections_.reset();
    if (table_->GetSuperfileNo() >= 0) {
        // For the base path "C:\d\ab" this gives "C:\d\ab.CDS!ab".
        CStrDyn base = StrDynConcat(basePath_, ".CDS!");
        base.Append(basePath_.GetFileNamePart());
        inflections_ = CInflFormTable::ConstructInSuperfile(table_->GetSuperfileNo(), base,
                                                            sourceLanguage_, mayCreate);
    } else {
        // Outside a superfile both paths name the table by the full base path.
        inflections_ = CInflFormTable::ConstructOpen(basePath_, sourceLanguage_);
    }
}

// Works on the closed table object that Open left, under basePath_, so Open must have succeeded in
// making one. The form table is created only after the entry table, whose superfile it may join.
bool T_DICT_TBL::CreateStore() {
    table_->state = 0;
    table_->Create(StrDynConcat(basePath_, ".CDS"), StrDynConcat(basePath_, ".CDD"),
                   StrDynConcat(basePath_, ".CDI"), false);
    if (MoveTableStatus() != 0) return false;
    OpenInflections(true);
    status_ = inflections_->state;
    inflections_->state = 0;
    if (status_ == 0) KeyFormsByForm();
    return status_ == 0;
}

// The property is set last. If turning the records fails, it stays unset and the next writable
// open tries again; set first, it would declare records keyed by headword to be keyed by form.
void T_DICT_TBL::KeyFormsByForm() {
    if (table_->IsReadOnly() ||
        GetProperty(kPropertyFormKeys).CompareText(kFormKeysText, kStrDynExact) == kStrDynEqual) {
        return;
    }
    // A rebuild that stopped after turning the records left the inflected-form
    // table marked: only the property is missing.
    if (inflections_ != nullptr && inflections_->IsOpen() && !inflections_->IsKeyedByForm() &&
        !inflections_->TurnRecords()) {
        CLogManager::Global().LogA(2, "dictionary %s: inflected forms not rebuilt (status %d)",
                                   Std(basePath_).c_str(), static_cast<int>(inflections_->state));
        inflections_->state = 0;
        return;
    }
    if (!table_->SetProperty(kPropertyFormKeys, CStrDyn("forms"), CStrDyn(kFormKeysText))) {
        CLogManager::Global().LogA(2, "dictionary %s: form keying not recorded (status %d)",
                                   Std(basePath_).c_str(), static_cast<int>(table_->state));
    }
    // A failure here has been logged and must not make the opening fail.
    table_->state = 0;
}

bool T_DICT_TBL::EnsureOpenForWrite() {
    if (IsOpen()) return true;
    // Open has cleared the table's state, so a closed dictionary is looked for again: another
    // process may have created the files since, and they must be found rather than created over.
    if (table_ == nullptr || table_->state == 0) {
        table_.reset();
        if (!Open(basePath_)) return false;
    }
    if (IsOpen()) return true;
    // Only missing files are created: a store that exists but could not be
    // opened (no "version", damaged, locked) is never created over.
    if (status_ != kStatusFilesMissing && status_ != 0) return false;
    // Status 25 was the expected answer; from here on the status is that of the creation.
    status_ = 0;
    if (!CreateStore()) return false;
    entryCount_ = table_->GetEntryCount();
    return true;
}

// True does not promise that the table is writable: one that is read-only for another reason than
// a second writer passes too. The table objects may be replaced, so pointers to them do not
// survive this call.
bool T_DICT_TBL::ClaimWriteAccess() {
    if (table_ == nullptr || !table_->IsReadOnly() ||
        table_->GetReadOnlyReason() != kStatusAnotherWriter) {
        return true;
    }
    // The file must be closed before it can be opened again read-write.
    inflections_.reset();
    journal_.reset();
    table_.reset();
    if (!Open(basePath_) || status_ != 0) return false;
    if (table_->IsReadOnly() && table_->GetReadOnlyReason() == kStatusAnotherWriter) {
        // Open succeeded and left status 0, so the refusal has to be set here.
        status_ = kStatusAnotherWriter;
        return false;
    }
    return true;
}

// Without a table the dictionary's status stays as it was, which keeps a 15 set by Open.
int32_t T_DICT_TBL::MoveTableStatus() {
    if (table_ == nullptr) return status_;
    status_ = table_->state;
    table_->state = 0;
    return status_;
}

CStrDyn T_DICT_TBL::GetProperty(int32_t id) const {
    return table_ != nullptr ? table_->GetProperties().FindById(id) : CStrDyn();
}

bool T_DICT_TBL::IsJournaled() const {
    return GetProperty(kPropertyJournal).CompareText("1", kStrDynExact) == kStrDynEqual;
}

CStrDyn T_DICT_TBL::Key(const CStrDyn& word) const {
    return DictionaryKey(sourceLanguage_, word);
}

void T_DICT_TBL::LoadFrequentWords() {
    // A missing list makes the first getline fail, so the loop does not run and nothing is cached.
    std::ifstream in(Std(basePath_) + ".frq", std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // One carriage return goes first, then one tab, then the blanks: "  of " followed by a tab
        // and a carriage return becomes "of". Lines with nothing else are skipped.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line.back() == '\t') line.pop_back();
        const size_t first = line.find_first_not_of(' ');
        if (first == std::string::npos) continue;
        line = line.substr(first, line.find_last_not_of(' ') - first + 1);
        const CStrDyn key = Key(CStrDyn(line.c_str()));
        CDictionaryDataFull entry(1, sourceLanguage_, targetLanguage_);
        // Words that fold to the same key, such as "The" and "THE", are read and cached once.
        if (cacheIndex_.count(Std(key)) == 0 && ReadEntry(key, &entry, false)) {
            for (uint32_t i = 0; i < entry.GetLineCount(); ++i) {
                entry.GetLineRef(i).RefInflForms().RemoveAll();
            }
            cacheEntries_.push_back(entry);
            // The map holds positions, not pointers, so growth of the vector does no harm. Writes
            // erase only the map's item, which leaves the other positions valid.
            cacheIndex_.emplace(Std(key), static_cast<uint32_t>(cacheEntries_.size() - 1));
        }
        // A listed word that cannot be read is left out and does not count as a failed opening.
        status_ = 0;
    }
}

// A dictionary without a table object counts as writable.
bool T_DICT_TBL::IsWritable() {
    return table_ == nullptr || !table_->IsReadOnly();
}

int32_t T_DICT_TBL::GetEntryCount() {
    return IsOpen() ? table_->GetEntryCount() : 0;
}

CStrDyn T_DICT_TBL::GetKeyAtPosition(int32_t position) {
    status_ = 0;
    if (!IsOpen()) return CStrDyn();
    CStrDyn key = table_->GetKeyAtPosition(position);
    MoveTableStatus();
    return key;
}

T_DICT::CDictInfo T_DICT_TBL::GetInfo() {
    const CStrDyn name = basePath_.GetFileNamePart();
    // The first two characters of the file name are dropped: "abmain" gives "main", and "ab" gives
    // an empty name.
    return CDictInfo(name.GetLength() > 2 ? name.Mid(2, name.GetLength() - 2) : CStrDyn(),
                     GetProperty(kPropertyDescription), LanguageCodeToLangId(sourceLanguage_),
                     LanguageCodeToLangId(targetLanguage_), IsWritable() ? 1 : 0,
                     IsJournaled() ? 1 : 0, locationFlag_, enabled_);
}

bool T_DICT_TBL::CollectInfo(CArrayDyn<CDictInfo>& infos) {
    infos.Add(GetInfo());
    return true;
}

void T_DICT_TBL::WriteAbbreviations() {
    table_->UpdateProperty(kPropertyAbbreviations, CStrDyn("abbr"), abbreviations_.ToText());
    // A list that could not be written does not fail the edit that changed it.
    table_->state = 0;
}

void T_DICT_TBL::JournalEntry(const CDictionaryDataFull& entry) {
    if (!IsJournaled()) return;
    // Open may have failed to get the journal, so each journaled write without one tries again.
    if (journal_ == nullptr) {
        journal_ = std::make_unique<CDictJournal>(basePath_, sourceLanguage_, targetLanguage_);
        if (journal_->state != 0) {
            CLogManager::Global().LogA(2, "dictionary %s: journal not opened (status %d)",
                                       Std(basePath_).c_str(), static_cast<int>(journal_->state));
            journal_.reset();
            return;
        }
    }
    if (!journal_->AddEntry(entry)) {
        CLogManager::Global().LogA(2, "dictionary %s: entry not journaled (status %d)",
                                   Std(basePath_).c_str(), static_cast<int>(journal_->state));
        journal_->state = 0;
    }
}

void T_DICT_TBL::JournalPrevious(const CStrDyn& key) {
    if (!IsJournaled()) return;
    // ReadEntry sets status_, even to 0 for an absent key, and the caller's status must survive
    // this side step.
    const int32_t saved = status_;
    CDictionaryDataFull previous(1, sourceLanguage_, targetLanguage_);
    if (ReadEntry(key, &previous, false)) JournalEntry(previous);
    status_ = saved;
}

T_INDEX* T_DICT_TBL::NewIndex() {
    // The index keeps a bare pointer to this dictionary, so it must not outlive it.
    auto* index = new (std::nothrow) T_INDEX_TBL(this);
    if (index != nullptr && index->status != 0) {
        delete index;
        return nullptr;
    }
    return index;
}

}  // namespace MTBase
