// The entry counts of user dictionaries: the engine holder's map
// (user_dictionary_state.h) backed by the stored counts (dict_info_cache.h).
// Every function here runs under the engine lock.
#pragma once

#include <string>
#include <string_view>

namespace comserver {

class EngineHolder;
class EngineSession;
class TranslationOptions;

// Makes sure the holder's map has an entry for `safeName`: when it has none,
// the stored count of the options' direction, or kUnknownEntryCount (then
// stored too). With `openTest`, the forward dictionary file must exist and
// be readable first, else SystemErrorException "CFile::Open" and no entry.
void LoadUserDictHeadwordCache(EngineHolder& holder, std::u16string_view safeName,
                               const TranslationOptions& options, bool openTest);

// After an entry of the dictionary `name` (a client's name or a safe name)
// was added or removed: its count goes up or down by one and is stored. An
// unknown count stays unknown (and is not stored). HResultException
// E_INVALIDARG when the map has no entry after LoadUserDictHeadwordCache.
void IncrementUserDictionaryCount(EngineSession& session, std::u16string_view name);
void DecrementUserDictionaryCount(EngineSession& session, std::u16string_view name);

}  // namespace comserver
