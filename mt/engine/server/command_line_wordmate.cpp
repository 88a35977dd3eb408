/*
 * Stores one switch's text without its prefix and advances the index; a refused argument leaves
 * both the list and index unchanged.
 */
#include "mt/engine/server/command_line_wordmate.h"

namespace MTBase {

bool CCommandLineWordmate::ProcessSwitch(int argc, const char* const* argv, int* index) {
    if (*index < 0 || *index >= argc || argv[*index] == nullptr) return false;
    const char* argument = argv[*index];
    if (argument[0] != '/' && argument[0] != '-') return false;
    arguments.Add(CStrDyn(argument + 1));
    ++*index;
    return true;
}

}  // namespace MTBase
