/*
 * Numbers each logged sentence and writes it, with the rule and verb lines of its run, to text
 * logs that share one process-wide state. RunWithProfiler drives the cycle: it opens the logs when
 * the lexicon's command line asks for them, records the sentence, runs the procedure and then
 * closes the streams. The line writers take the sentence number from the shared state, so the
 * sentence has to be logged before the procedure starts.
 */
#include "mt/engine/rules/executor/rule_profiler.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "mt/engine/core/command_line_wordmate.h"
#include "mt/engine/morphology/tables/physical.h"
#include "mt/engine/rules/executor/rule_executor.h"
#include "mt/libraries/mtbase/filespace/file_space_registry.h"

using MTBase::CStrDyn;

namespace {

struct RuleLogs {
    std::string folder;
    // Tells a folder set as empty, which means the current directory, from one never set, which
    // falls back to the registry.
    bool folderGiven = false;
    FILE* profiler = nullptr;
    FILE* verbFrames = nullptr;
    FILE* sentences = nullptr;
    FILE* sentenceId = nullptr;
    // Outlives the streams: CloseLogs leaves it alone, so numbering goes on across runs.
    int32_t sentenceNumber = 0;
};

RuleLogs& Logs() {
    static RuleLogs logs;
    return logs;
}

// A non-empty `given` wins, then the folder set by SetRuleLogFolder, then registry root 0. Folder
// "/tmp/x" and name "a.txt" give "/tmp/x/a.txt"; a trailing slash is not doubled.
std::string LogPath(const char* name, const CStrDyn& given = CStrDyn()) {
    RuleLogs& logs = Logs();
    std::string folder = logs.folder;
    if (given.GetLength() != 0) {
        folder.assign(given.GetText(), given.GetLength());
    } else if (!logs.folderGiven) {
        const auto roots = MTBase::CXFileSpaceRegistry::Global().GetRootDirectories(0);
        folder = roots.empty() ? std::string() : std::string(roots.front().GetText());
    }
    if (folder.empty()) return name;
    if (folder.back() != '/') folder += '/';
    return folder + name;
}

// Opens (creating it owner-only) the named file in the log folder; null
// when it cannot be had. `append` positions every write at the end.
FILE* OpenLog(const char* name, bool append, const CStrDyn& folder = CStrDyn()) {
    // The access mode must suit the fdopen mode below, and both "a+" and "r+" need reading and
    // writing. Neither truncates, so earlier content stays.
    const int flags = O_RDWR | O_CREAT | O_CLOEXEC | (append ? O_APPEND : 0);
    const int fd = ::open(LogPath(name, folder).c_str(), flags, 0600);
    if (fd < 0) return nullptr;
    FILE* file = ::fdopen(fd, append ? "a+" : "r+");
    if (file == nullptr) ::close(fd);
    return file;
}

// Nulling the caller's pointer lets OpenLogs open the file again for the next run and makes a
// second Close do nothing.
void Close(FILE*& file) {
    if (file != nullptr) std::fclose(file);
    file = nullptr;
}

// The sentence with apostrophes as 0xB4 and double quotes as "|", cut to
// `limit` characters ("..." after limit - 4).
std::string LogText(const CStrDyn& sentence, uint32_t limit) {
    std::string text(sentence.GetText(), sentence.GetLength());
    for (char& c : text) {
        if (c == '\'') c = static_cast<char>(0xB4);
        if (c == '"') c = '|';
    }
    // A text of exactly `limit` bytes stays whole; 100 bytes with limit 80 become 76 plus three
    // dots, 79 in all. `limit` must be at least 4, or the unsigned subtraction wraps.
    if (text.size() > limit) text = text.substr(0, limit - 4) + "...";
    return text;
}

bool LogsEnabled(const MTBase::CLexicon& source) {
    const MTBase::CLexiconRep* body = source.GetBody();
    if (body == nullptr || body->GetPhysical() == nullptr) return false;
    const MTBase::CCommandLineWordmate* line = body->GetPhysical()->GetCommandLine();
    return line != nullptr && line->GetSwitchCount() > MTBase::kSwitchRulesLog &&
           line->HasSwitchValue(MTBase::kSwitchRulesLog);
}

void OpenLogs() {
    RuleLogs& logs = Logs();
    if (logs.profiler == nullptr) logs.profiler = OpenLog("ruleprofilerlog.txt", true);
    if (logs.verbFrames == nullptr) logs.verbFrames = OpenLog("vframelog.txt", true);
    if (logs.sentences == nullptr) logs.sentences = OpenLog("sentencelog.txt", true);
    if (logs.sentenceId == nullptr) {
        logs.sentenceId = OpenLog("sentenceID.txt", false);
        // The stored number seeds the count only while that is still 0; later openings keep the
        // count in memory.
        if (logs.sentenceId != nullptr && logs.sentenceNumber == 0) {
            int number = 0;
            if (std::fscanf(logs.sentenceId, "%i", &number) == 1) logs.sentenceNumber = number;
        }
    }
}

void LogSentence(const CStrDyn& sentence) {
    RuleLogs& logs = Logs();
    // Without the sentence log the number does not advance either.
    if (logs.sentences == nullptr) return;
    const std::string shortText = LogText(sentence, 80);
    const std::string longText = LogText(sentence, 4096);
    ++logs.sentenceNumber;
    if (logs.sentenceId != nullptr) {
        // Moves back over the old number, and also provides the repositioning C requires between
        // the read in OpenLogs and a write on the same stream. Nothing is truncated, but a growing
        // count never gets shorter: 9 becomes 10.
        std::rewind(logs.sentenceId);
        std::fprintf(logs.sentenceId, "%li", static_cast<long>(logs.sentenceNumber));
        std::fflush(logs.sentenceId);
    }
    std::fprintf(logs.sentences, "%i\t%s\t%s\n", logs.sentenceNumber, shortText.c_str(),
                 longText.c_str());
    std::fflush(logs.sentences);
}

void CloseLogs() {
    RuleLogs& logs = Logs();
    Close(logs.profiler);
    Close(logs.verbFrames);
    Close(logs.sentences);
    Close(logs.sentenceId);
}

}  // namespace

