#include "mt/engine/morphology/tables/morph_rule_index.h"

#include <algorithm>

namespace MTBase {

CMorphRuleIndex::CMorphRuleIndex() : nodes_(kViews) {}

uint32_t CMorphRuleIndex::NodeOf(uint32_t view, std::string_view text) {
    uint32_t node = view;
    for (size_t i = text.size(); i-- > 0;) {
        const char c = text[i];
        uint32_t child = 0;
        for (const auto& [letter, to] : nodes_[node].next) {
            if (letter == c) {
                child = to;
                break;
            }
        }
        if (child == 0) {
            child = static_cast<uint32_t>(nodes_.size());
            nodes_[node].next.emplace_back(c, child);
            nodes_.emplace_back();
        }
        node = child;
    }
    return node;
}

void CMorphRuleIndex::AddEnding(uint32_t view, std::string_view ending, uint32_t rule) {
    if (view < kViews) nodes_[NodeOf(view, ending)].ending.push_back(rule);
}

void CMorphRuleIndex::AddWhole(uint32_t view, std::string_view text, uint32_t rule) {
    if (view < kViews) nodes_[NodeOf(view, text)].whole.push_back(rule);
}

void CMorphRuleIndex::AddAlways(uint32_t rule) {
    always_.push_back(rule);
}

void CMorphRuleIndex::Collect(const Views& views, std::vector<uint32_t>& out) const {
    out.assign(always_.begin(), always_.end());
    for (uint32_t view = 0; view < kViews; ++view) {
        if (!views.present[view]) continue;
        const std::string_view text = views.text[view];
        const Node* node = &nodes_[view];
        size_t left = text.size();
        while (true) {
            out.insert(out.end(), node->ending.begin(), node->ending.end());
            if (left == 0) {
                out.insert(out.end(), node->whole.begin(), node->whole.end());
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
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

}  // namespace MTBase
