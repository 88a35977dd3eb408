// Where the files of a user dictionary lie. For the direction src→tgt and a
// dictionary whose safe name is N (S and T the one-letter codes of src and
// tgt, LanguageCodeToLetter):
//
//   user-dictionaries folder  U = GetUserDictionariesFolder(src, tgt, base)
//   direction folder          D = U + src + tgt + "/"
//   forward dictionary file   D + S + T + N + ".CDS"  (src→tgt entries)
//   reverse dictionary file   D + T + S + N + ".CDS"  (tgt→src entries)
//   marker file               U + N + "." + src + tgt  (empty; lists N)
//   patch-phrase file         U + N + "_PP.txt"       (both directions)
//
// `base` is the installation folder, or a backup root. A client's name
// becomes its safe name before it enters a path, so that no name leads out
// of its folder. Language codes that cannot name a folder throw
// StringException (install_folders.h).
#pragma once

#include <string>
#include <string_view>

namespace comserver {

class TranslationOptions;

// The name fit for file and settings names: MakeAsciiFileName of the name,
// back as a wide text. A safe name is its own safe name.
std::u16string MakeSafeDictionaryName(std::u16string_view name);

struct UserDictionaryFileNames {
    std::string forward;  // S + T + N + ".CDS"
    std::string reverse;  // T + S + N + ".CDS"
};
UserDictionaryFileNames GetUserDictionaryFileNames(std::u16string_view safeName,
                                                   const TranslationOptions& options);

// The folders of the options' direction below `base`.
std::string UserDictionariesFolderOf(const TranslationOptions& options, const std::string& base);
std::string DirectionFolderOf(const TranslationOptions& options, const std::string& base);
// The direction folder of the reverse direction (tgt + src).
std::string ReverseDirectionFolderOf(const TranslationOptions& options, const std::string& base);

std::string GetUserDictionaryMarkerPath(std::u16string_view safeName,
                                        const TranslationOptions& options, const std::string& base);
// The patch-phrase file of a dictionary, from its name as a client gives it
// or from its safe name: both give the same path.
std::string GetPatchPhraseFilePath(std::u16string_view name, const TranslationOptions& options,
                                   const std::string& base);

// The root of the backup tree: the "UserDictionaryBackupDirectory" setting
// (ending with a separator) + "Harlan/"; empty when the setting is empty,
// and then nothing is backed up. Read anew by every call.
std::string GetUserDictionaryBackupRoot();

}  // namespace comserver
