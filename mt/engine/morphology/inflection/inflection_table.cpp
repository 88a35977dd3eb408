/*
 * Chooses inflection rows for a word and shares the loaded table between its users. A row fits
 * when its key, its gender letters and each of its word conditions agree; ListChoices collects the
 * fitting rows, while FindRowText goes by key and number alone. CInflectionTableRef owns the table
 * through a reference count and passes both lookups on to it.
 */
#include "mt/engine/morphology/inflection/inflection_table.h"

#include <new>
#include <string_view>

#include "mt/engine/morphology/tables/physical.h"

namespace MTBase {
namespace {

// A longer ending is never taken as equal, so "+" and "=" fail with it and "&" holds.
constexpr uint32_t kLongestEnding = 12;

std::string_view View(const CStrDyn& s) {
    return std::string_view(s.GetText(), s.GetLength());
}

// One condition field (marker included) against the word.
bool ConditionHolds(std::string_view word, std::string_view field) {
    // The field must not be empty; Matches checks that first. A "-" field meets none of the tests
    // below and holds.
    const char marker = field.front();
    const std::string_view x = field.substr(1);
    // "&S" also refuses words ending in s, ß (0xDF) or z, beyond the plain ending test further
    // down.
    if (marker == '&' && x == "S" && !word.empty()) {
        const char last = word.back();
        if (last == 's' || last == '\xDF' || last == 'z') return false;
    }
    if (marker == '^') {
        const size_t at = word.find(x);
        if (x.empty() || at == std::string_view::npos) return false;
        // The first occurrence must start at least three characters before the end: in "kasten",
        // "^a" (at 1) holds and "^e" (at 4) fails. Shorter words skip the test, since size() - 3
        // would wrap around.
        if (word.size() >= 3 && at > word.size() - 3) return false;
    }
    if (marker == '!' && word != x) return false;
    // Limits the length so that substr does not start outside a word shorter than the ending. An
    // empty ending equals the end of every word.
    const size_t n = x.size() < word.size() ? x.size() : word.size();
    const bool endsEqual = x.size() <= kLongestEnding && word.substr(word.size() - n) == x;
    if (endsEqual && marker == '&') return false;
    if (!endsEqual && (marker == '+' || marker == '=')) return false;
    return true;
}

}  // namespace

// The entry with the blank letter ends the loop in InflPatternLettersMatch and must stay last.
const InflPatternLetter InflPatternLetterTable[] = {
    {'M', 1, 0x800},      // Masculine
    {'F', 1, 0x1000},     // Feminine
    {'N', 1, 0x2000},     // Neuter
    {'Y', 1, 0x1000000},  // BothGenders
    {' ', 0, 0},
};

// A pattern without ":" sets no gender condition. Otherwise one letter whose bit is among the
// attributes is enough.
bool InflPatternLettersMatch(uint8_t key, const CDictAttrSet& attrs, const CStrDyn& pattern) {
    const std::string_view text = View(pattern);
    if (text.find(':') == std::string_view::npos) return true;
    for (const InflPatternLetter* l = InflPatternLetterTable; l->letter != ' '; ++l) {
        if (l->key != key || text.find(l->letter) == std::string_view::npos) continue;
        if (InflFeatureMapsEqual(attrs, CDictAttrSet::ConstructFromBits(l->mask))) return true;
    }
    return false;
}

// Splits the pattern at ":", "," and ";" and requires each marked field to hold. With "M:+er,&S",
// the part before ":" is left to the letter test, and "lehrer" passes both "+er" and "&S".
bool CInflectionTableRow::Matches(const CStrDyn& word, uint8_t wanted,
                                  const CDictAttrSet& attrs) const {
    if (key != wanted || !InflPatternLettersMatch(wanted, attrs, pattern)) return false;
    const std::string_view text = View(pattern);
    if (text.find_first_of("+^!&=") == std::string_view::npos) return true;
    const std::string_view w = View(word);
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of(":,;", start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view field = text.substr(start, end - start);
        const bool letterPart = end < text.size() && text[end] == ':';
        if (!letterPart && !field.empty() &&
            std::string_view("-+^=!&").find(field.front()) != std::string_view::npos &&
            !ConditionHolds(w, field)) {
            return false;
        }
        // When no separator is left, end is the text size, so this steps past it and ends the
        // loop.
        start = end + 1;
    }
    return true;
}

CStrDyn CInflectionTable::FindRowText(uint8_t key, int32_t number) const {
    // The loop keeps to both the row count and the rows stored, since the two can differ. The
    // first fitting row wins.
    const size_t count = rowCount > 0 ? static_cast<size_t>(rowCount) : 0;
    for (size_t i = 0; i < count && i < rows_.size(); ++i) {
        const CInflectionTableRow& row = rows_[i];
        if (row.key == key && row.number == static_cast<uint8_t>(number)) return row.text;
    }
    return CStrDyn();
}

// Adds to the list without clearing it, so the result also counts entries that were there before.
int32_t CInflectionTable::ListChoices(const CStrDyn& word, uint8_t key, const CDictAttrSet& attrs,
                                      CArrayDyn<CStrFlag>& list) const {
    const size_t count = rowCount > 0 ? static_cast<size_t>(rowCount) : 0;
    for (size_t i = 0; i < count && i < rows_.size(); ++i) {
        const CInflectionTableRow& row = rows_[i];
        if (row.Matches(word, key, attrs))
            list.Add(CStrFlag(row.text, static_cast<uint8_t>(row.number)));
    }
    return static_cast<int32_t>(list.GetSize());
}

void CInflectionTable::FreeRows() {
    rows_.clear();
    rows_.shrink_to_fit();
    rowCount = 0;
}

CInflectionTableRef::CInflectionTableRef(const CInflectionTableRef& other)
    : status(other.status), body_(other.body_) {
    if (body_ != nullptr) ++body_->refCount;
}

CInflectionTableRef& CInflectionTableRef::operator=(const CInflectionTableRef& other) {
    // With the same body on both sides the counting is skipped, so assigning a reference to itself
    // cannot release the table.
    if (body_ != other.body_) {
        if (other.body_ != nullptr) ++other.body_->refCount;
        Release();
        body_ = other.body_;
    }
    status = other.status;
    return *this;
}

// The last holder deletes the table. Clearing the pointer makes a second call do nothing.
void CInflectionTableRef::Release() {
    if (body_ != nullptr && --body_->refCount == 0) {
        body_->FreeRows();
        delete body_;
    }
    body_ = nullptr;
}

void CInflectionTableRef::Load(CPhysical* physical, int32_t language) {
    // The old table goes first, so a failed allocation leaves the reference without one and only
    // the status set.
    Release();
    body_ = new (std::nothrow) CInflectionTable(language);
    if (body_ == nullptr) {
        status = kObjectStateNoMemory;
        return;
    }
    // A module that cannot be read leaves the table without rows; that is
    // the resource manager's failure, not the table's.
    if (physical != nullptr) physical->ReadModule(*body_, language);
    body_->refCount = 1;
    // The status moves from the table to this reference and is cleared in the table.
    status = body_->status;
    body_->status = 0;
}

CStrDyn CInflectionTableRef::FindRowText(uint8_t key, int32_t number) const {
    return body_ != nullptr ? body_->FindRowText(key, number) : CStrDyn();
}

int32_t CInflectionTableRef::ListChoices(const CStrDyn& word, uint8_t key,
                                         const CDictAttrSet& attrs,
                                         CArrayDyn<CStrFlag>& list) const {
    // Without a table the list keeps its entries, and its present size is returned.
    return body_ != nullptr ? body_->ListChoices(word, key, attrs, list)
                            : static_cast<int32_t>(list.GetSize());
}

// Not symmetric: a may have more bits than b. 0x1800 against 0x800 is true, the reverse is false,
// and an empty b fits everything.
bool InflFeatureMapsEqual(const CDictAttrSet& a, const CDictAttrSet& b) {
    const uint32_t wanted = b.GetBits32();
    return (a.GetBits32() & wanted) == wanted;
}

}  // namespace MTBase
