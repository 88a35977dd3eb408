/*
 * Translates between code texts and names through two function-local maps, one for parts of speech
 * and one for genders. Code to name is a map lookup, while name to code scans the same map in code
 * order, so both directions share one table. The four conversions reach their map through its
 * Build function, which fills it before handing it out. Gender texts that are no code go through a
 * second step, a search for known words.
 */
#include "comserver/catalogues/code_maps.h"

#include <mutex>

namespace comserver {

namespace {

// The code of the first entry, in code order, whose name is `name`; else
// `name` itself.
template <typename Map>
std::u16string CodeOfName(const Map& map, std::u16string_view name) {
    // Several codes can share a name, so the order of the scan decides the answer: "Noun" stands
    // under k = 1, 6 and 7, and the scan stops at "0x00010000".
    for (const auto& [code, entryName] : map) {
        if (entryName == name) return code;
    }
    return std::u16string(name);
}

}  // namespace

const PosCodeMap& BuildPosCodeMap() {
    static PosCodeMap map;
    static std::once_flag filled;
    // Threads that arrive during the fill wait here until it is complete, so the returned
    // reference never shows a half-filled map.
    std::call_once(filled, [] {
        // The engine's part of speech under each code: Noun, Verb, Adjective,
        // PossessiveAdjective, Adverb, Pronoun, PPro, Preposition,
        // Conjunction, Demonstrative, Interrogative, Article, Intensifier,
        // Quantifier, Relative, Prefix, Suffix, Title, NonGrammatical.
        const std::u16string_view names[] = {
            kPOS_Noun,    kPOS_Verb,    kPOS_Adjective,   kPOS_Adjective,    kPOS_Adverb,
            kPOS_Noun,    kPOS_Noun,    kPOS_Preposition, kPOS_Conjunction,  kPOS_Special,
            kPOS_Special, kPOS_Article, kPOS_Adverb,      kPOS_Adjective,    kPOS_Article,
            kPOS_Prefix,  kPOS_Suffix,  kPOS_Special,     kPOS_Interjection,
        };
        static constexpr char16_t kHex[] = u"0123456789abcdef";
        // The position in `names` is the code: the first name gets k = 1. Inserting or reordering
        // a name shifts the codes behind it.
        unsigned k = 1;
        for (std::u16string_view name : names) {
            std::u16string code = u"0x00000000";
            // Characters 4 and 5 are the two digits of k << 16. For k = 19 they are '1' and '3',
            // giving "0x00130000"; for k = 10 they are '0' and 'a'.
            code[4] = kHex[k >> 4];
            code[5] = kHex[k & 15];
            map.emplace(std::move(code), name);
            ++k;
        }
    });
    return map;
}

const GenderCodeMap& BuildGenderCodeMap() {
    static GenderCodeMap map;
    static std::once_flag filled;
    std::call_once(filled, [] {
        map.emplace(u"0x00000000", std::u16string_view());
        map.emplace(u"0x00000001", kGender_Masculine);
        map.emplace(u"0x00000002", kGender_Feminine);
        map.emplace(u"0x00000003", kGender_Neuter);
        map.emplace(u"0x00000004", kGender_Both);
    });
    return map;
}

std::u16string PosCodeToName(std::u16string_view code) {
    const PosCodeMap& map = BuildPosCodeMap();
    const auto found = map.find(code);
    // The result is a copy, so an unknown code handed back does not depend on the caller's buffer.
    return std::u16string(found != map.end() ? found->second : code);
}

std::u16string PosNameToCode(std::u16string_view name) {
    return CodeOfName(BuildPosCodeMap(), name);
}

std::u16string GenderNameToCode(std::u16string_view name) {
    return CodeOfName(BuildGenderCodeMap(), name);
}

std::u16string GenderCodeToName(std::u16string_view code) {
    const GenderCodeMap& map = BuildGenderCodeMap();
    const auto found = map.find(code);
    if (found != map.end()) return std::u16string(found->second);
    const struct {
        std::u16string_view word, name;
    } words[] = {
        {kGender_Masculine, kGender_Masculine},
        {kGender_Feminine, kGender_Feminine},
        {kGender_Neuter, kGender_Neuter},
        {u"BothGenders", kGender_Both},
    };
    // The order of `words` decides when a text contains several: "Feminine+Masculine" gives
    // "Masculine". "Both" alone matches nothing, since the word sought is "BothGenders".
    for (const auto& [word, name] : words) {
        if (code.find(word) != std::u16string_view::npos) return std::u16string(name);
    }
    return {};
}

}  // namespace comserver
