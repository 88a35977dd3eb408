/*
 * Records dictionary entries in a journal table, creating the table at the first write. An entry
 * passes through codec_, from which the table takes the record, and is stored under a key probed
 * until it is free. The table's status is moved into this object's state and cleared there, so one
 * call's failure does not carry into the next.
 */
#include "mt/engine/dictionary/table_dict/dict_journal.h"

#include <ctime>
#include <string>

namespace MTBase {

namespace {

constexpr int32_t kFileNotFound = 25;
constexpr uint32_t kKeyHeadLength = 29;
// 100-nanosecond units between 1601-01-01 and 1970-01-01.
constexpr uint64_t kUnixEpochFileTime = 116444736000000000ULL;

}  // namespace

CDictJournal::CDictJournal(const CStrDyn& base, int32_t sourceLanguage, int32_t targetLanguage)
    : codec_(sourceLanguage, targetLanguage), base_(base) {
    table_ = CTableCT::ConstructOpen(StrDynConcat(base, ".CJS"), StrDynConcat(base, ".CJD"),
                                     StrDynConcat(base, ".CJI"), &codec_, CTableProperties());
    TakeTableStatus();
    // A missing journal leaves the table closed, which AddEntry later takes as the sign to create
    // it.
    if (state == kFileNotFound) state = 0;
}

CDictJournal::~CDictJournal() {
    table_.reset();
}

void CDictJournal::TakeTableStatus() {
    state = table_->state;
    table_->state = 0;
}

uint32_t CDictJournal::StampOf(uint64_t fileTime) {
    // A present-day file time, about 1.3e17, is rounded to a multiple of 16 as a double, so
    // instants under 1.6 microseconds apart can share a stamp.
    const double shifted = static_cast<double>(fileTime) - 1196026560.0;
    // The signed step is needed because converting a negative double straight to unsigned is
    // undefined.
    return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(shifted)));
}

uint64_t CDictJournal::LocalFileTime() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    const int64_t seconds = static_cast<int64_t>(now.tv_sec) + local.tm_gmtoff;
    return kUnixEpochFileTime + static_cast<uint64_t>(seconds) * 10000000ULL +
           static_cast<uint64_t>(now.tv_nsec / 100);
}

bool CDictJournal::AddEntry(const MTBase::CDictionaryDataFull& entry) {
    codec_.SetData(&entry);
    CStrDyn head = entry.GetFirstHeadwordKey();
    head = head.Mid(0, kKeyHeadLength);
    uint32_t stamp = StampOf(clock_());
    state = 0;
    if (!table_->IsOpen()) {
        table_->Create(StrDynConcat(base_, ".CJS"), StrDynConcat(base_, ".CJD"),
                       StrDynConcat(base_, ".CJI"), false);
        TakeTableStatus();
        if (state != 0) return false;
    }
    if (!table_->LockTable()) return false;
    CStrDyn key;
    // The lock is held from this probe through the write, so the key found free is still free when
    // it is used.
    for (;;) {
        key = head;
        key.Append(CStrDyn(std::to_string(stamp).c_str()));
        table_->FindExact(key);
        if (table_->state != 0) break;
        ++stamp;
    }
    table_->state = 0;
    codec_.SetKey(key);
    table_->Write();
    const bool written = table_->state == 0;
    table_->UnlockTable();
    if (table_->state != 0) TakeTableStatus();
    return written;
}

}  // namespace MTBase
