// COptionLineReader: the lines of an option file, as the option-set reader
// takes them, over the file's bytes held in memory.
//
// A line ends at CR, LF or CR LF; the last line needs no line end. Each
// line is handed out with its blanks (U+0020) at both ends removed; tabs
// and every other byte stay. Reading past the last line gives empty lines.
// The reader does not own the bytes: they must outlive it and every line
// it handed out.
#pragma once

#include <cstdint>
#include <string_view>

class COptionLineReader {
  public:
    explicit COptionLineReader(std::string_view bytes) : bytes_(bytes) {}

    // The next line without its line end and outer blanks; empty at the end.
    std::string_view ReadLine();
    // True when every byte has been read (after the last line, whether or
    // not it had a line end).
    bool AtEnd() const { return pos_ >= bytes_.size(); }
    // The number of lines read so far: the 1-based number of the line read
    // last.
    uint32_t GetLineNumber() const { return lineNumber_; }

  private:
    std::string_view bytes_;
    size_t pos_ = 0;
    uint32_t lineNumber_ = 0;
};

// A number of the option file: optional blanks or tabs, an optional sign and
// decimal digits; whatever follows the digits is ignored. Text without
// digits there, and a number that does not fit 32 bits, count as 0.
int32_t ParseOptionNumber(std::string_view text);
