// The language definitions: langdef.txt read from a scratch folder standing
// as the engine's data folder, then every language and pair looked up the
// way the engine does.
#include <string_view>

#include "fuzz/support/fuzz_support.h"
#include "mt/libraries/mtbase/generic/association_bundle.h"
#include "mt/libraries/mtbase/generic/generic_string.h"
#include "mt/libraries/mtbase/lang/lang_defs.h"
#include "mt/libraries/mtbase/mt_exception.h"

using namespace MTBase;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::FuzzSetUp();
    fuzz::FuzzScratchAsDataFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzWriteScratchFile("langdef.txt",
                               std::string_view(reinterpret_cast<const char*>(data), size));
    try {
        const CLangDefs defs;
        const CUniStr fullName(u"FullName");
        for (auto it = defs.GetLanguages().Begin(); it != defs.GetLanguages().End(); ++it) {
            const CGenericRowInTable row(*it);
            (void)row.GetNumber(CUniStr(u"EngineCode"));
            const CGenericString name = row.LookupName(u"FullName").AsString();
            // A row whose FullName comes back null has no name to search for.
            if (name.IsNull()) continue;
            const CGenericRowInTable found = defs.GetLanguages().FindRow(fullName, name.GetText());
            // Any row will do: when two languages share a full name, the search may return the
            // other one.
            fuzz::FuzzCheck(!found.IsNull(), "a language is not found by its full name");
        }
        for (auto it = defs.GetLanguagePairs().Begin(); it != defs.GetLanguagePairs().End(); ++it) {
            const CGenericRowInTable pair(*it);
            (void)pair.GetNumber(CUniStr(u"Source"));
            (void)pair.GetNumber(CUniStr(u"Target"));
        }
    } catch (const CMTSimpleException& e) {
        // The file was written just before, yet file-not-found is the one code accepted here, so a
        // failure over its content must carry it too.
        fuzz::FuzzCheck(e.GetCode() == kMTErrorFileNotFound, "a failed read is not 11002");
    }
    return 0;
}
