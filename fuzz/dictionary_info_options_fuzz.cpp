// The user-dictionary folders of a DictionaryInfo request ("UDFolders_n",
// checked and listed as the document lists them) for any request options
// (one unit per byte, as option texts are seeded), over a scratch
// installation whose English-Spanish user-dictionary folder holds markers,
// subfolders, a system dictionary and a link to a folder outside. Checks
// that an accepted request lists only markers inside the user-dictionary
// folder, exactly what the lenient listing gives, and that a refused one
// lists nothing.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "comserver/catalogues/features/features_options.h"
#include "comserver/common/files/file_utilities.h"
#include "comserver/common/files/install_folders.h"
#include "comserver/common/options/translation_options.h"
#include "comserver/common/text/text_conversion.h"
#include "fuzz/support/fuzz_support.h"

namespace {

using namespace comserver;

std::string& Base() {
    static std::string base;
    return base;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::FuzzSetUp();
    Base() = fuzz::FuzzScratchDir() + "/install/";
    const std::string folder = Base() + "enes/User Dictionaries/";
    for (const char* file : {"A.enes", "R&D.enes", "_sys_base.enes", "Legal/B.enes",
                             "Legal/Deep/C.enes", "Other.esen"}) {
        fuzz::FuzzMakeFile(folder + file);
    }
    fuzz::FuzzMakeFile(Base() + "outside/Secret.enes");
    symlink((Base() + "outside").c_str(), (folder + "Link").c_str());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TranslationOptions options;
    options.Parse(std::u16string(data, data + size));
    std::vector<std::u16string> entries{u"stale"};
    const bool accepted = ListUserDictionariesChecked(options, Base(), &entries);
    if (!accepted) {
        fuzz::FuzzCheck(entries.empty(), "a refused request lists nothing");
        return 0;
    }
    fuzz::FuzzCheck(entries == ListUserDictionaries(options, Base()),
                    "an accepted request lists as the lenient listing does");
    std::string folder;
    try {
        folder = GetUserDictionariesFolder(WideToNarrowAcp(options.SourceLanguage()),
                                           WideToNarrowAcp(options.TargetLanguage()), Base());
    } catch (...) {
        fuzz::FuzzCheck(entries.empty(), "codes that name no folder list nothing");
        return 0;
    }
    for (const std::u16string& entry : entries) {
        std::string path = WideToNarrowAcp(entry);
        for (char& c : path) {
            if (c == '\\') c = '/';
        }
        path = folder + path + GetPairFileExtension(options);
        fuzz::FuzzCheck(FileExists(path) && fuzz::FuzzInsideFolder(folder, path),
                        "a listed user dictionary is a marker inside its folder");
    }
    return 0;
}
