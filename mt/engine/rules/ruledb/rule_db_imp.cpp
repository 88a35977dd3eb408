/*
 * Keeps a rule database in four tables: groups, rule set sources, compiled images, and lists of
 * rule sets filed under a key. Open finds or prepares the files, and the first AddGroup creates
 * them if there were none. Table work runs between Begin and End, which hold the table lock, while
 * Take moves a table's status into this object's error. A table reads and writes through one
 * shared record, so a later read overwrites what an earlier one left there. Changing a source
 * drops its compiled image; compiling stores a new one and refiles the rule set under its keys.
 */
#include "mt/engine/rules/ruledb/rule_db_imp.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <mutex>
#include <string_view>
#include <vector>

#include "mt/engine/rules/compiler/front/compile_rule_source.h"
#include "mt/engine/rules/compiler/front/rule_parse.h"

#include "mt/libraries/objectstate/legacy_file/mt_file_functions.h"
#include "platform/disk_path.h"

namespace MTBase {

namespace {

// Status codes a table reports in its state: 2 ends a walk, and 25 from an open sends Open on to
// the next place to look.
constexpr int32_t kEndOfTable = 2;
constexpr int32_t kFilesMissing = 25;
// Values for the mode of a compiled image. GetBinaryMode answers kNoMode when no image is stored
// and kModeFailed when the lookup itself went wrong, so a caller can tell the two apart.
constexpr int32_t kNoMode = 100;
constexpr int32_t kModePlain = 101;
constexpr int32_t kModeOptimised = 102;
constexpr const char* kCompileMarker = "@?*%_";
// Must stay equal to the length of kCompileMarker, because CompileRuleSet deletes this many
// characters once it has found the marker.
constexpr uint32_t kCompileMarkerLength = 5;
constexpr int32_t kModeFailed = 65535;
// The answer of GetKeyedRuleStage when the rule set is not under the key or the key could not be
// read.
constexpr int32_t kNoStage = 65535;
// One full turn of the low byte that KeyCandidate uses; after 256 lookups the candidates would
// only repeat.
constexpr int kKeyNameLookups = 256;

// One value shared by the whole process, created empty on first use. The constructor reads it, so
// a change affects databases constructed afterwards and not those already open.
CStrDyn& ModifiableValue() {
    static CStrDyn value;
    return value;
}

// The view borrows the text of the string, so it must not outlive it or be kept across a change to
// it.
std::string_view View(const CStrDyn& s) {
    return std::string_view(s.GetText(), s.GetLength());
}

// A colon counts too, so a drive-relative name such as "c:main" is taken as complete and is not
// put into another folder.
bool HasFolder(const CStrDyn& name) {
    return View(name).find_first_of("\\/:") != std::string_view::npos;
}

// Whether the 40-character key field carries the name exactly.
bool Carried(const CStrDyn& name) {
    // An empty name, one longer than the field, or one with a blank at either end is not carried.
    // FindEqual reports such a name as not found, and the methods that add records refuse it. "A
    // B" passes, while "A " and a name of 41 characters do not.
    const std::string_view v = View(name);
    return !v.empty() && v.size() <= static_cast<size_t>(CTableCT::kKeyLength) &&
           v.front() != ' ' && v.back() != ' ';
}

// Names are compared exactly rather than by the table's own idea of a match, which is why
// FindEqual checks again after a lookup.
bool Same(const CStrDyn& a, const CStrDyn& b) {
    return a.Compare(b, kStrDynExact) == kStrDynEqual;
}

// Statuses 2 and 3 of a walk mean that there is nothing more.
bool AtEnd(int32_t status) {
    return status == kEndOfTable || status == kRuleDBNotFound;
}

CStrDyn Concat(const CStrDyn& a, const char* b) {
    CStrDyn s = a;
    s.Append(CStrDyn(b));
    return s;
}

// The base name a database is looked for at first: `name` itself when it
// names a folder, else `name` in `folder`.
CStrDyn FirstBase(const CStrDyn& name, const CStrDyn& folder) {
    if (HasFolder(name)) return name;
    // The two parts are joined as they stand, so the folder must bring its own separator: "rules\"
    // and "main" give "rules\main".
    CStrDyn base = folder;
    base.Append(name);
    return base;
}

// The base name looked at when nothing is at the first one.
CStrDyn SecondBase(const CStrDyn& name) {
    return HasFolder(name) ? name : MTFileMakePath(7, name);
}

// Whether the file a table open would read could be there: anything but a
// plain "no such file" counts, and so does a name the store reads as a
// superfile member.
bool MayBeOnDisk(const CStrDyn& path) {
    std::string name(path.GetText(), path.GetLength());
    // A member of a superfile has no disk entry of its own, so stat could say nothing about it.
    if (name.find('!') != std::string::npos) return true;
    std::replace(name.begin(), name.end(), '\\', '/');
    struct stat st;
    if (::stat(platform::ResolveDiskPath(name).c_str(), &st) == 0) return true;
    // Any other failure, such as a denied access, leaves the question open and is answered with
    // true. ENOTDIR means that part of the path is not a folder, so the file cannot be there
    // either.
    return errno != ENOENT && errno != ENOTDIR;
}

// "_key#" and eleven copies of the character of the counter's low byte,
// blanks trimmed.
CStrDyn KeyCandidate(uint64_t counter) {
    CStrDyn s("_key#");
    // Counter 1089 has the low byte 65 and gives "_key#" followed by eleven times "A", 16
    // characters in all. Byte 0 adds nothing and byte 32 adds only blanks that are trimmed again,
    // so both give plain "_key#".
    const char c = static_cast<char>(counter & 0xFF);
    if (c != 0) s.Append(CStrDyn(c, 11));
    s.TrimChar(' ');
    return s;
}

// The data and index extensions of the source, binary and keyed tables.
struct MemberExtensions {
    const char* data;
    const char* index;
};
// The order must match MemberTable and MemberCodec: 0 is the source table, 1 the binary table and
// 2 the keyed table. The loops in Open and CreateFiles pair the three by index.
constexpr MemberExtensions kMembers[] = {{".RSD", ".RSI"}, {".RBD", ".RBI"}, {".RKD", ".RKI"}};

}  // namespace

// Returns the address of the owning pointer, so that Open can fill the slot as well as read it.
// The index must be 0 to 2; it is not checked.
std::unique_ptr<CTableCT>* CRuleDBImp::MemberTable(int i) {
    std::unique_ptr<CTableCT>* tables[] = {&sourceTable_, &binaryTable_, &keyedTable_};
    return tables[i];
}

CStruct* CRuleDBImp::MemberCodec(int i) {
    CStruct* codecs[] = {&sourceRecord_, &binaryRecord_, &keyedRecord_};
    return codecs[i];
}

void CRuleDBImp::SetModifiableValueForTesting(const CStrDyn& value) {
    ModifiableValue() = value;
}

CRuleDBImp::CRuleDBImp(const CStrDyn& name, int32_t sourceLanguage, int32_t targetLanguage,
                       const CStrDyn& folder)
    : CRuleDB(sourceLanguage, targetLanguage) {
    // The properties must be complete before Open runs, since OpenGroupTable hands them to the
    // group table. A failed open is left in the error status for the caller to read.
    properties_.Add({kVersionProperty, "version", kVersion, false});
    properties_.Add({kModifiableProperty, "modifiable", ModifiableValue(), false});
    Open(name, folder);
}

CRuleDBImp::~CRuleDBImp() {
    // The member tables go before the group table, which holds the superfile.
    sourceTable_.reset();
    binaryTable_.reset();
    keyedTable_.reset();
    groupTable_.reset();
}

CStrDyn CRuleDBImp::PlainName(const char* extension) const {
    return Concat(baseName_, extension);
}

// Builds the name of a table inside the superfile. With the base name "d\main" and ".RSD" the
// result is "d\main.RUL!main.RSD".
CStrDyn CRuleDBImp::MemberName(const char* extension) const {
    CStrDyn s = Concat(baseName_, ".RUL!");
    s.Append(fileName_);
    s.Append(CStrDyn(extension));
    return s;
}

// Sets baseName_ and fileName_ together with the table, because PlainName and MemberName build on
// them. The outcome of the open is moved to the error status, so callers test GetError and not the
// table.
void CRuleDBImp::OpenGroupTable(const CStrDyn& base) {
    baseName_ = base;
    const std::string_view v = View(base);
    const size_t cut = v.find_last_of("\\/:");
    // For "d\main" the cut is at 1, and the file name starts one character later: "main". Without
    // a separator the base is the file name already.
    fileName_ =
        cut == std::string_view::npos ? base : CStrDyn(v.data() + cut + 1, v.size() - cut - 1);
    groupTable_ = CTableCT::ConstructOpen(PlainName(".RUL"), PlainName(".RGD"), PlainName(".RGI"),
                                          &groupRecord_, properties_);
    Take(*groupTable_);
}

// A quick test that opens no table. It looks at the same two base names as Open, and it can answer
// true for a database that then fails to open, since MayBeOnDisk counts doubtful cases as present.
bool CRuleDBImp::MayExist(const CStrDyn& name, const CStrDyn& folder) {
    for (const CStrDyn& base : {FirstBase(name, folder), SecondBase(name)}) {
        for (const char* extension : {".RGD", ".RUL"}) {
            if (MayBeOnDisk(Concat(base, extension))) return true;
        }
    }
    return false;
}

// Tries the first base name, then the second, and moves on only when the files are missing; any
// other error ends the search and stays set. If both are missing, the tables are set up without
// files and the call ends without error, so that AddGroup can create them later.
void CRuleDBImp::Open(const CStrDyn& name, const CStrDyn& folder) {
    const CStrDyn base = FirstBase(name, folder);
    OpenGroupTable(base);
    if (GetError() == kFilesMissing) {
        groupTable_.reset();
        OpenGroupTable(SecondBase(name));
        if (GetError() == kFilesMissing) {
            // Nowhere: prepared for creation at the first base name.
            SetError(0);
            groupTable_.reset();
            // Opened once more at the first base, because the second attempt changed baseName_ and
            // fileName_, and CreateFiles takes its paths from them. This open is expected to fail
            // again, so its error is cleared.
            OpenGroupTable(base);
            SetError(0);
            for (int i = 0; i < 3; ++i) {
                *MemberTable(i) = CTableCT::ConstructOpen(
                    PlainName(".RUL"), PlainName(kMembers[i].data), PlainName(kMembers[i].index),
                    MemberCodec(i), CTableProperties());
                (*MemberTable(i))->state = 0;
            }
            return;
        }
    }
    if (HasError()) return;
    changeCount_ = 0;
    const int superfile = groupTable_->GetSuperfileNo();
    // Without a superfile the three member tables stay null, and Begin then answers
    // kRuleDBNotFound for calls that need them.
    if (superfile < 0) return;
    for (int i = 0; i < 3; ++i) {
        *MemberTable(i) = CTableCT::ConstructCreate(superfile, MemberName(kMembers[i].data),
                                                    MemberName(kMembers[i].index), MemberCodec(i),
                                                    CTableProperties());
        // The group table owns the superfile.
        (*MemberTable(i))->SetSuperfileNo(-1);
    }
    // Checked only after the loop above has finished, so that all three tables exist and have
    // given up the superfile before an error can end the call.
    for (int i = 0; i < 3; ++i) {
        if ((*MemberTable(i))->state != 0) {
            Take(**MemberTable(i));
            return;
        }
    }
}

int32_t CRuleDBImp::CreateFiles() {
    SetError(0);
    // The group table comes first because the member tables are created in the superfile whose
    // number it provides.
    groupTable_->Create(PlainName(".RUL"), PlainName(".RGD"), PlainName(".RGI"), false);
    if (Take(*groupTable_) != 0) return GetError();
    const int superfile = groupTable_->GetSuperfileNo();
    for (int i = 0; i < 3; ++i) {
        CTableCT* table = MemberTable(i)->get();
        if (table == nullptr) {
            SetError(kRuleDBNotFound);
            return GetError();
        }
        table->CreateTable(superfile, MemberName(kMembers[i].data), MemberName(kMembers[i].index),
                           false);
        if (Take(*table) != 0) return GetError();
    }
    return 0;
}

// True only when all four tables exist and are open. A database prepared for creation has the
// table objects, so the null tests alone would not be enough.
bool CRuleDBImp::IsOpen() {
    return groupTable_ != nullptr && sourceTable_ != nullptr && binaryTable_ != nullptr &&
           keyedTable_ != nullptr && groupTable_->IsOpen() && sourceTable_->IsOpen() &&
           binaryTable_->IsOpen() && keyedTable_->IsOpen();
}

bool CRuleDBImp::IsModifiable() {
    if (groupTable_ == nullptr) return true;
    // Only the exact text "0" forbids changes; an empty value, the default set by the constructor,
    // counts as modifiable.
    return !Same(groupTable_->GetProperties().FindById(kModifiableProperty), CStrDyn("0"));
}

// ---- the frame ----

int32_t CRuleDBImp::Take(CTableCT& table) {
    // Clearing the table's state keeps an old status from being taken for the result of the next
    // operation. The error is overwritten even by 0, so a status that is still needed must be
    // saved before the next Take.
    SetError(table.state);
    table.state = 0;
    return GetError();
}

// Opens the frame: clears the error, rejects a missing table and takes the table lock. Only a true
// result may be followed by End, since after false no lock is held.
bool CRuleDBImp::Begin(CTableCT* table) {
    SetError(0);
    if (table == nullptr) {
        SetError(kRuleDBNotFound);
        return false;
    }
    if (!table->LockTable()) {
        Take(*table);
        return false;
    }
    return true;
}

void CRuleDBImp::End(CTableCT* table) {
    table->UnlockTable();
    // An error found inside the frame wins over one from the unlock. Callers that treat "not
    // found" as a normal answer therefore clear it before End, which can then still report a
    // failed unlock.
    if (!HasError()) SetError(table->state);
    table->state = 0;
}

// Returns false without exception, so "Refuse() ? 0 : kRuleDBBadName" in the callers gives
// kRuleDBBadName after setting the error.
bool CRuleDBImp::Refuse() {
    SetError(kRuleDBBadName);
    return false;
}

// Needs a frame opened by Begin. On true the table stands on the record, ready for ReadCurrent or
// a delete, but its contents are not loaded yet. On false the error is set, to kRuleDBNotFound
// when the name is simply absent.
bool CRuleDBImp::FindEqual(CTableCT& table, const CStrDyn& name) {
    if (!Carried(name)) {
        SetError(kRuleDBNotFound);
        return false;
    }
    table.FindExact(name);
    if (Take(table) != 0) return false;
    if (!Same(table.GetCurrentKey(), name)) {
        SetError(kRuleDBNotFound);
        return false;
    }
    return true;
}

// Expects the table to stand on the record, as after FindEqual. The codec gets the key first
// because the record may not have been read, and the codec could still hold the key of another
// one.
void CRuleDBImp::DeleteCurrent(CTableCT& table, CStruct& codec) {
    codec.SetKey(table.GetCurrentKey());
    ++changeCount_;
    table.Delete();
    Take(table);
}

CStrDyn CRuleDBImp::FirstKey(CTableCT* table) {
    CStrDyn result;
    if (!Begin(table)) return result;
    // Seeking a single blank starts the walk at the front, since carried names do not begin with a
    // blank.
    table->Seek(" ");
    if (Take(*table) == 0) result = table->GetCurrentKey();
    if (AtEnd(GetError())) SetError(0);
    End(table);
    return HasError() ? CStrDyn() : result;
}

CStrDyn CRuleDBImp::NextKey(CTableCT* table, const CStrDyn& after) {
    CStrDyn result;
    if (!Begin(table)) return result;
    table->Seek(after);
    // The seek may land on the given key itself, which must be stepped over. If that key is gone,
    // the seek already stands on a later one, and stepping again would skip it: after "B" in a
    // table of "A" and "C" it stands on "C".
    if (Take(*table) == 0 && View(table->GetCurrentKey()) <= View(after)) {
        table->Next();
        Take(*table);
    }
    if (GetError() == 0) result = table->GetCurrentKey();
    if (AtEnd(GetError())) SetError(0);
    End(table);
    return HasError() ? CStrDyn() : result;
}

// False stands for absent as well as for failed. An absent name leaves no error behind, so
// GetError tells the two apart.
bool CRuleDBImp::Has(CTableCT* table, const CStrDyn& name) {
    if (!Begin(table)) return false;
    const bool found = FindEqual(*table, name);
    if (GetError() == kRuleDBNotFound) SetError(0);
    End(table);
    return found && !HasError();
}

// ---- groups ----

int32_t CRuleDBImp::AddGroup(const CStrDyn& group, const CStrDyn& description) {
    SetError(0);
    if (!Carried(group)) return Refuse() ? 0 : kRuleDBBadName;
    if (groupTable_ == nullptr) {
        SetError(kRuleDBNotFound);
        return GetError();
    }
    // A database that was not found by Open gets its files here, with its first group.
    if (!groupTable_->IsOpen() && CreateFiles() != 0) return GetError();
    if (!Begin(groupTable_.get())) return GetError();
    // Write stores what the codec holds, so key and description are filled in before it.
    groupRecord_.SetKey(group);
    groupRecord_.description = description;
    ++changeCount_;
    groupTable_->Write();
    Take(*groupTable_);
    End(groupTable_.get());
    return GetError();
}

int32_t CRuleDBImp::DeleteGroup(const CStrDyn& group) {
    // Asks for the first rule set again on each turn, because GetNextRuleSet needs the previous
    // one to exist and that has just been deleted. The group record goes last, so an error on the
    // way leaves the group in place and the call can be repeated.
    for (;;) {
        const CStrDyn ruleSet = GetFirstRuleSet(group);
        if (HasError()) return GetError();
        if (ruleSet.GetLength() == 0) break;
        const int32_t result = DeleteRuleSet(ruleSet);
        if (result != 0) return result;
    }
    if (!Begin(groupTable_.get())) return GetError();
    if (FindEqual(*groupTable_, group)) DeleteCurrent(*groupTable_, groupRecord_);
    End(groupTable_.get());
    return GetError();
}

CStrDyn CRuleDBImp::GetFirstGroup() {
    return FirstKey(groupTable_.get());
}

CStrDyn CRuleDBImp::GetNextGroup(const CStrDyn& group) {
    return NextKey(groupTable_.get(), group);
}

CStrDyn CRuleDBImp::GetGroupDescription(const CStrDyn& group) {
    CStrDyn result;
    if (!Begin(groupTable_.get())) return result;
    if (FindEqual(*groupTable_, group)) {
        groupTable_->ReadCurrent();
        if (Take(*groupTable_) == 0) result = groupRecord_.description;
    }
    End(groupTable_.get());
    return HasError() ? CStrDyn() : result;
}

bool CRuleDBImp::HasGroup(const CStrDyn& group) {
    return Has(groupTable_.get(), group);
}

// ---- rule sets ----

bool CRuleDBImp::HasRuleSet(const CStrDyn& ruleSet) {
    return Has(sourceTable_.get(), ruleSet);
}

// Besides returning the text, this leaves the whole record in sourceRecord_. GetRuleSetGroup and
// CompileRuleSet rely on that for the group, the kind and the text.
CStrDyn CRuleDBImp::ReadRuleSetSource(const CStrDyn& ruleSet) {
    CStrDyn result;
    if (!Begin(sourceTable_.get())) return result;
    if (FindEqual(*sourceTable_, ruleSet)) {
        sourceTable_->ReadCurrent();
        if (Take(*sourceTable_) == 0) result = sourceRecord_.text;
    }
    End(sourceTable_.get());
    return HasError() ? CStrDyn() : result;
}

CStrDyn CRuleDBImp::GetRuleSetSource(const CStrDyn& ruleSet) {
    return ReadRuleSetSource(ruleSet);
}

CStrDyn CRuleDBImp::GetRuleSetGroup(const CStrDyn& ruleSet) {
    const CStrDyn text = ReadRuleSetSource(ruleSet);
    // The length test also covers a failed read, where sourceRecord_ may still hold another rule
    // set's group.
    return text.GetLength() != 0 ? sourceRecord_.group : CStrDyn();
}

// Rewrites the text of an existing rule set and drops its compiled image, which no longer matches.
// A null kind keeps the stored one, and the group is kept in either case, which is why the record
// is read before it is changed.
int32_t CRuleDBImp::ReplaceSource(const CStrDyn& ruleSet, const CStrDyn& text,
                                  const int32_t* kind) {
    if (!Begin(sourceTable_.get())) return GetError();
    sourceTable_->FindExact(ruleSet);
    bool exact = false;
    if (Take(*sourceTable_) == 0) {
        exact = Carried(ruleSet) && Same(sourceTable_->GetCurrentKey(), ruleSet);
        if (exact) sourceTable_->ReadCurrent();
    }
    if (exact && Take(*sourceTable_) == 0) {
        sourceRecord_.text = text;
        if (kind != nullptr) sourceRecord_.kind = *kind;
        sourceRecord_.SetKey(ruleSet);
        ++changeCount_;
        sourceTable_->Write();
        if (Take(*sourceTable_) == 0) {
            // Found again after the write and read with a lock, so a successful replacement leaves
            // the record locked until UnlockRuleSet releases it.
            sourceTable_->FindExact(ruleSet);
            if (Take(*sourceTable_) == 0) {
                sourceTable_->ReadCurrentLocked();
                Take(*sourceTable_);
            }
        }
    }
    End(sourceTable_.get());
    // The lookup succeeded but landed on a different key: nothing was written, so the image is
    // left alone too.
    if (!exact && !HasError()) return -1;
    // Saved here because DeleteRuleSetBinary starts by clearing the error. A missing image is
    // normal and not reported, and an earlier source error takes precedence over one from the
    // image.
    int32_t status = GetError();
    const int32_t binary = DeleteRuleSetBinary(ruleSet);
    if (binary != 0 && binary != kRuleDBNotFound && status == 0) status = binary;
    SetError(status);
    return status;
}

int32_t CRuleDBImp::ReplaceRuleSetSource(const CStrDyn& ruleSet, const CStrDyn& text) {
    return ReplaceSource(ruleSet, text, nullptr);
}

// The group argument is ignored, so this cannot move a rule set to another group.
int32_t CRuleDBImp::UpdateRuleSet(const CStrDyn&, const CStrDyn& ruleSet, const CStrDyn& text,
                                  int32_t kind) {
    return ReplaceSource(ruleSet, text, &kind);
}

// Locks the record, not the table: End gives up the table lock, and UnlockRuleSet is the
// counterpart for the record.
int32_t CRuleDBImp::LockRuleSet(const CStrDyn& ruleSet) {
    if (!Begin(sourceTable_.get())) return GetError();
    if (FindEqual(*sourceTable_, ruleSet)) {
        sourceTable_->ReadCurrentLocked();
        Take(*sourceTable_);
    }
    End(sourceTable_.get());
    return GetError();
}

int32_t CRuleDBImp::UnlockRuleSet(const CStrDyn& ruleSet) {
    if (!Begin(sourceTable_.get())) return GetError();
    if (FindEqual(*sourceTable_, ruleSet)) {
        sourceTable_->UnlockRecord();
        Take(*sourceTable_);
    }
    End(sourceTable_.get());
    return GetError();
}

CStrDyn CRuleDBImp::GetFirstRuleSet(const CStrDyn& group) {
    CStrDyn result;
    if (!Begin(sourceTable_.get())) return result;
    sourceRecord_.Clear();
    sourceTable_->Seek(" ");
    // The group is stored in the record and not in the key, so each record has to be read until
    // one fits. An empty group accepts the first rule set of all.
    while (Take(*sourceTable_) == 0) {
        sourceTable_->ReadCurrent();
        if (Take(*sourceTable_) != 0) break;
        if (group.GetLength() == 0 || Same(sourceRecord_.group, group)) {
            result = sourceTable_->GetCurrentKey();
            break;
        }
        sourceTable_->Next();
    }
    if (AtEnd(GetError())) SetError(0);
    End(sourceTable_.get());
    return HasError() ? CStrDyn() : result;
}

CStrDyn CRuleDBImp::GetNextRuleSet(const CStrDyn& group, const CStrDyn& ruleSet) {
    CStrDyn result;
    if (!Begin(sourceTable_.get())) return result;
    // The walk continues from the exact name, unlike NextKey. If that rule set has been deleted in
    // the meantime, the result is empty and looks like the end of the walk.
    if (FindEqual(*sourceTable_, ruleSet)) {
        for (;;) {
            sourceTable_->Next();
            if (Take(*sourceTable_) != 0) break;
            sourceTable_->ReadCurrent();
            if (Take(*sourceTable_) != 0) break;
            if (group.GetLength() == 0 || Same(sourceRecord_.group, group)) {
                result = sourceTable_->GetCurrentKey();
                break;
            }
        }
    }
    if (AtEnd(GetError())) SetError(0);
    End(sourceTable_.get());
    return HasError() ? CStrDyn() : result;
}

// Shared by both add methods. The source is written first and the old image dropped afterwards, so
// a rule set written under a used name does not keep a compiled form of its former text.
uint8_t CRuleDBImp::WriteRuleSet(const CStrDyn& group, const CStrDyn& ruleSet, const CStrDyn& text,
                                 int32_t kind, bool lock) {
    SetError(0);
    if (!Carried(ruleSet) || !Carried(group)) return Refuse() ? 0 : kRuleDBBadName;
    if (!Begin(sourceTable_.get())) return static_cast<uint8_t>(GetError());
    sourceRecord_.SetKey(ruleSet);
    sourceRecord_.kind = kind;
    sourceRecord_.group = group;
    sourceRecord_.text = text;
    ++changeCount_;
    sourceTable_->Write();
    // Done before End, so the table stays locked between writing the record and locking it.
    // LockRuleSet opens a frame of its own within this one.
    if (Take(*sourceTable_) == 0 && lock) LockRuleSet(ruleSet);
    End(sourceTable_.get());
    int32_t status = TakeError();
    const int32_t binary = DeleteRuleSetBinary(ruleSet);
    if (binary != 0 && binary != kRuleDBNotFound && status == 0) status = binary;
    SetError(status);
    return static_cast<uint8_t>(status);
}

uint8_t CRuleDBImp::AddRuleSet(const CStrDyn& group, const CStrDyn& ruleSet, const CStrDyn& text,
                               int32_t kind) {
    return WriteRuleSet(group, ruleSet, text, kind, false);
}

uint8_t CRuleDBImp::AddRuleSetLocked(const CStrDyn& group, const CStrDyn& ruleSet,
                                     const CStrDyn& text, int32_t kind) {
    return WriteRuleSet(group, ruleSet, text, kind, true);
}

// Removes the entries under keys, then the image, and the source last. If a step fails, the source
// is still there and the deletion can be repeated. A rule set without an image is fine, but one
// without a source ends in kRuleDBNotFound.
int32_t CRuleDBImp::DeleteRuleSet(const CStrDyn& ruleSet) {
    if (RemoveKeyedRulesOf(ruleSet) != 0) return GetError();
    const int32_t binary = DeleteRuleSetBinary(ruleSet);
    if (binary != 0 && binary != kRuleDBNotFound) return binary;
    if (!Begin(sourceTable_.get())) return GetError();
    if (FindEqual(*sourceTable_, ruleSet)) DeleteCurrent(*sourceTable_, sourceRecord_);
    End(sourceTable_.get());
    return GetError();
}

int32_t CRuleDBImp::GetRuleSetKind(const CStrDyn& ruleSet) {
    int32_t kind = -1;
    if (!Begin(sourceTable_.get())) return kind;
    if (FindEqual(*sourceTable_, ruleSet)) {
        sourceTable_->ReadCurrent();
        if (Take(*sourceTable_) == 0) kind = sourceRecord_.kind;
    }
    End(sourceTable_.get());
    return HasError() ? -1 : kind;
}

int32_t CRuleDBImp::SetRuleSetKind(const CStrDyn& ruleSet, int32_t kind) {
    bool written = false;
    if (!Begin(sourceTable_.get())) return GetError();
    if (FindEqual(*sourceTable_, ruleSet)) {
        // The record is read first because Write stores it whole; without this, group and text
        // would be replaced by whatever the codec last held.
        sourceTable_->ReadCurrent();
        if (Take(*sourceTable_) == 0) {
            sourceRecord_.kind = kind;
            ++changeCount_;
            sourceTable_->Write();
            written = Take(*sourceTable_) == 0;
        }
    }
    End(sourceTable_.get());
    if (HasError()) return GetError();
    return written ? 0 : -1;
}

// ---- compiling and binaries ----

std::vector<std::string_view> SplitRuleKeyList(std::string_view keys) {
    std::vector<std::string_view> fields;
    for (;;) {
        const size_t comma = keys.find(',');
        std::string_view field = keys.substr(0, comma);
        while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
        while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
        fields.push_back(field);
        if (comma == std::string_view::npos) return fields;
        keys.remove_prefix(comma + 1);
    }
}

int32_t CRuleDBImp::CompileRuleSet(const CStrDyn& ruleSet, bool flag) {
    CStrDyn name = ruleSet;
    // A marked name and its plain form mean the same rule set: "@?*%_main" compiles and stores
    // "main".
    if (name.StartsWith(CStrDyn(kCompileMarker))) name.Delete(0, kCompileMarkerLength);
    SetError(0);
    // Goes into the compiler as the context of the call and comes back as its verdict:
    // CompileAndStore takes any text still there as a failure.
    compileMessage_ = StrDynConcat("FromAPI :", ruleSet);
    // Called for what it leaves in sourceRecord_; CompileAndStore takes the text, the kind and the
    // group from there.
    ReadRuleSetSource(name);
    if (HasError()) return TakeError();
    // The stage and keys are the compile's: no other compile may run
    // between it and their reading.
    std::lock_guard<std::recursive_mutex> hold(RuleCompileMutex());
    const int32_t result = CompileAndStore(name, sourceRecord_.text, flag);
    if (result != 0) return result;
    const int32_t stage = RuleParseStage();
    const CStrDyn keys = RuleParseKeys();
    if (stage > 0 && keys.GetLength() != 0) {
        // The old entries go first, so a key that the new source no longer names does not keep the
        // rule set. An empty field in the list is refused by AddKeyedRule, and the loop carries on
        // with the next one.
        RemoveKeyedRulesOf(name);
        for (const std::string_view field : SplitRuleKeyList(View(keys)))
            AddKeyedRule(name, CStrDyn(field.data(), static_cast<uint32_t>(field.size())), stage);
    }
    return 0;
}

// Compiles text given by the caller, but kind and group still come from sourceRecord_, so they are
// those of the source record last read or filled in. The keys found by the compile are not filed
// here.
int32_t CRuleDBImp::CompileRuleText(const CStrDyn& ruleSet, const CStrDyn& text, bool flag) {
    SetError(0);
    std::lock_guard<std::recursive_mutex> hold(RuleCompileMutex());
    return CompileAndStore(ruleSet, text, flag);
}

int32_t CRuleDBImp::CompileAndStore(const CStrDyn& ruleSet, const CStrDyn& text, bool flag) {
    const CStrDyn image =
        CompileRuleSource(text, sourceRecord_.kind, flag, compileMessage_, compileErrorLine_);
    // Success is an empty message and not a non-empty image. Nothing is stored on failure, so an
    // image from an earlier compile stays as it was.
    if (compileMessage_.GetLength() != 0) return -1;
    // The image is binary data carried in a string, so its length is passed along; a zero byte
    // inside would otherwise end it early.
    const CBlockDyn record(reinterpret_cast<const unsigned char*>(image.GetText()),
                           image.GetLength());
    if (!StoreRuleSetBinary(sourceRecord_.group, ruleSet, record, sourceRecord_.kind,
                            flag ? kModeOptimised : kModePlain))
        return GetError();
    return 0;
}

bool CRuleDBImp::StoreRuleSetBinary(const CStrDyn& group, const CStrDyn& ruleSet,
                                    const CBlockDyn& image, int32_t kind, int32_t mode) {
    SetError(0);
    if (!Carried(ruleSet)) return Refuse();
    // Checked before the frame is opened, so an image that is too large touches neither the table
    // nor the change count. An image of exactly the maximum size is accepted.
    if (image.GetLength() > CStructRuleRecord::kMaxImageBytes) {
        SetError(kRuleDBImageTooLarge);
        return false;
    }
    if (!Begin(binaryTable_.get())) return false;
    binaryRecord_.SetKey(ruleSet);
    binaryRecord_.image = image;
    binaryRecord_.group = group;
    binaryRecord_.kind = kind;
    binaryRecord_.mode = mode;
    ++changeCount_;
    binaryTable_->Write();
    Take(*binaryTable_);
    End(binaryTable_.get());
    return !HasError();
}

// Returns kRuleDBNotFound when there was no image; callers for which that is normal have to filter
// it out.
int32_t CRuleDBImp::DeleteRuleSetBinary(const CStrDyn& ruleSet) {
    if (!Begin(binaryTable_.get())) return GetError();
    if (FindEqual(*binaryTable_, ruleSet)) DeleteCurrent(*binaryTable_, binaryRecord_);
    End(binaryTable_.get());
    return GetError();
}

CBlockDyn CRuleDBImp::GetRuleSetBinary(const CStrDyn& ruleSet) {
    CBlockDyn result;
    if (!Begin(binaryTable_.get())) return result;
    if (FindEqual(*binaryTable_, ruleSet)) {
        binaryTable_->ReadCurrent();
        if (Take(*binaryTable_) == 0) result = binaryRecord_.image;
    }
    End(binaryTable_.get());
    return HasError() ? CBlockDyn() : result;
}

int32_t CRuleDBImp::GetBinaryMode(const CStrDyn& ruleSet) {
    int32_t mode = kNoMode;
    if (!Begin(binaryTable_.get())) return kModeFailed;
    if (FindEqual(*binaryTable_, ruleSet)) {
        binaryTable_->ReadCurrent();
        if (Take(*binaryTable_) == 0) mode = binaryRecord_.mode;
    }
    // No image is an answer and not an error, so the mode stays kNoMode and the error is cleared.
    if (GetError() == kRuleDBNotFound) SetError(0);
    End(binaryTable_.get());
    return HasError() ? kModeFailed : mode;
}

// Walks all sources and stops at the first without a readable image. An empty source table counts
// as fully compiled. The mode of an image does not matter, plain or optimised.
bool CRuleDBImp::IsFullyCompiled() {
    if (!Begin(sourceTable_.get())) return false;
    sourceTable_->Seek(" ");
    bool compiled = true;
    while (Take(*sourceTable_) == 0) {
        // This runs a frame on the binary table and changes the error, which does no harm: the
        // next Take replaces it, and a failed lookup ends the loop with compiled already false.
        const int32_t mode = GetBinaryMode(sourceTable_->GetCurrentKey());
        if (mode == kNoMode || mode == kModeFailed) {
            compiled = false;
            break;
        }
        sourceTable_->Next();
    }
    if (AtEnd(GetError())) SetError(0);
    End(sourceTable_.get());
    return compiled && !HasError();
}

// ---- keyed rules ----

CStrDyn CRuleDBImp::GetFirstKey() {
    return FirstKey(keyedTable_.get());
}

CStrDyn CRuleDBImp::GetNextKey(const CStrDyn& key) {
    return NextKey(keyedTable_.get(), key);
}

// Expects an open frame and a table just positioned, with the status of that move still in its
// state, since the loop takes it first. It returns the first key whose list holds a match and
// leaves that record in keyedRecord_.
CStrDyn CRuleDBImp::ScanKeys(KeyTest test, const CStrDyn& name) {
    while (Take(*keyedTable_) == 0) {
        keyedTable_->ReadCurrent();
        keyedHeld_ = Take(*keyedTable_) == 0;
        if (!keyedHeld_) break;
        for (uint32_t i = 0; i < keyedRecord_.items.GetSize(); ++i) {
            const CStrDyn& ruleSet = keyedRecord_.items.GetAt(i).ruleSet;
            bool match;
            if (test == KeyTest::kGroup) {
                // Looks the rule set up in the source table, which replaces sourceRecord_. A rule
                // set that is missing there or cannot be read does not match, and its error is
                // cleared so that the scan goes on.
                const CStrDyn group = GetRuleSetGroup(ruleSet);
                match = !HasError() && Same(group, name);
                SetError(0);
            } else {
                match = Same(ruleSet, name);
            }
            if (match) return keyedTable_->GetCurrentKey();
        }
        keyedTable_->Next();
    }
    if (AtEnd(GetError())) SetError(0);
    return CStrDyn();
}

CStrDyn CRuleDBImp::FindKeyFrom(KeyTest test, const CStrDyn& name, const CStrDyn* after) {
    if (!Begin(keyedTable_.get())) return CStrDyn();
    keyedTable_->Seek(after != nullptr ? *after : CStrDyn(" "));
    // Reads the state without taking it, because ScanKeys needs it to see whether the seek or the
    // step succeeded.
    if (after != nullptr && keyedTable_->state == 0 &&
        View(keyedTable_->GetCurrentKey()) <= View(*after))
        keyedTable_->Next();
    const CStrDyn result = ScanKeys(test, name);
    End(keyedTable_.get());
    return HasError() ? CStrDyn() : result;
}

CStrDyn CRuleDBImp::FindFirstKeyOfGroup(const CStrDyn& group) {
    return FindKeyFrom(KeyTest::kGroup, group, nullptr);
}

CStrDyn CRuleDBImp::FindNextKeyOfGroup(const CStrDyn& group, const CStrDyn& key) {
    return FindKeyFrom(KeyTest::kGroup, group, &key);
}

CStrDyn CRuleDBImp::FindFirstKeyOfRuleSet(const CStrDyn& ruleSet) {
    return FindKeyFrom(KeyTest::kRuleSet, ruleSet, nullptr);
}

CStrDyn CRuleDBImp::FindNextKeyOfRuleSet(const CStrDyn& ruleSet, const CStrDyn& key) {
    return FindKeyFrom(KeyTest::kRuleSet, ruleSet, &key);
}

// Uses the record in memory when it is already the one for this key, so stepping through a list
// does not read the table again. keyedHeld_ must be false whenever keyedRecord_ may not match a
// stored record; callers also clear it to force a fresh read.
bool CRuleDBImp::LoadKeyed(const CStrDyn& key) {
    if (keyedHeld_ && Same(keyedRecord_.GetKeyText(), key)) {
        SetError(0);
        return true;
    }
    if (!Begin(keyedTable_.get())) return false;
    if (FindEqual(*keyedTable_, key)) {
        keyedTable_->ReadCurrent();
        keyedHeld_ = Take(*keyedTable_) == 0;
    }
    End(keyedTable_.get());
    return !HasError();
}

CStrDyn CRuleDBImp::GetFirstKeyedRuleSet(const CStrDyn& key) {
    // The start of a walk reads afresh; GetNextKeyedRuleSet then steps through the record loaded
    // here.
    keyedHeld_ = false;
    if (!LoadKeyed(key) || keyedRecord_.items.GetSize() == 0) return CStrDyn();
    return keyedRecord_.items.GetAt(0).ruleSet;
}

CStrDyn CRuleDBImp::GetNextKeyedRuleSet(const CStrDyn& key, const CStrDyn& ruleSet) {
    if (!LoadKeyed(key)) return CStrDyn();
    const uint32_t n = keyedRecord_.items.GetSize();
    // Written as i + 1 < n because n is unsigned: with an empty list, n - 1 would wrap round to a
    // huge number. The last item has no successor and gives an empty result.
    for (uint32_t i = 0; i + 1 < n; ++i) {
        if (Same(keyedRecord_.items.GetAt(i).ruleSet, ruleSet))
            return keyedRecord_.items.GetAt(i + 1).ruleSet;
    }
    return CStrDyn();
}

CArrayDyn<CStrFlag> CRuleDBImp::GetKeyedRules(const CStrDyn& key) {
    CArrayDyn<CStrFlag> list;
    keyedHeld_ = false;
    if (!LoadKeyed(key)) return list;
    for (uint32_t i = 0; i < keyedRecord_.items.GetSize(); ++i) {
        const CKeyedRuleItem& item = keyedRecord_.items.GetAt(i);
        list.Add(CStrFlag(item.ruleSet, static_cast<uint8_t>(item.stage)));
    }
    return list;
}

int32_t CRuleDBImp::GetKeyedRuleStage(const CStrDyn& ruleSet, const CStrDyn& key) {
    if (!LoadKeyed(key)) return kNoStage;
    for (uint32_t i = 0; i < keyedRecord_.items.GetSize(); ++i) {
        if (Same(keyedRecord_.items.GetAt(i).ruleSet, ruleSet))
            return keyedRecord_.items.GetAt(i).stage;
    }
    return kNoStage;
}

int32_t CRuleDBImp::AddKeyedRule(const CStrDyn& ruleSet, const CStrDyn& key, int32_t stage) {
    SetError(0);
    if (!Carried(ruleSet) || !Carried(key)) return Refuse() ? 0 : kRuleDBBadName;
    if (!Begin(keyedTable_.get())) return GetError();
    // The record is about to be changed in memory, so it does not count as held again until the
    // write has succeeded. Otherwise LoadKeyed could serve a list that was never stored.
    keyedHeld_ = false;
    if (FindEqual(*keyedTable_, key)) {
        keyedTable_->ReadCurrent();
        Take(*keyedTable_);
    } else if (GetError() == kRuleDBNotFound) {
        SetError(0);
        // Clearing first keeps the items of the previously loaded key out of the new record.
        keyedRecord_.Clear();
        keyedRecord_.SetKey(key);
    }
    if (!HasError()) {
        // Goes to the end of the list, so the rule sets of a key come back in the order they were
        // added.
        keyedRecord_.items.Add({ruleSet, stage});
        ++changeCount_;
        keyedTable_->Write();
        keyedHeld_ = Take(*keyedTable_) == 0;
    }
    End(keyedTable_.get());
    return GetError();
}

int32_t CRuleDBImp::RemoveKeyedRule(const CStrDyn& ruleSet, const CStrDyn& key) {
    if (!Begin(keyedTable_.get())) return GetError();
    keyedHeld_ = false;
    if (FindEqual(*keyedTable_, key)) {
        keyedTable_->ReadCurrent();
        if (Take(*keyedTable_) == 0) {
            ++changeCount_;
            CArrayDyn<CKeyedRuleItem>& items = keyedRecord_.items;
            // Runs backwards because removing an item moves the later ones down. In A, B, B, going
            // forwards would remove the first B and then pass over the second.
            for (uint32_t i = items.GetSize(); i-- > 0;) {
                if (Same(items.GetAt(i).ruleSet, ruleSet)) items.RemoveAt(i);
            }
            // A key whose list has become empty is deleted, so the key walks do not return it.
            if (items.GetSize() != 0) {
                keyedTable_->Write();
                Take(*keyedTable_);
            } else {
                keyedTable_->Delete();
                Take(*keyedTable_);
            }
        }
    }
    End(keyedTable_.get());
    return GetError();
}

// There is no index from rule set to key, so the whole keyed table is read. Records without this
// rule set are not written back, and an empty table is a success.
int32_t CRuleDBImp::RemoveKeyedRulesOf(const CStrDyn& ruleSet) {
    if (!Begin(keyedTable_.get())) return GetError();
    keyedHeld_ = false;
    keyedTable_->Seek(" ");
    if (Take(*keyedTable_) == kEndOfTable) {
        SetError(0);
    } else if (!HasError()) {
        bool changed = false;
        while (!HasError()) {
            keyedTable_->ReadCurrent();
            if (Take(*keyedTable_) != 0) break;
            CArrayDyn<CKeyedRuleItem>& items = keyedRecord_.items;
            const uint32_t before = items.GetSize();
            for (uint32_t i = before; i-- > 0;) {
                if (Same(items.GetAt(i).ruleSet, ruleSet)) items.RemoveAt(i);
            }
            if (items.GetSize() != before) {
                // The whole removal is one change.
                if (!changed) ++changeCount_;
                changed = true;
                if (items.GetSize() != 0)
                    keyedTable_->Write();
                else
                    keyedTable_->Delete();
                if (Take(*keyedTable_) != 0) break;
            }
            keyedTable_->Next();
            Take(*keyedTable_);
        }
        if (AtEnd(GetError())) SetError(0);
    }
    End(keyedTable_.get());
    return GetError();
}

CStrDyn CRuleDBImp::NewKeyName() {
    if (!Begin(keyedTable_.get())) return CStrDyn();
    // Starting from the clock makes calls in different seconds begin with different characters. No
    // name is reserved: it stays free until a record is stored under it, so it should be used
    // before asking for another.
    uint64_t counter = static_cast<uint64_t>(std::time(nullptr));
    CStrDyn candidate;
    bool found = false;
    for (int lookups = 0; lookups < kKeyNameLookups; ++lookups) {
        candidate = KeyCandidate(counter++);
        keyedTable_->FindExact(candidate);
        const int32_t status = Take(*keyedTable_);
        // Not found is the success here. Status 0 means the name is taken and the next one is
        // tried, while any other status ends the search and is reported.
        if (status == kRuleDBNotFound) {
            SetError(0);
            found = true;
            break;
        }
        if (status != 0) break;
    }
    // Set only when all lookups found their name in use; a real table error is kept instead.
    if (!found && !HasError()) SetError(kRuleDBNoKeyName);
    End(keyedTable_.get());
    return HasError() ? CStrDyn() : candidate;
}

}  // namespace MTBase
