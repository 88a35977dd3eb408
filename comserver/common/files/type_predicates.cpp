/*
 * Classifies an extension by folding a copy to lower case and looking for the whole string in a
 * fixed list, so a stray space or second dot makes it fail. The document lists have no dots while
 * the image list has them, which is why only the image check adds one. The language check keeps no
 * list of its own and relies on the display-name lookup.
 */
#include "comserver/common/files/type_predicates.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "comserver/common/names/language_display_names.h"
#include "platform/ascii_case.h"

namespace comserver {
namespace {

std::string LowerCased(std::string text) {
    for (char& c : text) c = platform::FoldAscii(c);
    return text;
}

bool IsOneOf(const std::string& text, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), text) != names.end();
}

// Built on the first call, which C++ makes thread-safe for a local static, and only read
// afterwards.
const std::vector<std::string>& ImageFileExtensions() {
    static const std::vector<std::string> extensions = {".bmp", ".dcx",  ".djvu", ".djv",  ".gif",
                                                        ".jb2", ".jfif", ".jpg",  ".jpeg", ".jp2",
                                                        ".jpc", ".pcx",  ".png",  ".tif",  ".tiff"};
    return extensions;
}

}  // namespace

bool IsBinaryDocumentExtension(std::string extension) {
    return IsOneOf(LowerCased(std::move(extension)), {"doc", "wpd", "wps"});
}

bool IsZippedXmlDocumentExtension(std::string extension) {
    return IsOneOf(LowerCased(std::move(extension)), {"docx", "dotx", "sxw", "odt"});
}

std::vector<std::string> GetImageFileExtensions() {
    return ImageFileExtensions();
}

bool IsImageFileExtension(std::string extension) {
    extension = LowerCased(std::move(extension));
    // "jpg" becomes ".jpg"; "." and "..png" stay as they are and match nothing.
    if (!extension.empty() && extension[0] != '.') extension.insert(0, 1, '.');
    const std::vector<std::string>& extensions = ImageFileExtensions();
    return std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
}

bool IsKnownLanguageCode(const std::string& code) {
    // Relies on the lookup giving back the code itself when it has no name for it.
    return GetLocalizedLanguageName(code) != code;
}

}  // namespace comserver
