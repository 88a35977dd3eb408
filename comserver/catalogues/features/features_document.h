// The "Features" document: what a client asks the engine first. It names
// the vendor code, the services the engine offers (alternate words,
// dictionary browsing, creating and deleting user dictionaries), two
// limits, the option groups of the direction labelled in the client's
// interface language, and the technical and user dictionaries present.
#pragma once

#include <string>

#include "comserver/common/options/translation_options.h"
#include "comserver/common/settings/capability_flags.h"

namespace comserver {

// The reply for `options` (their "SourceLanguage", "TranslationLanguage",
// "UILanguage" and "UDFolders_N"): built from constants, the switches of
// `flags` and the files below `base` (the installation folder when empty).
// Creating and deleting are both offered by flags.creatingUserDictionaries,
// and never without flags.userDictionaries;
// technical dictionaries appear only with flags.technicalDictionaries, user
// dictionaries only with flags.userDictionaries.
//
// Runs with the request's message language (LanguageCodeToKind of the UI
// code) on the calling thread and puts the thread's earlier setting back on
// every way out. Takes no lock; may run on several threads at once. Has no
// error of its own: unknown codes and missing files give a smaller
// document. Throws only std::bad_alloc.
std::u16string BuildFeaturesXml(const TranslationOptions& options, const CapabilityFlags& flags,
                                const std::string& base);

// The reply with the switches as the process read them first and the
// installation folder.
std::u16string BuildFeaturesXml(const TranslationOptions& options);

}  // namespace comserver
