// Text form of a hive. The file is a run of lines ended by LF (a CR before
// the LF is dropped). Empty lines and lines starting with ";" are comments.
//
//   [Software\Maker\Product]        a key; the lines below it are its values
//   @=sz:"text"                     the default value, a string
//   "Name"=dword:0000002a           a 32-bit number, 8 hexadecimal digits
//   "Bytes"=hex:00,7f,ff            binary bytes, possibly none ("hex:")
//   "Other"=hex(7):41,00            any other type, its number in decimal
//
// A key line names the whole path from the root; the keys above it exist
// whether or not they have lines of their own, and no key has two. A path
// has at most 512 components of at most 255 bytes each. Inside
// the brackets, bytes below 0x20, 0x7F and "%" are written "%HH" (two
// hexadecimal digits).
//
// Names and "sz" texts are quoted. Inside the quotes "\\" is a backslash,
// "\"" a quote, "\n", "\r" and "\t" the line ends and the tab, and "\xHH" any
// byte; bytes below 0x20 and 0x7F always take one of these forms, and bytes
// from 0x80 up stand as they are. A string value is written "sz" only when
// its bytes end with a zero byte, which the form leaves out; a 4-byte number
// is written "dword" (little-endian bytes); every other value of types 1 or
// 4 is written "hex(1)" or "hex(4)". A name appears once per key, compared
// ignoring ASCII case; "@" and "" both name the default value.
#include "platform/registry_hive_text.h"

#include <cerrno>
#include <set>

#include "platform/ascii_case.h"

namespace platform {
namespace {

// The writer uses lower case, while HexValue takes both, so 7F typed by hand reads the same as 7f.
constexpr char kHexDigits[] = "0123456789abcdef";

// Returns -1 for a character that is no hexadecimal digit, so the result must be tested before it
// is used as a number.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Two hexadecimal digits at text[at]; -1 when they are not there.
int HexByte(std::string_view text, size_t at) {
    // Callers pass positions that may lie at or past the end, such as the one after a final "%",
    // so the length is tested before any character is read.
    if (at + 2 > text.size()) return -1;
    const int high = HexValue(text[at]);
    const int low = HexValue(text[at + 1]);
    return (high < 0 || low < 0) ? -1 : high * 16 + low;
}

// The byte 0x7f gives "7" from its high four bits and "f" from its low four. The parameter is
// unsigned, so a byte from 0x80 up cannot turn into a negative index.
void AppendHexByte(std::string& out, unsigned char byte) {
    out += kHexDigits[byte >> 4];
    out += kHexDigits[byte & 15];
}

// Takes an unsigned char because, where char is signed, a byte such as 0xC3 would be negative,
// count as below 0x20 and be escaped.
bool IsControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

// No raw line end leaves this function, so a value stays on one line and Parse can split the file
// at LF before it looks at any quotes.
void AppendQuoted(std::string& out, std::string_view text) {
    out += '"';
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (ch) {
            case '\\':
                out += "\\\\";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (IsControl(c)) {
                    // The escape has exactly two digits, so text after it is not swallowed: byte
                    // 01 followed by the character "2" is written \x012 and reads back as the same
                    // two bytes.
                    out += "\\x";
                    AppendHexByte(out, c);
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
}

// Reads a quoted text at line[*at]; *at moves behind the closing quote.
bool ReadQuoted(std::string_view line, size_t* at, std::string* text, std::string* error) {
    // On success *at is the index after the closing quote: for "v"=hex: read from 0 it becomes 3,
    // where the "=" stands. On failure *at does not move, but *text may already hold part of the
    // text.
    if (*at >= line.size() || line[*at] != '"') {
        *error = "a quoted text was expected";
        return false;
    }
    text->clear();
    for (size_t i = *at + 1; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            *at = i + 1;
            return true;
        }
        if (IsControl(static_cast<unsigned char>(c))) {
            *error = "a control character stands unescaped";
            return false;
        }
        if (c != '\\') {
            *text += c;
            continue;
        }
        // A backslash as the last character has nothing to escape, and the line is reported as
        // missing its closing quote.
        if (++i >= line.size()) break;
        switch (line[i]) {
            case '\\':
                *text += '\\';
                break;
            case '"':
                *text += '"';
                break;
            case 'n':
                *text += '\n';
                break;
            case 'r':
                *text += '\r';
                break;
            case 't':
                *text += '\t';
                break;
            case 'x': {
                const int byte = HexByte(line, i + 1);
                if (byte < 0) {
                    *error = "\\x needs two hexadecimal digits";
                    return false;
                }
                *text += static_cast<char>(byte);
                // Skips the two digits; the loop's own step then passes the "x" position.
                i += 2;
                break;
            }
            default:
                *error = "unknown escape";
                return false;
        }
    }
    *error = "the closing quote is missing";
    return false;
}

// Backslashes stay, since they separate the components, and so do brackets, since Parse takes the
// last "]" of the line as the end of the path. "%" itself has to be escaped, or a name holding
// "%41" would come back as "A".
std::string EscapeKeyPath(std::string_view path) {
    std::string out;
    for (const char ch : path) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsControl(c) || ch == '%') {
            out += '%';
            AppendHexByte(out, c);
        } else {
            out += ch;
        }
    }
    return out;
}

// Parse runs its path checks on the result, so the length limit counts unescaped bytes, and an
// escaped backslash, "%5c", separates components like a plain one.
bool UnescapeKeyPath(std::string_view text, std::string* path, std::string* error) {
    path->clear();
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsControl(static_cast<unsigned char>(c))) {
            *error = "a control character stands unescaped";
            return false;
        }
        if (c != '%') {
            *path += c;
            continue;
        }
        const int byte = HexByte(text, i + 1);
        if (byte < 0) {
            *error = "% needs two hexadecimal digits";
            return false;
        }
        *path += static_cast<char>(byte);
        i += 2;
    }
    return true;
}

