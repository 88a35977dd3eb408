// The rules-database operations of a session: each forwards to the rules
// database of the session's engine (CEngine20::GetRulesDatabase).
//
// A bad handle answers the operation's default and sets no error. A session
// whose engine has no rules database (none at all, or an engine running a
// precompiled rules object) answers the default with session error 1.
// Names and texts are narrowed to Windows-1252; a group, rule-set or key
// name holding a character the code page lacks is refused with the
// database's name status (kRuleDBBadName) before the database is asked, so
// that it never stands for another name. Otherwise the session error
// becomes the database's status, taken and cleared, and the database's
// answer is returned (texts widened again).
#include <initializer_list>

#include "mt/engine/pipeline/engine/engine.h"
#include "mt/engine/rules/ruledb/rule_db.h"
#include "mt/engine/server/vantrel_server.h"
#include "mt/libraries/mtbase/strings/code_page.h"

using MTBase::CRuleDB;
using MTBase::CStrDyn;
using MTBase::CWStrDyn;

namespace {

// Set by Forward itself, not by a database, since there is none to ask for a status.
constexpr int32_t kNoRulesDatabase = 1;
// The default answer of GetKeyedRuleStage, where the other number operations use -1.
constexpr int32_t kNoStage = 65535;

// Whether every unit of the text has a Windows-1252 byte.
bool IsCodePageText(const CWStrDyn& text) {
    // Only the success of the conversion counts; the byte it delivers is thrown away.
    uint8_t byte = 0;
    // Runs over the stored length, and an empty text passes. "é" has a byte in the code page and
    // is accepted, while one Cyrillic letter is enough to refuse the whole name.
    for (uint32_t i = 0; i < text.GetLength(); ++i) {
        if (!MTBase::MTUnicodeToAnsi(text.GetText()[i], &byte)) return false;
    }
    return true;
}

// Runs `op` on the session's rules database as the file comment says;
// `names` are the name arguments of the operation.
template <typename Result, typename Op>
Result Forward(CVantrelServer& server, int32_t h, Result fallback,
               std::initializer_list<const CWStrDyn*> names, Op op) {
    CServerSession* session = server.GetSession(h);
    // Without a session there is nowhere to put an error, so the caller sees only the default
    // answer.
    if (session == nullptr) return fallback;
    const auto& engine = session->block.GetEngine();
    // A session may have no engine, so the pointer is tested before the engine is asked for its
    // database.
    CRuleDB* database = engine != nullptr ? engine->GetRulesDatabase() : nullptr;
    if (database == nullptr) {
        session->lastError = kNoRulesDatabase;
        return fallback;
    }
    // All names are checked before the operation runs, so a bad second name cannot leave a
    // half-done change. A missing database is reported ahead of a bad name.
    for (const CWStrDyn* name : names) {
        if (!IsCodePageText(*name)) {
            session->lastError = MTBase::kRuleDBBadName;
            return fallback;
        }
    }
    // Result is deduced from the default answer: -1 makes it int32_t, false makes it bool and a
    // CStrDyn makes it narrow text. Changing the type of a default therefore changes what the
    // database's answer is converted to.
    Result result = op(*database);
    // Must follow the operation, whose status it collects. It overwrites the session error on
    // success as well, so the error describes only the latest operation that reached this point.
    session->lastError = database->TakeError();
    return result;
}

// The same for an operation answering text.
template <typename Op>
CWStrDyn ForwardText(CVantrelServer& server, int32_t h,
                     std::initializer_list<const CWStrDyn*> names, Op op) {
    // The default is narrow text too, so the database's answers and the default are widened at
    // this one place.
    return CWStrDyn(Forward(server, h, CStrDyn(), names, op));
}

// Group, rule-set and key names get here only after IsCodePageText has accepted them. Rule sources
// are not checked, so a character without a Windows-1252 byte in a source does not refuse the
// call.
CStrDyn Narrow(const CWStrDyn& text) {
    return CStrDyn(text);
}

}  // namespace

// The database takes a second text, which callers of the server cannot supply. The lambda and the
// name list refer to the parameters without copying them; that holds because Forward runs the
// operation before it returns.
int32_t CVantrelServer::AddGroup(int32_t h, const CWStrDyn& group) {
    return Forward(*this, h, -1, {&group},
                   [&](CRuleDB& db) { return db.AddGroup(Narrow(group), CStrDyn()); });
}

