// The table dictionary's entries: lookups, browsing, the cursor, whole-entry
// writes and the line-level entry edits.
#include <cstring>
#include <string>
#include <vector>

#include "mt/engine/dictionary/entries/entry_lines.h"
#include "mt/engine/dictionary/entries/line_words.h"
#include "mt/engine/dictionary/table_dict/t_dict_tbl.h"

namespace MTBase {

namespace {

constexpr int32_t kStatusEnd = 2;
constexpr int32_t kStatusNotFound = 3;
constexpr int32_t kStatusStart = 4;

std::string Std(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

int CompareBytes(const CStrDyn& a, const CStrDyn& b) {
    // Compares as unsigned bytes and reduces the result to -1, 0 or 1, which StepEntry compares
    // directly with its direction.
    const int c = Std(a).compare(Std(b));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool Same(const CStrDyn& a, const CStrDyn& b) {
    return a.Compare(b, kStrDynExact) == kStrDynEqual;
}

bool EndsWithStop(const CStrDyn& s) {
    return s.GetLength() != 0 && s.GetText()[s.GetLength() - 1] == '.';
}

// The key as the table keeps it: its first 40 bytes, blanks trimmed.
CStrDyn StoredKey(const CStrDyn& key) {
    // The cut can fall just behind a blank inside a phrase, so the trimming has to follow it.
    std::string k = Std(key).substr(0, CTableCT::kKeyLength);
    while (!k.empty() && k.back() == ' ') k.pop_back();
    return CStrDyn(k.c_str());
}

// With ownLines each line copied gets a body of its own, so that what the
// receiver changes through a line (its member stamp, its forms) stays out
// of the source.
void CopyLines(const CDictionaryDataVirtual& from, CDictionaryData* to, bool ownLines = false) {
    to->RemoveAllLines();
    for (uint32_t i = 0; i < from.GetLineCount(); ++i) {
        CDictLine line = from.GetLineRef(i);
        if (ownLines) line.MakeUnique();
        to->AddLine(line);
    }
}

// Drops the table's read snapshot when the operation ends.
class SnapshotEnd {
  public:
    // Accepts null, for a dictionary without a table. The pointer is a plain one, so the table
    // must not be replaced while the guard lives.
    explicit SnapshotEnd(CTableCT* table) : table_(table) {}
    ~SnapshotEnd() {
        if (table_ != nullptr) table_->EndRead();
    }
    SnapshotEnd(const SnapshotEnd&) = delete;
    SnapshotEnd& operator=(const SnapshotEnd&) = delete;

  private:
    CTableCT* table_;
};

}  // namespace

// The template is defined in this source file, so only functions here can use it. op has no return
// value: it reports through the table's state, and a lambda that returns early leaves the reason
// there. When the lock is refused, op does not run.
template <typename Op>
int32_t T_DICT_TBL::UnderLock(Op op, bool keepSnapshot) {
    if (!table_->LockTable()) {
        const int32_t refused = table_->state;
        table_->state = 0;
        return refused;
    }
    op();
    // Taken before unlocking, which may leave a state of its own; that one is dropped so that op's
    // result is what the caller sees.
    const int32_t result = table_->state;
    table_->state = 0;
    table_->UnlockTable();
    table_->state = 0;
    if (!keepSnapshot) table_->EndRead();
    return result;
}

// Decodes what the codec holds and does not touch the file, so the result is the record the table
// read last. Any read in between, a journal lookup included, changes what this returns.
bool T_DICT_TBL::DecodeCurrent(CDictionaryData* data) {
    if (data == nullptr) {
        status_ = kStatusNotFound;
        return false;
    }
    CDictionaryDataFull entry;
    codec_.GetData(&entry);
    CopyLines(entry, data);
    if (data->state != 0) {
        status_ = data->state;
        return false;
    }
    return true;
}

// False has two meanings, told apart by status_: 0 when the key is absent or its entry has no
// lines, another value when the read failed. A lock taken here outlasts the call and has to be
// released by the caller.
bool T_DICT_TBL::ReadEntry(const CStrDyn& key, CDictionaryData* data, bool lock) {
    data->RemoveAllLines();
    const int32_t found = UnderLock([&] {
        table_->FindExact(key);
        // Without this return a failed search would go on to read whatever record the table stands
        // on.
        if (table_->state != 0) return;
        if (lock) {
            table_->ReadCurrentLocked();
        } else {
            table_->ReadCurrent();
        }
    });
    if (found != 0) {
        status_ = found == kStatusNotFound ? 0 : found;
        return false;
    }
    return DecodeCurrent(data) && data->GetLineCount() != 0;
}

// A cached key is answered without moving the table's position, so callers that walk on from here
// must position it themselves, as NeighbourHeadword does.
bool T_DICT_TBL::LookupWord(CStrDyn key, CDictionaryData* data) {
    status_ = 0;
    if (!IsOpen()) return false;
    if (data == nullptr) {
        status_ = kStatusNotFound;
        return false;
    }
    if (!cacheIndex_.empty()) {
        auto it = cacheIndex_.find(Std(key));
        if (it != cacheIndex_.end()) {
            // The lines get their own bodies, since a caller's change would otherwise reach the
            // cached entry and show in later lookups.
            CopyLines(cacheEntries_[it->second], data, true);
            return true;
        }
    }
    return ReadEntry(key, data, false);
}

// Leaves the read snapshot open on purpose, so that a cursor can step on from the record found.
// One-off callers such as Lookup close it with a SnapshotEnd.
bool T_DICT_TBL::SeekNear(const CStrDyn& key, CDictionaryData* data) {
    status_ = 0;
    if (data == nullptr) {
        status_ = kStatusNotFound;
        return false;
    }
    data->RemoveAllLines();
    if (!IsOpen()) return false;
    const int32_t result = UnderLock(
        [&] {
            table_->Seek(key);
            if (table_->state == 0) table_->ReadCurrent();
        },
        true);
    if (result != 0) {
        // An end status means there was no key to land on, which is an empty answer and not an
        // error.
        status_ = result == kStatusEnd ? 0 : result;
        return false;
    }
    return DecodeCurrent(data) && data->GetLineCount() != 0;
}

bool T_DICT_TBL::Lookup(CStrDyn key, CDictionaryData* data) {
    SnapshotEnd end(table_.get());
    return SeekNear(key, data);
}

// Besides answering, it leaves the table positioned on the key; ReleaseEntry and the edits rely on
// that before they call UnlockCurrent.
bool T_DICT_TBL::HasEntry(const CStrDyn& key) {
    status_ = 0;
    if (!IsOpen()) return false;
    SnapshotEnd end(table_.get());
    table_->FindExact(key);
    if (table_->state == kStatusNotFound) table_->state = 0;
    // The not-found state has just been cleared, so the position is what tells a hit from a miss.
    const bool found = table_->state == 0 && table_->GetCurrentPosition() != 0;
    MoveTableStatus();
    return found;
}

bool T_DICT_TBL::Step(int direction, CDictionaryData* data) {
    if (data == nullptr) {
        status_ = kStatusNotFound;
        return false;
    }
    data->RemoveAllLines();
    if (!IsOpen()) return false;
    // Entries that decode to no lines are passed over, so one call may move several records. The
    // loop ends at an entry with lines, at either end of the table, or on a failure; the first two
    // leave status_ at 0.
    for (;;) {
        const int32_t result = UnderLock(
            [&] {
                if (direction > 0) {
                    table_->Next();
                } else {
                    table_->Prev();
                }
                if (table_->state == 0) table_->ReadCurrent();
            },
            true);
        if (result != 0) {
            status_ = (result == kStatusEnd || result == kStatusStart) ? 0 : result;
            return false;
        }
        if (!DecodeCurrent(data)) return false;
        if (data->GetLineCount() != 0) return true;
    }
}

bool T_DICT_TBL::ReadNextEntry(CDictionaryData* data) {
    status_ = 0;
    return Step(1, data);
}

bool T_DICT_TBL::ReadPrevEntry(CDictionaryData* data) {
    status_ = 0;
    return Step(-1, data);
}

// A key below text that is a prefix of it is no longer than the bytes text
// shares with the greatest key not above it: past those the two differ, and
// the key found would lie between. So after the key found, only the
// prefixes of text within that shared part are candidates.
bool T_DICT_TBL::LookupLongestPrefix(CStrDyn text, int32_t& matchedLength, CDictionaryData* data) {
    // Take the keys AB and ABCA and the text ABCD. The seek lands on ABCA, which shares three
    // bytes with the text but is not a prefix of it; ABC is tried and missed, then AB is found and
    // matchedLength becomes 2.
    matchedLength = 0;
    SnapshotEnd end(table_.get());
    if (!SeekNear(text, data)) return false;
    status_ = 0;
    const CStrDyn key = table_->GetCurrentKey();
    uint32_t shared = 0;
    while (shared < key.GetLength() && shared < text.GetLength() &&
           key.GetText()[shared] == text.GetText()[shared]) {
        ++shared;
    }
    // The key found is itself a prefix of the text, and SeekNear has already read its entry into
    // data.
    if (shared != 0 && shared == key.GetLength()) {
        matchedLength = static_cast<int32_t>(shared);
        return data->GetLineCount() != 0;
    }
    for (uint32_t length = shared; length > 0; --length) {
        const CStrDyn prefix = text.Mid(0, length);
        if (ReadEntry(prefix, data, false)) {
            matchedLength = static_cast<int32_t>(length);
            return true;
        }
        // An absent prefix leaves the status at 0 and the search goes on; any other status is a
        // failure, and shorter prefixes would hide it.
        if (status_ != 0) break;
    }
    // data may still hold the neighbouring entry, which is not a match.
    data->RemoveAllLines();
    return false;
}

bool T_DICT_TBL::StepEntry(int32_t direction, uint8_t wantedPos, CDictionaryData* data) {
    status_ = 0;
    if (!IsOpen()) return false;
    if (data == nullptr) {
        status_ = kStatusNotFound;
        return false;
    }
    SnapshotEnd end(table_.get());
    // The caller's data tells where to start: its lookup key or, when that is empty, the headword
    // of its first line.
    CStrDyn start = data->GetLookupKey();
    if (start.GetLength() == 0) start = data->GetLineHeadword(0);
    // Cut like the table's own keys; otherwise a long headword would never compare equal to its
    // stored key.
    const CStrDyn startKey = StoredKey(Key(start));
    const int forward = direction > 0 ? 1 : -1;
    table_->Seek(startKey);
    const int byKey = table_->state == 0 ? CompareBytes(table_->GetCurrentKey(), startKey) : 0;
    // The seek may land beside the start key on the wanted side, and then that record is the
    // neighbour; stepping would skip it. With keys B and D, going forward from A lands on B, which
    // is read at once, while going forward from C lands on B, below it, and steps to D.
    if (table_->state == 0 && direction != 0 && byKey == forward) {
        table_->ReadCurrent();
        if (MoveTableStatus() != 0 || !DecodeCurrent(data)) return false;
    } else {
        table_->state = 0;
        if (!Step(forward, data)) return false;
    }
    // A wantedPos of 0 accepts any entry; otherwise only the first line's value is compared.
    while (wantedPos != 0 && data->GetLinePos(0, true) != wantedPos) {
        if (!Step(forward, data)) return false;
    }
    // Makes repeated calls with the same data walk on from the entry just returned.
    data->SetLookupKey(data->GetLineHeadword(0));
    return true;
}

bool T_DICT_TBL::LookupInflections(const CStrDyn& word, CInflFormList& forms) {
    status_ = 0;
    if (inflections_ == nullptr) return false;
    CStrDyn key = word;
    const bool found = inflections_->ReadForms(key, forms);
    // The inflected-form table has its own state, which is moved by hand because MoveTableStatus
    // looks only at the entry table.
    status_ = inflections_->state;
    inflections_->state = 0;
    return found;
}

bool T_DICT_TBL::HasInflectionTable() {
    return inflections_ != nullptr && inflections_->IsOpen();
}

bool T_DICT_TBL::NextInflectedForm(const CStrDyn& form, CStrDyn& next) {
    status_ = 0;
    if (inflections_ == nullptr) return false;
    const bool found = inflections_->GetNextKey(form, next);
    status_ = inflections_->state;
    inflections_->state = 0;
    return found;
}

bool T_DICT_TBL::ReadAndLock(CDictionaryData* data) {
    status_ = 0;
    if (data == nullptr) {
        status_ = kStatusNotFound;
        return false;
    }
    if (!IsOpen()) return false;
    // data carries both the question and the answer: the key comes from its first headword, and
    // then its lines are replaced.
    return ReadEntry(data->GetFirstHeadwordKey(), data, true);
}

void T_DICT_TBL::UnlockCurrent() {
    if (!IsOpen()) return;
    const int32_t result = UnderLock([&] { table_->UnlockRecord(); });
    // Nothing locked is no error.
    if (status_ == 0 && result != 34) status_ = result;
}

// The lines are copied into an entry of this dictionary's languages, whose first headword gives
// the key. The old entry is journaled and the new one written under one lock, so no other writer
// can come between them.
bool T_DICT_TBL::StoreEntry(CDictionaryData* data) {
    status_ = 0;
    if (data == nullptr) {
        status_ = kStatusNotFound;
        return false;
    }
    if (!EnsureOpenForWrite()) return false;
    CDictionaryDataFull entry(1, sourceLanguage_, targetLanguage_);
    for (uint32_t i = 0; i < data->GetLineCount(); ++i) entry.AddLine(data->GetLineRef(i));
    const CStrDyn key = entry.GetFirstHeadwordKey();
    const int32_t written = UnderLock([&] {
        // Must come before SetData: it reads the old entry through the same codec, and in the
        // other order Write would find the old record there.
        JournalPrevious(key);
        codec_.SetData(&entry);
        table_->Write();
    });
    // Dropped even when the write failed, so that the next lookup asks the table.
    cacheIndex_.erase(Std(key));
    if (written != 0) {
        status_ = written;
        return false;
    }
    // A key such as "ETC." is also recorded as an abbreviation in the table's header.
    if (EndsWithStop(key)) {
        abbreviations_.Add(key);
        WriteAbbreviations();
    }
    return status_ == 0;
}

bool T_DICT_TBL::RemoveEntry(const CStrDyn& key) {
    status_ = 0;
    if (!IsOpen()) return false;
    status_ = UnderLock([&] {
        table_->FindExact(key);
        if (table_->state == 0) table_->ReadCurrent();
        if (table_->state != 0) return;
        // Keys longer than the table keeps can find the record of another headword with the same
        // beginning. The full key of the decoded entry decides, and a mismatch deletes nothing.
        if (!Same(codec_.GetKeyText(), key)) {
            table_->state = kStatusNotFound;
            return;
        }
        // The codec still holds the record just read, so it is journaled from there before it is
        // deleted.
        if (IsJournaled()) JournalEntry(codec_.GetEntry());
        table_->Delete();
    });
    cacheIndex_.erase(Std(key));
    return status_ == 0;
}

bool T_DICT_TBL::HasHeadword(int32_t, CStrDyn word) {
    CDictionaryDataFull data(1, sourceLanguage_, targetLanguage_);
    if (!LookupWord(Key(word), &data)) return false;
    for (uint32_t i = 0; i < data.GetLineCount(); ++i) {
        // The key is folded, so "May" and "may" share the entry MAY; only the exact comparison
        // tells whether this spelling is present.
        if (Same(data.GetLineHeadword(i), word)) return true;
    }
    return false;
}

T_DICT::CDictEntryList T_DICT_TBL::GetEntries(int32_t, CStrDyn word) {
    CDictionaryDataFull data(1, sourceLanguage_, targetLanguage_);
    // The result can be ignored: a miss or a failure leaves data without lines, and the reason is
    // in status_.
    LookupWord(Key(word), &data);
    return EntriesOfWord(data, word, sourceLanguage_, targetLanguage_);
}

T_DICT::CDictEntryList T_DICT_TBL::GetEntriesForUpdate(int32_t, CStrDyn word) {
    status_ = 0;
    CDictionaryDataFull data(1, sourceLanguage_, targetLanguage_);
    const CStrDyn key = Key(word);
    if (IsOpen()) ReadEntry(key, &data, true);
    CDictEntryList list = EntriesOfWord(data, word, sourceLanguage_, targetLanguage_);
    // The entry exists and is locked, but has no line of this exact word. The caller gets an empty
    // list and would not know of a lock to release, so it is released here.
    if (list.entries.GetSize() == 0 && data.GetLineCount() != 0) {
        // HasEntry sets status_ anew, so an earlier failure is put back afterwards.
        const int32_t saved = status_;
        if (HasEntry(key)) UnlockCurrent();
        if (saved != 0) status_ = saved;
    }
    return list;
}

// Does nothing once a status is set, so callers can chain calls and the first failure stops the
// rest.
void T_DICT_TBL::ChangeForms(const CStrDyn& key, const CInflFormList* forms, bool add) {
    if (forms == nullptr || !HasInflectionTable() || status_ != 0) return;
    // Equal form texts are gathered into one table operation: for "went", "gone", "went" the first
    // round takes items 0 and 2, the second takes item 1, and the last item is skipped.
    std::vector<bool> taken(forms->GetSize(), false);
    for (uint32_t i = 0; i < forms->GetSize() && status_ == 0; ++i) {
        if (taken[i]) continue;
        const CStrDyn text = forms->GetAt(i).form;
        CInflFormList group;
        for (uint32_t j = i; j < forms->GetSize(); ++j) {
            if (!taken[j] && Same(forms->GetAt(j).form, text)) {
                CInflForm item = forms->GetAt(j);
                // In the stored record the form's text is the key, so the item's own field carries
                // the headword's key instead.
                item.form = key;
                group.Add(item);
                taken[j] = true;
            }
        }
        const CStrDyn formKey = Key(text);
        if (add) {
            inflections_->AddForms(formKey, group);
        } else {
            inflections_->RemoveForms(formKey, group);
        }
        status_ = inflections_->state;
        inflections_->state = 0;
    }
}

// All line-level edits run through here as one read, change and write under the table lock. The
// stored lines to keep are merged with the given ones; the result is stored or, when no line is
// left, the entry is removed, and then the form records follow. The steps inside lock the table
// again, so the code relies on table locks nesting.
int32_t T_DICT_TBL::EditEntries(Edit edit, const CStrDyn& word, CDictEntryList* entries,
                                CInflFormList* newForms, CInflFormList* oldForms) {
    status_ = 0;
    const CStrDyn key = Key(word);
    if (edit == Edit::kDelete) {
        // Deleting from a dictionary that is not open changes nothing and is no error; unlike the
        // other edits it must not create the store.
        if (!IsOpen()) return 0;
    } else if (!EnsureOpenForWrite()) {
        return TakeStatus();
    }
    // Has to precede the lock, because it may close the table and open a new one.
    if (!ClaimWriteAccess()) return TakeStatus();
    if (!table_->LockTable()) {
        MoveTableStatus();
        return TakeStatus();
    }
    CDictionaryDataFull entry(1, sourceLanguage_, targetLanguage_);
    const bool existed = ReadEntry(key, &entry, true);
    // A failed read, for example because another owner holds the record, must not lead to a write:
    // the lines that could not be read would be lost.
    if (status_ == 0) {
        std::vector<CDictLine> kept;
        for (uint32_t i = 0; i < entry.GetLineCount(); ++i) {
            // Adding keeps every stored line. The other edits drop the lines with exactly this
            // headword and keep those of other spellings under the same key.
            if (edit == Edit::kAdd || !Same(entry.GetLineHeadword(i), word)) {
                kept.push_back(entry.GetLineRef(i));
            }
        }
        std::vector<CDictLine> front;
        std::vector<CDictLine> back;
        const uint32_t count = entries != nullptr ? entries->entries.GetSize() : 0;
        for (uint32_t i = 0; i < count && edit != Edit::kDelete; ++i) {
            const CDictEntry& record = entries->entries.GetAt(i);
            CDictLineFull line = LineFromEntry(record);
            // A headword that sorts below the word goes after the other lines.
            if (edit == Edit::kAdd || CompareBytes(word, record.GetHeadword()) > 0) {
                back.push_back(line);
            } else {
                front.push_back(line);
            }
        }
        CDictionaryDataFull result(1, sourceLanguage_, targetLanguage_);
        // Editing "may", a given line headed "may" compares equal and goes in front, while one
        // headed "May" sorts below it and goes to the back. Added lines all go to the back, behind
        // the stored ones.
        for (const auto* part : {&front, &kept, &back}) {
            for (const CDictLine& line : *part) result.AddLine(line);
        }
        if (result.GetLineCount() != 0) {
            if (StoreEntry(&result)) {
                // Old forms go before new ones are added, so a form named in both lists remains.
                // For an add oldForms is null and this does nothing.
                if (edit != Edit::kDelete) ChangeForms(key, oldForms, false);
                ChangeForms(key, edit == Edit::kDelete ? oldForms : newForms,
                            edit != Edit::kDelete);
            }
            if (status_ == 0) {
                if (edit == Edit::kUpdate) {
                    // Reading again with the lock leaves the written entry locked for the caller,
                    // as an update promises.
                    ReadEntry(key, &entry, true);
                } else if (existed && HasEntry(key)) {
                    // Only an entry that existed was locked by the first read; a new one has no
                    // lock to give back.
                    UnlockCurrent();
                }
            }
        } else if (existed && RemoveEntry(key)) {
            if (EndsWithStop(word)) {
                // The list holds keys, as StoreEntry added them, so the key is removed and not the
                // word as given.
                abbreviations_.Remove(key);
                WriteAbbreviations();
            }
            // The headword's last line went: its forms go with it.
            ChangeForms(key, oldForms, false);
        }
    }
    // Released only after the forms are changed, so the entry and its forms change under one lock.
    // The edit's outcome is already in status_, and the state left by unlocking is dropped.
    table_->UnlockTable();
    table_->state = 0;
    return TakeStatus();
}

int32_t T_DICT_TBL::AddEntries(int32_t, CStrDyn word, CDictEntryList* entries,
                               CInflFormList* forms) {
    return EditEntries(Edit::kAdd, word, entries, forms, nullptr);
}

int32_t T_DICT_TBL::UpdateEntries(int32_t, CStrDyn word, CDictEntryList* entries,
                                  CInflFormList* newForms, CInflFormList* oldForms) {
    return EditEntries(Edit::kUpdate, word, entries, newForms, oldForms);
}

int32_t T_DICT_TBL::ReplaceEntries(int32_t, CStrDyn word, CDictEntryList* entries,
                                   CInflFormList* newForms, CInflFormList* oldForms) {
    return EditEntries(Edit::kReplace, word, entries, newForms, oldForms);
}

int32_t T_DICT_TBL::DeleteEntries(int32_t, CStrDyn word, CInflFormList* oldForms) {
    return EditEntries(Edit::kDelete, word, nullptr, nullptr, oldForms);
}

int32_t T_DICT_TBL::ReleaseEntry(int32_t, CStrDyn word) {
    status_ = 0;
    if (!IsOpen()) return 0;
    // Positions the table on the word's record first; a word without an entry has nothing to
    // release and gives no error.
    if (HasEntry(Key(word))) UnlockCurrent();
    return TakeStatus();
}

CStrDyn T_DICT_TBL::NeighbourHeadword(const CStrDyn& word, int direction) {
    status_ = 0;
    CDictionaryDataFull data(1, sourceLanguage_, targetLanguage_);
    if (!IsOpen()) return CStrDyn();
    // The neighbour may lie in the word's own entry, as "May" and "may" do under the key MAY, so
    // that entry is searched before the table is walked.
    LookupWord(Key(word), &data);
    CStrDyn found = direction > 0 ? NextLineWord(word, data) : PrevLineWord(word, data);
    if (found.GetLength() != 0) return found;
    SnapshotEnd end(table_.get());
    // Sets the starting place for the steps, since a lookup answered from the cache did not move
    // the table. A miss is expected for unknown words and its state is cleared.
    table_->FindExact(StoredKey(Key(word)));
    table_->state = 0;
    for (;;) {
        if (!Step(direction, &data)) return CStrDyn();
        // Each entry gets the same test against word, so one without a headword on the wanted side
        // is passed over.
        found = direction > 0 ? NextLineWord(word, data) : PrevLineWord(word, data);
        if (found.GetLength() != 0) return found;
    }
}

CStrDyn T_DICT_TBL::GetNextHeadword(int32_t, CStrDyn word) {
    return NeighbourHeadword(word, 1);
}

CStrDyn T_DICT_TBL::GetPrevHeadword(int32_t, CStrDyn word) {
    return NeighbourHeadword(word, -1);
}

CStrDyn T_DICT_TBL::GetNextEntryWord(CStrDyn word) {
    return NeighbourHeadword(word, 1);
}

CStrDyn T_DICT_TBL::GetPrevEntryWord(CStrDyn word) {
    return NeighbourHeadword(word, -1);
}

// An entry takes precedence: kind is 1 for a headword key and 0 for a key found only among the
// inflected forms. When the answer is false, kind is left unchanged.
bool T_DICT_TBL::IsKnownWordForm(CStrDyn word, uint8_t& kind) {
    status_ = 0;
    if (!IsOpen()) return false;
    const CStrDyn key = Key(word);
    if (HasEntry(key)) {
        kind = 1;
        return true;
    }
    // After a failed search the entry's absence is not established, so the forms are not asked.
    if (status_ != 0 || !HasInflectionTable()) return false;
    CStrDyn stored = key;
    CInflFormList forms;
    if (inflections_->ReadForms(stored, forms)) {
        kind = 0;
        return true;
    }
    status_ = inflections_->state;
    inflections_->state = 0;
    return false;
}

// Asks both tables for their neighbour of the key and picks one. Running off either end, or
// finding nothing, only means that this table has no candidate; any other status ends the search.
// kind is set only when a key is returned.
CStrDyn T_DICT_TBL::NeighbourForm(const CStrDyn& word, int direction, uint8_t& kind) {
    status_ = 0;
    if (!IsOpen()) return CStrDyn();
    const CStrDyn key = StoredKey(Key(word));
    CStrDyn main;
    const int32_t result = UnderLock([&] {
        table_->SeekNeighbour(key, direction);
        // Copied inside the lock, while the table still stands on the record found.
        if (table_->state == 0) main = table_->GetCurrentKey();
    });
    if (result != 0 && result != kStatusEnd && result != kStatusNotFound &&
        result != kStatusStart) {
        status_ = result;
        return CStrDyn();
    }
    CStrDyn form;
    if (HasInflectionTable() && !inflections_->NeighbourKey(key, direction, form)) {
        const int32_t failure = inflections_->state;
        inflections_->state = 0;
        form = CStrDyn();
        if (failure != 0 && failure != kStatusEnd && failure != kStatusNotFound &&
            failure != kStatusStart) {
            status_ = failure;
            return CStrDyn();
        }
    }
    bool takeForm;
    // With one candidate missing the other wins; with both missing takeForm is true and the empty
    // form leads to the return below.
    if (main.GetLength() == 0 || form.GetLength() == 0) {
        takeForm = main.GetLength() == 0;
    } else if (direction > 0) {
        // The smaller key is the nearer one going forward: after GO, the entry key GOAL comes
        // before the form GOES, so GOAL is returned with kind 1. Equal keys count as the entry's.
        takeForm = form.Compare(main, kStrDynExact) == kStrDynLess;
    } else if (direction < 0) {
        takeForm = form.Compare(main, kStrDynExact) == kStrDynGreater;
    } else {
        // The nearer of the two to the key.
        const int32_t formToMain = form.Compare(main, kStrDynExact);
        const int32_t formToKey = form.Compare(key, kStrDynExact);
        // The form is taken only when it lies strictly between the entry key and the key asked
        // for: for GOB, the form GOA wins over the entry GO.
        takeForm = (formToMain == kStrDynGreater && formToKey == kStrDynLess) ||
                   (formToMain == kStrDynLess && formToKey == kStrDynGreater);
    }
    if (takeForm && form.GetLength() == 0) return CStrDyn();
    kind = takeForm ? 0 : 1;
    return takeForm ? form : main;
}

CStrDyn T_DICT_TBL::GetNearestWordForm(CStrDyn word, uint8_t& kind) {
    return NeighbourForm(word, 0, kind);
}

CStrDyn T_DICT_TBL::GetNextWordForm(CStrDyn word, uint8_t& kind) {
    return NeighbourForm(word, 1, kind);
}

CStrDyn T_DICT_TBL::GetPrevWordForm(CStrDyn word, uint8_t& kind) {
    return NeighbourForm(word, -1, kind);
}

int32_t T_DICT_TBL::CountEntries(bool keysOnly) {
    status_ = 0;
    if (!IsOpen()) return 0;
    SnapshotEnd end(table_.get());
    int32_t keys = 0;
    CDistinctLineCounter lines;
    CDictionaryDataFull data(1, sourceLanguage_, targetLanguage_);
    // The search only sets the place from which the walk starts, so its state is cleared whatever
    // it was.
    table_->FindExact(CStrDyn());
    table_->state = 0;
    while (Step(1, &data)) {
        ++keys;
        // Lines are gathered only when asked for; the counter compares them across all entries, so
        // a repeated line counts once.
        for (uint32_t i = 0; !keysOnly && i < data.GetLineCount(); ++i) {
            lines.Add(data.GetLineRef(i));
        }
    }
    // The walk also stops on a failure, and then this is the count so far, with the reason in
    // status_.
    return keysOnly ? keys : lines.GetCount();
}

T_INDEX_TBL::T_INDEX_TBL(T_DICT_TBL* owner) : owner_(owner) {
    // NewIndex checks this status and deletes such an index; the other methods use owner_ without
    // testing it.
    if (owner == nullptr) status = 1;
}

T_INDEX_TBL::~T_INDEX_TBL() = default;

bool T_INDEX_TBL::SeekAtOrAfter(CDictionaryData* data, CStrDyn key) {
    // Lands by SeekNear's rule: with keys B and D, seeking C gives B, and ReadNext then gives D.
    return owner_->SeekNear(key, data);
}

bool T_INDEX_TBL::ReadNext(CDictionaryData* data) {
    return owner_->ReadNextEntry(data);
}

bool T_INDEX_TBL::ReadPrev(CDictionaryData* data) {
    return owner_->ReadPrevEntry(data);
}

bool T_INDEX_TBL::ReadCurrent(CDictionaryData* data) {
    if (data != nullptr) data->RemoveAllLines();
    // Decodes the codec's record again without reading the table. The return value is true in
    // either case; a failure shows in the dictionary's status.
    owner_->DecodeCurrent(data);
    return true;
}

bool T_INDEX_TBL::Refresh(CDictionaryData* data) {
    // The entry is found by data's first headword, not by the cursor's position, so data must
    // still hold the lines read before.
    return owner_->ReadAndLock(data);
}

void T_INDEX_TBL::ReleaseCurrent() {
    owner_->UnlockCurrent();
}

int32_t T_INDEX_TBL::GetOrigin() {
    return 2;
}

}  // namespace MTBase
