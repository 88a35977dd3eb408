// The text source of a rules database, as tools/rule_db_build reads it
// (already in Windows-1252):
//   # a comment                            (a line starting with '#')
//   group NAME: DESCRIPTION                a rule group
//   ruleset NAME KIND GROUP                a rule set of a declared group, its
//   ...                                    body on the lines up to a line "end"
//   end
// KIND is a procedure header keyword: Procedure, DepthTraverse,
// RightReduce, TopTraverse, VERBFRAME, REDUCESETXXX or BottomUp. Blank
// lines outside bodies are skipped; a CR before the LF is dropped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace MTBase {

// A group or a rule set, in source order.
struct RuleDbSourceItem {
    bool ruleSet = false;
    int line = 0;  // of the "group" or "ruleset" line, from 1
    std::string name;
    std::string text;   // a group's description; a rule set's body, each line ended by '\n'
    std::string group;  // a rule set's group
    int32_t kind = 0;   // a rule set's procedure kind
};

struct RuleDbSourceFault {
    int line = 0;  // from 1
    std::string what;
};

// The groups and rule sets of `source` appended to *items in order; false
// with *fault at the first line that cannot be read, or at the first rule
// set whose group the source never declares (rule bodies are not compiled
// here).
bool ParseRuleDbSource(std::string_view source, std::vector<RuleDbSourceItem>* items,
                       RuleDbSourceFault* fault);

}  // namespace MTBase
