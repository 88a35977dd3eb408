// The repeated items of a browsing document's list, read one after another.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "comserver/common/xml/xml_text.h"

namespace comserver {

// Calls `visit(content)` for every `tag` item of `list` with non-empty
// content, in document order: a view into `list` when `visit` takes one, else
// a string that `visit` may move from. Each search
// starts behind the closing tag of the item before, so a list is read once
// however many items it holds; an item without a closing tag ends the list
// (no later item can have one), and an item nested in a like-named item is
// part of the outer one's content.
template <typename Visit>
void ForEachXmlItem(std::u16string_view list, std::u16string_view tag, Visit&& visit) {
    const XmlElementReader reader(tag);
    int32_t position = 0;
    std::u16string_view content;
    while (reader.Read(list, position, &content) == XmlElementRead::kFound) {
        if (content.empty()) continue;
        if constexpr (std::is_invocable_v<Visit&, std::u16string_view>) {
            visit(content);
        } else {
            visit(std::u16string(content));
        }
    }
}

}  // namespace comserver
