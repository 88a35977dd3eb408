// CLexicon: the word-lookup object of one side of a language pair, a handle
// on a reference-counted CLexiconRep.
//
// The body joins the pair's ordered dictionaries (a list dictionary, owned
// by the body and deleted with it), the language's inflector with its
// morphology table, the attribute-pattern matcher over that table, a work
// area for lookup results and a word-lookup cache. The resource manager
// (CPhysical) is not owned.
//
// Status: the body's status is 0 when sound; an inflector error (3000 for a
// language without an inflector) or a work-area error is kept there until
// an operation clears it, and a dictionary error of a lookup is taken into
// it. A false lookup result with status 0 means "not found".
//
// Neither handles nor bodies are thread-safe; reference counts are plain
// integers (the engine runs one call at a time).
#pragma once

#include <cstdint>

#include "mt/engine/dictionary/dictdata/dictionary_data.h"
#include "mt/engine/dictionary/t_dict.h"
#include "mt/engine/dictionary/units/lexicon_services.h"
#include "mt/engine/dictionary/units/token_cursor.h"
#include "mt/engine/dictionary/units/translation_slot.h"
#include "mt/engine/morphology/inflection/inflector.h"
#include "mt/engine/morphology/lexicon/attr_pattern_matcher.h"
#include "mt/engine/morphology/lexicon/word_lookup_cache.h"
#include "mt/libraries/objectstate/array_dyn.h"
#include "mt/libraries/objectstate/descriptor_items.h"
#include "mt/libraries/objectstate/dict_entry.h"
#include "mt/libraries/objectstate/str_dyn.h"
#include "mt/libraries/objectstate/str_dyn_lang.h"

namespace MTBase {

class CPhysical;

class CLexiconRep {
  public:
    // `dictionaries` becomes the body's (it may be null).
    CLexiconRep(CPhysical* physical, int32_t language, int32_t otherLanguage, T_DICT* dictionaries);
    ~CLexiconRep();
    CLexiconRep(const CLexiconRep&) = delete;
    CLexiconRep& operator=(const CLexiconRep&) = delete;

    int32_t status = 0;
    int32_t refCount = 1;

    int32_t GetLanguage() const { return language_; }
    int32_t GetOtherLanguage() const { return otherLanguage_; }
    T_DICT* GetDictionaries() const { return dictionaries_; }
    // The resource manager the lexicon was made with (not owned; may be
    // null).
    CPhysical* GetPhysical() const { return physical_; }
    CLexiconData& GetData() { return data_; }
    const CInflector& GetInflector() const { return inflector_; }
    CInflector& GetInflector() { return inflector_; }
    // Puts another inflector in place of the language's own (tests record
    // what reaches it).
    void SetInflector(const CInflector& inflector) { inflector_ = inflector; }
    const CAttrPatternMatcher& GetAttrMatcher() const { return attrMatcher_; }
    CWordLookupCache& GetLookupCache() { return lookupCache_; }
    uint8_t expansionPos = 0;
    uint32_t compoundBound = 0;

    // Whether the dictionaries hold the key; the list's status is taken
    // into `status`. False without dictionaries.
    bool HasDictionaryEntry(const CStrDyn& key);
    // The key's entries, then the morphology table's analysis of it, into
    // `result` (emptied first). False on a dictionary error.
    bool AnalyseKnownWord(const CStrDynLang& word, CLexiconData& result);
    // The enclitic and diminutive split of a word the dictionaries lack:
    // on success `word` is shortened to its stem (or base noun), `base`
    // holds what was split off and `result` the stem's lines. A word ending
    // in '*' or holding a blank is not tried. On failure `base` is empty.
    bool TryDiminutive(CStrDynLang& word, CStrDynLang& base, CLexiconData& result);
    // Whether the part's lines offer a part of speech a compound part in
    // that place may have.
    bool IsCompoundPartUsable(CLexiconData& part, bool isLast, bool isFirst);
    // For a hyphenated word: `result` becomes one line for the part before
    // the part's own hyphen (or the part itself when its length differs
    // from the word's), its translation prefixed by that text; `length`
    // is that text's length. False without a hyphen in the word or for an
    // empty text.
    bool MakeHyphenPartLine(const CStrDynLang& whole, const CStrDynLang& part, int32_t* length,
                            CLexiconData& result);

    // Normalised lookups (see lexicon_lookup.cpp).
    bool LookupInDictionaries(const CStrDyn& key, CLexiconData& data);
    bool LookupLongestPrefix(const CStrDyn& text, int32_t& matchedLength, CLexiconData& data);
    bool LookupPrefixAndResolve(const CStrDyn& text, int32_t& matchedLength, CLexiconData& data);
    bool LookupNormalised(CStrDynLang& word, CLexiconData& data);
    bool ResolveCrossReferences(CLexiconData& data);

