// Test support: a dictionary back end held in memory. Words are stored
// under their key (the headword folded for the source language and
// upper-cased); an optional inflected-form table maps a surface key to
// {category, column, base key} items.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "mt/engine/dictionary/t_dict.h"

namespace MTBase::testing {

class MemoryDict : public T_DICT {
  public:
    explicit MemoryDict(int32_t sourceLanguage, int32_t targetLanguage = 999);

    // One line: headword, part of speech, morphology code, attribute bits,
    // attribute text ("+Separable=an"), phrase.
    void AddWord(const std::string& headword, uint8_t pos, uint8_t code, uint32_t attrs = 0,
                 const std::string& attrNames = "", const std::string& phrase = "");
    void AddInflection(const std::string& surfaceKey, const std::string& baseKey, uint8_t category,
                       uint8_t column);
    // The key of a headword in this dictionary.
    std::string Key(const std::string& headword) const;

    bool hasInflectionTable = false;
    // Exact lookups asked, key by key.
    std::map<std::string, int> lookups;

    int32_t CountEntries(bool) override;
    bool LookupWord(CStrDyn key, CDictionaryData* data) override;
    bool Lookup(CStrDyn key, CDictionaryData* data) override;
    bool LookupLongestPrefix(CStrDyn, int32_t& matchedLength, CDictionaryData*) override;
    bool HasEntry(const CStrDyn& key) override;
    bool StepEntry(int32_t, uint8_t, CDictionaryData*) override { return false; }
    bool LookupInflections(const CStrDyn& word, CInflFormList& forms) override;
    bool HasInflectionTable() override { return hasInflectionTable; }

  private:
    std::map<std::string, std::vector<MTBase::CDictLine>> entries_;
    std::map<std::string, std::vector<MTBase::CInflForm>> inflections_;
};

}  // namespace MTBase::testing

namespace MTBase::testing {

// The lines of a result as "headword/pos: cat.col form, ..." texts, the
// flagged lines marked with "!".
std::vector<std::string> DescribeLines(const CDictionaryDataVirtual& data);

}  // namespace MTBase::testing
