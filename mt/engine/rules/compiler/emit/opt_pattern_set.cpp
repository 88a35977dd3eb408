#include "mt/engine/rules/compiler/emit/opt_pattern_set.h"

#include <cstddef>
#include <new>

#include "mt/engine/rules/image/rule_opcodes.h"

namespace MTBase {
namespace {

constexpr uint32_t kCacheBuckets = 5003;
constexpr uint32_t kCountFactor = 2039;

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

// Whether a test that holds proves that its node is there.
bool ProvesNode(uint8_t opcode) {
    switch (opcode) {
        case 17:
        case 18:
        case 22:
        case 23:
        case 26:
        case 29:
        case 49:
        case 50:
        case 54:
        case 55:
            return true;
        default:
            return false;
    }
}

// The pattern nodes a test reads.
std::vector<CTreePos> TestedNodes(const CIrNodeRef& test) {
    const uint8_t opcode = test.GetOpcode();
    switch (opcode) {
        case 27:
        case 28:
        case 59:
        case 60:
        case 220:
        case 221:
            return {test.GetPrimaryPosition(), test.GetSecondPosition()};
        default:
            if (RuleOpcodeTable[opcode].nodeReference == 0) return {};
            return {test.GetPrimaryPosition()};
    }
}

bool SamePositions(const std::vector<CTreePos>& a, const std::vector<CTreePos>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!a[i].Equals(b[i])) return false;
    return true;
}

void Verify(std::vector<CTreePos>& nodes, const CTreePos& node) {
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].Equals(node)) {
            nodes.erase(nodes.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

bool HoldsContradiction(const CIrNodeListRef& tuples, const CIrNodeRef& test) {
    for (uint32_t i = 0; i < tuples.Count(); ++i)
        if (tuples.GetAt(i).Contradicts(test)) return true;
    return false;
}

}  // namespace

void COptPatternSet::Append(const COptPattern& pattern) {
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
    if (!patterns_.empty()) patterns_.erase(patterns_.begin());
}

CIrNodeRef COptPatternSet::ChooseTest() const {
    CIrNodeListRef candidates;
    for (const COptPattern& pattern : patterns_) {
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

COptPatternSet COptPatternSet::Restrict(const CIrNodeRef& test, bool evaluated) const {
    CIrNodeListRef decided;
    decided.Closure(test);
    const bool proves = evaluated && ProvesNode(test.GetOpcode());
    const std::vector<CTreePos> nodes = TestedNodes(test);
    COptPatternSet out;
    for (const COptPattern& pattern : patterns_) {
        if (HoldsContradiction(pattern.tuples, test)) continue;
        COptPattern kept = pattern;
        kept.tuples.Release();
        for (uint32_t i = 0; i < pattern.tuples.Count(); ++i) {
            const CIrNodeRef tuple = pattern.tuples.GetAt(i);
            if (!decided.Contains(tuple)) kept.tuples.Append(tuple);
        }
        const bool lost = kept.tuples.Count() != pattern.tuples.Count();
        for (const CTreePos& node : nodes) {
            if (proves)
                Verify(kept.unverified, node);
            else if (lost)
                AddNodeOnce(kept.unverified, node);
        }
        if (kept.tuples.state != 0) out.state = kept.tuples.state;
        out.Append(kept);
    }
    if (out.state != 0) out.patterns_.clear();
    return out;
}

bool COptPatternSet::Equals(const COptPatternSet& other) const {
    if (patterns_.size() != other.patterns_.size()) return false;
    for (size_t i = 0; i < patterns_.size(); ++i) {
        if (patterns_[i].rule != other.patterns_[i].rule ||
            patterns_[i].alternative != other.patterns_[i].alternative ||
            !patterns_[i].tuples.Equals(other.patterns_[i].tuples) ||
            !SamePositions(patterns_[i].unverified, other.patterns_[i].unverified))
            return false;
    }
    return true;
}

uint32_t COptPatternSet::Hash() const {
    uint32_t sum = static_cast<uint32_t>(patterns_.size()) * kCountFactor;
    for (const COptPattern& pattern : patterns_)
        sum +=
            static_cast<uint32_t>(pattern.tuples.HashSum()) + static_cast<uint32_t>(pattern.rule);
    return sum % kCacheBuckets;
}

void AddNodeOnce(std::vector<CTreePos>& nodes, const CTreePos& node) {
    for (const CTreePos& known : nodes)
        if (known.Equals(node)) return;
    nodes.push_back(node);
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
        entries_.emplace(set, label);
    } catch (const std::bad_alloc&) {
        state = kObjectStateNoMemory;
        entries_.clear();
    }
}

}  // namespace MTBase
