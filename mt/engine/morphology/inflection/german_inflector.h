// The German inflector: declined nouns, pronouns, articles, adjectives,
// quantifiers and adverbs (german_nominal.cpp), whole verb groups split for
// German word order and the answers the dictionary tools ask for: form
// tests, paradigm titles and form labels (german_verb.cpp).
//
// Spelling variants. A dictionary entry may name another spelling of itself
// in its attribute "VariantSpelling" ("_" standing for a blank). When the
// sentence's spelling-variant option (root value 9) is Yes, the word is
// inflected under that spelling.
//
// Verb groups. The finite verb goes to Aux (Aux2 for a verb-first clause),
// the rest of the group (participles, infinitives, particles, "nicht",
// "zu") to Aux3; in a verb-last clause Aux3 holds the rest, a blank and the
// finite verb, untrimmed, so that an empty rest leaves a leading blank.
#pragma once

#include <cstdint>

#include "mt/engine/morphology/inflection/inflector.h"

namespace MTBase {

// A row of the German feature table: the part of speech and feature code
// it answers for, the byte of the inflection feature map it looks at (255:
// any byte) and the bits it wants there.
struct GermanFeatureRow {
    uint8_t pos;
    uint8_t feature;
    uint8_t byteIndex;
    uint8_t mask;
};

// The feature rows of a (part of speech, feature code) pair: `count` rows
// from `first`; count 0 when the table has none.
struct GermanFeatureRun {
    const GermanFeatureRow* first = nullptr;
    uint32_t count = 0;
};

class CGermanInflector : public CInflectorRep {
  public:
    using CInflectorRep::CInflectorRep;

    // The node's declined form into TargetWord (UnknownWord when a single
    // word has none), with MorphologyDone. Of a group's words the marked
    // ones ("*") are looked up through `target` and declined; the others
    // only take their spelling variant. Number nodes are left alone.
    void InflectNominal(const ::CTreeNode& node, const ::CTreeNode& root, CLexicon* target,
                        CLexicon* source) override;
    // The verb group of a verb node into Aux/Aux2/Aux3 (TargetWord
    // emptied) and MorphologyDone.
    void InflectVerb(const ::CTreeNode& node, const ::CTreeNode& root, CLexicon* target,
                     CLexicon* source) override;
    // Removes a leading "sich ".
    bool StripReflexiveMarker(CStrDyn* headword) override;
    // Whether the feature table has rows for the pair.
    bool HasFormFor(CDictionaryDataVirtual* data, uint8_t pos, uint8_t feature) override;
    // Field `row` of the morphology table's label text of the part of
    // speech; empty without a table.
    CStrDyn GetParadigmTitle(int32_t pos, int32_t row) override;
    // The label of a cell of the morphology table (case, gender, tense or
    // comparison names, or the column's number for the finite verb rows).
    CStrDyn DescribeForm(int32_t pos, int32_t row, int32_t column) override;
    // Whether the data's selected line, of part of speech `pos`, has in any
    // byte of its feature map a bit of the pair's rows that look at any
    // byte (rows naming one byte are not tested).
    bool HasAttributeValue(CDictionaryDataVirtual* data, uint8_t pos, uint8_t feature) override;

    // The declined form of `word` in the cell the word's Case, Strength and
    // Comparison and the agreement node's Gender and Number select, with
    // the table's second output appended; `word` itself for a part of
    // speech (or case) that is not declined, or without a table.
    CStrDyn MakeNominalForm(const CStrDyn& word, const CWordInfoVirtual& info,
                            const ::CTreeNode& agreement) const override;
    // With the option on, `info` takes the spelling its "VariantSpelling"
    // names: the fields of the dictionary line of that headword when the
    // table's dictionaries have one (a variant naming its own headword
    // only takes a line whose own variant is empty), else just the
    // headword.
    void ApplySpellingVariant(CWordInfo& info, const ::CTreeNode& root) const override;
    // A word of a group that begins with the headword of the word the
    // lexicon finds for it: with the option on and a variant, the variant
    // followed by the rest of the word; otherwise the word unchanged.
    CStrDyn ApplyVariantToHead(const CStrDyn& word, CLexicon* lexicon,
                               const ::CTreeNode& root) const override;
    // The "VariantSpelling" text of an attribute list ("_" turned into
    // blanks when `blanks`); empty for a value that is empty or no text.
    static CStrDyn VariantSpelling(const CDictAttrList& names, bool blanks);
    // The root's spelling-variant option is Yes.
    static bool SpellingVariantOn(const ::CTreeNode& root);

    // The auxiliary verb of a Modal value and its morphology code (müssen
    // by the spelling option: 115 new spelling, 171 old); empty and 255
    // for other values.
    static CStrDyn GetAuxiliaryLemma(int32_t modal);
    static uint8_t GetAuxiliaryParadigm(int32_t modal, bool variantSpelling);

    // The feature table in its order.
    static const GermanFeatureRow* GermanFeatureTable(uint32_t& count);
    // The first run of rows of the pair.
    static GermanFeatureRun FindFeatureRun(uint8_t pos, uint8_t feature);

    // The participle (code 29 present, else past) with the table's second
    // output in front.
    CStrDyn MakeParticiple(const CStrDyn& word, const CWordInfoVirtual& info, int32_t code) const;
    // The finite form of a form code (7 infinitive, 1 present, 3 and 4
    // past, 29/30 participles, 14/15 participial rows, 5 future and 6
    // conditional in the subjunctive), mood (2 subjunctive, 3 and 4
    // imperative) and person-number (1-6; 0 as 3 except in mood 3). A
    // separated particle follows after a blank. Empty without word
    // information; a word of morphology code 0 keeps its headword.
    CStrDyn MakeFiniteForm(const CStrDyn& word, const CWordInfoVirtual& info, int32_t form,
                           int32_t mood, int32_t personNumber) const;
};

}  // namespace MTBase