int32_t CVantrelServer::DeleteGroup(int32_t h, const CWStrDyn& group) {
    return Forward(*this, h, -1, {&group},
                   [&](CRuleDB& db) { return db.DeleteGroup(Narrow(group)); });
}

CWStrDyn CVantrelServer::GetFirstGroup(int32_t h) {
    return ForwardText(*this, h, {}, [&](CRuleDB& db) { return db.GetFirstGroup(); });
}

// The session keeps no position for the walk: the caller starts with GetFirstGroup and hands the
// last name back each time.
CWStrDyn CVantrelServer::GetNextGroup(int32_t h, const CWStrDyn& group) {
    return ForwardText(*this, h, {&group},
                       [&](CRuleDB& db) { return db.GetNextGroup(Narrow(group)); });
}

// False can also mean a bad handle, no database or a refused name; for a valid handle the session
// error tells these apart from a group that is not there.
bool CVantrelServer::HasGroup(int32_t h, const CWStrDyn& group) {
    return Forward(*this, h, false, {&group},
                   [&](CRuleDB& db) { return db.HasGroup(Narrow(group)); });
}

bool CVantrelServer::HasRuleSet(int32_t h, const CWStrDyn& ruleSet) {
    return Forward(*this, h, false, {&ruleSet},
                   [&](CRuleDB& db) { return db.HasRuleSet(Narrow(ruleSet)); });
}

CWStrDyn CVantrelServer::GetRuleSetSource(int32_t h, const CWStrDyn& ruleSet) {
    return ForwardText(*this, h, {&ruleSet},
                       [&](CRuleDB& db) { return db.GetRuleSetSource(Narrow(ruleSet)); });
}

// Only the rule-set name is in the list of checked names; the source is left out on purpose of the
// rule that only names can be refused.
int32_t CVantrelServer::ReplaceRuleSetSource(int32_t h, const CWStrDyn& ruleSet,
                                             const CWStrDyn& source) {
    return Forward(*this, h, -1, {&ruleSet}, [&](CRuleDB& db) {
        return db.ReplaceRuleSetSource(Narrow(ruleSet), Narrow(source));
    });
}

CWStrDyn CVantrelServer::GetRuleSetGroup(int32_t h, const CWStrDyn& ruleSet) {
    return ForwardText(*this, h, {&ruleSet},
                       [&](CRuleDB& db) { return db.GetRuleSetGroup(Narrow(ruleSet)); });
}

// The session records nothing about the lock, so the server does not itself pair a LockRuleSet
// with an UnlockRuleSet.
int32_t CVantrelServer::LockRuleSet(int32_t h, const CWStrDyn& ruleSet) {
    return Forward(*this, h, -1, {&ruleSet},
                   [&](CRuleDB& db) { return db.LockRuleSet(Narrow(ruleSet)); });
}

int32_t CVantrelServer::UnlockRuleSet(int32_t h, const CWStrDyn& ruleSet) {
    return Forward(*this, h, -1, {&ruleSet},
                   [&](CRuleDB& db) { return db.UnlockRuleSet(Narrow(ruleSet)); });
}

// Either name can refuse the call; the kind is handed to the database unchecked.
int32_t CVantrelServer::UpdateRuleSet(int32_t h, const CWStrDyn& group, const CWStrDyn& ruleSet,
                                      const CWStrDyn& source, int32_t kind) {
    return Forward(*this, h, -1, {&group, &ruleSet}, [&](CRuleDB& db) {
        return db.UpdateRuleSet(Narrow(group), Narrow(ruleSet), Narrow(source), kind);
    });
}

CWStrDyn CVantrelServer::GetFirstRuleSet(int32_t h, const CWStrDyn& group) {
    return ForwardText(*this, h, {&group},
                       [&](CRuleDB& db) { return db.GetFirstRuleSet(Narrow(group)); });
}

