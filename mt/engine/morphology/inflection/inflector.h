// CInflectorRep: the body every language's inflector derives from;
// CInflector: the counted handle the lexicon and the rule engine hold it
// through.
//
// A body holds its language's morphology table and inflection-choice
// table. Construction keeps the first failure in `status`: a table that
// did not load leaves the choice table unread. The handle's constructor is
// the factory: it builds the language's class (1000-1005), gives it count
// 1 and moves a non-zero body status into its own; any other language, or
// no memory, leaves it without a body and with status 3000.
//
// Slots, in order, with the behaviour a language that does not override
// one gets: 0 the destructor (releases the choice table, then the
// morphology table); 1 InflectNominal and 2 InflectVerb do nothing;
// 3 StripReflexiveMarker false, headword unchanged; 4 IsSpecialVerb,
// 5 HasFormFor false; 6 GetParadigmTitle, 7 DescribeForm empty; 8
// IsEnglishStyle false; 9 HasAttributeValue false.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "mt/engine/core/tree_node.h"
#include "mt/engine/dictionary/dictdata/dictionary_data.h"
#include "mt/engine/morphology/inflection/inflection_table.h"
#include "mt/engine/morphology/inflection/node_word.h"
#include "mt/engine/morphology/tables/morph_table.h"

namespace MTBase {

class CLexicon;

// The verb chains of the inflectors hold their texts in entries 1 to
// count (entry 0 unused); entry 1 is the finite word.
inline constexpr int32_t kVerbChainCapacity = 8;

class CInflectorRep : public CObjectState {
  public:
    CInflectorRep(T_DICT* dictionaries, CPhysical* physical, int32_t language);
    CInflectorRep(const CInflectorRep&) = delete;
    CInflectorRep& operator=(const CInflectorRep&) = delete;

    virtual ~CInflectorRep();
    // `node` is the word node to inflect, `root` its tree's root; `target`
    // the lexicon of the language generated, `source` the other one.
    virtual void InflectNominal(const ::CTreeNode& node, const ::CTreeNode& root, CLexicon* target,
                                CLexicon* source);
    virtual void InflectVerb(const ::CTreeNode& node, const ::CTreeNode& root, CLexicon* target,
                             CLexicon* source);
    // Removes the language's reflexive marker from the headword and says
    // whether there was one.
    virtual bool StripReflexiveMarker(CStrDyn* headword);
    virtual bool IsSpecialVerb(CDictionaryDataVirtual* data);
    virtual bool HasFormFor(CDictionaryDataVirtual* data, uint8_t pos, uint8_t feature);
    virtual CStrDyn GetParadigmTitle(int32_t pos, int32_t row);
    virtual CStrDyn DescribeForm(int32_t pos, int32_t row, int32_t column);
    virtual bool IsEnglishStyle();
    virtual bool HasAttributeValue(CDictionaryDataVirtual* data, uint8_t pos, uint8_t feature);

    // The morphology table's analysis of the word (a copy: derived readings
    // may rewrite it); false without a table.
    bool AnalyseWord(CStrDynLang word, CLexiconData& result);
    // The choice text of a row of the inflection-choice table.
    CStrDyn FindRowText(uint8_t key, int32_t number) const;

    int32_t status = 0;
    int32_t refCount = 0;
    const CMorphTable& GetMorphTable() const { return morphTable_; }
    const CInflectionTableRef& GetInflectionTable() const { return inflectionTable_; }
    CPhysical* GetPhysical() const { return physical_; }
    int32_t GetLanguage() const { return language_; }

