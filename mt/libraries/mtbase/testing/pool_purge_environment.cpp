// Returns the pool's free blocks to the heap when the test program ends.
//
// The pool poisons the blocks on its free lists for AddressSanitizer, link
// included, so the leak checker cannot follow a list past its first block
// and would report every further freed block taken from the heap (blocks
// over 512 bytes, such as long texts) as leaked. Purging before the check
// hands those blocks back; blocks never freed are still reported.
#include <gtest/gtest.h>

#include "mt/libraries/mtbase/small_block_pool.h"

namespace {

class PoolPurgeEnvironment : public ::testing::Environment {
  public:
    void TearDown() override { MTBase::CMTAllocator::Purge(); }
};

[[maybe_unused]] ::testing::Environment* const kPoolPurge =
    ::testing::AddGlobalTestEnvironment(new PoolPurgeEnvironment);

}  // namespace
