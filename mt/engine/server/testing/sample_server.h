// Test support: a server started on a scratch copy of the sample
// installation (the build's engine folder), and the text conversions its
// tests compare with.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "mt/engine/server/vantrel_server.h"
#include "mt/libraries/objectstate/testing/scratch_dir.h"

namespace MTBase::testing {

inline std::string Narrow(const CWStrDyn& text) {
    const CStrDyn narrow(text);
    return std::string(narrow.GetText(), narrow.GetLength());
}

inline std::string Narrow(const CStrDyn& text) {
    return std::string(text.GetText(), text.GetLength());
}

inline CWStrDyn Wide(const std::string& text) {
    return CWStrDyn(CStrDyn(text.c_str(), static_cast<uint32_t>(text.size())));
}

class SampleServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::copy(VANTREL_TEST_DATA_DIR, root_.Path(),
                              std::filesystem::copy_options::recursive);
    }

    // The server, started on the copy at first use.
    CVantrelServer& Server() {
        if (server_ == nullptr) {
            server_ = std::make_unique<CVantrelServer>();
            server_->InitializeEngine(Wide(root_.Path()));
        }
        return *server_;
    }

    // A new session bound to source -> target (Windows language ids).
    int32_t Bound(int32_t source, int32_t target) {
        CVantrelServer& server = Server();
        const int32_t h = server.OpenSession();
        server.SetSessionLanguagePair(h, server.FindLanguagePair(source, target));
        return h;
    }

    ScratchDir root_;
    std::unique_ptr<CVantrelServer> server_;
};

inline constexpr int32_t kEnglishId = 9;
inline constexpr int32_t kSpanishId = 10;
inline constexpr int32_t kGermanId = 7;

}  // namespace MTBase::testing
