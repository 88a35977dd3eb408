// CCommandLine: the base of the command-line holders.
//
// ProcessArguments walks the arguments after the program name and hands
// each to ProcessSwitch, which a derived class overrides to read one switch
// and its values, advancing the index past what it read and keeping what it
// needs in `arguments`. The base class accepts every argument. Not
// thread-safe.
#pragma once

#include <cstdint>

#include "mt/libraries/objectstate/array_dyn.h"
#include "mt/libraries/objectstate/object_state.h"
#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

class CCommandLine : public CObjectState {
  public:
    CCommandLine() { arguments.SetErrorSink(&state); }
    CCommandLine(const CCommandLine&) = delete;
    CCommandLine& operator=(const CCommandLine&) = delete;
    virtual ~CCommandLine() = default;

    // Reads one switch at argv[*index] (index < argc) and its values,
    // leaving *index past them; false refuses the argument. An index left
    // where it was moves on by one.
    virtual bool ProcessSwitch(int argc, const char* const* argv, int* index);

    // Runs ProcessSwitch over argv[1 .. argc-1]; false at the first
    // argument refused.
    bool ProcessArguments(int argc, const char* const* argv);

    CArrayDyn<CStrDyn> arguments;
};

}  // namespace MTBase
