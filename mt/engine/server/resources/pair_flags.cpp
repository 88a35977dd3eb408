/*
 * Turns short text lines into per-direction flags and writes them into the loaded pair records.
 * The text comes from a file or from a built-in string, and both go through the same line parser,
 * so the same format rules hold for both. LoadPairFlags picks the source; ApplyPairFlags then
 * matches each parsed line against the records.
 */
#include "mt/engine/server/resources/pair_flags.h"

#include "mt/engine/dictionary/language/language_table.h"
#include "mt/engine/server/resources/resource_text.h"
#include "mt/libraries/objectstate/legacy_file/mt_file_functions.h"

using MTBase::CStrDyn;

std::optional<PairFlagLine> ParsePairFlagLine(const CStrDyn& line) {
    const CStrDyn text = TrimBlanks(line);
    // The length test comes first, so characters 2 and 3 exist when they are read. "EF:" is too
    // short and is dropped; "EF:0" counts and clears the flag.
    if (text.GetLength() <= 3 || text.GetCharAt(2) != ':') return std::nullopt;
    const char value = text.GetCharAt(3);
    return PairFlagLine{MTBase::LanguageLetterToCode(text.GetCharAt(0)),
                        MTBase::LanguageLetterToCode(text.GetCharAt(1)),
                        static_cast<uint8_t>(value == '1' || value == 'Y' || value == 'y')};
}

std::vector<PairFlagLine> ParsePairFlagText(std::string_view text) {
    std::vector<PairFlagLine> flags;
    ForEachTextLine(text, [&flags](const CStrDyn& line) {
        if (const std::optional<PairFlagLine> flag = ParsePairFlagLine(line)) {
            flags.push_back(*flag);
        }
        return true;
    });
    return flags;
}

const std::vector<PairFlagLine>& GetDefaultPairFlags() {
    // Parsed once, on the first call; the returned reference stays good until the program ends.
    static const std::vector<PairFlagLine> defaults = ParsePairFlagText(
        "FE:1\nEF:1\nFG:1\nGF:1\nGE:1\nEG:1\n"
        "EI:1\nIE:0\nES:1\nSE:0\nEP:1\nPE:0\nGI:1\nIG:0\n");
    return defaults;
}

void ApplyPairFlags(const std::vector<PairFlagLine>& flags, CPairRecords& records) {
    for (const PairFlagLine& flag : flags) {
        for (const std::unique_ptr<CPairResources>& record : records) {
            // A record holds a pair in one order only, so both orders are tried. With English as
            // languageA and Spanish as languageB, "ES:1" sets flagAB and "SE:1" sets flagBA. When
            // a direction is named twice, the later line wins.
            if (record->languageA == flag.source && record->languageB == flag.target) {
                record->flagAB = flag.flag;
            }
            if (record->languageA == flag.target && record->languageB == flag.source) {
                record->flagBA = flag.flag;
            }
        }
    }
}

int32_t LoadPairFlags(CPairRecords& records) {
    const CStrDyn name(kPairFlagFileName);
    int32_t error = MTBase::kMTFileErrorNone;
    std::optional<std::string> text = ReadResourceText(0, name, &error);
    // The alternative folder is tried only when the root gave neither text nor an error, so a read
    // error in the root is reported and not hidden by the second file.
    if (!text && error == MTBase::kMTFileErrorNone && MTBase::MTFileGetKindDir7().GetLength() > 0) {
        text = ReadResourceText(7, name, &error);
    }
    if (error != MTBase::kMTFileErrorNone) return error;
    // The test is for a file, not for content: an empty file gives an empty list, and the defaults
    // stay out.
    ApplyPairFlags(text ? ParsePairFlagText(*text) : GetDefaultPairFlags(), records);
    return 0;
}
