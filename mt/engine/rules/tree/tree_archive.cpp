#include "mt/engine/rules/tree/tree_archive.h"

#include <deque>
#include <span>
#include <vector>

#include "mt/engine/rules/tree/aux_node.h"
#include "mt/engine/rules/tree/group_node.h"
#include "mt/engine/rules/tree/number_node.h"
#include "mt/engine/rules/tree/punct_node.h"
#include "mt/engine/rules/tree/root_node.h"
#include "mt/engine/rules/tree/string_node.h"
#include "mt/engine/rules/tree/terminal_node.h"
#include "mt/engine/rules/tree/word_node.h"

namespace MTBase {
namespace {

// The base record's links are parts 0-3 of a node record (the base fields go
// before the first); the kind's parts follow.
constexpr uint32_t kBaseLinks = 4;

// A new body of the class with its default contents; null for an unknown
// class (*known false) or when memory is short.
::CTreeNodeRep* NewNodeOfClass(uint8_t classId, bool* known) {
    *known = true;
    switch (classId) {
        case 0:
            return new ::CTreeNodeRep;
        case CWordNode::kClassId:
            return new CWordNode;
        case CGroupNode::kClassId:
            return new CGroupNode(0, ::CTreeNode());
        case CPunctNode::kClassId:
            return new CPunctNode;
        case CStringNode::kClassId:
            return new CStringNode;
        case CAuxNode::kClassId:
            return new CAuxNode;
        case CNumberNode::kClassId:
            return new CNumberNode;
        case CRootNode::kClassId:
            return new CRootNode;
        case CTerminalNode::kClassId:
            return new CTerminalNode;
        default:
            *known = false;
            return nullptr;
    }
}

// --- Writing.

struct WriteFrame {
    ::CTreeNodeRep* body;
    uint32_t step;  // the next part of its record
};

// Writes a reference; answers the body when its record is to follow.
::CTreeNodeRep* WriteRef(CArchiveWriter& writer, int32_t status, ::CTreeNodeRep* body) {
    writer.WriteInt32(status);
    if (body == nullptr) {
        writer.WriteInt32(0);
        return nullptr;
    }
    CArchiveObjectTable& objects = writer.Objects();
    const int32_t known = objects.FindId(body);
    if (known != 0) {
        writer.WriteInt32(known);
        return nullptr;
    }
    const int32_t id = static_cast<int32_t>(objects.GetCount() + 1);
    writer.WriteInt32(id);
    writer.WriteByte(static_cast<uint8_t>(body->GetClassId()));
    objects.Add(id, body);
    return body;
}

// Writes the frame's next part; answers false at the end of the record,
// else true with the reference that follows in (status, body).
bool WriteNextPart(CArchiveWriter& writer, WriteFrame& frame, int32_t& status,
                   ::CTreeNodeRep*& body) {
    const ::CTreeNodeRep& node = *frame.body;
    const uint32_t step = frame.step++;
    const ::CTreeNode* link = nullptr;
    switch (step) {
        case 0:
            writer.WriteInt32(node.state);
            writer.WriteInt32(node.childCount);
            link = &node.parent;
            break;
        case 1:
            link = &node.nextSibling;
            break;
        case 2:
            status = 0;
            body = node.prevSibling;
            return true;
        case 3:
            link = &node.firstChild;
            break;
        default:
            link = node.WriteTo(writer, step - kBaseLinks);
            if (link == nullptr) return false;
    }
    status = link->status;
    body = link->GetRep();
    return true;
}

// --- Reading.

// A node made by this read, with the child count its record gave.
struct ReadNode {
    ::CTreeNodeRep* body;
    int32_t childCount;
};

struct ReadFrame {
    size_t node;           // index in CTreeRead::nodes_
    uint32_t step;         // the next part of its record
    ::CTreeNode previous;  // the previous-sibling reference until it is linked
};

// One ArchiveReadNodeRef. While it runs, the child count of every body it
// makes holds -(the body's index in nodes_ + 2): negative, so that no
// release in between takes a half-read node for garbage, and telling the
// nodes of this read from all others (whose counts are never negative)
// without a search. The counts read are set once the tree has passed its
// checks.
class CTreeRead {
  public:
    explicit CTreeRead(CArchiveReader& reader) : reader_(reader) {}

