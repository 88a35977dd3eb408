/*
 * Collects dictionary lines and inflected forms in memory and turns them into the bytes of two
 * index files. Text input is converted to Windows-1252 and parsed, then passes through AddLine and
 * AddForm, which hold the key and storage limits, so callers with ready-made items meet the same
 * checks. Both store under the folded key of the word in sorted maps, and Build encodes one record
 * per key in map order and hands the list to BuildIsamFile. A form source acts only on additions
 * made after it is set, so it has to be set first.
 */
#include "mt/engine/dictionary/isam/isam_dict_builder.h"

#include <charconv>
#include <vector>

#include "mt/engine/dictionary/attributes/part_of_speech.h"
#include "mt/engine/dictionary/entries/dict_entry_record.h"
#include "mt/engine/dictionary/entries/line_words.h"
#include "mt/engine/dictionary/isam/isam_file_writer.h"
#include "mt/engine/dictionary/isam/struct_sanitized_vantrel.h"
#include "mt/engine/dictionary/wordinfo/word_info.h"
#include "mt/libraries/mtbase/strings/code_page.h"
#include "mt/libraries/objectstate/dict_attr_list.h"

namespace MTBase {

namespace {

// The same limit BuildIsamFile puts on keys; checking it on each addition ties the message to the
// line that caused it.
constexpr size_t kMaxKey = 40;
constexpr size_t kMaxText = 255;

std::string Bytes(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

CStrDyn Text(const std::string& s) {
    return CStrDyn(s.data(), static_cast<uint32_t>(s.size()));
}

// Accepts a whole decimal number with spaces around it: "12x", a sign or an empty text fails. A
// number above max fails too but has already been written, so "300" with max 255 returns false and
// leaves 300 in *out. Callers must not use *out after a failure.
bool Number(std::string_view text, uint32_t max, uint32_t* out) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size() && *out <= max;
}

// The blank test comes first because it is also true for an empty line, on which front() must not
// be called. "#" counts only as the very first byte, not after spaces.
bool Skipped(std::string_view line) {
    return line.find_first_not_of(" \t\r") == std::string_view::npos || line.front() == '#';
}

}  // namespace

// Decodes sequences of one to three bytes, then maps each code point to its code page byte. For E2
// 82 AC the lead byte gives 2, the next 0x82 and the last 0x20AC, the euro sign, stored as 0x80.
// On failure out keeps the part converted so far.
bool Utf8ToWindows1252(std::string_view utf8, std::string* out) {
    out->clear();
    for (size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<uint8_t>(utf8[i]);
        uint32_t cp;
        size_t n;
        if (b < 0x80) {
            cp = b;
            n = 1;
        } else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1F;
            n = 2;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0F;
            n = 3;
        } else {
            // Stray continuation bytes and the lead bytes of four-byte sequences end here. The
            // latter encode characters above U+FFFF, so the cast to char16_t below never cuts a
            // code point.
            return false;
        }
        if (i + n > utf8.size()) return false;
        for (size_t k = 1; k < n; ++k) {
            const auto c = static_cast<uint8_t>(utf8[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Refuses overlong encodings and surrogates. C0 80, for example, decodes to 0, which a
        // single byte has to encode.
        if ((n == 2 && cp < 0x80) || (n == 3 && (cp < 0x800 || (cp >= 0xD800 && cp < 0xE000)))) {
            return false;
        }
        uint8_t byte;
        if (!MTBase::MTUnicodeToAnsi(static_cast<char16_t>(cp), &byte)) return false;
        out->push_back(static_cast<char>(byte));
        i += n;
    }
    return true;
}

bool CIsamDictBuilder::AddEntryText(std::string_view utf8Line, std::string* error) {
    if (Skipped(utf8Line)) return true;
    std::string text;
    if (!Utf8ToWindows1252(utf8Line, &text)) {
        *error = "not UTF-8, or a character outside Windows-1252";
        return false;
    }
    const auto record = MTBase::CDictEntryRecord::ConstructFromText(Text(text + "\t"));
    CStrDyn headword = record.Get(MTBase::kEntryWord);
    // The second field serves only when the first is empty.
    if (headword.GetLength() == 0) headword = record.Get(MTBase::kEntryHeadword);
    const CStrDyn posText = record.Get(MTBase::kEntryPartOfSpeech);
    uint32_t pos = MTBase::FindPartOfSpeechByName(posText);
    // A name is tried before a number. The reset to 0 matters because Number leaves an
    // out-of-range value behind: "25" would otherwise stay as 25 and pass the check for 0 below.
    if (pos == 0 && !Number(Bytes(posText), 21, &pos)) pos = 0;
    uint32_t code = 0;
    const CStrDyn codeText = record.Get(MTBase::kEntryMorphology);
    if (codeText.GetLength() != 0 && !Number(Bytes(codeText), 255, &code)) {
        *error = "morphology code \"" + Bytes(codeText) + "\" is not a number 0-255";
        return false;
    }
    if (headword.GetLength() == 0 || pos == 0) {
        *error = "an entry needs a word and a part of speech";
        return false;
    }
    std::string attributes = Bytes(record.Get(MTBase::kEntryAttribute));
    const std::string gender = Bytes(record.Get(MTBase::kEntryGender));
    // The separator is added only when there are attributes already, so "a" with gender "b" gives
    // "a+b", while a gender alone gives "b".
    if (!gender.empty()) attributes += (attributes.empty() ? "" : "+") + gender;
    MTBase::CDictLineFull line(headword, static_cast<uint8_t>(pos), static_cast<uint8_t>(code),
                               MTBase::CInflectionMap(), MTBase::CDictAttrSet(),
                               record.Get(MTBase::kEntryTranslation),
                               record.Get(MTBase::kEntryComment), record.Get(MTBase::kEntryPhrase));
    line.RefAttrNames() = MTBase::CDictAttrList::ConstructFromText(Text(attributes));
    return AddLine(line, error);
}

// Checks the key and all text sizes before storing anything. Generated forms are added before the
// entry, so a form that is refused keeps the line out of entries_.
bool CIsamDictBuilder::AddLine(const MTBase::CDictLineFull& line, std::string* error) {
    const std::string key = Bytes(DictionaryKey(options_.sourceLanguage, line.GetHeadword()));
    if (key.empty() || key.size() > kMaxKey) {
        *error = "key \"" + key + "\" is empty or over 40 bytes";
        return false;
    }
    for (const CStrDyn& text :
         {line.GetHeadword(), line.GetTranslation(), line.GetComment(), line.GetPhrase()}) {
        if (text.GetLength() > kMaxText) {
            *error = "a text of \"" + key + "\" is over 255 bytes";
            return false;
        }
    }
    if (line.GetAttrNames().ToText().GetLength() > kEntryMaxAttrText) {
        *error = "the attributes of \"" + key + "\" are over 65535 bytes";
        return false;
    }
    if (!AddGeneratedForms(line, error)) return false;
    auto [it, fresh] = entries_.try_emplace(key);
    // Only a new key gets a fresh data object with the language pair. Assigning it for a known key
    // would drop the lines collected so far.
    if (fresh) {
        it->second =
            MTBase::CDictionaryDataFull(1, options_.sourceLanguage, options_.targetLanguage);
    }
    it->second.AddLine(line);
    // The key is known to be non-empty here, so back() is valid. The set takes each abbreviation
    // once, however many lines share the key.
    if (key.back() == '.') abbreviations_.insert(key);
    return true;
}

bool CIsamDictBuilder::AddGeneratedForms(const MTBase::CDictLine& line, std::string* error) {
    const uint8_t code = line.GetMorphCode();
    if (formSource_ == nullptr || code == 0 || code == 255) return true;
    std::vector<CInflectedFormSource::Form> forms;
    if (!formSource_->FormsOf(line, forms, error)) return false;
    const CStrDyn base = DictionaryKey(options_.sourceLanguage, line.GetHeadword());
    for (const auto& form : forms) {
        // A form that folds to the same key as its headword needs no item, since a lookup of that
        // key already finds the entry itself. A plural written like its singular is such a case.
        if (DictionaryKey(options_.sourceLanguage, form.text).Compare(base, kStrDynExact) ==
            kStrDynEqual) {
            continue;
        }
        MTBase::CInflForm item;
        item.code1 = form.category;
        item.code2 = form.column;
        item.form = base;
        if (!AddForm(form.text, item, error)) return false;
    }
    return true;
}

bool CIsamDictBuilder::AddFormText(std::string_view utf8Line, std::string* error) {
    if (Skipped(utf8Line)) return true;
    std::string text;
    if (!Utf8ToWindows1252(utf8Line, &text)) {
        *error = "not UTF-8, or a character outside Windows-1252";
        return false;
    }
    // Number trims only spaces, so a carriage return left from a CRLF line end would make the last
    // field fail.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    std::vector<std::string> fields;
    size_t start = 0;
    // Empty fields are kept, so the field count is the number of TABs plus one and "went\tgo\t1"
    // yields three fields.
    for (size_t tab; (tab = text.find('\t', start)) != std::string::npos; start = tab + 1) {
        fields.push_back(text.substr(start, tab - start));
    }
    fields.push_back(text.substr(start));
    uint32_t category = 0;
    uint32_t column = 0;
    // The count is tested first, which makes the indexing valid. The limit of 255 only ensures
    // that the values fit the uint8_t codes; the narrower storable ranges are enforced in AddForm.
    if (fields.size() != 4 || fields[0].empty() || fields[1].empty() ||
        !Number(fields[2], 255, &category) || !Number(fields[3], 255, &column)) {
        *error = "a form line is: form, base form, category, column, separated by TABs";
        return false;
    }
    MTBase::CInflForm item;
    item.code1 = static_cast<uint8_t>(category);
    item.code2 = static_cast<uint8_t>(column);
    item.form = DictionaryKey(options_.sourceLanguage, Text(fields[1]));
    if (formSource_ != nullptr) {
        const auto entry = entries_.find(Bytes(item.form));
        bool known = false;
        // The end test comes before each use of the iterator, so an unknown base form skips the
        // loop and leaves known false. One accepting line is enough.
        for (uint32_t i = 0; entry != entries_.end() && i < entry->second.GetLineCount() && !known;
             ++i) {
            known = formSource_->IsFormOf(entry->second.GetLineRef(i), Text(fields[0]), item.code1,
                                          item.code2);
        }
        if (!known) {
            *error = "\"" + fields[0] + "\" is not the form " + fields[2] + "." + fields[3] +
                     " of an entry \"" + fields[1] + "\" by the morphology table";
            return false;
        }
    }
    return AddForm(Text(fields[0]), item, error);
}

bool CIsamDictBuilder::AddForm(const CStrDyn& form, const MTBase::CInflForm& item,
                               std::string* error) {
    const CStrDyn key = DictionaryKey(options_.sourceLanguage, form);
    if (key.GetLength() == 0 || key.GetLength() > kMaxKey) {
        *error = "form key \"" + Bytes(key) + "\" is empty or over 40 bytes";
        return false;
    }
    // Has to run before forms_ is indexed, because indexing creates the list. As it stands, each
    // list in forms_ has at least one item, and Build can take a non-empty map as something to
    // write.
    if (!CStructInflections::IsStorable(item, key)) {
        *error = "the form \"" + Bytes(key) + "\" of \"" + Bytes(item.form) +
                 "\" cannot be stored: category 0-31, column 0-7, not both 0, and the base form "
                 "only in ASCII letters after what it shares with the form";
        return false;
    }
    // Each item once; the items of one base form stay together, in the
    // order they came.
    auto& list = forms_[Bytes(key)];
    // Starts at the end and moves to just after the last item with the same base form. With DOG,
    // CAT stored, another DOG item goes to index 1, giving DOG, DOG, CAT.
    uint32_t insertAt = list.GetSize();
    for (uint32_t i = 0; i < list.GetSize(); ++i) {
        const MTBase::CInflForm& old = list.GetAt(i);
        if (old.form.Compare(item.form, kStrDynExact) != kStrDynEqual) continue;
        if (old.code1 == item.code1 && old.code2 == item.code2) return true;
        insertAt = i + 1;
    }
    list.InsertAt(insertAt, item);
    return true;
}

// Both results are built in local strings and moved out at the end, so a failure leaves the
// caller's strings untouched. Without entries it fails even if forms were added, as BuildIsamFile
// refuses an empty record list.
bool CIsamDictBuilder::Build(std::string* dictionary, std::string* inflections,
                             std::string* error) const {
    IsamFileSpec spec;
    spec.version = options_.version;
    spec.description = options_.description;
    spec.fanOut = options_.fanOut;
    for (const auto& key : abbreviations_) spec.abbreviations += key + "|";
    std::vector<IsamFileRecord> records;
    CStructSanitizedVantrel codec(options_.sourceLanguage, options_.targetLanguage);
    // The codec and the file spec must get the same version text, since BuildIsamFile derives the
    // form of the record length from it.
    codec.SetVersion(Text(options_.version));
    // The map's ascending key order is what BuildIsamFile requires, so no sorting is needed.
    for (const auto& [key, entry] : entries_) {
        codec.SetData(&entry);
        codec.Encode();
        if (codec.state != 0) {
            *error = "the entry \"" + key + "\" is too large for its record";
            return false;
        }
        records.push_back(
            {key, std::string(reinterpret_cast<char*>(codec.GetBuffer()), codec.GetLength())});
    }
    std::string dictionaryBytes;
    if (!BuildIsamFile(spec, records, &dictionaryBytes, error)) return false;
    std::string inflectionBytes;
    if (!forms_.empty()) {
        records.clear();
        CStructInflections forms;
        for (const auto& [key, list] : forms_) {
            forms.SetKeyAndForms(Text(key), list);
            forms.Encode();
            records.push_back(
                {key, std::string(reinterpret_cast<char*>(forms.GetBuffer()), forms.GetLength())});
        }
        // The spec is reused with its version and description. The fan-out option applies to the
        // dictionary file only; 0 lets the writer pick one that suits the number of form keys.
        spec.dictionaryLayout = false;
        spec.abbreviations.clear();
        spec.fanOut = 0;
        if (!BuildIsamFile(spec, records, &inflectionBytes, error)) return false;
    }
    *dictionary = std::move(dictionaryBytes);
    *inflections = std::move(inflectionBytes);
    return true;
}

}  // namespace MTBase
