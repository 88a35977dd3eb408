// The built-in client: `verbatrix translate`. It connects to the server
// of the runtime folder, starting one when none answers (the registered
// LocalServer32 program, else `ownPath`), waits for it up to 10 seconds,
// and has a TranslationEngine translate the input through Translate: its
// source reads the input as it goes and hands out the pieces of
// text_pieces.h, its sink prints each translation as it comes back, with
// the blanks that followed the piece in the input.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "comserver/program/command_line.h"
#include "platform/com/connection.h"
#include "platform/com/dispatch.h"

namespace comserver {

// Prints the translation (XML references resolved; with request.xml each
// reply as it stands) to `out`, flushed after every piece, and ends it with
// a line end. Returns the exit code: 0, or 1 with the reason on `err` when
// the input cannot be read, the server cannot be reached, the engine cannot
// be set up, the translation stops, or any piece's reply holds "Errors"
// (whose text goes to `err`; the piece's text is printed as the reply
// gives it).
int RunTranslateRequest(const TranslateRequest& request, const std::string& ownPath,
                        std::ostream& out, std::ostream& err);

// Connects to the server of the runtime folder, starting `program` when
// none answers, and creates a TranslationEngine object on it; a server that
// closes the connection before serving it (it is ending) is tried again.
// The connection is null when no server could be reached; otherwise the
// caller closes it. On failure *why (when given) says what went wrong.
platform::HRESULT ConnectTranslationEngine(const std::string& program,
                                           std::shared_ptr<platform::com::Connection>* connection,
                                           platform::com::ComPtr<platform::com::IDispatch>* engine,
                                           std::string* why = nullptr);

// The program that serves the class: the registered LocalServer32 path
// (quotes removed) when there is one, else `ownPath`.
std::string ServerProgramPath(const std::string& ownPath);

// Makes the calling thread's waits for the server pump its ThreadInbox.
void UseThreadInboxForCalls();

}  // namespace comserver
