/*
 * Joins the record tables of parts of speech and attributes to the texts of the menu file. Records
 * hold entry numbers, which are turned into strings with MenuTextLookup for the interface language
 * passed in. InitPartOfSpeechTables stores the strings in the shared table, while the two
 * descriptor builders look them up afresh on each call and append them to the caller's list, so
 * they do not depend on that initialisation.
 */
#include "mt/engine/dictionary/attributes/name_table_texts.h"

#include <iterator>

#include "mt/engine/dictionary/attributes/name_tables.h"
#include "mt/engine/dictionary/language/language_table.h"
#include "mt/libraries/objectstate/menu_text_file.h"

namespace MTBase {
namespace {

// The full names of parts of speech 0-21.
const char* const kEnglishLabels[] = {"Unknown",
                                      "Noun",
                                      "Pronoun",
                                      "Verb",
                                      "Adjective",
                                      "Adverb",
                                      "Preposition",
                                      "Conjunction",
                                      "Demonstrative",
                                      "Article",
                                      "Relative",
                                      "Phrase",
                                      "PossessiveAdjective",
                                      "Interrogative",
                                      "PPro",
                                      "Prefix",
                                      "Suffix",
                                      "NonGrammatical",
                                      "Intensifier",
                                      "Title",
                                      "Quantifier",
                                      "Note"};

// The wanted value is a Windows language id, so the engine code is converted before comparing; the
// "any" value passes without looking at the language.
bool LanguageFits(uint32_t wanted, int32_t language) {
    return wanted == kAttrLanguageAny ||
           wanted == static_cast<uint32_t>(LanguageCodeToLangId(language));
}

}  // namespace

CStrDyn GetPartOfSpeechEnglishName(uint32_t n) {
    return n < std::size(kEnglishLabels) ? CStrDyn(kEnglishLabels[n]) : CStrDyn();
}

void InitPartOfSpeechTables(uint32_t interfaceLanguage) {
    CPosNameEntry* table = PosNameTable();
    for (uint32_t i = 0; i < kPosNameTableSize; ++i) {
        table[i].label = MenuTextLookup(table[i].textEntries[0], interfaceLanguage);
        table[i].text = MenuTextLookup(table[i].textEntries[2], interfaceLanguage);
    }
    // Must follow the menu pass, which writes the labels of the same records and would otherwise
    // replace the English names.
    for (uint32_t i = 0; i < std::size(kEnglishLabels); ++i) {
        table[i].label = CStrDyn(kEnglishLabels[i]);
    }
}

void BuildPartOfSpeechDescriptor(CArrayDyn<CStrPair>& list, uint32_t pos,
                                 uint32_t interfaceLanguage) {
    // Numbers past the table fall back to record 0, which keeps the index in range.
    const CPosNameEntry& entry = PosNameTable()[pos < kPosNameTableSize ? pos : 0];
    list.Add(CStrPair(MenuTextLookup(entry.textEntries[1], interfaceLanguage),
                      MenuTextLookup(entry.textEntries[2], interfaceLanguage)));
}

int32_t BuildWordAttrDescriptor(uint8_t pos, int32_t sourceLanguage, int32_t targetLanguage,
                                uint32_t interfaceLanguage, CArrayDyn<CStrIntFlag>& list) {
    const CAttrNameEntry* table = AttrNameTable();
    int32_t appended = 0;
    for (uint32_t i = kAttrNameFirst; i <= kAttrNameLast; ++i) {
        const CAttrNameEntry& entry = table[i];
        // A text entry of 0 marks an attribute without a label, which is not offered.
        if (entry.partOfSpeech != pos || entry.textEntry == 0 ||
            !LanguageFits(entry.sourceLanguage, sourceLanguage) ||
            !LanguageFits(entry.targetLanguage, targetLanguage)) {
            continue;
        }
        // Counts what Add accepted, so a list that cannot grow yields a smaller result than the
        // number of matches.
        if (list.Add(CStrIntFlag(MenuTextLookup(entry.textEntry, interfaceLanguage), entry.flag,
                                 entry.reserved))) {
            ++appended;
        }
    }
    return appended;
}

}  // namespace MTBase
