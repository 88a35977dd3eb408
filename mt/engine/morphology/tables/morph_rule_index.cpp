/*
 * Keeps rule numbers in one letter tree per view, so that a single walk back from a word's last
 * letter meets the keys it ends with. The Add methods reach a node through NodeOf, which grows the
 * tree, and File lists the rule there and widens always_. Collect copies always_ into found_, sets
 * bits along the path of each present view and reads them out in order. Rules must be filed before
 * Collect can find them, as it never grows the tree.
 */
#include "mt/engine/morphology/tables/morph_rule_index.h"

#include <bit>

namespace MTBase {

CMorphRuleIndex::CMorphRuleIndex() : nodes_(kViews) {}

uint32_t CMorphRuleIndex::NodeOf(uint32_t view, std::string_view text) {
    uint32_t node = view;
    for (size_t i = text.size(); i-- > 0;) {
        const char c = text[i];
        // Zero can mean "no child" because node 0 is a root and no link leads to a root.
        uint32_t child = 0;
        for (const auto& [letter, to] : nodes_[node].next) {
            if (letter == c) {
                child = to;
                break;
            }
        }
        if (child == 0) {
            // The number is read before nodes_ grows, so it is the place the new node will take.
            child = static_cast<uint32_t>(nodes_.size());
            nodes_[node].next.emplace_back(c, child);
            nodes_.emplace_back();
        }
        node = child;
    }
    return node;
}

void CMorphRuleIndex::Mark(std::vector<uint64_t>& set, uint32_t rule) {
    if (rule / 64 >= set.size()) set.resize(rule / 64 + 1);
    set[rule / 64] |= uint64_t{1} << (rule % 64);
}

void CMorphRuleIndex::File(std::vector<uint32_t>& rules, uint32_t rule) {
    rules.push_back(rule);
    // The set Collect starts from has room for every rule filed.
    if (rule / 64 >= always_.size()) always_.resize(rule / 64 + 1);
}

void CMorphRuleIndex::AddEnding(uint32_t view, std::string_view ending, uint32_t rule) {
    if (view < kViews) File(nodes_[NodeOf(view, ending)].ending, rule);
}

void CMorphRuleIndex::AddWhole(uint32_t view, std::string_view text, uint32_t rule) {
    if (view < kViews) File(nodes_[NodeOf(view, text)].whole, rule);
}

void CMorphRuleIndex::AddAlways(uint32_t rule) {
    Mark(always_, rule);
}

void CMorphRuleIndex::Collect(const Views& views, std::vector<uint32_t>& out) const {
    found_ = always_;
    const auto markAll = [this](const std::vector<uint32_t>& rules) {
        // No bounds check is needed: File widened always_ for the rule, and found_ is a copy of
        // it.
        for (const uint32_t rule : rules) found_[rule / 64] |= uint64_t{1} << (rule % 64);
    };
    for (uint32_t view = 0; view < kViews; ++view) {
        if (!views.present[view]) continue;
        const std::string_view text = views.text[view];
        const Node* node = &nodes_[view];
        size_t left = text.size();
        while (true) {
            markAll(node->ending);
            if (left == 0) {
                markAll(node->whole);
                break;
            }
            const char c = text[--left];
            const Node* child = nullptr;
            for (const auto& [letter, to] : node->next) {
                if (letter == c) {
                    child = &nodes_[to];
                    break;
                }
            }
            if (child == nullptr) break;
            node = child;
        }
    }
    // Rules are tried in table order, each once.
    out.clear();
    for (size_t k = 0; k < found_.size(); ++k) {
        // Each round clears the lowest set bit, so numbers ascend: bit 6 at k = 1 is rule 70.
        for (uint64_t bits = found_[k]; bits != 0; bits &= bits - 1) {
            out.push_back(static_cast<uint32_t>(k * 64 + std::countr_zero(bits)));
        }
    }
}

}  // namespace MTBase
