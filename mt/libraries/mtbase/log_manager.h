// CLogManager: the process-wide log through which exceptions, the thread
// layer and the stream files report messages.
//
// A message has a kind (1 error, 2 warning, 3 information, anything else
// unmarked) and passes when kind <= the level threshold (1 at first, so
// warnings and information are dropped until the threshold is raised). A
// message that passes goes to every sink that is on:
//   file      one UTF-16LE line per message in the log file (log_line.h);
//             past 0x400000 bytes the file is left as it is and logging
//             goes on in a new file named after the moment (Rotate)
//   debugger  platform::DebugSinkWrite, the message as it stands
//   event log syslog, through a replaceable reporter (SetEventReporter)
//   console   standard output, as UTF-8
// Only the debugger sink is on at construction. 8-bit messages are
// Windows-1252 and are converted with the code page's table.
//
// Formats are fixed texts of the caller; outside text is always passed as
// an argument ("%s"), never as a format. Logging never throws and never
// reports failure.
//
// The global manager (Global) takes over the log entry point of
// log_entry.h when it is built, so every exception built from then on logs
// through it, and gives it back when it is destroyed.
//
// Threads: LogW holds the manager's lock for the whole call; LogA formats
// and feeds the debugger, console and event-log sinks without it and locks
// only around the file sink. The lock is re-entrant, so Rotate and OpenLog
// may be called while it is held. A message logged while the file sink is
// busy on the same thread (an exception raised by the log file itself) skips
// the file sink.
#pragma once

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

#include "mt/libraries/mtbase/lock.h"
#include "mt/libraries/mtbase/streams/xfile.h"
#include "mt/libraries/mtbase/strings/str.h"
#include "mt/libraries/mtbase/strings/uni_str.h"

namespace MTBase {

class CLogManager : public CQuickLock {
  public:
    // Reports one event: type 1 error, 2 warning, 4 information, with its
    // strings in UTF-8.
    using EventReporter = void (*)(int32_t type, const std::vector<std::string>& strings);

    static constexpr uint32_t kRotateAfterBytes = 0x400000;

    CLogManager();
    ~CLogManager() override;
    CLogManager(const CLogManager&) = delete;
    CLogManager& operator=(const CLogManager&) = delete;

    // The process-wide manager, built on first use after the file-space
    // registry (which therefore outlives it).
    static CLogManager& Global();
    // Makes the global manager the handler of the log entry point (its
    // construction does so); for code that replaced the handler meanwhile.
    static void TakeOverLogEntry();

    // Logs a printf-style 8-bit message; returns its length in characters,
    // 0 when nothing was logged (kind above the threshold, every sink off,
    // or an empty message).
    int32_t LogA(int32_t kind, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // The same for a UTF-16 format (utf16_format.h); the length in units.
    int32_t LogW(int32_t kind, const char16_t* format, ...);

    // Makes the file named by `file` (an open binary disk stream; a text
    // type that translates line ends would damage the UTF-16 line) the log
    // file:
    // writes the UTF-16 line "log created" at its end, flushes it, and
    // opens that name again through the global registry (root 0) as an
    // unbuffered stream, positioned at its end. The first file opened this
    // way gives the base name and extension of rotated files. Throws
    // CMTSimpleException 10009 "Initialization sequence is wrong" on a
    // manager that is not (or no longer) built, and the registry's errors.
    void OpenLog(const CXFile& file);
    // Flushes and releases the log file and continues in a new file named
    // base + "_" + the UTC date and time (MTRotatedLogName), created
    // through the global registry (root 0). Throws the registry's errors.
    void Rotate();

    // Sink switches; the defaults are those of the constructor.
    void SetFileSinkOn(bool on) { m_fileSinkOn = on; }
    void SetFlushAfterWrite(bool on) { m_flushAfterWrite = on; }
    void SetDebuggerSinkOn(bool on) { m_debuggerSinkOn = on; }
    void SetEventLogSinkOn(bool on) { m_eventLogSinkOn = on; }
    void SetConsoleSinkOn(bool on) { m_consoleSinkOn = on; }
    void SetLevelThreshold(int32_t threshold) { m_levelThreshold = threshold; }
    // Replaces the event-log reporter; null restores syslog.
    void SetEventReporter(EventReporter reporter);

    // The bytes written to the current log file since it was opened.
    uint32_t GetBytesWritten() const { return m_bytesWritten; }

  private:
    bool Passes(int32_t kind) const;
    // Caller holds the lock.
    void WriteFileLine(int32_t kind, bool wide, std::u16string_view message);
    void ReportEvent(int32_t kind, const std::vector<std::string>& strings);

    std::atomic<bool> m_fileSinkOn{false};
    std::atomic<bool> m_flushAfterWrite{false};
    std::atomic<bool> m_debuggerSinkOn{true};
    std::atomic<bool> m_eventLogSinkOn{false};
    std::atomic<bool> m_consoleSinkOn{false};
    std::atomic<int32_t> m_levelThreshold{1};
    CXFile m_logFile;
    std::atomic<EventReporter> m_eventReporter;
    uint32_t m_bytesWritten = 0;
    CStr m_baseName;
    CStr m_extension;
    bool m_inFileSink = false;  // guarded by the lock
    std::atomic<bool> m_initialised{false};
};

// Log one text with kind 2 through the global manager: the Line forms add a
// line feed ("%s\n"), the Text forms do not ("%s"). Nothing happens once the
// global manager is destroyed.
void MTLogWarningLineW(const CUniStr& text);
void MTLogWarningLineA(const CStr& text);
void MTLogWarningTextW(const CUniStr& text);
void MTLogWarningTextA(const CStr& text);

// Formats a printf-style 8-bit message (at most 4093 characters, longer
// results cut), removes trailing white space, appends CR LF and writes it to
// the debugger sink, without consulting the log manager.
void MTDebugTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace MTBase
