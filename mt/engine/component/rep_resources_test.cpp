#include <gtest/gtest.h>

#include <vector>

#include "mt/engine/component/testing/installed_body.h"

namespace Vantrel {
namespace {

using Resources = testing::InstalledBody;

TEST_F(Resources, ActivatingAPairChecksItAgainstTheServer) {
    struct Case {
        int source;
        int target;
        int code;
    };
    const Case cases[] = {{0, 10, 113}, {9, 0, 113}, {9, 99, 113}, {9, 10, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.code, body_->SetActiveLanguagePair3(c.source, c.target)) << c.target;
        EXPECT_EQ(c.code, body_->GetLastResult()) << c.target;
    }
    LanguagePair pair;
    EXPECT_EQ(0, body_->GetActiveLanguagePair3(pair));
    EXPECT_EQ(9, pair.source);
    EXPECT_EQ(10, pair.target);
    char16_t out[64];
    uint32_t length = 64;
    EXPECT_NE(121, body_->Translate(u"Hello.", out, &length)) << "the pair check passes";
}

TEST_F(Resources, UnloadingEverythingOpensANewSessionWithoutAPair) {
    ASSERT_EQ(0, body_->SetActiveLanguagePair(9, 10));
    EXPECT_EQ(0, body_->UnloadAllLanguagePairs());
    EXPECT_GE(body_->GetSessionHandle(), 0);
    int source = -1;
    int target = -1;
    EXPECT_EQ(0, body_->GetActiveLanguagePair(&source, &target));
    EXPECT_EQ(0, source);
    EXPECT_EQ(0, target);
    const uint32_t ids[] = {1};
    EXPECT_EQ(121, body_->SetDomainPriority(ids, 1));
    EXPECT_EQ(113, body_->SetActiveLanguagePair(9, 10)) << "no pair is loaded any more";
}

TEST_F(Resources, DomainPriorityRoundTripsAndRefusesBadArrays) {
    ASSERT_EQ(0, body_->SetActiveLanguagePair(9, 10));
    EXPECT_EQ(116, body_->SetDomainPriority(nullptr, 1));
    EXPECT_EQ(116, body_->GetLastResult());
    const uint32_t one[] = {0};
    EXPECT_EQ(116, body_->SetDomainPriority(one, -1));
    EXPECT_EQ(0, body_->SetDomainPriority(one, 1));
    uint32_t ids[4];
    uint32_t count = 4;
    EXPECT_EQ(0, body_->GetDomainPriority(ids, &count));
    EXPECT_EQ(1u, count);
    EXPECT_EQ(0u, ids[0]);
    EXPECT_EQ(0, body_->SetDomainPriority(nullptr, 0));
    count = 4;
    EXPECT_EQ(0, body_->GetDomainPriority(ids, &count));
    EXPECT_EQ(0u, count) << "count 0 gives an empty order";
    EXPECT_EQ(116, body_->GetDomainPriority(nullptr, &count));
}

}  // namespace
}  // namespace Vantrel