    bool Run(::CTreeNode& node) {
        ReadRef(node);
        while (!frames_.empty() && !reader_.IsFailed()) {
            ::CTreeNode* next = ReadNextPart(frames_.back());
            if (reader_.IsFailed()) break;
            if (next == nullptr) {
                frames_.pop_back();
            } else {
                ReadRef(*next);
            }
        }
        if (!reader_.IsFailed() && IsTree()) {
            for (const ReadNode& read : nodes_) read.body->childCount = read.childCount;
            return true;
        }
        reader_.Fail();
        node.Release();
        Dismantle();
        return false;
    }

  private:
    // Reads a reference into `handle` (empty before); a new node is made,
    // linked and its record queued.
    void ReadRef(::CTreeNode& handle) {
        int32_t id = 0;
        if (!reader_.ReadInt32(handle.status) || !reader_.ReadInt32(id) || id == 0) return;
        if (::CTreeNodeRep* known = reader_.Objects().FindBody(id)) {
            handle.Attach(known);
            return;
        }
        uint8_t classId = 0;
        if (!reader_.ReadByte(classId)) return;
        bool knownClass = false;
        ::CTreeNodeRep* body = NewNodeOfClass(classId, &knownClass);
        if (!knownClass) {
            reader_.Fail();
            return;
        }
        if (body == nullptr) {
            reader_.FailNoMemory();
            return;
        }
        body->childCount = -static_cast<int32_t>(nodes_.size()) - 2;
        reader_.Objects().Add(id, body);
        nodes_.push_back({body, 0});
        handle.Attach(body);
        frames_.push_back({nodes_.size() - 1, 0, ::CTreeNode()});
    }

    // Reads the frame's next part; answers the handle the next reference
    // goes into, or null at the end of the record (or on failure).
    ::CTreeNode* ReadNextPart(ReadFrame& frame) {
        ReadNode& read = nodes_[frame.node];
        ::CTreeNodeRep& node = *read.body;
        const uint32_t step = frame.step++;
        switch (step) {
            case 0:
                if (!reader_.ReadInt32(node.state) || !reader_.ReadCount(read.childCount)) {
                    return nullptr;
                }
                return &node.parent;
            case 1:
                return &node.nextSibling;
            case 2:
                return &frame.previous;
            case 3:
                node.prevSibling = frame.previous.GetRep();
                frame.previous.Release();
                return &node.firstChild;
            default:
                return node.ReadFrom(reader_, step - kBaseLinks);
        }
    }

    // The index of a body of this read in nodes_; -1 for any other body
    // and for none.
    static int64_t IndexOf(const ::CTreeNodeRep* body) {
        return body != nullptr && body->childCount < 0 ? -int64_t{body->childCount} - 2 : -1;
    }

    // The checks of tree_archive.h's file comment.
    bool IsTree() {
        auto inRead = [](const ::CTreeNodeRep* body) {
            return body == nullptr || IndexOf(body) >= 0;
        };
        for (const ReadNode& read : nodes_) {
            const ::CTreeNodeRep& node = *read.body;
            if (!inRead(node.parent.GetRep()) || !inRead(node.nextSibling.GetRep()) ||
                !inRead(node.prevSibling) || !inRead(node.firstChild.GetRep())) {
                return false;
            }
        }
        // Each chain of children, walked once: a node met twice, a wrong back
        // link or a chain longer than its count ends the walk.
        std::vector<bool> chained(nodes_.size());
        for (const ReadNode& read : nodes_) {
            const ::CTreeNodeRep* previous = nullptr;
            int32_t length = 0;
            for (const ::CTreeNodeRep* child = read.body->firstChild.GetRep(); child != nullptr;
                 child = child->nextSibling.GetRep()) {
                const auto at = static_cast<size_t>(IndexOf(child));
                if (chained[at] || child->parent.GetRep() != read.body ||
                    child->prevSibling != previous || length == read.childCount) {
                    return false;
                }
                chained[at] = true;
                previous = child;
                ++length;
            }
            if (length != read.childCount) return false;
        }
        for (size_t i = 0; i < nodes_.size(); ++i) {
            const ::CTreeNodeRep& node = *nodes_[i].body;
            const bool sibling = !node.nextSibling.IsEmpty() || node.prevSibling != nullptr;
            if (node.parent.IsEmpty() ? sibling : !chained[i]) return false;
            if (node.refcount <= static_cast<uint32_t>(nodes_[i].childCount)) return false;
        }
        return HasNoCycle();
    }

