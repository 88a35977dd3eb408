/*
 * Turns the text source of a rules database into a flat list of groups and rule sets. The text is
 * cut into numbered lines once; a single pass then splits each header line into words and, for a
 * rule set, takes the following lines as its body. Lines and words are views into the caller's
 * source, while the items hold their own copies. Whether each rule set's group exists is checked
 * after the pass, so a group may be declared below its rule sets.
 */
#include "mt/engine/rules/ruledb/rule_db_source.h"

#include <algorithm>
#include <utility>

#include "mt/engine/rules/compiler/front/compile_rule_source.h"

namespace MTBase {

namespace {

constexpr int32_t kKinds[] = {10, 12, 13, 14, 15, 16, 18};

struct Line {
    int number;
    std::string_view text;
};

std::vector<Line> SplitLines(std::string_view bytes) {
    std::vector<Line> lines;
    size_t start = 0;
    for (int number = 1; start < bytes.size(); ++number) {
        size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view text = bytes.substr(start, end - start);
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        lines.push_back({number, text});
        start = end + 1;
    }
    return lines;
}

std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    size_t at = 0;
    while ((at = text.find_first_not_of(" \t", at)) != std::string_view::npos) {
        const size_t end = text.find_first_of(" \t", at);
        words.push_back(text.substr(at, end == std::string_view::npos ? end : end - at));
        // After the last word this may be npos; a search from npos finds nothing, which ends the
        // loop.
        at = end;
    }
    return words;
}

// The procedure kind of a header keyword; -1 for none.
int32_t KindOf(std::string_view keyword) {
    for (int32_t kind : kKinds)
        if (keyword == RuleHeaderKeyword(kind)) return kind;
    return -1;
}

bool Fail(RuleDbSourceFault* fault, int line, std::string what) {
    fault->line = line;
    fault->what = std::move(what);
    return false;
}

}  // namespace

bool ParseRuleDbSource(std::string_view source, std::vector<RuleDbSourceItem>* items,
                       RuleDbSourceFault* fault) {
    const std::vector<Line> lines = SplitLines(source);
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        const std::vector<std::string_view> words = Words(line.text);
        // The test for no words comes first, so text[0] exists. The '#' must be the first
        // character: an indented one is read as a header and refused.
        if (words.empty() || line.text[0] == '#') continue;
        RuleDbSourceItem item;
        item.line = line.number;
        if (words[0] == "group") {
            const std::string_view rest = line.text.substr(line.text.find("group") + 5);
            const size_t colon = rest.find(':');
            const std::vector<std::string_view> name = Words(rest.substr(0, colon));
            if (colon == std::string_view::npos || name.size() != 1)
                return Fail(fault, line.number, "expected \"group NAME: DESCRIPTION\"");
            std::string_view description = rest.substr(colon + 1);
            // An empty or all-space description gives npos here; min turns that into the full
            // length, which leaves an empty text.
            description.remove_prefix(
                std::min(description.find_first_not_of(' '), description.size()));
            item.name = name[0];
            item.text = description;
        } else if (words[0] == "ruleset" && words.size() == 4) {
            item.ruleSet = true;
            item.kind = KindOf(words[2]);
            if (item.kind < 0)
                return Fail(fault, line.number,
                            "unknown procedure kind \"" + std::string(words[2]) + "\"");
            item.name = words[1];
            item.group = words[3];
            size_t end = i + 1;
            // Only a line that is exactly "end" closes the body; an indented one, like blank lines
            // and '#' lines, belongs to the text.
            while (end < lines.size() && lines[end].text != "end")
                (item.text += lines[end++].text) += '\n';
            if (end == lines.size()) return Fail(fault, line.number, "rule set without \"end\"");
            // Leaves i on the "end" line; the loop's own step moves past it.
            i = end;
        } else {
            return Fail(fault, line.number, "expected \"group\" or \"ruleset NAME KIND GROUP\"");
        }
        items->push_back(std::move(item));
    }
    // A rule set belongs to a group the source declares (anywhere in it).
    for (const RuleDbSourceItem& set : *items) {
        // Groups that were in *items before the call count as declared too.
        if (!set.ruleSet) continue;
        const bool declared = std::any_of(items->begin(), items->end(), [&](const auto& group) {
            return !group.ruleSet && group.name == set.group;
        });
        if (!declared)
            return Fail(fault, set.line,
                        "rule set \"" + set.name + "\" in group \"" + set.group +
                            "\", which the source never declares");
    }
    return true;
}

}  // namespace MTBase
