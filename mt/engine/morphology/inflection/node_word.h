// The word an inflector generates on a node, and CNodeWord, the access to
// it that one inflector call keeps.
#pragma once

#include <cstdint>
#include <span>

#include "mt/engine/core/attr_query.h"
#include "mt/engine/core/node_address.h"
#include "mt/engine/core/tree_node.h"
#include "mt/engine/dictionary/wordinfo/word_info.h"
#include "mt/libraries/objectstate/var_dyn.h"

namespace MTBase {

// The address every inflector reads and writes a node through: the target
// side of the node itself (side 1, nothing else set). A word node keeps
// the word being generated, its agreement values and its output there;
// the source side holds the analysed word and stays untouched.
inline const CNodeAddress kTargetWordAddress = [] {
    CNodeAddress address;
    address.side = 1;
    return address;
}();

// What kTargetWordAddress reaches on a node, for a call that reads, tests
// and writes it several times: the node's word itself when the node hands
// it out (CTreeNodeRep::RefWord), so that each operation reaches it
// directly; otherwise each one goes through the node. Either way the
// answers and the changes are those of the node's own operations. For an
// empty handle every read is empty, every test false, and writes do
// nothing.
//
// It lives within the call that made it, while the node is held and only
// value reads, writes and tests act on it (RefWord's reference ends as
// soon as the node's word or alternatives are shared or changed).
class CNodeWord {
  public:
    CNodeWord() = default;
    explicit CNodeWord(const ::CTreeNode& node);
    // For reads and tests only, through the node's PeekWord: the node's word
    // is not made its own. Writes go through the node, and reads end with
    // the first.
    static CNodeWord Reading(const ::CTreeNode& node);

    // Whether the node hands its word out: Info() then shares its values,
    // and every read of Value(s) and Ints is one of them.
    bool HoldsWord() const { return word_ != nullptr; }
    // The node's GetWordInfo.
    CWordInfo Info() const;
    CVarDyn Value(int32_t attr) const;
    // Value of each of `attrs` into `out` (as long).
    void Values(std::span<const int32_t> attrs, std::span<CVarDyn> out) const;
    // Value of each of the numbered attributes `kAttrs` as a number
    // (CVarDyn::ToInt) into `out`, in their order: the numbers the word's
    // table keeps when the node hands its word out.
    template <uint32_t... kAttrs>
    void Numbers(int32_t* out) const {
        if (word_ != nullptr) {
            word_->ReadAttrValues().GetNumbers<kAttrs...>(out);
            return;
        }
        size_t k = 0;
        ((out[k++] = Value(static_cast<int32_t>(kAttrs)).ToInt()), ...);
    }
    // The node's IsAttr.
    bool Carries(const CAttrQuery& query) const;
    void SetValue(int32_t attr, const CVarDyn& value);
    // SetValue of each of `attrs` (in order) to the value beside it.
    void SetValues(std::span<const int32_t> attrs, std::span<const CVarDyn> values);
    // SetValues that moves the values into a word the node hands out (a
    // value stored is left moved-from); through the node they are copied.
    void MoveValuesIn(std::span<const int32_t> attrs, std::span<CVarDyn> values);

  private:
    CTreeNodeRep* node_ = nullptr;     // null for an empty handle
    const CWordInfo* word_ = nullptr;  // the node's word, when it hands it out
    CWordInfo* own_ = nullptr;         // the same, when it is to be written
};

}  // namespace MTBase
