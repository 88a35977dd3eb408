// CCommandLineWordmate: the engine's switch table, a command-line holder
// (command_line.h) whose `arguments` keep one text per switch number
// (0-255). A number never set reads as the empty text; a switch counts as
// set when its text is not empty.
//
// The switches come from the first line of "engine.cfg" in the engine's own
// folder, never from the host's command line. The line is split at blanks
// (a TAB belongs to its argument) into at most 19 arguments after the
// program's path:
//   /A /D /P /Q folder   switches 20, 18, 17 and 19: the folder's full path
//   /I file [xx]         switch 22: the file's full path; switch 23: xx
//                        upper-cased, "ES" when missing
//   NAME, /NAME, -NAME   a mode name (any case) sets numbers 0-16 to "T"
//   STEPS=n              the rule interpreter's step limit (GetStepLimit)
//   first plain word     switch 21: its full path, upper-cased
// Anything else ends the reading. A full path is absolute against the
// current folder, with "\" taken as "/"; folders end with "/".
// Diagnostics go to DynTraceMessage; none stops the reading.
//
// The server makes one at start-up and its resource manager hands it
// (through CPhysical) to whoever tests a switch. Not thread-safe; it is
// only read once the engine runs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "mt/libraries/objectstate/command_line.h"
#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

// Switch numbers the engine tests or sets.
enum : uint32_t {
    kSwitchDevelop = 0,
    kSwitchDump = 3,
    kSwitchLocalized = 5,
    kSwitchBtree = 6,
    kSwitchLive = 7,
    kSwitchNoTranslation = 10,
    kSwitchRulesLog = 11,
    kSwitchFirebreak = 12,
    kSwitchOptSteps = 15,
    kSwitchDecisions = 16,
    kSwitchProgramDir = 17,
    kSwitchDataDir = 18,
    kSwitchQueryDir = 19,
    kSwitchAlternateDir = 20,
    kSwitchDocument = 21,
    kSwitchInputFile = 22,
    kSwitchInputPair = 23,
};

inline constexpr uint32_t kSwitchNameCount = 17;
inline constexpr uint32_t kSwitchMax = 256;
// Arguments read from the line after the program's path.
inline constexpr size_t kSwitchLineArguments = 19;
// Characters of the line read.
inline constexpr size_t kSwitchLineLength = 255;

// The arguments of a switch line: trimmed of blanks, cut after 255
// characters, split at blanks; past 19 the rest is dropped with one trace
// message.
std::vector<std::string> SplitSwitchLine(std::string_view line);

class CCommandLineWordmate : public CCommandLine {
  public:
    // The mode names, by number.
    static const char* const kSwitchNames[kSwitchNameCount];

    // Reads the switches of "engine.cfg" in the folder of `path` (the
    // engine's own file; argv[0] when `path` is empty) and sets the file
    // layer's folders: location kinds 0 and 1 the folder of `path` (kind 1
    // switch 20 when set), kind 2 switch 18 when set, kind 6 switch 19 (the
    // folder of `path` unless given). A missing or unreadable file is no
    // error. False, with no folder set, when an argument was refused.
    bool SetUpEngine(int argc, const char* const* argv, const CStrDyn& path);

    // Reads argv[*index] and the values it takes, leaving *index past them;
    // false only for an argument it cannot place.
    bool ParseSwitch(int argc, const char* const* argv, int* index);
    bool ProcessSwitch(int argc, const char* const* argv, int* index) override {
        return ParseSwitch(argc, argv, index);
    }

    // Stores the text under the number (the low byte of `number`), growing
    // the table as needed; false when memory ran out.
    bool SetSwitchValue(uint32_t number, const CStrDyn& value);
    // The text of a number; empty when never set.
    const CStrDyn& GetSwitchValue(uint32_t number) const;
    // Whether the number's text is not empty.
    bool HasSwitchValue(uint32_t number) const;
    // One past the highest number stored (0 for an empty table).
    uint32_t GetSwitchCount() const { return arguments.GetSize(); }
    // The "STEPS=" value read last; 0 when none was given.
    int32_t GetStepLimit() const { return stepLimit_; }

    // The number of a mode name, compared without case; -1 when none.
    static int32_t FindSwitch(const CStrDyn& name);

  private:
    int32_t stepLimit_ = 0;
};

}  // namespace MTBase
