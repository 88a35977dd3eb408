// Test support: a component body over a scratch copy of the sample
// installation's data files (the programs stay behind), English to
// Spanish active, its server recording the dictionary operations' calls
// (entry_server.h). Tests may change the copy's dictionaries freely.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "mt/engine/component/testing/entry_server.h"
#include "mt/engine/component/vantrel_component_rep.h"
#include "mt/engine/server/parser/parser_client.h"
#include "mt/libraries/mtbase/testing/root_zero.h"
#include "mt/libraries/objectstate/testing/scratch_dir.h"

namespace Vantrel::testing {

class ScratchBody : public ::testing::Test {
  protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        for (const auto& item : fs::directory_iterator(VANTREL_TEST_DATA_DIR)) {
            const fs::path& path = item.path();
            const bool program =
                (fs::status(path).permissions() & fs::perms::owner_exec) != fs::perms::none;
            if (item.is_directory() || !program) {
                fs::copy(path, folder_.File(path.filename().string()), fs::copy_options::recursive);
            }
        }
        root_ = std::make_unique<MTBase::testing::RootZero>(folder_.Path() + "/");
        const std::string folder = folder_.Path() + "/";
        BodySetup setup;
        setup.engineFolder.assign(folder.begin(), folder.end());
        setup.createServer = [record = record_] { return new CEntryServer(record); };
        body_ = std::make_unique<CVantrelComponentRep>(setup);
        ASSERT_NE(nullptr, body_->GetServer());
        ASSERT_EQ(0, body_->SetActiveLanguagePair3(9, 10));
    }
    void TearDown() override {
        body_.reset();
        SetGlobalParserComponent(CParserComponentHandle());
    }

    // The user dictionary of the sample, as GetDomainPriority3 lists it
    // after the main dictionary.
    uint32_t DemoDictionary() {
        std::vector<uint32_t> ids;
        EXPECT_EQ(0, body_->GetDomainPriority3(ids));
        EXPECT_EQ(2u, ids.size());
        return ids.size() == 2 ? ids[1] : 0;
    }

    std::shared_ptr<EntryServerRecord> record_ = std::make_shared<EntryServerRecord>();
    MTBase::testing::ScratchDir folder_;
    std::unique_ptr<MTBase::testing::RootZero> root_;
    std::unique_ptr<CVantrelComponentRep> body_;
};

}  // namespace Vantrel::testing
