// The text form of string nodes: whatever ReadText takes, the node writes a
// text that reads back to a node writing the same text.
#include <string_view>

#include "fuzz/support/fuzz_support.h"
#include "mt/engine/rules/tree/string_node.h"

using MTBase::CStrDyn;

namespace {

std::string_view View(const CStrDyn& s) {
    return std::string_view(s.GetText(), s.GetLength());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CStrDyn chunks(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size));
    CTreeNode node(new CStringNode);
    if (node.IsEmpty()) return 0;
    node.GetRep()->ReadText(chunks);

    const CStrDyn written = node.GetRep()->WriteText();
    CStrDyn rest = written;
    fuzz::FuzzCheck(View(rest.TakeTagged()) == "56", "the type chunk leads");
    CTreeNode copy(new CStringNode);
    if (copy.IsEmpty()) return 0;
    copy.GetRep()->ReadText(rest);
    fuzz::FuzzCheck(rest.GetLength() == 0, "chunks left over");
    fuzz::FuzzCheck(View(copy.GetRep()->WriteText()) == View(written), "text round trip");
    return 0;
}
