// The sentence scanner's configuration file: the bytes of "tarn.cfg" loaded
// over a memory stream give usable tables, or 10003 (syntax, no usable
// configuration) or 11002 (a file the text names is missing). A body made
// from the tables then scans a short text with each configuration.
//
// Input: the file's bytes.
#include <string>

#include "fuzz/support/fuzz_support.h"
#include "mt/engine/component/scanner/tarn_component_rep.h"
#include "mt/engine/component/scanner/tarn_configurations.h"
#include "mt/libraries/mtbase/filespace/file_space_registry.h"
#include "mt/libraries/mtbase/mt_exception.h"

using namespace MTBase;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::FuzzSetUp();
    // "@name" opens files in root 0: the empty scratch folder.
    fuzz::FuzzScratchAsDataFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CXFile stream = CXFileSpaceRegistry::Global().CreateMemoryFile(0);
    stream.WriteBlock(data, static_cast<uint32_t>(size));
    stream.SeekFromStart(0);
    MTTarn::CTarnConfigurations tables;
    try {
        tables = MTTarn::LoadTarnConfigurations(stream);
    } catch (const CMTSimpleException& e) {
        fuzz::FuzzCheck(e.GetCode() == kMTErrorSyntax || e.GetCode() == kMTErrorFileNotFound,
                        "a refused file is neither 10003 nor 11002");
        return 0;
    }
    fuzz::FuzzCheck(!tables.names.empty(), "a loaded file has no configuration");
    for (const CSymbol& name : tables.names) {
        const auto features = tables.featureSets.find(name);
        const auto weights = tables.weights.find(name);
        const auto potential = tables.potentialChars.find(name);
        fuzz::FuzzCheck(features != tables.featureSets.end() && weights != tables.weights.end() &&
                            potential != tables.potentialChars.end() &&
                            tables.divisors.count(name) == 1,
                        "a configuration name misses a table");
        fuzz::FuzzCheck(weights->second.size() == features->second->GetFeatureNumbers().size() + 1,
                        "a usable configuration's weights do not match its features");
        fuzz::FuzzCheck(potential->second.GetAtFromEnd(0) == u'\t',
                        "potential characters without TAB");
    }
    MTTarn::CTarnComponentRep scanner(tables);
    for (const CSymbol& name : tables.names) {
        scanner.SelectConfiguration(name);
        (void)scanner.ScanText(CUniStr(u"Dr. Who said \"no\u0085\" (it's 3.50 a.m.)!\tThen? yes"),
                               0);
    }
    return 0;
}
