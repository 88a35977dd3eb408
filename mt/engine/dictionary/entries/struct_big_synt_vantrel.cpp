/*
 * Converts between an entry held as dictionary lines and the byte record in the buffer. Encode
 * turns each line of entry_ into an EntryRecordLine and has them written in one go; Decode reads
 * such lines back, drops and reorders some, and replaces entry_ with the result. Both take the
 * layout from version_, so the version must be set before either runs. Failures are reported
 * through state.
 */
#include "mt/engine/dictionary/entries/struct_big_synt_vantrel.h"

#include <bit>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "mt/engine/dictionary/attributes/attr_names.h"
#include "mt/engine/dictionary/attributes/dict_attr_set.h"
#include "mt/engine/dictionary/attributes/inflection_map.h"
#include "mt/engine/dictionary/wordinfo/word_info.h"
#include "mt/libraries/objectstate/char_tables.h"
#include "mt/libraries/objectstate/dict_attr_list.h"
#include "mt/libraries/objectstate/language_codes.h"

namespace MTBase {

namespace {

constexpr uint8_t kPlaceholderPartOfSpeech = 17;

std::string Bytes(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

CStrDyn Text(const std::string& s) {
    return CStrDyn(s.data(), static_cast<uint32_t>(s.size()));
}

// The cast to uint8_t comes first because a plain char may be signed, and a byte above 127 would
// then index before the table.
char Upper(char c) {
    return static_cast<char>(MTBase::DynCharTables::UpperCaseTable[static_cast<uint8_t>(c)]);
}

// Only blanks at the end are ignored: "*  " counts as removed, while " *" and "**" do not. A text
// of nothing but blanks does not count either.
bool IsRemovedLine(const std::string& translation) {
    size_t end = translation.find_last_not_of(' ');
    return end != std::string::npos && std::string_view(translation).substr(0, end + 1) == "*";
}

}  // namespace

bool HasLowerCaseInitial(const std::string& text, bool everyCharacter) {
    // An empty text gives n = 0 and so false, which puts an empty headword in the later group.
    // "Bank" is false when only the first character is tested and true when all are, because of
    // its "a".
    size_t n = everyCharacter ? text.size() : std::min<size_t>(text.size(), 1);
    for (size_t i = 0; i < n; ++i) {
        if (Upper(text[i]) != text[i]) return true;
    }
    return false;
}

void ReadStoredTranslation(std::string* translation) {
    if (translation->empty()) translation->assign(1, ' ');
    // The erasure runs to the end of the text, so whatever follows a closing bracket goes too,
    // while the blank before the note stays: "house [note]" becomes "house ".
    size_t bracket = translation->find('[');
    if (bracket != std::string::npos) translation->erase(bracket);
}

EntryRecordLine ToRecordLine(const MTBase::CDictLine& line) {
    EntryRecordLine out;
    out.headword = Bytes(line.GetHeadword());
    out.partOfSpeech = line.GetPartOfSpeech();
    out.morphCode = line.GetMorphCode();
    out.translation = Bytes(line.GetTranslation());
    out.lineByte = line.GetLineCode();
    out.attrText = Bytes(line.GetAttrNames().ToText());
    out.comment = Bytes(line.GetComment());
    out.phrase = Bytes(line.GetPhrase());
    out.inclusion = line.GetInclusion();
    out.char2 = line.GetSecondMark();
    out.user = Bytes(line.GetUser());
    out.date = static_cast<uint32_t>(line.GetDate());
    return out;
}

MTBase::CDictLineFull FromRecordLine(const EntryRecordLine& in) {
    MTBase::CDictAttrList names = MTBase::CDictAttrList::ConstructFromText(Text(in.attrText));
    uint32_t bits = 0;
    for (uint32_t i = 0; i < names.GetSize(); ++i) {
        const CStrDyn& name = names.GetAt(i).name;
        if (name.GetLength() == 0) continue;
        uint32_t mask = MTBase::FindAttrMaskByName(name, in.partOfSpeech);
        // A mask with several bits sets only its lowest one: 12 gives bit 2, value 4. Zero must be
        // kept out, since its trailing zero count is 32 and a shift by 32 is undefined.
        if (mask != 0) bits |= uint32_t{1} << std::countr_zero(mask);
    }
    MTBase::CDictLineFull line(Text(in.headword), in.partOfSpeech, in.morphCode,
                               MTBase::CInflectionMap(),
                               MTBase::CDictAttrSet::ConstructFromBits(bits), Text(in.translation),
                               Text(in.comment), Text(in.phrase));
    // The full name list is kept beside the bits, so a name that yields no bit is still there when
    // the line is encoded again.
    line.RefAttrNames() = names;
    line.SetLineCode(in.lineByte);
    line.SetInclusion(in.inclusion);
    line.SetSecondMark(in.char2);
    line.SetUser(Text(in.user));
    line.SetDate(static_cast<int32_t>(in.date));
    return line;
}

CStructBigSyntVantrel::CStructBigSyntVantrel(int32_t sourceLanguage, int32_t targetLanguage)
    : sourceLanguage_(sourceLanguage),
      targetLanguage_(targetLanguage),
      entry_(1, sourceLanguage, targetLanguage) {}

CStructBigSyntVantrel::~CStructBigSyntVantrel() = default;

uint8_t* CStructBigSyntVantrel::GetBuffer() {
    return buffer_;
}

void CStructBigSyntVantrel::SetData(const void* content) {
    // The type is lost in the void pointer, so the caller must pass the address of a
    // CDictionaryDataFull; the same holds for GetData.
    entry_ = *static_cast<const MTBase::CDictionaryDataFull*>(content);
}

void CStructBigSyntVantrel::GetData(void* content) {
    *static_cast<MTBase::CDictionaryDataFull*>(content) = entry_;
}

int32_t CStructBigSyntVantrel::GetLength() {
    return recordLength_;
}

void CStructBigSyntVantrel::Clear() {
    // The key from SetKey and the version stay, so GetKeyText answers with that key from here on.
    entry_.RemoveAllLines();
}

CStrDyn CStructBigSyntVantrel::GetKeyText() {
    if (entry_.GetLineCount() == 0) return key_;
    return entry_.GetFirstHeadwordKey();
}

void CStructBigSyntVantrel::SetKey(CStrDyn key) {
    key_ = std::move(key);
}

EntryLayout CStructBigSyntVantrel::Layout() const {
    return EntryLayoutForVersion(std::string_view(version_.GetText(), version_.GetLength()));
}

void CStructBigSyntVantrel::Encode() {
    std::vector<EntryRecordLine> lines;
    for (uint32_t i = 0; i < entry_.GetLineCount(); ++i) {
        lines.push_back(ToRecordLine(entry_.GetLineRef(i)));
    }
    // All lines are tested before the buffer is reserved, so a refusal leaves the buffer and
    // recordLength_ as they were.
    for (const EntryRecordLine& line : lines) {
        if (line.attrText.size() > kEntryMaxAttrText) {
            state = kStatusAttrTextTooLong;
            return;
        }
    }
    const EntryLayout layout = Layout();
    const size_t size = EntryRecordLength(layout, lines);
    // A size of 0 means that the layout cannot hold these lines. The upper bound keeps the cast to
    // uint32_t below from cutting the size.
    if (size == 0 || size > UINT32_MAX - 2) {
        state = kStatusTooManyLines;
        return;
    }
    ReserveBuffer(static_cast<uint32_t>(size));
    if (state == kStatusNoBuffer) return;
    // The key needs a named local, because the string_view passed below only points at its bytes.
    CStrDyn key = GetKeyText();
    recordLength_ = static_cast<int32_t>(EncodeEntryRecord(
        layout, std::string_view(key.GetText(), key.GetLength()), lines, buffer_));
}

bool CStructBigSyntVantrel::Decode() {
    // Emptied before anything is read, so that a damaged record leaves no lines of the previous
    // one.
    entry_.RemoveAllLines();
    std::string recordKey;
    std::vector<EntryRecordLine> stored;
    if (!DecodeEntryRecord(Layout(), buffer_, GetRecordBytes(), &recordKey, &stored)) {
        state = kStatusDamaged;
        return false;
    }
    MTBase::CDictionaryDataFull entry(1, sourceLanguage_, targetLanguage_);
    // This looks at the lines as stored. A record whose lines are all dropped further down gives
    // an entry with no lines, not this placeholder.
    if (stored.empty()) {
        entry.AddLine(MTBase::CDictLineFull(Text(recordKey), kPlaceholderPartOfSpeech, 0,
                                            MTBase::CInflectionMap(), MTBase::CDictAttrSet(), " ",
                                            CStrDyn(), CStrDyn()));
        entry_ = entry;
        return true;
    }
    // Lower-case headwords first, each group in stored order.
    const bool german = sourceLanguage_ == kGerman;
    // These pointers lead into stored, which must not grow or shrink until the second loop is
    // done; the first loop only edits its lines in place.
    std::vector<const EntryRecordLine*> upper;
    for (auto& line : stored) {
        // The cut must come before the test for a removed line: "* [gone]" becomes "* " and is
        // then dropped.
        ReadStoredTranslation(&line.translation);
        if (IsRemovedLine(line.translation)) continue;
        if (HasLowerCaseInitial(line.headword, german)) {
            entry.AddLine(FromRecordLine(line));
        } else {
            upper.push_back(&line);
        }
    }
    for (const EntryRecordLine* line : upper) entry.AddLine(FromRecordLine(*line));
    entry_ = entry;
    return true;
}

}  // namespace MTBase
