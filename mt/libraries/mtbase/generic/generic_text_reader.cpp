/*
 * Parses the text form of generic values by recursive descent. ReadValue picks a reader from the
 * first significant unit, and the readers for containers and associations call back into ReadValue
 * for what they hold. They all advance one shared cursor, m_position, which each leaves behind the
 * last unit it consumed. Errors are thrown as exceptions, the syntax ones mostly quoting the text
 * just before the cursor, and a depth count bounds the recursion. ReadGenericValue reads one value
 * from a given position and reports where it stopped; MTGenericParse does so from the start.
 */
#include "mt/libraries/mtbase/generic/generic_text_reader.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "mt/libraries/mtbase/filespace/file_space_registry.h"
#include "mt/libraries/mtbase/generic/association.h"
#include "mt/libraries/mtbase/generic/association_bundle.h"
#include "mt/libraries/mtbase/generic/generic_binary.h"
#include "mt/libraries/mtbase/generic/generic_file.h"
#include "mt/libraries/mtbase/generic/generic_list.h"
#include "mt/libraries/mtbase/generic/generic_number.h"
#include "mt/libraries/mtbase/generic/generic_set.h"
#include "mt/libraries/mtbase/generic/generic_string.h"
#include "mt/libraries/mtbase/generic/generic_variable.h"
#include "mt/libraries/mtbase/generic/symbol.h"
#include "mt/libraries/mtbase/generic/tree_node_rep.h"
#include "mt/libraries/mtbase/mt_exception.h"
#include "mt/libraries/mtbase/streams/xfile_error.h"
#include "mt/libraries/mtbase/strings/char_class.h"

namespace MTBase {
namespace {

// How many units before the cursor an error message quotes at most.
constexpr int32_t kContextLength = 100;
// A zero unit inside the text looks the same, so code that must tell the two apart asks AtEnd.
constexpr char16_t kEnd = 0;  // what Peek answers at the end of the text

class CGenericTextReader {
  public:
    // Keeps a bare pointer to the units of `text`, which must therefore outlive the reader.
    CGenericTextReader(const CUniStr& text, uint32_t position)
        : m_units(text.GetText()),
          m_length(static_cast<uint32_t>(text.GetLength())),
          m_position(position) {}

    uint32_t GetPosition() const { return m_position; }

    CGeneric ReadValue() {
        DepthGuard guard(this);
        SkipSpaceAndComments();
        const char16_t c = Peek();
        if (AtEnd()) Fail(u"Unrecognized character in Generic stream : ");
        switch (c) {
            case u'(':
                // ReadList starts behind its bracket, whereas the other readers check their
                // opening unit themselves, so only this case advances.
                ++m_position;
                return ReadList();
            case u'[':
                return ReadSet();
            case u'{':
                return ReadBundle();
            case u'<':
                return ReadTreeNode();
            case u'"':
                return ReadString();
            case u'@':
                return ReadFile();
            case u'_':
                return ReadVariable();
            default:
                break;
        }
        // A leading letter may begin a plain symbol or an association; the tail decides by looking
        // for '='.
        if (MTIsLetterUnit(c)) return ReadAssociationTail(ReadSymbol());
        if (MTIsDigitUnit(c) || c == u'+' || c == u'-' || c == u'.') return ReadNumber();
        Fail(u"Unrecognized character in Generic stream : ");
    }

  private:
    // Counts the nesting of values being read; refuses too deep a nesting.
    class DepthGuard {
      public:
        explicit DepthGuard(CGenericTextReader* reader) : m_reader(reader) {
            // Exactly kGenericMaxNesting levels are accepted; the next one fails before it can use
            // more stack.
            if (++m_reader->m_depth > kGenericMaxNesting) {
                m_reader->Fail(u"Error in generic stream : ");
            }
        }
        ~DepthGuard() { --m_reader->m_depth; }

      private:
        CGenericTextReader* m_reader;
    };

