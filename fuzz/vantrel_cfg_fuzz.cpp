// "Vantrel.cfg": the bytes are the file in the engine folder, carried out
// over a recording fake of the commands whose "unloaddomain" fails. Nothing
// is written (no writable data folder is set); a line is lower-cased before
// its arguments are read; every folder handed on ends in a separator or is
// empty.
#include <string>

#include "fuzz/support/fuzz_support.h"
#include "mt/engine/server/resources/config_file.h"
#include "mt/engine/server/testing/recording_commands.h"

namespace {

bool FolderIsNormal(const std::string& call, const char* word) {
    if (call.rfind(word, 0) != 0 || call == word) return true;  // an empty folder
    const char last = call.back();
    return last == '/' || last == '\\' || last == ' ';
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::FuzzScratchAsFileKindZero();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzWriteScratchFile(kConfigFileName,
                               std::string(reinterpret_cast<const char*>(data), size));
    CRecordingCommands commands;
    commands.results["unloaddomain"] = -1;
    const bool carriedOut = ReadConfiguration(commands);
    for (const std::string& call : commands.calls) {
        fuzz::FuzzCheck(!carriedOut || call.rfind("unloaddomain", 0) != 0,
                        "a failed command was taken as carried out");
        for (const char c : call) fuzz::FuzzCheck(c < 'A' || c > 'Z', "a line kept capitals");
        fuzz::FuzzCheck(FolderIsNormal(call, "loadall") && FolderIsNormal(call, "loadlp"),
                        "a folder without its separator");
    }
    return 0;
}
