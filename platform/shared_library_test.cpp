#include "platform/shared_library.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <string>

namespace platform {
namespace {

int CodeOfThisProgram() {
    return 0;
}

TEST(SharedLibraryTest, TheFileHoldingAnAddress) {
    char self[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    EXPECT_EQ(std::string(self, static_cast<size_t>(n)),
              ObjectFilePathOf(reinterpret_cast<const void*>(&CodeOfThisProgram)));
    EXPECT_EQ("", ObjectFilePathOf(nullptr));
}

}  // namespace
}  // namespace platform
