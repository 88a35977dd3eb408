/*
 * Joins two threads of one process through named byte rings. OpenEnd finds or makes the table
 * entry of a name and hands out a writing or reading stream that points at the entry's ring.
 * Transfers then go straight to the ring under the ring's own lock and do not touch the table. An
 * end's destructor comes back through CloseEnd, which closes the ring at once and frees it when
 * neither end is left. Opening, creating and closing hold the space's lock throughout, so an
 * entry's flags and its ring change together.
 */
#include "mt/libraries/mtbase/filespace/thread_pipe_space.h"

#include <atomic>
#include <cstring>
#include <string_view>
#include <thread>

#include "mt/libraries/mtbase/filespace/file_name.h"
#include "mt/libraries/mtbase/mt_exception.h"
#include "mt/libraries/mtbase/process/mt_event.h"
#include "mt/libraries/mtbase/streams/sequential_file_rep.h"
#include "mt/libraries/mtbase/streams/xfile_error.h"

namespace MTBase {

// One live pipe: a ring of kRingSize bytes holding at most kRingSize - 1
// (empty when the indices are equal, full when the write index is one
// behind the read index).
class CXPipeBuffer {
  public:
    static constexpr uint32_t kRingSize = 4096;
    // Wrapping an index with this mask works only while kRingSize is a power of two. The same
    // value is the capacity, because one byte stays unused to tell a full ring from an empty one.
    static constexpr uint32_t kMask = kRingSize - 1;

    // Waits only for the first byte, then gives what is there: asking for 1000 with 300 in the
    // ring returns 300. Bytes left in a closed pipe are still handed out, since m_closed is tested
    // only when the ring is empty. So 0 for a nonzero count means closed and drained.
    uint32_t Read(void* buffer, uint32_t count) {
        CTLockGuard guard(&m_lock);
        // The test is repeated after each wait, because WaitFor also returns for changes that
        // bring no data.
        while (Used() == 0) {
            if (m_closed) return 0;
            WaitFor(m_readerWaiting, m_data);
        }
        const uint32_t taken = count < Used() ? count : Used();
        CopyOut(static_cast<unsigned char*>(buffer), taken);
        return taken;
    }

    // Gives either `count` or 0, never a part. A block larger than the ring goes in pieces as the
    // reader makes room: 10000 bytes into an empty ring start with 4095. If the pipe closes before
    // the last piece is stored, the result is 0 even though the reader may have taken earlier
    // pieces.
    uint32_t Write(const void* data, uint32_t count) {
        CTLockGuard guard(&m_lock);
        const auto* source = static_cast<const unsigned char*>(data);
        uint32_t written = 0;
        while (!m_closed) {
            const uint32_t room = Free() < count - written ? Free() : count - written;
            // With a full ring `room` is 0; CopyIn then does nothing and the loop goes on to wait.
            CopyIn(source + written, room);
            written += room;
            if (written == count) return count;
            WaitFor(m_writerWaiting, m_space);
        }
        return 0;
    }

    uint32_t PutByte(uint32_t value) {
        {
            // The lock is given up before Write is called below. WaitFor unlocks only once, so a
            // lock still held here would keep the reader out while Write waits for space.
            CTLockGuard guard(&m_lock);
            if (m_closed) return kXFileEnd;
            if (Free() >= 1) {
                const auto byte = static_cast<unsigned char>(value);
                CopyIn(&byte, 1);
                return byte;
            }
        }
        const auto byte = static_cast<unsigned char>(value);
        // Another thread may have changed the ring since the lock was released, so Write tests for
        // closing and room again.
        return Write(&byte, 1) == 1 ? byte : kXFileEnd;
    }

    uint32_t GetByte() {
        unsigned char byte;
        {
            CTLockGuard guard(&m_lock);
            // Data is looked for before m_closed, so that bytes written before the close are still
            // delivered.
            if (Used() >= 1) {
                CopyOut(&byte, 1);
                return byte;
            }
            if (m_closed) return kXFileEnd;
        }
        return Read(&byte, 1) == 1 ? byte : kXFileEnd;
    }

