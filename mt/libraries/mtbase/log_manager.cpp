/*
 * Formats each message once, then hands the result to the sinks that are switched on. LogA and
 * LogW test the kind first, then feed file, debugger, console and event log in that order. The
 * file path goes through WriteFileLine, which may call Rotate, which ends in OpenLog; all three
 * mark the file sink busy, so an exception logged on the way reaches the other sinks only. The
 * global manager adds a lifetime state that the free functions and the log entry handler consult
 * before touching it.
 */
#include "mt/libraries/mtbase/log_manager.h"

#include <syslog.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string_view>

#include "mt/libraries/mtbase/filespace/file_space_registry.h"
#include "mt/libraries/mtbase/log_entry.h"
#include "mt/libraries/mtbase/log_line.h"
#include "mt/libraries/mtbase/mt_exception.h"
#include "mt/libraries/mtbase/strings/code_page.h"
#include "mt/libraries/mtbase/utf16_format.h"
#include "platform/debug_sink.h"
#include "platform/utf8.h"

namespace MTBase {
namespace {

// One byte becomes one UTF-16 unit, so the wide text has the same length as the 8-bit message.
std::u16string FromAnsi(std::string_view text) {
    std::u16string wide(text.size(), u'\0');
    for (size_t i = 0; i < text.size(); ++i)
        wide[i] = MTAnsiToUnicode(static_cast<uint8_t>(text[i]));
    return wide;
}

// The message formatted into 1024 bytes, or when it does not fit there into
// 4096, 16384, ... bytes; empty on a formatting error.
std::string FormatA(const char* format, va_list args) {
    // vsnprintf uses up the va_list it is given, so both passes work on a copy. The first pass
    // also measures: its result is the full length even when the text was cut.
    char small[1024];
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (needed < 0) return std::string();
    if (static_cast<size_t>(needed) < sizeof small) return std::string(small, needed);
    // The size must exceed `needed` to leave room for the terminator. For 70002 characters it goes
    // 4096, 16384, 65536, 262144.
    size_t size = 4096;
    while (size <= static_cast<size_t>(needed)) size *= 4;
    std::string text(size, '\0');
    va_copy(copy, args);
    std::vsnprintf(text.data(), size, format, copy);
    va_end(copy);
    text.resize(static_cast<size_t>(needed));
    return text;
}

// The grouping differs from the tags of MTLogTag: kind 9 is written as "-:" in the file but
// reported here as an error, while kind 0 counts as information.
int32_t EventType(int32_t kind) {
    switch (kind) {
        case 2:
            return 2;
        case 0:
        case 3:
            return 4;
        default:
            return 1;
    }
}

void ReportToSyslog(int32_t type, const std::vector<std::string>& strings) {
    const int priority = type == 2 ? LOG_WARNING : (type == 4 ? LOG_INFO : LOG_ERR);
    for (const std::string& text : strings) {
        // Skips the empty last piece that a text of exactly 16384 characters produces. The message
        // is an argument of a fixed format, so percent signs in it stay text.
        if (!text.empty()) ::syslog(LOG_USER | priority, "MTBase: %s", text.c_str());
    }
}

template <typename Char>
std::vector<std::string> EventStrings(std::basic_string_view<Char> message) {
    std::vector<std::string> strings;
    // The text is cut before conversion, so the piece limit counts source characters; a piece may
    // take more bytes in UTF-8.
    for (std::basic_string_view<Char> piece : MTSplitEventText(message)) {
        if constexpr (sizeof(Char) == 1) {
            strings.push_back(platform::Utf16ToUtf8(FromAnsi(piece)));
        } else {
            strings.push_back(platform::Utf16ToUtf8(piece));
        }
    }
    return strings;
}

void WriteConsole(const std::string& utf8) {
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    std::fflush(stdout);
}

// Marks the file sink busy for one scope, so that a message logged from
// inside it (an exception of the log file) does not re-enter it.
class CFileSinkBusy {
  public:
    // The previous value is kept because scopes nest: WriteFileLine, Rotate and OpenLog each set
    // the mark, and the inner ones must leave it set for the outer.
    explicit CFileSinkBusy(bool& busy) : m_busy(busy), m_was(busy) { m_busy = true; }
    ~CFileSinkBusy() { m_busy = m_was; }

