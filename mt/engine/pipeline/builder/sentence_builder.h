// CSentenceBuilder: the per-sentence working object of an engine, a counted
// handle on a CSentenceBuilderRep. It turns a sentence's source tokens into
// its parse tree (Tokenise), keeps the tree for the rule run and the output
// generation, and holds what belongs to that sentence alone: the two
// language codes, the root, the sentence flags tokenising finds (question,
// final punctuation, all capitals), a shared reference to the source
// lexicon, the sentence's token cursors, the caller's alignment record and
// the replacement texts of the target units.
//
// Handles share the body; the last Release destroys it. A handle without a
// body answers every operation with the empty result. Reference counts are
// plain integers: a builder belongs to the one engine call that made it.
//
// The alignment record and the token list belong to the caller and must
// outlive the builder's use of them; the builder holds only a pointer to
// the record and rewrites it while tokenising.
#pragma once

#include <cstdint>
#include <vector>

#include "mt/engine/core/alignment_record.h"
#include "mt/engine/core/str_triple_list.h"
#include "mt/engine/core/tree_node.h"
#include "mt/engine/dictionary/units/token_cursor.h"
#include "mt/engine/dictionary/units/translation_slot.h"
#include "mt/engine/morphology/lexicon/lexicon.h"
#include "mt/libraries/objectstate/array_dyn.h"
#include "mt/libraries/objectstate/dyn_heap_object.h"
#include "mt/libraries/objectstate/str_dyn.h"

// The body. Fields are public: the pipeline's stages (tokenising here, the
// output generation in generate/) read and write them directly.
class CSentenceBuilderRep : public MTBase::CDynHeapObject {
  public:
    // A body with count 1 and a new root without children; the lexicon
    // reference is shared. `alignment` may be null: tokenising then records
    // nothing and reads every token offset as 0.
    CSentenceBuilderRep(int32_t sourceLanguage, int32_t targetLanguage,
                        const MTBase::CLexicon& lexicon, MTBase::CAlignmentRecord* alignment);
    // Releases the unit texts, the token cursors, the lexicon reference and
    // the root, in that order.
    ~CSentenceBuilderRep();
    CSentenceBuilderRep(const CSentenceBuilderRep&) = delete;
    CSentenceBuilderRep& operator=(const CSentenceBuilderRep&) = delete;

    // Builds the tree under the root from the token triples {text, format
    // data, kind tag}: Start, one node per word, number or punctuation
    // mark, End; every word is looked up in the lexicon. Tokens with a
    // slash may be split first, in which case `tokens` and the record's
    // token offsets are replaced. Afterwards the alignment record holds one
    // word link per source word, the token list, the node texts and the
    // source word-index table. Call once, on a fresh builder.
    void Tokenise(MTBase::CStrTripleList& tokens);

    // Looks `text` up in the source lexicon into `result` (an empty list
    // without a lexicon): sets the root's FirstWordCaps when this is the
    // sentence's first word and the text starts with a character the
    // upper-case table keeps, rewrites the Spanish forms of "usted" in
    // `text`, and clears firstWord. `unused` is not read.
    void LookupWord(MTBase::CArrayDyn<MTBase::CTranslationSlot>& result, CTreeNode root,
                    MTBase::CStrDyn& text, int32_t unused);

    // After the rule run: appends the target tree's output tokens {text,
    // format data} to `output` and writes the target side of the alignment
    // record (generate/output_generation.cpp; the clean-up of the units is
    // CTargetCleanup over this body's target language, root and unit texts).
    void GenerateOutput(const MTBase::CStrTripleList& input, MTBase::CStrTripleList& output);

    // A counted copy of the token cursor list.
    MTBase::CTokenCursorList GetTokenCursors() const { return tokenCursors; }

    // The language code lexicon-made nodes carry: the lexicon's source
    // (target) language, 999 without a lexicon.
    int32_t GetLexiconSourceLanguage() const;
    int32_t GetLexiconTargetLanguage() const;

    int32_t status = 0;    // 0 after construction; not used further
    int32_t refcount = 1;  // handles sharing the body
    int32_t sourceLanguage;
    int32_t targetLanguage;
    CTreeNode root;                                // the sentence's CRootNode
    uint8_t isQuestion = 0;                        // a token beginning with '?' was seen
    char finalPunctuation = ' ';                   // the sentence-final mark, ' ' for none
    MTBase::CLexicon lexicon;                      // the source lexicon, shared
    MTBase::CTokenCursorList tokenCursors;         // filled by the word lookups
    MTBase::CAlignmentRecord* alignment;           // the caller's; not owned
    uint8_t allCaps = 0;                           // the sentence is written in capitals
    MTBase::CArrayDyn<MTBase::CStrDyn> unitTexts;  // per target unit, written by the clean-up
    uint8_t firstWord = 1;                         // no word of the sentence looked up yet
    // Per node between Start and End, in order, the index of the token it
    // came from (the pieces of a split token share one; "\xBF" and "\xA1"
    // make no node).
    std::vector<int32_t> nodeTokens;

  private:
    // The tokenising steps (tokenise.cpp, word_links.cpp).
    void SplitSlashTokens(MTBase::CStrTripleList& tokens);
    void BuildNodes(const MTBase::CStrTripleList& tokens, MTBase::CStrTripleList& nodeTexts,
                    MTBase::CWordIndexTable& words);
    void LinkWords(const MTBase::CStrTripleList& tokens, const MTBase::CStrTripleList& nodeTexts,
                   const MTBase::CWordIndexTable& words);
};

class CSentenceBuilder {
  public:
    CSentenceBuilder() = default;
    CSentenceBuilder(const CSentenceBuilder& other);
    CSentenceBuilder& operator=(const CSentenceBuilder& other) {
        Assign(other);
        return *this;
    }
    ~CSentenceBuilder() { Release(); }

    // A handle on a new body. The lexicon reference is shared by the body
    // (the caller's copy is its own to release). When the body cannot be
    // allocated the handle has state 3000 and no body.
    static CSentenceBuilder Create(int32_t sourceLanguage, int32_t targetLanguage,
                                   const MTBase::CLexicon& lexicon,
                                   MTBase::CAlignmentRecord* alignment);

    // Shares the other's body and drops the old one (nothing when both hold
    // the same body); the state is copied.
    void Assign(const CSentenceBuilder& other);
    // Drops the reference; the last one destroys the body.
    void Release();

    CSentenceBuilderRep* GetRep() const { return body_; }
    // A copy of the root's handle; empty without a body.
    CTreeNode GetTree() const;
    // The root's debug text (the tree dump), in its detailed form when
    // `detailed`; empty without a body.
    MTBase::CStrDyn GetTreeText(bool detailed) const;
    // A copy of the token cursor list; empty without a body.
    MTBase::CTokenCursorList GetTokenCursors() const;

    int32_t state = 0;  // 0, or 3000 when Create could not allocate

  private:
    CSentenceBuilderRep* body_ = nullptr;
};
