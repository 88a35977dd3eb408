// The program's preference stores: every preference is kept once
// machine-wide and once per user. A ConfigPrefs reads the user's value
// first and falls back to the machine-wide one, writes only the user's
// store, and deletes from both.
//
// Key paths: the machine-wide keys live under the maker word "Tessaro", the
// per-user ones under "Orvane" (MakeUserKeyPath). The product root name is
// the maker word, followed by a backslash and the package name when the
// program folder holds the file "package.xxx" (UTF-16LE text, whose whole
// text is the name).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "comserver/common/settings/registry.h"

namespace comserver {

inline constexpr std::string_view kMakerWord = "Tessaro";
inline constexpr std::string_view kUserWord = "Orvane";

// The text of "package.xxx" in the program folder, unchanged (no trimming);
// empty when the file is missing or unreadable. Read once per process, but
// again on every call while the text read is "BOGUS", and again after
// ResetProductRootName. Thread-safe.
std::string GetPackageName();
bool IsPackageNameEmpty();
// "Tessaro", or "Tessaro\<package name>"; computed once unless reset.
std::string GetProductRootName();
// Makes the next calls read the package name and compute the root name
// again.
void ResetProductRootName();

// "Software\Tessaro\Configuration\<name>", or without "\<name>" when the
// name is empty; the package name never enters it.
std::string MakeConfigurationKeyPath(std::string_view name);
// "Software\<product root>\Configuration\<name>" and without the name.
std::string MakeRootConfigurationKeyPath(std::string_view name);
std::string MakeRootConfigurationKeyPath();
// "Software\<product root>\<name>\Preferences" and
// "Software\<product root>\Preferences".
std::string MakePreferencesKeyPath(std::string_view name);
std::string MakePreferencesKeyPath();
// `path` with every "Tessaro" (case-sensitive) replaced by "Orvane".
std::string MakeUserKeyPath(std::string_view path);

class ConfigPrefs : public Registry_Base {
  public:
    // The machine store over `path`, the user store over its user path.
    explicit ConfigPrefs(const std::string& path);
    // Over MakeRootConfigurationKeyPath().
    ConfigPrefs();

    // The machine store's path.
    std::string GetKeyPath() const { return m_machine.GetKeyPath(); }

    // Reads ask the user store, then the machine store when the user store
    // reports nothing.
    bool ReadBinary(std::string_view name, std::vector<uint8_t>* bytes) override;
    bool ReadString(std::string_view name, std::string* value) override;
    bool ReadDword(std::string_view name, uint32_t* value) override;
    bool ReadBool(std::string_view name, bool* value) override;
    // Writes go to the user store; its RegistryKeyMissing passes.
    void WriteString(std::string_view name, const char* value) override;
    int WriteBinary(std::string_view name, const uint8_t* bytes, size_t count) override;
    int WriteString(std::string_view name, const std::string& value) override;
    int WriteDword(std::string_view name, uint32_t value) override;
    int WriteBool(std::string_view name, bool value) override;
    // Deletes from the machine store, where a failure to open counts as not
    // deleted, then from the user store, whose RegistryKeyMissing passes;
    // true when either deleted.
    bool DeleteValue(std::string_view name) override;
    bool DeleteKey(std::string_view name) override;
    // The user store's list, or the machine store's when that is empty;
    // never merged.
    std::vector<std::string> EnumValues(std::string prefix) override;
    std::vector<std::string> EnumValues() override;
    std::vector<std::string> EnumSubKeys() override;

  private:
    bool DeleteFromBoth(bool (Registry::*deletion)(std::string_view), std::string_view name);

    // Destroyed user store first, then machine store.
    Registry m_machine;
    Registry m_user;
};

// The preferences of the child key `name` of `parent`'s key.
class SubKey_Config : public ConfigPrefs {
  public:
    SubKey_Config(const ConfigPrefs& parent, std::string_view name);
};

// Settings of the shared configuration key (MakeConfigurationKeyPath
// ("Shared")). A folder read back ends with a separator: "/" is appended to
// a non-empty one that ends in neither "/" nor "\"; empty when unset.
std::string GetUserDictionaryBackupDirectory();
void SetUserDictionaryBackupDirectory(const std::string& folder);
std::string GetSharedUserDictionaryPath();
void SetSharedUserDictionaryPath(const std::string& folder);

// Settings of the default configuration key (ConfigPrefs()).
// "Local Installation", a number; false when unset.
bool IsLocalInstallation();
// `name` + "_" + the "ResModifier" text when that is set and not empty.
std::string ApplyResModifier(const std::string& name);

}  // namespace comserver
