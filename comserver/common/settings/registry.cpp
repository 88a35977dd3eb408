/*
 * Implements the settings store over one hive key. Each operation first opens the key for reading
 * or writing, then hands the hive the full path and the value name. Typed reads pass through
 * ReadValue, which checks the stored type, and typed writes through Write, after numbers and
 * strings have been turned into bytes. m_key and m_writable remember what has been opened, so the
 * key is checked on first use and not again until Close.
 */
#include "comserver/common/settings/registry.h"

#include <cerrno>
#include <utility>

#include "platform/ascii_case.h"

namespace comserver {
namespace {

using platform::HiveValue;
using platform::RegistryHive;

// Opens the key for writing: the path's first component must exist already,
// everything below it is created. False when the key cannot be written.
bool OpenKeyForWriting(RegistryHive& hive, std::string_view path) {
    // For "Software\A\B" this is "Software"; without a backslash, find returns npos and substr
    // takes the whole path.
    const std::string_view first = path.substr(0, path.find('\\'));
    // The order matters: CreateKey runs only for a valid path whose first component exists, so a
    // refused path leaves nothing behind.
    return platform::HiveDocument::IsValidPath(path) && hive.KeyExists(first) &&
           hive.CreateKey(path) == 0;
}

}  // namespace

RegistryKeyMissing::RegistryKeyMissing(std::string path)
    : TessaroException(true), m_path(std::move(path)) {
    // Called here and not from the base constructor, because only now is m_path set and does a
    // virtual call reach this class's GetMessage.
    OnRaise();
}

std::string RegistryKeyMissing::GetMessage() const {
    return m_path;
}

bool Registry_Base::GetBool(std::string_view name, bool defaultValue) {
    // Relies on a failed read leaving the out argument alone, so the default survives it.
    bool value = defaultValue;
    ReadBool(name, &value);
    return value;
}

uint32_t Registry_Base::GetDword(std::string_view name, uint32_t defaultValue) {
    uint32_t value = defaultValue;
    ReadDword(name, &value);
    return value;
}

std::string Registry_Base::GetString(std::string_view name, const std::string& defaultValue) {
    std::string value;
    // A stored empty string counts as found and is returned in place of the default.
    return ReadString(name, &value) ? value : defaultValue;
}

std::string Registry_Base::GetString(std::string_view name, const char* defaultValue) {
    return GetString(name, std::string(defaultValue));
}

Registry::Registry(HKEY root, std::string path) : m_root(root), m_path(std::move(path)) {}

Registry::Registry(const Registry& other)
    : Registry_Base(), m_root(other.m_root), m_path(other.m_path) {}

Registry::~Registry() {
    Close();
}

// The hive is not owned, so closing only forgets it; the next use looks the key up again.
void Registry::Close() {
    m_key = nullptr;
    m_writable = false;
}

// A missing key is not remembered: m_key stays null, so a later read finds the key if it has been
// created meanwhile. A key opened for writing serves reads as well.
RegistryHive* Registry::OpenForRead() {
    if (m_key == nullptr) {
        m_writable = false;
        RegistryHive& hive = RegistryHive::Of(m_root);
        if (hive.KeyExists(m_path)) m_key = &hive;
    }
    return m_key;
}

RegistryHive& Registry::OpenForWrite() {
    // Once open for writing, the key is not checked again, so a hive that turns read-only later
    // shows up as a status from the write, not as an exception.
    if (m_writable) return *m_key;
    Close();
    RegistryHive& hive = RegistryHive::Of(m_root);
    if (!OpenKeyForWriting(hive, m_path)) throw RegistryKeyMissing(m_path);
    m_key = &hive;
    m_writable = true;
    return hive;
}

// `value` may be filled even when the type is wrong and the result false, so callers pass a local
// and copy from it only on success.
bool Registry::ReadValue(std::string_view name, uint32_t type, HiveValue* value) {
    RegistryHive* hive = OpenForRead();
    return hive != nullptr && hive->GetValue(m_path, name, value) && value->type == type;
}

bool Registry::ReadBinary(std::string_view name, std::vector<uint8_t>* bytes) {
    HiveValue value;
    if (!ReadValue(name, REG_BINARY, &value) || value.data.empty()) return false;
    bytes->assign(value.data.begin(), value.data.end());
    return true;
}

bool Registry::ReadString(std::string_view name, std::string* text) {
    HiveValue value;
    if (!ReadValue(name, REG_SZ, &value)) return false;
    // Drops the terminating zero that WriteString stored; empty data has none to drop.
    if (!value.data.empty()) value.data.pop_back();
    *text = std::move(value.data);
    return true;
}

bool Registry::ReadDword(std::string_view name, uint32_t* number) {
    HiveValue value;
    if (!ReadValue(name, REG_DWORD, &value) || value.data.size() != 4) return false;
    uint32_t result = 0;
    // The lowest byte is stored first, so the loop runs from the top: 05 01 00 00 gives 1 * 256 +
    // 5 = 261. Without the cast, a byte such as FF could count as negative where char is signed.
    for (int i = 3; i >= 0; --i) result = result * 256 + static_cast<uint8_t>(value.data[i]);
    *number = result;
    return true;
}

bool Registry::ReadBool(std::string_view name, bool* value) {
    uint32_t number = 0;
    if (!ReadDword(name, &number)) return false;
    *value = number != 0;
    return true;
}

int Registry::Write(std::string_view name, uint32_t type, std::string_view data) {
    return OpenForWrite().SetValue(m_path, name, type, data);
}

void Registry::WriteString(std::string_view name, const char* value) {
    // The explicit std::string selects the other overload; passing `value` on unchanged would call
    // this one again. The status is not returned, but a key that cannot be opened still throws.
    WriteString(name, std::string(value));
}

int Registry::WriteBinary(std::string_view name, const uint8_t* bytes, size_t count) {
    return Write(name, REG_BINARY, std::string_view(reinterpret_cast<const char*>(bytes), count));
}

int Registry::WriteString(std::string_view name, const std::string& value) {
    // The extra byte is the zero that c_str() guarantees after the last character; zeros inside
    // the text are kept.
    return Write(name, REG_SZ, std::string_view(value.c_str(), value.size() + 1));
}

int Registry::WriteDword(std::string_view name, uint32_t value) {
    char bytes[4];
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return Write(name, REG_DWORD, std::string_view(bytes, 4));
}

int Registry::WriteBool(std::string_view name, bool value) {
    return WriteDword(name, value ? 1 : 0);
}

bool Registry::DeleteValue(std::string_view name) {
    return OpenForWrite().DeleteValue(m_path, name) == 0;
}

bool Registry::DeleteKey(std::string_view name) {
    RegistryHive& hive = OpenForWrite();
    // An empty name would give a path ending in a backslash, so it is refused before the hive is
    // asked.
    return !name.empty() && hive.DeleteKey(m_path + "\\" + std::string(name)) == 0;
}

std::vector<std::string> Registry::EnumValues(std::string prefix) {
    std::vector<std::string> names;
    RegistryHive* hive = OpenForRead();
    if (hive == nullptr) return names;
    for (std::string& name : hive->ValueNames(m_path)) {
        // The length test keeps a shorter name, such as "a" for the prefix "ab", from being
        // compared. The empty name is the key's default value.
        if (!name.empty() && name.size() >= prefix.size() &&
            platform::EqualIgnoringAsciiCase(std::string_view(name).substr(0, prefix.size()),
                                             prefix)) {
            names.push_back(std::move(name));
        }
    }
    return names;
}

std::vector<std::string> Registry::EnumValues() {
    return EnumValues(std::string());
}

std::vector<std::string> Registry::EnumSubKeys() {
    RegistryHive* hive = OpenForRead();
    return hive == nullptr ? std::vector<std::string>() : hive->SubKeyNames(m_path);
}

// Takes copies of the parent's root and path, so the child does not depend on the parent
// afterwards.
SubKey::SubKey(const Registry& parent, std::string_view name)
    : Registry(parent.GetRoot(), parent.GetKeyPath() + "\\" + std::string(name)) {}

bool RegistryKeyExists(HKEY root, std::string_view path) {
    return RegistryHive::Of(root).KeyExists(path);
}

bool CreateRegistryKeyPath(HKEY root, std::string_view path) {
    RegistryHive& hive = RegistryHive::Of(root);
    // An existing key is never opened for writing, so it gives false even in a read-only hive.
    return !hive.KeyExists(path) && !OpenKeyForWriting(hive, path);
}

void DeleteNumberedValues(Registry_Base& store, std::string_view prefix) {
    // Only a failing deletion ends the loop: with File0, File1 and File3 present, File2 fails and
    // File3 stays. An exception from the store ends it too.
    for (uint64_t number = 0;; ++number) {
        if (!store.DeleteValue(std::string(prefix) + std::to_string(number))) return;
    }
}

}  // namespace comserver
