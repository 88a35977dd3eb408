// The headline settings: which source languages have their headlines
// detected, which target languages have headline capitals restored, and
// each language's stop words, read from "headlines.cfg" in the engine's
// data folder (root 0 of the file-space registry).
//
// The file: Windows-1252 text; each line split into fields at runs of
// blanks, tabs, CR and LF; empty lines and lines whose first field starts
// with "//" skipped; the second field (conventionally "=") not read.
//   Language = <name>          exactly 3 fields; English, Spanish, German,
//                              French, Italian or Portuguese (exact) becomes
//                              the current language, its two flags set to
//                              yes when it has no entry yet; another name
//                              changes nothing
//   AnalyzeHeadlines = yes|no  3 fields or more; "yes" exactly is true
//   GenerateHeadlines = yes|no
//   Stopwords = w1 w2 ...      every field from the third on (exact,
//                              case-sensitive)
// Other lines, and commands before the first Language line, are ignored.
//
// The settings are read at the first sentence that needs them and kept for
// the life of the process; a missing file is retried at every sentence.
// Their own lock guards the loading; a loaded snapshot is never changed.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

struct CHeadlineSettings {
    std::map<int32_t, bool> analyse;   // by engine language code
    std::map<int32_t, bool> generate;  // by engine language code
    std::map<int32_t, std::set<std::string>> stopWords;

    bool Analyses(int32_t language) const;
    bool Generates(int32_t language) const;
    // The language's stop words; an empty set when it has none.
    const std::set<std::string>& StopWords(int32_t language) const;
};

// Applies the file's lines in order to `settings`.
void ParseHeadlineConfig(std::string_view text, CHeadlineSettings& settings);

// Appends fields [from, end) to `list`.
void CollectTokens(const std::vector<std::string_view>& fields, size_t from,
                   std::set<std::string>& list);

// Reads "headlines.cfg" when not loaded yet; true when the settings are
// loaded.
bool LoadHeadlineConfig();
// The loaded settings (LoadHeadlineConfig first); null when the file could
// not be read.
std::shared_ptr<const CHeadlineSettings> GetHeadlineSettings();
// Forgets the loaded settings, so that the next sentence reads the file of
// the current data folder again.
void UnloadHeadlineConfig();