// Comma-separated byte pairs; "" is no bytes.
bool ReadHexBytes(std::string_view text, std::string* data, std::string* error) {
    data->clear();
    // Without this, "hex:" with nothing behind it would fail at the first pair.
    if (text.empty()) return true;
    // A pair and its comma take three characters. For "00,7f" the pairs start at 0 and 3, and 3 +
    // 2 is the length, so the text ends there. In "00," the pair expected at 3 is missing, so a
    // comma at the end is refused.
    for (size_t i = 0;; i += 3) {
        const int byte = HexByte(text, i);
        if (byte < 0) break;
        *data += static_cast<char>(byte);
        if (i + 2 == text.size()) return true;
        if (text[i + 2] != ',') break;
    }
    *error = "bytes must be hexadecimal pairs separated by commas";
    return false;
}

bool ReadDecimal(std::string_view text, uint32_t* number) {
    // Ten digits make at most 9,999,999,999, which fits the 64-bit sum, so it cannot overflow
    // before the range test below refuses numbers such as 4294967296.
    if (text.empty() || text.size() > 10) return false;
    uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    if (value > UINT32_MAX) return false;
    *number = static_cast<uint32_t>(value);
    return true;
}

// The prefix picks the form, and the type and bytes are rebuilt from the rest. On failure the
// value may be half filled, so the caller must drop it, as Parse does.
bool ReadValueData(std::string_view text, HiveValue* value, std::string* error) {
    if (text.starts_with("sz:")) {
        size_t at = 3;
        if (!ReadQuoted(text, &at, &value->data, error)) return false;
        // ReadQuoted stops behind the closing quote; anything left over means that the line is
        // damaged.
        if (at != text.size()) {
            *error = "text follows the closing quote";
            return false;
        }
        value->type = kHiveTypeString;
        // Puts back the zero byte that the sz form leaves out, so sz:"" is one zero byte and not
        // empty data.
        value->data += '\0';
        return true;
    }
    if (text.starts_with("dword:")) {
        const std::string_view digits = text.substr(6);
        uint32_t number = 0;
        bool good = digits.size() == 8;
        for (size_t i = 0; good && i < digits.size(); ++i) {
            const int digit = HexValue(digits[i]);
            good = digit >= 0;
            // For a bad digit this adds a meaningless number, but good is false by then, so the
            // loop ends and the number is not used.
            number = number * 16 + static_cast<uint32_t>(digit);
        }
        if (!good) {
            *error = "dword needs eight hexadecimal digits";
            return false;
        }
        value->type = kHiveTypeDword;
        value->data.clear();
        // Shifting puts the lowest byte first whatever the machine's own byte order: 8000002a
        // becomes 2a, 00, 00, 80.
        for (int shift = 0; shift < 32; shift += 8) {
            value->data += static_cast<char>((number >> shift) & 0xFF);
        }
        return true;
    }
    if (text.starts_with("hex:")) {
        value->type = kHiveTypeBinary;
        return ReadHexBytes(text.substr(4), &value->data, error);
    }
    if (text.starts_with("hex(")) {
        // In "hex(7):41,00" the mark is found at 5, so the type is the one character from 4 and
        // the bytes start at 7.
        const size_t close = text.find("):");
        if (close == std::string_view::npos ||
            !ReadDecimal(text.substr(4, close - 4), &value->type)) {
            *error = "hex( needs a decimal type and \"):\"";
            return false;
        }
        return ReadHexBytes(text.substr(close + 2), &value->data, error);
    }
    *error = "unknown value form";
    return false;
}