    bool AtEnd() const { return m_position >= m_length; }
    char16_t Peek() const { return AtEnd() ? kEnd : m_units[m_position]; }
    void SkipSpace() {
        while (!AtEnd() && MTIsSpaceUnit(m_units[m_position])) ++m_position;
    }
    void SkipSpaceAndComments() {
        // Spaces and comments may alternate, so the space is skipped again after each comment. A
        // slash that opens no comment fails in SkipComment.
        for (SkipSpace(); Peek() == u'/'; SkipSpace()) {
            ++m_position;
            SkipComment();
        }
    }
    // Consumes `c` or fails with "Error in generic stream : ".
    void Expect(char16_t c) {
        if (Peek() != c) FailAtPeek(u"Error in generic stream : ");
        ++m_position;
    }

    CUniStr Context() const {
        // The cursor may lie beyond the text when the caller passed such a position, so it is
        // clamped first. With the cursor at 250 the result is units 150 to 249; at 30 it is units
        // 0 to 29.
        const uint32_t end = m_position < m_length ? m_position : m_length;
        const uint32_t start = end > kContextLength ? end - kContextLength : 0;
        return CUniStr(m_units + start, static_cast<int32_t>(end - start), true);
    }
    [[noreturn]] void Fail(const char16_t* text) const {
        CUniStr message(text);
        message.AppendChar(u'"');
        message.Append(Context());
        message.AppendChar(u'"');
        throw CMTSimpleException(kMTErrorSyntax, message, "genstream", __LINE__);
    }
    // The end of the text where a character was required is an unexpected
    // end; any other character the given error.
    [[noreturn]] void FailAtPeek(const char16_t* text) const {
        Fail(AtEnd() ? u"Unexpected end of generic stream : " : text);
    }
    // Bundle errors carry the context unquoted and end with a line feed, unlike those from Fail;
    // only the unexpected end is worded the same.
    [[noreturn]] void FailBundle(const char16_t* text) const {
        if (AtEnd()) Fail(u"Unexpected end of generic stream : ");
        CUniStr message(text);
        message.Append(Context());
        message.AppendChar(u'\n');
        throw CMTSimpleException(kMTErrorSyntax, message, "genstream", __LINE__);
    }

    // After "/": a block comment up to the first "*/", or a line comment up
    // to the line end and the run of line ends after it.
    void SkipComment() {
        const char16_t c = Peek();
        if (c == u'*') {
            ++m_position;
            for (;;) {
                if (AtEnd()) Fail(u"Unexpected end of generic stream : ");
                // The bound is tested before looking one unit ahead. A star that is the last unit
                // does not close the comment, and the loop then reports the unexpected end.
                if (m_units[m_position] == u'*' && m_position + 1 < m_length &&
                    m_units[m_position + 1] == u'/') {
                    m_position += 2;
                    return;
                }
                ++m_position;
            }
        }
        if (c != u'/') FailAtPeek(u"Error in generic stream : ");
        auto isLineEnd = [&] { return Peek() == u'\r' || Peek() == u'\n'; };
        while (!AtEnd() && !isLineEnd()) ++m_position;
        while (!AtEnd() && isLineEnd()) ++m_position;
        // Comments are skipped just before a value or inside an open container, so something must
        // still follow and the end of the text is an error.
        if (AtEnd()) Fail(u"Unexpected end of generic stream : ");
    }

    // Takes the longest run of name units and may return an empty name, so callers check the first
    // unit beforehand.
    CUniStr ReadName() {
        const uint32_t start = m_position;
        while (!AtEnd() && (MTIsLetterOrDigitUnit(m_units[m_position]) ||
                            m_units[m_position] == u'_' || m_units[m_position] == u'~')) {
            ++m_position;
        }
        return CUniStr(m_units + start, static_cast<int32_t>(m_position - start), true);
    }

    CSymbol ReadSymbol() {
        SkipSpace();
        if (!MTIsLetterUnit(Peek())) FailAtPeek(u"Error in generic stream : ");
        CSymbol symbol = CSymbol::ConstructFromUniStr(ReadName());
        // The name holds at least one letter here, so a null symbol is taken as a failed
        // allocation.
        if (symbol.IsNull()) throw CMemoryError();
        return symbol;
    }

