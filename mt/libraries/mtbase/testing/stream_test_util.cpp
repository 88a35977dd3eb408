/*
 * Backs the stream tests with real files: TempDir makes and removes a folder, WriteFileBytes and
 * ReadFileBytes reach files without the stream classes, and the Open functions hand a fresh
 * descriptor from OpenFd to the matching stream class. The two Caught functions turn an expected
 * exception into its code, so a test can compare numbers.
 */
#include "mt/libraries/mtbase/testing/stream_test_util.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "mt/libraries/mtbase/mt_exception.h"
#include "mt/libraries/mtbase/streams/file_buffered.h"
#include "mt/libraries/mtbase/streams/file_memory_mapped.h"
#include "mt/libraries/mtbase/streams/file_unbuffered.h"

namespace MTBase::testing {
namespace {

// Keeps only the low 8 bits of each UTF-16 unit, so ASCII messages come through unchanged.
std::string Narrow(const CUniStr& text) {
    std::string out;
    for (int32_t i = 0; i < text.GetLength(); ++i) out.push_back(static_cast<char>(text.GetAt(i)));
    return out;
}

}  // namespace

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "xfile_test_XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so pattern holds the real folder name afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // With the error code argument a failed removal is dropped instead of thrown out of the
    // destructor.
    std::filesystem::remove_all(m_path, ignored);
}

std::string TempDir::Path(const std::string& name) const {
    return m_path + "/" + name;
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int OpenFd(const std::string& path, bool readOnly) {
    const int fd = readOnly ? ::open(path.c_str(), O_RDONLY | O_CLOEXEC)
                            : ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // Throwing here means no stream is ever built on descriptor -1.
    if (fd < 0) throw std::runtime_error("cannot open " + path);
    return fd;
}

CXFile OpenBuffered(const std::string& path, int32_t textType, bool readOnly) {
    return CXFile(new CXFileBuffered(path.c_str(), OpenFd(path, readOnly), textType, readOnly));
}

CXFile OpenUnbuffered(const std::string& path, bool readOnly) {
    return CXFile(new CXFileUnbuffered(path.c_str(), OpenFd(path, readOnly), readOnly));
}

CXFile OpenMapped(const std::string& path, int32_t textType, bool readOnly, int32_t size) {
    return CXFile(
        new CXFileMemoryMapped(path.c_str(), OpenFd(path, readOnly), textType, readOnly, size));
}

// Exceptions of unrelated types pass through to the caller; when nothing is thrown, *message is
// left untouched.
int32_t CaughtCode(const std::function<void()>& action, std::string* message) {
    try {
        action();
    } catch (const CMTSimpleException& e) {
        if (message != nullptr) *message = Narrow(e.GetMessage());
        return e.GetCode();
    }
    return -1;
}

int32_t CaughtUnloggedCode(const std::function<void()>& action, std::string* message) {
    try {
        action();
    } catch (const CMTUnloggedException& e) {
        if (message != nullptr) *message = Narrow(e.GetMessage());
        return e.GetCode();
    }
    return -1;
}

}  // namespace MTBase::testing
