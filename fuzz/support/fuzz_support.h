// Shared ground of the fuzz targets: a quiet engine, a scratch folder, and
// the checks a target makes on what a reader gave it.
//
// The support library defines LLVMFuzzerInitialize as FuzzSetUp; a target
// that prepares more defines its own, which calls FuzzSetUp first. A target
// writes files only inside FuzzScratchDir.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

// Silences the debug sink and the object-state trace hook and makes the
// scratch folder. Safe to call more than once.
void FuzzSetUp();

// A fresh folder made by FuzzSetUp under $VANTREL_FUZZ_SCRATCH when set,
// else under /dev/shm when it is writable, else under $TMPDIR (or /tmp), and
// removed with its files when the process exits
// normally; no trailing "/".
const std::string& FuzzScratchDir();

// Points root 0 of the file-space registry (the engine's data folder) at
// FuzzScratchDir, so the files a reader opens there are the target's own.
void FuzzScratchAsDataFolder();
// FuzzSetUp, then points kind 0 of the legacy file layer (the engine folder
// of the resource files) at FuzzScratchDir.
void FuzzScratchAsFileKindZero();

// Replaces the scratch file `name` with `bytes`; returns its full path.
std::string FuzzWriteScratchFile(const std::string& name, std::string_view bytes);

// Makes an empty file at `path` with the folders on its way (stops the run
// when it cannot).
void FuzzMakeFile(const std::string& path);

// Whether `path` exists and, with links resolved, lies inside `folder`.
bool FuzzInsideFolder(const std::string& folder, const std::string& path);

// Stops the run with `what` when `holds` is false: a broken round trip or
// contract is a finding like a crash (libFuzzer saves the input).
void FuzzCheck(bool holds, const char* what);

// Text units from fuzz input: a first byte 0xFF takes the rest as UTF-16LE
// units (an odd last byte dropped); otherwise every byte is one unit, as the
// engine widens its Windows-1252 files.
std::u16string FuzzUnits(const uint8_t* data, size_t size);

// The fuzz input taken apart from the front: selector bytes first, the rest
// as the reader's input.
class FuzzBytes {
  public:
    FuzzBytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    // The next byte, or 0 once the input is used up.
    uint8_t TakeByte();
    // The bytes not taken yet.
    std::string_view Rest() const;
    size_t RestSize() const { return size_; }

  private:
    const uint8_t* data_;
    size_t size_;
};

}  // namespace fuzz