    // Stores the low byte first: 0x4142 goes in as 0x42, 0x41. GetUnit joins the bytes in the same
    // order, so both must change together.
    uint32_t PutUnit(uint32_t unit) {
        const unsigned char bytes[2] = {static_cast<unsigned char>(unit),
                                        static_cast<unsigned char>(unit >> 8)};
        {
            CTLockGuard guard(&m_lock);
            if (m_closed) return kXFileEnd;
            // The direct path needs room for both bytes without wrapping. At m_write 4094 the unit
            // just fits (4094 + 2 = 4096); at 4095 it goes through Write, which can also wait
            // between the two bytes.
            if (Free() >= 2 && m_write + 2 <= kRingSize) {
                CopyIn(bytes, 2);
                return unit & 0xFFFF;
            }
        }
        return Write(bytes, 2) == 2 ? (unit & 0xFFFF) : kXFileEnd;
    }

    uint32_t GetUnit() {
        unsigned char bytes[2];
        {
            CTLockGuard guard(&m_lock);
            if (Used() >= 2 && m_read + 2 <= kRingSize) {
                CopyOut(bytes, 2);
                return bytes[0] | (bytes[1] << 8);
            }
            if (m_closed) return kXFileEnd;
        }
        // Read may give a single byte when that is all the ring holds, so the second is fetched by
        // another call, which waits if needed.
        for (uint32_t got = 0; got < 2;) {
            const uint32_t read = Read(bytes + got, 2 - got);
            if (read == 0) return kXFileEnd;
            got += read;
        }
        return bytes[0] | (bytes[1] << 8);
    }

    void Close() {
        CTLockGuard guard(&m_lock);
        m_closed = true;
        // Counted like a transfer, so that a thread still spinning in WaitFor notices the close.
        // It has not set its waiting flag yet, and Wake would pass it by.
        m_changes.fetch_add(1, std::memory_order_release);
        Wake(m_writerWaiting, m_space);
        Wake(m_readerWaiting, m_data);
    }

    bool IsClosed() {
        CTLockGuard guard(&m_lock);
        return m_closed;
    }

  private:
    // Caller holds the lock.
    uint32_t Used() const { return (m_write - m_read) & kMask; }
    // Used() relies on unsigned wraparound: with m_write 3 and m_read 4090, (3 - 4090) & 4095 is 9
    // bytes used, which leaves 4086 free.
    uint32_t Free() const { return kMask - Used(); }

    // Stores `count` bytes (count <= Free()) and wakes a waiting reader.
    void CopyIn(const unsigned char* source, uint32_t count) {
        // Nothing was stored, so the other side is neither counted a change nor woken for it.
        if (count == 0) return;
        // The bytes up to the ring's end go first and the rest to its start. With m_write 4094 and
        // count 5, two bytes go to 4094 and 4095, three to 0 to 2, and the index becomes 4099 &
        // 4095 = 3.
        const uint32_t first = count < kRingSize - m_write ? count : kRingSize - m_write;
        std::memcpy(m_ring + m_write, source, first);
        std::memcpy(m_ring, source + first, count - first);
        m_write = (m_write + count) & kMask;
        m_changes.fetch_add(1, std::memory_order_release);
        Wake(m_readerWaiting, m_data);
    }

    // Takes `count` bytes (count <= Used()) and wakes a waiting writer.
    void CopyOut(unsigned char* target, uint32_t count) {
        if (count == 0) return;
        const uint32_t first = count < kRingSize - m_read ? count : kRingSize - m_read;
        std::memcpy(target, m_ring + m_read, first);
        std::memcpy(target + first, m_ring, count - first);
        m_read = (m_read + count) & kMask;
        m_changes.fetch_add(1, std::memory_order_release);
        Wake(m_writerWaiting, m_space);
    }