std::FILE* OpenRuleLogFile(const char* name, const CStrDyn& folder) {
    return OpenLog(name, true, folder);
}

void SetRuleLogFolder(const CStrDyn& folder) {
    Logs().folder.assign(folder.GetText(), folder.GetLength());
    Logs().folderGiven = true;
}

std::string RuleLogFilePath(const char* name) {
    return LogPath(name);
}

bool RuleProfilerLogOpen() {
    return Logs().profiler != nullptr;
}

namespace {

void WriteLogLine(FILE* file, const CStrDyn& procedure, int32_t number, const CStrDyn& label) {
    if (file == nullptr) return;
    const CStrDyn shown = CStrDyn::ConstructFromULong(static_cast<uint32_t>(number), 3);
    std::fprintf(file, "%i\t%s %s\t%s\n", Logs().sentenceNumber, procedure.GetText(),
                 shown.GetText(), label.GetText());
    std::fflush(file);
}

}  // namespace

void WriteRuleProfilerLine(const CStrDyn& procedure, int32_t number, const CStrDyn& label) {
    WriteLogLine(Logs().profiler, procedure, number, label);
}

bool RuleVerbFrameLogOpen() {
    return Logs().verbFrames != nullptr;
}

void WriteVerbFrameLine(const CStrDyn& procedure, int32_t number, const CStrDyn& verb) {
    WriteLogLine(Logs().verbFrames, procedure, number, verb);
}

int32_t GetRuleSentenceNumber() {
    return Logs().sentenceNumber;
}

bool CRuleExecutor::RunWithProfiler(const MTBase::CTokenCursorList& phrases, MTBase::CRuleDB* db,
                                    const CStrDyn& name, const CTreeNode& root, uint8_t oneRule,
                                    const CStrDyn& sentence) {
    if (tracer_ != nullptr) {
        tracer_->PushLevel(alignment_ != nullptr ? alignment_->GetText() : CStrDyn());
    }
    profiling_ = 0;
    testCounter_ = 0;
    if (LogsEnabled(source_)) {
        OpenLogs();
        LogSentence(sentence);
    }
    if (!BeginProcedure(phrases, db, name, root, oneRule)) return false;
    const int32_t result = Resume(stepState_);
    // Short-circuiting means FinishRun is called only when Resume reports one of these two
    // results; any other makes the run return false.
    const bool finished = (result == kRunOneRule || result == kRunEnded) && FinishRun();
    CloseLogs();
    return finished;
}
