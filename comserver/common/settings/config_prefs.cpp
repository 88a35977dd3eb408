/*
 * Builds the key paths of the settings and lays the user's store over the machine-wide one. The
 * package name from the program folder flows through GetProductRootName into the root and
 * preferences paths; both names are cached in one ProductNames, guarded by its mutex. ConfigPrefs
 * opens a machine key and a user key from a single path, and the setting functions at the end each
 * build a ConfigPrefs for the call.
 */
#include "comserver/common/settings/config_prefs.h"

#include <mutex>

#include "comserver/common/files/file_utilities.h"
#include "platform/utf8.h"

namespace comserver {
namespace {

// A marker distinct from the empty string, because an empty package name is a valid result that
// has to be cached.
constexpr std::string_view kPackageNotRead = "BOGUS";

struct ProductNames {
    std::mutex mutex;
    std::string packageName{kPackageNotRead};
    std::string rootName;  // empty until computed
};

// Never destroyed: settings may be read while the process exits.
ProductNames& Names() {
    static ProductNames* names = new ProductNames;
    return *names;
}

// The caller must hold names.mutex. GetProductRootName needs the name while holding that lock, and
// calling GetPackageName there would lock the mutex twice.
std::string PackageNameLocked(ProductNames& names) {
    if (names.packageName != kPackageNotRead) return names.packageName;
    // Cleared before the read, so a failed read leaves an empty name and not the marker, and later
    // calls do not try the file again.
    names.packageName.clear();
    try {
        names.packageName =
            platform::Utf16ToUtf8(ReadTextFile(GetProgramFolder() + "/package.xxx"));
    } catch (const TessaroException&) {
        // No package: the name stays empty.
    }
    return names.packageName;
}

std::string SharedFolderSetting(const char* name) {
    std::string folder = ConfigPrefs(MakeConfigurationKeyPath("Shared")).GetString(name, "");
    // "D:\Backup" becomes "D:\Backup/", while "D:\Backup\" stays as it is. An empty setting must
    // not become "/", which would name a root folder.
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
    return folder;
}

}  // namespace

std::string GetPackageName() {
    ProductNames& names = Names();
    std::lock_guard<std::mutex> hold(names.mutex);
    return PackageNameLocked(names);
}

bool IsPackageNameEmpty() {
    return GetPackageName().empty();
}

std::string GetProductRootName() {
    ProductNames& names = Names();
    std::lock_guard<std::mutex> hold(names.mutex);
    // Empty can stand for "not computed", since a computed name holds at least the maker word.
    if (names.rootName.empty()) {
        names.rootName = kMakerWord;
        const std::string package = PackageNameLocked(names);
        if (!package.empty()) names.rootName += "\\" + package;
    }
    return names.rootName;
}

void ResetProductRootName() {
    ProductNames& names = Names();
    std::lock_guard<std::mutex> hold(names.mutex);
    // Both names are reset together, because the root name is derived from the package name and
    // would otherwise stay stale.
    names.packageName = kPackageNotRead;
    names.rootName.clear();
}

std::string MakeConfigurationKeyPath(std::string_view name) {
    std::string path = "Software\\" + std::string(kMakerWord) + "\\Configuration";
    if (!name.empty()) path += "\\" + std::string(name);
    return path;
}

std::string MakeRootConfigurationKeyPath(std::string_view name) {
    return MakeRootConfigurationKeyPath() + "\\" + std::string(name);
}

std::string MakeRootConfigurationKeyPath() {
    // GetProductRootName takes the names mutex, so the path functions built on it must not be
    // called with that mutex held.
    return "Software\\" + GetProductRootName() + "\\Configuration";
}

std::string MakePreferencesKeyPath(std::string_view name) {
    return "Software\\" + GetProductRootName() + "\\" + std::string(name) + "\\Preferences";
}

std::string MakePreferencesKeyPath() {
    return "Software\\" + GetProductRootName() + "\\Preferences";
}

std::string MakeUserKeyPath(std::string_view path) {
    std::string result;
    // For "Software\Tessaro\Configuration" the word is found at 9: "Software\" and "Orvane" are
    // appended, and the search goes on in "\Configuration". Replaced text is never searched again,
    // so the loop ends.
    for (;;) {
        const size_t found = path.find(kMakerWord);
        if (found == std::string_view::npos) break;
        result += path.substr(0, found);
        result += kUserWord;
        path.remove_prefix(found + kMakerWord.size());
    }
    result += path;
    return result;
}

ConfigPrefs::ConfigPrefs(const std::string& path)
    : m_machine(HKEY_LOCAL_MACHINE, path), m_user(HKEY_CURRENT_USER, MakeUserKeyPath(path)) {}

ConfigPrefs::ConfigPrefs() : ConfigPrefs(MakeRootConfigurationKeyPath()) {}

bool ConfigPrefs::ReadBinary(std::string_view name, std::vector<uint8_t>* bytes) {
    // In this and the other reads the result says whether a value was found, not what it is.
    return m_user.ReadBinary(name, bytes) || m_machine.ReadBinary(name, bytes);
}

bool ConfigPrefs::ReadString(std::string_view name, std::string* value) {
    return m_user.ReadString(name, value) || m_machine.ReadString(name, value);
}

bool ConfigPrefs::ReadDword(std::string_view name, uint32_t* value) {
    return m_user.ReadDword(name, value) || m_machine.ReadDword(name, value);
}

bool ConfigPrefs::ReadBool(std::string_view name, bool* value) {
    // A false stored by the user counts as found, so it hides a machine-wide true.
    return m_user.ReadBool(name, value) || m_machine.ReadBool(name, value);
}

void ConfigPrefs::WriteString(std::string_view name, const char* value) {
    m_user.WriteString(name, value);
}

int ConfigPrefs::WriteBinary(std::string_view name, const uint8_t* bytes, size_t count) {
    return m_user.WriteBinary(name, bytes, count);
}

int ConfigPrefs::WriteString(std::string_view name, const std::string& value) {
    return m_user.WriteString(name, value);
}

int ConfigPrefs::WriteDword(std::string_view name, uint32_t value) {
    return m_user.WriteDword(name, value);
}

int ConfigPrefs::WriteBool(std::string_view name, bool value) {
    return m_user.WriteBool(name, value);
}

bool ConfigPrefs::DeleteValue(std::string_view name) {
    return DeleteFromBoth(&Registry::DeleteValue, name);
}

bool ConfigPrefs::DeleteKey(std::string_view name) {
    return DeleteFromBoth(&Registry::DeleteKey, name);
}

bool ConfigPrefs::DeleteFromBoth(bool (Registry::*deletion)(std::string_view),
                                 std::string_view name) {
    bool deleted = false;
    try {
        // The machine store goes first, so its deletion stands even if the user store then throws.
        deleted = (m_machine.*deletion)(name);
    } catch (const TessaroException&) {
        // Without write access to the machine store only the user's goes.
    }
    // The user deletion stands left of the ||, so it runs even when the machine store has already
    // deleted; the other order would skip it.
    return (m_user.*deletion)(name) || deleted;
}

std::vector<std::string> ConfigPrefs::EnumValues(std::string prefix) {
    std::vector<std::string> names = m_user.EnumValues(prefix);
    // A single user entry hides the whole machine list: user "a" and machine "b", "c" give just
    // "a".
    return names.empty() ? m_machine.EnumValues(prefix) : names;
}

std::vector<std::string> ConfigPrefs::EnumValues() {
    return EnumValues(std::string());
}

std::vector<std::string> ConfigPrefs::EnumSubKeys() {
    std::vector<std::string> names = m_user.EnumSubKeys();
    return names.empty() ? m_machine.EnumSubKeys() : names;
}

// GetKeyPath gives the machine path, from which the base constructor derives the user path again.
// A user path passed here would put both stores under the user word.
SubKey_Config::SubKey_Config(const ConfigPrefs& parent, std::string_view name)
    : ConfigPrefs(parent.GetKeyPath() + "\\" + std::string(name)) {}

std::string GetUserDictionaryBackupDirectory() {
    return SharedFolderSetting("UserDictionaryBackupDirectory");
}

void SetUserDictionaryBackupDirectory(const std::string& folder) {
    // The folder is stored as given, and the separator is added only on reading. The write reaches
    // the user's store alone, so a machine-wide folder stays in place beneath it.
    ConfigPrefs(MakeConfigurationKeyPath("Shared"))
        .WriteString("UserDictionaryBackupDirectory", folder);
}

std::string GetSharedUserDictionaryPath() {
    return SharedFolderSetting("SharedUserDictionaryPath");
}

void SetSharedUserDictionaryPath(const std::string& folder) {
    ConfigPrefs(MakeConfigurationKeyPath("Shared")).WriteString("SharedUserDictionaryPath", folder);
}

bool IsLocalInstallation() {
    return ConfigPrefs().GetBool("Local Installation", false);
}

std::string ApplyResModifier(const std::string& name) {
    const std::string modifier = ConfigPrefs().GetString("ResModifier", "");
    // With the modifier "de", "menu" becomes "menu_de"; without one the name is returned
    // unchanged, with no trailing underscore.
    return modifier.empty() ? name : name + "_" + modifier;
}

}  // namespace comserver
