// CMorphRuleIndex: a table's rules by what a word must show for a rule's
// analysis step to have a chance, so that analysis tries on a word only the
// rules that may undo on it.
//
// A rule is filed under keys, each a text in one view of the word: an
// ending the view must have, or the whole text the view must be. View 0 is
// the word itself; a language may add views of its own (the word with a
// prefix taken out, the word when it shows some mark), which are absent
// for the words they do not apply to. A rule filed as "always" is tried on
// every word; one that can never undo is filed nowhere and tried on none.
// The keys are necessary conditions only: a rule the index hands out may
// still fail.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace MTBase {

class CMorphRuleIndex {
  public:
    static constexpr uint32_t kViews = 3;

    // The views of one word; an absent view matches no key.
    struct Views {
        std::array<std::string_view, kViews> text;
        std::array<bool, kViews> present{};
    };

    CMorphRuleIndex();

    // Rule numbers are 1-based.
    void AddEnding(uint32_t view, std::string_view ending, uint32_t rule);
    void AddWhole(uint32_t view, std::string_view text, uint32_t rule);
    void AddAlways(uint32_t rule);

    // The rules one of whose keys the views match, or that have none;
    // ascending, each once. Not for two threads at once (it keeps a work
    // set).
    void Collect(const Views& views, std::vector<uint32_t>& out) const;

  private:
    // A node of a view's tree of endings, read from the last letter back.
    struct Node {
        std::vector<std::pair<char, uint32_t>> next;
        std::vector<uint32_t> ending;  // rules whose ending ends here
        std::vector<uint32_t> whole;   // rules whose whole text ends here
    };
    uint32_t NodeOf(uint32_t view, std::string_view text);
    // Adds a rule to a node's list.
    void File(std::vector<uint32_t>& rules, uint32_t rule);
    // Sets the rule's bit in a set of rules.
    static void Mark(std::vector<uint64_t>& set, uint32_t rule);

    std::vector<Node> nodes_;  // nodes 0 .. kViews - 1 are the roots
    // The rules without keys, as a set with room for every rule filed.
    std::vector<uint64_t> always_;
    mutable std::vector<uint64_t> found_;  // the work set of Collect
};

}  // namespace MTBase
