// The verbatrix program: the engine's local server, and its command-line
// client (command_line.h).
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "comserver/common/exceptions/message_language.h"
#include "comserver/common/files/file_utilities.h"
#include "comserver/common/files/install_folders.h"
#include "comserver/program/callback_interfaces.h"
#include "comserver/program/client.h"
#include "comserver/program/command_line.h"
#include "comserver/program/engine_holder.h"
#include "comserver/program/exe_module.h"
#include "comserver/program/registration.h"
#include "comserver/program/user_dictionaries/dictionary_info.h"
#include "platform/com/runtime_folder.h"
#include "platform/engine_api/exports.h"

int main(int argc, char** argv) {
    using namespace comserver;
    InitMessageLanguage();
    RegisterCallbackProxies();
    UseThreadInboxForCalls();
    const std::string ownPath = GetModulePath();

    if (argc >= 2 && std::string(argv[1]) == "translate") {
        TranslateRequest request;
        std::string error;
        if (!ParseTranslateArguments(std::vector<std::string>(argv + 2, argv + argc), &request,
                                     &error)) {
            std::cerr << "verbatrix: " << error << "\n";
            return 2;
        }
        return RunTranslateRequest(request, ownPath, std::cout, std::cerr);
    }

    switch (FindProgramSwitch(JoinCommandLine(argc, argv))) {
        case ProgramSwitch::kRegServer:
            return RegisterServer(ownPath, std::cerr);
        case ProgramSwitch::kUnregServer:
            return UnregisterServer(std::cerr);
        case ProgramSwitch::kConfigure:
            return ConfigureEngines(GetInstallFolder(), std::cerr);
        case ProgramSwitch::kServe:
            break;
    }
    EngineHolder holder(GetInstallFolder() + MTApi2::kEngineLibraryFileName, GetInstallFolder());
    CExeModule module(holder);
    const bool forClient = argc == 2 && std::string(argv[1]) == "-Embedding";
    const int code = module.Serve(platform::com::RuntimeFolderPath(), forClient);
    // A dictionary-size thread still counting works on the holder.
    WaitForDictionarySizeThreads(std::chrono::seconds(5));
    return code;
}
