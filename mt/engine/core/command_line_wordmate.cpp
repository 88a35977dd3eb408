#include "mt/engine/core/command_line_wordmate.h"

namespace MTBase {

const char* const CCommandLineWordmate::kSwitchNames[kSwitchNameCount] = {
    "DEVELOP",   "ADVANCED",  "ZUNT",     "DUMP",       "BACKGROUND",    "LOCALIZED",
    "BTREE",     "LIVE",      "VANTREL",  "AUTOMATION", "NOTRANSLATION", "RULESLOG",
    "FIREBREAK", "OPTRESULT", "PATTERNS", "OPTSTEPS",   "DECISIONS",
};

int32_t CCommandLineWordmate::FindSwitch(const CStrDyn& name) {
    for (uint32_t i = 0; i < kSwitchNameCount; ++i) {
        if (name.CompareText(kSwitchNames[i], kStrDynIgnoreCase) == kStrDynEqual) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

bool CCommandLineWordmate::ProcessSwitch(int argc, const char* const* argv, int* index) {
    if (*index < 0 || *index >= argc || argv[*index] == nullptr) return false;
    const char* argument = argv[*index];
    if (argument[0] != '/' && argument[0] != '-') return false;
    ++*index;
    const int32_t number = FindSwitch(CStrDyn(argument + 1));
    return number < 0 || SetSwitchValue(static_cast<uint32_t>(number), "T");
}

bool CCommandLineWordmate::SetSwitchValue(uint32_t number, const CStrDyn& value) {
    return arguments.SetAt(number & 0xFF, value);
}

const CStrDyn& CCommandLineWordmate::GetSwitchValue(uint32_t number) const {
    return arguments.GetAt(number & 0xFF);
}

bool CCommandLineWordmate::HasSwitchValue(uint32_t number) const {
    return GetSwitchValue(number).GetLength() != 0;
}

}  // namespace MTBase
