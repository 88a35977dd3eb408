// The built-in client: `verbatrix translate`. It connects to the server
// of the runtime folder, starting one when none answers (the registered
// LocalServer32 program, else `ownPath`), waits for it up to 10 seconds,
// and asks a TranslationEngine for the translation.
#pragma once

#include <iosfwd>
#include <string>

#include "comserver/engine/command_line.h"

namespace comserver {

// Prints the translation (XML references resolved) to `out`; an "Errors"
// reply goes to `err` and gives 1, as do a failure to reach the server and
// an empty reply to a non-empty text (the engine could not be set up).
// Returns the exit code.
int RunTranslateRequest(const TranslateRequest& request, const std::string& ownPath,
                        std::ostream& out, std::ostream& err);

// The program that serves the class: the registered LocalServer32 path
// (quotes removed) when there is one, else `ownPath`.
std::string ServerProgramPath(const std::string& ownPath);

// Makes the calling thread's waits for the server pump its ThreadInbox.
void UseThreadInboxForCalls();

}  // namespace comserver
