/*
 * Reads numbered sections of texts from one file and caches each text it has fetched. Open has to
 * come first: it reads the section records, works out where each section ends and checks the text
 * offsets, so that GetText can compute positions without checking them again. GetText answers from
 * the cache if it can, else loads the section's offset index when another one is current and reads
 * the text. The file may be closed in between, since GetText reopens it by the stored name.
 */
#include "mt/libraries/objectstate/menu_text_file.h"

#include <algorithm>
#include <cstring>

#include "mt/libraries/objectstate/legacy_file/mt_file_functions.h"

namespace MTBase {
namespace {

constexpr uint32_t kRecordSize = 10;

uint16_t Le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// Reads exactly n bytes at pos; false when fewer come.
bool ReadAt(CFileBinary& file, uint32_t pos, void* buffer, uint32_t n) {
    file.Seek(static_cast<int32_t>(pos));
    uint32_t count = 0;
    file.ReadSome(buffer, n, &count);
    return file.GetError() == kMTFileErrorNone && count == n;
}

}  // namespace

CMenuTextFile::~CMenuTextFile() {
    Close();
}

bool CMenuTextFile::OpenFile() {
    CFileBinary* file = MTFileOpenRead(0, name_);
    if (file == nullptr && MTFileGetKindDir7().GetLength() > 0) file = MTFileOpenRead(7, name_);
    file_.reset(file);
    return file != nullptr;
}

bool CMenuTextFile::Open(const CStrDyn& name) {
    file_.reset();
    sections_.clear();
    offsetIndex_.clear();
    cacheKeys_.RemoveAll();
    cacheTexts_.RemoveAll();
    currentSection_ = 0;
    entries_ = 0;
    name_ = name;
    if (!OpenFile()) return false;

    const int32_t length = file_->GetLength();
    const uint32_t fileSize = length > 0 ? static_cast<uint32_t>(length) : 0;
    uint32_t pos = 0;
    for (;;) {
        uint8_t record[kRecordSize];
        if (!ReadAt(*file_, pos, record, kRecordSize)) return Fail();
        // The entry count comes from the first record alone and holds for all sections.
        if (pos == 0) entries_ = Le16(record + 6);
        pos += kRecordSize;
        // A zero number ends the records, so no stored section has number 0.
        if (record[1] == 0) break;
        sections_.push_back({record[1], Le16(record + 2), Le16(record + 8), 0});
    }

    std::vector<uint32_t> starts;
    for (const Section& section : sections_) starts.push_back(section.offset);
    std::sort(starts.begin(), starts.end());
    for (Section& section : sections_) {
        // A section ends at the next greater start, or at the end of the file. Starts 40, 40 and
        // 200 in a file of 500 bytes give the ends 200, 200 and 500.
        auto next = std::upper_bound(starts.begin(), starts.end(), section.offset);
        section.end = next == starts.end() ? fileSize : *next;
        // A section must start after the records and have room for its index of 2 bytes per entry.
        if (section.offset < pos || uint32_t{section.offset} + 2u * entries_ > section.end) {
            return Fail();
        }
    }
    if (!ValidateSections()) return Fail();
    offsetIndex_.assign(entries_, 0);
    return true;
}

bool CMenuTextFile::Fail() {
    file_.reset();
    sections_.clear();
    entries_ = 0;
    return false;
}

bool CMenuTextFile::ValidateSections() {
    for (const Section& section : sections_) {
        if (!LoadOffsetIndex(section)) return false;
        const uint32_t texts = section.offset + 2u * entries_;
        for (uint16_t offset : offsetIndex_) {
            if (texts + offset >= section.end) return false;
        }
    }
    // Zero matches no section, so the first GetText loads its index afresh.
    currentSection_ = 0;
    return true;
}

bool CMenuTextFile::LoadOffsetIndex(const Section& section) {
    std::vector<uint8_t> raw(2u * entries_);
    if (!raw.empty() && !ReadAt(*file_, section.offset, raw.data(), 2u * entries_)) return false;
    offsetIndex_.resize(entries_);
    for (uint32_t i = 0; i < entries_; ++i) offsetIndex_[i] = Le16(raw.data() + 2 * i);
    currentSection_ = static_cast<uint8_t>(section.number);
    return true;
}

// Searched from the back, so the later of two records with the same number wins.
const CMenuTextFile::Section* CMenuTextFile::FindSection(uint32_t s) const {
    for (auto it = sections_.rbegin(); it != sections_.rend(); ++it) {
        if (it->number == s) return &*it;
    }
    return nullptr;
}

bool CMenuTextFile::GetText(uint32_t i, uint32_t s, CStrDyn& out) {
    if (i >= entries_ || s > 0xFF) return false;
    // Unique per pair because i is below entries_: with 100 entries, i 5 and s 2 give 205.
    const uint32_t key = i + s * entries_;
    uint32_t low = 0;
    uint32_t high = cacheKeys_.GetSize();
    while (low < high) {
        const uint32_t mid = low + (high - low) / 2;
        if (cacheKeys_.GetAt(mid) < key) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    // low is the first key not below the wanted one, and so also the place to insert it on a miss.
    const bool cached = low < cacheKeys_.GetSize() && cacheKeys_.GetAt(low) == key;
    if (cached) {
        out = cacheTexts_.GetAt(low);
        return true;
    }

    if (!file_ && !OpenFile()) return false;
    const Section* section = FindSection(s);
    if (section == nullptr || section->offset == 0) return false;
    if (s != currentSection_ && !LoadOffsetIndex(*section)) return false;

    const uint32_t start = section->offset + 2u * entries_ + offsetIndex_[i];
    // Cannot wrap below zero, as ValidateSections has made sure that the start lies before the
    // section's end.
    const uint32_t n = std::min(kMenuTextMaxRead, section->end - start);
    char buffer[kMenuTextMaxRead];
    file_->Seek(static_cast<int32_t>(start));
    uint32_t count = 0;
    file_->ReadSome(buffer, n, &count);
    if (count == 0) return false;
    // The text stops at the first zero byte, or at the bytes read if there is none.
    const CStrDyn text(buffer, static_cast<uint32_t>(strnlen(buffer, count)));

    // Both arrays take the same index, which keeps keys sorted and texts paired with them.
    cacheKeys_.InsertAt(low, key);
    cacheTexts_.InsertAt(low, text);
    out = text;
    return true;
}

// Sections, index and cached texts stay, so GetText goes on working.
void CMenuTextFile::Close() {
    file_.reset();
}

CMenuTextFile& MenuTextFile() {
    static CMenuTextFile file;
    return file;
}

CStrDyn MenuTextLookup(uint32_t i, uint32_t s) {
    CStrDyn text;
    if (MenuTextFile().GetText(i, s, text)) return text;
    return CStrDyn("***");
}

}  // namespace MTBase
