// A fresh folder under /tmp for one test, removed with everything in it at
// the end of the test.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace MTBase::testing {

class ScratchFolder {
  public:
    ScratchFolder() {
        char pattern[] = "/tmp/mt_scratch_XXXXXX";
        if (::mkdtemp(pattern) != nullptr) m_path = pattern;
        EXPECT_FALSE(m_path.empty());
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder with a final "/".
    std::string Folder() const { return m_path + "/"; }
    std::string Path(const std::string& leaf) const { return Folder() + leaf; }

    // Writes `content` to the file `leaf` (sub-folders must exist).
    std::string Write(const std::string& leaf, const std::string& content) const {
        std::ofstream(Path(leaf), std::ios::binary) << content;
        return Path(leaf);
    }
    std::string Read(const std::string& leaf) const {
        std::ifstream in(Path(leaf), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

  private:
    std::string m_path;
};

}  // namespace MTBase::testing
