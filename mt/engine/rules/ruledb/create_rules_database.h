// The rules database of a translation direction: the system database
// "<S><T>GEN" (S, T the language letters, blank for an unknown language)
// in `folder`, else in the alternative data folder; when it reports itself
// not modifiable, a list of it and the user database "<S><T>USER" (added
// even when its files do not exist yet: its first group creates them).
// Null when the system database cannot be opened. The name argument is not
// used. The caller owns the result and takes its status.
#pragma once

#include <cstdint>

#include "mt/engine/rules/ruledb/rule_db.h"

namespace MTBase {

// False when CreateRulesDatabase would certainly answer null because no
// file of the system database is on disk; a few file checks.
bool RulesDatabaseMayExist(int32_t sourceLanguage, int32_t targetLanguage, const CStrDyn& folder);

CRuleDB* CreateRulesDatabase(const CStrDyn& name, int32_t sourceLanguage, int32_t targetLanguage,
                             const CStrDyn& folder);

}  // namespace MTBase
