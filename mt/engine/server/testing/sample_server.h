// Test support: a server started on a scratch copy of the sample
// installation (the build's engine folder), with the stand-in parser, and
// text helpers. For test programs only.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "mt/engine/rules/executor/rule_executor.h"
#include "mt/engine/server/parser/parser_client.h"
#include "mt/engine/server/testing/stand_in_parser.h"
#include "mt/engine/server/vantrel_server.h"
#include "mt/libraries/objectstate/testing/scratch_dir.h"

namespace MTBase::testing {

inline constexpr int32_t kEnglishId = 9;
inline constexpr int32_t kSpanishId = 10;
inline constexpr int32_t kGermanId = 7;
// The translation directions the sample installation's "Vantrel.cfg"
// loads: English to and from Spanish, German, French, Italian and
// Portuguese, in that order.
inline constexpr int32_t kSampleDirectionCount = 10;

inline std::string Narrow(const CWStrDyn& text) {
    const CStrDyn narrow(text);
    return std::string(narrow.GetText(), narrow.GetLength());
}

inline CWStrDyn Wide(const std::string& text) {
    return CWStrDyn(CStrDyn(text.c_str()));
}

class SampleServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InstallStandInParser();
        std::filesystem::copy(VANTREL_TEST_DATA_DIR, root_.Path(),
                              std::filesystem::copy_options::recursive);
    }
    void TearDown() override {
        server_.reset();
        SetGlobalParserComponent(CParserComponentHandle());
        SetRuleOperationBudget(5000000);
    }

    // The server, started on the first call.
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

}  // namespace MTBase::testing
