/*
 * Makes an ordered list of rule databases answer as if it were one. Calls about an existing rule
 * set go to the first member that has it, and new rule sets go to the first member that has their
 * group. Browsing calls ask every member and return the smallest answer in byte order, which
 * merges the sorted members into one sequence. New groups, free text compiles and new key names go
 * to the member added last, so the order of AddDatabase calls decides both which member is found
 * first and where new data lands.
 */
#include "mt/engine/rules/ruledb/rule_db_list.h"

#include <string_view>

namespace MTBase {

namespace {

// Also what a compile error answers, so after a compile -1 alone does not tell the two apart.
constexpr int32_t kNoHolder = -1;
// The rule set adders return uint8_t, which cannot hold -1.
constexpr uint8_t kNoGroupHolder = 255;
// The same value a single database gives for a rule set that is not under the key.
constexpr int32_t kNoStage = 65535;

// Gives byte-order comparison, in which a prefix sorts before the longer string. The view points
// into the string and must not outlive it.
std::string_view View(const CStrDyn& s) {
    return std::string_view(s.GetText(), s.GetLength());
}

}  // namespace

// The list owns its members, so they must come from new and must not be deleted elsewhere.
CRuleDBList::~CRuleDBList() {
    for (uint32_t i = 0; i < members_.GetSize(); ++i) delete members_.GetAt(i);
}

// Ownership passes only when 0 is returned; on failure the list does not hold the pointer and the
// caller still has to free it. The pointer must not be null, because the loops below use members
// unchecked.
int32_t CRuleDBList::AddDatabase(CRuleDB* database) {
    return members_.Add(database) ? 0 : kObjectStateNoMemory;
}

// Null for an empty list, which callers have to test.
CRuleDB* CRuleDBList::Last() const {
    const uint32_t n = members_.GetSize();
    return n != 0 ? members_.GetAt(n - 1) : nullptr;
}

// List order decides: when two members have the same rule set, the later one is hidden from every
// call routed through here.
CRuleDB* CRuleDBList::HolderOf(const CStrDyn& ruleSet) {
    for (uint32_t i = 0; i < members_.GetSize(); ++i) {
        if (members_.GetAt(i)->HasRuleSet(ruleSet)) return members_.GetAt(i);
    }
    return nullptr;
}

CRuleDB* CRuleDBList::HolderOfGroup(const CStrDyn& group) {
    for (uint32_t i = 0; i < members_.GetSize(); ++i) {
        if (members_.GetAt(i)->HasGroup(group)) return members_.GetAt(i);
    }
    return nullptr;
}

// Merge step of all first/next calls. Every member is asked the same question, and answers "b", ""
// and "a" give "a". As each next call passes the same name to all members, a name present in two
// of them is returned once.
template <typename Ask>
CStrDyn CRuleDBList::Smallest(Ask ask) {
    CStrDyn best;
    for (uint32_t i = 0; i < members_.GetSize(); ++i) {
        const CStrDyn answer = ask(*members_.GetAt(i));
        // An empty answer means that the member has nothing more. It must be left out, as an empty
        // string compares below any name and would end the walk early.
        if (answer.GetLength() != 0 && (best.GetLength() == 0 || View(answer) < View(best)))
            best = answer;
    }
    return best;
}

// An empty answer passes the question on, so a member that holds an empty text counts the same as
// one that holds nothing.
template <typename Ask>
CStrDyn CRuleDBList::FirstNonEmpty(Ask ask) {
    for (uint32_t i = 0; i < members_.GetSize(); ++i) {
        const CStrDyn answer = ask(*members_.GetAt(i));
        if (answer.GetLength() != 0) return answer;
    }
    return CStrDyn();
}

// ---- status ----

int32_t CRuleDBList::GetChangeCount() const {
    int32_t sum = 0;
    for (uint32_t i = 0; i < members_.GetSize(); ++i) sum += members_.GetAt(i)->GetChangeCount();
    return sum;
}

bool CRuleDBList::HasError() const {
    return GetError() != 0;
}

// Returns the first error in list order, which need not be the one that happened first.
int32_t CRuleDBList::GetError() const {
    for (uint32_t i = 0; i < members_.GetSize(); ++i) {
        const int32_t status = members_.GetAt(i)->GetError();
        if (status != 0) return status;
    }
    return 0;
}

int32_t CRuleDBList::TakeError() {
    int32_t first = 0;
    for (uint32_t i = 0; i < members_.GetSize(); ++i) {
        const int32_t status = members_.GetAt(i)->TakeError();
        // The loop goes on after the first error so that the status of every member is taken, not
        // just up to the first failing one.
        if (first == 0) first = status;
    }
    // The list's own status is taken as well, but its value is dropped.
    CRuleDB::TakeError();
    return first;
}

// ---- groups ----

int32_t CRuleDBList::AddGroup(const CStrDyn& group, const CStrDyn& description) {
    // Does not look whether an earlier member already has the group. If one does, HolderOfGroup
    // keeps finding that one.
    CRuleDB* last = Last();
    return last != nullptr ? last->AddGroup(group, description) : kNoHolder;
}

int32_t CRuleDBList::DeleteGroup(const CStrDyn& group) {
    // The group may exist in several members, so all are asked. Their answers are dropped and the
    // result is 0 even when none had it; failures show only through GetError.
    for (uint32_t i = 0; i < members_.GetSize(); ++i) members_.GetAt(i)->DeleteGroup(group);
    return 0;
}

CStrDyn CRuleDBList::GetFirstGroup() {
    return Smallest([](CRuleDB& db) { return db.GetFirstGroup(); });
}

CStrDyn CRuleDBList::GetNextGroup(const CStrDyn& group) {
    return Smallest([&](CRuleDB& db) { return db.GetNextGroup(group); });
}

CStrDyn CRuleDBList::GetGroupDescription(const CStrDyn& group) {
    return FirstNonEmpty([&](CRuleDB& db) { return db.GetGroupDescription(group); });
}

bool CRuleDBList::HasGroup(const CStrDyn& group) {
    return HolderOfGroup(group) != nullptr;
}

// ---- rule sets ----

bool CRuleDBList::HasRuleSet(const CStrDyn& ruleSet) {
    return HolderOf(ruleSet) != nullptr;
}

CStrDyn CRuleDBList::GetRuleSetSource(const CStrDyn& ruleSet) {
    // Does not go through HolderOf: if the first holder's text is empty, a later member's text is
    // returned.
    return FirstNonEmpty([&](CRuleDB& db) { return db.GetRuleSetSource(ruleSet); });
}

CStrDyn CRuleDBList::GetRuleSetGroup(const CStrDyn& ruleSet) {
    return FirstNonEmpty([&](CRuleDB& db) { return db.GetRuleSetGroup(ruleSet); });
}

int32_t CRuleDBList::ReplaceRuleSetSource(const CStrDyn& ruleSet, const CStrDyn& text) {
    CRuleDB* db = HolderOf(ruleSet);
    return db != nullptr ? db->ReplaceRuleSetSource(ruleSet, text) : kNoHolder;
}

int32_t CRuleDBList::UnlockRuleSet(const CStrDyn& ruleSet) {
    CRuleDB* db = HolderOf(ruleSet);
    return db != nullptr ? db->UnlockRuleSet(ruleSet) : kNoHolder;
}

int32_t CRuleDBList::LockRuleSet(const CStrDyn& ruleSet) {
    CRuleDB* db = HolderOf(ruleSet);
    return db != nullptr ? db->LockRuleSet(ruleSet) : kNoHolder;
}

CStrDyn CRuleDBList::GetFirstRuleSet(const CStrDyn& group) {
    return Smallest([&](CRuleDB& db) { return db.GetFirstRuleSet(group); });
}

CStrDyn CRuleDBList::GetNextRuleSet(const CStrDyn& group, const CStrDyn& ruleSet) {
    // The rule set need not exist in each member, since successors go by byte order. With members
    // {a, c} and {b}, the successors of a are c and b, and b is returned.
    return Smallest([&](CRuleDB& db) { return db.GetNextRuleSet(group, ruleSet); });
}

uint8_t CRuleDBList::AddRuleSet(const CStrDyn& group, const CStrDyn& ruleSet, const CStrDyn& text,
                                int32_t kind) {
    // Chosen by group, not by rule set: a rule set of the same name in another member is neither
    // looked for nor replaced.
    CRuleDB* db = HolderOfGroup(group);
    return db != nullptr ? db->AddRuleSet(group, ruleSet, text, kind) : kNoGroupHolder;
}

uint8_t CRuleDBList::AddRuleSetLocked(const CStrDyn& group, const CStrDyn& ruleSet,
                                      const CStrDyn& text, int32_t kind) {
    CRuleDB* db = HolderOfGroup(group);
    return db != nullptr ? db->AddRuleSetLocked(group, ruleSet, text, kind) : kNoGroupHolder;
}

int32_t CRuleDBList::DeleteRuleSet(const CStrDyn& ruleSet) {
    CRuleDB* db = HolderOf(ruleSet);
    return db != nullptr ? db->DeleteRuleSet(ruleSet) : kNoHolder;
}

int32_t CRuleDBList::GetRuleSetKind(const CStrDyn& ruleSet) {
    CRuleDB* db = HolderOf(ruleSet);
    return db != nullptr ? db->GetRuleSetKind(ruleSet) : kNoHolder;
}

int32_t CRuleDBList::SetRuleSetKind(const CStrDyn& ruleSet, int32_t kind) {
    CRuleDB* db = HolderOf(ruleSet);
    return db != nullptr ? db->SetRuleSetKind(ruleSet, kind) : kNoHolder;
}

int32_t CRuleDBList::UpdateRuleSet(const CStrDyn& group, const CStrDyn& ruleSet,
                                   const CStrDyn& text, int32_t kind) {
    // Chosen by rule set, unlike AddRuleSet; the group is only passed on.
    CRuleDB* db = HolderOf(ruleSet);
    return db != nullptr ? db->UpdateRuleSet(group, ruleSet, text, kind) : kNoHolder;
}

// ---- compiling and binaries ----

int32_t CRuleDBList::CompileRuleSet(const CStrDyn& ruleSet, bool flag) {
    CStrDyn name = ruleSet;
    // The five-character marker is cut from the copy used for the lookup, so "@?*%_main" is
    // searched as "main". The member gets the name with the marker, because it handles the marker
    // itself.
    if (name.StartsWith(CStrDyn("@?*%_"))) name.Delete(0, 5);
    CRuleDB* db = HolderOf(name);
    if (db == nullptr) return kNoHolder;
    const int32_t result = db->CompileRuleSet(ruleSet, flag);
    // Copied so that the list can answer later without knowing which member compiled. When no
    // member has the rule set, the message and line of the previous compile stay.
    compileMessage_ = db->GetCompileMessage();
    compileErrorLine_ = db->GetCompileErrorLine();
    return result;
}

int32_t CRuleDBList::CompileRuleText(const CStrDyn& ruleSet, const CStrDyn& text, bool flag) {
    // No search by name: a member compiles free text with the source record it last read or wrote,
    // so that read or write must have gone to the last member.
    CRuleDB* db = Last();
    if (db == nullptr) return kNoHolder;
    const int32_t result = db->CompileRuleText(ruleSet, text, flag);
    compileMessage_ = db->GetCompileMessage();
    compileErrorLine_ = db->GetCompileErrorLine();
    return result;
}

int32_t CRuleDBList::GetBinaryMode(const CStrDyn& ruleSet) {
    // No holder gives -1, while a holder without a binary gives its own answer of 100.
    CRuleDB* db = HolderOf(ruleSet);
    return db != nullptr ? db->GetBinaryMode(ruleSet) : kNoHolder;
}

int32_t CRuleDBList::DeleteRuleSetBinary(const CStrDyn& ruleSet) {
    // Asks every member, not just the first holder, and answers 0 whether or not a binary was
    // there.
    for (uint32_t i = 0; i < members_.GetSize(); ++i)
        members_.GetAt(i)->DeleteRuleSetBinary(ruleSet);
    return 0;
}

// One incomplete member makes the whole list incomplete; an empty list counts as fully compiled.
bool CRuleDBList::IsFullyCompiled() {
    for (uint32_t i = 0; i < members_.GetSize(); ++i) {
        if (!members_.GetAt(i)->IsFullyCompiled()) return false;
    }
    return true;
}

CBlockDyn CRuleDBList::GetRuleSetBinary(const CStrDyn& ruleSet) {
    CRuleDB* db = HolderOf(ruleSet);
    return db != nullptr ? db->GetRuleSetBinary(ruleSet) : CBlockDyn();
}

// ---- keyed rules ----

CStrDyn CRuleDBList::GetFirstKey() {
    return Smallest([](CRuleDB& db) { return db.GetFirstKey(); });
}

CStrDyn CRuleDBList::GetNextKey(const CStrDyn& key) {
    // A key may have rules in several members; it still appears once in the walk, and
    // GetKeyedRules gathers its items.
    return Smallest([&](CRuleDB& db) { return db.GetNextKey(key); });
}

CStrDyn CRuleDBList::FindFirstKeyOfGroup(const CStrDyn& group) {
    return Smallest([&](CRuleDB& db) { return db.FindFirstKeyOfGroup(group); });
}

CStrDyn CRuleDBList::FindNextKeyOfGroup(const CStrDyn& group, const CStrDyn& key) {
    return Smallest([&](CRuleDB& db) { return db.FindNextKeyOfGroup(group, key); });
}

CStrDyn CRuleDBList::FindFirstKeyOfRuleSet(const CStrDyn& ruleSet) {
    return Smallest([&](CRuleDB& db) { return db.FindFirstKeyOfRuleSet(ruleSet); });
}

CStrDyn CRuleDBList::FindNextKeyOfRuleSet(const CStrDyn& ruleSet, const CStrDyn& key) {
    return Smallest([&](CRuleDB& db) { return db.FindNextKeyOfRuleSet(ruleSet, key); });
}

CStrDyn CRuleDBList::GetFirstKeyedRuleSet(const CStrDyn& key) {
    return Smallest([&](CRuleDB& db) { return db.GetFirstKeyedRuleSet(key); });
}

CStrDyn CRuleDBList::GetNextKeyedRuleSet(const CStrDyn& key, const CStrDyn& ruleSet) {
    return Smallest([&](CRuleDB& db) { return db.GetNextKeyedRuleSet(key, ruleSet); });
}

// Joins the items in list order without sorting or removing repeats: "b:4" from the first member
// and "a:3" from the second stay in that order, while the first/next pair above goes by name.
CArrayDyn<CStrFlag> CRuleDBList::GetKeyedRules(const CStrDyn& key) {
    CArrayDyn<CStrFlag> all;
    for (uint32_t i = 0; i < members_.GetSize(); ++i) {
        const CArrayDyn<CStrFlag> part = members_.GetAt(i)->GetKeyedRules(key);
        for (uint32_t j = 0; j < part.GetSize(); ++j) all.Add(part.GetAt(j));
    }
    return all;
}

int32_t CRuleDBList::GetKeyedRuleStage(const CStrDyn& ruleSet, const CStrDyn& key) {
    CRuleDB* db = HolderOf(ruleSet);
    return db != nullptr ? db->GetKeyedRuleStage(ruleSet, key) : kNoStage;
}

int32_t CRuleDBList::AddKeyedRule(const CStrDyn& ruleSet, const CStrDyn& key, int32_t stage) {
    // The rule is stored beside its rule set, which is how one key comes to be spread over several
    // members.
    CRuleDB* db = HolderOf(ruleSet);
    return db != nullptr ? db->AddKeyedRule(ruleSet, key, stage) : kNoHolder;
}

int32_t CRuleDBList::RemoveKeyedRule(const CStrDyn& ruleSet, const CStrDyn& key) {
    CRuleDB* db = HolderOf(ruleSet);
    return db != nullptr ? db->RemoveKeyedRule(ruleSet, key) : kNoHolder;
}

int32_t CRuleDBList::RemoveKeyedRulesOf(const CStrDyn& ruleSet) {
    CRuleDB* db = HolderOf(ruleSet);
    return db != nullptr ? db->RemoveKeyedRulesOf(ruleSet) : kNoHolder;
}

CStrDyn CRuleDBList::NewKeyName() {
    // Only the last member is asked; an empty list gives an empty name.
    CRuleDB* db = Last();
    return db != nullptr ? db->NewKeyName() : CStrDyn();
}

}  // namespace MTBase
