// The engine driver over the fake engine library of its tests, for the fuzz
// targets of browsing and entry editing: a scratch installation with the
// English-Spanish user dictionary "demo", settings hives of its own, and the
// fake engine's small dictionary reset before each input.
#pragma once

#include <dlfcn.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "comserver/common/files/file_utilities.h"
#include "comserver/program/engine_holder.h"
#include "comserver/program/engine_lock.h"
#include "comserver/program/test_plugins/fake_engine_control.h"
#include "fuzz/support/fuzz_support.h"

namespace fuzz {

inline constexpr std::u16string_view kFakeDictionary =
    u"cable\tcable\t0x00010000\t0x00000000\t0\n"
    u"car\tcoche\t0x00010000\t0x00000000\t0\n"
    u"car\tauto\t0x00010000\t0x00000000\t101\n"
    u"card\ttarjeta\t0x00010000\t0x00000000\t101\tcard* game\n"
    u"\xC1"
    u"baco\tabaco\t0x00030000\t0x00000005\t0\t\t+Feminine+Count\n"
    u"take\tquitar*\t0x00020000\t0x00000000\t101\ttake* off\n";

inline constexpr std::u16string_view kEnEsDemo =
    u"<t:Option Name=\"SourceLanguage\">en</t:Option>"
    u"<t:Option Name=\"TranslationLanguage\">es</t:Option>"
    u"<t:Option Name=\"UDs_0\">demo</t:Option>";

struct FakeEngineSession {
    fake_engine::FakeEngineControl* control = nullptr;
    std::unique_ptr<comserver::EngineHolder> holder;
};

// Made once, by the first call (after FuzzSetUp).
inline FakeEngineSession& FakeSession() {
    static FakeEngineSession session = [] {
        const std::string base = FuzzScratchDir() + "/install/";
        ::setenv("VERBATRIX_USER_HIVE", (FuzzScratchDir() + "/user").c_str(), 1);
        ::setenv("VERBATRIX_MACHINE_HIVE", (FuzzScratchDir() + "/machine").c_str(), 1);
        for (const char* file : {"blank.CDS", "enes/User Dictionaries/enes/ESdemo.CDS"}) {
            comserver::CreateDirectoryPath(base + file);
            FILE* made = fopen((base + file).c_str(), "w");
            FuzzCheck(made != nullptr, "a scratch file is made");
            fclose(made);
        }
        void* library = ::dlopen(VANTREL_FUZZ_FAKE_ENGINE, RTLD_NOW | RTLD_LOCAL);
        FuzzCheck(library != nullptr, "the fake engine loads");
        auto block = reinterpret_cast<fake_engine::ControlBlockFunction>(
            ::dlsym(library, fake_engine::kControlBlockExport));
        FuzzCheck(block != nullptr, "the fake engine has its control block");
        FakeEngineSession made;
        made.control = block();
        made.holder = std::make_unique<comserver::EngineHolder>(VANTREL_FUZZ_FAKE_ENGINE, base);
        return made;
    }();
    return session;
}

// The fake dictionary back at kFakeDictionary, no calls noted.
inline void ResetFakeDictionary(bool repeatHeadword) {
    fake_engine::FakeEngineControl& control = *FakeSession().control;
    std::lock_guard<std::mutex> lock(control.mutex);
    control.calls.clear();
    control.dictionary = {};
    control.dictionary.entries = *fake_engine::ParseFakeDictionary(kFakeDictionary);
    control.dictionary.repeatHeadword = repeatHeadword;
}

}  // namespace fuzz
