// The Features document for any request options (one unit per byte, as
// option texts are seeded) over a scratch installation whose English-Spanish
// user-dictionary folder holds dictionaries, a subfolder, a system
// dictionary and a link to a folder outside. Checks that the reply is built
// without an exception and that every user-dictionary entry it lists is a
// dictionary file within the user-dictionary folder.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "comserver/catalogues/features/feature_records.h"
#include "comserver/catalogues/features/features_document.h"
#include "comserver/common/files/file_utilities.h"
#include "comserver/common/files/install_folders.h"
#include "comserver/common/text/text_conversion.h"
#include "fuzz/support/fuzz_support.h"

namespace {

using namespace comserver;

std::string& Base() {
    static std::string base;
    return base;
}

// Whether `entry` ("sub\name" or "name") is a dictionary of the options'
// direction inside `folder`.
bool ListedInside(const std::string& folder, const TranslationOptions& options,
                  const std::u16string& entry) {
    std::string path = WideToNarrowAcp(entry);
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    path = folder + path + GetPairFileExtension(options);
    return FileExists(path) && fuzz::FuzzInsideFolder(folder, path);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::FuzzSetUp();
    Base() = fuzz::FuzzScratchDir() + "/install/";
    const std::string folder = Base() + "enes/User Dictionaries/";
    for (const char* file : {"A.enes", "My.Dict.enes", "_sys_base.enes", "Work/B.enes",
                             "Work/Deep/C.enes", "Other.esen"}) {
        fuzz::FuzzMakeFile(folder + file);
    }
    fuzz::FuzzMakeFile(Base() + "enes/ESbus.idd");
    fuzz::FuzzMakeFile(Base() + "outside/Secret.enes");
    symlink((Base() + "outside").c_str(), (folder + "Link").c_str());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TranslationOptions options;
    options.Parse(std::u16string(data, data + size));
    const std::u16string reply = BuildFeaturesXml(options, {true, true, true}, Base());

    FeatureSet read(u"", 0, 0);
    read.FromXml(reply);
    if (read.userDictionaries.empty()) return 0;
    const std::string folder =
        GetUserDictionariesFolder(WideToNarrowAcp(options.SourceLanguage()),
                                  WideToNarrowAcp(options.TargetLanguage()), Base());
    for (const std::u16string& entry : read.userDictionaries) {
        fuzz::FuzzCheck(ListedInside(folder, options, entry),
                        "a listed user dictionary is a file inside its folder");
    }
    return 0;
}
