// The repeated items of a browsing document's list, read one after another.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace comserver {

// Reads the `tag` items of `list` in document order. Each Next() finds the
// next opening tag at or behind the end of the item before (behind its
// closing tag), so a list is read once however many items it holds. An item
// without a closing tag ends the list: no later item can have one either.
// An item nested in a like-named item is part of the outer one's content.
//
// `list` and `tag` must outlive the cursor.
class XmlItemCursor {
  public:
    XmlItemCursor(std::u16string_view list, std::u16string_view tag);

    // The content of the next item, which may be empty; false when no
    // complete item follows.
    bool Next(std::u16string& content);

  private:
    std::u16string_view m_list;
    std::u16string_view m_tag;
    int32_t m_position = 0;  // where the next search starts; -1 at the end
};

// Calls `visit(content)` for every item of `list` with non-empty content, in
// document order, as XmlItemCursor reads them; `visit` may move from the
// content it is given.
template <typename Visit>
void ForEachXmlItem(std::u16string_view list, std::u16string_view tag, Visit&& visit) {
    XmlItemCursor cursor(list, tag);
    std::u16string content;
    while (cursor.Next(content)) {
        if (!content.empty()) visit(std::move(content));
    }
}

}  // namespace comserver