    CGeneric ReadAssociationTail(const CSymbol& name) {
        SkipSpace();
        // Without '=' the symbol itself is the value, but blanks after it are already consumed.
        // Since the right side is a full value, a=b=1 reads as a holding the association b=1.
        if (Peek() != u'=') return name;
        ++m_position;
        return CAssociation::Construct(name, ReadValue());
    }

    CGeneric ReadVariable() {
        SkipSpace();
        Expect(u'_');
        // Steps back so that the underscore becomes part of the name: _x gives a variable named
        // _x.
        --m_position;
        return CGenericVariable::ConstructFromName(ReadName());
    }

    CGeneric ReadString() {
        SkipSpace();
        Expect(u'"');
        std::u16string text;
        for (;;) {
            if (AtEnd()) Fail(u"Unexpected end of generic stream : ");
            char16_t c = m_units[m_position++];
            if (c == u'"') break;
            if (c == u'\\') {
                if (AtEnd()) Fail(u"Unexpected end of generic stream : ");
                // The unit after a backslash is taken as it stands, whatever it is: \" gives a
                // quote and \n gives the letter n, not a line feed.
                c = m_units[m_position++];
            }
            text.push_back(c);
        }
        return CGenericString::ConstructFromText(
            CUniStr(text.data(), static_cast<int32_t>(text.size()), true));
    }

    // [sign] digits [. digits] [e [sign] digits]; an exponent may follow
    // the integer part directly, as the writer prints 1e+15. The digits are
    // converted as one decimal text, so a number reads back as the double
    // nearest to it.
    CGeneric ReadNumber() {
        SkipSpace();
        // The number is rebuilt here in plain ASCII, with missing parts filled in, as input for
        // std::from_chars.
        std::string digits;
        const char16_t first = Peek();
        if (first == u'-') digits.push_back('-');
        // Both signs are stepped over but only the minus is kept, because std::from_chars accepts
        // no leading plus.
        if (first == u'-' || first == u'+') ++m_position;
        auto readDigits = [&] {
            size_t count = 0;
            for (; MTIsDigitUnit(Peek()); ++m_position, ++count) {
                digits.push_back(static_cast<char>(Peek()));
            }
            return count;
        };
        // A missing integer part counts as zero, so -.5 becomes -0.5 and a lone + reads as 0. The
        // fraction is treated alike: 5. becomes 5.0.
        if (readDigits() == 0) digits.push_back('0');
        if (Peek() == u'.') {
            ++m_position;
            digits.push_back('.');
            if (readDigits() == 0) digits.push_back('0');
        }
        if (Peek() == u'e' || Peek() == u'E') {
            ++m_position;
            digits.push_back('e');
            if (Peek() == u'-' || Peek() == u'+') {
                if (Peek() == u'-') digits.push_back('-');
                ++m_position;
            }
            // An exponent needs at least one digit, so 1e fails instead of reading as 1.
            if (readDigits() == 0) Fail(u"Invalid numeric argument : ");
        }
        double value = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // On a range error std::from_chars leaves `value` unchanged, so the result has to be
        // chosen by hand.
        if (error == std::errc::result_out_of_range) {
            // Too small gives zero and too large infinity, as the exponent
            // said; but the writer prints the largest double with ten digits
            // as 1.797693135e+308, just past it, and that reads back as the
            // largest double.
            const bool tiny = digits.find("e-") != std::string::npos;
            // Where long double has a wider range than double, it can hold the figure that was too
            // big. Thus 1.797693135e+308 meets the limit below and gives DBL_MAX, while 1.8e308
            // exceeds it and gives infinity.
            long double wide = 0;
            const bool nearLargest =
                !tiny &&
                std::from_chars(digits.data(), digits.data() + digits.size(), wide).ec ==
                    std::errc() &&
                std::fabs(wide) <= 1.797693135e308L;
            value = tiny ? 0.0 : nearLargest ? DBL_MAX : HUGE_VAL;
            // The values chosen above are magnitudes, so the sign is put back from the text; a
            // tiny negative number becomes -0.0.
            if (digits[0] == '-') value = -value;
        }
        (void)end;
        CGeneric number = CGenericNumber::ConstructFromDouble(value);
        if (number.IsNull()) throw CMemoryError();
        return number;
    }

