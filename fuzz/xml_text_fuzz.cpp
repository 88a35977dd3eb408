// XML texts: every byte is one UTF-16 unit, so a seed is readable text. The
// first line names the tag to look for; the rest is the text. Checks that
// the element readers end and return pieces of the text, that listing all
// elements keeps to its limit, and that the unescaper undoes the escaper.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "comserver/common/exceptions/tessaro_exception.h"
#include "comserver/common/xml/xml_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace comserver;
    const std::u16string input(data, data + size);
    const std::u16string_view all(input);
    const size_t lineEnd = all.find(u'\n');
    const std::u16string_view tag =
        lineEnd == all.npos ? std::u16string_view() : all.substr(0, lineEnd);
    const std::u16string_view text = lineEnd == all.npos ? all : all.substr(lineEnd + 1);

    try {
        size_t total = 0;
        for (const std::u16string& content : XmlGetAllElements(text, tag)) {
            if (content.empty() || text.find(content) == text.npos) std::abort();
            total += content.size();
        }
        if (total > kXmlAllElementsGrowth * text.size()) std::abort();
    } catch (const StringException&) {
        // Like-named elements nested too deeply to list.
    }

    // The loop reader moves forward on every element and stops.
    const XmlElementReader reader(tag);
    int32_t position = 0;
    std::u16string_view content;
    XmlElementRead read;
    while ((read = reader.Read(text, position, &content)) == XmlElementRead::kFound) {
        if (position <= 0 || static_cast<size_t>(position) > text.size()) std::abort();
        if (!content.empty() && text.find(content) == text.npos) std::abort();
    }
    if (position != -1 || !content.empty()) std::abort();

    const std::u16string unescaped = XmlUnescape(text);
    if (unescaped.size() > text.size()) std::abort();  // a reference never grows

    if (text.find(u'\0') == text.npos) {
        for (bool nonAscii : {false, true}) {
            if (XmlUnescape(XmlEscape(text, nonAscii, true)) != text) std::abort();
        }
    }
    return 0;
}
