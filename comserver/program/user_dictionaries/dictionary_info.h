// The "DictionaryInfo" document (dictionary_sizes.h) of a language pair: the
// built-in sizes of its system and domain dictionaries, then the entry
// counts of the user dictionaries that the options' "UDFolders_n" folders
// list. Counts not known yet are computed by a background thread, which
// asks the engine, so that a later document shows them.
#pragma once

#include <chrono>
#include <string>

namespace comserver {

class EngineHolder;
class EngineSession;
class TranslationOptions;

// Builds the document without an engine session; the holder's critical
// section is held only while the counts are read. The built-in sizes
// belong to the ten pairs of the built-in table ("SourceLanguage" and
// "TranslationLanguage" compared exactly); for en→es and es→en the counts of
// the dictionaries that come with the product are stored as well. User
// dictionaries are listed only while "SupportsUserDictionaries" is on and
// through ListUserDictionariesChecked: a refused folder value throws
// HResultException E_INVALIDARG before anything is read or stored. A user
// dictionary whose forward file cannot be opened is left out; one with an
// unknown count is left out and handed to a size thread, started before
// the document is returned and not waited for. Names are XML-escaped; a
// name the document holds already (a built-in one) keeps its first size.
std::u16string BuildDictionaryInfo(EngineHolder& holder, const TranslationOptions& options);

// Under the engine lock of `session`: for every unknown count of the
// holder's map whose dictionary the set-up loaded (found by safe name),
// makes that dictionary the only one in the engine's order, asks the engine
// for its entry count, and keeps and stores the count. Keys without a
// loaded dictionary stay unknown. The set-up's dictionary order is put back
// afterwards, also when the engine fails.
void CalculateUserDictionarySizes(EngineSession& session);

// Waits until no size thread runs, at most `limit`; false when one still
// runs. The program calls it before it ends, since a size thread works on
// the engine holder.
bool WaitForDictionarySizeThreads(std::chrono::milliseconds limit);

}  // namespace comserver
