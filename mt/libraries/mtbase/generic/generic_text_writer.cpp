/*
 * Turns a generic value into text, either compact or indented over several lines. The entry points
 * deal with null and hand the body to WriteScalarOrCollection, which picks the printer for its
 * kind; bodies it does not know print themselves. Collections call the entry points again for
 * their members, so the recursion follows the nesting of the value. Inner texts are finished
 * first, and their length and line feeds then decide whether the enclosing association, bundle or
 * set is broken up.
 */
#include "mt/libraries/mtbase/generic/generic_text_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "mt/libraries/mtbase/generic/association.h"
#include "mt/libraries/mtbase/generic/association_bundle.h"
#include "mt/libraries/mtbase/generic/generic_list.h"
#include "mt/libraries/mtbase/generic/generic_number.h"
#include "mt/libraries/mtbase/generic/generic_set.h"
#include "mt/libraries/mtbase/generic/generic_string.h"
#include "mt/libraries/mtbase/generic/generic_variable.h"
#include "mt/libraries/mtbase/generic/symbol.h"
#include "mt/libraries/mtbase/strings/match_mode.h"

namespace MTBase {
namespace {

// The two users compare differently: a bundle or set of 49 units stays on one line and one of 50
// is broken, while an association of exactly 50 units is still left unindented.
constexpr int32_t kOneLineLimit = 50;

CUniStr StringText(const CUniStr& text) {
    CUniStr out(u"\"");
    for (int32_t i = 0; i < text.GetLength(); ++i) {
        const char16_t unit = text.GetAt(i);
        if (unit == u'\\' || unit == u'"') out.AppendChar(u'\\');
        out.AppendChar(unit);
    }
    out.AppendChar(u'"');
    return out;
}

// The text of a member that is not a bundle member's value; "()" for the
// null value, which the reader reads back as null there.
CUniStr MemberText(const CGeneric& value, bool indented, uint32_t options) {
    // Must come before the recursion, because the entry points return empty text for null and the
    // member would vanish.
    if (value.IsNull()) return CUniStr(u"()");
    return indented ? MTGenericToIndentedText(value, options) : MTGenericToText(value);
}

// `inBundle`: a null value is written as nothing ("name=" before "," or
// "}" reads back as null); elsewhere as "()".
CUniStr AssociationText(const CSymbol& name, const CGeneric& value, bool indented, uint32_t options,
                        bool inBundle) {
    CUniStr head = name.GetName();
    head.AppendChar(u'=');
    CUniStr text = inBundle && value.IsNull() ? CUniStr() : MemberText(value, indented, options);
    if (!indented) {
        head.Append(text);
        return head;
    }
    // The value is already laid out here, so a nested block arrives with its line feeds and is
    // shifted as a whole, one level per enclosing association.
    if (head.GetLength() + text.GetLength() > kOneLineLimit || ContainsLineFeed(text)) {
        text = IndentText(text);
    }
    head.Append(text);
    return head;
}

// The one-line or the long form of a bundle or set from its member texts.
CUniStr Enclosed(const std::vector<CUniStr>& members, char16_t open, char16_t close,
                 bool indented) {
    CUniStr line(open, 1);
    for (size_t i = 0; i < members.size(); ++i) {
        if (i > 0) line.Append(indented ? CUniStr(u", ") : CUniStr(u","));
        line.Append(members[i]);
    }
    line.AppendChar(close);
    // Compact text leaves here whatever its length. When indenting, a single member with a line
    // feed is enough to force the block form, so a broken inner bundle also breaks the outer one.
    if (!indented || (line.GetLength() < kOneLineLimit && !ContainsLineFeed(line))) return line;
    CUniStr block(open, 1);
    block.AppendChar(u'\n');
    for (size_t i = 0; i < members.size(); ++i) {
        block.Append(members[i]);
        if (i + 1 < members.size()) block.Append(CUniStr(u", "));
        block.AppendChar(u'\n');
    }
    block.AppendChar(close);
    block.AppendChar(u'\n');
    return block;
}

CUniStr BundleText(const CAssociationBundleRep& bundle, bool indented, uint32_t options) {
    std::vector<std::pair<CUniStr, CUniStr>> members;  // name, association text
    const auto& tree = bundle.GetMembers();
    for (auto it = tree.Begin(); it != tree.End(); ++it) {
        members.emplace_back(it->name.GetName(),
                             AssociationText(it->name, it->value, indented, options, true));
    }
    // Compact text keeps the tree's order; the option acts only on the indented form.
    if (indented && (options & kGenericTextSortBundles) != 0) {
        std::stable_sort(members.begin(), members.end(), [](const auto& a, const auto& b) {
            return a.first.Compare(b.first) == kMTCompareLess;
        });
    }
    std::vector<CUniStr> texts;
    for (auto& member : members) texts.push_back(member.second);
    return Enclosed(texts, u'{', u'}', indented);
}

// Members stay in the tree's order even with the sort option, which is only passed on to bundles
// inside them.
CUniStr SetText(const CGenericSetRep& set, bool indented, uint32_t options) {
    std::vector<CUniStr> texts;
    const auto& tree = set.GetMembers();
    for (auto it = tree.Begin(); it != tree.End(); ++it) {
        texts.push_back(MemberText(*it, indented, options));
    }
    return Enclosed(texts, u'[', u']', indented);
}

// Follows the tails in a loop, so a long list costs no stack; only nested values recurse.
CUniStr ListText(const CGenericListRep* cell, bool indented, uint32_t options) {
    auto text = [&](const CGeneric& value) {
        return indented ? MTGenericToIndentedText(value, options) : MTGenericToText(value);
    };
    CUniStr out(u"(");
    bool first = true;
    while (cell != nullptr) {
        if (!first) out.Append(indented ? CUniStr(u"\n ") : CUniStr(u" "));
        first = false;
        CUniStr head = text(cell->HeadRef());
        out.Append(head.GetLength() == 0 ? CUniStr(u"()") : head);
        const CGeneric& tail = cell->TailRef();
        cell = CGenericListRep::AsCell(tail);
        // The chain ended on something other than null, so this is a dotted tail: (a b . c) prints
        // c here, after the last head.
        if (cell == nullptr && !tail.IsNull()) {
            out.Append(indented ? CUniStr(u" .\n ") : CUniStr(u" . "));
            out.Append(text(tail));
        }
    }
    out.AppendChar(u')');
    return out;
}

// The text of the kinds printed here (false for the kinds that print
// themselves). Works on the body alone, never taking a handle on it, so a
// body's own ToText may call it whatever its count.
bool WriteScalarOrCollection(const CGenericBodyBase* rep, bool indented, uint32_t options,
                             CUniStr* out) {
    if (const auto* symbol = dynamic_cast<const CSymbolRep*>(rep)) {
        *out = symbol->GetName();
    } else if (const auto* string = dynamic_cast<const CGenericStringRep*>(rep)) {
        *out = StringText(string->GetText());
    } else if (const auto* number = dynamic_cast<const CGenericNumberRep*>(rep)) {
        *out = MTGenericNumberText(number->GetValue());
    } else if (const auto* association = dynamic_cast<const CAssociationRep*>(rep)) {
        *out = AssociationText(association->GetName(), association->GetValue(), indented, options,
                               false);
    } else if (const auto* bundle = dynamic_cast<const CAssociationBundleRep*>(rep)) {
        *out = BundleText(*bundle, indented, options);
    } else if (const auto* set = dynamic_cast<const CGenericSetRep*>(rep)) {
        *out = SetText(*set, indented, options);
    } else if (const auto* cell = dynamic_cast<const CGenericListRep*>(rep)) {
        *out = ListText(cell, indented, options);
    } else if (const auto* variable = dynamic_cast<const CGenericVariableRep*>(rep)) {
        *out = variable->GetName();
    } else {
        return false;
    }
    return true;
}

}  // namespace

// A kind that WriteScalarOrCollection does not handle must not call this from its own ToText, or
// the two would call each other without end.
CUniStr MTGenericBodyToText(const CGenericBodyBase& body) {
    CUniStr out;
    return WriteScalarOrCollection(&body, false, 0, &out) ? out : body.ToText();
}

CUniStr MTGenericBodyToIndentedText(const CGenericBodyBase& body, uint32_t options) {
    CUniStr out;
    return WriteScalarOrCollection(&body, true, options, &out) ? out : body.ToIndentedText(options);
}

CUniStr MTGenericToText(const CGeneric& value) {
    return value.IsNull() ? CUniStr() : MTGenericBodyToText(*value.GetRep());
}

CUniStr MTGenericToIndentedText(const CGeneric& value, uint32_t options) {
    return value.IsNull() ? CUniStr() : MTGenericBodyToIndentedText(*value.GetRep(), options);
}

// The mark is for display: no value starts with "*", so the reader refuses it.
CUniStr MTGenericToIndentedTextOrNull(const CGeneric& value, uint32_t options) {
    return value.IsNull() ? CUniStr(u"*NULL*") : MTGenericToIndentedText(value, options);
}

// The text must start outside a string, since the quote tracking begins there. Line feeds within
// strings are content, and a prefix after them would change the value.
CUniStr IndentGenericText(const CUniStr& text, const CUniStr& prefix) {
    const int32_t length = text.GetLength();
    CUniStr out;
    if (length == 0) return out;
    out.Append(prefix);
    bool inString = false;
    for (int32_t i = 0; i < length; ++i) {
        const char16_t unit = text.GetAt(i);
        out.AppendChar(unit);
        if (inString) {
            if (unit == u'\\' && i + 1 < length) {
                // Copies the escaped unit unexamined, so \" does not end the string.
                out.AppendChar(text.GetAt(++i));
            } else if (unit == u'"') {
                inString = false;
            }
        } else if (unit == u'"') {
            inString = true;
        } else if (unit == u'\n' && i + 1 < length) {
            // A line feed at the very end gets no prefix, as no line follows it.
            out.Append(prefix);
        }
    }
    return out;
}

CUniStr IndentText(const CUniStr& text) {
    const CUniStr prefix(u"    ");
    // Empty text still gives the four spaces; AssociationText gets here with a null bundle value
    // after a name of 50 or more units.
    return text.GetLength() == 0 ? prefix : IndentGenericText(text, prefix);
}

bool ContainsLineFeed(const CUniStr& text) {
    int32_t position = 0;
    return text.FindChar(u'\n', &position, kMTMatchExact, 0);
}

CUniStr MTGenericNumberText(double value) {
    // Infinities are written as numbers the reader reads back as infinite.
    if (std::isinf(value)) return CUniStr(value > 0 ? u"1e+999" : u"-1e+999");
    char buffer[64];
    // Ten significant digits without trailing zeros: 0.3 gives 0.3 and 1e15 gives 1e+15. to_chars
    // writes no terminator, so one unit of the buffer is held back for the zero.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer - 1, value, std::chars_format::general, 10);
    *result.ptr = 0;
    return CUniStr(buffer);
}

}  // namespace MTBase