    // One signal per wait: the flag is cleared by whoever signals.
    static void Wake(bool& waiting, CMTEvent& event) {
        // The flag is read and cleared under the ring's lock, which the callers hold. Further
        // transfers made before the woken thread runs therefore do not signal again.
        if (waiting) {
            waiting = false;
            event.Signal();
        }
    }

    // Caller holds the lock once; it is released while waiting. The other
    // side usually answers within microseconds, so the lock is first
    // released for a short bounded spin; any transfer or close seen then
    // returns at once (the caller tests its condition again) without
    // sleeping on the event.
    void WaitFor(bool& waiting, CMTEvent& event) {
        // Read while the lock is still held, so any change made after the caller tested its
        // condition gives a different count.
        const uint32_t seen = m_changes.load(std::memory_order_acquire);
        m_lock.Unlock();
        for (int spin = 0; spin < kSpins; ++spin) {
            if (m_changes.load(std::memory_order_acquire) != seen) break;
            std::this_thread::yield();
        }
        m_lock.Lock();
        // Checked again under the lock before going to sleep. A transfer that finished after the
        // spin but before this lock would have seen no waiting flag and sent no signal, and
        // without this test the thread could sleep through it.
        if (m_changes.load(std::memory_order_acquire) != seen) return;
        // Set before unlocking, so the next transfer or close on the other side sees it. That
        // signal may come before Wait is reached, so the event has to keep it until then.
        waiting = true;
        m_lock.Unlock();
        event.Wait();
        m_lock.Lock();
    }

    static constexpr int kSpins = 64;

    unsigned char m_ring[kRingSize];
    uint32_t m_read = 0;
    uint32_t m_write = 0;
    bool m_closed = false;
    bool m_writerWaiting = false;
    bool m_readerWaiting = false;
    std::atomic<uint32_t> m_changes{0};  // transfers and closes; changed under the lock
    CMTEvent m_space;
    CMTEvent m_data;
    CQuickLock m_lock;
};

namespace {

constexpr const char* kNotSupported = "Not supported for pipes";

// What the two ends share: the space (held, so it outlives the end), the
// pipe and the table entry.
class CXPipeEnd : public CXSequentialFileRep {
  public:
    CXPipeEnd(const CStr& name, int32_t textType, CXThreadToThreadPipeSpace* space,
              CXPipeBuffer* buffer, int32_t entry, bool reader)
        : CXSequentialFileRep(name, textType, kNotSupported),
          m_space(space),
          m_pipeSpace(space),
          m_buffer(buffer),
          m_entry(entry),
          m_reader(reader) {}
    // The body runs before the members are destroyed, so m_space still holds the space while
    // CloseEnd works in it.
    ~CXPipeEnd() override { m_pipeSpace->CloseEnd(m_entry, m_reader); }

    // True as soon as either end closes, even with bytes still in the ring. A reader that must
    // have them all goes by the read results instead.
    bool AtEnd() override { return m_buffer->IsClosed(); }

  protected:
    CXPipeBuffer* Buffer() const { return m_buffer; }

  private:
    CXFileSpaceManager m_space;
    CXThreadToThreadPipeSpace* m_pipeSpace;
    // Owned by the space's table, not by the end; it stays valid because CloseEnd deletes it only
    // when both ends are gone.
    CXPipeBuffer* m_buffer;
    // An index rather than a pointer, since m_pipes may move its entries when it grows. The entry
    // is not reused while this end is open.
    int32_t m_entry;
    bool m_reader;
};

// The writing end.
class CXThreadToThreadPipeSource : public CXPipeEnd {
  public:
    CXThreadToThreadPipeSource(const CStr& name, int32_t textType, CXThreadToThreadPipeSpace* space,
                               CXPipeBuffer* buffer, int32_t entry)
        : CXPipeEnd(name, textType, space, buffer, entry, false) {}