    // No node keeps itself alive (CTreeNode::KeepsAlive): the edges from a
    // node to each of its children and to each node it holds (a group's
    // references, the root's node list) form no cycle among the nodes read,
    // so a group may refer to an earlier sibling but not to an ancestor. A
    // depth-first walk with an explicit stack meets no node still open.
    bool HasNoCycle() {
        enum : uint8_t { kUnseen, kOpen, kDone };
        std::vector<uint8_t> mark(nodes_.size(), kUnseen);
        struct Visit {
            size_t node;
            const ::CTreeNodeRep* child;  // the next child to follow
            size_t held;                  // then the next held node
        };
        std::vector<Visit> visits;
        const auto open = [&](size_t at) {
            mark[at] = kOpen;
            visits.push_back({at, nodes_[at].body->firstChild.GetRep(), 0});
        };
        for (size_t start = 0; start < nodes_.size(); ++start) {
            if (mark[start] != kUnseen) continue;
            open(start);
            while (!visits.empty()) {
                Visit& visit = visits.back();
                ::CTreeNodeRep& node = *nodes_[visit.node].body;
                const std::span<::CTreeNode> held = node.GetHeldNodes();
                const ::CTreeNodeRep* target = nullptr;
                if (visit.child != nullptr) {
                    target = visit.child;
                    visit.child = visit.child->nextSibling.GetRep();
                } else if (visit.held < held.size()) {
                    target = held[visit.held++].GetRep();
                } else {
                    mark[visit.node] = kDone;
                    visits.pop_back();
                    continue;
                }
                const int64_t found = IndexOf(target);
                if (found < 0) continue;  // none, or a node of an earlier read
                const auto at = static_cast<size_t>(found);
                if (mark[at] == kOpen) return false;
                if (mark[at] == kUnseen) open(at);
            }
        }
        return true;
    }

    // Clears every link of every node made, then frees them: no node is
    // freed while another may still point to it.
    void Dismantle() {
        frames_.clear();
        for (const ReadNode& read : nodes_) {
            ::CTreeNodeRep& node = *read.body;
            node.parent.Release();
            node.nextSibling.Release();
            node.prevSibling = nullptr;
            node.firstChild.Release();
            for (::CTreeNode& held : node.GetHeldNodes()) held.Release();
        }
        for (const ReadNode& read : nodes_) delete read.body;
        nodes_.clear();
    }

    CArchiveReader& reader_;
    std::vector<ReadNode> nodes_;
    // A deque, so that the handle of a frame stays put while frames are
    // added.
    std::deque<ReadFrame> frames_;
};

}  // namespace

CArchiveWriter& ArchiveWriteNodeRef(CArchiveWriter& writer, const ::CTreeNode& node) {
    std::vector<WriteFrame> frames;
    if (::CTreeNodeRep* body = WriteRef(writer, node.status, node.GetRep())) {
        frames.push_back({body, 0});
    }
    while (!frames.empty()) {
        int32_t status = 0;
        ::CTreeNodeRep* body = nullptr;
        if (!WriteNextPart(writer, frames.back(), status, body)) {
            frames.pop_back();
        } else if (::CTreeNodeRep* record = WriteRef(writer, status, body)) {
            frames.push_back({record, 0});
        }
    }
    return writer;
}

bool ArchiveReadNodeRef(CArchiveReader& reader, ::CTreeNode& node) {
    node.Release();
    node.status = 0;
    if (reader.IsFailed()) return false;
    CTreeRead read(reader);
    return read.Run(node);
}

}  // namespace MTBase