  private:
    bool& m_busy;
    bool m_was;
};

// The global manager's state: 0 not built yet, 1 alive, 2 destroyed.
std::atomic<int> g_globalState{0};

CLogManager* GlobalIfAlive() {
    // State 0 is let through, so the first message builds the manager; only state 2 is refused,
    // since the static object is gone by then.
    return g_globalState.load() == 2 ? nullptr : &CLogManager::Global();
}

void LogEntryToManager(int kind, std::u16string_view message) {
    if (CLogManager* manager = GlobalIfAlive()) {
        // The copy supplies the terminator that "%s" needs and a view does not promise.
        manager->LogW(kind, u"%s", std::u16string(message).c_str());
    }
}

class CGlobalLogManager : public CLogManager {
  public:
    CGlobalLogManager() {
        // Built before this object is complete, the registry is destroyed
        // after it.
        CXFileSpaceRegistry::Global();
        MTSetLogEntryHandler(&LogEntryToManager);
        g_globalState = 1;
    }
    // Runs before the base destructor, so an exception raised while that one flushes the log file
    // no longer reaches this manager. The state changes first, so a message arriving before the
    // handler is cleared is already turned away.
    ~CGlobalLogManager() override {
        g_globalState = 2;
        MTSetLogEntryHandler(nullptr);
    }
};

}  // namespace

CLogManager::CLogManager() : m_eventReporter(&ReportToSyslog) {
    m_initialised = true;
}

CLogManager::~CLogManager() {
    // Cleared before the lock is taken, so a call that tests it from here on is dropped by Passes.
    m_initialised = false;
    CTLockGuard guard(this);
    try {
        m_logFile.Flush();
    } catch (const CMTException&) {
        // Logging never reports failure; the exception has logged itself.
    }
    m_logFile.Release();
}

CLogManager& CLogManager::Global() {
    static CGlobalLogManager manager;
    return manager;
}

void CLogManager::TakeOverLogEntry() {
    // Building the manager first means that the handler has an object to log to.
    Global();
    MTSetLogEntryHandler(&LogEntryToManager);
}

void CLogManager::SetEventReporter(EventReporter reporter) {
    m_eventReporter = reporter != nullptr ? reporter : &ReportToSyslog;
}

// Called before any formatting, so a dropped message costs only a few atomic reads; LogA relies on
// this to call it without the lock. There is no lower bound, so kind -4 passes at threshold 1.
bool CLogManager::Passes(int32_t kind) const {
    if (!m_initialised || kind > m_levelThreshold) return false;
    return m_fileSinkOn || m_debuggerSinkOn || m_eventLogSinkOn || m_consoleSinkOn;
}

void CLogManager::ReportEvent(int32_t kind, const std::vector<std::string>& strings) {
    m_eventReporter.load()(EventType(kind), strings);
}

int32_t CLogManager::LogA(int32_t kind, const char* format, ...) {
    if (!Passes(kind)) return 0;
    va_list args;
    va_start(args, format);
    const std::string message = FormatA(format, args);
    va_end(args);
    if (message.empty()) return 0;
    const std::u16string wide = FromAnsi(message);
    if (m_fileSinkOn) {
        CTLockGuard guard(this);
        WriteFileLine(kind, false, wide);
    }
    if (m_debuggerSinkOn) platform::DebugSinkWrite(wide);
    if (m_consoleSinkOn) WriteConsole(platform::Utf16ToUtf8(wide));
    // Passes the 8-bit message, not `wide`; EventStrings converts it piece by piece.
    if (m_eventLogSinkOn) ReportEvent(kind, EventStrings<char>(message));
    return static_cast<int32_t>(message.size());
}

int32_t CLogManager::LogW(int32_t kind, const char16_t* format, ...) {
    CTLockGuard guard(this);
    if (!Passes(kind)) return 0;
    va_list args;
    va_start(args, format);
    const std::u16string message = MTFormatWV(format, args);
    va_end(args);
    if (message.empty()) return 0;
    // The file comes first, so when the write fails, the exception's own message reaches the
    // debugger before this one.
    if (m_fileSinkOn) WriteFileLine(kind, true, message);
    if (m_debuggerSinkOn) platform::DebugSinkWrite(message);
    if (m_consoleSinkOn) WriteConsole(platform::Utf16ToUtf8(message));
    if (m_eventLogSinkOn) ReportEvent(kind, EventStrings<char16_t>(message));
    return static_cast<int32_t>(message.size());
}

void CLogManager::WriteFileLine(int32_t kind, bool wide, std::u16string_view message) {
    if (m_inFileSink || m_logFile.IsEmpty()) return;
    CFileSinkBusy busy(m_inFileSink);
    const std::u16string line =
        MTBuildLogLine(MTLogTimeText(std::time(nullptr)), MTLogTag(kind, wide), message);
    // UTF-16 little-endian, unit by unit.
    std::string bytes;
    bytes.reserve(line.size() * 2);
    // Low byte first whatever the byte order of the machine: u'A' (0x0041) is stored as 41 00.
    for (char16_t unit : line) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    try {
        m_logFile.WriteBlock(bytes.data(), static_cast<uint32_t>(bytes.size()));
        if (m_flushAfterWrite) m_logFile.Flush();
        m_bytesWritten += static_cast<uint32_t>(bytes.size());
        // Tested after the write, so the line that crosses the limit stays whole in the old file
        // and the next one starts the new file.
        if (m_bytesWritten > kRotateAfterBytes) {
            Rotate();
            m_bytesWritten = 0;
        }
    } catch (const CMTException&) {
        // A failed write or rotation is the stream's business: its exception
        // has logged itself to the other sinks.
    }
}

void CLogManager::OpenLog(const CXFile& file) {
    if (!m_initialised) {
        throw CMTSimpleException(kMTErrorMisuse, u"Initialization sequence is wrong", "log",
                                 __LINE__);
    }
    CTLockGuard guard(this);
    CFileSinkBusy busy(m_inFileSink);
    const CStr name = file.GetName();
    {
        // Each character is followed by its zero high byte. The final \0 belongs to the line feed;
        // sizeof - 1 leaves out just the literal's own terminator, giving 26 bytes for 13 units.
        static constexpr char kCreated[] = "l\0o\0g\0 \0c\0r\0e\0a\0t\0e\0d\0\r\0\n\0";
        CXFile given = file;
        // Without the seek the marker could overwrite the start of a file that already has
        // content.
        if (CXFileRep* rep = given.GetRep()) rep->SeekFromEnd(0);
        given.WriteBlock(kCreated, sizeof kCreated - 1);
        given.Flush();
    }
    CXFile reopened = CXFileSpaceRegistry::Global().Open(0, name, false, 0, false, 2);
    reopened.GetRep()->SeekFromEnd(0);
    // Assigned only after reopening and seeking succeeded; if either throws, m_logFile is still
    // what it was on entry.
    m_logFile = reopened;
    // The "log created" marker is therefore not part of the count.
    m_bytesWritten = 0;
    // Set once. Rotation comes through here too, and taking the name again would add a new date to
    // an already dated one.
    if (m_baseName.GetLength() == 0) {
        const std::string_view full(name.GetText(), static_cast<size_t>(name.GetLength()));
        const size_t leaf = full.find_last_of("/\\");
        const size_t dot = full.rfind('.');
        // A dot counts only after the last separator: in "/var/x.d/trace" the dot at 6 lies before
        // the slash at 8, so the name has no extension.
        if (dot != std::string_view::npos && (leaf == std::string_view::npos || dot > leaf)) {
            m_baseName = CStr(full.data(), static_cast<int32_t>(dot));
            m_extension = name.Mid(static_cast<int32_t>(dot) + 1, name.GetLength());
        } else {
            m_baseName = name;
        }
    }
}

void CLogManager::Rotate() {
    CTLockGuard guard(this);
    CFileSinkBusy busy(m_inFileSink);
    // Flushed while the handle is still held, as Release gives it up.
    m_logFile.Flush();
    m_logFile.Release();
    std::timespec now{};
    std::timespec_get(&now, TIME_UTC);
    std::tm utc{};
    gmtime_r(&now.tv_sec, &utc);
    const std::string name = MTRotatedLogName(std::string_view(m_baseName.GetText()),
                                              std::string_view(m_extension.GetText()), utc,
                                              static_cast<int32_t>(now.tv_nsec / 1000000));
    OpenLog(CXFileSpaceRegistry::Global().Create(0, name.c_str(), true, 0));
}

void MTLogWarningLineW(const CUniStr& text) {
    if (CLogManager* manager = GlobalIfAlive()) manager->LogW(2, u"%s\n", text.GetText());
}

void MTLogWarningLineA(const CStr& text) {
    if (CLogManager* manager = GlobalIfAlive()) manager->LogA(2, "%s\n", text.GetText());
}

void MTLogWarningTextW(const CUniStr& text) {
    if (CLogManager* manager = GlobalIfAlive()) manager->LogW(2, u"%s", text.GetText());
}

void MTLogWarningTextA(const CStr& text) {
    if (CLogManager* manager = GlobalIfAlive()) manager->LogA(2, "%s", text.GetText());
}

void MTDebugTrace(const char* format, ...) {
    char buffer[4096];
    va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(buffer, 4094, format, args);  // at most 4093 characters
    va_end(args);
    if (written < 0) return;
    // vsnprintf returns the uncut length, so a result of 5000 must be brought down to the 4093
    // characters really stored.
    std::string_view text(buffer, std::min<size_t>(static_cast<size_t>(written), 4093));
    // Line ends count as white space here, so a message that brings its own still ends in a single
    // CR LF.
    while (!text.empty() &&
           std::string_view(" \t\r\n\v\f").find(text.back()) != std::string_view::npos) {
        text.remove_suffix(1);
    }
    std::u16string wide = FromAnsi(text);
    wide.append(u"\r\n");
    platform::DebugSinkWrite(wide);
}

}  // namespace MTBase
