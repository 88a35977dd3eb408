/*
 * Parses the text form of the pattern catalogues into sections and entries, and writes sections
 * back in the same form. ReadPatternSource cuts the text into numbered lines and feeds them to a
 * SourceReader, which keeps the open section and its announced entry count between lines. Any
 * departure from the format throws with file and line, so a caller gets either the complete result
 * or none. The code parser and formatter are used by the catalogue lookups too, which keeps one
 * spelling for each code.
 */
#include "comserver/catalogues/pattern_source.h"

#include "comserver/common/exceptions/tessaro_exception.h"

namespace comserver {

namespace {

// Does not return, so callers may rely on the tested condition afterwards, for example on `code`
// holding a value in ReadEntry.
[[noreturn]] void Refuse(std::string_view file, std::size_t line, const char* what) {
    std::string message(file);
    message += ':';
    message += std::to_string(line);
    message += ": ";
    message += what;
    StringException failure(std::move(message));
    throw failure;
}

int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    // Upper-case digits are refused too, so no code has two spellings.
    return -1;
}

// Expects the lines in order and then one call of Finish, which checks the last section and moves
// the result out.
class SourceReader {
  public:
    explicit SourceReader(std::string_view file) : m_file(file) {}

    void ReadLine(std::u16string_view line, std::size_t number) {
        // Accepts CR LF line ends; a line holding only the CR then counts as blank.
        if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
        if (line.empty() || line[0] == u'#') return;
        if (line[0] == u'[') {
            // Must run before ReadHeader, which overwrites the count and header line that the
            // previous section is checked against.
            EndSection();
            ReadHeader(line, number);
        } else {
            ReadEntry(line, number);
        }
    }

    std::vector<PatternSourceSection> Finish() {
        EndSection();
        return std::move(m_sections);
    }

  private:
    void ReadHeader(std::u16string_view line, std::size_t number) {
        // "[xx n]"
        const bool letters = line.size() >= 6 && line[1] >= u'a' && line[1] <= u'z' &&
                             line[2] >= u'a' && line[2] <= u'z' && line[3] == u' ' &&
                             line.back() == u']';
        std::size_t count = 0;
        const std::u16string_view digits =
            letters ? line.substr(4, line.size() - 5) : std::u16string_view();
        // The shortest header, "[en 0]", has six characters; "[en 54]" gives the digits "54". The
        // limit of four digits keeps the count at 9999 or less, so it cannot overflow.
        if (digits.empty() || digits.size() > 4) Refuse(m_file, number, "bad section header");
        for (char16_t c : digits) {
            if (c < u'0' || c > u'9') Refuse(m_file, number, "bad section header");
            count = count * 10 + (c - u'0');
        }
        const std::u16string_view language = line.substr(1, 2);
        for (const PatternSourceSection& section : m_sections) {
            if (section.language == language) {
                Refuse(m_file, number, "second section for one language");
            }
        }
        m_sections.push_back({std::u16string(language), {}});
        m_open = true;
        m_headerLine = number;
        m_count = count;
    }

    void ReadEntry(std::u16string_view line, std::size_t number) {
        if (!m_open) Refuse(m_file, number, "entry before any section header");
        const std::optional<uint32_t> code = ParsePatternCode(line.substr(0, 10));
        if (!code) {
            Refuse(m_file, number,
                   "pattern code not \"0x\" and eight lower-case hexadecimal digits");
        }
        if (*code == 0) Refuse(m_file, number, "code 0 is the standard pattern");
        if (line.size() < 12 || line[10] != u'\t' || line[11] != u'"') {
            Refuse(m_file, number, "expected a TAB and a quoted text after the code");
        }
        std::u16string text;
        std::size_t k = 12;
        for (;; ++k) {
            if (k >= line.size()) Refuse(m_file, number, "unclosed quote");
            const char16_t c = line[k];
            if (c == u'"') break;
            // A backslash is skipped and the character after it is stored, so \" adds a quote
            // without ending the text. Blanks before the closing quote are kept, as they tell some
            // texts apart.
            if (c == u'\\') {
                if (++k >= line.size()) Refuse(m_file, number, "unclosed quote");
                if (line[k] != u'"' && line[k] != u'\\') Refuse(m_file, number, "bad escape");
            }
            text.push_back(line[k]);
        }
        if (k + 1 != line.size()) Refuse(m_file, number, "text after the closing quote");
        std::vector<PatternSourceEntry>& entries = m_sections.back().entries;
        // Checked before adding, so the error names the first surplus line.
        if (entries.size() == m_count) {
            Refuse(m_file, number, "more entries than the section header counts");
        }
        entries.push_back({*code, std::move(text)});
    }

    void EndSection() {
        if (m_open && m_sections.back().entries.size() != m_count) {
            // A shortage shows only at the next header or at the end, so the error points back to
            // the header with the count.
            Refuse(m_file, m_headerLine, "fewer entries than the section header counts");
        }
        m_open = false;
    }

    std::string_view m_file;
    std::vector<PatternSourceSection> m_sections;
    bool m_open = false;
    std::size_t m_headerLine = 0;
    std::size_t m_count = 0;
};

}  // namespace

std::optional<uint32_t> ParsePatternCode(std::u16string_view code) {
    if (code.size() != 10 || code[0] != u'0' || code[1] != u'x') return std::nullopt;
    uint32_t value = 0;
    for (std::size_t k = 2; k < 10; ++k) {
        const int digit = HexDigit(code[k]);
        if (digit < 0) return std::nullopt;
        // Eight digits of four bits exactly fill the value. For "0x0000001a" it becomes 1, then 1
        // * 16 + 10 = 26.
        value = (value << 4) | static_cast<uint32_t>(digit);
    }
    return value;
}

std::u16string FormatPatternCode(uint32_t code) {
    static constexpr char16_t kHex[] = u"0123456789abcdef";
    std::u16string text = u"0x00000000";
    // Fills digits from the right and leaves the leading zeros: 26 puts 'a' at index 9 and '1' at
    // index 8, then stops. A 32-bit code ends at index 2 at the latest.
    for (std::size_t k = 9; code != 0; --k, code >>= 4) text[k] = kHex[code & 15];
    return text;
}

std::vector<PatternSourceSection> ReadPatternSource(std::u16string_view text,
                                                    std::string_view file) {
    SourceReader reader(file);
    std::size_t number = 1;
    // With `<=`, a text that ends in a line feed yields one last empty line, which ReadLine skips.
    for (std::size_t start = 0; start <= text.size(); ++number) {
        std::size_t end = text.find(u'\n', start);
        if (end == std::u16string_view::npos) end = text.size();
        reader.ReadLine(text.substr(start, end - start), number);
        start = end + 1;
    }
    return reader.Finish();
}

// The count in each header is taken from the entries, so it agrees with what the reader will find.
// To be read back, texts must hold no line feed, because the reader splits lines before it looks
// at quotes.
std::u16string WritePatternSource(const std::vector<PatternSourceSection>& sections) {
    std::u16string out;
    for (const PatternSourceSection& section : sections) {
        out += u'[';
        out += section.language;
        out += u' ';
        for (char c : std::to_string(section.entries.size())) out += static_cast<char16_t>(c);
        out += u"]\n";
        for (const PatternSourceEntry& entry : section.entries) {
            out += FormatPatternCode(entry.code);
            out += u"\t\"";
            for (char16_t c : entry.text) {
                if (c == u'"' || c == u'\\') out += u'\\';
                out += c;
            }
            out += u"\"\n";
        }
    }
    return out;
}

}  // namespace comserver
