// The copy of a user dictionary's files after every change of its entries.
// Runs under the engine lock.
#pragma once

#include <string_view>

namespace comserver {

class EngineSession;

// Backs up the dictionary `name` (a client's name or a safe name) of the
// session's direction:
//  - when the backup root (GetUserDictionaryBackupRoot) is set, the marker
//    file and both dictionary files go to the same places below the root as
//    below the installation, the root's direction folder made first;
//  - when the reverse-save switch is on ("SupportHarlanEngineReverseDictSave"
//    of the default configuration key, read once per process), the forward
//    dictionary file also goes into the reverse direction's folder, where it
//    is that direction's reverse file; that folder is not made here.
// Dictionary files are copied as store files (StoreCopyFile), each copy
// replacing its target. No failure of a copy or a folder is reported.
void BackupUserDictionary(EngineSession& session, std::u16string_view name);

}  // namespace comserver
