// The contents of one settings hive and their text form.
//
// A hive is a tree of keys below an unnamed root. Each key has a name and
// holds named values and subkeys. Key and value names are byte strings
// compared ignoring the case of ASCII letters and kept as first spelled; a
// key name never holds a backslash, which separates the components of a key
// path ("Software\Maker\Product"). A value keeps its type and its exact bytes.
// The value with the empty name is the key's default value.
//
// Values are listed in the order they were created; subkeys in the order of
// their names with ASCII letters folded to lower case.
//
// The text form is described in registry_hive_text.cpp.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Value types.
constexpr uint32_t kHiveTypeString = 1;  // text and its terminating zero byte
constexpr uint32_t kHiveTypeBinary = 3;
constexpr uint32_t kHiveTypeDword = 4;  // 4 bytes, little-endian

struct HiveValue {
    std::string name;
    uint32_t type = 0;
    std::string data;  // the stored bytes

    bool operator==(const HiveValue&) const = default;
};

class HiveDocument {
  public:
    // An empty tree: not even "Software".
    HiveDocument() = default;

    // The tree of a hive that has never been written: the key "Software".
    static HiveDocument NewHive();

    // Reads the text form. On damaged text returns false, leaves *this
    // empty and sets *error to "line <n>: <what>".
    bool Parse(std::string_view text, std::string* error);

    std::string ToText() const;

    // Limits of a key path: at most kMaxKeyDepth components of at most
    // kMaxKeyNameBytes bytes each.
    static constexpr size_t kMaxKeyDepth = 512;
    static constexpr size_t kMaxKeyNameBytes = 255;

    // 0 for a valid path: not empty, no empty component (no leading,
    // trailing or doubled backslash: else EINVAL) and within the limits
    // (else ENAMETOOLONG).
    static int CheckPath(std::string_view path);
    static bool IsValidPath(std::string_view path) { return CheckPath(path) == 0; }

    bool HasKey(std::string_view path) const;
    // Null when the key or the value is missing; valid until the next change.
    const HiveValue* FindValue(std::string_view path, std::string_view name) const;
    // Names of the key's values in creation order, the default value's empty
    // name included; empty when the key is missing.
    std::vector<std::string> ValueNames(std::string_view path) const;
    // Names of the key's direct subkeys in folded-name order.
    std::vector<std::string> SubKeyNames(std::string_view path) const;

    // Changes return 0 or an errno value: CheckPath's for an invalid path,
    // ENOENT for a missing key or value. *changed (when given) tells whether the
    // tree differs afterwards.
    //
    // Creates the key and every missing key above it.
    int CreateKey(std::string_view path, bool* changed = nullptr);
    // Replaces the value of that name, keeping its place and first spelling,
    // or appends a new one. The key must exist.
    int SetValue(std::string_view path, std::string_view name, uint32_t type, std::string_view data,
                 bool* changed = nullptr);
    int DeleteValue(std::string_view path, std::string_view name);
    // Removes the key with everything below it.
    int DeleteKey(std::string_view path);

    bool operator==(const HiveDocument&) const = default;

  private:
    struct Key {
        std::string path;  // as spelled
        std::vector<HiveValue> values;
        bool operator==(const Key&) const = default;
    };

    Key* Find(std::string_view path);
    const Key* Find(std::string_view path) const;

    std::map<std::string, Key> m_keys;  // by folded path
};

// `text` with ASCII letters in lower case.
std::string FoldHiveName(std::string_view text);

}  // namespace platform
