#include "mt/engine/component/vantrel_component.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "mt/engine/component/vantrel_interface.h"
#include "platform/engine_api/exports.h"

namespace Vantrel {
namespace {

struct SlotCase {
    const char* slot;
    std::function<int(CVantrelComponent&)> call;
    int expected;
};

TEST(VantrelComponentTest, AFacadeWithoutBodyAnswersItself) {
    CVantrelComponent facade{MTBase::CComponent()};
    ASSERT_EQ(nullptr, facade.GetBody());
    char16_t out[8] = {u'x'};
    uint32_t length = 8;
    int count = -1;
    auto c = [](CVantrelComponent& f) -> MTApi2::ZArazizuzido2& { return f; };
    auto s = [](CVantrelComponent& f) -> MTApi3::ZUvavezeravo3& { return f; };
    const std::vector<SlotCase> cases = {
        {"Release", [&](auto& f) { return c(f).Release(); }, 4},
        {"GetLanguageCount", [&](auto& f) { return c(f).GetLanguageCount(&count); }, 4},
        {"Translate", [&](auto& f) { return c(f).Translate(u"a", out, &length); }, 4},
        {"GetEngineVersion", [&](auto& f) { return c(f).GetEngineVersion(out, &length); }, 4},
        {"ConfidenceModelQueryA", [&](auto& f) { return c(f).ConfidenceModelQueryA(); }, 4},
        {"SetActiveLanguagePair", [&](auto& f) { return c(f).SetActiveLanguagePair(9, 10); }, 120},
        {"UnloadAllLanguagePairs", [&](auto& f) { return c(f).UnloadAllLanguagePairs(); }, 120},
        {"SetOptionValue", [&](auto& f) { return c(f).SetOptionValue(1, 1); }, 120},
        {"GetLastResult", [&](auto& f) { return c(f).GetLastResult(); }, 120},
        {"IsOperationSupported", [&](auto& f) { return c(f).IsOperationSupported(1); }, 120},
        {"GetLanguageCount3", [&](auto& f) { return s(f).GetLanguageCount3(); }, 0},
        {"GetDictionaryCount3", [&](auto& f) { return s(f).GetDictionaryCount3(0); }, 0},
        {"GetOptionValue3", [&](auto& f) { return s(f).GetOptionValue3(1); }, 0},
        {"Release3", [&](auto& f) { return s(f).Release3(); }, 4},
        {"ImportTextDictionary3",
         [&](auto& f) { return s(f).ImportTextDictionary3(u"a", u"b", u"c"); }, 4},
        {"Translate3",
         [&](auto& f) {
             std::u16string text;
             return s(f).Translate3(u"a", text);
         },
         120},
        {"GetLastResult3", [&](auto& f) { return s(f).GetLastResult3(); }, 120},
        {"LoadAllResources3", [&](auto& f) { return s(f).LoadAllResources3(u"/"); }, 120},
        {"Reserved343", [&](auto& f) { return s(f).Reserved343(); }, 120},
    };
    for (const SlotCase& slot : cases) {
        EXPECT_EQ(slot.expected, slot.call(facade)) << slot.slot;
    }
    EXPECT_EQ(u'x', out[0]) << "nothing was written";
    EXPECT_EQ(-1, count);
    EXPECT_EQ(u"", facade.GetEngineVersion3());
    EXPECT_EQ(u"", facade.GetCopyright3(9));
    EXPECT_EQ(u"", facade.Reserved333(0));
    EXPECT_TRUE(facade.FindTranslations3(u"a").empty());
    EXPECT_TRUE(facade.GetEntryForms3(u"a").empty());
}

TEST(VantrelComponentTest, DeleteTranslatorOfNothingAndTheClassTable) {
    EXPECT_EQ(0, DeleteTranslator(nullptr));

    MTBase::CComponentLibrary* table = GetLibraryClass();
    const int32_t before = table->GetCount();
    EXPECT_EQ(table, GetLibraryClass());
    ASSERT_EQ(before + 1, table->GetCount()) << "each call adds the class again";
    for (int32_t i = before - 1; i <= before; ++i) {
        if (i < 0) continue;
        EXPECT_EQ(std::u16string(kVantrelComponentClassName),
                  std::u16string(table->GetFactoryAt(i)->GetClassName().GetText()));
    }
}

}  // namespace
}  // namespace Vantrel
