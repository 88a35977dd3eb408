/*
 * Narrows a priority-ordered list of patterns by the outcome of one test at a time and remembers
 * which lists already have code. ChooseTest picks the test; Holds and Fails each build a new set
 * for one branch and leave this one unchanged, so both branches can start from the same set. Nodes
 * proved present travel from set to set in proven_, because they decide whether Fails may treat a
 * failure as the complement holding. Equals and Hash make a set usable as a key of the branch
 * cache.
 */
#include "mt/engine/rules/compiler/emit/opt_pattern_set.h"

#include <cstddef>
#include <new>

namespace MTBase {
namespace {

constexpr uint32_t kCacheBuckets = 5003;
constexpr uint32_t kCountFactor = 2039;

// Affects just the order in which tests are chosen, through the weights in ChooseTest; what an
// outcome proves does not depend on it.
bool IsWeightedNegation(uint8_t opcode) {
    switch (opcode) {
        case 49:
        case 50:
        case 54:
        case 55:
        case 56:
        case 57:
        case 58:
            return true;
        default:
            return false;
    }
}

// The nodes a test that holds proves to be there: an attribute test its
// node; a node-type or punctuation test its node and the node its address
// reaches.
std::vector<COptTarget> ProvedNodes(const CIrNodeRef& test) {
    const CTreePos& at = test.GetPrimaryPosition();
    switch (test.GetOpcode()) {
        case 17:
        case 18:
        case 49:
        case 50:
            return {{at, 0}};
        case 22:
        case 23:
        case 54:
        case 55:
            // With address 0 both entries name the same node; Holds checks IsProven before each
            // push, so it is stored once.
            return {{at, 0}, {at, test.GetAddress()}};
        default:
            return {};
    }
}

// The node whose presence makes a test's complement its exact negation;
// none (false) when the interpreter computes the complement as the
// negation anyway, or when the test has no complement.
enum class Negation { kExact, kOnNode, kNone };
Negation NegationOf(const CIrNodeRef& test, COptTarget& node) {
    // Set for every opcode, but it counts only when the result is kOnNode.
    node = COptTarget{test.GetPrimaryPosition(), 0};
    switch (test.GetOpcode()) {
        case 24:
        case 56:
        case 26:
        case 58:
        case 29:
        case 61:
        case 27:
        case 59:
        case 28:
        case 60:
        case 220:
        case 221:
            return Negation::kExact;
        case 17:
        case 18:
        case 49:
        case 50:
            return Negation::kOnNode;
        case 22:
        case 23:
        case 54:
        case 55:
            node.address = test.GetAddress();
            return Negation::kOnNode;
        // Opcodes 25 and 57 end here too, so their failure only drops patterns and never decides
        // another tuple.
        default:
            return Negation::kNone;
    }
}

bool Implies(const CIrNodeRef& tuple, const CIrNodeRef& test) {
    CIrNodeListRef implied;
    implied.Closure(tuple);
    return implied.Contains(test);
}

// An empty list contradicts nothing, so a pattern whose tests are all decided is never dropped by
// a later outcome.
bool HoldsContradiction(const CIrNodeListRef& tuples, const CIrNodeRef& test) {
    for (uint32_t i = 0; i < tuples.Count(); ++i)
        if (tuples.GetAt(i).Contradicts(test)) return true;
    return false;
}

}  // namespace

void COptPatternSet::Append(const COptPattern& pattern) {
    // After a failure the set stays empty: no later pattern may slip in and pass for the whole
    // list.
    if (state != 0) return;
    try {
        if (patterns_.size() == patterns_.capacity()) patterns_.reserve(patterns_.size() + 16);
        patterns_.push_back(pattern);
    } catch (const std::bad_alloc&) {
        state = kObjectStateNoMemory;
        patterns_.clear();
    }
}

void COptPatternSet::RemoveFirst() {
    // Leaves proven_ as it is; the next Holds or Fails prunes it.
    if (!patterns_.empty()) patterns_.erase(patterns_.begin());
}

CIrNodeRef COptPatternSet::ChooseTest() const {
    CIrNodeListRef candidates;
    for (const COptPattern& pattern : patterns_) {
        // A pattern without tests matches already, so tests needed only by lower-priority patterns
        // are not candidates. The scoring below still counts those patterns.
        if (pattern.tuples.Count() == 0) break;
        for (uint32_t i = 0; i < pattern.tuples.Count(); ++i)
            candidates.AppendUnique(pattern.tuples.GetAt(i));
    }
    CIrNodeRef best;
    int32_t bestScore = -1;
    for (uint32_t c = 0; c < candidates.Count(); ++c) {
        const CIrNodeRef candidate = candidates.GetAt(c);
        CIrNodeRef complement = candidate;
        complement.Negate();
        const bool negated = IsWeightedNegation(candidate.GetOpcode());
        const int32_t w = negated ? 3 : 1;
        const int32_t wc = negated ? 1 : 3;
        int32_t score = 0;
        for (const COptPattern& pattern : patterns_) {
            // A pattern holding the candidate, where that tuple also contradicts the complement,
            // adds 4 in either form: 1 + 3 for a plain test, 3 + 1 for a negated one.
            if (pattern.tuples.Contains(candidate)) score += w;
            if (HoldsContradiction(pattern.tuples, candidate)) score += w;
            if (pattern.tuples.Contains(complement)) score += wc;
            if (HoldsContradiction(pattern.tuples, complement)) score += wc;
        }
        if (score > bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    return best;
}

COptPatternSet COptPatternSet::Holds(const CIrNodeRef& test) const {
    CIrNodeListRef decided;
    decided.Closure(test);
    COptPatternSet out;
    out.proven_ = proven_;
    for (const COptTarget& node : ProvedNodes(test))
        if (!out.IsProven(node)) out.proven_.push_back(node);
    for (const COptPattern& pattern : patterns_) {
        if (HoldsContradiction(pattern.tuples, test)) continue;
        COptPattern kept = pattern;
        // Keeps the rule index but starts with an empty list, which the loop refills with the
        // undecided tuples.
        kept.tuples.Release();
        for (uint32_t i = 0; i < pattern.tuples.Count(); ++i) {
            const CIrNodeRef tuple = pattern.tuples.GetAt(i);
            if (!decided.Contains(tuple)) kept.tuples.Append(tuple);
        }
        // A list that lost a tuple would match too easily, so its failure becomes the set's.
        // Append then does nothing, and the patterns added earlier are cleared below.
        if (kept.tuples.GetStatus() != 0) out.state = kept.tuples.GetStatus();
        out.Append(kept);
    }
    if (decided.GetStatus() != 0) out.state = decided.GetStatus();
    if (out.state != 0) out.patterns_.clear();
    out.PruneProven();
    return out;
}

COptPatternSet COptPatternSet::Fails(const CIrNodeRef& test) const {
    COptTarget node;
    const Negation negation = NegationOf(test, node);
    // With node {2} proven, a failed 22/50 there becomes Holds of 54/50 and removes that tuple;
    // unproven, the tuple stays and is still tested.
    if (negation == Negation::kExact || (negation == Negation::kOnNode && IsProven(node))) {
        CIrNodeRef complement = test;
        complement.Negate();
        return Holds(complement);
    }
    COptPatternSet out;
    out.proven_ = proven_;
    for (const COptPattern& pattern : patterns_) {
        bool ruledOut = false;
        for (uint32_t i = 0; i < pattern.tuples.Count() && !ruledOut; ++i)
            ruledOut = Implies(pattern.tuples.GetAt(i), test);
        // A surviving pattern keeps all its tuples, since this failure decides none of them.
        if (!ruledOut) out.Append(pattern);
    }
    out.PruneProven();
    return out;
}

bool COptPatternSet::IsProven(const COptTarget& target) const {
    for (const COptTarget& known : proven_)
        if (known.Equals(target)) return true;
    return false;
}

// Compares positions and ignores addresses. Dropping nodes that no remaining tuple is on lets sets
// with different histories become equal and share one label.
void COptPatternSet::PruneProven() {
    std::vector<COptTarget> kept;
    for (const COptTarget& node : proven_) {
        bool used = false;
        for (size_t p = 0; p < patterns_.size() && !used; ++p) {
            const CIrNodeListRef& tuples = patterns_[p].tuples;
            for (uint32_t i = 0; i < tuples.Count() && !used; ++i)
                used = tuples.GetAt(i).GetPrimaryPosition().Equals(node.position);
        }
        if (used) kept.push_back(node);
    }
    proven_.swap(kept);
}

bool COptPatternSet::Equals(const COptPatternSet& other) const {
    if (patterns_.size() != other.patterns_.size() || proven_.size() != other.proven_.size())
        return false;
    for (size_t i = 0; i < patterns_.size(); ++i) {
        if (patterns_[i].rule != other.patterns_[i].rule ||
            !patterns_[i].tuples.Equals(other.patterns_[i].tuples))
            return false;
    }
    // Order does not matter here. Holds never stores a node twice, so equal sizes and one-way
    // containment mean the same nodes.
    for (const COptTarget& node : proven_)
        if (!other.IsProven(node)) return false;
    return true;
}

// Two patterns with hash sums 10 and 20 and rules 0 and 1 give 4078 + 10 + 21 = 4109. Proven nodes
// are left out, so sets differing only there share a bucket and Equals separates them.
uint32_t COptPatternSet::Hash() const {
    uint32_t sum = static_cast<uint32_t>(patterns_.size()) * kCountFactor;
    for (const COptPattern& pattern : patterns_)
        sum +=
            static_cast<uint32_t>(pattern.tuples.HashSum()) + static_cast<uint32_t>(pattern.rule);
    return sum % kCacheBuckets;
}

COptBranchCache::COptBranchCache() {
    try {
        entries_.rehash(kCacheBuckets);
    } catch (const std::bad_alloc&) {
        state = kObjectStateNoMemory;
    }
}

bool COptBranchCache::Find(const COptPatternSet& set, int32_t& label) const {
    if (state != 0) return false;
    const auto found = entries_.find(set);
    if (found == entries_.end()) return false;
    label = found->second;
    return true;
}

void COptBranchCache::Store(const COptPatternSet& set, int32_t label) {
    if (state != 0) return;
    try {
        // A set already stored keeps its first label, because emplace does not overwrite.
        entries_.emplace(set, label);
    } catch (const std::bad_alloc&) {
        state = kObjectStateNoMemory;
        entries_.clear();
    }
}

}  // namespace MTBase
