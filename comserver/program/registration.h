// Registration of the server in the machine-wide settings store, and the
// marking of the installed translation directions.
//
// Class registration goes below "Software\Classes" of the machine hive;
// the directions below "Software\Tessaro\Skyloom Server\Translation
// Engines". Each function returns the process's exit code: 0, or 1 with a
// message on `err` when the store cannot be written.
#pragma once

#include <iosfwd>
#include <string>

namespace comserver {

inline constexpr const char* kEnginesKey = "Software\\Tessaro\\Skyloom Server\\Translation Engines";
inline constexpr const char* kClassesKey = "Software\\Classes";
inline constexpr const char* kProgId = "TQHarlanTranslationEngine.TranslationEngine.1";
// What the program identifier of this server's engine entries begins with.
inline constexpr const char* kProgIdPrefix = "TQHarlanTranslationEngine";

// Writes the class, its program identifiers and application identifier
// (LocalServer32 is `programPath` in double quotes) and the ten engine
// entries; the class key and each engine entry are replaced whole, so an
// earlier "Suppress" goes.
int RegisterServer(const std::string& programPath, std::ostream& err);

// Removes what RegisterServer wrote, keeping the shared parent keys.
int UnregisterServer(std::ostream& err);

// For each engine entry of this server: "Suppress" 0 when the pair's
// lexicon file ("ST.lex" or "TS.lex", S and T the one-letter codes) is in
// `folder`, and the user-dictionary folders of both directions are made;
// else "Suppress" 1. Entries of other engines are left alone.
int ConfigureEngines(const std::string& folder, std::ostream& err);

}  // namespace comserver
