// The repeated items of a browsing document's list, read one after another.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "comserver/common/xml/xml_text.h"

namespace comserver {

// Calls `visit(content)` for every `tag` item of `list` with non-empty
// content, in document order; `visit` may move from the content it is given.
// Each search starts behind the closing tag of the item before, so a list is
// read once however many items it holds; an item without a closing tag ends
// the list (no later item can have one), and an item nested in a like-named
// item is part of the outer one's content.
template <typename Visit>
void ForEachXmlItem(std::u16string_view list, std::u16string_view tag, Visit&& visit) {
    int32_t position = 0;
    std::u16string content;
    while (XmlReadElement(list, tag, position, &content) == XmlElementRead::kFound) {
        if (!content.empty()) visit(std::move(content));
    }
}

}  // namespace comserver
