/*
 * Keeps dictionary entries and inflections in memory and serves them through the T_DICT interface,
 * so tests need no stored dictionary. AddWord files lines under a normalized headword and
 * AddInflection files forms under a surface key; the lookup overrides read those two tables. Only
 * AddWord normalizes, so the other methods need keys already in that form. DescribeLines turns a
 * lookup's result into strings a test can compare.
 */
#include "mt/engine/morphology/testing/memory_dict.h"

#include "mt/libraries/objectstate/str_dyn_lang.h"

namespace MTBase::testing {
namespace {

std::string Str(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

}  // namespace

MemoryDict::MemoryDict(int32_t sourceLanguage, int32_t targetLanguage)
    : T_DICT(sourceLanguage, targetLanguage) {}

// Folds, then uppercases by the source language's rules, so spellings that differ only in case
// share one entry.
std::string MemoryDict::Key(const std::string& headword) const {
    CStrDynLang key(GetSourceLanguage(), headword.c_str());
    key.Fold();
    key.MakeUpper();
    return Str(key);
}

// A repeated headword adds a line to its entry: adding "casa" twice gives two lines, each with the
// text "t:casa", but CountEntries still returns 1.
void MemoryDict::AddWord(const std::string& headword, uint8_t pos, uint8_t code, uint32_t attrs,
                         const std::string& attrNames, const std::string& phrase) {
    CDictLine line(headword.c_str(), pos, code, CInflectionMap(),
                   CDictAttrSet::ConstructFromBits(attrs), ("t:" + headword).c_str(), "",
                   phrase.c_str());
    if (!attrNames.empty())
        line.RefAttrNames() = CDictAttrList::ConstructFromText(attrNames.c_str());
    entries_[Key(headword)].push_back(line);
}

void MemoryDict::AddInflection(const std::string& surfaceKey, const std::string& baseKey,
                               uint8_t category, uint8_t column) {
    inflections_[surfaceKey].push_back(CInflForm{0, category, column, baseKey.c_str()});
}

int32_t MemoryDict::CountEntries(bool) {
    return static_cast<int32_t>(entries_.size());
}

bool MemoryDict::LookupWord(CStrDyn key, CDictionaryData* data) {
    // Counted before the base call, so misses count too.
    ++lookups[Str(key)];
    return T_DICT::LookupWord(key, data);
}

bool MemoryDict::Lookup(CStrDyn key, CDictionaryData* data) {
    auto it = entries_.lower_bound(Str(key));
    if (it == entries_.end()) return false;
    // Each lookup hands out lines of their own, as a stored record would.
    for (const CDictLine& line : it->second) {
        CDictLine copy;
        copy.AssignCopy(line);
        data->AddLine(copy);
    }
    return true;
}

bool MemoryDict::LookupLongestPrefix(CStrDyn, int32_t& matchedLength, CDictionaryData*) {
    matchedLength = 0;
    return false;
}

bool MemoryDict::HasEntry(const CStrDyn& key) {
    return entries_.count(Str(key)) != 0;
}

// Appends to forms without clearing it; an unknown word leaves it untouched.
bool MemoryDict::LookupInflections(const CStrDyn& word, CInflFormList& forms) {
    auto it = inflections_.find(Str(word));
    if (it == inflections_.end()) return false;
    for (const CInflForm& item : it->second) forms.Add(item);
    return true;
}

}  // namespace MTBase::testing

namespace MTBase::testing {

// One string per line, in order: headword "casa", part of speech 1, a nonzero flag and one form
// "CAS" with codes 2 and 5 give "casa/1!: 2.5 CAS".
std::vector<std::string> DescribeLines(const CDictionaryDataVirtual& data) {
    std::vector<std::string> out;
    for (uint32_t i = 0; i < data.GetLineCount(); ++i) {
        CDictLine& line = data.GetLineRef(i);
        std::string text = Str(line.GetHeadword()) + "/" + std::to_string(line.GetPartOfSpeech());
        if (data.GetLineFlag(i) != 0) text += "!";
        text += ":";
        const CArrayDyn<CInflForm>& forms = line.RefInflForms();
        for (uint32_t k = 0; k < forms.GetSize(); ++k) {
            const CInflForm& f = forms.GetAt(k);
            text +=
                " " + std::to_string(f.code1) + "." + std::to_string(f.code2) + " " + Str(f.form);
        }
        out.push_back(text);
    }
    return out;
}

}  // namespace MTBase::testing
