/*
 * Supplies the default line, character and whole-stream operations on top of the few transfers
 * each kind must implement. The text type decides whether a call moves bytes or 16-bit units, and
 * line ends are passed down as a plain 10 so that the transfers can translate them. The 8-bit and
 * the W functions differ for type 0: the first treat it as bytes, the second as units. Kinds may
 * override these defaults, and the optional features either answer null or false or throw.
 */
#include "mt/libraries/mtbase/streams/xfile_rep.h"

#include <bit>
#include <cstdlib>
#include <string>

#include "mt/libraries/mtbase/generic/blob_rep.h"
#include "mt/libraries/mtbase/streams/xfile.h"
#include "mt/libraries/mtbase/streams/xfile_error.h"

namespace MTBase {

// UTF-16 text moves between memory and streams as the bytes of char16_t
// values, which are little-endian on every target of this library.
static_assert(std::endian::native == std::endian::little);

namespace {

bool IsEightBitText(int32_t textType) {
    return textType >= 1 && textType <= 3;
}
bool IsUnicodeText(int32_t textType) {
    return textType >= 4 && textType <= 6;
}
bool IsValidTextType(int32_t textType) {
    return textType >= 0 && textType <= 6;
}

}  // namespace

CXFileRep::CXFileRep(const CStr& name, int32_t textType) : m_name(name), m_textType(textType) {}

CXFileRep::~CXFileRep() = default;

// Collects values until a line feed or the end. If the stream ends in "ab" without a line feed,
// the result is false but `out` holds "ab", so a caller that stops on false must still look at
// `out` for a last line.
bool CXFileRep::ReadLine(CStr& out) {
    out = CStr();
    if (!IsValidTextType(m_textType)) return false;
    const bool units = IsUnicodeText(m_textType);
    std::string line;
    for (;;) {
        const uint32_t value = units ? GetUnit() : GetByte();
        if (value == kXFileEnd || value == 10) {
            out = CStr(line.data(), static_cast<int32_t>(line.size()));
            return value == 10;
        }
        line.push_back(value > 255 ? '.' : static_cast<char>(value));
    }
}

bool CXFileRep::ReadLineW(CUniStr& out) {
    out = CUniStr();
    if (!IsValidTextType(m_textType)) return false;
    const bool bytes = IsEightBitText(m_textType);
    std::u16string line;
    for (;;) {
        // Type 0 is not 8-bit text, so it is read in units here, while ReadLine reads the same
        // type byte by byte.
        const uint32_t value = bytes ? GetByte() : GetUnit();
        if (value == kXFileEnd || value == 10) {
            out = CUniStr(line.data(), static_cast<int32_t>(line.size()), true);
            return value == 10;
        }
        line.push_back(static_cast<char16_t>(value));
    }
}

void CXFileRep::WriteNewline() {
    if (IsUnicodeText(m_textType)) {
        PutUnit(10);
    } else {
        PutByte(10);
    }
}

void CXFileRep::WriteLine(const CStr& line) {
    WriteCStr(line);
    WriteNewline();
}

void CXFileRep::WriteChar(char c) {
    const uint32_t value = static_cast<unsigned char>(c);
    if (IsUnicodeText(m_textType)) {
        PutUnit(value);
    } else {
        PutByte(value);
    }
}

void CXFileRep::WriteCStr(const CStr& text) {
    if (IsUnicodeText(m_textType)) {
        const CUniStr wide = CUniStr(text);
        // WriteBlock counts bytes, so three characters are written with a count of 6.
        WriteBlock(wide.GetText(), 2 * static_cast<uint32_t>(wide.GetLength()));
    } else {
        WriteBlock(text.GetText(), static_cast<uint32_t>(text.GetLength()));
    }
}

// For type 0 this writes the two bytes 10 and 0, where WriteNewline writes the single byte 10.
void CXFileRep::WriteNewlineW() {
    if (IsEightBitText(m_textType)) {
        PutByte(10);
    } else {
        PutUnit(10);
    }
}

void CXFileRep::WriteLineW(const CUniStr& line) {
    WriteString(line);
    WriteNewlineW();
}

void CXFileRep::WriteCharW(char16_t c) {
    if (IsEightBitText(m_textType)) {
        // Characters 0 to 255 keep their value as one byte; a higher one such as 0x20AC is stored
        // as ".".
        PutByte(c > 255 ? '.' : c);
    } else {
        PutUnit(c);
    }
}

void CXFileRep::WriteString(const CUniStr& text) {
    if (IsEightBitText(m_textType)) {
        const CStr narrow = text.ToCStr();
        // Empty narrowed text makes no WriteBlock call at all.
        if (narrow.GetLength() > 0) {
            WriteBlock(narrow.GetText(), static_cast<uint32_t>(narrow.GetLength()));
        }
    } else {
        WriteBlock(text.GetText(), 2 * static_cast<uint32_t>(text.GetLength()));
    }
}

const void* CXFileRep::GetMappedView(int32_t /*offset*/, int32_t /*length*/) {
    return nullptr;
}

bool CXFileRep::IsUnbuffered() {
    return false;
}

int32_t CXFileRep::LockRegion(int32_t /*offset*/, int32_t /*length*/) {
    MTThrowXFileError(10009, "Locking not supported", __LINE__);
}

void CXFileRep::UnlockRegion(int32_t /*lockId*/) {
    MTThrowXFileError(10009, "Locking not supported", __LINE__);
}

CXFile CXFileRep::Duplicate() {
    MTThrowXFileError(10009, "Invalid call for this type of file", __LINE__);
}

// Reads never make the data longer (they only drop or replace CR), so a
// buffer of the stream's size always holds the whole content.
void CXFileRep::ReadAllToBlob(CBlob& out) {
    // Emptying the blob first means it stays empty when the stream has no data or a later step
    // throws.
    out.Release();
    const int32_t size = GetSize();
    if (size <= 0) return;
    // The caller's position is not restored; the read goes on from the start of the stream.
    SeekFromStart(0);
    auto* buffer = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(size)));
    if (buffer == nullptr) MTThrowXFileOutOfMemory(__LINE__);
    uint32_t stored = 0;
    try {
        stored = ReadBlock(buffer, static_cast<uint32_t>(size));
    } catch (...) {
        // No blob holds the buffer yet, so it has to be freed here before the exception goes on.
        std::free(buffer);
        throw;
    }
    CBlobRep* blob = CBlobRep::ConstructFromBuffer(buffer, size);
    // Translation can store less than the size: "a\r\nb" in a type 1 stream that translates
    // occupies 4 bytes but reads as 3, and the length must be 3 to leave out the unfilled tail.
    blob->SetLength(static_cast<int32_t>(stored));
    out = CBlob(blob);
}

uint32_t CXFileRep::GetByte() {
    unsigned char byte;
    // A byte is at most 255, so it cannot be mistaken for kXFileEnd.
    return ReadBlock(&byte, 1) == 1 ? byte : kXFileEnd;
}

uint32_t CXFileRep::PutUnit(uint32_t unit) {
    // The low byte goes first, so unit 0x0141 is written as 0x41, 0x01. Bits above the lowest 16
    // are dropped, both here and in the result.
    const unsigned char bytes[2] = {static_cast<unsigned char>(unit),
                                    static_cast<unsigned char>(unit >> 8)};
    return WriteBlock(bytes, 2) == 2 ? (unit & 0xFFFF) : kXFileEnd;
}

uint32_t CXFileRep::GetUnit() {
    unsigned char bytes[2];
    // A single leftover byte does not make a unit and is reported as the end.
    return ReadBlock(bytes, 2) == 2 ? (bytes[0] | (bytes[1] << 8)) : kXFileEnd;
}

}  // namespace MTBase
