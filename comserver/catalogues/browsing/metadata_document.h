// The "DictionaryMetaData" document that the MetaData property returns.
#pragma once

#include <string>

#include "comserver/common/options/translation_options.h"

namespace comserver {

// The browsing metadata in the user-interface language of `options` (its
// "UILanguage" code; a code without a column of its own, or none, gives
// English): the search-where and search-type choices, the abbreviations of
// the parts of speech and the fields of an entry. Nothing else of the
// options counts, so every language pair gets the same document.
//
// Runs with the request's message language on the calling thread and puts
// the thread's earlier setting back on every way out. Takes no lock; may run
// on several threads at once. Throws only std::bad_alloc.
std::u16string BuildMetaDataXml(const TranslationOptions& options);

}  // namespace comserver
