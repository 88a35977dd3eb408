// MTSet: the red-black tree under generic bundles and sets.
//
// The tree holds payloads in the order of TCompare and no two that compare
// equal. TCompare has static Less functions between two payloads and, for
// Find, between a payload and a key in both directions.
//
// Rules kept by every change: each node is red or black; the root is
// black; a red node has no red child; every path from a node down to a
// missing child passes the same number of black nodes.
//
// Iterators hold no reference on the tree: one is valid while its node is
// in the tree. Removing a node leaves every other node where it is (nodes
// are relinked, payloads never move), so iterators to other nodes stay
// valid. Advancing past the last node gives End(); advancing End() gives
// the first node.
//
// Node allocation failure throws CMemoryError. Removal that finds the
// rules already broken throws CMTSimpleException 10005 "Invalid Red Black
// Tree.".
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <utility>

#include "mt/libraries/mtbase/mt_exception.h"

namespace MTBase {

template <class TPayload, class TCompare>
class MTSet {
  public:
    static constexpr int32_t kRed = 0;
    static constexpr int32_t kBlack = 1;

    struct Node {
        Node* left = nullptr;
        Node* right = nullptr;
        Node* parent = nullptr;
        int32_t color = kRed;
        TPayload payload;
    };

    class Iterator {
      public:
        Iterator() = default;
        Iterator(Node* node, Node* const* root) : m_node(node), m_root(root) {}

        TPayload& operator*() const { return m_node->payload; }
        TPayload* operator->() const { return &m_node->payload; }
        Iterator& operator++() {
            m_node = m_node != nullptr ? Successor(m_node) : Leftmost(*m_root);
            return *this;
        }
        bool operator==(const Iterator& other) const { return m_node == other.m_node; }
        Node* GetNode() const { return m_node; }

      private:
        Node* m_node = nullptr;
        Node* const* m_root = nullptr;
    };

    MTSet() = default;
    MTSet(const MTSet&) = delete;
    MTSet& operator=(const MTSet&) = delete;
    ~MTSet() { Clear(); }

    Iterator Begin() const { return Iterator(Leftmost(m_root), &m_root); }
    Iterator End() const { return Iterator(nullptr, &m_root); }
    int32_t GetCount() const { return m_count; }
    Node* GetRoot() const { return m_root; }

    // Inserts `payload` unless an equal one is present: (its node, true),
    // or (End(), false) and the payload is dropped.
    std::pair<Iterator, bool> Insert(TPayload payload) {
        Node* parent = nullptr;
        Node* cursor = m_root;
        bool toRight = false;
        while (cursor != nullptr) {
            parent = cursor;
            if (TCompare::Less(payload, cursor->payload)) {
                toRight = false;
            } else if (TCompare::Less(cursor->payload, payload)) {
                toRight = true;
            } else {
                return {End(), false};
            }
            cursor = ChildOf(cursor, toRight);
        }
        Node* node = new (std::nothrow) Node{nullptr, nullptr, parent, kRed, std::move(payload)};
        if (node == nullptr) throw CMemoryError();
        if (parent == nullptr) {
            m_root = node;
        } else {
            ChildOf(parent, toRight) = node;
        }
        ++m_count;
        InsertFixup(node);
        return {Iterator(node, &m_root), true};
    }

    // The node whose payload equals `key`, or End().
    template <class TKey>
    Iterator Find(const TKey& key) const {
        Node* cursor = m_root;
        while (cursor != nullptr) {
            if (TCompare::Less(key, cursor->payload)) {
                cursor = cursor->left;
            } else if (TCompare::Less(cursor->payload, key)) {
                cursor = cursor->right;
            } else {
                break;
            }
        }
        return Iterator(cursor, &m_root);
    }

    // Removes the node `position` stands on (nothing for End()) and
    // releases its payload.
    void Erase(Iterator position) {
        Node* node = position.GetNode();
        if (node == nullptr) return;
        if (node->left != nullptr && node->right != nullptr) {
            SwapWithSuccessor(node, Leftmost(node->right));
        }
        Node* child = node->left != nullptr ? node->left : node->right;
        Node* parent = node->parent;
        if (child != nullptr) child->parent = parent;
        ReplaceChild(parent, node, child);
        --m_count;
        const std::unique_ptr<Node> spliced(node);  // freed also when the rebalancing throws
        if (node->color == kBlack) {
            if (IsRed(child)) {
                child->color = kBlack;
            } else {
                EraseFixup(child, parent);
            }
        }
    }

    // Releases every payload and frees every node.
    void Clear() {
        Destroy(m_root);
        m_root = nullptr;
        m_count = 0;
    }

    // Replaces the content by copies of `other`'s payloads.
    void CopyFrom(const MTSet& other) {
        Clear();
        for (Iterator it = other.Begin(); it != other.End(); ++it) Insert(*it);
    }

