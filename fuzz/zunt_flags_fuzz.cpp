// "zunt.txt": the bytes are the flag file in the engine folder, read and
// applied to records of the built-in pairs. Flags are 0 or 1; reading the
// file gives what parsing its bytes gives.
#include <memory>
#include <string>
#include <tuple>

#include "fuzz/support/fuzz_support.h"
#include "mt/engine/server/resources/pair_flags.h"

namespace {

CPairRecords BuiltinRecords() {
    CPairRecords records;
    for (int32_t i = 0; i < GetBuiltinPairCount(); ++i) {
        auto record = std::make_unique<CPairResources>();
        std::tie(record->languageA, record->languageB) = GetBuiltinPair(i);
        records.push_back(std::move(record));
    }
    return records;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::FuzzScratchAsFileKindZero();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    fuzz::FuzzWriteScratchFile(kPairFlagFileName, bytes);
    CPairRecords read = BuiltinRecords();
    fuzz::FuzzCheck(LoadPairFlags(read) == 0, "a readable file was refused");
    CPairRecords parsed = BuiltinRecords();
    ApplyPairFlags(ParsePairFlagText(bytes), parsed);
    for (size_t i = 0; i < read.size(); ++i) {
        fuzz::FuzzCheck(read[i]->flagAB <= 1 && read[i]->flagBA <= 1, "a flag beyond 1");
        fuzz::FuzzCheck(
            read[i]->flagAB == parsed[i]->flagAB && read[i]->flagBA == parsed[i]->flagBA,
            "the file and its bytes disagree");
    }
    return 0;
}
