/*
 * Keeps the reference count of a stream body in step with the handles that hold it, and forwards
 * operations to the body when there is one. Copying goes through Attach or the pointer
 * constructor, which add a share; moving hands the share over without changing the count. Release
 * gives a share up and deletes the body with the last one.
 */
#include "mt/libraries/mtbase/streams/xfile.h"

#include <cstring>
#include <string>
#include <utility>

#include "mt/libraries/mtbase/ref_count.h"

namespace MTBase {

CXFile::CXFile(CXFileRep* rep) : m_rep(rep) {
    if (m_rep != nullptr) MTAtomicIncrement(&m_rep->m_refCount);
}

CXFile::CXFile(const CXFile& other) : CXFile(other.m_rep) {}

CXFile::CXFile(CXFile&& other) noexcept : m_rep(std::exchange(other.m_rep, nullptr)) {}

CXFile& CXFile::operator=(const CXFile& other) {
    Assign(other);
    return *this;
}

CXFile& CXFile::operator=(CXFile&& other) noexcept {
    // Without this test a self-move would release the body and leave the handle empty.
    if (this != &other) {
        Release();
        m_rep = std::exchange(other.m_rep, nullptr);
    }
    return *this;
}

CXFile::~CXFile() {
    Release();
}

void CXFile::Attach(CXFileRep* rep) {
    // Take the new share first so that attaching the present body is safe.
    if (rep != nullptr) MTAtomicIncrement(&rep->m_refCount);
    Release();
    m_rep = rep;
}

void CXFile::Assign(const CXFile& other) {
    Attach(other.m_rep);
}

void CXFile::Release() {
    // The decrement answers true when the last share is gone, and only then is the body deleted.
    if (m_rep != nullptr && MTAtomicDecrement(&m_rep->m_refCount)) delete m_rep;
    m_rep = nullptr;
}

CStr CXFile::GetName() const {
    return m_rep != nullptr ? m_rep->GetName() : CStr();
}

void CXFile::SeekFromStart(int32_t position) {
    if (m_rep != nullptr) m_rep->SeekFromStart(position);
}

int32_t CXFile::GetSize() const {
    return m_rep != nullptr ? m_rep->GetSize() : 0;
}

uint32_t CXFile::ReadBlock(void* buffer, uint32_t count) {
    return m_rep != nullptr ? m_rep->ReadBlock(buffer, count) : 0;
}

uint32_t CXFile::WriteBlock(const void* buffer, uint32_t count) {
    return m_rep != nullptr ? m_rep->WriteBlock(buffer, count) : 0;
}

bool CXFile::ReadLine(CStr& out) {
    if (m_rep == nullptr) {
        out = CStr();
        return false;
    }
    return m_rep->ReadLine(out);
}

void CXFile::WriteLine(const CStr& line) {
    if (m_rep != nullptr) m_rep->WriteLine(line);
}

void CXFile::WriteString(const CUniStr& text) {
    if (m_rep != nullptr) m_rep->WriteString(text);
}

void CXFile::Flush() {
    if (m_rep != nullptr) m_rep->Flush();
}

const void* CXFile::GetMappedView() const {
    return m_rep != nullptr ? m_rep->GetMappedView(0, 0) : nullptr;
}

// The size and position are read first, so a body that refuses either one throws here instead of
// returning text.
CStr CXFile::ReadAllText() {
    if (m_rep == nullptr) return CStr();
    const int32_t size = m_rep->GetSize();
    const int32_t position = m_rep->GetPosition();
    if (size - position <= 0) return CStr();
    std::string text;
    // Kinds without a view return null and take the byte loop below.
    if (const auto* view = static_cast<const char*>(m_rep->GetMappedView(0, 0))) {
        const char* start = view + position;
        const void* nul = std::memchr(start, 0, static_cast<size_t>(size - position));
        // The text ends before the first NUL, or at the end of the view when there is none: with
        // "ab\0cd" at position 0 it is "ab".
        text.assign(start, nul != nullptr ? static_cast<const char*>(nul) : view + size);
        m_rep->SeekFromEnd(0);
    } else {
        // The NUL that ends the loop has already been consumed, so a later read starts behind it.
        for (uint32_t value = m_rep->GetByte(); value != kXFileEnd && value != 0;
             value = m_rep->GetByte()) {
            // A UTF-16 body can return a unit above 255 from GetByte, which has no 8-bit form here
            // and becomes ".".
            text.push_back(value > 255 ? '.' : static_cast<char>(value));
        }
    }
    return CStr(text.data(), static_cast<int32_t>(text.size()));
}

}  // namespace MTBase
