/*
 * Tests the path lookup and the until-exit lifetime against the real loader, using the running
 * program and a system library.
 */
#include "platform/shared_library.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>

namespace platform {
namespace {

int CodeOfThisProgram() {
    return 0;
}

TEST(SharedLibraryTest, TheFileHoldingAnAddress) {
    char self[PATH_MAX];
    // readlink writes no terminating zero, so the string is built from the returned length.
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    EXPECT_EQ(std::string(self, static_cast<size_t>(n)),
              ObjectFilePathOf(reinterpret_cast<const void*>(&CodeOfThisProgram)));
    EXPECT_EQ("", ObjectFilePathOf(nullptr));
}

TEST(SharedLibraryTest, ALibraryKeptUntilExitStaysMappedWhenClosed) {
    std::error_code error;
    const std::string path =
        std::filesystem::canonical("/usr/lib/x86_64-linux-gnu/libz.so.1", error).string();
    if (error) GTEST_SKIP() << "no system compression library to load";
    // Were the library already mapped, the last expectation would hold even without RTLD_NODELETE.
    ASSERT_FALSE(IsSharedLibraryLoaded(path));
    void* library = OpenSharedLibrary(path, LibraryLife::kUntilExit);
    ASSERT_NE(nullptr, library);
    CloseSharedLibrary(library);
    EXPECT_TRUE(IsSharedLibraryLoaded(path));
}

}  // namespace
}  // namespace platform
