/*
 * Builds the installation's folder paths by string concatenation, each function extending the
 * result of a shorter one: the pair folder, then the user dictionaries under it, then one
 * direction's folder under those. The codes are checked at the innermost step, before they are
 * joined into a path, so the longer paths rely on that one check. The wide forms narrow their
 * codes, call the narrow form and widen the whole result, base included. The cached installation
 * folder is the only state shared between calls.
 */
#include "comserver/common/files/install_folders.h"

#include <mutex>
#include <utility>

#include "comserver/common/exceptions/tessaro_exception.h"
#include "comserver/common/files/file_utilities.h"
#include "comserver/common/options/translation_options.h"
#include "comserver/common/text/text_conversion.h"

namespace comserver {
namespace {

constexpr std::string_view kUserDictionaries = "User Dictionaries/";

// Bytes from 0x80 up fail both ranges whether char is signed or not, and the locale has no say.
bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// An empty code skips the loop and passes.
std::string_view CheckedCode(std::string_view code) {
    for (const char c : code) {
        if (!IsAsciiLetter(c)) {
            throw StringException("Invalid language code \"" + std::string(code) + "\".");
        }
    }
    return code;
}

// Returns a copy, so callers can append to it without changing the cached installation folder.
std::string BaseFolder(const std::string& base) {
    return base.empty() ? GetInstallFolder() : base;
}

}  // namespace

std::string GetInstallFolder() {
    // Never destroyed: threads may ask while the process exits.
    static std::once_flag once;
    static std::string* cached = nullptr;
    // If GetProgramFolder() throws, the flag stays unset and the next caller tries again.
    std::call_once(once, [] { cached = new std::string(GetProgramFolder() + "/"); });
    return *cached;
}

std::string GetLanguagePairFolder(std::string_view code1, std::string_view code2,
                                  const std::string& base) {
    // Called for the throw alone; the returned view is not needed.
    CheckedCode(code1);
    CheckedCode(code2);
    std::string folder = BaseFolder(base);
    // Only `code1` is compared: ("en", "fr") is appended as it stands, and ("fr", "en") reaches
    // the same "enfr" through the swap below.
    if (code1 == "en") {
        folder.append(code1).append(code2);
    } else {
        folder.append(code2).append(code1);
    }
    folder.push_back('/');
    return folder;
}

std::u16string GetLanguagePairFolderW(std::u16string_view code1, std::u16string_view code2,
                                      const std::string& base) {
    // Narrowing comes first, so the letter check sees the ANSI bytes.
    return NarrowToWideAcp(
        GetLanguagePairFolder(WideToNarrowAcp(code1), WideToNarrowAcp(code2), base));
}

std::string GetUserDictionariesFolder(std::string_view code1, std::string_view code2,
                                      const std::string& base) {
    return GetLanguagePairFolder(code1, code2, base).append(kUserDictionaries);
}

std::u16string GetUserDictionariesFolderW(std::u16string_view code1, std::u16string_view code2,
                                          const std::string& base) {
    return NarrowToWideAcp(
        GetUserDictionariesFolder(WideToNarrowAcp(code1), WideToNarrowAcp(code2), base));
}

std::string GetUserDictionaryPairFolder(std::string_view source, std::string_view target,
                                        const std::string& base) {
    std::string folder = GetUserDictionariesFolder(source, target, base);
    // Source and target keep their order here, unlike in the pair folder above: ("fr", "en") gives
    // "enfr/User Dictionaries/fren/". Both codes have passed the check by now.
    folder.append(source).append(target).push_back('/');
    return folder;
}

std::u16string GetUserDictionaryPairFolderW(std::u16string_view source, std::u16string_view target,
                                            const std::string& base) {
    return NarrowToWideAcp(
        GetUserDictionaryPairFolder(WideToNarrowAcp(source), WideToNarrowAcp(target), base));
}

char LanguageCodeToLetter(std::string_view code) {
    static constexpr std::pair<std::string_view, char> kLetters[] = {
        {"en", 'E'}, {"fr", 'F'}, {"de", 'G'}, {"es", 'S'}, {"it", 'I'}, {"pt", 'P'},
    };
    for (const auto& [known, letter] : kLetters) {
        if (code == known) return letter;
    }
    // The table is case-sensitive, so "DE" falls through to 'D', not 'G'. front() needs the test
    // for an empty code.
    return code.empty() ? '\0' : code.front();
}

std::string GetPairFileExtension(const TranslationOptions& options) {
    return "." + WideToNarrowAcp(options.SourceLanguage()) +
           WideToNarrowAcp(options.TargetLanguage());
}

}  // namespace comserver
