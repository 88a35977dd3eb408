// CTargetCleanup: the clean-up of a sentence's output words before they
// are joined into text. The words lie in an output word list (first
// strings, in order) and are grouped into units by the target word-index
// table; the clean-up merges clashing punctuation ("," then "." gives
// ".") and applies the target language's contraction rows, which fuse two
// adjacent units, rewrite a unit's ending or rewrite a pair of units,
// keeping the table in step so that the alignment still knows which
// characters came from which word.
//
// The text of unit u is its replacement text (the sentence's unit texts)
// when one is stored and not empty, else the first string of the word at
// offset 0 of u; units outside the table read as empty texts. Every
// comparison asks for identical bytes.
//
// The clean-up borrows the sentence's tree (read for the words' parts of
// speech) and its unit texts (written); both must outlive it. One thread
// at a time.
#pragma once

#include <bitset>
#include <cstdint>
#include <string_view>
#include <vector>

#include "mt/engine/core/alignment_record.h"
#include "mt/engine/core/str_triple_list.h"
#include "mt/engine/core/tree_node.h"
#include "mt/engine/core/word_index_table.h"
#include "mt/engine/morphology/lexicon/word_tables.h"
#include "mt/engine/pipeline/generate/rule_passes.h"
#include "mt/libraries/objectstate/array_dyn.h"
#include "mt/libraries/objectstate/str_dyn.h"

class CTargetCleanup {
  public:
    CTargetCleanup(int32_t targetLanguage, const CTreeNode& root,
                   MTBase::CArrayDyn<MTBase::CStrDyn>& unitTexts);

    // The whole clean-up: the punctuation rows, then the target language's
    // rows in table order (the count read again after every row), each by
    // its kind; other kinds are skipped.
    void ApplyContractions(MTBase::CWordIndexTable& table, const MTBase::CStrTripleList& list);

    // Writes into `marks`, as the mark byte of word link u, the part of
    // speech of the last tree node (in depth-first order) one of whose
    // space-separated pieces is a word of unit u. Output word n is the n-th
    // piece of the node texts, trimmed of spaces, in tree order. Units
    // without such a word keep what `marks` held.
    void MarkOutputPartsOfSpeech(const MTBase::CWordIndexTable& table,
                                 MTBase::CAlignmentRecord& marks) const;

    // One row of kind 11: a unit whose text matches `first` (a leading or
    // trailing '*' standing for any beginning or rest) is rewritten to
    // `second`, the matched unit's beginning or rest carried over. Tried as
    // written, with the first letters capitalised and in capitals.
    void ApplyWordRule(MTBase::CWordIndexTable& table, const MTBase::CStrTripleList& list,
                       MTBase::CAlignmentRecord& marks, const MTBase::CContractionRule& rule);
    // One row of kind 21: two adjacent units matching `first` and `second`
    // (and their class conditions: 0 any, p that part of speech, -p any but
    // p) become one unit of text `replacement`. The first word of the new
    // unit keeps the first `split` characters (-1: computed from the
    // lengths at the first merge), clamped to the merged text.
    void ApplyPairRule(MTBase::CWordIndexTable& table, const MTBase::CStrTripleList& list,
                       MTBase::CAlignmentRecord& marks, const MTBase::CContractionRule& rule,
                       int32_t split);
    // One row of kind 22: the first of two adjacent matching units becomes
    // `replacement`, the second `secondReplacement` ("%" as second matches a
    // unit that begins with a vowel). A pair for which CheckFrenchVieux
    // holds ends the row.
    void ApplyPairRewriteRule(MTBase::CWordIndexTable& table, const MTBase::CStrTripleList& list,
                              MTBase::CAlignmentRecord& marks,
                              const MTBase::CContractionRule& rule);

    // The unit's text (see the file comment).
    MTBase::CStrDyn GetUnitText(const MTBase::CWordIndexTable& table,
                                const MTBase::CStrTripleList& list, int32_t unit) const;
    // The same when the unit's word (FindWordAt(unit, 0)) is known.
    MTBase::CStrDyn GetUnitText(const MTBase::CStrTripleList& list, int32_t unit,
                                int32_t word) const;
    // Stores `text` as the unit's replacement text, growing the unit texts
    // as needed; nothing for a negative unit.
    void SetUnitText(int32_t unit, const MTBase::CStrDyn& text);
    // A unit rewritten in place: SetUnitText, and the entries of the unit's
    // words end within the new text, the last word's at its end. No word
    // changes its unit, so the parts of speech stay.
    void RewriteUnit(MTBase::CWordIndexTable& table, int32_t unit, const MTBase::CStrDyn& text);

