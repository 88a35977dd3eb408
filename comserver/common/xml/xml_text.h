// Writing and reading the program's small XML texts with plain string work.
//
// The texts are fragments rather than documents: prefixes are not declared,
// values hold raw "<", and elements of one name nest. So the reader knows
// only one form: an opening tag is exactly "<" tag ">", a closing tag exactly
// "</" tag ">", tags compared case-sensitively as whole strings (a prefixed
// element is found by its prefixed tag, such as "t:Options"). Attributes,
// white space inside tags, comments and CDATA are not recognised.
//
// All text is UTF-16; positions and lengths count code units. No function
// keeps state; all may run on several threads at once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace comserver {

// "<" [prefix ":"] name ">" value "</" [prefix ":"] name ">" LF, the prefix
// part only when `prefix` is not empty. The value is inserted as it stands:
// free text goes through XmlEscape first.
std::u16string XmlWriteElement(std::u16string_view name, std::u16string_view value,
                               std::u16string_view prefix = {});

// The content of the next element `tag` whose opening tag starts at or after
// `position`, up to the next closing tag; empty when there is none.
//
// `position` is where the search starts (a negative one starts at 0); it is
// left at the start of the content found, so the next call also finds an
// element that begins inside this one. It becomes -1 when no opening tag
// follows (the search for it ends at a NUL unit), when `position` lies past
// the end, or when `text` is shorter than an empty element of `tag`. An
// opening tag without a closing tag gives an empty content and leaves the
// position at its content.
std::u16string XmlFindElement(std::u16string_view text, std::u16string_view tag, int32_t& position);

// What XmlElementReader::Read found.
enum class XmlElementRead {
    kFound,     // a whole element
    kNone,      // no opening tag at or after the position
    kUnclosed,  // an opening tag without a closing tag after it
};

// The reader for loops over repeated elements of one tag (its tags are
// built once). Read finds the next element whose opening tag starts at or
// after `position` and sets *content to its content, a view into `text`
// valid as long as the text is. On kFound the position moves just past the
// closing tag, so each part of the text is read once. Otherwise the content
// is empty and the position -1, from which the next call finds nothing
// (kNone): after an unclosed opening tag no later element can be whole, as
// its closing tag would close this one. The search for the opening tag ends
// at a NUL unit, as XmlFindElement's does.
class XmlElementReader {
  public:
    explicit XmlElementReader(std::u16string_view tag);

    XmlElementRead Read(std::u16string_view text, int32_t& position,
                        std::u16string_view* content) const;

  private:
    std::u16string m_open;
    std::u16string m_close;
};

// The content of the first element `tag`; empty when none.
std::u16string XmlGetElement(std::u16string_view text, std::u16string_view tag);
// The same as a view into `text`, valid as long as the text is.
std::u16string_view XmlGetElementView(std::u16string_view text, std::u16string_view tag);

// Most units that XmlGetAllElements returns in all, as a multiple of the
// text's length: like-named elements nested n deep repeat the inner text n
// times.
inline constexpr size_t kXmlAllElementsGrowth = 4;

// The non-empty contents of every element `tag`, in document order. An
// element inside a like-named element is listed inside the outer content and
// on its own: '<a><a>x</a></a>' gives '<a>x' and 'x'. Throws StringException
// when the contents together would pass kXmlAllElementsGrowth times the
// text's length.
std::vector<std::u16string> XmlGetAllElements(std::u16string_view text, std::u16string_view tag);

// The text fit for element content: "&", "<" and ">" become "&amp;", "&lt;"
// and "&gt;"; control characters (U+0000 to U+001F, U+007F to U+009F) other
// than TAB, LF and CR become decimal references ("&#1;"). With
// `escapeNonAscii`, every unit above U+007F becomes its HTML entity name when
// `useEntityNames` is set and the HTML table has it, else a decimal
// reference. Quotation marks and apostrophes stay.
std::u16string XmlEscape(std::u16string_view text, bool escapeNonAscii = false,
                         bool useEntityNames = true);

// A name (of a file, a dictionary) fit for element content and attribute
// values: "&", "<", ">", '"' and "'" become "&amp;", "&lt;", "&gt;",
// "&quot;" and "&apos;"; every other character stays. XML 1.0 cannot hold
// control characters at all: names holding one are left out by the caller
// (XmlHasControlCharacter).
std::u16string XmlEscapeName(std::u16string_view name);

// Whether the text holds a control character (U+0000 to U+001F, U+007F to
// U+009F), TAB, LF and CR included.
bool XmlHasControlCharacter(std::u16string_view text);

// Replaces references by their characters. At each "&", in this order:
//  1. a predefined XML entity, its name compared ignoring case ("&AMP;");
//  2. "&#" and 1 to 5 decimal digits, or "&#x" and 1 to 5 hexadecimal
//     digits, of a value other than 0; the one unit after the digits is
//     taken with them whatever it is (normally ";"). Values above U+FFFF
//     become a surrogate pair. In the decimal form "A" to "F" belong to the
//     run as well, but only its leading decimal digits give the value;
//  3. an HTML entity, compared exactly and then ignoring case, the first row
//     in table order winning;
// else the "&" stays text, as does every reference that is malformed or
// runs past the end of the text.
std::u16string XmlUnescape(std::u16string_view text);

}  // namespace comserver
