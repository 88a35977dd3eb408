// The built-in client: `verbatrix translate`. It connects to the server
// of the runtime folder, starting one when none answers (the registered
// LocalServer32 program, else `ownPath`), waits for it up to 10 seconds,
// and asks a TranslationEngine for the translation.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "comserver/program/command_line.h"
#include "platform/com/connection.h"
#include "platform/com/dispatch.h"

namespace comserver {

// Prints the translation (XML references resolved) to `out`; an "Errors"
// reply goes to `err` and gives 1, as do a failure to reach the server and
// an empty reply to a non-empty text (the engine could not be set up).
// Returns the exit code.
int RunTranslateRequest(const TranslateRequest& request, const std::string& ownPath,
                        std::ostream& out, std::ostream& err);

// Connects to the server of the runtime folder, starting `program` when
// none answers, and creates a TranslationEngine object on it; a server that
// closes the connection before serving it (it is ending) is tried again.
// The connection is null when no server could be reached; otherwise the
// caller closes it.
platform::HRESULT ConnectTranslationEngine(const std::string& program,
                                           std::shared_ptr<platform::com::Connection>* connection,
                                           platform::com::ComPtr<platform::com::IDispatch>* engine);

// The program that serves the class: the registered LocalServer32 path
// (quotes removed) when there is one, else `ownPath`.
std::string ServerProgramPath(const std::string& ownPath);

// Makes the calling thread's waits for the server pump its ThreadInbox.
void UseThreadInboxForCalls();

}  // namespace comserver
