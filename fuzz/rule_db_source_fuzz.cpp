// The rules source of tools/rule_db_build, any bytes after the UTF-8
// conversion: a refused source names a line of it; a read one gives groups
// and rule sets in source order, named by single words, of known kinds.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/support/fuzz_support.h"
#include "mt/engine/rules/compiler/front/compile_rule_source.h"
#include "mt/engine/rules/ruledb/rule_db_source.h"
#include "tools/support/tool_text.h"

using namespace MTBase;

namespace {

bool IsWord(const std::string& text) {
    return !text.empty() && text.find_first_of(" \t\n") == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string source;
    if (tools::SourceToWindows1252(input, &source) != 0) return 0;
    const int lines = static_cast<int>(std::count(source.begin(), source.end(), '\n')) + 1;
    std::vector<RuleDbSourceItem> items;
    RuleDbSourceFault fault;
    if (!ParseRuleDbSource(source, &items, &fault)) {
        fuzz::FuzzCheck(fault.line >= 1 && fault.line <= lines, "a fault outside the source");
        fuzz::FuzzCheck(!fault.what.empty(), "a fault without a reason");
        return 0;
    }
    int last = 0;
    for (const RuleDbSourceItem& item : items) {
        fuzz::FuzzCheck(item.line > last && item.line <= lines, "items out of source order");
        last = item.line;
        fuzz::FuzzCheck(IsWord(item.name), "a name that is not one word");
        if (!item.ruleSet) continue;
        fuzz::FuzzCheck(IsWord(item.group), "a group name that is not one word");
        const char* keyword = RuleHeaderKeyword(item.kind);
        fuzz::FuzzCheck(keyword != nullptr && *keyword != '\0', "a rule set of no known kind");
        fuzz::FuzzCheck(item.text.empty() || item.text.back() == '\n', "a body line not ended");
    }
    return 0;
}