    uint32_t WriteBlock(const void* buffer, uint32_t count) override {
        return Buffer()->Write(buffer, count);
    }
    uint32_t PutByte(uint32_t value) override { return Buffer()->PutByte(value); }
    uint32_t PutUnit(uint32_t unit) override { return Buffer()->PutUnit(unit); }
    uint32_t ReadBlock(void*, uint32_t) override { ThrowWriteOnly(__LINE__); }
    uint32_t GetByte() override { ThrowWriteOnly(__LINE__); }
    uint32_t GetUnit() override { ThrowWriteOnly(__LINE__); }

  private:
    [[noreturn]] static void ThrowWriteOnly(int line) {
        MTThrowXFileError(kMTErrorMisuse, "ReadBlock called on the write-only side of a pipe.",
                          line);
    }
};

// The reading end.
class CXThreadToThreadPipeSink : public CXPipeEnd {
  public:
    CXThreadToThreadPipeSink(const CStr& name, int32_t textType, CXThreadToThreadPipeSpace* space,
                             CXPipeBuffer* buffer, int32_t entry)
        : CXPipeEnd(name, textType, space, buffer, entry, true) {}

    uint32_t ReadBlock(void* buffer, uint32_t count) override {
        return Buffer()->Read(buffer, count);
    }
    uint32_t GetByte() override { return Buffer()->GetByte(); }
    uint32_t GetUnit() override { return Buffer()->GetUnit(); }
    uint32_t WriteBlock(const void*, uint32_t) override { ThrowReadOnly(__LINE__); }
    uint32_t PutByte(uint32_t) override { ThrowReadOnly(__LINE__); }
    uint32_t PutUnit(uint32_t) override { ThrowReadOnly(__LINE__); }

