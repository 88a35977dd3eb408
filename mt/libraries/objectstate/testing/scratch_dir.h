// A fresh folder under /tmp for one test, removed with everything in it
// when the object goes.
#pragma once

#include <string>

namespace MTBase::testing {

class ScratchDir {
  public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    // The folder, without a trailing "/".
    const std::string& Path() const { return path_; }
    // The folder joined with `name`.
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    // Writes `bytes` to the file `name` in the folder, replacing it.
    void Write(const std::string& name, const std::string& bytes) const;
    // The bytes of the file `name` in the folder; empty when absent.
    std::string Read(const std::string& name) const;

  private:
    std::string path_;
};

}  // namespace MTBase::testing
