/*
 * Creates and deletes the files of a user dictionary and keeps its marker and count entry in line
 * with them. Creation lets the engine make both files in the installation folder, copies them to
 * the direction folder, clears the originals and only then records the count and writes the
 * marker. Deletion unloads the engine's language pairs first and then removes files, marker and
 * map entry. Both change state shared through the session's holder, so the order of the steps
 * matters.
 */
#include "comserver/program/user_dictionaries/user_dictionary_files.h"

#include <cerrno>
#include <cstdio>

#include "comserver/common/files/file_utilities.h"
#include "comserver/common/settings/capability_flags.h"
#include "comserver/program/engine_exceptions.h"
#include "comserver/program/engine_holder.h"
#include "comserver/program/engine_session.h"
#include "comserver/program/user_dictionaries/dict_info_cache.h"
#include "comserver/program/user_dictionaries/user_dictionary_paths.h"
#include "platform/engine_api/result_codes.h"
#include "platform/keyed_store.h"

namespace comserver {

namespace {

bool CreatingAllowed() {
    return ReadCapabilityFlags().creatingUserDictionaries;
}

// Repeats the request once, after loading the set-up and applying the session's option values
// again; the second result is returned whatever it is.
int AttachUserDictionary(EngineSession& session, const std::u16string& safeName) {
    EngineHolder& holder = session.Holder();
    int result = holder.Translator()->AttachUserDictionary(safeName.c_str(), u" ");
    if (result == MTApi2::kResultNoActivePair) {
        holder.LoadSetup(session);
        session.ApplyOptionValues();
        result = holder.Translator()->AttachUserDictionary(safeName.c_str(), u" ");
    }
    return result;
}

}  // namespace

void CreateDictionary(EngineSession& session, std::u16string_view name) {
    if (!CreatingAllowed()) return;
    EngineHolder& holder = session.Holder();
    const TranslationOptions& options = session.Options();
    const std::string& folder = holder.Folder();
    const std::string direction = DirectionFolderOf(options, folder);
    RequireDirectoryPath(direction);
    const std::u16string safeName = MakeSafeDictionaryName(name);
    if (FileExists(GetUserDictionaryMarkerPath(safeName, options, folder))) return;

    // The result is not acted on yet: whether both copies succeed decides the outcome, and the
    // code only selects the exception if one is missing.
    const int attached = AttachUserDictionary(session, safeName);
    const UserDictionaryFileNames files = GetUserDictionaryFileNames(safeName, options);
    const bool forward = platform::StoreCopyFile(folder + files.forward,
                                                 direction + files.forward) == platform::kStoreOk;
    const bool reverse = platform::StoreCopyFile(folder + files.reverse,
                                                 direction + files.reverse) == platform::kStoreOk;
    holder.UnloadAllLanguagePairs();
    platform::StoreDeleteFile(folder + files.forward);
    platform::StoreDeleteFile(folder + files.reverse);
    if (!forward || !reverse) {
        // Only what this call copied is removed: if the forward copy worked and the reverse one
        // failed, just the forward file goes.
        if (forward) platform::StoreDeleteFile(direction + files.forward);
        if (reverse) platform::StoreDeleteFile(direction + files.reverse);
        if (attached != 0) {
            throw MTErrorException(attached, "AttachUserDictionary", session.Language());
        }
        // The engine answered 0, so it has no error code of its own to pass on.
        throw SystemErrorException("AttachUserDictionary", ENOENT);
    }

    UserDictionaryEntryCounts& counts = holder.UserDictionaries().counts;
    // An existing entry may belong to the other direction, since the key holds no direction. Its
    // number cannot be trusted for the new dictionary and becomes unknown.
    const auto [entry, inserted] = counts.try_emplace(safeName, 0);
    if (inserted) {
        DictInfoCache(options).SetCount(safeName, 0);
    } else {
        entry->second = kUnknownEntryCount;
    }
    // Must follow the map insertion, because the marker is not written for a name without an
    // entry.
    ResetUserDictionaryMarker(session, safeName);
}

void DeleteDictionary(EngineSession& session, std::u16string_view name) {
    if (!CreatingAllowed()) return;
    EngineHolder& holder = session.Holder();
    const TranslationOptions& options = session.Options();
    const std::u16string safeName = MakeSafeDictionaryName(name);
    const UserDictionaryFileNames files = GetUserDictionaryFileNames(safeName, options);
    const std::string direction = DirectionFolderOf(options, holder.Folder());
    holder.UnloadAllLanguagePairs();
    platform::StoreDeleteFile(direction + files.forward);
    platform::StoreDeleteFile(direction + files.reverse);
    std::remove(GetUserDictionaryMarkerPath(safeName, options, holder.Folder()).c_str());
    // With the entry gone, creating the name again in this process starts at 0 instead of unknown.
    holder.UserDictionaries().counts.erase(safeName);
}

void ResetUserDictionaryMarker(EngineSession& session, std::u16string_view safeName) {
    if (!session.Holder().UserDictionaries().counts.contains(safeName)) return;
    const std::string marker =
        GetUserDictionaryMarkerPath(safeName, session.Options(), session.Holder().Folder());
    // The result is ignored because a new dictionary has no marker to remove yet.
    std::remove(marker.c_str());
    WriteUnicodeFile(marker, u"");
}

}  // namespace comserver
