// The verbatrix program: the engine's local server, and its command-line
// client (command_line.h).
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>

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
    const ProgramRequest request = ParseCommandLine(argc, argv);
    // Help, version and refused arguments end here, before any engine or server is touched. Exit
    // code 2 marks wrong usage, apart from the 1 of a request that failed.
    switch (request.kind) {
        case ProgramRequest::Kind::kHelp:
            std::cout << UsageText();
            return 0;
        case ProgramRequest::Kind::kVersion:
            std::cout << VersionText();
            return 0;
        case ProgramRequest::Kind::kRefused:
            std::cerr << "verbatrix: " << request.error << "\n\n" << UsageText();
            return 2;
        case ProgramRequest::Kind::kTranslate:
        case ProgramRequest::Kind::kServer:
            break;
    }
    // A new thread inherits the signal mask of its creator, so the signals are blocked before
    // anything below can start one. The other modes keep the default handling, so Ctrl+C still
    // ends a translate command.
    if (request.kind == ProgramRequest::Kind::kServer &&
        request.serverSwitch == ProgramSwitch::kServe) {
        BlockTerminationSignals();
    }
    InitMessageLanguage();
    RegisterCallbackProxies();
    UseThreadInboxForCalls();
    const std::string ownPath = GetModulePath();
    // The client returns before an EngineHolder is made: the translating is done by a server
    // process, which it can start from its own path.
    if (request.kind == ProgramRequest::Kind::kTranslate) {
        return RunTranslateRequest(request.translate, ownPath, std::cout, std::cerr);
    }
    // Registering, unregistering and configuring finish with their own exit codes; only serving
    // goes on to create the holder.
    switch (request.serverSwitch) {
        case ProgramSwitch::kRegServer:
            return RegisterServer(ownPath, std::cerr);
        case ProgramSwitch::kUnregServer:
            return UnregisterServer(std::cerr);
        case ProgramSwitch::kConfigure:
            return ConfigureEngines(GetInstallFolder(), std::cerr);
        case ProgramSwitch::kServe:
            break;
    }
    // The library name is appended directly, so the install folder must end with a separator. The
    // module refers to the holder and is declared after it, so it is destroyed first.
    EngineHolder holder(GetInstallFolder() + MTApi2::kEngineLibraryFileName, GetInstallFolder());
    CExeModule module(holder);
    // Serve returns when the server is to end. Its code is kept rather than returned at once, so
    // that the wait below runs while the holder still exists; the five-second limit keeps a long
    // count from holding up the exit.
    const int code = module.Serve(platform::com::RuntimeFolderPath(), request.forClient);
    // A dictionary-size thread still counting works on the holder.
    WaitForDictionarySizeThreads(std::chrono::seconds(5));
    return code;
}