    // Keeps the lines whose forms fit the word's exact spelling, best
    // ranked first (see line_selection.cpp). With analyses, the word ends
    // as the text of the last one. True when a line is kept.
    bool SelectLinesBySpelling(bool sentenceStart, CStrDynLang& word, CLexiconData& data);

    // Word lookup (word_lookup.cpp, source_lookup.cpp): the lines that fit
    // a word go to the work area (GetData), through the lookup cache, the
    // normalised lookup and, for a word not found, the compound loop. A
    // part-of-speech filter (0: none) bypasses the cache.
    bool LookupWord(const CStrDyn& word, int32_t sentenceStart, uint8_t posFilter);
    CTranslationSlot LookupWordNode(const CStrDyn& word, int32_t sentenceStart,
                                    CTokenCursorList* phraseCursors);
    CArrayDyn<CTranslationSlot> LookupSourceWord(const CStrDyn& word, uint8_t sentenceStart,
                                                 CTokenCursorList* phraseCursors);
    // Mode 0: the lines whose headword is exactly the word, with their
    // inflection features; otherwise the normalised lookup.
    bool InflectEntry(const CStrDyn& word, CLexiconData& result, uint8_t mode);
    // Translation slots from the work area (translation_slot_builder.cpp);
    // phrase lines become cursors of `phraseCursors` when it is given.
    CTranslationSlot& BuildTranslationSlot(CTranslationSlot& out, CTokenCursorList* phraseCursors);
    CArrayDyn<CTranslationSlot>& BuildTranslationSlots(CArrayDyn<CTranslationSlot>& out,
                                                       const CStrDyn& word, bool sentenceStart,
                                                       CTokenCursorList* phraseCursors);
    // Whether the pair's feature flag chooses the slot-list builder.
    bool UsesSlotList() const;
    // Contractions (contractions.cpp): up to three pieces, each with a
    // part-of-speech restriction (0 none).
    bool SplitContraction(CStrDyn word, CStrDyn& piece1, CStrDyn& piece2, CStrDyn& piece3,
                          uint8_t& restriction1, uint8_t& restriction2, uint8_t& restriction3);
    bool SplitGermanArticlePrefix(const CStrDyn& word, CStrDyn& piece1, CStrDyn& piece2);
    bool SplitGermanZuInfinitive(const CStrDyn& word, CStrDyn& piece1, CStrDyn& piece2);
    // Enclitic pronouns and diminutives (enclitics.cpp).
    bool SplitEncliticOrDiminutive(CLexiconData& result, CStrDynLang& word, CStrDynLang& detached);
    bool KeepVerbFormLines(CLexiconData& result, const CStrDynLang& detached);
    // Compounds (compounds.cpp): one attempt with first parts of at most
    // `compoundBound` characters.
    bool SplitCompound(const CStrDynLang& word, CLexiconData& result);

    // The dictionary key of a word: folded for the language, upper-cased.
    CStrDynLang MakeKey(const CStrDyn& word) const;

    // Browsing by headword (lexicon_browse.cpp). Headwords are ordered by
    // CStrDyn::Compare mode 0. FindBaseFormSimple gives the nearest
    // headword AFTER the word, FindBaseFormFull the nearest one BEFORE it;
    // NormaliseHeadword the word itself when it is known, else the one
    // before, else the one after. A dictionary error ends each with false
    // or empty and stays in `status`.
    bool IsKnownWord(const CStrDyn& word);
    CStrDyn FindBaseFormSimple(const CStrDyn& word);
    CStrDyn FindBaseFormFull(const CStrDyn& word);
    CStrDyn NormaliseHeadword(const CStrDyn& word);

    // Entry editing (lexicon_edit.cpp): the headword's entry of dictionary
    // `member` is written, replaced or deleted through the dictionary list,
    // with the inflected forms of the lines held now (old forms) and of the
    // records (new forms). The result is the list's, or the code of a
    // failed lookup (the list is then not called); -1 without dictionaries.
    // A record with morphology code 0xFF is changed to 0 in `entries`.
    int32_t UpdateEntry(int32_t member, const CStrDyn& headword, CDictEntryList& entries);
    int32_t ReplaceEntry(int32_t member, const CStrDyn& headword, CDictEntryList& entries);
    int32_t DeleteEntry(int32_t member, const CStrDyn& headword);
    // UpdateEntry under the name the handle's first entry point calls.
    int32_t ApplyEntry(int32_t member, const CStrDyn& headword, CDictEntryList& entries);
    // Appends the keyed forms the morphology table generates for every
    // line, each keyed form once.
    void CollectKeyedForms(const CDictionaryDataVirtual& data, CArrayDyn<CKeyedInflForm>& forms);
    // The same for entry records; missing genders and codes are guessed
    // from the attribute patterns for the generation only.
    void CollectEntryForms(CDictEntryList& entries, CArrayDyn<CKeyedInflForm>& forms);

