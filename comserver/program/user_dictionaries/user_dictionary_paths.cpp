/*
 * Composes the names and paths of a user dictionary's files from the language pair of the options,
 * a base folder and the dictionary's name. The language codes are narrowed once, by two helpers
 * that the path functions share. The marker, the patch-phrase file and the reverse folder are all
 * built on UserDictionariesFolderOf, so they stay below one folder for a given direction. Names
 * pass through MakeAsciiFileName wherever they enter a path, even when the caller already holds a
 * safe name.
 */
#include "comserver/program/user_dictionaries/user_dictionary_paths.h"

#include "comserver/common/files/file_utilities.h"
#include "comserver/common/files/install_folders.h"
#include "comserver/common/options/translation_options.h"
#include "comserver/common/settings/config_prefs.h"
#include "comserver/common/text/text_conversion.h"

namespace comserver {

namespace {

std::string Source(const TranslationOptions& options) {
    return WideToNarrowAcp(options.SourceLanguage());
}

std::string Target(const TranslationOptions& options) {
    return WideToNarrowAcp(options.TargetLanguage());
}

}  // namespace

std::u16string MakeSafeDictionaryName(std::u16string_view name) {
    return NarrowToWideAcp(MakeAsciiFileName(name));
}

// For en to es and "My_Dict", forward is "ESMy_Dict.CDS" and reverse is "SEMy_Dict.CDS".
UserDictionaryFileNames GetUserDictionaryFileNames(std::u16string_view safeName,
                                                   const TranslationOptions& options) {
    const char source = LanguageCodeToLetter(Source(options));
    const char target = LanguageCodeToLetter(Target(options));
    const std::string name = MakeAsciiFileName(safeName) + ".CDS";
    return {std::string{source, target} + name, std::string{target, source} + name};
}

std::string UserDictionariesFolderOf(const TranslationOptions& options, const std::string& base) {
    return GetUserDictionariesFolder(Source(options), Target(options), base);
}

std::string DirectionFolderOf(const TranslationOptions& options, const std::string& base) {
    return GetUserDictionaryPairFolder(Source(options), Target(options), base);
}

// Only the last folder is turned round: for en to es this is "esen/" below "enes/User
// Dictionaries/", not below a folder of the pair es to en. No separator is inserted, so the
// user-dictionaries folder must end with one.
std::string ReverseDirectionFolderOf(const TranslationOptions& options, const std::string& base) {
    return UserDictionariesFolderOf(options, base) + Target(options) + Source(options) + "/";
}

// For en to es, "My.Dict" gives "enes/User Dictionaries/My_Dict.enes" below the base.
std::string GetUserDictionaryMarkerPath(std::u16string_view safeName,
                                        const TranslationOptions& options,
                                        const std::string& base) {
    return UserDictionariesFolderOf(options, base) + MakeAsciiFileName(safeName) +
           GetPairFileExtension(options);
}

std::string GetPatchPhraseFilePath(std::u16string_view name, const TranslationOptions& options,
                                   const std::string& base) {
    return UserDictionariesFolderOf(options, base) + MakeAsciiFileName(name) + "_PP.txt";
}

std::string GetUserDictionaryBackupRoot() {
    const std::string folder = GetUserDictionaryBackupDirectory();
    // An empty setting must stay empty: with "Harlan/" appended it would turn into a relative
    // path, and callers could no longer tell that backups are off.
    return folder.empty() ? folder : folder + "Harlan/";
}

}  // namespace comserver
