// The text dictionary import: a word list read into a table dictionary in
// a scratch folder that stands as the engine's data folder, with the
// language definitions and a small morphology table for every language.
// The first input byte chooses the file name's language pair; the rest is
// the word list.
#include <cstdio>
#include <string>
#include <string_view>

#include "fuzz/support/fuzz_support.h"
#include "mt/engine/morphology/import/dict_import_job.h"
#include "mt/engine/morphology/tables/morph_table_file.h"
#include "mt/engine/morphology/tables/morph_table_source.h"
#include "mt/engine/morphology/tables/physical.h"
#include "mt/libraries/mtbase/filespace/file_space_registry.h"
#include "mt/libraries/objectstate/legacy_file/mt_file_functions.h"

using namespace MTBase;

namespace {

constexpr const char* kLangDefs =
    "{ Languages = ["
    " {EngineCode = 1000, WindowsCode = 9, FullName = \"English\"},"
    " {EngineCode = 1001, WindowsCode = 10, FullName = \"Spanish\"},"
    " {EngineCode = 1002, WindowsCode = 7, FullName = \"German\"},"
    " {EngineCode = 1005, WindowsCode = 22, FullName = \"Portuguese\"}],"
    " LanguagePairs = ["
    " {Source = \"English\", Target = \"Spanish\"},"
    " {Source = \"German\", Target = \"English\"},"
    " {Source = \"Portuguese\", Target = \"English\"}] }";

constexpr const char* kMorphSource =
    "pos 0 base 0\n"
    "code 1\n"
    "pos 1 base 10 categories 1 labels \"Singular|Plural\"\n"
    "code 1 map 1=3\n"
    "cat 1 chain $ _ s\n"
    "pos 3 base 20 categories 1\n"
    "code 1\n"
    "cat 1 chain $ _ s\n";

// Source and target letters; "SE" is the reverse of "ES", "XY" names no
// pair.
constexpr const char* kPairs[] = {"ES", "SE", "GE", "PE", "XY"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::FuzzSetUp();
    const std::string& dir = fuzz::FuzzScratchDir();
    fuzz::FuzzWriteScratchFile("langdef.txt", kLangDefs);
    CMorphTableFileData table;
    std::string error;
    std::string bytes;
    if (!CompileMorphTableSource(kMorphSource, "fuzz", table, error) ||
        !WriteMorphTableFile(table, bytes)) {
        fuzz::FuzzCheck(false, "the morphology table does not compile");
    }
    for (int32_t language : {1000, 1001, 1002, 1005}) {
        const CStrDyn name = CPhysical::GetTableFileName(language);
        fuzz::FuzzWriteScratchFile(std::string(name.GetText(), name.GetLength()), bytes);
    }
    CXFileSpaceRegistry::Global().SetRootDirectories(0, CStr(dir.c_str()));
    MTFileInitDirectories(dir.c_str());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzBytes input(data, size);
    const std::string pair = kPairs[input.TakeByte() % (sizeof kPairs / sizeof *kPairs)];
    const std::string path = fuzz::FuzzWriteScratchFile(pair + "list.txt", input.Rest());
    const std::string& dir = fuzz::FuzzScratchDir();
    int32_t result = 0;
    {
        CDictImportJob job;
        result = job.Open(path.c_str(), dir.c_str(), "fuzz");
    }
    const bool known = pair != "XY";
    fuzz::FuzzCheck(known ? result != kDictImportNoPair : result == kDictImportNoPair,
                    "the pair's lexicon is not found as it should be");
    fuzz::FuzzCheck(result != kDictImportNoFile && result != 312 && result != 313 &&
                        (result == kDictImportOk || (result >= 300 && result <= 314)),
                    "an unknown import result");
    std::remove((dir + "/" + pair + "list.CDS").c_str());
    std::remove((dir + "/" + pair + "list.CDS-lock").c_str());
    return 0;
}
