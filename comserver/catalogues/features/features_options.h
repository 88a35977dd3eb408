// The option schema of the Features document for one translation direction:
// the groups "Input" and "Output" with their options, the technical
// dictionaries present for the direction and the user's dictionaries.
//
// Labels come from the column of the calling thread's message language
// (NameColumnOf). `base` is the installation folder to look in, ending with
// a separator; empty means GetInstallFolder(). Nothing here keeps state or
// reports an error: a direction whose codes are not ASCII letters, a missing
// folder or file only gives fewer entries. Only std::bad_alloc is thrown.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "comserver/catalogues/features/feature_records.h"
#include "comserver/common/options/translation_options.h"

namespace comserver {

// Appends the group "Input" with its check box "HandleInputEMailPrefixes"
// (default "1").
void AddInputGroup(FeatureSet& features);

// Appends the group "Output" when the direction has options; the codes are
// compared exactly:
//   "en" -> "pt"               Gender, six-value Formality
//   "en" -> any other, or ""   Gender, Formality
//   "it", "es", "pt" -> any    Audience
//   "fr" -> "de"               Formality
//   "fr" -> "it", "es"         Audience
//   "de" -> "fr"               Gender, Formality
void AddOutputGroup(FeatureSet& features, std::u16string_view source, std::u16string_view target);

// Each appends one "Combo" option with its values to `group`.
void AddAuthorGenderOption(FeatureGroup& group);
void AddFormalityOption(FeatureGroup& group);
void AddGenderedFormalityOption(FeatureGroup& group);
void AddAudienceOption(FeatureGroup& group);

// Domain key to label, in key order: "business", "computer", "legal",
// "medical".
std::map<std::string, std::string> BuildTechnicalDictionaryNames();

// The file abbreviation of a domain key ("bus" for "business"); empty for
// any other key.
std::string TechnicalDictionaryAbbreviation(std::string_view key);

// Whether the pair folder of the options' direction holds the domain's
// dictionary: source letter + target letter + abbreviation + ".idd"
// (LanguageCodeToLetter), ESleg.idd for the legal dictionary from English
// into Spanish. False when a code is empty or not ASCII letters.
bool TechnicalDictionaryExists(const TranslationOptions& options, std::string_view key,
                               const std::string& base);

// Appends a TechnicalDictionaryInfo for each domain whose dictionary is
// present, in key order. The caller checks SupportsTechnicalDictionaries.
void AddTechnicalDictionaries(FeatureSet& features, const TranslationOptions& options,
                              const std::string& base);

// The user dictionaries that the options' folders hold: for each option
// "UDFolders_0", "UDFolders_1", ... up to the first absent or empty one, the
// files "*.<source><target>" of that folder below the direction's
// user-dictionary folder (GetUserDictionariesFolder), in name order, each
// without its last extension and after the folder and a "\" (a value of one
// space names the user-dictionary folder itself, and adds no prefix).
// Skipped: names beginning with "_sys_", names holding "<", ">" or a
// control character (which XML cannot hold), and a
// folder value that is not a relative path of plain names (an empty part,
// ".", "..", "*" or "?") or whose real path leaves the user-dictionary
// folder.
std::vector<std::u16string> ListUserDictionaries(const TranslationOptions& options,
                                                 const std::string& base);

// ListUserDictionaries, except that a folder value it would skip as not a
// relative path of plain names, or as leading out of the user-dictionary
// folder, fails the whole listing: false, with *entries empty and no folder
// read. A folder value naming nothing lists nothing.
bool ListUserDictionariesChecked(const TranslationOptions& options, const std::string& base,
                                 std::vector<std::u16string>* entries);

// Appends ListUserDictionaries. The caller checks SupportsUserDictionaries.
void AddUserDictionaries(FeatureSet& features, const TranslationOptions& options,
                         const std::string& base);

}  // namespace comserver