    // Makes room at entry 2 of a chain of `capacity` entries: entries 2 to
    // capacity - 1 move one place up (entry 2 keeps its text until the
    // caller overwrites it) and count grows by one. A full chain drops its
    // last entry, keeps its count and traces "Verb chain full": nothing is
    // written past `capacity`.
    static void ShiftVerbChain(CStrDyn* entries, int32_t& count,
                               int32_t capacity = kVerbChainCapacity);
    // The form code of a Tense value: 7 infinitive, 2 past, 3 preterite,
    // 4 imperfect, 5 future, 6 conditional, 29 gerund, 30 past participle;
    // 1 for any other value.
    static int32_t TenseFormCode(int32_t tense);
    // The mood code of a Mood value: 3 imperative (4 when negative),
    // 1 indicative, 2 subjunctive, 0 for any other.
    static int32_t MoodCode(int32_t mood, bool negative);
    // `text` without leading and trailing blanks; a text with none keeps
    // sharing its body.
    static CStrDyn Trimmed(CStrDyn text);
    // The node's word information, when it is a verb's.
    static bool GetVerbInfo(const ::CTreeNode& node, CWordInfo& info);
    // A node's attribute on its target side (kTargetWordAddress), read from
    // and written to its body directly; an empty handle reads an empty value
    // and ignores the write.
    static CVarDyn OwnAttrValue(const ::CTreeNode& node, int32_t attr);
    // OwnAttrValue of each of `attrs` into `out` (as long), asked of the
    // node at once; empty values for an empty handle.
    static void OwnAttrValues(const ::CTreeNode& node, std::span<const int32_t> attrs,
                              std::span<CVarDyn> out);
    static void SetOwnAttrValue(const ::CTreeNode& node, int32_t attr, const CVarDyn& value);
    // SetOwnAttrValue of each of `attrs` (in order) to the value beside it,
    // asked of the node at once.
    static void SetOwnAttrValues(const ::CTreeNode& node, std::span<const int32_t> attrs,
                                 std::span<const CVarDyn> values);
    // A node attribute as text; "0" (an unset attribute) reads as empty.
    static CStrDyn AttrText(const ::CTreeNode& node, int32_t attr);
    // A value as AttrText reads it.
    static CStrDyn ValueText(const CVarDyn& value);
    // AttrText, and the attribute emptied (an unset one is left alone).
    static CStrDyn TakeAttrText(const ::CTreeNode& node, int32_t attr);
    // What a verb group begins with: the node's PrecedingWords and a blank
    // (when there are any), then its word text.
    static CStrDyn LeadingWords(const ::CTreeNode& node);
    // The same with the node's PrecedingWords value as read already.
    static CStrDyn LeadingWords(const ::CTreeNode& node, const CVarDyn& preceding);
    // The person-number (1-6) of a subject: first person 1, second 2, any
    // other 3; plus 3 when it is plural.
    static int32_t PersonNumber(const ::CTreeNode& subject);
    // The text a word node's nominal form is made from: its PrecedingWords,
    // the headword (with "*" when either list holds one or Modal2 is set;
    // without `precedingMarksHead`, a mark in the PrecedingWords leaves the
    // headword unmarked) and its TrailingWords, trimmed. Both lists are
    // emptied (unset ones are left alone) and the text stored as the node's
    // TargetWord.
    static CStrDyn TakeNominalText(const ::CTreeNode& node, const CStrDyn& headword,
                                   bool precedingMarksHead = true);
    // The blank-separated words of a text, each replaced by `form` (told
    // whether the word was marked with a final "*", which it gets without),
    // joined by single blanks.
    static CStrDyn MapGroupWords(const CStrDyn& text,
                                 const std::function<CStrDyn(CStrDyn word, bool marked)>& form);
    // TargetWord := the node's word text followed by `form`, trimmed;
    // MorphologyDone.
    static void StoreNominalForm(const ::CTreeNode& node, const CStrDyn& form);
    // The root's item `index` when it is not 0 (an empty handle past the
    // root's items), else `node`.
    static ::CTreeNode RootItemOr(const ::CTreeNode& root, int32_t index, const ::CTreeNode& node);
    // The word information of a marked word of a multi-word text: `word`
    // looked up through `target`, its alternatives kept to part of speech
    // `pos` when one has it, else narrowed by adjective, noun, article and
    // verb in turn, settled twice with `source`; the chosen alternative's
    // information carrying `values` as its attribute values. Empty when the
    // lexicon finds nothing.
    static CWordInfo MarkedWordInfo(const CStrDyn& word, uint8_t pos,
                                    const CWordAttrValuesRef& values, CLexicon* target,
                                    CLexicon* source);
    // The form of a group's marked word `word` (of a node with word
    // information `info`): the word MarkedWordInfo finds, with its spelling
    // variant, made by MakeNominalForm to agree with `agreement`; the word
    // the lexicon knows (or `word` itself) when it has no form.
    CStrDyn MarkedWordForm(CStrDyn word, const CWordInfo& info, const ::CTreeNode& agreement,
                           const ::CTreeNode& root, CLexicon* target, CLexicon* source) const;
    // The form of the word in row 1 and `column` of the morphology table;
    // the word unchanged without a table.
    CStrDyn GenerateInRowOne(const CStrDyn& word, const CWordInfoVirtual& info,
                             uint8_t column) const;
    // The same with whether the table found a form and the text it hands
    // back beside it.
    CStrDyn GenerateInRowOne(const CStrDyn& word, const CWordInfoVirtual& info, uint8_t column,
                             bool& found, CStrDyn& second) const;
    // The same in any row.
    CStrDyn GenerateInRow(const CStrDyn& word, const CWordInfoVirtual& info, uint8_t row,
                          uint8_t column, bool& found, CStrDyn& second) const;

