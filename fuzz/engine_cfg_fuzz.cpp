// The first line of "engine.cfg": the bytes are the line, split as the
// start-up splits it and read switch by switch over a fresh switch table.
// Every argument read moves the index on; the step limit is never negative;
// the folders and documents kept are full paths.
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/support/fuzz_support.h"
#include "mt/engine/core/command_line_wordmate.h"

using namespace MTBase;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> words =
        SplitSwitchLine(std::string_view(reinterpret_cast<const char*>(data), size));
    fuzz::FuzzCheck(words.size() <= kSwitchLineArguments, "too many arguments kept");
    std::vector<const char*> argv{"/engine/libengine.so"};
    for (const std::string& word : words) argv.push_back(word.c_str());
    const int argc = static_cast<int>(argv.size());

    CCommandLineWordmate switches;
    for (int index = 1; index < argc;) {
        const int before = index;
        const bool placed = switches.ParseSwitch(argc, argv.data(), &index);
        fuzz::FuzzCheck(index > before && index <= argc, "the index did not move on");
        if (!placed) break;
    }
    fuzz::FuzzCheck(switches.GetStepLimit() >= 0, "a negative step limit");
    for (uint32_t number : {kSwitchProgramDir, kSwitchDataDir, kSwitchQueryDir, kSwitchAlternateDir,
                            kSwitchDocument, kSwitchInputFile}) {
        const CStrDyn& value = switches.GetSwitchValue(number);
        fuzz::FuzzCheck(value.GetLength() == 0 || value.GetText()[0] == '/',
                        "a kept path is not absolute");
    }
    return 0;
}
