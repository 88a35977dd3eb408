// COptPattern, COptPatternSet and COptBranchCache: the working values of
// the optimising emitter (opt_code_gen.h).
//
// A pattern is one alternative of one intermediate rule reduced to the
// tests still to be decided; a pattern set lists patterns in priority
// order (lower rule index first). Restricting a set to the outcome of one
// test drops the patterns that outcome rules out and the tests it decides.
//
// The branch cache maps pattern sets already emitted to the number of the
// label their code starts at, so an equal remaining problem is reached by
// a jump. Its hash is count x 2039 plus, over the patterns, the tuple
// list's hash sum plus the rule index, modulo 5003 (unsigned); two sets
// are equal when they have the same count and, position by position, the
// same rule and alternative, equal tuple lists and the same unverified
// nodes.
//
// Allocation failures: a set that cannot grow gets status 3000 and is
// emptied; a cache that cannot store gets status 3000 and from then on
// neither finds nor stores (only sharing is lost). Not thread-safe.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "mt/engine/rules/compiler/ir_node_list.h"

namespace MTBase {

struct COptPattern {
    int32_t status = 0;
    CIrNodeListRef tuples;  // the tests still to be decided
    int32_t rule = 0xFFFF;  // index of the intermediate rule
    // Index of the alternative in the rule's condition it came from.
    uint32_t alternative = 0;
    // Nodes some of whose tests were decided by an outcome that does not
    // prove the node is there (a test on a missing node fails in both
    // forms): their existence is tested before the rule is taken.
    std::vector<CTreePos> unverified;
};

class COptPatternSet : public CObjectState {
  public:
    uint32_t GetCount() const { return static_cast<uint32_t>(patterns_.size()); }
    bool IsEmpty() const { return patterns_.empty(); }
    const COptPattern& GetAt(uint32_t i) const { return patterns_[i]; }

    // Appends a copy; nothing (status 3000, the set emptied) when memory
    // is short.
    void Append(const COptPattern& pattern);
    void RemoveFirst();

    // The test with the best score among the tuples of the patterns up to
    // the first one without tuples (each distinct tuple once, in order of
    // first appearance). A pattern adds w when it holds the candidate c, w
    // when it holds a tuple contradicting c, w' when it holds c's
    // complement, w' when it holds a tuple contradicting the complement;
    // (w, w') is (3, 1) for a negated test, else (1, 3). The earlier
    // candidate wins a tie. The empty tuple when there is no candidate.
    CIrNodeRef ChooseTest() const;

    // A copy of the set as it stands once `test` holds: the patterns
    // holding a tuple that contradicts it are dropped, and from the others
    // every tuple equal to `test` or to one it implies
    // (CIrNodeListRef::Closure) is removed. Order is kept. `evaluated`
    // says that `test` itself was run and held (the true branch), not
    // inferred from its complement failing (the false branch). When an
    // evaluated test proves its nodes are there (a positive or negated
    // attribute, node-type or punctuation test, an attribute equality),
    // they leave the patterns' unverified nodes; otherwise a pattern that
    // lost tuples gets them.
    COptPatternSet Restrict(const CIrNodeRef& test, bool evaluated) const;

    bool Equals(const COptPatternSet& other) const;
    uint32_t Hash() const;

  private:
    std::vector<COptPattern> patterns_;
};

// Appends `node` unless an equal position is there.
void AddNodeOnce(std::vector<CTreePos>& nodes, const CTreePos& node);

class COptBranchCache : public CObjectState {
  public:
    // 5003 empty buckets; status 3000 when they cannot be had.
    COptBranchCache();

    // The label number stored with a set equal to `set`; false when none.
    bool Find(const COptPatternSet& set, int32_t& label) const;
    void Store(const COptPatternSet& set, int32_t label);
    void Clear() { entries_.clear(); }

  private:
    struct Hasher {
        size_t operator()(const COptPatternSet& set) const { return set.Hash(); }
    };
    struct Same {
        bool operator()(const COptPatternSet& a, const COptPatternSet& b) const {
            return a.Equals(b);
        }
    };
    std::unordered_map<COptPatternSet, int32_t, Hasher, Same> entries_;
};

}  // namespace MTBase
