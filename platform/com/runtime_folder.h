// The folder that holds the server's socket and lock file.
//
// It is $VERBATRIX_RUNTIME_DIR when set, else $XDG_RUNTIME_DIR/verbatrix,
// else P_tmpdir/verbatrix-<uid>. A missing folder is made with mode 0700
// (its parent must exist). The folder is used only when it is a real
// folder (not a symbolic link) that belongs to the effective user and that
// neither group nor others may use, so no other user can plant or read the
// socket.
#pragma once

#include <string>

namespace platform::com {

inline constexpr const char* kSocketFileName = "engine.sock";
inline constexpr const char* kLockFileName = "engine.lock";

// The folder's path, without a trailing "/".
std::string RuntimeFolderPath();

// Makes the folder when missing and checks it (above) and that the
// socket's path fits a socket address; false with a message naming the
// folder and the fault otherwise.
bool PrepareRuntimeFolder(const std::string& folder, std::string* error);

}  // namespace platform::com
