// Container files: the directory of a container read from a scratch file,
// then every member read through a member view, and the container
// registered and its members opened the way the file openers do.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/support/fuzz_support.h"
#include "mt/libraries/objectstate/legacy_file/file_concat.h"
#include "mt/libraries/objectstate/legacy_file/file_redirect.h"
#include "mt/libraries/objectstate/legacy_file/mt_file_functions.h"

using namespace MTBase;

namespace {

constexpr char kContainerName[] = "fuzz.lex";

// A member name that is a plain file name, which the openers look up as it
// stands (a name with a folder part names a file elsewhere).
bool IsPlainName(const CStrDyn& name) {
    const std::string_view text(name.GetText(), name.GetLength());
    return !text.empty() && text != "." && text != ".." &&
           text.find_first_of("/\\:") == std::string_view::npos;
}

// Reads the file to its end in small pieces; returns the bytes read.
uint32_t ReadToEnd(CFileBinary& file) {
    uint8_t buffer[512];
    uint32_t total = 0;
    file.Seek(0);
    for (;;) {
        uint32_t count = 0;
        file.ReadSome(buffer, sizeof buffer, &count);
        total += count;
        if (count == 0 || file.GetError() != kMTFileErrorNone) return total;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::FuzzSetUp();
    MTFileInitDirectories(fuzz::FuzzScratchDir().c_str());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::FuzzWriteScratchFile(
        kContainerName, std::string_view(reinterpret_cast<const char*>(data), size));

    CFileConcat container;
    CStrDyn first, second;
    container.ReadDirectory(path.c_str(), first, second);
    if (container.GetError() == kMTFileErrorNone) {
        for (uint32_t i = 0; i < container.GetMemberCount(); ++i) {
            const CFileConcat::Member& member = container.GetMember(i);
            fuzz::FuzzCheck(member.IsPlaceholder() || uint64_t{member.offset} + member.size <= size,
                            "a member reaches past the container");
            const CFileConcat::Member* found = container.FindMember(member.name);
            fuzz::FuzzCheck(found != nullptr, "a member is not found by its name");
            if (!IsPlainName(member.name)) continue;
            CFileRedirect view(member.name, &container, false, true, true);
            if (found->IsPlaceholder()) {
                // A listed member without contents never opens.
                fuzz::FuzzCheck(!view.IsOpen(), "a placeholder member opens");
                continue;
            }
            fuzz::FuzzCheck(view.IsOpen(), "a member view does not open");
            fuzz::FuzzCheck(ReadToEnd(view) == found->size, "a member view reads another size");
        }
    }

    // The openers: register, open every plain member name, forget.
    if (MTFileRegisterContainer(kContainerName)) {
        (void)MTFileGetContainerHeaderName1();
        (void)MTFileGetContainerHeaderName2();
        for (uint32_t i = 0; i < container.GetMemberCount(); ++i) {
            const CStrDyn& name = container.GetMember(i).name;
            if (!IsPlainName(name)) continue;
            std::unique_ptr<CFileBinary> file(MTFileOpenRead(0, name));
            if (file != nullptr) ReadToEnd(*file);
        }
    }
    MTFileUnregisterAllContainers();
    return 0;
}
