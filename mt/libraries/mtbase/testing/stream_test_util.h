// Test support for the stream layer: a private temporary folder, raw file
// access beside the streams, and the streams of each disk kind opened on a
// path the way the disk file space opens them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "mt/libraries/mtbase/streams/xfile.h"

namespace MTBase::testing {

// A fresh folder under the system's temporary folder, removed with its
// files when the object goes.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // `name` inside the folder.
    std::string Path(const std::string& name) const;

  private:
    std::string m_path;
};

void WriteFileBytes(const std::string& path, const std::string& bytes);
std::string ReadFileBytes(const std::string& path);

// A descriptor on `path`, read-write (the file is created when missing) or
// read-only.
int OpenFd(const std::string& path, bool readOnly);

CXFile OpenBuffered(const std::string& path, int32_t textType, bool readOnly = false);
CXFile OpenUnbuffered(const std::string& path, bool readOnly = false);
CXFile OpenMapped(const std::string& path, int32_t textType, bool readOnly, int32_t size);

// Runs `action` and returns the code of the CMTSimpleException-derived
// exception it throws, with its message in *message; -1 when none.
int32_t CaughtCode(const std::function<void()>& action, std::string* message = nullptr);
// As CaughtCode, for CMTUnloggedException.
int32_t CaughtUnloggedCode(const std::function<void()>& action, std::string* message = nullptr);

}  // namespace MTBase::testing
