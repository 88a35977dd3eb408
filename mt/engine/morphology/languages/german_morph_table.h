// The German morphology table. Its rule texts carry markers beyond the
// base rule language:
//   "G" first in a rule token     generation: the form takes ge- (when the
//                                 verb's shape and attributes allow it)
//   "G" first in a rule pattern   analysis: the form carries "GE"
//   "\"" as a token's first char  generation: the plural umlaut
//   "\"" as a pattern (or head)   analysis: the word's last umlaut, which
//                                 undoing the rule removes
//   "A" first in a rule pattern   analysis: a declined adjective ending
//                                 (-E, -ER, -EN, -EM, -ES) is dropped first
//   flag 16 of a rule record      analysis: the rule applies to a word that
//                                 begins with a capital
// Separable verbs (attribute bit Separable, value "Separable" naming the
// prefix, else the built-in prefix list) are inflected on their stem; the
// prefix comes back in front or in the prefix output. Nouns take the
// plural umlaut in their last "GerNounPl" letters (0: anywhere).
//
// Analysis works on folded, upper-cased words, where the fold spells
// umlauts as two letters and every first letter is a capital: umlaut
// patterns then find nothing, and only rules with flag 16 (or a pattern
// beginning with "*") pass the pre-test.
#pragma once

#include <string>

#include "mt/engine/morphology/languages/counted_morph_table.h"

namespace MTBase {

class CGermanMorphTable : public CCountedMorphTable<MorphCountLanguage::kGerman> {
  public:
    using CCountedMorphTable::CCountedMorphTable;

    // Rule primitives (german_morph_table.cpp).
    // Position of the word's last umlaut; 0xFFFF when it has none.
    static uint16_t FindLastUmlaut(const CStrDyn& word);
    // The plain vowel of an umlaut; any other character unchanged.
    static char RemoveUmlaut(char c);
    // The umlaut analysis looks for: the later of the last umlaut letter
    // and the last umlaut in its folded spelling (A, O or U followed by E,
    // upper case, as in HAEUSER; the position of the vowel); 0xFFFF for
    // none.
    static uint16_t FindLastAnalysisUmlaut(const CStrDyn& word);
    // Removes the umlaut found there: an umlaut letter becomes its vowel,
    // a folded one loses its E.
    static void RemoveUmlautAt(CStrDyn& word, uint16_t position);
    // Puts an umlaut on the first a, o or u of the word's last n letters;
    // n = 0, or n at or above the length (0xFFFF included), means the
    // whole word.
    static void ApplyUmlaut(CStrDyn& word, uint32_t n);
    // Whether a past participle built on `working` may take ge- by its
    // shape: not for a long verb that ends in -ieren or looks prefixed.
    bool AllowsGePrefix(const CStrDyn& headword, const CStrDyn& working);
    // Puts ge- in front of a word, GE- before a capital.
    static void InsertGe(CStrDyn& word);

    CStrDynLang ApplyRuleToken(CStrDynLang word, CStrDynLang pair, CStrDynLang rule) override;
    uint16_t FindRulePattern(const CMorphRuleRecord& rule, const CStrDyn& word,
                             bool useHeadPart) override;
    bool UndoTwoPartRule(CStrDyn& word, const CStrDyn& pairText,
                         const CMorphRuleRecord& rule) override;
    bool RuleMatchesWord(uint32_t ruleNumber, const CStrDyn& word,
                         const CMorphRuleRecord& rule) override;
    uint8_t CountVowelClosings(const CStrDyn& word) override;
    // Rules whose pattern begins with a marker are filed under what the
    // word shows once the marker is read: the ending left after the GE
    // (view 1: the word without its first GE), the ending before a
    // declined adjective ending, the tail after an umlaut (view 2: the
    // word when it has an umlaut analysis finds).
    void IndexRule(uint32_t ruleNumber, const CMorphRuleRecord& rule,
                   CMorphRuleIndex& index) override;
    void MakeWordViews(const CStrDyn& word, CMorphRuleIndex::Views& views) override;
    // Category 1 of a verb has three columns.
    int GetColumnCount(uint8_t pos, uint8_t category) override;

    // Generation and analysis (german_morph_analysis.cpp).
    // `text` may begin with "zu " to ask for the zu-infinitive.
    void GenerateForm(CStrDynLang& text, const CWordInfoVirtual& word, uint8_t category,
                      uint8_t column, bool& ok, CStrDyn& prefix) override;
    // Also sets feature 1 of a verb line's map to the category-1 columns
    // whose form is the headword.
    bool InflectDictionaryData(CDictionaryDataVirtual& data, int32_t line) override;
    bool MatchFormColumns(const CStrDyn& word, CDictionaryDataVirtual& data, uint32_t line,
                          uint8_t category, int32_t& mask) override;
    // A word in -ens that was not found reads as the genitive of a
    // nominalised infinitive ("+GermanInfinitiveWithS"); the word loses its
    // last letter.
    bool AddDerivedAnalyses(CStrDynLang& word, CLexiconData& result, bool* answer) override;

    // The built-in separable prefix the word begins with; empty for none.
    CStrDynLang GetSeparablePrefix(const CStrDyn& word) const;

    // The analysis step, with the markers read first.
    bool UndoRule(uint32_t ruleNumber, const CStrDyn& word, CStrDyn& stem) override;

  private:
    // What a "G" pattern keeps after its G once the word's GE is out.
    static constexpr size_t kMaxPatternAfterGE = 16;
    std::string withoutGe_;  // view 1 of the last word
};

}  // namespace MTBase