  private:
    enum class EntryEdit { kUpdate, kReplace, kDelete };
    int32_t EditEntry(EntryEdit edit, int32_t member, const CStrDyn& headword,
                      CDictEntryList* entries);
    // The keyed forms of the headword's current lines; false when the
    // lookup failed (its code in `status`).
    bool CollectOldForms(const CStrDyn& headword, CArrayDyn<CKeyedInflForm>& forms);

  private:
    int32_t language_;
    int32_t otherLanguage_;
    CLexiconData data_;
    CInflector inflector_;
    CAttrPatternMatcher attrMatcher_;
    T_DICT* dictionaries_;
    CPhysical* physical_;
    CWordLookupCache lookupCache_;
};

class CLexicon : public CLexiconServices {
  public:
    CLexicon() = default;
    // A body for the language; `dictionaries` becomes the body's. Without
    // memory the handle stays empty.
    CLexicon(CPhysical* physical, int32_t language, int32_t otherLanguage, T_DICT* dictionaries);
    CLexicon(const CLexicon& other);
    CLexicon& operator=(const CLexicon& other) {
        Assign(other);
        return *this;
    }
    ~CLexicon() override { Release(); }

    // Count - 1; the last release deletes the body. Empty afterwards.
    void Release();
    // Shares the other's body (self-assignment changes nothing).
    void Assign(const CLexicon& other);
    // No body, or a body whose status is not 0.
    bool IsUnusable() const { return body_ == nullptr || body_->status != 0; }

    int32_t status = 0;
    CLexiconRep* GetBody() const { return body_; }

    // A copy of the dictionaries' abbreviation list (of the empty set
    // without dictionaries).
    CArrayDyn<CStrDyn> GetAbbreviations() const;
    CStrDyn GetFirstAbbreviation() const;
    // The entry after the first entry equal to the key (byte-exact); empty
    // when none.
    CStrDyn FindAbbreviationPartner(const CStrDyn& key) const;

    // The word lookups; each clears the body's status first. Without a
    // body: false, an empty slot, an empty list.
    bool LookupWord(const CStrDyn& word, int32_t sentenceStart, uint8_t posFilter);
    CTranslationSlot LookupWordNode(const CStrDyn& word, int32_t sentenceStart,
                                    CTokenCursorList* phraseCursors);
    CArrayDyn<CTranslationSlot> LookupSourceWord(const CStrDyn& word, uint8_t sentenceStart,
                                                 CTokenCursorList* phraseCursors);

    // The rules' inflection calls: this lexicon's inflector inflects the
    // word node `node` of the tree under `root` as a noun or adjective, or
    // as a verb, with this lexicon as the target and `source` as the other
    // language's. The nominal call clears the body's status first. Nothing
    // without a body.
    void InflectNominal(const ::CTreeNode& node, const ::CTreeNode& root, CLexicon* source);
    void InflectVerbForms(const ::CTreeNode& node, const ::CTreeNode& root, CLexicon* source);

    // CLexiconServices.
    int32_t GetLanguage() const override;
    bool LookupInto(const CStrDyn& word, CLexiconData& data, bool notHeadword) override;
    uint8_t CheckWordAttribute(const CStrDyn& word, uint8_t partOfSpeech,
                               int32_t selector) override;

    // Browsing, morphology choices and entry editing: the body's
    // operations (CLexiconRep); false, empty, 0 or -1 without a body.
    bool IsKnownWord(const CStrDyn& word);
    CStrDyn NormaliseHeadword(const CStrDyn& word);
    CStrDyn FindBaseFormSimple(const CStrDyn& word);
    CStrDyn FindBaseFormFull(const CStrDyn& word);
    // The choices of the inflection table's rows that fit the word with the
    // gender of `selector` (1 masculine, 2 feminine, 3 neuter, 4 both
    // genders, else none), as {text of the row with the key character and
    // the choice's number (empty when there is none), number}, appended to
    // `choices`; returns the list's length afterwards.
    int32_t GetMorphologyChoices(const CStrDyn& word, int32_t key, int32_t selector,
                                 CArrayDyn<CStrFlag>& choices);
    // Every form of the headword (prefix included) appended to `forms`;
    // false without an inflector or morphology table.
    bool GetInflectionValues(const CStrDyn& word, uint8_t partOfSpeech, uint8_t code,
                             const CDictAttrList& names, int32_t unused, CArrayDyn<CStrDyn>& forms);
    int32_t ApplyEntryRecordA(int32_t member, const CStrDyn& key, CDictEntryList& entries);
    int32_t ApplyEntryRecordB(int32_t member, const CStrDyn& key, CDictEntryList& entries);
    int32_t ReplaceEntryRecord(int32_t member, const CStrDyn& key, CDictEntryList& entries);
    int32_t DeleteEntry(int32_t member, const CStrDyn& key);

  private:
    CLexiconRep* body_ = nullptr;
};

// The attribute set of a gender selector: 1 masculine (0x800), 2 feminine
// (0x1000), 3 neuter (0x2000), 4 both genders (0x1000000); any other value
// an empty set.
CDictAttrSet GenderSelectorSet(int32_t selector);

}  // namespace MTBase
