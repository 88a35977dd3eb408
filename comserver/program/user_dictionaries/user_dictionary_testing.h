// Test fixture of the user-dictionary tests: scratch hives with user
// dictionaries switched on, a scratch installation and an engine holder
// over the fake engine.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "comserver/common/settings/capability_flags.h"
#include "comserver/common/settings/config_prefs.h"
#include "comserver/common/settings/registry.h"
#include "comserver/common/testing/scratch_hives.h"
#include "comserver/program/engine_holder.h"
#include "comserver/program/engine_lock.h"
#include "comserver/program/testing/fake_engine_fixture.h"
#include "comserver/program/user_dictionaries/dict_info_cache.h"

namespace comserver::testing {

class UserDictionaryTest : public ScratchHivesTest {
  protected:
    // The scratch hives must exist before the keys are written, and the switch is set before the
    // holder is made, so a test starts with user dictionaries on.
    void SetUp() override {
        ScratchHivesTest::SetUp();
        ResetFakeEngine();
        ASSERT_EQ(UserHive().CreateKey("Software"), 0);
        SetMachineSwitch("SupportsUserDictionaries", 1);
        m_holder = std::make_unique<EngineHolder>(FakeEnginePath(), m_install.Path());
    }
    void TearDown() override {
        // The holder goes first, while the scratch hives it was created under still exist.
        m_holder.reset();
        ScratchHivesTest::TearDown();
    }

    // May be called again to change a switch during a test, as creating a key that exists also
    // answers 0. A failed assertion leaves only this helper; the test itself runs on.
    void SetMachineSwitch(const std::string& name, uint32_t value) {
        ASSERT_EQ(MachineHive().CreateKey(std::string(kServiceKeyPath)), 0);
        ASSERT_EQ(
            Registry(HKEY_LOCAL_MACHINE, std::string(kServiceKeyPath)).WriteDword(name, value), 0);
    }

    // Builds the options by parsing text, as a client would send them. The parts are inserted
    // unescaped, and `more` is option markup of its own, appended after the two languages.
    static TranslationOptions Options(std::u16string_view source, std::u16string_view target,
                                      std::u16string_view more = u"") {
        return ParseOptions(u"<t:Option Name=\"SourceLanguage\">" + std::u16string(source) +
                            u"</t:Option><t:Option Name=\"TranslationLanguage\">" +
                            std::u16string(target) + u"</t:Option>" + std::u16string(more));
    }

    // The engine stays locked for as long as the returned object lives, so keep it in a named
    // variable for the whole of the guarded work.
    EngineLock Lock(const TranslationOptions& options) { return EngineLock(*m_holder, options); }

    bool Exists(const std::string& relative) const {
        return std::filesystem::exists(m_install.Path() + relative);
    }
    // The files below the installation, relative to it, in name order.
    std::vector<std::string> Files() const {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_install.Path())) {
            if (entry.is_regular_file()) {
                // Cutting off the installation path, which ends with a separator, leaves names
                // such as "enes/User Dictionaries/My_Dict.enes".
                files.push_back(entry.path().string().substr(m_install.Path().size()));
            }
        }
        // Directory iteration has no specified order, so sorting lets a test compare against a
        // fixed list.
        std::sort(files.begin(), files.end());
        return files;
    }

    // The count kept by DictInfoCache, in contrast to Count, which reads the holder's memory. No
    // value means that none is stored, which differs from a stored 0.
    std::optional<int32_t> StoredCount(const TranslationOptions& options,
                                       std::u16string_view name) {
        int32_t count = 0;
        if (!DictInfoCache(options).GetCount(name, &count)) return std::nullopt;
        return count;
    }
    // Looks the name up as it stands, so it must be the safe name. No value means no entry, while
    // an entry whose count is still unknown gives kUnknownEntryCount. It takes no lock itself, so
    // no other thread may be changing the counts meanwhile.
    std::optional<int32_t> Count(std::u16string_view name) {
        const auto& counts = m_holder->UserDictionaries().counts;
        const auto entry = counts.find(name);
        if (entry == counts.end()) return std::nullopt;
        return entry->second;
    }

    ScratchFolder m_install;
    // Declared after m_install, so it is destroyed before the folder it works on even when
    // TearDown does not reset it.
    std::unique_ptr<EngineHolder> m_holder;
};

}  // namespace comserver::testing
