/*
 * Copies the files of one user dictionary into a tree below the backup root and, if a switch is
 * on, its forward file into the opposite direction's folder. The two parts are independent, so an
 * empty root skips only the first. The switch is looked up on the first backup and then kept in
 * the holder's state.
 */
#include "comserver/program/user_dictionaries/user_dictionary_backup.h"

#include "comserver/common/exceptions/tessaro_exception.h"
#include "comserver/common/files/file_utilities.h"
#include "comserver/common/settings/config_prefs.h"
#include "comserver/program/engine_holder.h"
#include "comserver/program/engine_session.h"
#include "comserver/program/user_dictionaries/user_dictionary_paths.h"
#include "platform/keyed_store.h"

namespace comserver {

namespace {

// The value counts only when the read succeeds, so a missing setting, a zero and a
// TessaroException all mean off.
bool ReadReverseSaveSwitch() {
    try {
        uint32_t value = 0;
        return ConfigPrefs().ReadDword("SupportHarlanEngineReverseDictSave", &value) && value != 0;
    } catch (const TessaroException&) {
        return false;
    }
}

}  // namespace

void BackupUserDictionary(EngineSession& session, std::u16string_view name) {
    const std::u16string safeName = MakeSafeDictionaryName(name);
    const TranslationOptions& options = session.Options();
    const std::string& folder = session.Holder().Folder();
    const UserDictionaryFileNames files = GetUserDictionaryFileNames(safeName, options);
    const std::string direction = DirectionFolderOf(options, folder);

    const std::string root = GetUserDictionaryBackupRoot();
    if (!root.empty()) {
        const std::string backupDirection = DirectionFolderOf(options, root);
        RequireDirectoryPath(backupDirection);
        CopyFileIfNewer(GetUserDictionaryMarkerPath(safeName, options, folder),
                        GetUserDictionaryMarkerPath(safeName, options, root));
        platform::StoreCopyFile(direction + files.forward, backupDirection + files.forward);
        platform::StoreCopyFile(direction + files.reverse, backupDirection + files.reverse);
    }

    // An empty optional means not read yet. The reference makes the result stay in the holder, and
    // a failed read is kept as off in the same way.
    std::optional<bool>& reverseSave = session.Holder().UserDictionaries().reverseSave;
    if (!reverseSave) reverseSave = ReadReverseSaveSwitch();
    if (*reverseSave) {
        // The file name stays the same: for en–de, EGMy_Dict.CDS is copied into the deen folder.
        platform::StoreCopyFile(direction + files.forward,
                                ReverseDirectionFolderOf(options, folder) + files.forward);
    }
}

}  // namespace comserver
