// The folders of the installation: the program's own, and those of each
// language pair's dictionaries and user dictionaries.
//
// Folders end with "/". A base folder passed in replaces the installation
// folder and is used as it stands (it must end with a separator); an empty
// base means the installation folder. Language codes are joined into the
// paths, so each must be ASCII letters only (any case) or empty; any other
// code throws StringException, so that a code from a client cannot lead
// out of the installation. Wide codes go through the ANSI code page.
#pragma once

#include <string>
#include <string_view>

namespace comserver {

class TranslationOptions;

// GetProgramFolder() followed by "/"; computed once.
std::string GetInstallFolder();

// The folder of a pair's dictionaries. A pair with English shares one
// folder for both directions: base + "en" + other code when `code1` is "en"
// (compared case-sensitively). Any other pair has one folder per direction,
// base + code2 + code1.
std::string GetLanguagePairFolder(std::string_view code1, std::string_view code2,
                                  const std::string& base);
std::u16string GetLanguagePairFolderW(std::u16string_view code1, std::u16string_view code2,
                                      const std::string& base);

// GetLanguagePairFolder + "User Dictionaries/".
std::string GetUserDictionariesFolder(std::string_view code1, std::string_view code2,
                                      const std::string& base);
std::u16string GetUserDictionariesFolderW(std::u16string_view code1, std::u16string_view code2,
                                          const std::string& base);

// The folder of one direction's user dictionaries: GetUserDictionariesFolder
// + source + target + "/".
std::string GetUserDictionaryPairFolder(std::string_view source, std::string_view target,
                                        const std::string& base);
std::u16string GetUserDictionaryPairFolderW(std::u16string_view source, std::u16string_view target,
                                            const std::string& base);

// The one-letter code of a language in dictionary file names: "en" E,
// "fr" F, "de" G, "es" S, "it" I, "pt" P; any other code its first
// character, and NUL for an empty code.
char LanguageCodeToLetter(std::string_view code);

// "." + source code + target code of the options, narrowed through the ANSI
// code page: the extension of a direction's user-dictionary files (".enes"
// from English into Spanish).
std::string GetPairFileExtension(const TranslationOptions& options);

}  // namespace comserver
