// The parse tree beside plain pointer work on the same memory: a walker's
// Advance over a whole tree beside a loop that follows the bodies' links,
// and building and releasing a tree beside as many allocate/free pairs of
// the small-block pool.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <random>
#include <vector>

#include "bench/side_by_side.h"
#include "mt/engine/rules/tree/string_node.h"
#include "mt/engine/rules/tree/tree_make.h"
#include "mt/engine/rules/tree/tree_walker.h"
#include "mt/libraries/mtbase/small_block_pool.h"

namespace {

constexpr size_t kNodes = 10000;
constexpr int kPairBlock = 20;
constexpr int kPairs = 300;

struct Sides {
    Sides() : parents(kNodes), nodes(kNodes + 1), blocks(kNodes + 1) {
        // Each node goes under an earlier one, the root more often, so the
        // tree is broad with some depth, as a parsed sentence grows.
        std::mt19937 random(10000);
        for (size_t i = 0; i < kNodes; ++i) {
            parents[i] = random() % 4 == 0 ? 0 : random() % (i + 1);
        }
        tree = Build();
    }

    // Node 0 is the root; node i + 1 goes under node parents[i].
    CTreeNode Build() {
        nodes[0] = TreeMakeRootNode();
        for (size_t i = 0; i < kNodes; ++i) {
            nodes[i + 1] = TreeMakeStringNode(text);
            nodes[parents[i]].PrependChild(nodes[i + 1]);
        }
        CTreeNode root = nodes[0];
        for (CTreeNode& node : nodes) node.Release();
        return root;
    }

    void Advance(size_t) {
        CTreeWalker walker(tree, CTreeNode());
        size_t count = 1;
        while (walker.Advance()) ++count;
        benchmark::DoNotOptimize(count);
    }

    void Links(size_t) {
        const CTreeNodeRep* limit = tree.GetRep();
        const CTreeNodeRep* node = limit->firstChild.GetRep();
        size_t count = 0;
        while (node != nullptr) {
            ++count;
            if (const CTreeNodeRep* child = node->firstChild.GetRep()) {
                node = child;
                continue;
            }
            while (node != nullptr && node->nextSibling.GetRep() == nullptr) {
                node = node->parent.GetRep();
                if (node == limit) node = nullptr;
            }
            if (node != nullptr) node = node->nextSibling.GetRep();
        }
        benchmark::DoNotOptimize(count);
    }

    void BuildRelease(size_t) {
        CTreeNode root = Build();
        benchmark::DoNotOptimize(root.GetRep());
    }

    void AllocateFree(size_t) {
        uint32_t usable = 0;
        for (void*& block : blocks) {
            block = MTBase::CMTAllocator::Allocate(sizeof(CStringNode), &usable);
        }
        benchmark::DoNotOptimize(blocks.data());
        for (void* block : blocks) MTBase::CMTAllocator::Free(block);
    }

    MTBase::CStrDyn text{"word"};
    std::vector<size_t> parents;
    std::vector<CTreeNode> nodes;
    std::vector<void*> blocks;
    CTreeNode tree;
};

const bool registered = [] {
    bench::RegisterSide("TreeWalkerAdvance", &Sides::Advance);
    bench::RegisterSide("TreeLinksLoop", &Sides::Links);
    bench::RegisterSide("TreeBuildRelease", &Sides::BuildRelease);
    bench::RegisterSide("TreeAllocateFree", &Sides::AllocateFree);
    bench::RegisterPair("TreeAdvanceOverLinks", kPairBlock, &Sides::Advance, &Sides::Links)
        ->Iterations(kPairs);
    bench::RegisterPair("TreeBuildReleaseOverAllocateFree", kPairBlock, &Sides::BuildRelease,
                        &Sides::AllocateFree)
        ->Iterations(kPairs);
    return true;
}();

}  // namespace
