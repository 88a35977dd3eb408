// The combined cursor keeps one cursor on each member and the key each one
// stands on; the entry delivered is the side chosen by comparing the two
// keys (and the key sought), an entry both members hold from the overlay.
#include "mt/engine/dictionary/combo/t_dict_combo.h"

#include "mt/engine/dictionary/entries/tombstone.h"

namespace MTBase {

namespace {

constexpr int32_t kStatusNoData = 3;
// Left in status when a member dictionary is absent or gives no cursor, so there is nothing to
// walk.
constexpr int32_t kStatusNotBuilt = 1;

int32_t Cmp(const CStrDyn& a, const CStrDyn& b) {
    return a.Compare(b, kStrDynExact);
}

// An empty key marks a side that has no current entry because its cursor ran out, so this test
// stands for "this side has ended" throughout.
bool Empty(const CStrDyn& s) {
    return s.GetLength() == 0;
}

}  // namespace

T_INDEX_COMBO::T_INDEX_COMBO(T_DICT_COMBO* dict) : dict_(dict) {
    if (dict_ != nullptr && dict_->GetMain() != nullptr && dict_->GetOverlay() != nullptr) {
        mainCursor_ = dict_->GetMain()->NewIndex();
        overlayCursor_ = dict_->GetOverlay()->NewIndex();
    }
    // Both cursors exist or neither does. If one could not be made, the other is given back, and
    // deleting the null one does nothing.
    if (mainCursor_ == nullptr || overlayCursor_ == nullptr) {
        delete mainCursor_;
        delete overlayCursor_;
        mainCursor_ = nullptr;
        overlayCursor_ = nullptr;
        status = kStatusNotBuilt;
    }
}

T_INDEX_COMBO::~T_INDEX_COMBO() {
    delete mainCursor_;
    delete overlayCursor_;
}

// Tells an error from a plain end after a member cursor has answered false. A nonzero status moves
// up to this cursor and is cleared below, so it is reported once; false means the member merely
// had no entry.
bool T_INDEX_COMBO::TakeFrom(T_INDEX* cursor) {
    if (cursor->status == 0) return false;
    status = cursor->status;
    cursor->status = 0;
    return true;
}

void T_INDEX_COMBO::Recompare(const CStrDyn& reference) {
    cmpRefMain_ = Cmp(reference, mainKey_);
    cmpRefOverlay_ = Cmp(reference, overlayKey_);
    cmpMainOverlay_ = Cmp(mainKey_, overlayKey_);
}

// Re-reads the entry each member cursor stands on, so that the two keys match the cursors again
// before a step. It uses data as scratch space, and callers must read the chosen side afterwards.
bool T_INDEX_COMBO::Resync(CDictionaryData* data) {
    auto sync = [&](T_INDEX* cursor, CStrDyn& key) {
        if (cursor->ReadCurrent(data)) {
            key = data->GetFirstHeadwordKey();
            return true;
        }
        key = CStrDyn();
        return !TakeFrom(cursor);
    };
    // Both calls run before the results are joined, so the overlay's key is refreshed even when
    // main's read fails.
    const bool mainOk = sync(mainCursor_, mainKey_);
    const bool overlayOk = sync(overlayCursor_, overlayKey_);
    return mainOk && overlayOk;
}

// True also when the side runs out, which shows only as an empty key. False means an error, and
// the key then keeps its old value.
bool T_INDEX_COMBO::Move(Side side, int direction, CDictionaryData* data) {
    T_INDEX* cursor = side == kMain ? mainCursor_ : overlayCursor_;
    CStrDyn& key = side == kMain ? mainKey_ : overlayKey_;
    if (direction > 0 ? cursor->ReadNext(data) : cursor->ReadPrev(data)) {
        key = data->GetFirstHeadwordKey();
        return true;
    }
    if (TakeFrom(cursor)) return false;
    key = CStrDyn();
    return true;
}

// Seeks on both members, then picks the side to show. With key "b", main on "d" and overlay on
// "c", the overlay's "c" is nearer and wins; with main on "c" and overlay on "d", the last branch
// shows main.
bool T_INDEX_COMBO::SeekAtOrAfter(CDictionaryData* data, CStrDyn key) {
    if (data == nullptr) {
        status = kStatusNoData;
        return false;
    }
    auto seek = [&](T_INDEX* cursor, CStrDyn& sideKey) {
        if (cursor->SeekAtOrAfter(data, key)) {
            sideKey = data->GetFirstHeadwordKey();
            return true;
        }
        sideKey = CStrDyn();
        return !TakeFrom(cursor);
    };
    if (!seek(overlayCursor_, overlayKey_) || !seek(mainCursor_, mainKey_)) return false;
    Recompare(key);
    // The overlay wins a tie, so its version of an entry hides main's. It also wins when it holds
    // the key itself or when main has ended.
    if (cmpMainOverlay_ == kStrDynEqual || cmpRefOverlay_ == kStrDynEqual || Empty(mainKey_)) {
        side_ = kOverlay;
    } else if (cmpRefMain_ == kStrDynEqual || Empty(overlayKey_)) {
        side_ = kMain;
    } else if ((cmpMainOverlay_ == kStrDynGreater && cmpRefOverlay_ == kStrDynLess) ||
               (cmpMainOverlay_ == kStrDynLess && cmpRefOverlay_ == kStrDynGreater)) {
        // The overlay's key lies between the key sought and main's.
        side_ = kOverlay;
    } else {
        // Both lie on the same side of the key: the overlay's entry is the
        // one to show when it holds main's key too.
        if (overlayCursor_->SeekAtOrAfter(data, mainKey_)) {
            overlayKey_ = data->GetFirstHeadwordKey();
        } else if (TakeFrom(overlayCursor_)) {
            return false;
        }
        // The overlay may stand on another key after the second seek, and GetOrigin later relies
        // on this comparison.
        Recompare(key);
        side_ = cmpMainOverlay_ == kStrDynEqual ? kOverlay : kMain;
    }
    // data still holds whatever the last seek read, perhaps from the other side, so the chosen
    // entry is read anew. If it is a deleted one, the seek goes on to the next entry that can be
    // shown.
    if (!ReadCurrent(data)) return false;
    return !ShowsDeleted(data) || Step(1, data);
}

// Valid only right after ReadCurrent, which strips the tombstone line: an overlay entry left
// without lines is a deletion. An empty main entry does not count as one.
bool T_INDEX_COMBO::ShowsDeleted(const CDictionaryData* data) const {
    return side_ == kOverlay && data->GetLineCount() == 0;
}

// Passes over deleted entries until one can be shown. False is either the end or an error, and
// status tells which.
bool T_INDEX_COMBO::Step(int direction, CDictionaryData* data) {
    for (;;) {
        if (!StepOnce(direction, data)) return false;
        if (!ShowsDeleted(data)) return true;
    }
}

bool T_INDEX_COMBO::StepOnce(int direction, CDictionaryData* data) {
    if (data == nullptr) {
        status = kStatusNoData;
        return false;
    }
    if (!Resync(data)) return false;
    // Only the comparison of main with overlay matters in a step, so the reference is left empty.
    Recompare(CStrDyn());
    // Forward, the side behind passes every key up to the current one;
    // backward, every key down to it.
    const int32_t behind = direction > 0 ? kStrDynGreater : kStrDynLess;
    const int32_t ahead = direction > 0 ? kStrDynLess : kStrDynGreater;
    auto both = [&] { return !Empty(mainKey_) && !Empty(overlayKey_); };
    if (side_ == kMain) {
        // Going forward with main on "d" and overlay on "b", the overlay moves past "b" and "d",
        // say to "f", before main moves. Otherwise the step could fall back to a key already
        // passed.
        while (both() && (cmpMainOverlay_ == kStrDynEqual || cmpMainOverlay_ == behind)) {
            if (!Move(kOverlay, direction, data)) return false;
            Recompare(CStrDyn());
        }
        if (!Move(kMain, direction, data)) return false;
    } else if (side_ == kOverlay) {
        // The equal case also skips main's copy of the entry just shown from the overlay, which
        // would otherwise come up as the next entry.
        while (both() && (cmpMainOverlay_ == kStrDynEqual || cmpMainOverlay_ == ahead)) {
            if (!Move(kMain, direction, data)) return false;
            Recompare(CStrDyn());
        }
        if (!Move(kOverlay, direction, data)) return false;
    } else {
        return false;
    }
    Recompare(CStrDyn());
    if (Empty(mainKey_) && Empty(overlayKey_)) return false;
    if (Empty(mainKey_)) {
        side_ = kOverlay;
    } else if (Empty(overlayKey_)) {
        side_ = kMain;
    } else {
        // Forward, main on "e" and overlay on "f" gives main; backward, the greater key is the
        // nearer one. A tie falls to the overlay.
        side_ = cmpMainOverlay_ == ahead ? kMain : kOverlay;
    }
    return ReadCurrent(data);
}

bool T_INDEX_COMBO::ReadNext(CDictionaryData* data) {
    return Step(1, data);
}

bool T_INDEX_COMBO::ReadPrev(CDictionaryData* data) {
    return Step(-1, data);
}

bool T_INDEX_COMBO::ReadCurrent(CDictionaryData* data) {
    if (data == nullptr) return false;
    data->RemoveAllLines();
    T_INDEX* cursor = side_ == kMain ? mainCursor_ : side_ == kOverlay ? overlayCursor_ : nullptr;
    if (cursor == nullptr) return false;
    if (!cursor->ReadCurrent(data)) {
        TakeFrom(cursor);
        return false;
    }
    // The caller does not get to see the tombstone line. What remains is an empty data, which
    // ShowsDeleted recognizes.
    if (side_ == kOverlay) RemoveTombstoneLine(*data);
    return true;
}

// Reads the overlay's cursor directly, whichever side is current. A failed read answers false and
// leaves the status with that cursor.
bool T_INDEX_COMBO::OverlayEntryDeleted(CDictionaryData* data) {
    if (Empty(overlayKey_)) return false;
    if (!overlayCursor_->ReadCurrent(data)) return false;
    return RemoveTombstoneLine(*data) && data->GetLineCount() == 0;
}

// Walks the overlay alone to the nearest entry in the given direction that is not deleted, then
// seeks its key so that the combined cursor stands on it.
bool T_INDEX_COMBO::Editable(int direction, CDictionaryData* data) {
    if (data == nullptr) {
        status = kStatusNoData;
        return false;
    }
    if (!Resync(data)) return false;
    CStrDyn reference = overlayKey_;
    Recompare(reference);
    // On a main entry, the overlay's entry past it; on an overlay entry,
    // the overlay's next one.
    const int32_t past = direction > 0 ? kStrDynLess : kStrDynGreater;
    bool found = false;
    if (side_ == kMain) {
        for (;;) {
            // Forward with main on "d", an overlay on "b" moves over "b" and "d" and stops at "f",
            // the first key past main's.
            if (Empty(mainKey_) || Empty(overlayKey_) || cmpMainOverlay_ == past) {
                found = true;
                break;
            }
            if (!Move(kOverlay, direction, data) || Empty(overlayKey_)) break;
            Recompare(reference);
        }
    } else if (side_ == kOverlay) {
        found = Move(kOverlay, direction, data) && !Empty(overlayKey_);
    }
    // A deleted key is no entry to edit: the walk goes on past it.
    while (found && OverlayEntryDeleted(data)) {
        found = Move(kOverlay, direction, data) && !Empty(overlayKey_);
    }
    if (!found) return false;
    if (!Empty(overlayKey_)) {
        // The key is copied because the seek below overwrites overlayKey_.
        reference = overlayKey_;
    } else if (Empty(reference)) {
        // Reached only when the overlay had no current entry to begin with, since a walk that runs
        // out leaves found false.
        reference = "a";
    }
    if (!SeekExact(data, reference) || side_ != kOverlay) return false;
    return ReadCurrent(data);
}

bool T_INDEX_COMBO::NextEditableEntry(CDictionaryData* data) {
    return Editable(1, data);
}

bool T_INDEX_COMBO::PrevEditableEntry(CDictionaryData* data) {
    return Editable(-1, data);
}

// Answers 0 for main alone, 1 for the overlay alone and 2 for an overlay entry whose key main
// holds too. It uses the comparison left by the last seek or step.
int32_t T_INDEX_COMBO::GetOrigin() {
    if (side_ == kMain) return 0;
    return cmpMainOverlay_ == kStrDynEqual ? 2 : 1;
}

}  // namespace MTBase
