/*
 * Implements a keyed table on a pair of store files, a data file holding the records and an index
 * holding blank-padded keys, either plain files or members of one superfile. Positioning calls go
 * through the store and leave entries in a read-ahead batch, which Next and Prev use up before
 * they search again. ReadCurrent takes the bytes from that batch when it holds the current entry,
 * else from the store, and passes them to the codec. Write, Delete and ReplaceRecords work under
 * the counted table lock, and the first two also lock the record they change. Failures are
 * reported through the status word, in which nested calls such as UnlockTable keep an earlier
 * code.
 */
#include "mt/engine/dictionary/table/table_ct.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/keyed_store.h"

namespace MTBase {

namespace {

// The most entries a search reads ahead (CTableCT::Search).
constexpr int kMostAhead = 16;

// Table statuses (table_ct.h describes each).
constexpr int32_t kNoKeyFound = 2;
constexpr int32_t kKeyAbsent = 3;
constexpr int32_t kNoSmallerKey = 4;
constexpr int32_t kNoFileNumber = 17;
constexpr int32_t kPropertyNotOpen = 20;
constexpr int32_t kPropertyDamaged = 22;
constexpr int32_t kPropertyLocked = 23;
constexpr int32_t kPropertyMissing = 23;
constexpr int32_t kNoSpace = 27;
constexpr int32_t kNoRecord = 28;
constexpr int32_t kWriteRefused = 29;
constexpr int32_t kRecordDamaged = 32;
constexpr int32_t kLockNotOpen = 33;
constexpr int32_t kNotLocked = 34;
constexpr int32_t kLockedByOther = 35;
constexpr int32_t kDeleteKeyMismatch = 41;
constexpr int32_t kDeleteNoRecord = 42;
constexpr int32_t kWriteNotOpen = 43;
constexpr int32_t kWriteKeyExists = 44;
constexpr int32_t kDeleteNotOpen = 47;

// Several store answers share one status, such as 24 for a bad file, a bad name, denied access or
// lack of memory. A code without a case stays recognisable as 100 plus the store's number.
int32_t OpenStatus(int rc) {
    switch (rc) {
        case platform::kStoreOk:
            return 0;
        case platform::kStoreNoSuchFile:
            return 25;
        case platform::kStoreFileBusy:
            return 26;
        case platform::kStoreBadFile:
        case platform::kStoreBadName:
        case platform::kStoreAccessDenied:
        case platform::kStoreNoMemory:
            return 24;
        case platform::kStoreTooManyFiles:
            return kNoFileNumber;
        default:
            return 100 + rc;
    }
}

// Follows the scheme of OpenStatus with numbers of its own, so an owner can tell a failed create
// from a failed open. Only 0, kNoFileNumber and the 100 + rc form are common to both.
int32_t CreateStatus(int rc) {
    switch (rc) {
        case platform::kStoreOk:
            return 0;
        case platform::kStoreCreateFailed:
            return 36;
        case platform::kStoreFileExists:
            return 37;
        case platform::kStoreBadFile:
        case platform::kStoreBadName:
        case platform::kStoreNoMemory:
            return 38;
        case platform::kStoreTooManyFiles:
            return kNoFileNumber;
        default:
            return 100 + rc;
    }
}

// Copies by length and not up to a NUL, so trailing blanks and embedded NULs survive.
std::string ToStd(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

// Narrows text and length to the text without blanks at either end. Keys
// come padded with blanks: the trailing ones are found eight at a time.
void TrimBlanks(const char*& text, uint32_t& length) {
    constexpr uint64_t kBlanks = 0x2020202020202020;
    while (length >= 8) {
        uint64_t word;
        // Copied and not cast, because the last eight characters may start at any address.
        std::memcpy(&word, text + length - 8, 8);
        const uint64_t other = word ^ kBlanks;  // zero bytes: blanks
        if (other != 0) {
            // The blank bytes after the last other one.
            const int blankBits = std::endian::native == std::endian::little
                                      ? std::countl_zero(other)
                                      : std::countr_zero(other);
            // The division drops the zero bits that belong to the last non-blank character. For a
            // text ending in "b" and two blanks, 'b' ^ ' ' is 0x42 with one leading zero bit, so a
            // little-endian machine counts 17 bits, and 17 / 8 = 2 characters go.
            length -= static_cast<uint32_t>(blankBits / 8);
            break;
        }
        length -= 8;
    }
    while (length > 0 && text[length - 1] == ' ') --length;
    // A text of blanks alone has shrunk to length 0 by now, so the length has to be tested before
    // *text is read.
    while (length > 0 && *text == ' ') {
        ++text;
        --length;
    }
}

CStrDyn Trimmed(const char* text, uint32_t length) {
    TrimBlanks(text, length);
    return CStrDyn(text, length);
}

CStrDyn Trimmed(const CStrDyn& s) {
    uint32_t n = s.GetLength();
    // A text with no blank at either end is returned as it is, without building a new one. The
    // test for n == 0 comes first because n - 1 would wrap around.
    if (n == 0 || (s.GetCharAt(0) != ' ' && s.GetCharAt(n - 1) != ' ')) return s;
    return Trimmed(s.GetText(), n);
}

// The name with its last part upper-cased: the member name after "!", else
// the file-name part (a folder keeps its case).
CStrDyn UpperLastPart(const CStrDyn& name) {
    uint32_t bang;
    uint32_t start;
    if (name.FindStr(CStrDyn("!"), bang, MTBase::kStrDynExact, 0, -1, false) &&
        bang < name.GetLength()) {
        // For "base.cds!main.dat" the "!" is at 8 and start is 9, which gives "base.cds!MAIN.DAT":
        // the superfile keeps its case.
        start = bang + 1;
    } else {
        // The file-name part is the tail of the name, so the difference of the two lengths is
        // where it begins.
        start = name.GetLength() - name.GetFileNamePart().GetLength();
    }
    return MTBase::StrDynConcat(name.Mid(0, start), name.Mid(start, UINT32_MAX).ToUpper());
}

// superfile + "!" + the upper-cased file-name part of name.
CStrDyn MemberName(const CStrDyn& superfile, const CStrDyn& name) {
    return MTBase::StrDynConcat(MTBase::StrDynConcat(superfile, '!'),
                                name.GetFileNamePart().ToUpper());
}

// Builds the stored form of a property: the id in four little-endian bytes, four zero bytes, name
// and NUL, value and NUL, and a closing NUL. Name "version" with value "2" takes 8 + 8 + 2 + 1 =
// 19 bytes. ReadProperties passes the same form with an empty value to ask for a property, and
// takes the answer apart by this layout.
std::string PropertyRecord(int32_t id, const CStrDyn& name, const CStrDyn& value) {
    std::string record(8, '\0');
    for (int i = 0; i < 4; ++i) record[i] = static_cast<char>(static_cast<uint32_t>(id) >> (8 * i));
    record += ToStd(name);
    record += '\0';
    record += ToStd(value);
    record += '\0';
    record += '\0';
    return record;
}

// The status of a record write that answered `rc`.
int32_t WriteStatus(int rc) {
    switch (rc) {
        case platform::kStoreOk:
            return 0;
        case platform::kStoreNoSpace:
            return kNoSpace;
        case platform::kStoreWriteFailed:
            return kWriteRefused;
        case platform::kStoreKeyExists:
            return kWriteKeyExists;
        default:
            // Store codes without a case are folded into one status here, not passed on as 100 +
            // rc as in OpenStatus and CreateStatus.
            return kWriteNotOpen;
    }
}

// The members to open in place of `data` and `index` ("<superfile>!<member>")
// when the data member is missing because the superfile (a ".CDS" file) was
// copied from a dictionary of another name: its one member with the data
// member's extension, and the member of the same stem with the index's
// extension. False when the superfile has no such single member.
bool FindRenamedMembers(const std::string& data, const std::string& index, std::string* foundData,
                        std::string* foundIndex) {
    const size_t bang = data.rfind('!');
    const size_t indexBang = index.rfind('!');
    if (bang == std::string::npos || indexBang == std::string::npos) return false;
    const std::string superfile = data.substr(0, bang);
    auto extension = [](const std::string& name) {
        const size_t dot = name.rfind('.');
        std::string text = dot == std::string::npos ? std::string() : name.substr(dot);
        // The cast matters: toupper is undefined for negative values, which a plain char above 127
        // can be. Upper-casing makes the comparisons of extensions below ignore case.
        for (char& c : text) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
        return text;
    };
    if (extension(superfile) != ".CDS") return false;
    const std::string dataExtension = extension(data.substr(bang + 1));
    std::vector<std::string> members;
    // Without an extension there is nothing to recognise the data member by, and each member
    // lacking one would match.
    if (dataExtension.empty() ||
        platform::StoreListMembers(superfile, &members) != platform::kStoreOk) {
        return false;
    }
    std::string found;
    for (const std::string& member : members) {
        if (extension(member) != dataExtension) continue;
        // A second member with the extension makes the choice ambiguous, so neither is taken.
        if (!found.empty()) return false;
        found = member;
    }
    if (found.empty()) return false;
    // With index "NEW.CDS!OLD.IDX" and the single data member "main.dat", the stem is "main" and
    // the results are "NEW.CDS!main.dat" and "NEW.CDS!main.IDX". The index member is not looked up
    // in the list; opening it shows whether it exists.
    const std::string stem = found.substr(0, found.size() - dataExtension.size());
    *foundData = superfile + "!" + found;
    *foundIndex = superfile + "!" + stem + extension(index.substr(indexBang + 1));
    return true;
}

}  // namespace

CTableCT::CTableCT(CStruct* codec, const CTableProperties& properties) : CTable(codec, properties) {
    // All blanks is what an empty key is padded to, so a search made before a key was set still
    // has a defined target. The NUL lies behind the key and is not part of it.
    std::memset(keyBuffer_, ' ', kKeyLength);
    keyBuffer_[kKeyLength] = '\0';
}

// Returns a table even when opening failed; the caller has to look at IsOpen and the status before
// using it.
std::unique_ptr<CTableCT> CTableCT::ConstructOpen(CStrDyn superfile, CStrDyn data, CStrDyn index,
                                                  CStruct* codec,
                                                  const CTableProperties& properties) {
    std::unique_ptr<CTableCT> table(new CTableCT(codec, properties));
    table->Open(superfile, data, index);
    return table;
}

// Creates no file: it opens existing members, named in full by data and index, of a superfile the
// caller has already opened. If that fails, the superfile stays open for the caller; once the
// table is open, its destructor closes the superfile too.
std::unique_ptr<CTableCT> CTableCT::ConstructCreate(int superfileNo, CStrDyn data, CStrDyn index,
                                                    CStruct* codec,
                                                    const CTableProperties& properties) {
    std::unique_ptr<CTableCT> table(new CTableCT(codec, properties));
    table->superfileNo_ = superfileNo;
    table->OpenMembers(data, index);
    return table;
}

CTableCT::~CTableCT() {
    // Files left open by a failed open or create are closed too; a superfile
    // only when the table is open (an owner's shared one stays).
    CloseFiles(open_);
}

// Tries data and index as plain files first and as members of the superfile second. A plain data
// file whose index cannot be opened ends the attempt at once, so its status is not replaced by one
// from the superfile.
void CTableCT::Open(CStrDyn superfile, CStrDyn data, CStrDyn index) {
    data = UpperLastPart(data);
    index = UpperLastPart(index);
    name_ = data.GetFileNamePart();
    PairResult plain = OpenPair(data, index);
    if (plain != PairResult::kOpened) {
        if (plain == PairResult::kNoIndex || superfile.GetLength() == 0) return;
        // Not a plain pair: the members of the superfile.
        int no;
        int rc = platform::StoreOpenSuperfile(ToStd(superfile), false, &no);
        // A file that is not there is not there read-only either.
        if (rc != platform::kStoreOk && rc != platform::kStoreNoSuchFile) {
            // The two attempts answer different questions: the refused one says why the table is
            // read-only, the second one says whether it can be had at all and sets the status.
            const int refused = rc;
            rc = platform::StoreOpenSuperfile(ToStd(superfile), true, &no);
            // Has to be set before the members are opened, because OpenPair leaves readOnlyReason_
            // alone when it finds readOnly_ already true.
            readOnly_ = rc == platform::kStoreOk;
            if (readOnly_) readOnlyReason_ = OpenStatus(refused);
        }
        state = OpenStatus(rc);
        if (rc != platform::kStoreOk) return;
        superfileNo_ = no;
        if (OpenPair(MemberName(superfile, data), MemberName(superfile, index)) !=
            PairResult::kOpened) {
            // The superfile was opened by this call, so it is closed along with whatever part of
            // the pair was opened.
            CloseFiles(true);
            return;
        }
    }
    open_ = true;
    // For a superfile name ending in ".rul", in upper or lower case, the properties are not read
    // and the table stays open without them. For others a failed read undoes the whole open.
    if (!superfile.EndsWith(CStrDyn(".rul"), MTBase::kStrDynIgnoreCase) && !ReadProperties()) {
        open_ = false;
        CloseFiles(true);
    }
}

void CTableCT::OpenMembers(CStrDyn data, CStrDyn index) {
    data = UpperLastPart(data);
    index = UpperLastPart(index);
    // Keeps the whole name, superfile part included, where Open keeps only the file-name part.
    name_ = data;
    if (OpenPair(data, index) != PairResult::kOpened) return;
    open_ = true;
    // No superfile name is passed in here, so the ".rul" test looks for the ending in front of the
    // "!" of the member name.
    if (!data.Contains(CStrDyn(".rul!"), MTBase::kStrDynIgnoreCase) && !ReadProperties()) {
        open_ = false;
        // The superfile number belongs to the caller until the table is open, so it is left alone.
        CloseFiles(false);
    }
}

// Opens the data file, then the index on it. A missing data file is looked for under another
// member name; one refused for another reason is tried again read-only. The result tells Open
// whether going on to the superfile makes sense: kNoData allows it, kNoIndex does not.
CTableCT::PairResult CTableCT::OpenPair(const CStrDyn& data, const CStrDyn& index) {
    int no;
    int rc = platform::StoreOpenData(ToStd(data), false, &no);
    std::string renamedData;
    std::string renamedIndex;
    if (rc == platform::kStoreNoSuchFile &&
        FindRenamedMembers(ToStd(data), ToStd(index), &renamedData, &renamedIndex) &&
        renamedData != ToStd(data)) {
        // The recursion ends by itself: if the member found is missing as well, the next round
        // finds the same name again, and the inequality above stops it.
        return OpenPair(CStrDyn(renamedData.c_str()), CStrDyn(renamedIndex.c_str()));
    }
    if (rc == platform::kStoreNoSuchFile) {
        state = OpenStatus(rc);
        return PairResult::kNoData;
    }
    if (rc != platform::kStoreOk) {
        const int refused = rc;
        // The read-only attempt tells why the table cannot be had at all.
        rc = platform::StoreOpenData(ToStd(data), true, &no);
        state = OpenStatus(rc);
        if (rc != platform::kStoreOk) return PairResult::kNoData;
        // Members of a superfile opened read-only are refused for that.
        if (!readOnly_) readOnlyReason_ = OpenStatus(refused);
        readOnly_ = true;
    }
    state = 0;
    dataFileNo_ = no;
    rc = platform::StoreOpenIndex(dataFileNo_, ToStd(index), &no);
    if (rc == platform::kStoreOk) {
        indexFileNo_ = no;
        // Keys travel in fixed buffers of the table's key length.
        int keyLength = 0;
        rc = platform::StoreKeyLength(no, &keyLength);
        // An index with keys of another length is treated as a bad file, which OpenStatus turns
        // into 24, because TakeAhead copies kKeyLength bytes from an entry without asking for its
        // length.
        if (rc == platform::kStoreOk && keyLength != kKeyLength) rc = platform::kStoreBadFile;
    }
    state = OpenStatus(rc);
    if (rc != platform::kStoreOk) {
        // Gives up the data file opened above; the superfile is left to the caller, which knows
        // who opened it.
        CloseFiles(false);
        return PairResult::kNoIndex;
    }
    return PairResult::kOpened;
}

// On failure the files created so far stay open under their numbers. Create and CreateTable, the
// callers, follow a false with CloseFiles.
bool CTableCT::CreatePair(const CStrDyn& data, const CStrDyn& index) {
    int no;
    int rc = platform::StoreCreateData(ToStd(data), &no);
    state = CreateStatus(rc);
    if (rc != platform::kStoreOk) return false;
    dataFileNo_ = no;
    rc = platform::StoreCreateIndex(dataFileNo_, ToStd(index), kKeyLength, &no);
    state = CreateStatus(rc);
    if (rc != platform::kStoreOk) return false;
    indexFileNo_ = no;
    return true;
}

void CTableCT::CloseFiles(bool closeSuperfile) {
    // The table's locks go with it, also while other tables of the process
    // keep the file open (the lock table knows owners only by address).
    if (dataFileNo_ >= 0) {
        // The locks are filed under the data file's number and this table's address, so they have
        // to go while the number is still valid.
        platform::StoreUnlockFile(dataFileNo_, this);
        platform::StoreLockRecord(dataFileNo_, this, platform::StoreLockMode::kFreeAll, 0);
    }
    lockDepth_ = 0;
    lockedRecord_ = 0;
    ahead_.Clear();
    // The index goes before the data file it was opened on. Each number becomes -1, so a second
    // call, such as the destructor's after a failed open, closes nothing twice.
    for (int* no : {&indexFileNo_, &dataFileNo_}) {
        if (*no >= 0) platform::StoreClose(*no);
        *no = -1;
    }
    if (closeSuperfile && superfileNo_ >= 0) {
        platform::StoreClose(superfileNo_);
        superfileNo_ = -1;
    }
}

bool CTableCT::ReadProperties() {
    // The length serves only as a test for a named property: with an empty list, or one of empty
    // names, the store is not asked at all.
    uint32_t longest = 0;
    for (uint32_t i = 0; i < properties_.GetSize(); ++i) {
        longest = std::max(longest, properties_.GetAt(i).name.GetLength());
    }
    if (longest == 0) return true;
    for (uint32_t i = 0; i < properties_.GetSize(); ++i) {
        CTableProperty* property = properties_.ElementAt(i);
        std::string record;
        int rc = platform::StoreGetResource(
            dataFileNo_, PropertyRecord(property->id, property->name, CStrDyn()), &record);
        lastStoreResult_ = rc;
        if (rc == platform::kStoreOk) {
            // id, 4 bytes, name and NUL, value and NUL.
            size_t nameEnd = record.size() >= 8 ? record.find('\0', 8) : std::string::npos;
            size_t valueEnd =
                nameEnd == std::string::npos ? nameEnd : record.find('\0', nameEnd + 1);
            if (valueEnd == std::string::npos) {
                state = kPropertyDamaged;
                return false;
            }
            // For the name "version" nameEnd is 8 + 7 = 15; a one-character value sits at 16,
            // valueEnd is 17, and the length is 17 - 15 - 1 = 1. An empty value gives length 0 and
            // is accepted.
            CStrDyn value(record.data() + nameEnd + 1,
                          static_cast<uint32_t>(valueEnd - nameEnd - 1));
            if (property->name.EqualsText("version")) version_ = value;
            property->value = value;
        } else if (rc == platform::kStoreNoResource) {
            // A missing optional property keeps the value the list was constructed with. A missing
            // required one fails the read without setting a status, so the result has to be tested
            // and not just the status.
            if (property->required) return false;
        } else if (rc == platform::kStoreNotOpen) {
            state = kPropertyNotOpen;
            return false;
        } else if (rc == platform::kStoreLocked) {
            state = kPropertyLocked;
            return false;
        } else if (rc == platform::kStoreBadFile) {
            state = kPropertyDamaged;
            return false;
        }
    }
    return true;
}

// Adds the properties in list order and stops at the first one refused, without taking back those
// already added. Only a failed write and a lack of space set a status, so callers must go by the
// result.
bool CTableCT::WriteProperties() {
    uint32_t longest = 0;
    for (uint32_t i = 0; i < properties_.GetSize(); ++i) {
        longest = std::max(longest, properties_.GetAt(i).name.GetLength());
    }
    if (longest == 0) return true;
    for (uint32_t i = 0; i < properties_.GetSize(); ++i) {
        const CTableProperty& p = properties_.GetAt(i);
        int rc = platform::StoreAddResource(dataFileNo_, PropertyRecord(p.id, p.name, p.value));
        lastStoreResult_ = rc;
        if (rc == platform::kStoreOk) continue;
        if (rc == platform::kStoreWriteFailed) state = kWriteRefused;
        if (rc == platform::kStoreNoSpace) state = kNoSpace;
        return false;
    }
    return true;
}

CStrDyn CTableCT::GetEmptyText() {
    return CStrDyn();
}

int32_t CTableCT::GetEntryCount() {
    uint64_t count = 0;
    // A failed count looks like an empty table here, and the status is not touched.
    if (platform::StoreEntryCount(indexFileNo_, &count) != platform::kStoreOk) return 0;
    return count > INT32_MAX ? INT32_MAX : static_cast<int32_t>(count);
}

void CTableCT::SetName(CStrDyn name) {
    name_ = name;
}

CStrDyn CTableCT::GetName() {
    return name_;
}

bool CTableCT::LockTable() {
    // Only the outermost lock reaches the store; nested ones are counted. An owner that has locked
    // the table can therefore call Write, whose own lock and unlock take the depth from 1 to 2 and
    // back.
    if (lockDepth_ >= 1) {
        ++lockDepth_;
        return true;
    }
    int rc = platform::StoreLockFile(dataFileNo_, this);
    lastStoreResult_ = rc;
    if (rc == platform::kStoreLocked || rc == platform::kStoreNotOpen) {
        // The status is not reset on entry, so a code that is already there is kept. Write, Delete
        // and ReplaceRecords set it to 0 before they call.
        if (state == 0) state = rc == platform::kStoreLocked ? kLockedByOther : kLockNotOpen;
        return false;
    }
    lockDepth_ = 1;
    return true;
}

void CTableCT::EndRead() {
    if (dataFileNo_ >= 0) platform::StoreEndRead(dataFileNo_);
}

void CTableCT::UnlockTable() {
    if (lockDepth_ > 1) {
        --lockDepth_;
        return;
    }
    if (lockDepth_ < 1) {
        if (state == 0) state = kNotLocked;
        return;
    }
    int rc = platform::StoreUnlockFile(dataFileNo_, this);
    lastStoreResult_ = rc;
    // The depth falls to 0 only when the store has released the lock; after a refusal the table
    // still counts as locked.
    if (rc == platform::kStoreOk) {
        lockDepth_ = 0;
    } else if (state == 0) {
        state = rc == platform::kStoreNotOpen ? kLockNotOpen : kNotLocked;
    }
}

// Creates the superfile if one is named, then the pair, then the properties, and marks the table
// open only when all of them succeeded. The last argument is ignored.
bool CTableCT::Create(CStrDyn superfile, CStrDyn data, CStrDyn index, bool) {
    state = 0;
    open_ = false;
    lockDepth_ = 0;
    data = UpperLastPart(data);
    index = UpperLastPart(index);
    if (superfile.GetLength() != 0) {
        int no;
        int rc = platform::StoreCreateSuperfile(ToStd(superfile), &no);
        state = CreateStatus(rc);
        if (rc != platform::kStoreOk) return false;
        superfileNo_ = no;
        // MemberName uses only the file-name part, so a folder given with data or index is dropped
        // once they become members.
        data = MemberName(superfile, data);
        index = MemberName(superfile, index);
    }
    if (!CreatePair(data, index) || !WriteProperties()) {
        // Closes what this call opened, the superfile included; the files already created are not
        // removed here.
        CloseFiles(true);
        return false;
    }
    open_ = true;
    return true;
}

// Like Create, but data and index are used as named and no superfile is made; the first and last
// arguments are ignored.
bool CTableCT::CreateTable(int, CStrDyn data, CStrDyn index, bool) {
    state = 0;
    open_ = false;
    lockDepth_ = 0;
    if (!CreatePair(UpperLastPart(data), UpperLastPart(index))) {
        CloseFiles(false);
        return false;
    }
    open_ = true;
    // A false from here leaves the table open, unlike in Create, which closes its files when a
    // property cannot be written.
    return WriteProperties();
}

void CTableCT::ReadCurrent() {
    state = 0;
    // The codec gets the key before the bytes, as its protocol asks: Clear, SetKey, ReserveBuffer,
    // SetRecordBytes, Decode.
    codec_->Clear();
    codec_->SetKey(currentKey_);
    // Serves both ways of getting the record, the copy from the batch and the store's read, so the
    // buffer is sized in one place. Null means that no buffer could be had.
    auto reserve = [this](uint32_t n) -> void* {
        // ReserveBuffer also sets the record bytes, so a record of 100 bytes counts as 102 for the
        // moment. SetRecordBytes(length) below puts that back to 100; without it Decode would take
        // the two spare bytes for part of the record.
        codec_->ReserveBuffer(n + 2);
        return codec_->state == CStruct::kStatusNoBuffer ? nullptr : codec_->GetBuffer();
    };
    uint32_t length = 0;
    int rc;
    // The search that found the entry brought its record along, so no store call is needed while
    // the batch still matches the cursor.
    if (HoldsCurrentEntry()) {
        const char* record = ahead_.record_data(aheadIndex_);
        length = ahead_.record_length(aheadIndex_);
        void* out = reserve(length);
        rc = out == nullptr ? platform::kStoreNoMemory : platform::kStoreOk;
        if (out != nullptr) std::memcpy(out, record, length);
    } else {
        rc = platform::StoreReadRecord(dataFileNo_, currentPosition_, reserve, &length);
    }
    lastStoreResult_ = rc;
    if (rc == platform::kStoreNoSuchRecord || rc == platform::kStoreNotOpen) {
        state = kNoRecord;
    } else if (rc != platform::kStoreOk) {
        state = 100 + rc;
    } else {
        codec_->SetRecordBytes(length);
        if (!codec_->Decode()) {
            // The current key and position stay on the damaged record, so the owner can still tell
            // which one it is.
            state = kRecordDamaged;
            return;
        }
        // A codec that kept the key it was given shares the current key's
        // text, which is trimmed already.
        CStrDyn key = codec_->GetKeyText();
        if (key.GetText() != currentKey_.GetText()) currentKey_ = Trimmed(key);
    }
}

// Reads first and locks afterwards. When the lock is refused the codec already holds the decoded
// record, and only the status tells the owner that it is not locked.
void CTableCT::ReadCurrentLocked() {
    ReadCurrent();
    if (state != 0) return;
    int rc = platform::StoreLockRecord(dataFileNo_, this, platform::StoreLockMode::kLock,
                                       currentPosition_);
    lastStoreResult_ = rc;
    if (rc == platform::kStoreOk) {
        lockedRecord_ = currentPosition_;
    } else if (rc == platform::kStoreLocked) {
        state = kLockedByOther;
    } else if (rc == platform::kStoreNotOpen) {
        state = kLockNotOpen;
    }
}

void CTableCT::UnlockRecord() {
    state = 0;
    // Position 0 means no current record, and is answered like a record that is not locked without
    // asking the store.
    int rc = currentPosition_ == 0
                 ? platform::kStoreNotLocked
                 : platform::StoreLockRecord(dataFileNo_, this, platform::StoreLockMode::kFree,
                                             currentPosition_);
    lastStoreResult_ = rc;
    if (rc == platform::kStoreOk) {
        lockedRecord_ = 0;
        return;
    }
    state = rc == platform::kStoreNotOpen ? kLockNotOpen : kNotLocked;
    // The cursor may have moved since the record was locked, in which case the current position is
    // the wrong one to free. All record locks of this table are then released, so none is left
    // behind, and the status still reports the mismatch.
    platform::StoreLockRecord(dataFileNo_, this, platform::StoreLockMode::kFreeAll, 0);
    lockedRecord_ = 0;
}

void CTableCT::ReservedA() {}

// Stores the codec's content under the codec's key, replacing a record that has the same key. The
// order is table lock, search for the old record, lock on it, encode, write; the old record is not
// touched until the codec has produced a complete new one.
void CTableCT::Write() {
    state = 0;
    if (!LockTable()) return;
    CStrDyn key = codec_->GetKeyText();
    SetKeyBuffer(key);
    char found[kKeyLength];
    // Stays 0 when the key is new; then there is no record to lock and nothing to undo.
    uint32_t oldAddress = 0;
    bool tookLock = false;
    if (platform::StoreFindKey(indexFileNo_, platform::StoreSearch::kExact, keyBuffer_, found,
                               &oldAddress) == platform::kStoreOk) {
        // The old record goes: another owner's lock on it stops the write.
        currentPosition_ = oldAddress;
        tookLock = LockRecordForChange(oldAddress);
    }
    if (state == 0) {
        // The codec's status lasts until it is reset, so a code left from an earlier record would
        // otherwise make this write look failed.
        codec_->state = 0;
        codec_->Encode();
        int32_t length = codec_->GetLength();
        uint8_t* buffer = codec_->GetBuffer();
        if (codec_->state != 0 || buffer == nullptr || length < 0) {
            // Never store a record the codec did not write.
            state = kNoSpace;
        } else {
            uint32_t address = 0;
            int rc = platform::StoreWriteRecord(dataFileNo_, indexFileNo_, keyBuffer_, buffer,
                                                static_cast<uint32_t>(length), &address);
            lastStoreResult_ = rc;
            state = WriteStatus(rc);
            if (rc == platform::kStoreOk) {
                // The store reports where the record now lies, so the cursor follows it from the
                // old address.
                currentPosition_ = address;
                if (lockedRecord_ == oldAddress) lockedRecord_ = 0;
            }
        }
    }
    // A failed write leaves the old record, and it unlocked unless it was
    // locked before.
    if (state != 0 && tookLock) {
        platform::StoreLockRecord(dataFileNo_, this, platform::StoreLockMode::kFree, oldAddress);
    }
    currentKey_ = Trimmed(key);
    // Keeps a status set above, so the reason for a failed write outlives the unlock.
    UnlockTable();
}

// Returns true only when this call took the lock. Both a refusal and a lock this table held before
// give false, so callers must read the outcome from the status and use the result only to decide
// whether to free the lock again.
bool CTableCT::LockRecordForChange(uint32_t address) {
    // Has to be asked before locking; afterwards a lock taken earlier could not be told from the
    // new one.
    const bool held = platform::StoreLockRecord(dataFileNo_, this, platform::StoreLockMode::kHeld,
                                                address) == platform::kStoreOk;
    int rc = platform::StoreLockRecord(dataFileNo_, this, platform::StoreLockMode::kLock, address);
    lastStoreResult_ = rc;
    if (rc == platform::kStoreLocked) state = kLockedByOther;
    if (rc == platform::kStoreNotOpen) state = kLockNotOpen;
    return rc == platform::kStoreOk && !held;
}

// Removes the record at the current position under the key the codec holds, so the two must belong
// together: position the cursor and read the record first. A key the store does not find gives
// kDeleteKeyMismatch. The padded key stays in keyBuffer_, so a later Next or Prev that has to
// search starts from the deleted key.
void CTableCT::Delete() {
    state = 0;
    if (!LockTable()) return;
    SetKeyBuffer(codec_->GetKeyText());
    const bool tookLock = LockRecordForChange(currentPosition_);
    if (state == 0) {
        int rc =
            platform::StoreDeleteRecord(dataFileNo_, indexFileNo_, keyBuffer_, currentPosition_);
        lastStoreResult_ = rc;
        if (rc == platform::kStoreOk) {
            if (lockedRecord_ == currentPosition_) lockedRecord_ = 0;
        } else if (rc == platform::kStoreNoKey) {
            state = kDeleteKeyMismatch;
        } else if (rc == platform::kStoreNoSuchRecord) {
            state = kDeleteNoRecord;
        } else {
            state = kDeleteNotOpen;
        }
    }
    if (state != 0 && tookLock) {
        platform::StoreLockRecord(dataFileNo_, this, platform::StoreLockMode::kFree,
                                  currentPosition_);
    }
    UnlockTable();
}

int32_t CTableCT::ReservedB() {
    return 0;
}

// Leading blanks do not count: a key with blanks around it and the same key
// without them address the same record.
void CTableCT::SetKeyBuffer(const CStrDyn& key) {
    PadKey(key, keyBuffer_);
}

// Writes kKeyLength characters and a NUL, so out needs room for kKeyLength + 1. "  cat" and "cat"
// both become "cat" filled up with blanks, and an empty key becomes all blanks.
void CTableCT::PadKey(const CStrDyn& key, char* out) {
    const char* text = key.GetText();
    uint32_t length = key.GetLength();
    while (length > 0 && *text == ' ') {
        ++text;
        --length;
    }
    std::memset(out, ' ', kKeyLength);
    // Leading blanks are gone before the cut and do not use up key length. Two keys that differ
    // only after kKeyLength characters end up the same.
    std::memcpy(out, text, std::min<uint32_t>(length, kKeyLength));
    out[kKeyLength] = '\0';
}

CStrDyn CTableCT::KeyBufferText() const {
    return CStrDyn(keyBuffer_, kKeyLength);
}

// The current key is trimmed from the entry's copy, not from the key buffer
// just written (a read of fresh stores that straddle them stalls). Both are
// inlined into the steps (Next, Prev), the path a walk takes once a step.
[[gnu::always_inline]] inline void CTableCT::TakeAhead(size_t i) {
    aheadIndex_ = i;
    const char* text = ahead_.key(i);
    std::memcpy(keyBuffer_, text, kKeyLength);
    currentPosition_ = ahead_.address(i);
    uint32_t length = kKeyLength;
    TrimBlanks(text, length);
    // The new key is built in the spare text and then swapped in, so the two change roles with
    // each entry taken.
    spareKey_.AssignChars(text, length);
    currentKey_.Swap(spareKey_);
}

[[gnu::always_inline]] inline bool CTableCT::StepAhead(int direction) {
    // Entries read in one direction are of no use for a step in the other. With four entries read,
    // a step from index 3 finds 3 + 1 >= 4 and goes to Search, which reads on.
    if (direction != aheadDirection_ || !HoldsCurrentEntry() || aheadIndex_ + 1 >= ahead_.size()) {
        return false;
    }
    TakeAhead(aheadIndex_ + 1);
    // Only steps in the direction of the last positioning count, because their number decides how
    // much the next positioning reads.
    if (direction == walkDirection_) ++walkSteps_;
    return true;
}

// One cursor search from `target` (a padded key); on failure position and
// key buffer stay as they were and the status is notFound. A step comes
// here only when StepAhead found no entry ahead. Every search
// reads entries ahead in the direction a walk from it goes (forward, but
// backwards for Prev and from Last), and a step takes the next entry from
// them while no snapshot changed. A positioning reads as many as the walk
// from the previous one took, so that a reader that walks as far again asks
// the store once; a lookup that takes no step reads one. A walk that
// outruns its entries reads twice as many the next time, up to kMostAhead.
void CTableCT::Search(int how, int32_t notFound, const char* target) {
    const auto search = static_cast<platform::StoreSearch>(how);
    const bool step =
        search == platform::StoreSearch::kGreater || search == platform::StoreSearch::kLess;
    const int direction =
        search == platform::StoreSearch::kLess || search == platform::StoreSearch::kLast ? -1 : 1;
    int count;
    if (!step) {
        // After a walk of three steps the next positioning reads 3 + 1 = 4 entries, the one found
        // and three more. With no steps it reads one, and from 15 steps on it reads 16.
        count = std::min(walkSteps_ + 1, kMostAhead);
        walkSteps_ = 0;
        walkDirection_ = direction;
    } else if (direction == aheadDirection_) {
        // The step's caller found no entry ahead: read on, twice as many.
        count = std::min(2 * aheadCount_, kMostAhead);
    } else {
        // Reached when the walk turns round, or after FindExact or a failed search has set
        // aheadDirection_ to 0. It starts small, with the neighbour and one entry beyond it.
        count = 2;
    }
    const auto way =
        direction > 0 ? platform::StoreDirection::kForward : platform::StoreDirection::kBackward;
    // The target may be keyBuffer_ itself, which is safe to pass because only TakeAhead rewrites
    // it, after the store has answered.
    int rc = platform::StoreFindKeys(indexFileNo_, search, target, count, way, &ahead_);
    // A key smaller than the first one has nothing at or below it, so the nearest one above is
    // taken. With keys "dog" and "emu", "dune" finds "dog" directly, and "cat" finds "dog" through
    // this second search.
    if (rc != platform::kStoreOk && search == platform::StoreSearch::kLessOrEqual) {
        rc = platform::StoreFindKeys(indexFileNo_, platform::StoreSearch::kGreaterOrEqual, target,
                                     count, way, &ahead_);
    }
    lastStoreResult_ = rc;
    if (rc != platform::kStoreOk) {
        // Steps ask for direction 1 or -1, so 0 keeps StepAhead from using the batch after a
        // failed search.
        aheadDirection_ = 0;
        state = notFound;
        return;
    }
    if (step && direction == walkDirection_) ++walkSteps_;
    aheadDirection_ = direction;
    aheadCount_ = count;
    aheadEpoch_ = platform::StoreSnapshotEpoch();
    TakeAhead(0);
}

void CTableCT::Seek(CStrDyn key) {
    state = 0;
    if (!open_) {
        state = kNoKeyFound;
        return;
    }
    // Padded into an array of its own, so a failed search leaves keyBuffer_ on the old key and
    // later steps still start from there.
    char target[kKeyLength + 1];
    PadKey(key, target);
    Search(static_cast<int>(platform::StoreSearch::kLessOrEqual), kNoKeyFound, target);
}

void CTableCT::FindExact(CStrDyn key) {
    state = 0;
    if (!open_) {
        state = kKeyAbsent;
        return;
    }
    // Unlike Seek, this writes the sought key into keyBuffer_ before searching, and it stays there
    // when the key is absent. SeekNeighbour depends on that to step from a key that is not in the
    // table.
    SetKeyBuffer(key);
    int rc = platform::StoreFindKeys(indexFileNo_, platform::StoreSearch::kExact, keyBuffer_, 1,
                                     platform::StoreDirection::kForward, &ahead_);
    lastStoreResult_ = rc;
    // The single entry read here serves ReadCurrent, but no walk: the next step has to go through
    // Search.
    aheadDirection_ = 0;
    if (rc != platform::kStoreOk) {
        currentPosition_ = 0;
        state = kKeyAbsent;
        return;
    }
    aheadEpoch_ = platform::StoreSnapshotEpoch();
    TakeAhead(0);
}

void CTableCT::Next() {
    state = 0;
    if (StepAhead(1)) return;
    // At the last key the search fails and leaves position and key where they were, so repeated
    // calls give kNoKeyFound without losing the cursor.
    Search(static_cast<int>(platform::StoreSearch::kGreater), kNoKeyFound, keyBuffer_);
}

void CTableCT::SeekNeighbour(const CStrDyn& key, int direction) {
    if (direction == 0) {
        Seek(key);
        return;
    }
    // The key need not exist. With keys "ant" and "cat", starting from "bee" finds nothing, but
    // Next then reaches "cat" and Prev reaches "ant" from the padded "bee" left in keyBuffer_.
    FindExact(key);
    state = 0;
    if (direction > 0) {
        Next();
    } else {
        Prev();
    }
}

void CTableCT::Prev() {
    state = 0;
    if (StepAhead(-1)) return;
    Search(static_cast<int>(platform::StoreSearch::kLess), kNoSmallerKey, keyBuffer_);
}

void CTableCT::First() {
    state = 0;
    Search(static_cast<int>(platform::StoreSearch::kFirst), kKeyAbsent, keyBuffer_);
    // Search leaves the position alone when it fails; here a failure has to mean that there is no
    // current record.
    if (state != 0) currentPosition_ = 0;
}

void CTableCT::Last() {
    state = 0;
    Search(static_cast<int>(platform::StoreSearch::kLast), kKeyAbsent, keyBuffer_);
    if (state != 0) currentPosition_ = 0;
}

int32_t CTableCT::ReservedC() {
    return 0;
}

CStrDyn CTableCT::GetKeyAtPosition(int32_t i) {
    state = 0;
    uint64_t count = 0;
    int rc = platform::StoreEntryCount(indexFileNo_, &count);
    if (rc != platform::kStoreOk || count == 0) {
        state = kKeyAbsent;
        return CStrDyn();
    }
    // Only whole percentages reach the store, so the answer is approximate: among 1000 entries, i
    // from 10 to 19 all give 1. The 64-bit product cannot overflow, and the clamp catches a
    // negative i or one beyond the count.
    int64_t percent = static_cast<int64_t>(i) * 100 / static_cast<int64_t>(count);
    percent = std::clamp<int64_t>(percent, 0, 100);
    // Overwrites keyBuffer_ but not the current key or position, so a step that has to search
    // afterwards starts from the key returned here.
    rc = platform::StoreKeyAtPercentage(indexFileNo_, static_cast<int>(percent), keyBuffer_);
    lastStoreResult_ = rc;
    if (rc != platform::kStoreOk) {
        state = kKeyAbsent;
        return CStrDyn();
    }
    return KeyBufferText();
}

bool CTableCT::ReservedD() {
    return false;
}

bool CTableCT::ReservedE() {
    return false;
}

bool CTableCT::IsReadOnly() {
    return readOnly_;
}

bool CTableCT::UpdateProperty(int32_t id, CStrDyn name, CStrDyn value) {
    // An unnamed property is not stored, and that counts as success.
    if (name.GetLength() == 0) return true;
    int rc = platform::StoreUpdateResource(dataFileNo_, PropertyRecord(id, name, value));
    lastStoreResult_ = rc;
    switch (rc) {
        case platform::kStoreOk:
            return true;
        case platform::kStoreWriteFailed:
            state = kWriteRefused;
            break;
        case platform::kStoreNoSpace:
            state = kNoSpace;
            break;
        case platform::kStoreNoResource:
            state = kPropertyMissing;
            break;
        default:
            break;
    }
    return false;
}

bool CTableCT::SetProperty(int32_t id, const CStrDyn& name, const CStrDyn& value) {
    if (!UpdateProperty(id, name, value)) {
        if (state != kPropertyMissing) return false;
        // That the property was missing is no failure here, since it is added next.
        state = 0;
        const int rc = platform::StoreAddResource(dataFileNo_, PropertyRecord(id, name, value));
        lastStoreResult_ = rc;
        if (rc != platform::kStoreOk) {
            state = rc == platform::kStoreNoSpace ? kNoSpace : kWriteRefused;
            return false;
        }
    }
    // The list in memory changes only after the store accepted the value, and entries are matched
    // by id alone, not by name.
    for (uint32_t i = 0; i < properties_.GetSize(); ++i) {
        if (properties_.GetAt(i).id == id) properties_.ElementAt(i)->value = value;
    }
    return true;
}

// Encodes the codec's present content and appends it to the batch without touching the store, so
// no lock is needed. Records are added in the order given, and a repeated key is not looked for
// here.
bool CTableCT::AddToBatch(std::vector<platform::StoreRecord>* batch) {
    state = 0;
    SetKeyBuffer(codec_->GetKeyText());
    codec_->state = 0;
    codec_->Encode();
    const int32_t length = codec_->GetLength();
    const uint8_t* buffer = codec_->GetBuffer();
    if (codec_->state != 0 || buffer == nullptr || length < 0) {
        state = kNoSpace;
        return false;
    }
    // Key and record are copied, because keyBuffer_ and the codec's buffer are written again for
    // the next record.
    batch->push_back(platform::StoreRecord{
        std::string(keyBuffer_, kKeyLength),
        std::string(reinterpret_cast<const char*>(buffer), static_cast<size_t>(length))});
    return true;
}

// Hands the whole batch and one property to the store in a single call under the table lock, so
// this code has no step at which only one of the two has been passed on.
bool CTableCT::ReplaceRecords(const std::vector<platform::StoreRecord>& batch, int32_t id,
                              const CStrDyn& name, const CStrDyn& value) {
    state = 0;
    if (!LockTable()) return false;
    const int rc = platform::StoreReplaceRecords(dataFileNo_, indexFileNo_, batch,
                                                 PropertyRecord(id, name, value));
    lastStoreResult_ = rc;
    state = WriteStatus(rc);
    if (rc == platform::kStoreOk) {
        // Addresses of the former records mean nothing after the replacement, so the cursor and
        // the remembered record lock are dropped; position again before reading.
        currentPosition_ = 0;
        lockedRecord_ = 0;
        for (uint32_t i = 0; i < properties_.GetSize(); ++i) {
            if (properties_.GetAt(i).id == id) properties_.ElementAt(i)->value = value;
        }
    }
    UnlockTable();
    // A failed unlock sets the status too, so false can also follow a replacement that the store
    // carried out.
    return state == 0;
}

}  // namespace MTBase