    // After "(": items up to ")", an optional dotted tail.
    CGeneric ReadList() {
        // Items are gathered first because a cell needs its tail when it is made, and the tail is
        // known only at the end.
        std::vector<CGeneric> items;
        CGeneric tail;
        for (;;) {
            SkipSpace();
            const char16_t c = Peek();
            if (AtEnd()) Fail(u"Unexpected end of generic stream : ");
            if (c == u')') {
                ++m_position;
                break;
            }
            if (c == u'/') {
                ++m_position;
                SkipComment();
                continue;
            }
            // Where an item may start, a dot marks the tail and not a number, so a fraction in a
            // list must be written with its leading zero, as in (0.5).
            if (c == u'.') {
                ++m_position;
                SkipSpace();
                // Refuses a second dot, so (a . .5) fails too.
                if (Peek() == u'.') Fail(u"Error in generic stream : ");
                // The tail may be left out: (a .) reads the same as (a).
                if (Peek() != u')') tail = ReadValue();
                SkipSpace();
                Expect(u')');
                break;
            }
            items.push_back(ReadValue());
        }
        // Links from the back: (a b . c) first makes the cell of b with tail c, then the cell of a
        // in front of it. With no items and no tail the result is null, which is how () reads.
        for (auto it = items.rbegin(); it != items.rend(); ++it) tail = Cons(*it, tail);
        return tail;
    }

    static CGeneric Cons(const CGeneric& head, const CGeneric& tail) {
        auto* cell = new (std::nothrow) CGenericListRep(head, tail);
        if (cell == nullptr) throw CMemoryError();
        return CGeneric(cell);
    }

    CGeneric ReadSet() {
        SkipSpace();
        Expect(u'[');
        CGenericSet set;
        // Done before the loop because [] returns without an Insert that could give the set a
        // body.
        set.MakeUnique();
        for (;;) {
            SkipSpace();
            if (AtEnd()) Fail(u"Unexpected end of generic stream : ");
            const char16_t c = Peek();
            if (c == u']') {
                ++m_position;
                return set;
            }
            if (c == u'/') {
                ++m_position;
                SkipComment();
                continue;
            }
            // The set orders its members and drops equal ones, so neither the text's order nor its
            // repeats survive.
            set.Insert(ReadValue());
            SkipSpace();
            // One comma after a member is optional: [1,2], [1 2] and [1,2,] all read alike, but
            // [1,,2] fails because the second comma cannot start a value.
            if (Peek() == u',') ++m_position;
        }
    }

    CGeneric ReadBundle() {
        SkipSpace();
        if (Peek() != u'{') FailBundle(u"Error in generic stream: expected char: {\n");
        ++m_position;
        CAssociationBundle bundle;
        bundle.MakeUnique();
        for (;;) {
            SkipSpace();
            const char16_t c = Peek();
            if (c == u'}') {
                ++m_position;
                return bundle;
            }
            if (c == u'/') {
                ++m_position;
                SkipComment();
                continue;
            }
            // The end of the text lands here as well, since kEnd is no letter, and FailBundle then
            // reports it as an unexpected end.
            if (!MTIsLetterUnit(c)) {
                FailBundle(u"Error in generic stream: expected chars: white space, }, or /\n");
            }
            const CSymbol name = ReadSymbol();
            SkipSpace();
            if (Peek() != u'=') FailBundle(u"Error in generic stream: expected char: =\n");
            ++m_position;
            SkipSpace();
            if (AtEnd()) Fail(u"Unexpected end of generic stream : ");
            if (Peek() == u',' || Peek() == u'}') {
                // A name with nothing after '=' is still recorded, with a null value: {a=,b=1}
                // mentions both a and b.
                bundle.SetNull(name);
            } else {
                bundle.Set(name, ReadValue());
            }
            SkipSpace();
            if (Peek() == u',') ++m_position;
        }
    }

