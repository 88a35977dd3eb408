// CServerSession: the record of one server session, addressed by its
// integer handle (its index in the server's record array), and
// CServerPairEntry: one translation direction of the server's list.
//
// A record is in use (inUse 1) or free (0); a free record keeps its
// contents until it is reused, and still answers every operation. Copying
// a record (Assign) shares the bodies of its handle fields (token lists,
// alignment, tree, executor, option set, texts) until one side changes
// them; the property map is never carried over: the copy starts with an
// empty one, so no session reads another's properties. One thread at a
// time.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "mt/engine/core/alignment_record.h"
#include "mt/engine/core/str_triple_list.h"
#include "mt/engine/core/tree_node.h"
#include "mt/engine/pipeline/options/session_options.h"
#include "mt/engine/rules/executor/rule_executor.h"
#include "mt/engine/server/session/lexicon_block.h"
#include "mt/libraries/objectstate/array_dyn.h"
#include "mt/libraries/objectstate/descriptor_items.h"
#include "mt/libraries/objectstate/str_dyn.h"

// The Windows language id a session shows names in until told otherwise
// (English).
inline constexpr int32_t kDefaultUiLanguage = 9;

class CServerSession {
  public:
    // A fresh record: in use, English interface, everything else empty.
    CServerSession() = default;
    CServerSession(const CServerSession&) = delete;
    CServerSession& operator=(const CServerSession&) = delete;

    // Copies every field of `other` but the property map, which becomes
    // empty. Self-assignment changes nothing.
    void Assign(const CServerSession& other);

    CLexiconBlock block;
    int32_t lastError = 0;
    int32_t uiLanguage = kDefaultUiLanguage;
    int32_t inUse = 1;
    MTBase::CStrTripleList inputTokens;
    MTBase::CStrTripleList outputTokens;
    MTBase::CAlignmentRecord alignment;
    CTreeNode tree;
    CRuleExecutorHandle executor;
    MTBase::CArrayDyn<MTBase::CIntPair> dictionaryOrder;
    CSessionOptions options;
    std::map<std::u16string, std::u16string> properties;
    MTBase::CStrDyn textA;
    MTBase::CStrDyn textB;
    // No operation changes them.
    int32_t reservedA = -1;
    int32_t reservedB = -1;
    // The caller's value, handed to engine runs.
    void* userData = nullptr;
};

// One translation direction: source and target as Windows language ids,
// and the block of that direction.
struct CServerPairEntry {
    int32_t source = 0;
    int32_t target = 0;
    CLexiconBlock block;
};
