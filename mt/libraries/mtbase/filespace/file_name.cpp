/*
 * Takes a name text apart into the fields of CXFileName and builds texts back from them. A parse
 * tries the scheme words first and falls back to the disk grammar, a small state machine that
 * fills the folders, the leaf and the flags. The text getters and CombineWithDirectory then work
 * on those fields alone, so the text as typed is not kept: "dir\a" reads back as "dir/a".
 */
#include "mt/libraries/mtbase/filespace/file_name.h"

#include <cstring>
#include <string>
#include <string_view>
#include <tuple>

namespace MTBase {
namespace {

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

bool IsWildcard(char c) {
    return c == '*' || c == '?';
}

bool IsNameCharacter(char c) {
    // Where char is signed, bytes 128-255 are negative and would fail the test against 32; the
    // unsigned copy lets UTF-8 bytes through.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte == 127) return false;
    // strchr also finds the closing zero of its list, but a zero byte has already been turned away
    // by the range test.
    return std::strchr("\"&*,/:;<=>?\\^|", c) == nullptr;
}

// True when `text` starts with `scheme` (upper-case ASCII) in any letter case.
bool StartsWithScheme(std::string_view text, std::string_view scheme) {
    if (text.size() < scheme.size()) return false;
    for (size_t i = 0; i < scheme.size(); ++i) {
        char c = text[i];
        // Folds ASCII letters only, so the result does not depend on the locale; the ":" of a
        // scheme must match as it is.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != scheme[i]) return false;
    }
    return true;
}

CStr MakeStr(std::string_view text) {
    return CStr(text.data(), static_cast<int32_t>(text.size()));
}

// The view borrows the characters, so `text` must outlive it.
std::string_view View(const CStr& text) {
    return std::string_view(text.GetText(), static_cast<size_t>(text.GetLength()));
}

}  // namespace

void CXFileName::ConstructFromPath(const CStr& text) {
    *this = CXFileName();
    const char* chars = text.GetText();
    const int32_t length = text.GetLength();
    if (!ParseScheme(chars, length)) ParseDiskName(chars, length);
}

// True means that the scheme word was recognized, not that the name is valid: "http:host" returns
// true with IsValid() false, which keeps the disk parser away from it.
bool CXFileName::ParseScheme(const char* chars, int32_t length) {
    const std::string_view text(chars, static_cast<size_t>(length));
    for (const auto& [scheme, kind, prefix] :
         {std::tuple{std::string_view("HTTP:"), kKindHttp, "http"},
          std::tuple{std::string_view("FTP:"), kKindFtp, "ftp"}}) {
        if (!StartsWithScheme(text, scheme)) continue;
        m_kind = kind;
        m_prefix = prefix;
        const std::string_view rest = text.substr(scheme.size());
        if (rest.substr(0, 2) != "//") {
            m_valid = 0;
        } else {
            m_fileName = MakeStr(rest.substr(2));
        }
        return true;
    }
    if (StartsWithScheme(text, "SOCKET:")) {
        m_kind = kKindSocket;
        m_prefix = "socket";
        const std::string_view rest = text.substr(7);
        // Only the first ":" splits. "socket:h:1:2" gives the component "h" and the file name
        // "1:2"; without a second ":" substr takes the whole rest as host and the file name stays
        // empty.
        const size_t colon = rest.find(':');
        m_components.push_back(MakeStr(rest.substr(0, colon)));
        if (colon != std::string_view::npos) m_fileName = MakeStr(rest.substr(colon + 1));
        return true;
    }
    if (StartsWithScheme(text, "TTPIPE:")) {
        m_kind = kKindPipe;
        m_prefix = "TTPipe";
        m_fileName = MakeStr(text.substr(7));
        return true;
    }
    return false;
}

void CXFileName::ParseDiskName(const char* chars, int32_t length) {
    // kComponentStart and kInComponent differ only in whether a separator may come next, which is
    // how an empty component is caught.
    enum State { kStart, kAfterLeadingSeparator, kComponentStart, kInComponent };
    State state = kStart;
    std::string accumulator;
    // A character is either consumed or read again in the next state.
    for (int32_t i = 0; i < length && m_valid != 0;) {
        const char c = chars[i];
        switch (state) {
            case kStart:
                if (IsSeparator(c)) {
                    state = kAfterLeadingSeparator;
                    ++i;
                } else if (IsNameCharacter(c) || IsWildcard(c)) {
                    m_rooted = 0;
                    // The character is not consumed here: the component state reads it again and
                    // stores it. Advancing would lose the first letter of the name.
                    state = kComponentStart;
                } else {
                    m_valid = 0;
                }
                break;
            case kAfterLeadingSeparator:
                if (IsNameCharacter(c) || IsWildcard(c)) {
                    m_rooted = 1;
                    state = kComponentStart;
                } else {
                    m_valid = 0;
                }
                break;
            case kComponentStart:
            case kInComponent:
                // For "dir//file" the first "/" stores "dir" and goes to kComponentStart; the
                // second then matches neither branch and makes the name invalid.
                if (IsSeparator(c) && state == kInComponent) {
                    // The flag can only come from the component just ending, since an earlier one
                    // with a wildcard would have stopped the parse at its own separator.
                    if (m_wildcard != 0) {
                        m_valid = 0;  // wildcards only in the leaf
                        break;
                    }
                    m_components.push_back(MakeStr(accumulator));
                    accumulator.clear();
                    state = kComponentStart;
                } else if (IsNameCharacter(c) || IsWildcard(c)) {
                    if (IsWildcard(c)) m_wildcard = 1;
                    accumulator.push_back(c);
                    state = kInComponent;
                } else {
                    m_valid = 0;
                    break;
                }
                ++i;
                break;
        }
    }
    if (m_valid == 0) return;
    // The state at the end of the text tells what is still open. Components are stored at their
    // separator, so the last run of characters is still in the accumulator and becomes the leaf.
    switch (state) {
        case kStart:
            m_valid = 0;
            break;
        case kAfterLeadingSeparator:
            m_rooted = 1;
            [[fallthrough]];
        // Reached at the end only after a separator, as in "dir/", because the other way into this
        // state leaves a character still to be read.
        case kComponentStart:
            m_fileName = "*";
            m_wildcard = 1;
            break;
        case kInComponent:
            m_fileName = MakeStr(accumulator);
            break;
    }
}

CStr CXFileName::DiskText(bool withLeaf) const {
    std::string text;
    if (m_rooted != 0) text.push_back('/');
    for (const CStr& component : m_components) text.append(View(component)).push_back('/');
    if (withLeaf) text.append(View(m_fileName));
    return MakeStr(text);
}

CStr CXFileName::GetFullText() const {
    switch (m_kind) {
        case kKindDisk:
            return DiskText(true);
        case kKindHttp:
        case kKindFtp:
            return CStr::ConcatStrStr(CStr::ConcatStrText(m_prefix, "://"), m_fileName);
        case kKindSocket: {
            CStr text("socket:");
            // A default-made or failed name may have no component, and front() on an empty vector
            // is undefined.
            if (!m_components.empty()) text.Append(m_components.front());
            text.AppendChar(':');
            text.Append(m_fileName);
            return text;
        }
        default:
            return CStr();
    }
}

CStr CXFileName::GetDirectoryText() const {
    return m_kind == kKindDisk ? DiskText(false) : CStr();
}

// The directory's leaf is ignored, so a folder must end with a separator. "/opt/engine/" and
// "sub/x" give "/opt/engine/sub/x", but "/opt/engine" has "engine" as its leaf and gives
// "/opt/sub/x".
void CXFileName::CombineWithDirectory(const CXFileName& directory) {
    if (m_kind != kKindDisk || directory.m_kind != kKindDisk || m_rooted != 0) return;
    std::vector<CStr> components = directory.m_components;
    components.insert(components.end(), m_components.begin(), m_components.end());
    m_components = std::move(components);
    m_rooted = directory.m_rooted;
}

CStr CXFileName::GetFileName() const {
    const std::string_view leaf = View(m_fileName);
    // A disk leaf holds none of these characters and comes back whole. The cut matters for the
    // other kinds, whose field is the unparsed rest: "host/path/a.htm" gives "a.htm".
    const size_t cut = leaf.find_last_of("/\\:");
    return cut == std::string_view::npos ? m_fileName : MakeStr(leaf.substr(cut + 1));
}

CStr CXFileName::GetFileNameWithoutExtension() const {
    // Held in a local because the view below points into it.
    const CStr name = GetFileName();
    const std::string_view leaf = View(name);
    const size_t dot = leaf.rfind('.');
    return dot == std::string_view::npos ? name : MakeStr(leaf.substr(0, dot));
}

}  // namespace MTBase
