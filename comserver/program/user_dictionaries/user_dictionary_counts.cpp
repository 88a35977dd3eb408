/*
 * Keeps the number of entries per user dictionary in the holder's map and writes changes through
 * to the stored counts. An adjustment first loads the entry if the map lacks it, then changes map
 * and store together. The map is keyed by safe name alone, so the direction that loads a name
 * first decides its value until the entry is changed or removed.
 */
#include "comserver/program/user_dictionaries/user_dictionary_counts.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "comserver/common/exceptions/tessaro_exception.h"
#include "comserver/program/engine_holder.h"
#include "comserver/program/engine_session.h"
#include "comserver/program/user_dictionaries/dict_info_cache.h"
#include "comserver/program/user_dictionaries/user_dictionary_paths.h"
#include "platform/disk_path.h"

namespace comserver {

namespace {

void AdjustCount(EngineSession& session, std::u16string_view name, int32_t step) {
    const std::u16string safeName = MakeSafeDictionaryName(name);
    LoadUserDictHeadwordCache(session.Holder(), safeName, session.Options(), false);
    UserDictionaryEntryCounts& counts = session.Holder().UserDictionaries().counts;
    const auto entry = counts.find(safeName);
    if (entry == counts.end()) throw HResultException(platform::E_INVALIDARG);
    // Unknown is -1, so adding one would turn it into 0, which looks like a real count.
    if (entry->second == kUnknownEntryCount) return;
    entry->second += step;
    DictInfoCache(session.Options()).SetCount(safeName, entry->second);
}

}  // namespace

void LoadUserDictHeadwordCache(EngineHolder& holder, std::u16string_view safeName,
                               const TranslationOptions& options, bool openTest) {
    UserDictionaryEntryCounts& counts = holder.UserDictionaries().counts;
    if (counts.contains(safeName)) return;
    if (openTest) {
        const std::string path = DirectionFolderOf(options, holder.Folder()) +
                                 GetUserDictionaryFileNames(safeName, options).forward;
        // Opened only to prove that the file can be read; nothing is read from it.
        const int fd = platform::OpenDiskFile(path, O_RDONLY);
        if (fd < 0) throw SystemErrorException("CFile::Open", errno);
        ::close(fd);
    }
    int32_t count = kUnknownEntryCount;
    DictInfoCache cache(options);
    if (!cache.GetCount(safeName, &count)) cache.SetCount(safeName, kUnknownEntryCount);
    // Comes last, so a failed open test leaves the map unchanged and the next call tests again.
    counts.emplace(safeName, count);
}

void IncrementUserDictionaryCount(EngineSession& session, std::u16string_view name) {
    AdjustCount(session, name, 1);
}

void DecrementUserDictionaryCount(EngineSession& session, std::u16string_view name) {
    AdjustCount(session, name, -1);
}

}  // namespace comserver
