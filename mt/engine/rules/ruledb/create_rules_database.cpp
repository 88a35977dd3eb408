/*
 * Opens the rules database of a direction, starting with a cheap file check. A modifiable system
 * database is returned alone; otherwise it becomes the first member of a list, with the user
 * database behind it. Once the system database is open, a later failure yields a smaller result
 * rather than null.
 */
#include "mt/engine/rules/ruledb/create_rules_database.h"

#include <new>

#include "mt/engine/dictionary/language/language_table.h"
#include "mt/engine/rules/ruledb/rule_db_imp.h"
#include "mt/engine/rules/ruledb/rule_db_list.h"

namespace MTBase {

namespace {

// Source letter, target letter, then kind: English to Spanish with "GEN" gives "ESGEN".
CStrDyn DatabaseName(int32_t sourceLanguage, int32_t targetLanguage, const char* kind) {
    CStrDyn name(GetLanguageLetter(sourceLanguage));
    name.AppendChar(GetLanguageLetter(targetLanguage));
    name.Append(CStrDyn(kind));
    return name;
}

}  // namespace

bool RulesDatabaseMayExist(int32_t sourceLanguage, int32_t targetLanguage, const CStrDyn& folder) {
    return CRuleDBImp::MayExist(DatabaseName(sourceLanguage, targetLanguage, "GEN"), folder);
}

CRuleDB* CreateRulesDatabase(const CStrDyn&, int32_t sourceLanguage, int32_t targetLanguage,
                             const CStrDyn& folder) {
    const CStrDyn systemName = DatabaseName(sourceLanguage, targetLanguage, "GEN");
    // Most directions have no rules database: tell that from a few file
    // checks before the tables are tried one by one.
    if (!RulesDatabaseMayExist(sourceLanguage, targetLanguage, folder)) return nullptr;
    CRuleDB* system =
        new (std::nothrow) CRuleDBImp(systemName, sourceLanguage, targetLanguage, folder);
    if (system == nullptr) return nullptr;
    if (!system->IsOpen() || system->HasError()) {
        delete system;
        return nullptr;
    }
    if (system->IsModifiable()) return system;
    CRuleDBList* list = new (std::nothrow) CRuleDBList(sourceLanguage, targetLanguage);
    if (list == nullptr) return system;
    // Nonzero means the list did not take the database, so the list is deleted and the system
    // database returned alone.
    if (list->AddDatabase(system) != 0) {
        delete list;
        return system;
    }
    CRuleDB* user =
        new (std::nothrow) CRuleDBImp(DatabaseName(sourceLanguage, targetLanguage, "USER"),
                                      sourceLanguage, targetLanguage, folder);
    // Only the error status is tested, not IsOpen, since the user files may not exist yet. A
    // rejected user database is freed here and the list keeps just the system one.
    if (user != nullptr && (user->HasError() || list->AddDatabase(user) != 0)) delete user;
    return list;
}

}  // namespace MTBase
