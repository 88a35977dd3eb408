// CXThreadToThreadPipeSpace: in-process pipes named "TTPIPE:" + pipe name,
// each joining one writing stream (CXThreadToThreadPipeSource) and one
// reading stream (CXThreadToThreadPipeSink), used by two threads of this
// process. Pipes carry raw bytes; no framing is added.
//
// Names: the pipe name is all the text after the prefix (any characters,
// possibly empty) and is compared exactly. Open with readOnly gives the
// reading end, else the writing end; either end may come first, and the
// first Open of a name makes the pipe. Create gives the writing end of a
// new pipe. A pipe is live from its first Open until both ends are gone;
// then its name is free again (bytes written before any reader opened the
// name are lost when the writer goes first).
//
// The ring holds at most 4095 bytes. A transfer that finds the ring empty
// (reading) or full (writing) waits; every transfer that adds or removes
// bytes wakes the other side if it waits, so byte-wise request/response
// over two pipes never stalls. Closing an end (releasing its last handle)
// closes the pipe: the reader still receives the bytes left in the ring,
// then the end (ReadBlock 0, GetByte/GetUnit 0xFFFF, AtEnd true); the
// writer's transfers give 0 or 0xFFFF. A closed pipe stays closed until
// both ends are gone.
//
// Misuse (CMTXFileException 10009):
//   "Not a ttpipe"                                   Open/Create of another kind of name
//   "This pipe already has a reader" / "... writer"  a second end of one side
//   "Create called for a pipe that already exists"
//   "ReadBlock called on the write-only side of a pipe."  reading the writing end
//   "Write called on the read-only side of a pipe."       writing the reading end
//   "Not supported for pipes"                        seeking, size, views, locks,
//                                                    truncation, append, mapping,
//                                                    folders, delete, rename
// IsReadOnly is false, GetLength 0, GetCreationTime false, FindFiles finds
// nothing. Through the registry a refused Open shows as 11002.
//
// Threads: the space's lock serialises its table; each pipe's lock its ring
// and flags, never held while waiting. A closing end takes the space's lock,
// then the pipe's. Each end is used by one thread at a time. Every end holds
// the space, so the space outlives its pipes; were it destroyed with a live
// pipe it would log 10009 "a pipe has not been released" (it never throws).
#pragma once

#include <cstdint>
#include <vector>

#include "mt/libraries/mtbase/filespace/stream_file_space.h"
#include "mt/libraries/mtbase/lock.h"

namespace MTBase {

class CXPipeBuffer;

class CXThreadToThreadPipeSpace : public CXStreamFileSpace {
  public:
    CXThreadToThreadPipeSpace();
    ~CXThreadToThreadPipeSpace() override;

    CXFile Open(const CStr& name, bool buffered, int32_t textType, bool readOnly,
                int32_t shareMode) override;
    CXFile Create(const CStr& name, bool buffered, int32_t textType) override;
    // True while a pipe of that name is live.
    bool Exists(const CStr& name) override;
    bool IsReadOnly(const CStr& name) override;
    int32_t GetLength(const CStr& name) override;
    bool GetCreationTime(const CStr& name, uint32_t* high, uint32_t* low) override;
    // True for a "TTPIPE:" name, left unchanged.
    bool ResolveName(const CStr& directory, CStr& name) override;

    // Called by an end's destructor.
    void CloseEnd(int32_t entry, bool reader);

  private:
    struct Entry {
        CXPipeBuffer* buffer = nullptr;  // null for a free entry
        bool writer = false;
        bool reader = false;
        CStr name;
    };

    // The live entry of `pipeName`, -1 when none; caller holds the lock.
    int32_t FindLive(const CStr& pipeName) const;
    CXFile OpenEnd(const CStr& name, int32_t textType, bool reader);

    std::vector<Entry> m_pipes;
    CQuickLock m_lock;
};

}  // namespace MTBase
