// The "FieldUINames" document that the FieldUINames property returns.
#pragma once

#include <string>

#include "comserver/common/options/translation_options.h"

namespace comserver {

// The display names of the gender, part-of-speech and inflection-pattern
// values in the user-interface language of `options` (its "UILanguage"
// code; a code without a column of its own, or none, gives English). The
// gender field is left out when the source language is exactly "en".
//
// Runs with the request's message language on the calling thread and puts
// the thread's earlier setting back on every way out. Takes no lock; may run
// on several threads at once. Throws only std::bad_alloc.
std::u16string BuildFieldUINamesXml(const TranslationOptions& options);

}  // namespace comserver
