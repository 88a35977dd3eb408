/*
 * Keeps a set of strings in two linked forms: places_ fixes the order for text output, and index_
 * maps each key's bytes to its place for quick lookup. Add and Remove must change both together,
 * with free_ recording the gaps that Remove leaves for Add to fill.
 */
#include "mt/engine/dictionary/entries/abbreviation.h"

namespace MTBase {

namespace {

std::string Bytes(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

}  // namespace

CAbbreviation::CAbbreviation(int32_t language) : language_(language) {}

CAbbreviation::~CAbbreviation() = default;

bool CAbbreviation::Contains(const CStrDyn& key) const {
    return index_.find(Bytes(key)) != index_.end();
}

void CAbbreviation::Add(const CStrDyn& key) {
    if (key.GetLength() == 0 || Contains(key)) return;
    uint32_t place;
    if (free_.GetSize() != 0) {
        // Taking from the end reuses the latest gap first and avoids moving the other entries.
        place = free_.GetAt(free_.GetSize() - 1);
        free_.RemoveAt(free_.GetSize() - 1);
        if (!places_.SetAt(place, key)) return;
    } else {
        place = places_.GetSize();
        if (!places_.Add(key)) {
            state = places_.state;
            return;
        }
    }
    // Entered last, so a key whose text could not be stored is not reported as present.
    index_.emplace(Bytes(key), place);
}

bool CAbbreviation::Remove(const CStrDyn& key) {
    auto it = index_.find(Bytes(key));
    if (it == index_.end()) return false;
    // Copied out first, since erasing the entry invalidates the iterator.
    uint32_t place = it->second;
    index_.erase(it);
    // The place is blanked, not taken out: closing the gap would shift later keys and make their
    // numbers in index_ wrong.
    places_.SetAt(place, CStrDyn());
    if (!free_.Add(place)) state = free_.state;
    return true;
}

void CAbbreviation::Clear() {
    places_.RemoveAll();
    free_.RemoveAll();
    index_.clear();
}

void CAbbreviation::AddList(const CStrDyn& text) {
    const uint32_t length = text.GetLength();
    uint32_t pos = 0;
    while (pos < length) {
        uint32_t n;
        // n counts from pos. In "a.|b." the first piece has n = 2 and pos moves to 3; no bar
        // follows, so n = 5 - 3 = 2 takes the rest.
        if (!text.FindChar('|', n, MTBase::kStrDynExact, pos) || pos + n >= length) {
            n = length - pos;
        }
        CStrDyn piece = text.Mid(pos, n);
        piece.TrimTrailingChar(' ');
        piece.TrimLeadingChar(' ');
        Add(piece);
        pos += n + 1;
    }
}

CStrDyn CAbbreviation::ToText() const {
    CStrDyn text;
    for (uint32_t i = 0; i < places_.GetSize(); ++i) {
        if (i != 0) text.AppendChar('|');
        text.Append(places_.GetAt(i));
    }
    return text;
}

MTBase::CArrayDyn<CStrDyn> CAbbreviation::CopyList() const {
    MTBase::CArrayDyn<CStrDyn> list;
    for (uint32_t i = 0; i < places_.GetSize(); ++i) {
        if (places_.GetAt(i).GetLength() != 0) list.Add(places_.GetAt(i));
    }
    return list;
}

const CAbbreviation* CAbbreviation::GetSharedEmpty() {
    // Built on first use and never deleted, so the pointer stays valid until the process ends.
    static auto* empty = new CAbbreviation(999);
    return empty;
}

}  // namespace MTBase