// The walk stays with one group, so the group has to be repeated along with the last rule set.
CWStrDyn CVantrelServer::GetNextRuleSet(int32_t h, const CWStrDyn& group, const CWStrDyn& ruleSet) {
    return ForwardText(*this, h, {&group, &ruleSet}, [&](CRuleDB& db) {
        return db.GetNextRuleSet(Narrow(group), Narrow(ruleSet));
    });
}

int32_t CVantrelServer::AddRuleSet(int32_t h, const CWStrDyn& group, const CWStrDyn& ruleSet,
                                   const CWStrDyn& source, int32_t kind) {
    return Forward(*this, h, -1, {&group, &ruleSet}, [&](CRuleDB& db) {
        // The cast turns the database's answer into the int32_t that the default -1 fixes as the
        // result type.
        return static_cast<int32_t>(
            db.AddRuleSet(Narrow(group), Narrow(ruleSet), Narrow(source), kind));
    });
}

int32_t CVantrelServer::DeleteRuleSet(int32_t h, const CWStrDyn& ruleSet) {
    return Forward(*this, h, -1, {&ruleSet},
                   [&](CRuleDB& db) { return db.DeleteRuleSet(Narrow(ruleSet)); });
}

// Stores the rule set as AddRuleSet does; the stored record is not left
// locked.
int32_t CVantrelServer::AddRuleSetLocked(int32_t h, const CWStrDyn& group, const CWStrDyn& ruleSet,
                                         const CWStrDyn& source, int32_t kind) {
    return AddRuleSet(h, group, ruleSet, source, kind);
}

// Any flag other than 0 counts as true, so 2 and -1 act like 1.
int32_t CVantrelServer::CompileRuleSet(int32_t h, const CWStrDyn& ruleSet, int32_t flag) {
    return Forward(*this, h, -1, {&ruleSet},
                   [&](CRuleDB& db) { return db.CompileRuleSet(Narrow(ruleSet), flag != 0); });
}

int32_t CVantrelServer::CompileRuleText(int32_t h, const CWStrDyn& ruleSet, const CWStrDyn& source,
                                        int32_t flag) {
    return Forward(*this, h, -1, {&ruleSet}, [&](CRuleDB& db) {
        return db.CompileRuleText(Narrow(ruleSet), Narrow(source), flag != 0);
    });
}

// This is an operation like the others and replaces the session error. The status of a compilation
// has to be read before its message or error line is asked for.
CWStrDyn CVantrelServer::GetCompileMessage(int32_t h) {
    return ForwardText(*this, h, {}, [&](CRuleDB& db) { return db.GetCompileMessage(); });
}

// No names are passed, so the name check has nothing to refuse and -1 as a default means a bad
// handle or no database.
int32_t CVantrelServer::GetCompileErrorLine(int32_t h) {
    return Forward(*this, h, -1, {}, [&](CRuleDB& db) { return db.GetCompileErrorLine(); });
}

int32_t CVantrelServer::GetBinaryMode(int32_t h, const CWStrDyn& ruleSet) {
    return Forward(*this, h, -1, {&ruleSet},
                   [&](CRuleDB& db) { return db.GetBinaryMode(Narrow(ruleSet)); });
}

// False does not prove that rules are uncompiled: an engine running a precompiled rules object has
// no database, which gives false with session error 1.
bool CVantrelServer::IsFullyCompiled(int32_t h) {
    return Forward(*this, h, false, {}, [&](CRuleDB& db) { return db.IsFullyCompiled(); });
}

int32_t CVantrelServer::GetRuleSetKind(int32_t h, const CWStrDyn& ruleSet) {
    return Forward(*this, h, -1, {&ruleSet},
                   [&](CRuleDB& db) { return db.GetRuleSetKind(Narrow(ruleSet)); });
}

int32_t CVantrelServer::SetRuleSetKind(int32_t h, const CWStrDyn& ruleSet, int32_t kind) {
    return Forward(*this, h, -1, {&ruleSet},
                   [&](CRuleDB& db) { return db.SetRuleSetKind(Narrow(ruleSet), kind); });
}

CWStrDyn CVantrelServer::GetFirstKey(int32_t h) {
    return ForwardText(*this, h, {}, [&](CRuleDB& db) { return db.GetFirstKey(); });
}

