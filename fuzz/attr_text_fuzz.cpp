// The attribute text of attribute lists: what ConstructFromText reads prints
// with ToText and reads back to an equal list with the same text; the
// look-ups find every item read.
#include <string_view>

#include "fuzz/support/fuzz_support.h"
#include "mt/libraries/objectstate/dict_attr_list.h"

using namespace MTBase;

namespace {

std::string_view View(const CStrDyn& s) {
    // Passing the length keeps a NUL inside the text from cutting the comparison short.
    return std::string_view(s.GetText(), s.GetLength());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const CStrDyn text(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size));
    const CDictAttrList list = CDictAttrList::ConstructFromText(text);
    // A nonzero state counts as a refused text, so only accepted lists have to round trip.
    if (list.state != 0) return 0;

    const CStrDyn printed = list.ToText();
    const CDictAttrList back = CDictAttrList::ConstructFromText(printed);
    fuzz::FuzzCheck(back.state == 0, "printed text does not read back");
    fuzz::FuzzCheck(back.GetSize() == list.GetSize(), "item count round trip");
    // Asked in both directions, so that a one-sided comparison cannot hide a difference.
    fuzz::FuzzCheck(back.Equals(list) && list.Equals(back), "attribute list round trip");
    // The comparison is with the printed text, not the input, which may spell the same list
    // differently.
    fuzz::FuzzCheck(View(back.ToText()) == View(printed), "attribute text is not a fixed point");

    for (uint32_t i = 0; i < list.GetSize(); ++i) {
        fuzz::FuzzCheck(list.ContainsItem(list.GetAt(i)), "an item read is not found");
        fuzz::FuzzCheck(list.Contains(list.GetAt(i).name), "a name read is not found");
        // Each item must also survive printing and reading on its own, without the list around it.
        const CDictAttrItem single = CDictAttrItem::ConstructFromText(list.GetAt(i).ToText());
        fuzz::FuzzCheck(single.Equals(list.GetAt(i)), "item text round trip");
    }
    // The merge works on a copy, leaving the list as the measure of size; its equal should add
    // nothing.
    CDictAttrList merged = list;
    merged.Merge(back);
    fuzz::FuzzCheck(merged.GetSize() == list.GetSize() || list.state != 0,
                    "merging an equal list adds items");
    return 0;
}
