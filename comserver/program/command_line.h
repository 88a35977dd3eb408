// The program's command line.
//
// `verbatrix translate ...` is the built-in client (client.h); `--help`,
// `-h` and `help` ask for the usage text, `--version` for the version. Any
// other command line is the server's: its arguments must all be server
// switches (RegServer, UnregServer, Configure, Embedding, Automation behind
// "-" or "/", in any letter case), and the whole command line is then
// scanned for one switch behind a "-" or "/": "RegServer", "UnregServer"
// or "Configure", counting only when nothing at all follows it; without
// one the program serves.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace comserver {

enum class ProgramSwitch { kServe, kRegServer, kUnregServer, kConfigure };

// Scans the whole command line (program path included): at each "-" or
// "/" from the left, the rest of the line is compared with "UnregServer",
// "RegServer" and "Configure"; the first match wins.
ProgramSwitch FindProgramSwitch(std::string_view commandLine);

// The arguments joined by single blanks, as one command line.
std::string JoinCommandLine(int argc, char** argv);

struct TranslateRequest {
    enum class Input { kText, kStandardInput, kFile };

    std::string source;  // two-letter codes
    std::string target;
    bool xml = false;  // print the replies as they stand
    Input input = Input::kStandardInput;
    std::string text;  // UTF-8, for kText
    std::string file;  // the path, for kFile
};

// What the program is asked to do.
struct ProgramRequest {
    enum class Kind { kServer, kTranslate, kHelp, kVersion, kRefused };

    Kind kind = Kind::kServer;
    ProgramSwitch serverSwitch = ProgramSwitch::kServe;  // for kServer
    bool forClient = false;      // kServer started by a client ("-Embedding" alone)
    TranslateRequest translate;  // for kTranslate
    std::string error;           // for kRefused: what is wrong
};

// Reads argv (program path first).
ProgramRequest ParseCommandLine(int argc, char** argv);

// Reads the arguments after "translate"; false with *error on a malformed
// request.
bool ParseTranslateArguments(const std::vector<std::string>& args, TranslateRequest* request,
                             std::string* error);

// The text `--help` prints.
std::string UsageText();
// The text `--version` prints.
std::string VersionText();

}  // namespace comserver