    CGeneric ReadTreeNode() {
        // Children recurse into this method directly, bypassing ReadValue, so they need a guard of
        // their own. A node reached through ReadValue counts twice.
        DepthGuard guard(this);
        SkipSpace();
        Expect(u'<');
        CGeneric node;
        // `rep` points into the body held by `node`, which is not shared while reading, so the
        // writes through it show in the returned value.
        CTreeNodeRep* rep = CTreeNodeRep::MakeUnique(node);
        rep->SetData(ReadSymbol());
        // The braces are required even without attributes; the smallest node is <a {}>.
        rep->SetAttributes(ReadBundle().AsBundle());
        SkipSpace();
        Expect(u'>');
        SkipSpace();
        if (Peek() != u'/') return node;
        ++m_position;
        for (;;) {
            SkipSpace();
            if (AtEnd()) Fail(u"Unexpected end of generic stream : ");
            if (Peek() == u'\\') {
                ++m_position;
                return node;
            }
            // Inserting at the current count appends, which keeps the children in text order.
            rep->InsertChild(rep->GetChildCount(), ReadTreeNode());
        }
    }

    // "@name": a plain file name, opened read-only in the folders of root
    // 0 only (never the current folder, an absolute path or another space).
    CGeneric ReadFile() {
        CUniStr name;
        for (; !AtEnd(); ++m_position) {
            const char16_t c = m_units[m_position];
            // A comma ends the name as it ends a member: the compact form
            // writes members with no blank after it ("[@a.dat,@b.dat]").
            if (MTIsSpaceUnit(c) || c == u',' || c == u')' || c == u']' || c == u'}') break;
            // Drops the opening mark, on which the loop starts, and any later one, so @a@b names
            // the file ab.
            if (c != u'@') name.AppendChar(c);
        }
        CStr narrow;
        // A name that does not convert to a narrow string is refused with the same error, before
        // any folder is looked at.
        if (!IsPlainFileName(name) || !name.TryToCStr(&narrow)) {
            CUniStr message(u"Invalid file name in generic stream : \"");
            message.Append(name);
            message.AppendChar(u'"');
            throw CMTSimpleException(kMTErrorSyntax, message, "genstream", __LINE__);
        }
        CXFileSpaceRegistry& registry = CXFileSpaceRegistry::Global();
        // Folders are tried in the registry's order and the first one holding the file wins.
        for (const CStr& folder : registry.GetRootDirectories(0)) {
            const CStr path = CStr::ConcatStrStr(folder, narrow);
            if (!registry.Exists(0, path)) continue;
            // Read-only, so other readers may share the file.
            return CGenericXFile::Construct(registry.Open(0, path, false, 0, true, 1), name);
        }
        MTThrowXFileErrorWithName(kMTErrorFileNotFound, "File not found : ", narrow, __LINE__);
    }

    // Accepts a single path component only: the two dot names, separators, colons, the wildcards *
    // and ? and control units are refused. Dots within a name pass, as in a.dat.
    static bool IsPlainFileName(const CUniStr& name) {
        if (name.GetLength() == 0 || name.EqualsText(u".") || name.EqualsText(u"..")) return false;
        for (int32_t i = 0; i < name.GetLength(); ++i) {
            const char16_t c = name.GetAt(i);
            if (c < 0x20 || c == u'/' || c == u'\\' || c == u':' || c == u'*' || c == u'?') {
                return false;
            }
        }
        return true;
    }

    const char16_t* m_units;
    uint32_t m_length;
    // Index of the next unread unit.
    uint32_t m_position;
    int32_t m_depth = 0;
};

}  // namespace

// `position` is both input and output. It is updated on failure as well, so the caller can tell
// where reading stopped before the exception reached it.
CGeneric ReadGenericValue(const CUniStr& text, uint32_t* position) {
    CGenericTextReader reader(text, *position);
    try {
        CGeneric value = reader.ReadValue();
        *position = reader.GetPosition();
        return value;
    } catch (...) {
        *position = reader.GetPosition();
        throw;
    }
}

// Text after the first value is not examined, so "1 2" gives 1 without an error.
CGeneric MTGenericParse(const CUniStr& text) {
    uint32_t position = 0;
    return ReadGenericValue(text, &position);
}

}  // namespace MTBase
