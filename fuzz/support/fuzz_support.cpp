#include "fuzz/support/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "mt/libraries/mtbase/filespace/file_space_registry.h"
#include "mt/libraries/objectstate/dyn_trace.h"
#include "mt/libraries/objectstate/legacy_file/mt_file_functions.h"

namespace fuzz {
namespace {

std::string& ScratchPath() {
    static std::string path;
    return path;
}

void RemoveScratch() {
    std::error_code ignored;
    if (!ScratchPath().empty()) std::filesystem::remove_all(ScratchPath(), ignored);
}

}  // namespace

void FuzzSetUp() {
    if (!ScratchPath().empty()) return;
    // The debug sink reads this variable on first use; without it the sink
    // stays silent and writes no file.
    unsetenv("MT_DEBUG_OUTPUT");
    MTBase::DynSetTraceHook(nullptr);

    // Targets that read files write one per input: keep them in memory
    // where the system offers it, so that runs do not wait on the disk.
    // VANTREL_FUZZ_SCRATCH names the folder to make it in (run.sh sets it
    // and removes that folder, also after a crash).
    std::error_code ignored;
    const char* tmp = std::getenv("TMPDIR");
    std::string base = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
    if (std::filesystem::is_directory("/dev/shm", ignored) && access("/dev/shm", W_OK) == 0) {
        base = "/dev/shm";
    }
    const char* chosen = std::getenv("VANTREL_FUZZ_SCRATCH");
    if (chosen != nullptr && *chosen != '\0') base = chosen;
    std::string pattern = base + "/vantrel-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("fuzz: cannot make a scratch folder");
        std::abort();
    }
    ScratchPath() = pattern;
    std::atexit(RemoveScratch);
}

const std::string& FuzzScratchDir() {
    FuzzSetUp();
    return ScratchPath();
}

std::string FuzzWriteScratchFile(const std::string& name, std::string_view bytes) {
    const std::string path = FuzzScratchDir() + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    FuzzCheck(out.good(), "cannot write the scratch file");
    return path;
}

void FuzzMakeFile(const std::string& path) {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    FuzzCheck(file.good(), "a scratch file is made");
}

bool FuzzInsideFolder(const std::string& folder, const std::string& path) {
    std::error_code error;
    const std::filesystem::path root = std::filesystem::canonical(folder, error);
    if (error) return false;
    const std::filesystem::path file = std::filesystem::canonical(path, error);
    if (error) return false;
    return file.string().starts_with(root.string() + "/");
}

void FuzzCheck(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz: check failed: %s\n", what);
    std::abort();
}

std::u16string FuzzUnits(const uint8_t* data, size_t size) {
    std::u16string units;
    if (size != 0 && data[0] == 0xFF) {
        for (size_t i = 1; i + 1 < size; i += 2) {
            units.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
        }
    } else {
        units.assign(data, data + size);
    }
    return units;
}

uint8_t FuzzBytes::TakeByte() {
    if (size_ == 0) return 0;
    --size_;
    return *data_++;
}

std::string_view FuzzBytes::Rest() const {
    return std::string_view(reinterpret_cast<const char*>(data_), size_);
}

void FuzzScratchAsDataFolder() {
    MTBase::CXFileSpaceRegistry::Global().SetRootDirectories(
        0, MTBase::CStr(FuzzScratchDir().c_str()));
}

void FuzzScratchAsFileKindZero() {
    FuzzSetUp();
    MTBase::MTFileInitDirectories(MTBase::CStrDyn((FuzzScratchDir() + "/").c_str()));
}

}  // namespace fuzz

// The set-up of a target that needs no more; a target with more to prepare
// defines its own, which calls FuzzSetUp first.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int*, char***) {
    fuzz::FuzzSetUp();
    return 0;
}