// Continues from the key handed in, as the group walk does; no cursor is kept in the session.
CWStrDyn CVantrelServer::GetNextKey(int32_t h, const CWStrDyn& key) {
    return ForwardText(*this, h, {&key}, [&](CRuleDB& db) { return db.GetNextKey(Narrow(key)); });
}

CWStrDyn CVantrelServer::FindFirstKeyOfGroup(int32_t h, const CWStrDyn& group) {
    return ForwardText(*this, h, {&group},
                       [&](CRuleDB& db) { return db.FindFirstKeyOfGroup(Narrow(group)); });
}

// The group limits the walk and the key marks the place in it, so both go with every step.
CWStrDyn CVantrelServer::FindNextKeyOfGroup(int32_t h, const CWStrDyn& group, const CWStrDyn& key) {
    return ForwardText(*this, h, {&group, &key}, [&](CRuleDB& db) {
        return db.FindNextKeyOfGroup(Narrow(group), Narrow(key));
    });
}

CWStrDyn CVantrelServer::FindFirstKeyOfRuleSet(int32_t h, const CWStrDyn& ruleSet) {
    return ForwardText(*this, h, {&ruleSet},
                       [&](CRuleDB& db) { return db.FindFirstKeyOfRuleSet(Narrow(ruleSet)); });
}

CWStrDyn CVantrelServer::FindNextKeyOfRuleSet(int32_t h, const CWStrDyn& ruleSet,
                                              const CWStrDyn& key) {
    return ForwardText(*this, h, {&ruleSet, &key}, [&](CRuleDB& db) {
        return db.FindNextKeyOfRuleSet(Narrow(ruleSet), Narrow(key));
    });
}

CWStrDyn CVantrelServer::GetFirstKeyedRuleSet(int32_t h, const CWStrDyn& key) {
    return ForwardText(*this, h, {&key},
                       [&](CRuleDB& db) { return db.GetFirstKeyedRuleSet(Narrow(key)); });
}

// The key comes first here, but in GetKeyedRuleStage, AddKeyedRule and RemoveKeyedRule the rule
// set does. Both are plain texts, so swapped arguments compile without a warning.
CWStrDyn CVantrelServer::GetNextKeyedRuleSet(int32_t h, const CWStrDyn& key,
                                             const CWStrDyn& ruleSet) {
    return ForwardText(*this, h, {&key, &ruleSet}, [&](CRuleDB& db) {
        return db.GetNextKeyedRuleSet(Narrow(key), Narrow(ruleSet));
    });
}

// A caller must compare with 65535, not -1, to notice a call that never reached the database.
int32_t CVantrelServer::GetKeyedRuleStage(int32_t h, const CWStrDyn& ruleSet, const CWStrDyn& key) {
    return Forward(*this, h, kNoStage, {&ruleSet, &key},
                   [&](CRuleDB& db) { return db.GetKeyedRuleStage(Narrow(ruleSet), Narrow(key)); });
}

// The stage is passed on as it is, with no range check at this level.
int32_t CVantrelServer::AddKeyedRule(int32_t h, const CWStrDyn& ruleSet, const CWStrDyn& key,
                                     int32_t stage) {
    return Forward(*this, h, -1, {&ruleSet, &key}, [&](CRuleDB& db) {
        return db.AddKeyedRule(Narrow(ruleSet), Narrow(key), stage);
    });
}

int32_t CVantrelServer::RemoveKeyedRule(int32_t h, const CWStrDyn& ruleSet, const CWStrDyn& key) {
    return Forward(*this, h, -1, {&ruleSet, &key},
                   [&](CRuleDB& db) { return db.RemoveKeyedRule(Narrow(ruleSet), Narrow(key)); });
}

int32_t CVantrelServer::RemoveKeyedRulesOf(int32_t h, const CWStrDyn& ruleSet) {
    return Forward(*this, h, -1, {&ruleSet},
                   [&](CRuleDB& db) { return db.RemoveKeyedRulesOf(Narrow(ruleSet)); });
}

// The server does not remember the name it answers; a caller who wants to use it passes it as the
// key of later calls.
CWStrDyn CVantrelServer::NewKeyName(int32_t h) {
    return ForwardText(*this, h, {}, [&](CRuleDB& db) { return db.NewKeyName(); });
}
