// CFileAscii: a buffered byte or text file with line reading.
//
// The file works through one 4096-byte window over an underlying binary
// file (a CFileBinaryPhys or a container member, owned), which it opens on
// first use. Writes go into the window and reach the file when the window
// moves or the file is flushed, closed or destroyed.
//
// Text mode (2, the default): GetChar skips carriage returns, PutChar
// writes a line feed as CR LF, and ReadLine ends a line at CR LF while a
// lone line feed stays part of the line. Binary mode (1): a line feed ends
// a line and a carriage return is data. A NUL ends a line in both modes.
// A line longer than 30000 characters comes back in pieces of 30000 to
// 30079 characters.
//
// The position is the saved-position field. Not thread-safe.
#pragma once

#include <memory>

#include "mt/libraries/objectstate/legacy_file/mt_file.h"

namespace MTBase {

inline constexpr uint32_t kFileAsciiWindowSize = 4096;
inline constexpr uint32_t kFileAsciiMaxLine = 30000;

class CFileAscii : public CMTFile {
  public:
    using CMTFile::CMTFile;
    ~CFileAscii() override;

    bool CanSuspend() override { return false; }
    // Opens the underlying file (kind 1, from the stored name) when there
    // is none yet and positions it at the saved position.
    void EnsureOpen() override;
    void Close() override;
    void CloseAndDelete() override;
    void Create() override;
    void Open() override { EnsureOpen(); }

    void Activate();
    void Deactivate();
    bool IsAtEnd() const { return atEnd_; }
    void Seek(int32_t pos);
    int32_t Tell() const { return savedPos_; }
    void ReadLine(CStrDyn& out);
    // Copies up to n bytes; returns the number delivered. Sets the at-end
    // flag when the file ends before n bytes came.
    uint32_t Read(void* buffer, uint32_t n);
    void WriteNewline() { PutChar('\n'); }
    void WriteLine(const CStrDyn& s);
    int PutCharByte(int c) { return PutChar(c & 0xFF); }
    void WriteStr(const CStrDyn& s) { Write(s.GetText(), s.GetLength()); }
    // Puts n characters through PutChar; n, or -1 when in error afterwards.
    int32_t Write(const char* text, uint32_t n);
    int PutChar(int c);
    // Stores one byte at the position; -1 when the window cannot be had.
    int PutByte(int c);
    // The next byte, or -1 at the end or in error.
    int GetChar();
    // 'b' selects binary mode, anything else text mode.
    void SetMode(char c) { mode_ = (c == 'b') ? kBinary : kText; }
    // Writes a changed window back to the underlying file.
    void Flush();

  private:
    static constexpr int32_t kBinary = 1;
    static constexpr int32_t kText = 2;

    // A pointer to the bytes [pos, pos + *n) in the window, reloading the
    // window at pos when they are not all in it; *n is lowered to what the
    // file holds. Null without a buffer or an underlying file, or when *n
    // exceeds the window size.
    const uint8_t* MapWindow(int32_t pos, uint32_t* n);

    uint8_t explicitOpen_ = 0;
    uint8_t atEnd_ = 1;
    int32_t mode_ = kText;
    std::unique_ptr<uint8_t[]> buffer_;
    int32_t windowPos_ = 0;
    uint32_t windowCount_ = 0;
    std::unique_ptr<CFileBinary> file_;
    uint8_t windowChanged_ = 0;
};

}  // namespace MTBase
