// CGenericXFileRep: the file value (kind 10), an open stream with its name.
//
// Two file values are equal when their names are (unit for unit) and order
// by name as strings do; the stream plays no part. A clone shares the
// stream. Text: "@" and the name. The stream stays open while a value holds
// it.
//
// Binary payload (after the int32 kind code 10), little-endian:
//   int32 n    2 x the name's length in UTF-16 units
//   n bytes    the name's units
//   int32 size the stream's size in bytes (0 without a stream)
//   size bytes the stream's content from its start, copied in chunks of at
//              most 0x80000 bytes; the stream is then at its start again
// Reading makes a new memory stream (CXFileSpaceRegistry::CreateMemoryFile,
// text type 0) for the content; the size is checked against what the input
// still holds (11001 otherwise).
#pragma once

#include "mt/libraries/mtbase/generic/generic.h"
#include "mt/libraries/mtbase/generic/generic_body_base.h"
#include "mt/libraries/mtbase/streams/xfile.h"
#include "mt/libraries/mtbase/strings/uni_str.h"

namespace MTBase {

class CGenericXFileRep : public TGenericBody<CGenericXFileRep> {
  public:
    // Shares `stream` (may be empty); an empty name takes the stream's own
    // name, each byte one unit.
    CGenericXFileRep(const CXFile& stream, const CUniStr& name);

    CGenericBodyBase* Clone() const override;
    void ReadBinary(CXFile& stream) override;
    void WriteBinary(CXFile& stream) const override;
    CUniStr ToText() const override;
    CUniStr ToIndentedText(uint32_t options) const override;

    bool IsEqualTo(const CGenericXFileRep& other) const { return m_name.Equals(other.m_name); }
    bool IsLessThan(const CGenericXFileRep& other) const;
    bool IsLessOrEqualTo(const CGenericXFileRep& other) const;

    CXFile& StreamRef() { return m_stream; }
    const CXFile& StreamRef() const { return m_stream; }
    CUniStr GetName() const { return m_name; }
    void SetName(const CUniStr& name) { m_name = name; }

  private:
    CXFile m_stream;
    CUniStr m_name;
};

class CGenericXFile : public CGeneric {
  public:
    CGenericXFile() = default;
    explicit CGenericXFile(CGenericXFileRep* rep) : CGeneric(rep) {}

    // As CGeneric's, but only the null value or a file value is taken; any
    // other value throws (10003, 11001) and the handle keeps its value.
    void Parse(const CUniStr& text) { ParseKind(text, &IsBodyOf<CGenericXFileRep>); }
    void ReadBinary(CXFile& stream) { ReadBinaryKind(stream, &IsBodyOf<CGenericXFileRep>); }

    // A file value holding `stream` (shared) and `name`, or the stream's
    // name when `name` is empty. CMemoryError when it cannot be allocated.
    static CGenericXFile Construct(const CXFile& stream, const CUniStr& name);
};

}  // namespace MTBase
