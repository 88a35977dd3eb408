// Test support: a component body over the sample installation, root 0 of
// the file spaces and the engine's start-up both pointing at it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "mt/engine/component/vantrel_component_rep.h"
#include "mt/engine/server/parser/parser_client.h"
#include "mt/engine/server/session/server_session.h"
#include "mt/engine/server/vantrel_server.h"
#include "mt/libraries/mtbase/testing/root_zero.h"
#include "mt/libraries/objectstate/legacy_file/mt_file_functions.h"

namespace Vantrel::testing {

class InstalledBody : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string folder = VANTREL_TEST_DATA_DIR;
        root_ = std::make_unique<MTBase::testing::RootZero>(folder + "/");
        BodySetup setup = InstallationSetup();
        setup.createServer = createServer_;
        body_ = std::make_unique<CVantrelComponentRep>(setup);
        ASSERT_NE(nullptr, body_->GetServer());
    }
    static BodySetup InstallationSetup() {
        const std::string folder = VANTREL_TEST_DATA_DIR;
        BodySetup setup;
        setup.engineFolder = std::u16string(folder.begin(), folder.end()) + u"/";
        return setup;
    }
    void TearDown() override {
        body_.reset();
        SetGlobalParserComponent(CParserComponentHandle());
    }
    // Makes `folder` the engine's user-dictionary folder (file kind 6): a
    // client may name folders inside it besides those of the installation.
    static void SetUserFolder(const std::string& folder) {
        MTBase::MTFileSetKindDir6(MTBase::CStrDyn(folder.c_str()));
    }
    // The server's sessions in use, of this body or of `body`.
    int SessionsInUse() const { return SessionsInUse(*body_); }
    static int SessionsInUse(const CVantrelComponentRep& body) {
        CVantrelServer* server = body.GetServer();
        int inUse = 0;
        for (int32_t h = 0; h < server->GetSessionCount(); ++h) {
            if (server->GetSession(h)->inUse != 0) ++inUse;
        }
        return inUse;
    }

    // The server the body makes; empty: the real one.
    std::function<CVantrelServer*()> createServer_;
    std::unique_ptr<MTBase::testing::RootZero> root_;
    std::unique_ptr<CVantrelComponentRep> body_;
};

}  // namespace Vantrel::testing
