// CCommandLineWordmate: the server's command-line holder.
//
// It reads switches written "/NAME" or "-NAME", optionally "=value", one
// argument each, and keeps the switch text (without its prefix) in
// `arguments`, in the order given. An argument that is not a switch is
// refused. The server's switch table is built on this.
#pragma once

#include "mt/libraries/objectstate/command_line.h"

namespace MTBase {

class CCommandLineWordmate : public CCommandLine {
  public:
    bool ProcessSwitch(int argc, const char* const* argv, int* index) override;
};

}  // namespace MTBase