// Picks a form that ReadValueData turns back into the same type and bytes. Whatever sz and dword
// cannot hold exactly goes out as hex: a string "abc" without its zero byte becomes
// hex(1):61,62,63, and a number of two bytes becomes hex(4):01,02.
void AppendValue(std::string& out, const HiveValue& value) {
    if (value.name.empty()) {
        out += '@';
    } else {
        AppendQuoted(out, value.name);
    }
    out += '=';
    const std::string_view data = value.data;
    if (value.type == kHiveTypeString && !data.empty() && data.back() == '\0') {
        out += "sz:";
        // Drops just the last zero byte; zeros before it are written as \x00.
        AppendQuoted(out, data.substr(0, data.size() - 1));
    } else if (value.type == kHiveTypeDword && data.size() == 4) {
        uint32_t number = 0;
        // Starts at the highest byte, data[3], so 2a 00 00 80 adds up to 0x8000002a.
        for (int i = 3; i >= 0; --i) number = number * 256 + static_cast<unsigned char>(data[i]);
        out += "dword:";
        for (int shift = 28; shift >= 0; shift -= 4) out += kHexDigits[(number >> shift) & 15];
    } else {
        out += value.type == kHiveTypeBinary ? "hex:" : "hex(" + std::to_string(value.type) + "):";
        for (size_t i = 0; i < data.size(); ++i) {
            if (i > 0) out += ',';
            AppendHexByte(out, static_cast<unsigned char>(data[i]));
        }
    }
    out += '\n';
}

}  // namespace

// Gives the form under which keys are stored and looked up. It changes bytes one for one, so a
// folded path is as long as the original, and SubKeyNames relies on that.
std::string FoldHiveName(std::string_view text) {
    std::string folded(text);
    for (char& c : folded) c = FoldAscii(c);
    return folded;
}

HiveDocument HiveDocument::NewHive() {
    HiveDocument document;
    document.CreateKey("Software");
    return document;
}

// Walks the components and returns at the first one that breaks a rule. An empty component gives
// EINVAL, which covers a leading, doubled or trailing backslash: for "A\" the last round starts at
// the end of the path and finds nothing.
int HiveDocument::CheckPath(std::string_view path) {
    if (path.empty()) return EINVAL;
    size_t depth = 0;
    for (size_t start = 0;; ++depth) {
        size_t end = path.find('\\', start);
        if (end == std::string_view::npos) end = path.size();
        if (end == start) return EINVAL;
        // depth counts the components before this one, so with a limit of 512 the 513th is
        // refused, when depth is 512.
        if (end - start > kMaxKeyNameBytes || depth + 1 > kMaxKeyDepth) return ENAMETOOLONG;
        if (end == path.size()) return 0;
        start = end + 1;
    }
}

// Does not check the path. Keys enter the map through CreateKey, which does, so an invalid path is
// simply not found.
HiveDocument::Key* HiveDocument::Find(std::string_view path) {
    const auto found = m_keys.find(FoldHiveName(path));
    return found == m_keys.end() ? nullptr : &found->second;
}

const HiveDocument::Key* HiveDocument::Find(std::string_view path) const {
    const auto found = m_keys.find(FoldHiveName(path));
    return found == m_keys.end() ? nullptr : &found->second;
}

bool HiveDocument::HasKey(std::string_view path) const {
    return Find(path) != nullptr;
}

