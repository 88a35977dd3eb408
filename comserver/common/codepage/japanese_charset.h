// Japanese text in EUC-JP or 7-bit JIS: recognising the encoding and
// turning it into Shift-JIS (code page 932) byte by byte, as a stream.
//
// The encoding is decided by walking the code-type graph
// (code_type_graph.h) over the bytes until an edge gives a verdict. Shift-JIS
// passes unchanged; EUC-JP and 7-bit JIS go through a converter whose state
// carries from one piece of input to the next, so a character split across
// two pieces converts as if whole.
//
// Objects here are owned by one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "comserver/common/codepage/code_type_graph.h"

namespace comserver {

// Not yet decided.
inline constexpr int32_t kCodeTypeNone = 0;

// Walks the graph one byte at a time.
class JapaneseCodeDetector {
  public:
    // Advances by one byte; does nothing once a verdict was reached.
    void Feed(uint8_t byte);

    bool Done() const { return m_done; }
    // A kCodeType... result, kCodeTypeNone until the verdict.
    int32_t Code() const { return m_code; }

  private:
    const CodeTypeNode* m_node = &kCodeTypeStart;
    bool m_done = false;
    int32_t m_code = kCodeTypeNone;
};

// Turns bytes of one encoding into Shift-JIS. A call appends to `out` at
// most one byte more than it reads (a byte held back from the previous call
// completes its pair). A byte still held when the object goes is lost.
class RealCodeTypeConvertor {
  public:
    virtual ~RealCodeTypeConvertor() = default;
    virtual void Convert(const uint8_t* bytes, size_t length, std::string& out) = 0;
};

// 7-bit JIS: ESC "$" x enters two-byte mode, ESC "(" x leaves it, where x
// (the designator's final byte) is dropped; any other byte after ESC is
// dropped. In two-byte mode each pair is a JIS X 0208 cell. A line feed or
// carriage return ends two-byte mode and is kept.
class SevenToShiftJISConvertor : public RealCodeTypeConvertor {
  public:
    void Convert(const uint8_t* bytes, size_t length, std::string& out) override;

  private:
    bool m_escapePending = false;
    bool m_skipNext = false;
    bool m_twoByteMode = false;
    int m_heldByte = -1;  // first byte of a pair, -1 when none
};

// EUC-JP: a pair of bytes A1-FE is a JIS X 0208 cell, 8E and A1-DF a
// half-width katakana (the second byte alone). Anything else, JIS X 0212
// after 8F included, passes unchanged.
class EUCToShiftJISConvertor : public RealCodeTypeConvertor {
  public:
    void Convert(const uint8_t* bytes, size_t length, std::string& out) override;

  private:
    bool m_singleShiftPending = false;
    int m_leadByte = -1;  // -1 when none
};

// The converter chosen for a code type, made once.
class CodeTypeConvertorHolder {
  public:
    // Chooses `code` and makes its converter: EUC-JP takes an
    // EUCToShiftJISConvertor, the three JIS forms a SevenToShiftJISConvertor,
    // Shift-JIS none. Only the first call counts.
    void Choose(int32_t code);

    int32_t Code() const { return m_code; }
    bool HasConvertor() const { return m_convertor != nullptr; }

    // Appends the converted bytes; without a converter, appends nothing.
    void Convert(const uint8_t* bytes, size_t length, std::string& out);

  private:
    int32_t m_code = kCodeTypeNone;
    std::unique_ptr<RealCodeTypeConvertor> m_convertor;
};

// Takes Japanese text in pieces, decides its encoding and hands out
// Shift-JIS. Until the encoding is decided the bytes wait as they came;
// only their leading run of ASCII (below 0x80, ESC excluded, which every
// encoding keeps) can be read. Once decided, everything waiting is converted
// and every later piece as it comes.
class CharsetMapper2SJIS {
  public:
    virtual ~CharsetMapper2SJIS() = default;

    virtual void Put(const char* bytes, size_t length);
    // No more input: whatever waits becomes readable as it is.
    virtual void EndInput();
    // Input has ended and nothing is left to read.
    virtual bool IsDrained() const;
    // The bytes Read can hand out now.
    virtual size_t Available() const;
    // Moves at most `maximum` readable bytes to `out`; returns the count.
    virtual size_t Read(char* out, size_t maximum);

    // The code type decided so far (kCodeTypeNone until then).
    int32_t CodeType() const { return m_detector.Code(); }

  private:
    std::string m_buffer;
    bool m_inputEnded = false;
    JapaneseCodeDetector m_detector;
    CodeTypeConvertorHolder m_holder;
};

// The Shift-JIS bytes of the JIS X 0208 cell (row byte, cell byte), each
// 0x21-0x7E.
std::pair<uint8_t, uint8_t> JisToShiftJis(uint8_t row, uint8_t cell);

// Japanese text in EUC-JP or 7-bit JIS as UTF-16, up to its first NUL.
// Text whose encoding the bytes never decide is read as EUC-JP (7-bit JIS
// always announces itself); text they decide as Shift-JIS is read as such.
std::u16string JapaneseToWide(const char* bytes, size_t length);

// 51932 when the bytes decide EUC-JP or 7-bit JIS, 932 when they decide
// Shift-JIS, -1 when they decide nothing.
int32_t SniffJapaneseCodePage(const char* bytes, size_t length);

}  // namespace comserver
