/*
 * Guesses the language of a text in two stages and says how sure the guess is. A scan of the raw
 * units either settles the language or picks a candidate set by script; the normalised text is
 * then measured against the candidates' profiles chunk by chunk, and languages that fall too far
 * behind are dropped. Confidence comes from how far the runner-up trails the best and from the
 * length read. The profiles, their exclusion flags and the input counts are kept between calls, so
 * Identify resets the flags and counts for a text it has to score and holds the mutex throughout.
 */
#include "comserver/common/langid/language_identifier.h"

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <set>

#include "comserver/common/files/file_utilities.h"

namespace comserver {

namespace {

// Start positions scored per round. Identify can stop after any round, so a clear text costs
// little more than its first chunk.
constexpr int kChunk = 250;

// The language a telling character settles, or null.
const char* TellingLanguage(char16_t c) {
    switch (c) {
        case 0x00A1:
        case 0x00AA:
        case 0x00BA:
            return "es";
        case 0x00DF:
            return "de";
        case 0x00E3:
        case 0x00F5:
            return "pt";
        case 0x00E6:
        case 0x00FF:
        case 0x0153:
        case 0x0178:
            return "fr";
        case 0x00EC:
            return "it";
        case 0x0105:
        case 0x0107:
        case 0x0119:
        case 0x0142:
        case 0x0144:
        case 0x015B:
            return "pl";
        case 0x011F:
        case 0x0130:
        case 0x0131:
        case 0x015F:
            return "tr";
        case 0x0133:
            return "nl";
        case 0x0401:
            return "ru";
        case 0x0404:
        case 0x0407:
        case 0x0456:
        case 0x0457:
        case 0x0491:
            return "uk";
        case 0x067E:
        case 0x0686:
        case 0x0698:
            return "fa";
        default:
            break;
    }
    // The whole Hebrew block settles its language. In the Arabic block just the two digit ranges
    // and the three letters above do, and its other units leave the choice between ar and fa to
    // scoring.
    if (c >= 0x0590 && c <= 0x05FF) return "he";
    if (c >= 0x0660 && c <= 0x0669) return "ar";
    if (c >= 0x06F0 && c <= 0x06F9) return "fa";
    if ((c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF)) return "ja";
    if ((c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) ||
        (c >= 0xAC00 && c <= 0xD7A3)) {
        return "ko";
    }
    return nullptr;
}

// The script class a unit sets, or -1 for none.
int ScriptClass(char16_t c) {
    // Not proof of one language, but enough to narrow the Latin set to French and Italian.
    if (c == 0x00F9) return 2;
    if (c >= 0x0400 && c <= 0x052F) return 3;
    if ((c >= 0x0600 && c <= 0x06FF) || (c >= 0xFE70 && c <= 0xFEFF)) return 4;
    // The ranges include CJK punctuation and full-width forms, so U+3002 sets this class even
    // without an ideograph.
    if ((c >= 0x2E80 && c <= 0x2EFF) || (c >= 0x2F00 && c <= 0x2FDF) ||
        (c >= 0x3000 && c <= 0x303F) || (c >= 0x3200 && c <= 0x32FF) ||
        (c >= 0x3300 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DB5) ||
        (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
        (c >= 0xFF00 && c <= 0xFFEF)) {
        return 5;
    }
    return -1;
}

// Windows-1252 lower case of one byte.
unsigned Lower1252(unsigned b) {
    // Upper and lower case lie 0x20 apart here, as in 0xC4 to 0xE4. 0xD7 is left out because it is
    // the multiplication sign, which has no lower case.
    if ((b >= 0x41 && b <= 0x5A) || (b >= 0xC0 && b <= 0xD6) || (b >= 0xD8 && b <= 0xDE))
        return b + 0x20;
    // These letters do not follow the 0x20 distance: 0x8A moves by 0x10 and 0x9F by 0x60.
    switch (b) {
        case 0x8A:
            return 0x9A;
        case 0x8C:
            return 0x9C;
        case 0x8E:
            return 0x9E;
        case 0x9F:
            return 0xFF;
        default:
            return b;
    }
}

// Best first; equal distances by code.
void SortCandidates(std::vector<LanguageCandidate>* candidates) {
    std::stable_sort(candidates->begin(), candidates->end(),
                     [](const LanguageCandidate& a, const LanguageCandidate& b) {
                         // Without the tie break, equal distances would keep the order of m_codes,
                         // where nl stands before de; by code, de wins.
                         if (a.distance != b.distance) return a.distance < b.distance;
                         return a.code < b.code;
                     });
}

// distance / best, without dividing by a zero best: a candidate as close
// as a best of 0 has ratio 1, any other lies beyond every level.
float RatioTo(float distance, float best) {
    if (best > 0) return distance / best;
    // FLT_MAX passes the 1.8 limit in ConfidenceLevel, so any distance above a zero best counts as
    // far behind.
    return distance > 0 ? FLT_MAX : 1.0f;
}

// Holds a pointer because the identifier contains a mutex and can be neither copied nor moved. It
// is null until Instance has filled it.
std::unique_ptr<LanguageIdentifier>& InstancePointer() {
    static std::unique_ptr<LanguageIdentifier> instance;
    return instance;
}

}  // namespace

bool LanguageGuess::RulesOut(std::string_view other) const {
    if (code == other || code.empty()) return false;
    // A guess at level 0 or 1 excludes every other language without a look at the candidates.
    if (confidence <= 1 || other.empty()) return true;
    for (const LanguageCandidate& candidate : candidates) {
        // A weak guess is judged per language by that candidate's own ratio. At length 150 a ratio
        // of 1.1 gives level 3 and is not ruled out, while 2.0 gives level 1 and is.
        if (candidate.code == other) return ConfidenceLevel(candidate.ratio, length) <= 2;
    }
    // A language absent from the last chunk's candidates was never in the running or had been
    // dropped by then.
    return true;
}

int ConfidenceLevel(float ratio, int length) {
    // The limits are compared as doubles. The float nearest 1.4 lies just below 1.4, so a ratio of
    // 1.4f starts at level 2.
    const double r = ratio;
    int level = 3;
    if (r >= 1.8) {
        level = 0;
    } else if (r >= 1.4) {
        level = 1;
    } else if (r >= 1.2) {
        level = 2;
    }
    // Both steps apply from 1000 positions on: ratio 1.17 at 1200 goes from 3 to 2 to 1. The
    // second step has a floor of 1 and so also raises a 0: ratio 1.9 at 150 ends at 1.
    if (r >= 1.15) {
        if (length >= 1000) level = std::max(level - 1, 0);
        if (length >= 100) level = std::max(level - 1, 1);
    }
    return level;
}

std::u16string ConfidenceWord(int level) {
    switch (level) {
        case 0:
            return u"Very";
        case 1:
            return u"Fairly";
        case 2:
            return u"Somewhat";
        case 3:
            return u"Not";
        default:
            return u"??? Unknown confidence";
    }
}

std::string PreDetectLanguage(std::u16string_view text, bool* definitive,
                              std::vector<std::string>* candidates) {
    // Cleared before the scan, so an early return with a settled language leaves the list empty.
    if (candidates != nullptr) candidates->clear();
    *definitive = true;
    int scriptClass = 0;
    for (std::size_t index = 0; index < text.size(); ++index) {
        const char16_t c = text[index];
        // Class 1 means that a unit beyond ASCII was seen but no script block yet.
        if (scriptClass == 0 && c > 0x7F) scriptClass = 1;
        // The first telling character in reading order wins, whatever script came before it.
        if (const char* code = TellingLanguage(c)) return code;
        const int block = ScriptClass(c);
        // The latest block replaces an earlier one, so a single Cyrillic letter after Chinese text
        // selects ru and uk.
        if (block >= 0) scriptClass = block;
        // Ends the scan of long Chinese text. Index 201 is the last unit checked: a kana there
        // still gives ja, one unit later it goes unseen.
        if (scriptClass == 5 && index > 200) break;
    }
    *definitive = false;
    static const std::vector<std::string> kLatin = {"nl", "en", "fr", "de", "it",
                                                    "pl", "pt", "es", "tr"};
    std::vector<std::string> set;
    std::string code;
    switch (scriptClass) {
        case 0:  // ASCII only, of any length: every Latin-script profile
        case 1:
            // The code is provisional. NormalizeForIdentification takes the folding and n-gram
            // length from it; it is not a guess at German.
            set = kLatin, code = "de";
            break;
        case 2:
            set = {"fr", "it"}, code = "fr";
            break;
        case 3:
            set = {"ru", "uk"}, code = "ru";
            break;
        case 4:
            set = {"ar", "fa"}, code = "ar";
            break;
        default:
            // A short text may be Japanese or Korean written without kana or Hangul, so both stay
            // in the running up to 50 raw units.
            if (text.size() <= 50) {
                set = {"zh_s", "zh_t", "ja", "ko"};
            } else {
                set = {"zh_s", "zh_t"};
            }
            code = "zh_s";
            break;
    }
    if (candidates != nullptr) *candidates = std::move(set);
    return code;
}

char16_t FoldCharacter(char16_t c, bool fold) {
    // Tested on the full unit before folding, so U+017C, whose low byte is 0x7C, folds to a bar
    // and not to a space.
    if (c <= 0x40 || (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0x7F)) return u' ';
    if (!fold) return c;
    // Beyond Latin-1 just the low byte survives: U+0141 becomes 0x41 and then 0x61, and U+0120
    // becomes 0x20, which NormalizeText treats as a word break.
    const unsigned b = c < 0x100 ? c : (c & 0xFFu);
    return static_cast<char16_t>(Lower1252(b));
}

void NormalizeText(std::u16string_view text, bool fold, bool spaced, std::u16string* normalised) {
    if (spaced) normalised->push_back(u' ');
    // Starts as true because the leading space is already written; punctuation at the start then
    // adds no second one.
    bool lastWasSpace = true;
    for (char16_t c : text) {
        const char16_t f = FoldCharacter(c, fold);
        if (f != u' ') {
            normalised->push_back(f);
            lastWasSpace = false;
        } else if (spaced) {
            if (!lastWasSpace) normalised->push_back(u' ');
            lastWasSpace = true;
        }
    }
    // Skipped when the text ended in a separator or had no letters, so "12 !! 3" yields a single
    // space.
    if (spaced && !lastWasSpace) normalised->push_back(u' ');
}

std::string NormalizeForIdentification(std::u16string_view text, std::u16string* normalised,
                                       bool* spaced, bool acceptDefinitive,
                                       std::vector<std::string>* candidates) {
    bool definitive = false;
    const std::string code = PreDetectLanguage(text, &definitive, candidates);
    const LanguageInfo* info = LanguageNameTable::Find(code);
    if (info == nullptr) return {};
    // Returns before the outputs are written, so the caller's spaced and normalised keep their old
    // values.
    if (acceptDefinitive && definitive) return code;
    *spaced = NgramLengthOf(code) > 1;
    // Folding follows the provisional language's table row. Cyrillic text is left unfolded there,
    // as the low byte alone would turn U+041F into 0x1F.
    NormalizeText(text, info->foldCase, *spaced, normalised);
    return {};
}

void DumpCharacters(std::u16string_view text) {
    const std::set<char16_t> units(text.begin(), text.end());
    const std::string path = GetProgramFolder() + "/charDump.txt";
    std::remove(path.c_str());
    std::FILE* file = std::fopen(path.c_str(), "a");
    if (file == nullptr) return;
    for (char16_t c : units) std::fprintf(file, "%x\r\n", static_cast<unsigned>(c));
    std::fclose(file);
}

LanguageIdentifier& LanguageIdentifier::Instance() {
    static std::once_flag once;
    // Threads that arrive during the first call wait here until the profiles are loaded.
    std::call_once(once, [] {
        InstancePointer() = std::make_unique<LanguageIdentifier>();
        InstancePointer()->LoadProfiles();
    });
    return *InstancePointer();
}

LanguageIdentifier::LanguageIdentifier()
    : m_codes({"ar", "zh_s", "zh_t", "nl", "en", "fa", "fr", "de", "he", "it", "ja", "ko", "pl",
               "pt", "ru", "es", "tr", "uk"}) {}

void LanguageIdentifier::LoadProfiles() {
    std::lock_guard<std::mutex> hold(m_lock);
    LoadProfilesLocked();
}

// The caller must hold m_lock. The mutex is not recursive, so the public methods call this and not
// LoadProfiles.
void LanguageIdentifier::LoadProfilesLocked() {
    if (m_loaded) return;
    // Set before the work, so a resource that fails to load is not tried again.
    m_loaded = true;
    m_profiles.reserve(m_codes.size());
    m_inputs.reserve(m_codes.size());
    for (const std::string& code : m_codes) {
        std::u16string text;
        try {
            text = LoadTrigramResource(code);
        } catch (...) {
            text.clear();
        }
        // Skips both lists at once: m_profiles[p] and m_inputs[p] must stay a pair for the same
        // language.
        if (text.empty()) continue;
        m_profiles.push_back(std::make_unique<LanguageProfile>(code, text));
        m_inputs.push_back(std::make_unique<NgramProfile>(code));
    }
}

std::vector<std::string> LanguageIdentifier::LoadedLanguages() {
    std::lock_guard<std::mutex> hold(m_lock);
    LoadProfilesLocked();
    std::vector<std::string> codes;
    for (const auto& profile : m_profiles) codes.push_back(profile->Code());
    return codes;
}

LanguageGuess LanguageIdentifier::Identify(std::u16string_view text) {
    std::lock_guard<std::mutex> hold(m_lock);
    LoadProfilesLocked();
    LanguageGuess guess;
    if (m_profiles.empty() || text.empty()) return guess;

    std::u16string s;
    bool spaced = false;
    std::vector<std::string> candidates;
    const std::string settled = NormalizeForIdentification(text, &s, &spaced, true, &candidates);
    if (!settled.empty()) {
        guess.code = settled;
        guess.confidence = 0;
        return guess;
    }

    // The counts are cleared once per text, not between chunks.
    for (auto& input : m_inputs) input->ClearCounts();
    int active = 0;
    for (auto& profile : m_profiles) {
        // The flags survive from the previous text, so each profile's is set anew in both
        // directions.
        profile->excluded =
            std::find(candidates.begin(), candidates.end(), profile->Code()) == candidates.end();
        if (!profile->excluded) ++active;
    }
    auto exclude = [this, &active](const std::string& code) {
        for (auto& profile : m_profiles) {
            // The test of the flag keeps active from being lowered twice for one profile.
            if (profile->Code() == code && !profile->excluded) {
                profile->excluded = true;
                --active;
            }
        }
    };

    // A trigram needs two more units after its start, so 13 units give 11 positions. Signed
    // arithmetic lets a lone space give -1 and skip the loop.
    const int64_t limit = static_cast<int64_t>(s.size()) - (spaced ? 2 : 0);
    // With fewer than two active profiles there is nothing to compare, and the guess stays as it
    // is.
    for (int64_t start = 0; start < limit && active > 1;) {
        guess.candidates.clear();
        const int64_t end = std::min<int64_t>(start + kChunk, limit);
        guess.length += static_cast<int>(end - start);
        for (std::size_t p = 0; p < m_profiles.size(); ++p) {
            LanguageProfile& profile = *m_profiles[p];
            if (profile.excluded) continue;
            NgramProfile& input = *m_inputs[p];
            input.AddRange(s, static_cast<std::size_t>(start), static_cast<std::size_t>(end),
                           NgramLengthOf(profile.Code()), false);
            const float distance = profile.Distance(input.Counts());
            const std::size_t keyLength =
                input.Counts().empty() ? 0 : input.Counts().begin()->first.size();
            int threshold = PresentNgramCap(keyLength) / 100;
            // Up to 500 positions the limit is 1.4 times as generous, cut to a whole number.
            if (guess.length <= 500) threshold = static_cast<int>(threshold * 1.4);
            if (static_cast<double>(distance) < threshold) {
                guess.candidates.push_back({profile.Code(), distance, 0});
            } else {
                // A language at or over the limit is out for the rest of the text.
                profile.excluded = true;
                --active;
            }
        }
        start += kChunk;
        SortCandidates(&guess.candidates);
        // The code from the previous chunk is kept, but with confidence 3 and no candidates.
        if (guess.candidates.empty()) {
            guess.confidence = 3;
            return guess;
        }
        guess.code = guess.candidates.front().code;
        const float best = guess.candidates.front().distance;
        for (LanguageCandidate& candidate : guess.candidates) {
            candidate.ratio = RatioTo(candidate.distance, best);
        }
        guess.confidence = guess.candidates.size() == 1
                               ? 0
                               : ConfidenceLevel(guess.candidates[1].ratio, guess.length);
        if (guess.confidence <= 1) break;
        // Walks up from the worst candidate and drops those at level 0 or 1. The runner-up's level
        // is above 1 here, so at least two languages remain.
        if (guess.candidates.size() >= 3 && start < limit) {
            for (std::size_t k = guess.candidates.size(); k-- > 0;) {
                if (ConfidenceLevel(guess.candidates[k].ratio, guess.length) > 1) break;
                exclude(guess.candidates[k].code);
            }
        }
    }
    // Of the known codes just zh_s and zh_t are longer than two letters. When they lead together,
    // confidence is measured against the third candidate, or is 0 when there is none.
    if (guess.candidates.size() >= 2 && guess.candidates[0].code.size() > 2 &&
        guess.candidates[1].code.size() > 2) {
        guess.confidence = guess.candidates.size() == 2
                               ? 0
                               : ConfidenceLevel(guess.candidates[2].ratio, guess.length);
    }
    return guess;
}

}  // namespace comserver
