// CXFile: the handle of a stream body (CXFileRep).
//
// One pointer to a body, null for no stream. Copying shares the body (locked
// count); releasing the last handle deletes it. Every forwarding operation
// does nothing, or answers 0, false, an empty string or null, when the
// handle holds no stream. Operations not forwarded here are reached through
// GetRep(). A handle must not be used by two threads at once; whether the
// body may be depends on its kind.
#pragma once

#include <cstdint>

#include "mt/libraries/mtbase/streams/xfile_rep.h"

namespace MTBase {

class CXFile {
  public:
    CXFile() = default;
    // Takes a share of `rep` (which may be null), e.g. a freshly made body.
    explicit CXFile(CXFileRep* rep);
    CXFile(const CXFile& other);
    CXFile(CXFile&& other) noexcept;
    CXFile& operator=(const CXFile& other);
    CXFile& operator=(CXFile&& other) noexcept;
    ~CXFile();

    // Opens a name at a root id through the file-space registry and holds
    // the result; failures propagate (11002 "File not found : " ...).
    // Defined beside the registry.
    void Open(int32_t rootId, const CStr& name, bool buffered, int32_t textType, bool readOnly,
              int32_t shareMode);
    void OpenMemoryMapped(int32_t rootId, const CStr& name, bool readOnly, int32_t size,
                          int32_t textType);

    // Releases the present body and takes a share of `rep`.
    void Attach(CXFileRep* rep);
    void Assign(const CXFile& other);
    // Releases the body; the handle is then empty.
    void Release();

    CXFileRep* GetRep() const { return m_rep; }
    bool IsEmpty() const { return m_rep == nullptr; }

    CStr GetName() const;
    void SeekFromStart(int32_t position);
    int32_t GetSize() const;
    uint32_t ReadBlock(void* buffer, uint32_t count);
    uint32_t WriteBlock(const void* buffer, uint32_t count);
    bool ReadLine(CStr& out);
    void WriteLine(const CStr& line);
    void WriteString(const CUniStr& text);
    void Flush();
    // The start of the whole mapped view; null for kinds without one.
    const void* GetMappedView() const;

    // The rest of the stream, from the position to the end or to the first
    // NUL byte, as 8-bit text. With a mapped view the bytes are taken
    // untranslated and the position moves to the end; otherwise they come
    // from GetByte and the position moves past the NUL byte.
    CStr ReadAllText();

  private:
    CXFileRep* m_rep = nullptr;
};

}  // namespace MTBase
