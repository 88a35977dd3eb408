// Test helpers of the Features document: request options from pairs and a
// scratch installation folder.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "comserver/common/options/translation_options.h"

namespace comserver::testing {

inline TranslationOptions MakeOptions(const OptionMap& pairs) {
    TranslationOptions options;
    options.Parse(FormatOptionPairs(pairs));
    return options;
}

// A fresh, empty folder, removed with its contents at the end.
class ScratchInstallation {
  public:
    ScratchInstallation() {
        std::string pattern = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        pattern += "/features_XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr) m_base = pattern + "/";
    }
    ~ScratchInstallation() {
        std::error_code ignored;
        if (!m_base.empty()) std::filesystem::remove_all(m_base, ignored);
    }
    ScratchInstallation(const ScratchInstallation&) = delete;
    ScratchInstallation& operator=(const ScratchInstallation&) = delete;

    // The folder, ending with "/"; empty when it could not be made.
    const std::string& Base() const { return m_base; }

    // Creates the empty file `relative` and the folders on its way.
    void AddFile(const std::string& relative) const {
        const std::filesystem::path path(m_base + relative);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream{path};
    }

  private:
    std::string m_base;
};

}  // namespace comserver::testing
