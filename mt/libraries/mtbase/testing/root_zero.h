// Test support: points root 0 of the global file-space registry (the
// engine's data folder) at another folder for the object's life.
#pragma once

#include <string>
#include <vector>

#include "mt/libraries/mtbase/strings/str.h"

namespace MTBase::testing {

class RootZero {
  public:
    explicit RootZero(const std::string& folder);
    ~RootZero();
    RootZero(const RootZero&) = delete;
    RootZero& operator=(const RootZero&) = delete;

  private:
    std::vector<CStr> m_saved;
};

}  // namespace MTBase::testing
