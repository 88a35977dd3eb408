// COptPattern, COptPatternSet and COptBranchCache: the working values of
// the optimising emitter (opt_code_gen.h).
//
// A pattern is one alternative of one intermediate rule reduced to the
// tests still to be decided; a pattern set lists patterns in priority
// order (lower rule index first), with the nodes the tests run so far
// proved to be there. Restricting a set to the outcome of one test drops
// the patterns that outcome rules out and the tests it decides.
//
// Only what the interpreter guarantees is inferred. A test that holds
// decides itself and the tests it implies (CIrNodeListRef::Closure) and
// rules out the tests it contradicts. A test that fails rules out itself
// and every test that implies it; it decides its complement only where
// the complement is its exact negation: for value comparisons, globals,
// agreement and particle tests always, for attribute tests once their
// node, and for node-type and punctuation tests once the node their
// address reaches, is known to be there (on a missing node those tests
// fail in both forms).
//
// The branch cache maps pattern sets already emitted to the number of the
// label their code starts at, so an equal remaining problem is reached by
// a jump. Its hash is count x 2039 plus, over the patterns, the tuple
// list's hash sum plus the rule index, modulo 5003 (unsigned); two sets
// are equal when they have the same count and, position by position, the
// same rule and equal tuple lists, and the same proven nodes.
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
};

// A node a test reached: the pattern position and the node address (an
// operand index; 0 is the node itself).
struct COptTarget {
    CTreePos position;
    uint16_t address = 0;
    bool Equals(const COptTarget& other) const {
        return address == other.address && position.Equals(other.position);
    }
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

    // A copy of the set as it stands once `test` has held: the patterns
    // holding a tuple that contradicts it are dropped, and from the others
    // every tuple equal to `test` or to one it implies is removed. Order is
    // kept.
    COptPatternSet Holds(const CIrNodeRef& test) const;
    // A copy of the set as it stands once `test` has failed: Holds of its
    // complement where that is its exact negation (above); otherwise the
    // patterns holding `test` or a tuple that implies it are dropped.
    COptPatternSet Fails(const CIrNodeRef& test) const;

    bool Equals(const COptPatternSet& other) const;
    uint32_t Hash() const;

  private:
    bool IsProven(const COptTarget& target) const;
    // Keeps the proven nodes that a remaining tuple is on.
    void PruneProven();

    std::vector<COptPattern> patterns_;
    std::vector<COptTarget> proven_;  // in the order proved
};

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
