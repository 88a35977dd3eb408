/*
 * Parses an inflection definition file into three flat row tables and answers queries by scanning
 * them. The constructor does the whole read, and a state that deepens from part of speech to
 * inflection to form decides which keywords a line may start with. The current inflection and form
 * are held as open rows until a later keyword closes them, while attribute rows are stored at
 * once. Part of speech, inflection number and form number tie the rows together. Queries and form
 * application test the status first, so tables partly filled before an error stay hidden.
 */
#include "mt/engine/rules/symbols/inflection_def.h"

#include <functional>
#include <memory>
#include <string>

#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/dictionary/attributes/name_table_texts.h"
#include "mt/engine/dictionary/units/translation_slot.h"
#include "mt/engine/dictionary/wordinfo/word_info.h"
#include "mt/engine/rules/symbols/inflection_def_helpers.h"
#include "mt/engine/rules/symbols/rule_keyword_table.h"
#include "mt/engine/rules/symbols/rule_symbol_table.h"
#include "mt/libraries/objectstate/legacy_file/mt_file_functions.h"

namespace MTBase {
namespace {

constexpr int32_t kPartOfSpeechCount = 21;
constexpr int32_t kLastAttribute = 80;

std::string Trim(const std::string& s) {
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The part of speech 0-20 with that English name; -1 when none has it.
int32_t FindPartOfSpeech(const CStrDyn& name) {
    for (int32_t pos = 0; pos < kPartOfSpeechCount; ++pos) {
        // The name must match in exact case, unlike the keywords: "pofs Verb" works, "POFS verb"
        // does not.
        if (GetPartOfSpeechEnglishName(static_cast<uint32_t>(pos)).Compare(name, kStrDynExact) ==
            kStrDynEqual) {
            return pos;
        }
    }
    return -1;
}

CStrDyn Text(const std::string& s) {
    return CStrDyn(s.c_str(), static_cast<uint32_t>(s.size()));
}

constexpr int32_t kAnyInflection = -1;

// Counts the rows of the language and part of speech (and of `inflection`
// unless it is kAnyInflection); `name` gets the name of the n-th of them.
int32_t MatchRows(const CArrayDyn<CInflectionDef::NamedRow>& rows, int32_t language, uint8_t pos,
                  int32_t inflection, int32_t n, CStrDyn* name) {
    int32_t count = 0;
    for (uint32_t i = 0; i < rows.GetSize(); ++i) {
        const CInflectionDef::NamedRow& row = rows.GetAt(i);
        if (row.language != language || row.partOfSpeech != pos) continue;
        if (inflection != kAnyInflection && row.inflection != inflection) continue;
        // The test uses the index of this match, before the count is raised. With n at -1 it does
        // not hold for any row, which lets the counting callers pass a null name.
        if (count++ == n) *name = row.name;
    }
    return count;
}

// The reading state: what the last keyword opened.
enum State { kExpectPos = 1, kInPos = 2, kInInflection = 3, kInForm = 4 };

}  // namespace

CInflectionDef::CInflectionDef(int32_t language, uint32_t interfaceLanguage,
                               const CStrDyn& fileName)
    : language_(language), interfaceLanguage_(interfaceLanguage) {
    Read(fileName);
}

void CInflectionDef::Read(const CStrDyn& fileName) {
    // Has to come before the first ATTR line, whose name is looked up in the rule symbol table.
    InitRuleKeywordTable();
    std::unique_ptr<CFileAscii> file(MTFileOpenAsciiRead(0, fileName, 'b'));
    if (file == nullptr) file.reset(MTFileOpenAsciiRead(7, fileName, 'b'));
    if (file == nullptr) {
        status_ = kInflectionDefMalformed;
        return;
    }
    if (file->GetError() != kMTFileErrorNone) {
        status_ = file->GetError();
        return;
    }
    const CStrDyn code = LanguageIdToSectionCode(static_cast<int32_t>(interfaceLanguage_));
    const std::string tag = "[" + std::string(code.GetText(), code.GetLength()) + "]";
    // The states are numbered by depth, so a test such as state >= kInPos accepts a keyword at its
    // own level and from deeper ones.
    int state = kExpectPos;
    NamedRow inflection;
    NamedRow form;
    const auto closeForm = [&] {
        if (state != kInForm) return;
        forms_.Add(form);
        // One counter does two jobs: it numbers the next form, and once the last form is closed it
        // is the inflection's form count.
        ++inflection.number;
    };
    // Leaves state alone, so a caller must set a new state or stop reading; a second call in the
    // same state would store the rows again.
    const auto closeInflection = [&] {
        closeForm();
        if (state >= kInInflection) inflections_.Add(inflection);
    };
    const auto fail = [&] { status_ = kInflectionDefMalformed; };

    CStrDyn text;
    for (bool done = false; !done;) {
        file->ReadLine(text);
        // Taken after the read and acted on only once the line is handled, so a last line without
        // a line break still counts.
        const bool atEnd = file->IsAtEnd();
        std::string line(text.GetText(), text.GetLength());
        ReleaseReaderText(text);
        // Has to go before Trim, which takes off blanks only and would stop at the carriage
        // return.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        line = Trim(line);
        if (line.find('[') != std::string::npos && line.find(']') != std::string::npos) {
            const size_t at = line.find(tag);
            // A line tagged only for another language becomes empty and is skipped below. With the
            // tag [FREN], "FORM [FREN]Passe[FREN]" becomes "FORM Passe", the search resuming where
            // the last tag was cut out.
            if (at == std::string::npos) line.clear();
            for (size_t p = at; p != std::string::npos; p = line.find(tag, p))
                line.erase(p, tag.size());
        }
        CStrDyn rest = Text(line);
        if (line.empty() || line.rfind("//", 0) == 0 || line.rfind("LANGUAGE", 0) == 0) {
            done = atEnd;
        } else if (StripKeywordPrefix("END", rest)) {
            closeInflection();
            done = true;
        } else if (StripKeywordPrefix("POFS", rest)) {
            const int32_t pos = FindPartOfSpeech(rest);
            closeInflection();
            if (pos < 0) {
                fail();
                return;
            }
            // Starting at -1 makes the first INFLECTION line after this one come out as number 0.
            inflection = NamedRow{language_, static_cast<uint8_t>(pos), -1, 0, CStrDyn()};
            state = kInPos;
        } else if (state >= kInPos && StripKeywordPrefix("INFLECTION", rest)) {
            // The old row must be stored before it is overwritten, as the new one takes its part
            // of speech and the next number from it.
            closeInflection();
            inflection =
                NamedRow{language_, inflection.partOfSpeech, inflection.inflection + 1, 0, rest};
            state = kInInflection;
        } else if (state >= kInInflection && StripKeywordPrefix("FORM", rest)) {
            // Closing first raises inflection.number, which the new form then takes: the second
            // form gets 1.
            closeForm();
            form = NamedRow{language_, inflection.partOfSpeech, inflection.inflection,
                            inflection.number, rest};
            state = kInForm;
        } else if (state == kInForm && StripKeywordPrefix("ATTR", rest)) {
            const std::string attr(rest.GetText(), rest.GetLength());
            const size_t comma = attr.find(',');
            const CStrDyn name = Text(Trim(attr.substr(0, comma)));
            // Without a comma, substr took the whole rest as the name, and this test rejects the
            // line. Only the first comma splits; a later one stays in the value name.
            if (comma == std::string::npos ||
                RuleSymbolTable().LookupToken(name) != RuleToken::AttributeName) {
                fail();
                return;
            }
            attributes_.Add(AttributeRow{
                language_, form.partOfSpeech, form.inflection, form.number,
                RuleSymbolTable().Intern(name).GetNumber(),
                RuleSymbolTable().Intern(Text(Trim(attr.substr(comma + 1)))).GetValue()});
        } else {
            fail();
            return;
        }
        if (atEnd) done = true;
    }
}

int32_t CInflectionDef::CountInflections(uint8_t partOfSpeech) const {
    return status_ != 0
               ? 0
               : MatchRows(inflections_, language_, partOfSpeech, kAnyInflection, -1, nullptr);
}

CStrDyn CInflectionDef::GetAttributeName(uint8_t partOfSpeech, int32_t n) const {
    CStrDyn name;
    if (status_ == 0) MatchRows(inflections_, language_, partOfSpeech, kAnyInflection, n, &name);
    return name;
}

int32_t CInflectionDef::CountValues(uint8_t partOfSpeech, int32_t inflection) const {
    return status_ != 0 ? 0 : MatchRows(forms_, language_, partOfSpeech, inflection, -1, nullptr);
}

CStrDyn CInflectionDef::GetValueName(uint8_t partOfSpeech, int32_t inflection, int32_t n) const {
    CStrDyn name;
    // Passed on, -1 would mean any inflection and pick the n-th form of the whole part of speech.
    if (status_ == 0 && inflection != kAnyInflection) {
        MatchRows(forms_, language_, partOfSpeech, inflection, n, &name);
    }
    return name;
}

void CInflectionDef::ApplyForm(CTranslationSlot& slot, uint8_t partOfSpeech, int32_t inflection,
                               int32_t form) const {
    const CAttrRef ref;
    ApplyRows(partOfSpeech, inflection, form, [&](int32_t attribute, const CVarDyn& value) {
        slot.SetAttrValue(ref, attribute, value);
    });
}

void CInflectionDef::ApplyForm(CWordInfoVirtual& word, uint8_t partOfSpeech, int32_t inflection,
                               int32_t form) const {
    ApplyRows(partOfSpeech, inflection, form, [&](int32_t attribute, const CVarDyn& value) {
        word.RefAttrValues().SetValue(static_cast<uint32_t>(attribute), value);
    });
}

void CInflectionDef::ApplyRows(uint8_t partOfSpeech, int32_t inflection, int32_t form,
                               const std::function<void(int32_t, const CVarDyn&)>& set) const {
    if (status_ != 0) return;
    // Runs even when no row matches, so values of an earlier form cannot linger. The status test
    // comes first, so a failed definition leaves the target untouched.
    for (int32_t a = 0; a <= kLastAttribute; ++a) set(a, CVarDyn());
    for (uint32_t i = 0; i < attributes_.GetSize(); ++i) {
        const AttributeRow& row = attributes_.GetAt(i);
        if (row.language == language_ && row.partOfSpeech == partOfSpeech &&
            row.inflection == inflection && row.form == form) {
            set(row.attribute, row.value);
        }
    }
}

}  // namespace MTBase
