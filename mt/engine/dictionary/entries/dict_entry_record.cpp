/*
 * Turns a dictionary entry into one line of key=value items, each closed by a TAB, and back. Parse
 * splits the text, lets FieldForKey map each key to a field and stores the value through Set,
 * which refuses text that would break the format. ToText writes the fields that are not empty
 * under their full names, so its output can be read by Parse.
 */
#include "mt/engine/dictionary/entries/dict_entry_record.h"

#include "mt/libraries/objectstate/dyn_trace.h"

namespace MTBase {
namespace {

constexpr char kTab = '\t';

// Indexed by EntryField, so the order here has to follow that enum.
const char* const kKeys[kEntryFieldCount] = {
    "word",      "headword", "translation", "partofspeech", "morphology", "comment", "domain",
    "attribute", "phrase",   "inclusion",   "user",         "date",       "gender"};

// The order in which ToText writes the fields.
const EntryField kWriteOrder[kEntryFieldCount] = {
    kEntryWord,       kEntryHeadword, kEntryPhrase,    kEntryTranslation, kEntryPartOfSpeech,
    kEntryMorphology, kEntryDomain,   kEntryAttribute, kEntryComment,     kEntryInclusion,
    kEntryUser,       kEntryDate,     kEntryGender};

bool StartsWith(const CStrDyn& key, const char* prefix) {
    return key.StartsWith(CStrDyn(prefix), kStrDynExact);
}

// "pos" beginning at the key's first or second character.
bool HoldsPos(const CStrDyn& key) {
    uint32_t pos = 0;
    return key.FindStr(CStrDyn("pos"), pos, kStrDynExact, 0, -1, true) && pos <= 1;
}

// The field a (stripped, lower-cased) key chooses; kEntryFieldCount for none.
EntryField FieldForKey(const CStrDyn& key) {
    if (key.EqualsText("word") || StartsWith(key, "w")) return kEntryWord;
    if (key.EqualsText("headword") || StartsWith(key, "h")) return kEntryHeadword;
    if (key.EqualsText("translation") || StartsWith(key, "t")) return kEntryTranslation;
    if (key.EqualsText("partofspeech") || HoldsPos(key)) return kEntryPartOfSpeech;
    if (key.EqualsText("morphology") || StartsWith(key, "m")) return kEntryMorphology;
    if (key.EqualsText("comment") || StartsWith(key, "c")) return kEntryComment;
    if (key.EqualsText("domain") || StartsWith(key, "do")) return kEntryDomain;
    if (key.EqualsText("attribute") || StartsWith(key, "a")) return kEntryAttribute;
    if (key.EqualsText("phrase") || StartsWith(key, "ph")) return kEntryPhrase;
    if (key.EqualsText("inclusion")) return kEntryInclusion;
    if (key.EqualsText("user")) return kEntryUser;
    if (key.EqualsText("date") || StartsWith(key, "da")) return kEntryDate;
    if (key.EqualsText("gender")) return kEntryGender;
    return kEntryFieldCount;
}

void ReportRefused(EntryField field) {
    CStrDyn message("CDictEntryRecord: the ");
    message.Append(CStrDyn(CDictEntryRecord::KeyOf(field)));
    message.Append(CStrDyn(" text holds a TAB, CR or LF and is refused"));
    DynTraceMessage(message.GetText());
}

}  // namespace

CDictEntryRecord CDictEntryRecord::ConstructFromText(const CStrDyn& text) {
    CDictEntryRecord record;
    record.Parse(text);
    return record;
}

const char* CDictEntryRecord::KeyOf(EntryField field) {
    return field < kEntryFieldCount ? kKeys[field] : "";
}

bool CDictEntryRecord::IsStorableText(const CStrDyn& text) {
    // A TAB inside a value would end its item early when the text is read back.
    return !text.ContainsChar(kTab) && !text.ContainsChar('\r') && !text.ContainsChar('\n');
}

CStrDyn CDictEntryRecord::Get(EntryField field) const {
    return field < kEntryFieldCount ? fields_[field] : CStrDyn();
}

bool CDictEntryRecord::Set(EntryField field, const CStrDyn& text) {
    if (field >= kEntryFieldCount) return false;
    // On refusal the field keeps its earlier value.
    if (!IsStorableText(text)) {
        ReportRefused(field);
        return false;
    }
    fields_[field] = text;
    return true;
}

void CDictEntryRecord::Parse(const CStrDyn& text) {
    // Cleared first, so a field the text does not mention ends up empty.
    for (CStrDyn& field : fields_) field.Release();
    const uint32_t length = text.GetLength();
    uint32_t start = 0;
    uint32_t offset = 0;
    // An item counts only when a TAB closes it; text after the last TAB is not read. For
    // "word=Haus", TAB, "pos=1", TAB, the first offset is 9 and start moves to 10.
    while (start < length && text.FindChar(kTab, offset, kStrDynExact, start)) {
        CStrDyn item = text.Mid(start, offset);
        start += offset + 1;
        uint32_t equals = 0;
        if (!item.FindChar('=', equals)) continue;
        CStrDyn key = item.Mid(0, equals).ToLower();
        key.TrimChar(' ');
        const EntryField field = FieldForKey(key);
        if (field == kEntryFieldCount) continue;
        // The split is at the first '=', so a value may contain more of them.
        CStrDyn value = item.Mid(equals + 1, item.GetLength());
        value.TrimChar(' ');
        // A repeated key overwrites the earlier value, unless the new one is refused.
        Set(field, value);
    }
}

CStrDyn CDictEntryRecord::ToText() const {
    CStrDyn text;
    for (EntryField field : kWriteOrder) {
        const CStrDyn& value = fields_[field];
        // Reading an absent item gives an empty field again, so nothing is lost by skipping it.
        // Blanks around a stored value, however, are written here and trimmed by Parse.
        if (value.GetLength() == 0) continue;
        text.Append(CStrDyn(kKeys[field]));
        text.AppendChar('=');
        text.Append(value);
        text.AppendChar(kTab);
    }
    return text;
}

}  // namespace MTBase
