// A scratch installation folder and the fake engine library
// (test_plugins/) for the engine driver's tests.
#pragma once

#include <string>
#include <vector>

#include "comserver/common/options/translation_options.h"
#include "comserver/program/test_plugins/fake_engine_control.h"

namespace comserver::testing {

// The fake engine's path by variant: "fake", "fake_noexport", "fake_null".
std::string FakeEnginePath(const std::string& variant = "fake");

// The fake engine's control block, reset to its defaults (the calls
// noted so far are dropped). The library stays loaded for the process.
fake_engine::FakeEngineControl& ResetFakeEngine();
// The fake engine's control block as it stands.
fake_engine::FakeEngineControl& CurrentFakeEngine();
// The calls noted since the last reset or take.
std::vector<std::string> TakeFakeEngineCalls();

// A fresh folder (mode 0700) removed with its content at destruction.
class ScratchFolder {
  public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder, ending with "/".
    const std::string& Path() const { return m_path; }
    // Writes `content` to Path() + `relative`, making the folders on the way.
    void WriteFile(const std::string& relative, const std::string& content = "x") const;

  private:
    std::string m_path;
};

TranslationOptions ParseOptions(std::u16string_view text);

// Makes `install` hold the en-es user dictionary of the safe name `name`
// (its forward file)
// with the patch-phrase file `phrases` ("phrase TAB translation LF" lines).
void AddUserDictionary(const ScratchFolder& install, const std::string& name,
                       std::u16string_view phrases);

}  // namespace comserver::testing
