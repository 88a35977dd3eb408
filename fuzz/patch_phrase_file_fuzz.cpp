// A patch-phrase file of any bytes: it is read, the list saved, and the
// saved file read again, which must give the same list; the file saved
// from that list must be byte for byte the one saved before.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "comserver/program/patch_phrase_list.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

const std::string& Folder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/patch_phrase_fuzz_XXXXXX";
        Check(::mkdtemp(pattern) != nullptr);
        return std::string(pattern) + "/";
    }();
    return folder;
}

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using comserver::PatchPhraseList;
    const std::string path = Folder() + "fuzz_PP.txt";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    PatchPhraseList first(path);
    first.Load();
    Check(first.Loaded());
    Check(first.Phrases().size() == first.Translations().size());
    first.Save();
    const std::string saved = Bytes(path);

    PatchPhraseList second(path);
    second.Load();
    Check(second.Phrases() == first.Phrases());
    Check(second.Translations() == first.Translations());
    second.Save();
    Check(Bytes(path) == saved);
    return 0;
}
