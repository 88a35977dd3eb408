/*
 * Converts between the lines of one dictionary entry and its stored record. Encode sizes the
 * record, reserves the buffer and writes key and lines into it; Decode reads the buffer back,
 * cleans the translations, drops removed lines and reorders the rest. Both take the layout from
 * the version text, so the version must be set first. Failures are reported through state.
 */
#include "mt/engine/dictionary/struct_big_synt_vantrel.h"

#include <string>
#include <string_view>
#include <utility>

#include "mt/libraries/objectstate/char_tables.h"
#include "mt/libraries/objectstate/str_dyn_lang.h"

using MTBase::CStrDyn;

namespace {

constexpr int32_t kGerman = 1002;
constexpr uint8_t kPlaceholderPartOfSpeech = 17;

// The cast to uint8_t keeps bytes above 0x7F from becoming negative indexes where char is signed.
char Upper(char c) {
    return static_cast<char>(MTBase::DynCharTables::UpperCaseTable[static_cast<uint8_t>(c)]);
}

// A character is lower case when the table changes it. Empty text gives false in both modes.
bool HasLowerCase(const std::string& text, bool everyCharacter) {
    size_t n = everyCharacter ? text.size() : std::min<size_t>(text.size(), 1);
    for (size_t i = 0; i < n; ++i) {
        if (Upper(text[i]) != text[i]) return true;
    }
    return false;
}

// The translation as the entry reads it: never empty, cut before a note.
void ReadTranslation(std::string* translation) {
    // The cut comes first, so a translation that is only a note is emptied and then becomes one
    // space.
    size_t bracket = translation->find('[');
    if (bracket != std::string::npos) translation->erase(bracket);
    if (translation->empty()) *translation = " ";
}

// Trailing spaces are ignored: "*   " matches and "**" does not. Text of spaces alone is kept.
bool IsRemovedLine(const std::string& translation) {
    size_t end = translation.find_last_not_of(' ');
    return end != std::string::npos && std::string_view(translation).substr(0, end + 1) == "*";
}

}  // namespace

CStructBigSyntVantrel::CStructBigSyntVantrel(int32_t sourceLanguage, int32_t targetLanguage)
    : sourceLanguage_(sourceLanguage), targetLanguage_(targetLanguage) {}

CStructBigSyntVantrel::~CStructBigSyntVantrel() = default;

uint8_t* CStructBigSyntVantrel::GetBuffer() {
    return buffer_;
}

// The cast is unchecked: content must point to a vector of EntryRecordLine, which is copied.
void CStructBigSyntVantrel::SetData(const void* content) {
    lines_ = *static_cast<const std::vector<EntryRecordLine>*>(content);
}

void CStructBigSyntVantrel::GetData(void* content) {
    *static_cast<std::vector<EntryRecordLine>*>(content) = lines_;
}

int32_t CStructBigSyntVantrel::GetLength() {
    return recordLength_;
}

void CStructBigSyntVantrel::Clear() {
    lines_.clear();
}

CStrDyn CStructBigSyntVantrel::GetKeyText() {
    // key_ counts only while there are no lines; otherwise the first headword decides the key.
    if (lines_.empty()) return key_;
    const std::string& headword = lines_[0].headword;
    MTBase::CStrDynLang key(sourceLanguage_,
                            CStrDyn(headword.data(), static_cast<uint32_t>(headword.size())));
    key.Fold();
    key.MakeUpper();
    return key;
}

void CStructBigSyntVantrel::SetKey(CStrDyn key) {
    key_ = std::move(key);
}

EntryLayout CStructBigSyntVantrel::Layout() const {
    return EntryLayoutForVersion(std::string_view(version_.GetText(), version_.GetLength()));
}

void CStructBigSyntVantrel::Encode() {
    const EntryLayout layout = Layout();
    const size_t size = EntryRecordLength(layout, lines_);
    // Size 0 means the layout cannot hold the lines; the upper bound keeps the cast below from
    // truncating.
    if (size == 0 || size > UINT32_MAX - 2) {
        state = kStatusTooManyLines;
        return;
    }
    ReserveBuffer(static_cast<uint32_t>(size));
    if (state == kStatusNoBuffer) return;
    CStrDyn key = GetKeyText();
    recordLength_ = static_cast<int32_t>(EncodeEntryRecord(
        layout, std::string_view(key.GetText(), key.GetLength()), lines_, buffer_));
}

bool CStructBigSyntVantrel::Decode() {
    // Cleared before decoding can fail, so a damaged record leaves no lines of an earlier entry.
    lines_.clear();
    std::string recordKey;
    std::vector<EntryRecordLine> stored;
    if (!DecodeEntryRecord(Layout(), buffer_, GetRecordBytes(), &recordKey, &stored)) {
        state = kStatusDamaged;
        return false;
    }
    if (stored.empty()) {
        EntryRecordLine placeholder;
        placeholder.headword = recordKey;
        placeholder.partOfSpeech = kPlaceholderPartOfSpeech;
        placeholder.translation = " ";
        lines_.push_back(std::move(placeholder));
        return true;
    }
    // Lower-case headwords first, each group in stored order.
    const bool german = sourceLanguage_ == kGerman;
    std::vector<EntryRecordLine> upper;
    for (auto& line : stored) {
        // Must run before the removal test: "* [gone]" becomes "* " and is then dropped.
        ReadTranslation(&line.translation);
        if (IsRemovedLine(line.translation)) continue;
        // German nouns are capitalised, so there "Bank" still belongs to the first group.
        if (HasLowerCase(line.headword, german)) {
            lines_.push_back(std::move(line));
        } else {
            upper.push_back(std::move(line));
        }
    }
    for (auto& line : upper) lines_.push_back(std::move(line));
    return true;
}
