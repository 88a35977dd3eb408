// The command line: ProcessArguments over arguments separated by NUL bytes,
// with the base holder (which keeps nothing) and the engine's switch table
// (which sets the number of every "/" or "-" mode name given, accepts other
// switches and refuses anything else).
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/support/fuzz_support.h"
#include "mt/engine/core/command_line_wordmate.h"
#include "mt/libraries/objectstate/command_line.h"

using namespace MTBase;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> words{"verbatrix"};
    const std::string_view rest(reinterpret_cast<const char*>(data), size);
    for (size_t start = 0; start <= rest.size();) {
        const size_t end = std::min(rest.find('\0', start), rest.size());
        words.emplace_back(rest.substr(start, end - start));
        start = end + 1;
    }
    std::vector<const char*> argv;
    for (const std::string& word : words) argv.push_back(word.c_str());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(words.size());

    CCommandLine base;
    fuzz::FuzzCheck(base.ProcessArguments(argc, argv.data()), "the base refuses an argument");

    CCommandLineWordmate server;
    const bool accepted = server.ProcessArguments(argc, argv.data());
    size_t switches = 0;
    while (switches + 1 < words.size() && !words[switches + 1].empty() &&
           (words[switches + 1][0] == '/' || words[switches + 1][0] == '-')) {
        ++switches;
    }
    fuzz::FuzzCheck(accepted == (switches + 1 == words.size()), "accepted the wrong arguments");
    // The modes named among the switches read.
    bool named[kSwitchNameCount] = {};
    for (size_t i = 1; i <= switches; ++i) {
        const std::string& word = words[i];
        const int32_t number = CCommandLineWordmate::FindSwitch(
            CStrDyn(word.data() + 1, static_cast<uint32_t>(word.size() - 1)));
        if (number >= 0) named[number] = true;
    }
    fuzz::FuzzCheck(server.GetSwitchCount() <= kSwitchNameCount, "a switch past the modes is set");
    for (uint32_t number = 0; number < kSwitchMax; ++number) {
        const bool set = number < kSwitchNameCount && named[number];
        fuzz::FuzzCheck(server.HasSwitchValue(number) == set, "the wrong switches are set");
    }
    return 0;
}
