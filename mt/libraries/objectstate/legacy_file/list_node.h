// T_LIST_NODE: the doubly linked node under the legacy file classes.
//
// A list is a sentinel node followed by its members; the last member's next
// link is null. A node removes itself from its list when it is destroyed.
// Not thread-safe.
#pragma once

namespace MTBase {

class T_LIST_NODE {
  public:
    T_LIST_NODE() = default;
    T_LIST_NODE(const T_LIST_NODE&) = delete;
    T_LIST_NODE& operator=(const T_LIST_NODE&) = delete;
    virtual ~T_LIST_NODE() { Unlink(); }

    // Joins the neighbours and clears both links.
    virtual void Unlink();

    // Links `node` right after `anchor`, taking it out of any list it was in
    // first; nothing when either is null.
    static void InsertAfter(T_LIST_NODE* anchor, T_LIST_NODE* node);
    // Follows the next links from `node` to the last node.
    static T_LIST_NODE* LastNode(T_LIST_NODE* node);

    T_LIST_NODE* Next() const { return next_; }
    T_LIST_NODE* Prev() const { return prev_; }

  private:
    T_LIST_NODE* next_ = nullptr;
    T_LIST_NODE* prev_ = nullptr;
};

}  // namespace MTBase
