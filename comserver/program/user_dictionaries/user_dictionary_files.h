// Creating and deleting a user dictionary of the session's direction
// (file layout in user_dictionary_paths.h). Runs under the engine lock.
// Both do nothing while the machine switches leave creating user
// dictionaries off ("SupportsCreatingUserDictionaries", capability_flags.h).
#pragma once

#include <string_view>

namespace comserver {

class EngineSession;

// Creates the dictionary `name` (made safe first) unless its marker file
// exists. The engine makes the two dictionary files in its working folder
// (the installation folder); they are copied into the direction folder and
// removed from the working folder once the engine has let them go
// (EngineHolder::UnloadAllLanguagePairs). Only when both arrived is the
// count entry set (0 for a name new to the process, stored too; unknown for
// a name seen before, not stored) and the marker written, last, so that a
// marker always stands for a complete dictionary. Otherwise what was copied
// is removed again and the engine's failure is thrown (MTErrorException
// "AttachUserDictionary"; SystemErrorException when the engine reported
// success but made no files). An engine that answers 121 (no active
// language pair) is set up again and asked once more.
void CreateDictionary(EngineSession& session, std::u16string_view name);

// Deletes the dictionary `name` of the session's direction: after the engine
// has let its files go, both dictionary files (with their lock files) and
// the marker file; the count entry leaves the map. The patch-phrase file,
// the backups, the stored count and the other direction stay. Missing files
// are no error. MTErrorException from the unload passes, before anything is
// deleted.
void DeleteDictionary(EngineSession& session, std::u16string_view name);

// When the holder's map has `safeName`, deletes its marker file and writes
// it anew, empty (SystemErrorException "CFile::Open" when that fails).
void ResetUserDictionaryMarker(EngineSession& session, std::u16string_view safeName);

}  // namespace comserver
