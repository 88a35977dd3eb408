// The command line: ProcessArguments over arguments separated by NUL bytes,
// with the base holder (which keeps nothing) and the server's (which keeps
// every "/" or "-" switch without its prefix and refuses anything else).
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/support/fuzz_support.h"
#include "mt/engine/server/command_line_wordmate.h"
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
    fuzz::FuzzCheck(server.arguments.GetSize() == switches, "kept the wrong number of switches");
    for (uint32_t i = 0; i < server.arguments.GetSize(); ++i) {
        const CStrDyn& kept = server.arguments.GetAt(i);
        fuzz::FuzzCheck(std::string_view(kept.GetText(), kept.GetLength()) ==
                            std::string_view(words[i + 1]).substr(1),
                        "a switch is kept changed");
    }
    return 0;
}
