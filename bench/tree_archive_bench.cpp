// The parse-tree archive beside a plain copy of its bytes through the same
// stream: a round trip (write a tree, read it back, release the copy) of a
// 10,000-node and of a 100,000-node tree, each paired with writing its
// archive's bytes into a memory stream in one piece and reading them out
// again.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <random>
#include <vector>

#include "bench/side_by_side.h"
#include "mt/engine/core/archive/archive.h"
#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/rules/tree/tree_archive.h"
#include "mt/engine/rules/tree/tree_make.h"

namespace {

using MTBase::CArchiveMemoryStream;
using MTBase::CArchiveReader;
using MTBase::CArchiveWriter;

// A sentence-like tree of n nodes under a root: each node goes under an
// earlier one (the root more often); groups and strings, and every 64th node
// a word over a one-pair slot or a punctuation mark. Words and punctuation
// carry 81-value tables (some 2.5 KB and 2.2 KB of archive each): with many
// of them the archive of 100,000 nodes passes 30 MB, and then both sides
// mostly time the fresh pages the stream's growth takes from the kernel.
CTreeNode MakeTree(size_t n) {
    std::mt19937 random(static_cast<unsigned>(n));
    MTBase::CTranslationSlot slot;
    slot.InitFromText("house", 1, 0, "Haus", 1000, 1002);
    std::vector<CTreeNode> nodes;
    nodes.reserve(n);
    nodes.push_back(TreeMakeRootNode());
    for (size_t i = 1; i < n; ++i) {
        CTreeNode node;
        if (i % 64 == 0) {
            node = TreeMakeWordNode(slot);
        } else if (i % 64 == 32) {
            node = TreeMakePunctNode(",");
        } else if (i % 8 == 1 || i % 8 == 4) {
            node = TreeMakeGroupNode(MTBase::RuleNodeType::NounPhrase, CTreeNode());
        } else {
            node = TreeMakeStringNode("word");
        }
        const size_t parent = random() % 4 == 0 ? 0 : random() % i;
        nodes[parent].PrependChild(node);
        nodes.push_back(node);
    }
    return nodes[0];
}

template <size_t N>
struct Sides {
    Sides() : tree(MakeTree(N)) {
        CArchiveMemoryStream stream;
        CArchiveWriter writer(stream);
        MTBase::ArchiveWriteNodeRef(writer, tree);
        bytes = stream.GetBytes();
        buffer.resize(bytes.size());
    }

    void RoundTrip(size_t) {
        CArchiveMemoryStream stream;
        CArchiveWriter writer(stream);
        MTBase::ArchiveWriteNodeRef(writer, tree);
        CArchiveReader reader(stream);
        CTreeNode copy;
        MTBase::ArchiveReadNodeRef(reader, copy);
        benchmark::DoNotOptimize(copy.GetRep());
    }

    void CopyBytes(size_t) {
        CArchiveMemoryStream stream;
        stream.Write(bytes.data(), bytes.size());
        stream.Read(buffer.data(), buffer.size());
        benchmark::DoNotOptimize(buffer.data());
    }

    CTreeNode tree;
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> buffer;
};

const bool registered = [] {
    bench::RegisterSide("TreeArchiveRoundTrip10k", &Sides<10000>::RoundTrip);
    bench::RegisterSide("TreeArchiveRoundTrip100k", &Sides<100000>::RoundTrip);
    bench::RegisterSide("TreeArchiveByteCopy10k", &Sides<10000>::CopyBytes);
    bench::RegisterSide("TreeArchiveByteCopy100k", &Sides<100000>::CopyBytes);
    bench::RegisterPair("TreeArchiveRoundTrip10kOverByteCopy", 4, &Sides<10000>::RoundTrip,
                        &Sides<10000>::CopyBytes)
        ->Iterations(100);
    bench::RegisterPair("TreeArchiveRoundTrip100kOverByteCopy", 1, &Sides<100000>::RoundTrip,
                        &Sides<100000>::CopyBytes)
        ->Iterations(30);
    return true;
}();

}  // namespace
