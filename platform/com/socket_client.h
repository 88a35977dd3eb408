// The client's end of the object transport: connects to the server's
// socket in the runtime folder and, when no server answers, starts one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/com/connection.h"

namespace platform::com {

// Connects to the server of `folder` (checked as runtime_folder.h says).
// CO_E_SERVER_EXEC_FAILURE when none listens, E_ACCESSDENIED when the
// folder fails its check; *why (when given) then says what went wrong.
HRESULT ConnectToServer(const std::string& folder, std::shared_ptr<Connection>* out,
                        std::string* why = nullptr);

// Connects, else starts `program` with `args` (argv[1]...) detached from
// this process (own session, standard input, output and error on
// /dev/null, no other descriptor of this process) and tries again until
// `timeoutMs` has passed. A program that cannot be run fails at once.
HRESULT ConnectOrStartServer(const std::string& folder, const std::string& program,
                             const std::vector<std::string>& args, uint32_t timeoutMs,
                             std::shared_ptr<Connection>* out, std::string* why = nullptr);

}  // namespace platform::com
