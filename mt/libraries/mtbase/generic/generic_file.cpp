/*
 * Implements the file value, a shared stream whose name alone decides equality and order. Writing
 * copies the stream's whole content after the name, and reading rebuilds it in a new memory
 * stream. Both directions go through a bounded buffer and leave the content stream at its start
 * when they succeed.
 */
#include "mt/libraries/mtbase/generic/generic_file.h"

#include <algorithm>
#include <new>
#include <vector>

#include "mt/libraries/mtbase/filespace/file_space_registry.h"
#include "mt/libraries/mtbase/generic/generic_binary.h"
#include "mt/libraries/mtbase/mt_exception.h"
#include "mt/libraries/mtbase/streams/xfile_error.h"
#include "mt/libraries/mtbase/strings/match_mode.h"

namespace MTBase {
namespace {

constexpr uint32_t kChunkBytes = 0x80000;

}  // namespace

CGenericXFileRep::CGenericXFileRep(const CXFile& stream, const CUniStr& name)
    : TGenericBody(kGenericFile), m_stream(stream), m_name(name) {
    // The name must be settled here because comparison and text use m_name and never ask the
    // stream. Without a stream, an empty name stays empty.
    if (m_name.GetLength() == 0 && !m_stream.IsEmpty()) m_name = CUniStr(m_stream.GetName());
}

CGenericBodyBase* CGenericXFileRep::Clone() const {
    return new (std::nothrow) CGenericXFileRep(m_stream, m_name);
}

bool CGenericXFileRep::IsLessThan(const CGenericXFileRep& other) const {
    return m_name.Compare(other.m_name) == kMTCompareLess;
}

bool CGenericXFileRep::IsLessOrEqualTo(const CGenericXFileRep& other) const {
    return m_name.Compare(other.m_name) != kMTCompareGreater;
}

void CGenericXFileRep::WriteBinary(CXFile& stream) const {
    MTGenericWriteInt32(stream, kGenericFile);
    MTGenericWriteUnits(stream, m_name);
    // The cast is needed because sizing, seeking and reading go through a non-const stream; the
    // content is not altered, but its position moves.
    CXFile& content = const_cast<CXFile&>(m_stream);
    const int32_t size = content.IsEmpty() ? 0 : content.GetSize();
    MTGenericWriteInt32(stream, size);
    if (size <= 0) return;
    // Small content gets a buffer of just its size: 5 bytes need 5, while 0x80001 bytes take two
    // rounds, 0x80000 and then 1.
    std::vector<unsigned char> chunk(std::min<uint32_t>(kChunkBytes, static_cast<uint32_t>(size)));
    // The stream is shared, so its position may be anywhere; without this seek, bytes before it
    // would be missed.
    content.SeekFromStart(0);
    for (uint32_t left = static_cast<uint32_t>(size); left > 0;) {
        const uint32_t count = std::min<uint32_t>(left, static_cast<uint32_t>(chunk.size()));
        if (content.ReadBlock(chunk.data(), count) != count ||
            stream.WriteBlock(chunk.data(), count) != count) {
            // Rewinds before throwing too, so other holders of the stream find it at its start.
            content.SeekFromStart(0);
            MTThrowXFileError(kMTErrorInputOutput, "Write operation failed", __LINE__);
        }
        left -= count;
    }
    content.SeekFromStart(0);
}

void CGenericXFileRep::ReadBinary(CXFile& stream) {
    CXFile content = CXFileSpaceRegistry::Global().CreateMemoryFile(0);
    m_name = MTGenericReadUnits(stream);
    // The count is in single bytes, hence the element size 1. A size of 0 skips the loop, so a
    // value written without a stream comes back with an empty memory stream.
    const int32_t size = MTGenericReadCount(stream, 1);
    std::vector<unsigned char> chunk(std::min<uint32_t>(kChunkBytes, static_cast<uint32_t>(size)));
    for (uint32_t left = static_cast<uint32_t>(size); left > 0;) {
        const uint32_t count = std::min<uint32_t>(left, static_cast<uint32_t>(chunk.size()));
        if (stream.ReadBlock(chunk.data(), count) != count) MTThrowGenericReadError(__LINE__);
        if (content.WriteBlock(chunk.data(), count) != count) {
            MTThrowXFileError(kMTErrorInputOutput, "Write operation failed", __LINE__);
        }
        left -= count;
    }
    content.SeekFromStart(0);
    // Assigned last, so a failed read never leaves a partly filled stream in the body.
    m_stream = content;
}

CUniStr CGenericXFileRep::ToText() const {
    CUniStr text(u"@");
    text.Append(m_name);
    return text;
}

CUniStr CGenericXFileRep::ToIndentedText(uint32_t) const {
    return ToText();
}

CGenericXFile CGenericXFile::Construct(const CXFile& stream, const CUniStr& name) {
    auto* rep = new (std::nothrow) CGenericXFileRep(stream, name);
    if (rep == nullptr) throw CMemoryError();
    return CGenericXFile(rep);
}

}  // namespace MTBase