  private:
    static Node*& ChildOf(Node* node, bool right) { return right ? node->right : node->left; }
    static bool IsRed(const Node* node) { return node != nullptr && node->color == kRed; }

    static Node* Leftmost(Node* node) {
        if (node == nullptr) return nullptr;
        while (node->left != nullptr) node = node->left;
        return node;
    }

    static Node* Successor(Node* node) {
        if (node->right != nullptr) return Leftmost(node->right);
        while (node->parent != nullptr && node == node->parent->right) node = node->parent;
        return node->parent;
    }

    static void Destroy(Node* node) {
        if (node == nullptr) return;
        Destroy(node->left);
        Destroy(node->right);
        delete node;
    }

    [[noreturn]] static void ThrowInvalidTree() {
        throw CMTSimpleException(kMTErrorThreadOrType, u"Invalid Red Black Tree.", "mtset",
                                 __LINE__);
    }

    // Puts `replacement` (may be null) where `node` hangs below `parent`.
    void ReplaceChild(Node* parent, Node* node, Node* replacement) {
        if (parent == nullptr) {
            m_root = replacement;
        } else if (parent->left == node) {
            parent->left = replacement;
        } else {
            parent->right = replacement;
        }
    }

    // Moves `node` down on side `right` (false: a left rotation), lifting
    // its child on the other side into its place.
    void Rotate(Node* node, bool right) {
        Node* lifted = ChildOf(node, !right);
        ChildOf(node, !right) = ChildOf(lifted, right);
        if (ChildOf(lifted, right) != nullptr) ChildOf(lifted, right)->parent = node;
        lifted->parent = node->parent;
        ReplaceChild(node->parent, node, lifted);
        ChildOf(lifted, right) = node;
        node->parent = lifted;
    }

    // Exchanges the tree positions and colors of `node` and its in-order
    // successor `next` (the leftmost node of its right subtree).
    void SwapWithSuccessor(Node* node, Node* next) {
        Node* parent = node->parent;
        Node* left = node->left;
        Node* right = node->right;
        Node* nextParent = next->parent;
        Node* nextRight = next->right;
        ReplaceChild(parent, node, next);
        next->parent = parent;
        next->left = left;
        left->parent = next;
        if (next == right) {
            next->right = node;
            node->parent = next;
        } else {
            next->right = right;
            right->parent = next;
            nextParent->left = node;
            node->parent = nextParent;
        }
        node->left = nullptr;
        node->right = nextRight;
        if (nextRight != nullptr) nextRight->parent = node;
        std::swap(node->color, next->color);
    }

    void InsertFixup(Node* node) {
        while (node != m_root && IsRed(node->parent)) {
            Node* parent = node->parent;
            Node* grand = parent->parent;
            const bool parentOnRight = parent == grand->right;
            Node* uncle = ChildOf(grand, !parentOnRight);
            if (IsRed(uncle)) {
                parent->color = kBlack;
                uncle->color = kBlack;
                grand->color = kRed;
                node = grand;
                continue;
            }
            if (node == ChildOf(parent, !parentOnRight)) {
                Rotate(parent, parentOnRight);
                parent = node;
            }
            parent->color = kBlack;
            grand->color = kRed;
            Rotate(grand, !parentOnRight);
            break;
        }
        m_root->color = kBlack;
    }

    // Restores the black counts after a black node was spliced out above
    // `node` (which may be null) below `parent`.
    void EraseFixup(Node* node, Node* parent) {
        while (node != m_root && !IsRed(node)) {
            const bool onRight = node == parent->right && node != parent->left;
            Node* sibling = ChildOf(parent, !onRight);
            if (sibling == nullptr) ThrowInvalidTree();
            if (IsRed(sibling)) {
                sibling->color = kBlack;
                parent->color = kRed;
                Rotate(parent, onRight);
                sibling = ChildOf(parent, !onRight);
                if (sibling == nullptr) ThrowInvalidTree();
            }
            Node* nearChild = ChildOf(sibling, onRight);
            Node* farChild = ChildOf(sibling, !onRight);
            if (!IsRed(nearChild) && !IsRed(farChild)) {
                sibling->color = kRed;
                node = parent;
                parent = node->parent;
                continue;
            }
            if (!IsRed(farChild)) {
                nearChild->color = kBlack;
                sibling->color = kRed;
                Rotate(sibling, !onRight);
                sibling = ChildOf(parent, !onRight);
                farChild = ChildOf(sibling, !onRight);
            }
            sibling->color = parent->color;
            parent->color = kBlack;
            farChild->color = kBlack;
            Rotate(parent, onRight);
            node = m_root;
        }
        if (node != nullptr) node->color = kBlack;
    }

    Node* m_root = nullptr;
    int32_t m_count = 0;
};

}  // namespace MTBase
