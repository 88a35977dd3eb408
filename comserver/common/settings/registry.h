// Access to the settings stores: one interface, Registry_Base, and its
// implementation over one key of a hive (platform/registry_hive.h).
//
// Key paths, value names and string values are UTF-8 byte strings; key path
// components are separated by single backslashes, and names compare ignoring
// ASCII case.
//
// Reads never throw: a missing key, value or type makes the read false, and
// GetBool, GetDword and GetString return their defaults. A write or deletion
// first opens the key for writing, which creates every missing key below the
// path's first component; when that fails it throws RegistryKeyMissing. A
// failed write after that returns a non-zero status (an errno value).
//
// Objects are built for one task and used by one thread; the hives arbitrate
// between threads and processes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "comserver/common/exceptions/tessaro_exception.h"
#include "platform/registry_hive.h"

namespace comserver {

using HKEY = platform::HiveRoot;
inline constexpr HKEY HKEY_LOCAL_MACHINE = platform::HiveRoot::kLocalMachine;
inline constexpr HKEY HKEY_CURRENT_USER = platform::HiveRoot::kCurrentUser;

// Value types.
inline constexpr uint32_t REG_SZ = platform::kHiveTypeString;
inline constexpr uint32_t REG_BINARY = platform::kHiveTypeBinary;
inline constexpr uint32_t REG_DWORD = platform::kHiveTypeDword;

// A key path that could not be opened or created for writing; the message is
// the path.
class RegistryKeyMissing : public TessaroException {
  public:
    explicit RegistryKeyMissing(std::string path);

    std::string GetMessage() const override;
    const std::string& Path() const { return m_path; }

  private:
    std::string m_path;
};

class Registry_Base {
  public:
    virtual ~Registry_Base() = default;

    // An out argument is changed only when the read succeeds.
    //
    // A binary value of at least one byte.
    virtual bool ReadBinary(std::string_view name, std::vector<uint8_t>* bytes) = 0;
    // A string value: its bytes less the terminating zero.
    virtual bool ReadString(std::string_view name, std::string* value) = 0;
    virtual bool ReadDword(std::string_view name, uint32_t* value) = 0;
    // A number value, true when not 0; a string value is never read as one.
    virtual bool ReadBool(std::string_view name, bool* value) = 0;

    // Writes return 0 for success.
    virtual void WriteString(std::string_view name, const char* value) = 0;
    virtual int WriteBinary(std::string_view name, const uint8_t* bytes, size_t count) = 0;
    // Stores the bytes and a terminating zero.
    virtual int WriteString(std::string_view name, const std::string& value) = 0;
    virtual int WriteDword(std::string_view name, uint32_t value) = 0;
    // Stores 1 or 0 as a number.
    virtual int WriteBool(std::string_view name, bool value) = 0;

    virtual bool DeleteValue(std::string_view name) = 0;
    // Deletes the subkey `name` of this key with everything below it.
    virtual bool DeleteKey(std::string_view name) = 0;

    // Names of the key's values that begin with `prefix` (ignoring ASCII
    // case), in creation order; the default value is never listed.
    virtual std::vector<std::string> EnumValues(std::string prefix) = 0;
    virtual std::vector<std::string> EnumValues() = 0;
    // Names of the key's subkeys in folded-name order.
    virtual std::vector<std::string> EnumSubKeys() = 0;

    bool GetBool(std::string_view name, bool defaultValue);
    uint32_t GetDword(std::string_view name, uint32_t defaultValue);
    std::string GetString(std::string_view name, const std::string& defaultValue);
    std::string GetString(std::string_view name, const char* defaultValue);
};

// One key of one hive. The key is opened on first use: for reading by a read
// or enumeration (a missing key stays closed and reads find nothing), for
// writing by a write or deletion. Opening for writing needs the path's first
// component to exist already and creates the rest; a path with an empty
// component (a leading, trailing or doubled backslash) cannot be opened.
class Registry : public Registry_Base {
  public:
    Registry(HKEY root, std::string path);
    // Copies the root and the path only; the copy opens its key itself.
    Registry(const Registry& other);
    Registry& operator=(const Registry&) = delete;
    ~Registry() override;

    std::string GetKeyPath() const { return m_path; }
    HKEY GetRoot() const { return m_root; }
    void Close();

    bool ReadBinary(std::string_view name, std::vector<uint8_t>* bytes) override;
    bool ReadString(std::string_view name, std::string* value) override;
    bool ReadDword(std::string_view name, uint32_t* value) override;
    bool ReadBool(std::string_view name, bool* value) override;
    void WriteString(std::string_view name, const char* value) override;
    int WriteBinary(std::string_view name, const uint8_t* bytes, size_t count) override;
    int WriteString(std::string_view name, const std::string& value) override;
    int WriteDword(std::string_view name, uint32_t value) override;
    int WriteBool(std::string_view name, bool value) override;
    bool DeleteValue(std::string_view name) override;
    bool DeleteKey(std::string_view name) override;
    std::vector<std::string> EnumValues(std::string prefix) override;
    std::vector<std::string> EnumValues() override;
    std::vector<std::string> EnumSubKeys() override;

  private:
    // The hive when the key is open (or opens now) for reading; null when
    // the key does not exist.
    platform::RegistryHive* OpenForRead();
    // The hive with the key open for writing; throws RegistryKeyMissing.
    platform::RegistryHive& OpenForWrite();
    bool ReadValue(std::string_view name, uint32_t type, platform::HiveValue* value);
    int Write(std::string_view name, uint32_t type, std::string_view data);

    HKEY m_root;
    platform::RegistryHive* m_key = nullptr;  // the hive while the key is open
    std::string m_path;
    bool m_writable = false;
};

// A Registry over the child `name` of `parent`'s key, under the same root.
class SubKey : public Registry {
  public:
    SubKey(const Registry& parent, std::string_view name);
};

// True when the key exists.
bool RegistryKeyExists(HKEY root, std::string_view path);

// Creates the key as a write would. False when the key existed already or
// was created; true when it could not be created.
bool CreateRegistryKeyPath(HKEY root, std::string_view path);

// Deletes the values prefix + "0", prefix + "1", ... in turn and stops after
// the first deletion that fails.
void DeleteNumberedValues(Registry_Base& store, std::string_view prefix);

}  // namespace comserver
