// A folder for one benchmark's data set.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace bench {

// A new folder whose name starts with `name`, on /dev/shm when it exists so
// that the set-up's writes and commits do not wait for a disk. It goes with
// everything in it when the object goes: declare it before the members that
// keep its files open.
class ScratchDir {
  public:
    explicit ScratchDir(std::string_view name) {
        const std::string base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string pattern = base + "/" + std::string(name) + ".XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror(pattern.c_str());
            std::abort();
        }
        path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return path_; }
    // The path of `leaf` inside the folder.
    std::string File(std::string_view leaf) const { return path_ + "/" + std::string(leaf); }

  private:
    std::string path_;
};

}  // namespace bench
