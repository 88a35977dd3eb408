/*
 * Turns a language number into files on disk and hands their contents to tables. LoadTable tries
 * three sources in turn: the running round's content, then living content built from identical
 * bytes, then a fresh parse of the file, which it records for later calls. ReadModule has only the
 * round and the file. Both get their round entry from RoundFilesOf and fill it only on success, so
 * a failed read is tried again by the next call. The pair flags at the end stand apart from the
 * file work.
 */
#include "mt/engine/morphology/tables/physical.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "mt/engine/dictionary/language/language_table.h"
#include "mt/engine/morphology/inflection/inflection_module.h"
#include "mt/engine/morphology/tables/morph_table.h"
#include "mt/libraries/mtbase/log_manager.h"
#include "mt/libraries/objectstate/dyn_trace.h"
#include "mt/libraries/objectstate/legacy_file/mt_file_functions.h"

namespace MTBase {
namespace {

// Files of up to 67,108,864 bytes are read into memory first. A longer one is parsed straight from
// the file, and its content is not shared by bytes.
constexpr int64_t kReadAheadLimit = 64 << 20;

struct FileCloser {
    void operator()(CFileBinary* file) const { delete file; }
};

}  // namespace

CPhysical::CPhysical(const CStrDyn& resourceFolder, CCommandLineWordmate* commandLine)
    : commandLine_(commandLine) {
    SetResourceFolder(resourceFolder);
}

void CPhysical::SetResourceFolder(const CStrDyn& folder) {
    // OpenResource puts the file name directly after this string, so the separator has to be
    // settled here.
    folder_ = folder;
    folder_.EnsureTrailingBackslash();
}

CStrDyn CPhysical::GetTableFileName(int32_t language) {
    CStrDyn name = StrDynConcat(GetLanguageFileName(language), ".VER");
    name.MakeUpper();
    return name;
}

CStrDyn CPhysical::GetModuleFileName(int32_t language) {
    return StrDynConcat(GetLanguageFileName(language), ".MOD");
}

CFileBinary* CPhysical::OpenResource(const CStrDyn& name) const {
    CFileBinary* file = MTFileOpenRead(0, StrDynConcat(folder_, name));
    if (file == nullptr && MTFileGetKindDir7().GetLength() > 0) file = MTFileOpenRead(7, name);
    return file;
}

bool CPhysical::OpenFileByExtension(const CMorphTableRep& table, CFileBinary*& file) {
    const CStrDyn name = GetTableFileName(table.GetLanguage());
    file = OpenResource(name);
    if (file != nullptr) return true;
    const CStrDyn message = StrDynConcat(StrDynConcat("Couldn't open ", MTFileGetKindDir0()), name);
    DynTraceMessage(message.GetText());
    return false;
}

bool CPhysical::ReadExact(CFileBinary* file, void* buffer, uint32_t n) {
    if (file == nullptr) return false;
    // A read that stops short is a failure too: the file is shorter than
    // its counts say.
    auto* out = static_cast<char*>(buffer);
    uint32_t done = 0;
    // ReadSome may deliver less than was asked, so 100 bytes can arrive as 60 and then 40. A count
    // of zero ends the loop, which would otherwise spin at the end of the file.
    while (done < n && file->GetError() == kMTFileErrorNone) {
        uint32_t count = 0;
        file->ReadSome(out + done, n - done, &count);
        if (count == 0) break;
        done += count;
    }
    return done == n && file->GetError() == kMTFileErrorNone;
}

std::shared_ptr<const CMorphTableContent> CPhysical::FindBuiltTable(
    int32_t language, const std::vector<char>& bytes) {
    // Dead entries go first because each holds a full copy of its file's bytes. The language is
    // compared along with the bytes because the content is built with the language number.
    std::erase_if(builtTables_, [](const BuiltTable& built) { return built.content.expired(); });
    for (const BuiltTable& built : builtTables_) {
        if (built.language == language && built.bytes == bytes) return built.content.lock();
    }
    return nullptr;
}

CPhysical::LoadRound::LoadRound(CPhysical& physical) : physical_(physical) {
    ++physical_.roundDepth_;
}

CPhysical::LoadRound::~LoadRound() {
    // Nested rounds share one list: at depth 2 the inner end only lowers the count to 1, and the
    // outer end clears the list. The round keeps a reference, so the manager must outlive it.
    if (--physical_.roundDepth_ == 0) physical_.roundFiles_.clear();
}

// The returned pointer leads into roundFiles_ and holds only until another call adds an entry,
// which may move the vector. The folder is part of the key, so changing it during a round starts a
// new entry.
CPhysical::RoundFiles* CPhysical::RoundFilesOf(int32_t language) {
    if (roundDepth_ == 0) return nullptr;
    for (RoundFiles& files : roundFiles_) {
        if (files.language == language &&
            files.folder.Compare(folder_, kStrDynExact) == kStrDynEqual) {
            return &files;
        }
    }
    RoundFiles& files = roundFiles_.emplace_back();
    files.language = language;
    files.folder = folder_;
    return &files;
}

bool CPhysical::LoadTable(CMorphTableRep& table) {
    RoundFiles* round = RoundFilesOf(table.GetLanguage());
    if (round != nullptr && round->table != nullptr) {
        table.SetContent(round->table);
        return true;
    }
    CFileBinary* raw = nullptr;
    if (!OpenFileByExtension(table, raw)) return false;
    std::unique_ptr<CFileBinary, FileCloser> file(raw);
    file->Seek(0);
    const int64_t length = file->GetLength();
    // The table is read in many small pieces: its bytes are read ahead in
    // one go and served from memory; whatever lies past them comes from the
    // file where the read ahead stopped.
    std::vector<char> ahead(length > 0 && length <= kReadAheadLimit ? length : 0);
    uint32_t available = 0;
    while (available < ahead.size() && file->GetError() == kMTFileErrorNone) {
        uint32_t count = 0;
        file->ReadSome(ahead.data() + available, ahead.size() - available, &count);
        if (count == 0) break;
        available += count;
    }
    // Only a file read whole is known by its bytes.
    const bool whole = length > 0 && available == length;
    if (whole) {
        if (auto shared = FindBuiltTable(table.GetLanguage(), ahead)) {
            if (round != nullptr) round->table = shared;
            table.SetContent(std::move(shared));
            return true;
        }
    }
    // A request can straddle the end of the read ahead: with 600 bytes available and position at
    // 550, a request for 100 copies 50 from memory and takes the other 50 from the file.
    uint32_t position = 0;
    const MorphByteReader read = [&](void* buffer, uint32_t n) {
        const uint32_t served = std::min(n, available - position);
        // An empty vector may have a null data pointer, which memcpy must not be given even for
        // zero bytes.
        if (served > 0) std::memcpy(buffer, ahead.data() + position, served);
        position += served;
        return served == n ||
               ReadExact(file.get(), static_cast<char*>(buffer) + served, n - served);
    };
    CMorphTableFileData data;
    switch (ReadMorphTableFile(read, length, data)) {
        case MorphFileError::kNone:
            break;
        case MorphFileError::kVersion:
            DynTraceMessage("Table Version mismatch!");
            return false;
        case MorphFileError::kDamaged:
            DynTraceMessage("Damaged morphology table");
            return false;
        case MorphFileError::kRead:
            return false;
    }
    auto content = std::make_shared<const CMorphTableContent>(std::move(data), table.GetLanguage());
    // Parsing is over by now, so the bytes can be moved away from under the reader. Only a weak
    // reference is stored; the table, and the round if one is running, keep the content alive.
    if (whole) builtTables_.push_back({table.GetLanguage(), std::move(ahead), content});
    if (round != nullptr) round->table = content;
    table.SetContent(std::move(content));
    return true;
}

bool CPhysical::ReadModule(CInflectionTable& table, int32_t language) {
    RoundFiles* round = RoundFilesOf(language);
    if (round != nullptr && round->moduleRead) {
        table.rowCount = round->rowCount;
        table.rowBytes = round->rowBytes;
        table.RefRows() = round->rows;
        return true;
    }
    const CStrDyn name = GetModuleFileName(language);
    std::unique_ptr<CFileBinary, FileCloser> file(OpenResource(name));
    if (file != nullptr) {
        file->Seek(0);
        const MorphByteReader read = [&file](void* buffer, uint32_t n) {
            return ReadExact(file.get(), buffer, n);
        };
        const ModuleReadResult result = ReadInflectionModule(read, table);
        if (result == ModuleReadResult::kOk) {
            if (round != nullptr) {
                round->moduleRead = true;
                round->rowCount = table.rowCount;
                round->rowBytes = table.rowBytes;
                round->rows = table.GetRows();
            }
            return true;
        }
        if (result == ModuleReadResult::kRows) DynTraceMessage("File I/O error");
    }
    // Reached both when no file opened and when its reading failed. Success does not reset the
    // status, so an earlier value stays.
    status_ = kPhysicalModuleFailed;
    const CStrDyn path = MTFileMakePath(0, StrDynConcat(folder_, name));
    CLogManager::Global().LogA(1, "Inflection module %s is missing or damaged", path.GetText());
    return false;
}

void CPhysical::SetPairFeatureFlags(int32_t language, int32_t other, uint8_t first,
                                    uint8_t second) {
    for (PairFlags& p : pairFlags_) {
        if (p.language == language && p.other == other) {
            p.first = first;
            p.second = second;
            return;
        }
    }
    pairFlags_.push_back({language, other, first, second});
}

// The forward search must finish before the reverse one starts, since a reverse record may stand
// earlier in the vector. With only (1000, 1001, 1, 2) recorded, asking for (1001, 1000) finds
// nothing forward and answers 2.
uint8_t CPhysical::GetPairFeatureFlag(int32_t language, int32_t other) const {
    for (const PairFlags& p : pairFlags_) {
        if (p.language == language && p.other == other) return p.first;
    }
    for (const PairFlags& p : pairFlags_) {
        if (p.language == other && p.other == language) return p.second;
    }
    return 0;
}

}  // namespace MTBase
