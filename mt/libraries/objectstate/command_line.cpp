/*
 * Walks the arguments from index 1, passing each position to the overridable reader until one is
 * refused.
 */
#include "mt/libraries/objectstate/command_line.h"

namespace MTBase {

bool CCommandLine::ProcessSwitch(int /*argc*/, const char* const* /*argv*/, int* /*index*/) {
    return true;
}

bool CCommandLine::ProcessArguments(int argc, const char* const* argv) {
    if (argv == nullptr) return argc <= 0;
    int index = 1;
    while (index < argc) {
        const int before = index;
        if (!ProcessSwitch(argc, argv, &index)) return false;
        // Guarantees progress, so a reader that leaves the index alone cannot loop forever.
        if (index <= before) index = before + 1;
    }
    return true;
}

}  // namespace MTBase
