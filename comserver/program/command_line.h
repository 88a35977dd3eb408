// The program's command line.
//
// `verbatrix translate --pair S-T [--xml] TEXT` translates TEXT through
// the server (client.h). Any other command line is scanned for one switch
// behind a "-" or "/": "RegServer", "UnregServer" or "Configure", in any
// letter case, counting only when nothing at all follows it; without one
// the program serves.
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
    std::string source;  // two-letter codes
    std::string target;
    bool xml = false;  // print the reply as it stands
    std::string text;  // UTF-8
};

// Reads the arguments after "translate"; false with *error on a malformed
// request.
bool ParseTranslateArguments(const std::vector<std::string>& args, TranslateRequest* request,
                             std::string* error);

}  // namespace comserver
