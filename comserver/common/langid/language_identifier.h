// Trigram language identification.
//
// Identify first scans the raw text for telling characters and script
// blocks (PreDetectLanguage): a telling character settles the language at
// once; otherwise the script narrows the field to a candidate set. The text
// is then normalised (NormalizeForIdentification) and its n-grams are
// compared with the stored profiles of the candidates, 250 positions at a
// time, until one language leads clearly or the text is used up.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "comserver/common/langid/language_table.h"
#include "comserver/common/langid/ngram_profile.h"

namespace comserver {

struct LanguageCandidate {
    std::string code;
    float distance = 0;  // smaller is closer
    float ratio = 0;     // distance / the best candidate's distance
};

struct LanguageGuess {
    std::string code;                           // empty when no language was found
    int confidence = 3;                         // 0 "Very" ... 3 "Not"
    int length = 0;                             // normalised positions examined
    std::vector<LanguageCandidate> candidates;  // of the last chunk, best first

    // Whether the guess rules out `code`.
    bool RulesOut(std::string_view code) const;
};

// 0 when ratio >= 1.8, 1 from 1.4, 2 from 1.2, else 3 (a NaN too); from
// ratio 1.15 a long examined length lowers the level, to 0 from 1000
// positions but never below 1 from 100 positions on.
int ConfidenceLevel(float ratio, int length);
// "Very", "Fairly", "Somewhat", "Not", else "??? Unknown confidence".
std::u16string ConfidenceWord(int level);

// Scans `text` for a telling character; returns its language with
// *definitive true, else the provisional code of the script seen with
// *definitive false and the candidate languages in `candidates` (optional,
// cleared first).
std::string PreDetectLanguage(std::u16string_view text, bool* definitive,
                              std::vector<std::string>* candidates);

// The unit that stands for `c` in a normalised text: ASCII controls, digits,
// punctuation and symbols become a space; with `fold`, letters are lowered
// with the Windows-1252 case mapping of the low byte (Ä → ä, Ł → a,
// ż → |, Ġ → space).
char16_t FoldCharacter(char16_t c, bool fold);

// Appends the normalised form of `text` to `normalised`: folded units,
// with `spaced` one space at both ends and single spaces between words,
// else no spaces at all.
void NormalizeText(std::u16string_view text, bool fold, bool spaced, std::u16string* normalised);

// Pre-detects, then normalises with the provisional language's folding and
// n-gram length. Returns the definitive code (when `acceptDefinitive`,
// leaving `normalised` alone), or an empty code once `normalised` is to be
// scored (also when the code has no table row: then nothing is appended).
std::string NormalizeForIdentification(std::u16string_view text, std::u16string* normalised,
                                       bool* spaced, bool acceptDefinitive,
                                       std::vector<std::string>* candidates);

// Writes the distinct units of `text`, ascending, one "%x" line each (CR LF)
// to charDump.txt in the program's folder, replacing it. Failures are
// ignored.
void DumpCharacters(std::u16string_view text);

class LanguageIdentifier {
  public:
    // The process-wide identifier, created and loaded by the first call.
    static LanguageIdentifier& Instance();

    // An identifier of its own (tests): loads on first identification.
    LanguageIdentifier();
    LanguageIdentifier(const LanguageIdentifier&) = delete;
    LanguageIdentifier& operator=(const LanguageIdentifier&) = delete;

    // Loads the stored profiles once; a language whose resource is missing
    // or damaged stays without a profile.
    void LoadProfiles();
    // The 18 codes in a fixed order.
    std::vector<std::string> Languages() const { return m_codes; }
    // The codes that have a stored profile.
    std::vector<std::string> LoadedLanguages();

    // One identification at a time per identifier; any thread may call.
    LanguageGuess Identify(std::u16string_view text);

  private:
    void LoadProfilesLocked();

    std::mutex m_lock;
    bool m_loaded = false;
    std::vector<std::string> m_codes;
    std::vector<std::unique_ptr<LanguageProfile>> m_profiles;
    std::vector<std::unique_ptr<NgramProfile>> m_inputs;
};

}  // namespace comserver
