// CCommandLineWordmate: the engine's switch table, a command-line holder
// (command_line.h) whose `arguments` keep one text per switch number
// (0-255). A number never set reads as the empty text; a switch counts as
// set when its text is not empty.
//
// Numbers 0-16 are the named mode switches (kSwitchNames, in number order).
// ProcessSwitch reads one argument "/NAME" or "-NAME": a mode name (in any
// case) sets its number to "T"; any other switch is accepted and kept
// nowhere yet; an argument that is no switch is refused.
//
// The server makes one at start-up and its resource manager hands it
// (through CPhysical) to whoever tests a switch. Not thread-safe; it is
// only read once the engine runs.
#pragma once

#include <cstdint>

#include "mt/libraries/objectstate/command_line.h"
#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

// Switch numbers the engine tests.
enum : uint32_t {
    kSwitchDump = 3,
    kSwitchLocalized = 5,
    kSwitchBtree = 6,
    kSwitchLive = 7,
    kSwitchNoTranslation = 10,
    kSwitchRulesLog = 11,
    kSwitchFirebreak = 12,
    kSwitchOptSteps = 15,
    kSwitchDecisions = 16,
};

inline constexpr uint32_t kSwitchNameCount = 17;
inline constexpr uint32_t kSwitchMax = 256;

class CCommandLineWordmate : public CCommandLine {
  public:
    // The mode names, by number.
    static const char* const kSwitchNames[kSwitchNameCount];

    bool ProcessSwitch(int argc, const char* const* argv, int* index) override;

    // Stores the text under the number (the low byte of `number`), growing
    // the table as needed; false when memory ran out.
    bool SetSwitchValue(uint32_t number, const CStrDyn& value);
    // The text of a number; empty when never set.
    const CStrDyn& GetSwitchValue(uint32_t number) const;
    // Whether the number's text is not empty.
    bool HasSwitchValue(uint32_t number) const;
    // One past the highest number stored (0 for an empty table).
    uint32_t GetSwitchCount() const { return arguments.GetSize(); }

    // The number of a mode name, compared without case; -1 when none.
    static int32_t FindSwitch(const CStrDyn& name);
};

}  // namespace MTBase