    // The target language's surface fixes of `word` and the `next` one
    // (ApplyTargetSurfaceRules), with `node` (the tree node of `next`) asked
    // whether it can be a verb and a relative. `join` says whether the two
    // are to become one unit.
    void ApplyTargetSurfaceFixes(MTBase::CStrDyn& word, MTBase::CStrDyn& next,
                                 const CTreeNode& node, bool& join) const;

  private:
    // The clean-up works on its own copy of the units, read from the table
    // once and written back once, so that a merge costs the words of the
    // two units it joins, not the length of the text. A unit holds its
    // words' entries in table order with their positions in the table, its
    // replacement text, the text it reads as and its part-of-speech mark.
    struct Unit {
        MTBase::CStrDyn text;
        MTBase::CStrDyn replacement;
        std::vector<MTBase::CWordIndexEntry> words;
        std::vector<uint32_t> positions;
        uint8_t mark = 0;
    };

    // Reads units_ from the table and the unit texts; the marks from
    // `marks` when given, else from the tree.
    void LoadUnits(const MTBase::CWordIndexTable& table, const MTBase::CStrTripleList& list,
                   const MTBase::CAlignmentRecord* marks);
    // Writes the units back: each entry at its position, with its new unit,
    // offset and length; the unit texts by unit, later ones moving down
    // with the units; the marks into `marks` when given.
    void StoreUnits(MTBase::CWordIndexTable& table, MTBase::CAlignmentRecord* marks);
    // Unit u's replacement text, and the text it reads as.
    void SetText(size_t u, const MTBase::CStrDyn& text, const MTBase::CStrTripleList& list);
    // SetText, and the unit's words end within the new text, the last
    // word's at its end.
    void Rewrite(size_t u, const MTBase::CStrDyn& text, const MTBase::CStrTripleList& list);
    uint8_t MarkAt(size_t u) const { return u < units_.size() ? units_[u].mark : 0; }
    // False when no unit has read as `text` since LoadUnits; true may be
    // wrong, so a row's pass whose first side no unit can match is skipped
    // without walking the units.
    bool MayBeUnitText(std::string_view text) const { return shapes_[Shape(text)]; }
    static size_t Shape(std::string_view text);
    // Joins unit u + 1 into unit u as one unit of text `text`; the words of
    // u keep `split` characters, clamped to the text. False, and nothing
    // changes, when unit u has no word at offset 0.
    bool Merge(size_t u, const MTBase::CStrDyn& text, int32_t split,
               const MTBase::CStrTripleList& list);
    // The appliers of one row, by its kind, in its prepared passes.
    void ApplyRow(const MTBase::CStrTripleList& list, const MTBase::CContractionRule& rule,
                  const std::vector<CRulePass>& passes);
    void WordRule(const MTBase::CStrTripleList& list, const std::vector<CRulePass>& passes);
    void PairRule(const MTBase::CStrTripleList& list, const MTBase::CContractionRule& rule,
                  const std::vector<CRulePass>& passes, int32_t split);
    void RewriteRule(const MTBase::CStrTripleList& list, const MTBase::CContractionRule& rule,
                     const std::vector<CRulePass>& passes);
    // The part of speech of each output word, read from the tree once.
    const std::vector<uint8_t>& WordParts();

    int32_t language_;
    CTreeNode root_;
    MTBase::CArrayDyn<MTBase::CStrDyn>& unitTexts_;
    std::vector<Unit> units_;
    // The units' texts, side by side for the row walks.
    std::vector<std::string_view> views_;
    size_t loadedUnits_ = 0;  // the unit count LoadUnits read
    std::bitset<1024> shapes_;  // Shape of every text a unit read as
    std::vector<uint8_t> wordParts_;  // read while partsRead_
    bool partsRead_ = false;
    const MTBase::CStrDyn noText_;
};