// The result points into the key's own list, so it must not be used after values are added to or
// removed from that key, or after the key is deleted or the document parsed again.
const HiveValue* HiveDocument::FindValue(std::string_view path, std::string_view name) const {
    const Key* key = Find(path);
    if (key == nullptr) return nullptr;
    for (const HiveValue& value : key->values) {
        if (EqualIgnoringAsciiCase(value.name, name)) return &value;
    }
    return nullptr;
}

std::vector<std::string> HiveDocument::ValueNames(std::string_view path) const {
    std::vector<std::string> names;
    if (const Key* key = Find(path)) {
        for (const HiveValue& value : key->values) names.push_back(value.name);
    }
    return names;
}

std::vector<std::string> HiveDocument::SubKeyNames(std::string_view path) const {
    std::vector<std::string> names;
    if (!IsValidPath(path)) return names;
    // The added backslash keeps siblings out: the prefix "software\app\" does not match
    // "software\apple".
    const std::string prefix = FoldHiveName(path) + '\\';
    for (auto it = m_keys.lower_bound(prefix); it != m_keys.end() && it->first.starts_with(prefix);
         ++it) {
        const std::string_view rest = std::string_view(it->first).substr(prefix.size());
        // The range also holds deeper keys. For the prefix "software\" the rest "zeta\inner" has a
        // backslash and is skipped, while "zeta" is a direct subkey.
        if (rest.find('\\') == std::string_view::npos) {
            // The name is cut from the stored spelling with the folded prefix's length, which fits
            // because both have the same length. The order is still that of the folded names.
            names.push_back(it->second.path.substr(prefix.size()));
        }
    }
    return names;
}

// Creates the missing parents as well. The whole path is checked first, so a refused path leaves
// no parents behind. *changed becomes true when at least one key was added, and a key that exists
// is no error.
int HiveDocument::CreateKey(std::string_view path, bool* changed) {
    if (changed != nullptr) *changed = false;
    if (const int error = CheckPath(path)) return error;
    // Every prefix that ends before a backslash, then the whole path.
    for (size_t end = path.find('\\');; end = path.find('\\', end + 1)) {
        const std::string_view prefix = path.substr(0, end);
        const auto [it, inserted] = m_keys.try_emplace(FoldHiveName(prefix));
        if (inserted) {
            // Parents keep their own spelling; a new key takes the caller's.
            const Key* parent = nullptr;
            const size_t slash = prefix.rfind('\\');
            if (slash != std::string_view::npos) parent = Find(prefix.substr(0, slash));
            // With "Software" present, creating "SOFTWARE\Zeta" stores "Software\Zeta".
            it->second.path = parent == nullptr ? std::string(prefix)
                                                : parent->path + std::string(prefix.substr(slash));
            if (changed != nullptr) *changed = true;
        }
        // Has to leave before the loop's step, because end + 1 would wrap round to 0 and start the
        // search again.
        if (end == std::string_view::npos) break;
    }
    return 0;
}

// Needs an existing key and returns ENOENT otherwise. *changed stays false when the same type and
// data are already there, which lets a caller tell that there is nothing to save.
int HiveDocument::SetValue(std::string_view path, std::string_view name, uint32_t type,
                           std::string_view data, bool* changed) {
    if (changed != nullptr) *changed = false;
    if (const int error = CheckPath(path)) return error;
    Key* key = Find(path);
    if (key == nullptr) return ENOENT;
    for (HiveValue& value : key->values) {
        if (!EqualIgnoringAsciiCase(value.name, name)) continue;
        if (value.type == type && value.data == data) return 0;
        // The stored name is not touched, so the first spelling and the position in the list
        // survive a replacement.
        value.type = type;
        value.data = data;
        if (changed != nullptr) *changed = true;
        return 0;
    }
    // New values go to the end, so ValueNames and ToText give them in the order in which they were
    // added.
    key->values.push_back(HiveValue{std::string(name), type, std::string(data)});
    if (changed != nullptr) *changed = true;
    return 0;
}

int HiveDocument::DeleteValue(std::string_view path, std::string_view name) {
    if (const int error = CheckPath(path)) return error;
    Key* key = Find(path);
    if (key == nullptr) return ENOENT;
    for (auto it = key->values.begin(); it != key->values.end(); ++it) {
        if (EqualIgnoringAsciiCase(it->name, name)) {
            // The iterator is no longer valid after this, so the loop must end here; a name stands
            // once per key, so there is no second match to look for.
            key->values.erase(it);
            return 0;
        }
    }
    return ENOENT;
}

