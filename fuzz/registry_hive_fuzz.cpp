// Settings hive text: whatever parses must write out and read back to the
// same tree; a refused text must leave the tree empty and name a line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/registry_hive_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace platform;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    HiveDocument document;
    std::string error;
    if (!document.Parse(text, &error)) {
        if (!(document == HiveDocument()) || error.rfind("line ", 0) != 0) std::abort();
        return 0;
    }
    HiveDocument reread;
    if (!reread.Parse(document.ToText(), &error) || !(reread == document)) std::abort();
    for (const std::string& key : document.SubKeyNames("Software")) {
        const std::string path = "Software\\" + key;
        for (const std::string& name : document.ValueNames(path)) {
            if (document.FindValue(path, name) == nullptr) std::abort();
        }
    }
    return 0;
}
