// Predicates that classify file extensions and language codes.
//
// Extensions are matched after their ASCII letters are lower-cased; other
// bytes must match exactly. Thread-safe.
#pragma once

#include <string>
#include <vector>

namespace comserver {

// "doc", "wpd" and "wps", written without a dot.
bool IsBinaryDocumentExtension(std::string extension);

// "docx", "dotx", "sxw" and "odt", written without a dot.
bool IsZippedXmlDocumentExtension(std::string extension);

// The image file extensions, each with its dot, in this order: ".bmp",
// ".dcx", ".djvu", ".djv", ".gif", ".jb2", ".jfif", ".jpg", ".jpeg", ".jp2",
// ".jpc", ".pcx", ".png", ".tif", ".tiff".
std::vector<std::string> GetImageFileExtensions();

// True when `extension`, with a dot put in front unless it is empty or has
// one, is an image file extension; "JPG" and ".Tif" are, "" is not.
bool IsImageFileExtension(std::string extension);

// True when the language table knows `code`: its localized name differs from
// the code.
bool IsKnownLanguageCode(const std::string& code);

}  // namespace comserver