// Removes the key with everything below it.
int HiveDocument::DeleteKey(std::string_view path) {
    if (const int error = CheckPath(path)) return error;
    const std::string folded = FoldHiveName(path);
    const auto key = m_keys.find(folded);
    if (key == m_keys.end()) return ENOENT;
    const std::string prefix = folded + '\\';
    auto end = m_keys.lower_bound(prefix);
    while (end != m_keys.end() && end->first.starts_with(prefix)) ++end;
    m_keys.erase(m_keys.lower_bound(prefix), end);
    // The key itself is erased apart from its subkeys because they need not be neighbours in the
    // map: "software\app!" sorts between "software\app" and "software\app\x", since "!" comes
    // before the backslash, and it must stay.
    m_keys.erase(folded);
    return 0;
}

// Keys come out in folded order, so a parent precedes its subkeys, and parents that were only
// implied in a file get lines of their own. The first line starts with ";", which Parse skips as a
// comment.
std::string HiveDocument::ToText() const {
    std::string out = "; Settings hive\n";
    for (const auto& [folded, key] : m_keys) {
        out += "\n[";
        out += EscapeKeyPath(key.path);
        out += "]\n";
        for (const HiveValue& value : key.values) AppendValue(out, value);
    }
    return out;
}

// Replaces the whole content. On failure the document is left empty and *error names the line; on
// success *error is not touched. A text without any key line is valid and gives an empty document.
bool HiveDocument::Parse(std::string_view text, std::string* error) {
    m_keys.clear();
    // The map cannot show that a key was listed twice, since a key may already be there as the
    // parent of an earlier one. [Software\A] followed by [Software] is valid.
    std::set<std::string> listed;  // folded paths that had a key line
    Key* current = nullptr;
    std::set<std::string> names;  // folded value names of the current key
    size_t lineNumber = 0;
    // Doubles as the failure flag: any text in it stops the loop, and lineNumber then still names
    // the damaged line.
    std::string what;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == ';') continue;

        if (line.front() == '[') {
            std::string path;
            // Only the last character must be "]", so a path may hold brackets of its own. "[]"
            // passes here and fails below as an empty path.
            if (line.back() != ']' || line.size() < 2) {
                what = "a key line must end with \"]\"";
            } else if (UnescapeKeyPath(line.substr(1, line.size() - 2), &path, &what)) {
                if (const int invalid = CheckPath(path); invalid == EINVAL) {
                    what = "the key path has an empty component";
                } else if (invalid != 0) {
                    what = "the key path is deeper than " + std::to_string(kMaxKeyDepth) +
                           " levels or has a name longer than " + std::to_string(kMaxKeyNameBytes) +
                           " bytes";
                } else if (!listed.insert(FoldHiveName(path)).second) {
                    what = "the key is listed twice";
                } else {
                    CreateKey(path);
                    current = Find(path);
                    names.clear();
                    // CreateKey gives a new key its parent's spelling and leaves an existing key
                    // as it is; this puts back the spelling of the key's own line.
                    current->path = path;
                }
            }
        } else if (current == nullptr) {
            what = "a value stands before the first key";
        } else {
            HiveValue value;
            // "@" leaves the name empty and the "=" is expected at 1. A quoted name moves the
            // position behind its closing quote.
            size_t at = 1;
            if (line.front() != '@') {
                at = 0;
                if (!ReadQuoted(line, &at, &value.name, &what)) break;
            }
            if (at >= line.size() || line[at] != '=') {
                what = "\"=\" must follow the value name";
            } else if (ReadValueData(line.substr(at + 1), &value, &what)) {
                // "@" and an empty quoted name both fold to the empty text, so a key that has both
                // is refused as well.
                if (!names.insert(FoldHiveName(value.name)).second) {
                    what = "the value is listed twice";
                } else {
                    current->values.push_back(std::move(value));
                }
            }
        }
        if (!what.empty()) break;
    }
    if (what.empty()) return true;
    // Drops the keys read before the damage, so a caller cannot mistake part of a hive for the
    // whole.
    m_keys.clear();
    *error = "line " + std::to_string(lineNumber) + ": " + what;
    return false;
}

}  // namespace platform
