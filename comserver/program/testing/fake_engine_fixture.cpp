/*
 * Reaches into the fake engine library from the test's side and makes throwaway installation
 * folders for it. The pointer to the library's control block is fetched once and kept, so
 * resetting, reading and taking calls work on one shared state. That state carries over from test
 * to test until ResetFakeEngine clears it. CurrentFakeEngine hands the block out unlocked; its
 * caller has to take the mutex.
 */
#include "comserver/program/testing/fake_engine_fixture.h"

#include <dlfcn.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <utility>

#include "comserver/program/patch_phrase_list.h"

namespace comserver::testing {

std::string FakeEnginePath(const std::string& variant) {
    return std::string(VANTREL_FAKE_ENGINE_DIR) + "/lib" + variant + "_engine.so";
}

namespace {

fake_engine::FakeEngineControl& Control() {
    static fake_engine::FakeEngineControl* control = [] {
        // dlopen gives the same loaded copy for the same path, so a later load of this file shares
        // the control block. The handle is never closed, which keeps the pointer valid.
        void* library = ::dlopen(FakeEnginePath().c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!library) throw std::runtime_error(::dlerror());
        auto block = reinterpret_cast<fake_engine::ControlBlockFunction>(
            ::dlsym(library, fake_engine::kControlBlockExport));
        return block();
    }();
    return *control;
}

}  // namespace

fake_engine::FakeEngineControl& ResetFakeEngine() {
    fake_engine::FakeEngineControl& control = Control();
    // Released on return, so a caller can lock the same mutex next without blocking itself.
    std::lock_guard<std::mutex> lock(control.mutex);
    control.calls.clear();
    control.noteCalls = true;
    control.creates = 0;
    control.releases = 0;
    control.loadPairResult = 0;
    control.setOptionResult = 0;
    control.translateResult = 0;
    control.refusedDictionaries.clear();
    control.translateReply.clear();
    control.alignment.clear();
    control.wordList.clear();
    control.findList.clear();
    control.translateDelayMs = 0;
    control.translatesAtOnce = 0;
    control.mostTranslatesAtOnce = 0;
    control.dictionary = {};
    control.attachResults.clear();
    control.attachMakesFiles = true;
    control.entryCounts.clear();
    return control;
}

fake_engine::FakeEngineControl& CurrentFakeEngine() {
    return Control();
}

std::vector<std::string> TakeFakeEngineCalls() {
    fake_engine::FakeEngineControl& control = Control();
    std::lock_guard<std::mutex> lock(control.mutex);
    // Takes the list and leaves an empty one under a single lock, so no call slips between reading
    // and clearing.
    return std::exchange(control.calls, {});
}

ScratchFolder::ScratchFolder() {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/verbatrix_engine_XXXXXX";
    if (!::mkdtemp(pattern)) throw std::runtime_error("mkdtemp");
    m_path = std::string(pattern) + "/";
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

void ScratchFolder::WriteFile(const std::string& relative, const std::string& content) const {
    const std::filesystem::path path = m_path + relative;
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of the statement, so the content is written out
    // before the method returns.
    std::ofstream(path, std::ios::binary) << content;
}

TranslationOptions ParseOptions(std::u16string_view text) {
    TranslationOptions options;
    options.Parse(text);
    return options;
}

void AddUserDictionary(const ScratchFolder& install, const std::string& name,
                       std::u16string_view phrases) {
    install.WriteFile("enes/User Dictionaries/enes/ES" + name + ".CDS");
    install.WriteFile("enes/User Dictionaries/" + name + "_PP.txt", Utf16LeBytes(phrases));
}

}  // namespace comserver::testing