  private:
    [[noreturn]] static void ThrowReadOnly(int line) {
        MTThrowXFileError(kMTErrorMisuse, "Write called on the read-only side of a pipe.", line);
    }
};

// The pipe name of a "TTPIPE:" name; false for any other name.
bool PipeName(const CStr& name, CStr* pipeName) {
    // `pipeName` is written only on success, after CXFileName has both accepted the name and
    // classed it as a pipe.
    CXFileName parsed;
    parsed.ConstructFromPath(name);
    if (!parsed.IsValid() || parsed.GetKind() != CXFileName::kKindPipe) return false;
    *pipeName = parsed.GetFileNameField();
    return true;
}

bool SameName(const CStr& a, const CStr& b) {
    // Compares by length and content, so case matters and a zero byte does not end the comparison.
    return std::string_view(a.GetText(), static_cast<size_t>(a.GetLength())) ==
           std::string_view(b.GetText(), static_cast<size_t>(b.GetLength()));
}

}  // namespace

CXThreadToThreadPipeSpace::CXThreadToThreadPipeSpace() : CXStreamFileSpace(kNotSupported) {}

CXThreadToThreadPipeSpace::~CXThreadToThreadPipeSpace() {
    for (Entry& entry : m_pipes) {
        if (entry.buffer == nullptr) continue;
        // An exception leaving a destructor would end the process, so whatever building the log
        // entry throws is swallowed. One entry is logged however many pipes are left.
        try {
            // Built only to log itself.
            CMTXFileException(kMTErrorMisuse, u"a pipe has not been released", "xfile", __LINE__);
        } catch (...) {
        }
        break;
    }
    for (Entry& entry : m_pipes) delete entry.buffer;
}

int32_t CXThreadToThreadPipeSpace::FindLive(const CStr& pipeName) const {
    for (size_t i = 0; i < m_pipes.size(); ++i) {
        if (m_pipes[i].buffer != nullptr && SameName(m_pipes[i].name, pipeName)) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

// The lock covers both the search and the setting of the flag, so two threads opening the same new
// name get the same pipe, and only one of them can become its reader or its writer.
CXFile CXThreadToThreadPipeSpace::OpenEnd(const CStr& name, int32_t textType, bool reader) {
    CTLockGuard guard(&m_lock);
    CStr pipeName;
    if (!PipeName(name, &pipeName)) MTThrowXFileError(kMTErrorMisuse, "Not a ttpipe", __LINE__);
    int32_t index = FindLive(pipeName);
    if (index == -1) {
        // Free entries are reused before the table grows. Entries are not erased, because open
        // ends refer to them by index.
        for (size_t i = 0; i < m_pipes.size() && index == -1; ++i) {
            if (m_pipes[i].buffer == nullptr) index = static_cast<int32_t>(i);
        }
        if (index == -1) {
            m_pipes.emplace_back();
            index = static_cast<int32_t>(m_pipes.size() - 1);
        }
        Entry& fresh = m_pipes[index];
        fresh.buffer = new CXPipeBuffer();
        fresh.writer = false;
        fresh.reader = false;
        fresh.name = pipeName;
    }
    Entry& entry = m_pipes[index];
    if (reader) {
        if (entry.reader) {
            MTThrowXFileError(kMTErrorMisuse, "This pipe already has a reader", __LINE__);
        }
        CXFile end(new CXThreadToThreadPipeSink(name, textType, this, entry.buffer, index));
        entry.reader = true;
        return end;
    }
    // Only an open writer blocks another. Once it has closed, a new writer can join while the
    // reader remains, but the ring stays closed and its transfers fail.
    if (entry.writer) MTThrowXFileError(kMTErrorMisuse, "This pipe already has a writer", __LINE__);
    CXFile end(new CXThreadToThreadPipeSource(name, textType, this, entry.buffer, index));
    entry.writer = true;
    return end;
}

CXFile CXThreadToThreadPipeSpace::Open(const CStr& name, bool /*buffered*/, int32_t textType,
                                       bool readOnly, int32_t /*shareMode*/) {
    return OpenEnd(name, textType, readOnly);
}

CXFile CXThreadToThreadPipeSpace::Create(const CStr& name, bool /*buffered*/, int32_t textType) {
    // Keeping the lock from the FindLive test through OpenEnd stops another thread from making the
    // same name in between. This needs a lock that its owner can take twice.
    CTLockGuard guard(&m_lock);  // held again by OpenEnd
    CStr pipeName;
    if (!PipeName(name, &pipeName)) MTThrowXFileError(kMTErrorMisuse, "Not a ttpipe", __LINE__);
    if (FindLive(pipeName) != -1) {
        MTThrowXFileError(kMTErrorMisuse, "Create called for a pipe that already exists", __LINE__);
    }
    return OpenEnd(name, textType, false);
}

bool CXThreadToThreadPipeSpace::Exists(const CStr& name) {
    CTLockGuard guard(&m_lock);
    CStr pipeName;
    // A name of another kind gives false here, whereas Open and Create throw for it.
    return PipeName(name, &pipeName) && FindLive(pipeName) != -1;
}

bool CXThreadToThreadPipeSpace::IsReadOnly(const CStr&) {
    return false;
}

int32_t CXThreadToThreadPipeSpace::GetLength(const CStr&) {
    return 0;
}

bool CXThreadToThreadPipeSpace::GetCreationTime(const CStr&, uint32_t*, uint32_t*) {
    return false;
}

// The directory plays no part, as a pipe name has no folder to be relative to. Names of other
// kinds give false.
bool CXThreadToThreadPipeSpace::ResolveName(const CStr& /*directory*/, CStr& name) {
    CStr pipeName;
    return PipeName(name, &pipeName);
}

void CXThreadToThreadPipeSpace::CloseEnd(int32_t index, bool reader) {
    CTLockGuard guard(&m_lock);
    Entry& entry = m_pipes[index];
    (reader ? entry.reader : entry.writer) = false;
    // Closed while the other end may still be waiting in the ring, which wakes it. Deletion has to
    // come after this and only when both flags are clear, since the remaining end still uses the
    // buffer.
    entry.buffer->Close();
    // Also true when the other side never opened, so a writer that closes alone discards its bytes
    // and frees the name.
    if (!entry.reader && !entry.writer) {
        delete entry.buffer;
        entry.buffer = nullptr;
        entry.name = CStr();
    }
}

}  // namespace MTBase
