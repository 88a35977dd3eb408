/*
 * Keeps one FILE handle in a function-local static and appends one record per call to it.
 * WriteTreeDump holds the lock of that object from before the handle is looked at until after the
 * flush, so two threads can neither open the file twice nor mix their records.
 */
#include "mt/engine/pipeline/engine/tree_dump_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <string>

#include "mt/engine/rules/executor/rule_profiler.h"

namespace {

struct DumpFile {
    std::mutex lock;
    FILE* file = nullptr;
};

DumpFile& Dump() {
    static DumpFile dump;
    return dump;
}

FILE* OpenDumpFile() {
    const std::string path = RuleLogFilePath("treedump.txt");
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return nullptr;
    FILE* file = ::fdopen(fd, "w+");
    // fdopen takes over the descriptor only when it succeeds, so after a failure it has to be
    // closed here.
    if (file == nullptr) ::close(fd);
    return file;
}

void Put(FILE* file, const MTBase::CStrDyn& text) {
    std::fwrite(text.GetText(), 1, text.GetLength(), file);
}

}  // namespace

bool WriteTreeDump(const MTBase::CStrTripleList& input, const MTBase::CStrDyn& treeText) {
    DumpFile& dump = Dump();
    std::lock_guard<std::mutex> guard(dump.lock);
    if (dump.file == nullptr) dump.file = OpenDumpFile();
    if (dump.file == nullptr) return false;
    const auto count = static_cast<int32_t>(input.GetCount());
    for (int32_t i = 0; i < count; ++i) {
        Put(dump.file, input.GetFirstAt(i));
        std::fputc(' ', dump.file);
    }
    std::fputc('\n', dump.file);
    Put(dump.file, treeText);
    std::fputc('\n', dump.file);
    return std::fflush(dump.file) == 0;
}
