/*
 * Keeps entry counts in the preference store under names built from the direction and the
 * dictionary. The constructor fixes key and prefix for one direction, and both accessors build the
 * value name from them. A TessaroException from the store ends here: a failed read looks like a
 * missing count and a failed write is dropped.
 */
#include "comserver/program/user_dictionaries/dict_info_cache.h"

#include "comserver/common/exceptions/tessaro_exception.h"
#include "comserver/common/files/file_utilities.h"
#include "comserver/common/options/translation_options.h"
#include "comserver/common/text/text_conversion.h"

namespace comserver {

const std::string& GetProgramBaseName() {
    static const std::string name = [] {
        std::string path = GetModulePath();
        // Without a "/" rfind gives npos, and npos + 1 wraps to 0, so nothing is erased.
        // "/opt/x/server.bin.1" becomes "server.bin.1" and then "server".
        path.erase(0, path.rfind('/') + 1);
        return path.substr(0, path.find('.'));
    }();
    return name;
}

HarlanCache::HarlanCache() : ConfigPrefs(MakeConfigurationKeyPath(GetProgramBaseName())) {}

DictInfoCache::DictInfoCache(const TranslationOptions& options)
    : m_key(HarlanCache(), "DictionaryInfo"),
      m_prefix(WideToNarrowAcp(options.SourceLanguage() + options.TargetLanguage()) + "_") {}

std::string DictInfoCache::ValueName(std::u16string_view name) const {
    return m_prefix + WideToNarrowAcp(name);
}

bool DictInfoCache::GetCount(std::u16string_view name, int32_t* count) {
    // Read into a local first, so that *count changes only on success.
    uint32_t value = 0;
    try {
        if (!m_key.ReadDword(ValueName(name), &value)) return false;
    } catch (const TessaroException&) {
        return false;
    }
    *count = static_cast<int32_t>(value);
    return true;
}

void DictInfoCache::SetCount(std::u16string_view name, int32_t count) {
    try {
        m_key.WriteDword(ValueName(name), static_cast<uint32_t>(count));
    } catch (const TessaroException&) {
        // The count is computed again by a later run.
    }
}

}  // namespace comserver
