// The stream body: the one interface over every kind of stream (disk files,
// memory, sockets, pipes).
//
// A stream has an int32 byte position and size, block and single byte/unit
// transfer, line reading and writing, and a text type fixed when it is made:
//
//   type  text                      line unit  translation (where the kind applies it)
//   0     binary                    byte/unit  none
//   1     8-bit, CR LF line ends    byte       read drops CR; write puts CR before LF
//   2     8-bit, LF line ends       byte       none
//   3     8-bit, CR line ends       byte       read CR -> LF; write LF -> CR
//   4     UTF-16LE, CR LF           unit       read drops unit 13; write puts 13 before 10
//   5     UTF-16LE, LF              unit       none
//   6     UTF-16LE, CR              unit       read 13 -> 10; write 10 -> 13
//
// Translation happens inside the block, byte and unit transfers, so the line
// functions see line feeds only. UTF-16 text has no byte-order mark; the
// caller chooses the type. Which kinds translate which types is stated by
// each kind.
//
// Bodies are reference counted (locked count) and held by CXFile handles;
// the last handle deletes the body, whose destructor releases what the kind
// holds. A body is made with count 0; the first handle takes it.
//
// Failures throw CMTXFileException (module "xfile"): 10009 misuse, 11001
// operating-system failure, 10005 invalid text type; CMTMemoryException
// 10008 when memory runs out.
#pragma once

#include <cstdint>

#include "mt/libraries/mtbase/strings/str.h"
#include "mt/libraries/mtbase/strings/uni_str.h"

namespace MTBase {

class CBlob;
class CXFile;

// Text types.
constexpr int32_t kXFileBinary = 0;
constexpr int32_t kXFileTextCrLf = 1;
constexpr int32_t kXFileTextLf = 2;
constexpr int32_t kXFileTextCr = 3;
constexpr int32_t kXFileUnicodeCrLf = 4;
constexpr int32_t kXFileUnicodeLf = 5;
constexpr int32_t kXFileUnicodeCr = 6;

// What the single transfers return at the end or on failure.
constexpr uint32_t kXFileEnd = 0xFFFF;

class CXFileRep {
  public:
    // `name` is the full name the stream was opened or created under; it
    // appears in every error message.
    CXFileRep(const CStr& name, int32_t textType);
    virtual ~CXFileRep();
    CXFileRep(const CXFileRep&) = delete;
    CXFileRep& operator=(const CXFileRep&) = delete;

    // Positions clamp to 0..size where the kind says so. SeekFromEnd(n)
    // moves to size - n and returns the new position.
    virtual void SeekFromStart(int32_t position) = 0;
    virtual int32_t SeekFromEnd(int32_t offset) = 0;
    virtual void SeekFromCurrent(int32_t offset) = 0;
    virtual int32_t GetPosition() = 0;
    virtual int32_t GetSize() = 0;

    // Returns the number of bytes stored into `buffer` (at most `count`).
    virtual uint32_t ReadBlock(void* buffer, uint32_t count) = 0;
    // Returns the number of source bytes taken from `buffer`.
    virtual uint32_t WriteBlock(const void* buffer, uint32_t count) = 0;

    // Reads one line into `out` (emptied first), the line feed not stored.
    // True when a line feed ended the line; false at the end of the stream,
    // with whatever was read before it left in `out`. Types 0-3 read bytes,
    // 4-6 units; a unit above 255 is stored as ".". A type above 6 reads
    // nothing and answers false.
    virtual bool ReadLine(CStr& out);
    virtual void WriteNewline();
    virtual void WriteLine(const CStr& line);
    virtual void WriteChar(char c);
    virtual void WriteCStr(const CStr& text);

    // Returns the byte written, or kXFileEnd on failure.
    virtual uint32_t PutByte(uint32_t value) = 0;
    // Returns 0-255, or kXFileEnd at the end. The base reads one byte with
    // ReadBlock.
    virtual uint32_t GetByte();

    // As ReadLine, into 16-bit units: types 1-3 read bytes, 0 and 4-6 units.
    virtual bool ReadLineW(CUniStr& out);
    virtual void WriteNewlineW();
    virtual void WriteLineW(const CUniStr& line);
    // Types 1-3 write a byte ("." for a character above 255), others a unit.
    virtual void WriteCharW(char16_t c);
    // Types 1-3 narrow the text strictly (a unit above 255 throws 10600);
    // others write its units.
    virtual void WriteString(const CUniStr& text);

    // Returns the unit, or kXFileEnd on failure or at the end. The base
    // moves the unit's two bytes, low byte first, with WriteBlock/ReadBlock.
    virtual uint32_t PutUnit(uint32_t unit);
    virtual uint32_t GetUnit();

    virtual void Flush() = 0;
    virtual bool AtEnd() = 0;

    // A pointer to `length` bytes of the stream from `offset`, valid while
    // the stream lives and is not truncated; null for kinds without a view
    // or a range outside it.
    virtual const void* GetMappedView(int32_t offset, int32_t length);
    virtual bool IsUnbuffered();
    // Locks a byte range without waiting; returns the lock id. The base
    // throws 10009 "Locking not supported".
    virtual int32_t LockRegion(int32_t offset, int32_t length);
    virtual void UnlockRegion(int32_t lockId);
    virtual void Truncate(int32_t size) = 0;
    // An independent copy of the stream; the base throws 10009.
    virtual CXFile Duplicate();
    // Reads the whole stream from its start into a new blob held by `out`
    // (emptied first; stays empty for an empty stream). The blob's length
    // is the number of bytes the read stored.
    virtual void ReadAllToBlob(CBlob& out);

    const CStr& GetName() const { return m_name; }
    int32_t GetTextType() const { return m_textType; }

    // The reference count; changed only by CXFile.
    int32_t m_refCount = 0;

  protected:
    CStr m_name;
    int32_t m_textType;
};

}  // namespace MTBase
