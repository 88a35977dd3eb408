#include "comserver/common/codepage/system_code_page_converter.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstddef>

namespace comserver {
namespace {

struct NamedPage {
    int32_t codePage;
    const char* iconvName;
    // The decoder holds a letter back until it knows whether combining marks
    // follow (and never shifts state, so it may be flushed at any point).
    bool holdsBack = false;
};

// Ascending by code page.
constexpr NamedPage kNamedPages[] = {
    {866, "IBM866"},  {932, "CP932"},         {936, "CP936"},         {949, "CP949"},
    {950, "CP950"},   {1250, "CP1250"},       {1251, "CP1251"},       {1252, "CP1252"},
    {1253, "CP1253"}, {1254, "CP1254"},       {1255, "CP1255", true}, {1256, "CP1256"},
    {1257, "CP1257"}, {1258, "CP1258", true}, {10000, "MACINTOSH"},   {50220, "ISO-2022-JP"},
    {65000, "UTF-7"},
};

const NamedPage* FindPage(int32_t codePage) {
    for (const NamedPage& page : kNamedPages) {
        if (page.codePage == codePage) return &page;
    }
    return nullptr;
}

constexpr auto kPageNumbers = [] {
    std::array<int32_t, std::size(kNamedPages)> pages{};
    for (size_t i = 0; i < pages.size(); ++i) pages[i] = kNamedPages[i].codePage;
    return pages;
}();

// UTF-16 in the machine's byte order, without a mark.
constexpr const char* kUtf16 = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

constexpr size_t kFailed = static_cast<size_t>(-1);

// One iconv conversion descriptor, closed on destruction.
class Iconv {
  public:
    Iconv(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Iconv() {
        if (IsOpen()) iconv_close(m_cd);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    bool IsOpen() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    operator iconv_t() const { return m_cd; }

  private:
    iconv_t m_cd;
};

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

struct EncodeOutcome {
    size_t written;
    size_t consumed;  // units
    bool fits;        // false: the output filled before the end state was written
};

// Encodes units[0, limit) from the initial state, '?' for what the page
// lacks, and writes the sequence that returns to the initial state. Stops
// at the last whole character that fits.
EncodeOutcome EncodeRun(iconv_t cd, const char16_t* units, size_t limit, char* out, size_t room) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* const base = reinterpret_cast<char*>(const_cast<char16_t*>(units));
    char* in = base;
    size_t inLeft = limit * 2;
    char* cursor = out;
    size_t outLeft = room;
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &cursor, &outLeft) != kFailed) break;
        if (errno != EILSEQ && errno != EINVAL) break;  // E2BIG: the output is full
        // The character at `in` has no bytes in the page, or is a lone
        // surrogate: a '?' through the same descriptor, so that a shifting
        // page writes it in the right state.
        const size_t index = static_cast<size_t>(in - base) / 2;
        const size_t skip =
            IsHighSurrogate(units[index]) && index + 1 < limit && IsLowSurrogate(units[index + 1])
                ? 2
                : 1;
        char16_t question = u'?';
        char* questionIn = reinterpret_cast<char*>(&question);
        size_t questionLeft = 2;
        if (iconv(cd, &questionIn, &questionLeft, &cursor, &outLeft) == kFailed) break;
        in += skip * 2;
        inLeft -= skip * 2;
    }
    const size_t consumed = static_cast<size_t>(in - base) / 2;
    const bool fits = iconv(cd, nullptr, nullptr, &cursor, &outLeft) != kFailed;
    return {static_cast<size_t>(cursor - out), consumed, fits};
}

}  // namespace

const char* SystemCodePageConverter::IconvName(int32_t codePage) {
    const NamedPage* page = FindPage(codePage);
    return page == nullptr ? nullptr : page->iconvName;
}

std::span<const int32_t> SystemCodePageConverter::NamedCodePages() {
    return kPageNumbers;
}

bool SystemCodePageConverter::IsAvailable(int32_t codePage) {
    const char* name = IconvName(codePage);
    if (name == nullptr) return false;
    return Iconv(kUtf16, name).IsOpen() && Iconv(name, kUtf16).IsOpen();
}

int32_t SystemCodePageConverter::ToWide(const char* bytes, int32_t byteCount, char16_t* out,
                                        int32_t room) const {
    const NamedPage* page = FindPage(m_codePage);
    if (page == nullptr || byteCount <= 0 || room <= 0) return 0;
    Iconv cd(kUtf16, page->iconvName);
    if (!cd.IsOpen()) return 0;
    char* in = const_cast<char*>(bytes);
    size_t inLeft = static_cast<size_t>(byteCount);
    char* const base = reinterpret_cast<char*>(out);
    char* cursor = base;
    size_t outLeft = static_cast<size_t>(room) * 2;
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &cursor, &outLeft) != kFailed) break;
        // EILSEQ: an invalid sequence; EINVAL: one cut off by the end.
        if (errno != EILSEQ && errno != EINVAL) break;
        // The letter held back comes before the replacement.
        if (page->holdsBack) iconv(cd, nullptr, nullptr, &cursor, &outLeft);
        if (outLeft < 2) break;
        const char16_t replacement = 0xFFFD;
        std::copy_n(reinterpret_cast<const char*>(&replacement), 2, cursor);
        cursor += 2;
        outLeft -= 2;
        ++in;
        --inLeft;
    }
    // The pages that combine a letter with the marks after it (1258) hold
    // the last character back until the end is known.
    iconv(cd, nullptr, nullptr, &cursor, &outLeft);
    return static_cast<int32_t>((cursor - base) / 2);
}

int32_t SystemCodePageConverter::FromWide(const char16_t* units, int32_t unitCount, char* out,
                                          int32_t room) const {
    const char* name = IconvName(m_codePage);
    if (name == nullptr || unitCount <= 0 || room <= 0) return 0;
    Iconv cd(name, kUtf16);
    if (!cd.IsOpen()) return 0;
    EncodeOutcome outcome =
        EncodeRun(cd, units, static_cast<size_t>(unitCount), out, static_cast<size_t>(room));
    // A shifting page whose return to the initial state did not fit: give
    // up characters from the end until it does (at none, it always does).
    while (!outcome.fits && outcome.consumed > 0) {
        size_t limit = outcome.consumed;
        if (limit >= 2 && IsLowSurrogate(units[limit - 1]) && IsHighSurrogate(units[limit - 2])) {
            limit -= 2;
        } else {
            limit -= 1;
        }
        outcome = EncodeRun(cd, units, limit, out, static_cast<size_t>(room));
    }
    if (!outcome.fits) return 0;
    return static_cast<int32_t>(outcome.written);
}

}  // namespace comserver