    // The form of a nominal word agreeing with `agreement`; empty when the
    // word has none. The base keeps the word.
    virtual CStrDyn MakeNominalForm(const CStrDyn& word, const CWordInfoVirtual& info,
                                    const ::CTreeNode& agreement) const;
    // Spelling variants of the nominal path, for a language that has them
    // (the base changes nothing): the word information a node's or marked
    // word's form is made from, and a group's unmarked word (looked up
    // through `lexicon`).
    virtual void ApplySpellingVariant(CWordInfo& info, const ::CTreeNode& root) const;
    virtual CStrDyn ApplyVariantToHead(const CStrDyn& word, CLexicon* lexicon,
                                       const ::CTreeNode& root) const;

  protected:
    // The nominal form of word node `node` from its word information
    // (ApplySpellingVariant applied): TakeNominalText of its headword. Of a
    // group's words the marked ones are inflected, each as the word
    // MarkedWordInfo finds (with its spelling variant; a word without a form
    // stays as it is), the others take ApplyVariantToHead; a single word
    // takes MakeNominalForm. A single word without a form sets UnknownWord
    // and gives nothing, or itself with `keepUnknown`. `precedingMarksHead`
    // goes to TakeNominalText. The agreement node is
    // the root item of the word's AgreeWith (the node itself for 0). The
    // result is stored through StoreNominalForm.
    void InflectNominalText(const ::CTreeNode& node, const ::CTreeNode& root, CLexicon* target,
                            CLexicon* source, bool keepUnknown, bool precedingMarksHead = true);
    // The special-verb test the Romance inflectors share: HasAttributeValue
    // for verbs with the feature codes 17, 11 and 10.
    bool HasSpecialVerbFeature(CDictionaryDataVirtual* data);

  private:
    CMorphTable morphTable_;
    CPhysical* physical_;
    int32_t language_;
    CInflectionTableRef inflectionTable_;
};

class CInflector {
  public:
    CInflector() = default;
    CInflector(T_DICT* dictionaries, CPhysical* physical, int32_t language);
    // Takes a body made with new (null: none), giving it count 1.
    explicit CInflector(CInflectorRep* body);
    CInflector(const CInflector& other);
    CInflector& operator=(const CInflector& other);
    ~CInflector() { Release(); }

    // Count - 1; the last release deletes the body. Empty afterwards.
    void Release();

    // Slots 1 and 2 of the body; nothing without one.
    void InflectNominal(const ::CTreeNode& node, const ::CTreeNode& root, CLexicon* target,
                        CLexicon* source);
    void InflectVerb(const ::CTreeNode& node, const ::CTreeNode& root, CLexicon* target,
                     CLexicon* source);
    // Slot 3; false without a body.
    bool StripReflexiveMarker(CStrDyn* headword);

    int32_t status = kObjectStateNoMemory;
    CInflectorRep* GetBody() const { return body_; }

  private:
    CInflectorRep* body_ = nullptr;
};

}  // namespace MTBase
