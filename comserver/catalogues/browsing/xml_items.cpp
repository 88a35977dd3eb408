#include "comserver/catalogues/browsing/xml_items.h"

#include <limits>

#include "comserver/common/xml/xml_text.h"

namespace comserver {
namespace {

constexpr size_t kClosingTagExtra = 3;  // "</" and ">"

bool ClosingTagAt(std::u16string_view text, std::u16string_view tag, size_t at) {
    const std::u16string_view rest = text.substr(at);
    return rest.size() >= tag.size() + kClosingTagExtra && rest.starts_with(u"</") &&
           rest.substr(2, tag.size()) == tag && rest[2 + tag.size()] == u'>';
}

}  // namespace

XmlItemCursor::XmlItemCursor(std::u16string_view list, std::u16string_view tag)
    : m_list(list), m_tag(tag) {}

bool XmlItemCursor::Next(std::u16string& content) {
    if (m_position < 0) return false;
    content = XmlFindElement(m_list, m_tag, m_position);
    if (m_position < 0) return false;
    // An empty result is an empty item only when its closing tag follows
    // the opening one at once; otherwise the item has no closing tag.
    const size_t contentEnd = static_cast<size_t>(m_position) + content.size();
    if (content.empty() && !ClosingTagAt(m_list, m_tag, contentEnd)) {
        m_position = -1;
        return false;
    }
    const size_t next = contentEnd + m_tag.size() + kClosingTagExtra;
    m_position = next > static_cast<size_t>(std::numeric_limits<int32_t>::max())
                     ? -1
                     : static_cast<int32_t>(next);
    return true;
}

}  // namespace comserver
