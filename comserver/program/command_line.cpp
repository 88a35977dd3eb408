#include "comserver/program/command_line.h"

#include <cctype>

#include "comserver/common/text/text_conversion.h"

namespace comserver {

ProgramSwitch FindProgramSwitch(std::string_view commandLine) {
    struct Known {
        std::string_view name;
        ProgramSwitch value;
    };
    static constexpr Known kSwitches[] = {{"UnregServer", ProgramSwitch::kUnregServer},
                                          {"RegServer", ProgramSwitch::kRegServer},
                                          {"Configure", ProgramSwitch::kConfigure}};
    for (size_t at = commandLine.find_first_of("-/"); at != std::string_view::npos;
         at = commandLine.find_first_of("-/", at + 1)) {
        const std::string_view candidate = commandLine.substr(at + 1);
        for (const Known& known : kSwitches) {
            if (StringEqualsNoCase(candidate, known.name)) return known.value;
        }
    }
    return ProgramSwitch::kServe;
}

std::string JoinCommandLine(int argc, char** argv) {
    std::string line;
    for (int i = 0; i < argc; ++i) {
        if (i > 0) line += ' ';
        line += argv[i];
    }
    return line;
}

namespace {

bool IsLanguageCode(std::string_view code) {
    return code.size() == 2 && std::isalpha(static_cast<unsigned char>(code[0])) &&
           std::isalpha(static_cast<unsigned char>(code[1]));
}

}  // namespace

bool ParseTranslateArguments(const std::vector<std::string>& args, TranslateRequest* request,
                             std::string* error) {
    bool havePair = false;
    bool haveText = false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--pair" && i + 1 < args.size()) {
            const std::string& pair = args[++i];
            if (pair.size() != 5 || pair[2] != '-' || !IsLanguageCode(pair.substr(0, 2)) ||
                !IsLanguageCode(pair.substr(3))) {
                *error = "--pair takes two language codes such as en-es, not \"" + pair + "\"";
                return false;
            }
            request->source = pair.substr(0, 2);
            request->target = pair.substr(3);
            havePair = true;
        } else if (args[i] == "--xml") {
            request->xml = true;
        } else if (!haveText) {
            request->text = args[i];
            haveText = true;
        } else {
            *error = "one text only: \"" + args[i] + "\" is too many";
            return false;
        }
    }
    if (!havePair || !haveText) {
        *error = "usage: verbatrix translate --pair S-T [--xml] TEXT";
        return false;
    }
    return true;
}

}  // namespace comserver
