// The entry counts of user dictionaries kept in the preference store across
// runs of the program.
//
// HarlanCache is the program's configuration key,
// "Software\Tessaro\Configuration\<program base name>" in the machine store
// and its user form in the user store (config_prefs.h): reads try the user
// store first, writes go to the user store. DictInfoCache is its subkey
// "DictionaryInfo" for one direction, where the count of a dictionary is
// the number value "<src><tgt>_<safe name>" ("enfr_Legal"), a 32-bit value
// read back signed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "comserver/common/settings/config_prefs.h"

namespace comserver {

class TranslationOptions;

// The running program's file name without its folder and without
// everything from its first "." on; computed once.
const std::string& GetProgramBaseName();

class HarlanCache : public ConfigPrefs {
  public:
    HarlanCache();
};

class DictInfoCache {
  public:
    // The cache of the options' direction ("SourceLanguage" and
    // "TranslationLanguage" as they stand).
    explicit DictInfoCache(const TranslationOptions& options);

    // True, with the count in *count, when a count is stored; otherwise
    // *count stays as it is. A store that cannot be read counts as empty.
    bool GetCount(std::u16string_view name, int32_t* count);
    // Stores the count; a failed write is not reported.
    void SetCount(std::u16string_view name, int32_t count);

  private:
    std::string ValueName(std::u16string_view name) const;

    SubKey_Config m_key;
    std::string m_prefix;
};

}  // namespace comserver
