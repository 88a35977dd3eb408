// CMorphTableRep: a language's morphology table, and CMorphTable, the
// counted handle the lexicon and the inflector share it through.
//
// The table is a compiled, read-only set of suffix rules (morph_table_file.h
// describes the file). A word's part of speech and morphology code select
// an index-table entry, which gives the head base of the code's categories
// and the code's inflection map. Head-table entry (head base + category - 1)
// names the first chain record of a category; each chain record holds a
// pair text (what to look for in the word) and one rule text per column
// (what to put there), and links to the next record.
//
// Rule language. A pair text and a rule text are split at "," into tokens
// applied pairwise to the word. The pair token's last character decides
// where a rule token goes: "!" replaces the word, "$" edits the end (the
// rest of the token must end the word; a "-" stands for the word's last
// letter, in the rule token too), "%" inserts in front, "*" replaces the
// whole word, any other character edits the first occurrence of the token
// (for a token starting with a vowel, the second one when it lies before
// the last two letters). The rule token "!" means the form does not exist,
// "!!" that it is empty; a leading "&" doubles the word's last letter; a
// leading "*" only deletes; a brace part "{a|b}" is not inserted (it lists
// the letters analysis accepts after the pattern). A rule text "#?n" (or
// "#?nFc") continues with category n (column c) of the same code.
//
// The table keeps selection state (the selected code, its head base and
// map, the search start and the last rule looked at), so one table must not
// be used by two threads at once.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "mt/engine/dictionary/attributes/infl_form.h"
#include "mt/engine/dictionary/attributes/inflection_map.h"
#include "mt/engine/dictionary/dictdata/dictionary_data.h"
#include "mt/engine/dictionary/t_dict.h"
#include "mt/engine/dictionary/wordinfo/word_info.h"
#include "mt/engine/morphology/tables/morph_rule_index.h"
#include "mt/engine/morphology/tables/morph_table_file.h"
#include "mt/libraries/objectstate/array_dyn.h"
#include "mt/libraries/objectstate/char_tables.h"
#include "mt/libraries/objectstate/descriptor_items.h"
#include "mt/libraries/objectstate/dict_attr_list.h"
#include "mt/libraries/objectstate/object_state.h"
#include "mt/libraries/objectstate/str_dyn.h"
#include "mt/libraries/objectstate/str_dyn_lang.h"

namespace MTBase {

class CPhysical;
// Fills in missing noun genders and morphology codes from the table's
// attribute patterns (lexicon/attr_pattern_matcher.h).
class CAttrPatternMatcher;

// Status of a table whose file could not be loaded or is damaged.
inline constexpr int32_t kMorphTableNotLoaded = 3;

struct CMorphRuleRecord {
    uint8_t flags = 0;
    uint8_t pairNumber = 0;
    CStrDyn source;   // the rule text as stored
    CStrDyn pattern;  // folded, upper-cased, without a leading grave accent or brace part
    uint8_t lastChar = 0;
    uint8_t pairLastChar = 0;  // of the folded pair text analysis turns the rule back into
    CArrayDyn<CStrDyn> alternatives;
    uint8_t bracePosition = 0;
    CStrDyn headPart;  // two-part rules only
    CStrDyn tailPart;

    static constexpr uint8_t kTwoPart = 4;

    // Undoing this one-part rule cannot succeed on the word: a rule that
    // edits the word's end whose pattern ends in a letter other than the
    // word's last, or a whole-word rule whose pattern is not as long as
    // the word.
    bool CannotUndo(const CStrDyn& word) const {
        if ((flags & kTwoPart) || bracePosition != 0) return false;
        const uint32_t n = word.GetLength();
        if (pairLastChar == '!') return pattern.GetLength() != n;
        return pairLastChar == '$' && lastChar != 0 && lastChar != '&' && lastChar != '*' &&
               n != 0 && static_cast<uint8_t>(word.GetText()[n - 1]) != lastChar;
    }
};

// What the tables of a language build from its file's texts, rule
// records and maps: the pair texts (as stored, and folded), the rule
// records, each pair and rule text split into its tokens, and the
// inflection maps.
struct CMorphTableBuilt {
    CArrayDyn<CStrPair> pairs;
    CArrayDyn<CMorphRuleRecord> rules;
    std::vector<CArrayDyn<CStrDyn>> pairTokens;
    std::vector<CArrayDyn<CStrDyn>> ruleTokens;
    std::vector<CInflectionMap> maps;  // CBitMap has its own operator new
};

// A language's table file as read and checked, and what is built from it,
// built at the first call that needs it (a table loaded but never used
// builds nothing). Never changed otherwise, so the tables of a language read
// from the same bytes share one (CPhysical hands it out). Its texts are
// counted bodies: tables that share content are used under one lock, as all
// the engine is.
class CMorphTableContent {
  public:
    CMorphTableContent(CMorphTableFileData file, int32_t language)
        : file(std::move(file)), language_(language) {}
    CMorphTableContent(const CMorphTableContent&) = delete;
    CMorphTableContent& operator=(const CMorphTableContent&) = delete;

    // The content of a table that did not load: nothing in it.
    static const std::shared_ptr<const CMorphTableContent>& Empty();

    const CMorphTableFileData file;
    const CMorphTableBuilt& Built() const;

  private:
    int32_t language_;
    mutable std::once_flag builtOnce_;
    mutable CMorphTableBuilt built_;
};

class CMorphTableRep : public CObjectState {
  public:
    // Loads the language's table through `physical` (null: nothing to load)
    // and selects part of speech 0, code 1; when either fails the status is
    // kMorphTableNotLoaded and every lookup finds nothing.
    // `dictionaries` (the language's dictionary list, not owned; may be
    // null) is what analysis looks stems up in.
    CMorphTableRep(CPhysical* physical, T_DICT* dictionaries, int32_t language);
    virtual ~CMorphTableRep();
    CMorphTableRep(const CMorphTableRep&) = delete;
    CMorphTableRep& operator=(const CMorphTableRep&) = delete;

    int32_t GetStatus() const { return status_; }
    void SetStatus(int32_t status) { status_ = status; }
    int32_t GetLanguage() const { return language_; }
    T_DICT* GetDictionaries() const { return dictionaries_; }

    // Takes the language's content from the CPhysical; false (empty
    // content) when there is none or the load failed.
    bool LoadTables();
    const CMorphTableContent& GetContent() const { return *content_; }
    // The content's built part (built at the first call of any table).
    const CMorphTableBuilt& Built() const {
        if (built_ == nullptr) built_ = &content_->Built();
        return *built_;
    }
    // The CPhysical's loader hands the content over here.
    void SetContent(std::shared_ptr<const CMorphTableContent> content) {
        content_ = std::move(content);
        built_ = nullptr;
    }

    bool SelectMorphCode(uint8_t pos, uint8_t code);
    // Whether the selected code has categories: a code the table lists no
    // rules for selects, but gives no form.
    bool IsSelectedCodeFilled() const {
        int32_t record = 0;
        return HeadAt(headBase_, record);
    }
    // Whether the table lists codes for `pos`: the codes of every part of
    // speech but the first start above index 0, so one the table leaves out
    // (base 0) would select the first one's codes.
    bool ListsPartOfSpeech(uint8_t pos) const;
    // The highest morphology code of a part of speech: the codes whose
    // index lies below the next greater base index of another part of
    // speech (or within the index table, for the last). 0 for none.
    uint8_t GetHighestMorphCode(uint8_t pos) const;
    const CInflectionMap& GetCurrentMap() const;

    // The source text behind a column (0: the pair, 1-6: the rules) of a
    // chain record; empty for none or a number out of range.
    void GetSlotText(int32_t record, uint8_t column, CStrDynLang& out) const;
    // Follows a "#" reference text: record and column become the referenced
    // category's head record and column. False (nothing changed) for other
    // texts.
    bool ResolveRuleReference(const CStrDyn& text, int32_t& record, uint8_t& column) const;
    // Field n (1-based) of a part of speech's label text.
    CStrDyn& GetHeaderTextField(CStrDyn& out, uint8_t pos, uint32_t n) const;

    virtual CStrDynLang ApplyRuleToken(CStrDynLang word, CStrDynLang pair, CStrDynLang rule);
    virtual void AdjustStem(CStrDynLang& word, CStrDynLang& pair, CStrDynLang& rule);
    // On entry `text` holds the headword; on return the form of the
    // category and column when ok is true. `prefix` is text callers put in
    // front of the form (cleared here).
    virtual void GenerateForm(CStrDynLang& text, const CWordInfoVirtual& word, uint8_t category,
                              uint8_t column, bool& ok, CStrDyn& prefix);
    virtual uint16_t FindRulePattern(const CMorphRuleRecord& rule, const CStrDyn& word,
                                     bool useHeadPart);
    virtual bool UndoTwoPartRule(CStrDyn& word, const CStrDyn& pairText,
                                 const CMorphRuleRecord& rule);
    virtual bool RuleMatchesWord(uint32_t ruleNumber, const CStrDyn& word,
                                 const CMorphRuleRecord& rule);
    virtual int GetCategoryCount(uint8_t pos);
    virtual int GetColumnCount(uint8_t pos, uint8_t category);
    virtual uint8_t CountVowelClosings(const CStrDyn& word);
    // Files a rule (1-based) in the rule index under what a word must show
    // for UndoRule to succeed on it (morph_rule_index.h); a language whose
    // rule markers change what is undone files its marked rules itself.
    virtual void IndexRule(uint32_t ruleNumber, const CMorphRuleRecord& rule,
                           CMorphRuleIndex& index);
    // The views of a word the index keys of the language's rules refer to;
    // the base has view 0, the word itself.
    virtual void MakeWordViews(const CStrDyn& word, CMorphRuleIndex::Views& views);

    // Analysis (morph_analysis.cpp). Surface words are folded and
    // upper-cased the way the rule patterns are. The operations change the
    // data they are given: form items (CInflForm {0, category, column,
    // form}) and feature maps of the lines, and the line flag 1 on lines
    // that fail, for the data's owner to drop.
    //
    // Fills `result` with the dictionary lines that explain the word, each
    // with the forms that produced it; true when any was found. The word
    // is in/out: a language's derived readings may rewrite it (keep a copy
    // when the surface word is needed afterwards).
    bool AnalyseWord(CStrDynLang& word, CLexiconData& result);
    // Undoes every rule on the word (UndoRule, the rules RulesForWord
    // gives) and looks the distinct stems up; `answer` is the caller's
    // answer so far, returned when nothing more is found. Status 3000 and
    // false when the work data cannot be made.
    bool LookupStems(const CStrDynLang& word, CLexiconData& result, bool* answer);
    // Checks one dictionary result against a word: the feature maps alone
    // when the word is the result's key, else the lines by every rule.
    bool AnalyseWithRules(const CStrDynLang& word, CDictionaryDataVirtual& data,
                          const CStrDyn& key);
    // Keeps the lines one of whose forms, built by the first rule of a
    // category's column chain, is the word; with rule numbers (1-based),
    // only rules in the list are tried. Phrase lines (part of speech 11)
    // are left alone.
    bool VerifyLinesByRules(const CStrDyn& word, const CArrayDyn<int32_t>& ruleNumbers,
                            CDictionaryDataVirtual& data);
    // The same for the (category, column) items an inflected-form table
    // gave for the word (item text: the base form, folded and upper-cased);
    // without items every form of the line is tried.
    bool VerifyLinesByForms(const CStrDyn& word, const CArrayDyn<CInflForm>& items,
                            CDictionaryDataVirtual& data);
    // Appends the matching forms' texts to `out` instead of storing them.
    bool CollectMatchingForms(const CStrDyn& word, const CArrayDyn<CInflForm>& items,
                              CDictionaryDataVirtual& data, CArrayDyn<CStrDyn>& out);
    // Stores the inflection map of each line's code on the line (line -1:
    // every line); a line whose code selects nothing is flagged. True.
    virtual bool InflectDictionaryData(CDictionaryDataVirtual& data, int32_t line);
    // Readings a language derives from the analyses (or from their
    // absence); may set *answer. The base adds none. Callers ignore the
    // result.
    virtual bool AddDerivedAnalyses(CStrDynLang& word, CLexiconData& result, bool* answer);
    // Stores, per category, the mask of the columns whose form is the word
    // as the line's feature value of that category.
    virtual bool MarkMatchingForms(const CStrDyn& word, CDictionaryDataVirtual& data,
                                   uint32_t line);
    // mask bit (c - 1): column c of the category gives the word.
    virtual bool MatchFormColumns(const CStrDyn& word, CDictionaryDataVirtual& data, uint32_t line,
                                  uint8_t category, int32_t& mask);

    // The analysis step: undoes rule `ruleNumber` (1-based) on a folded,
    // upper-cased surface word; true with the candidate stem in `stem`. A
    // language whose rule markers change what is undone takes it over.
    virtual bool UndoRule(uint32_t ruleNumber, const CStrDyn& word, CStrDyn& stem);
    // The rules (1-based, ascending) worth undoing on a word: every rule
    // whose UndoRule can succeed on the word is among them. The list lives
    // until the next call.
    const std::vector<uint32_t>& RulesForWord(const CStrDyn& word);

    uint32_t GetRuleCount() const { return Built().rules.GetSize(); }
    const CMorphRuleRecord& GetRule(uint32_t ruleNumber) const {
        return Built().rules.GetAt(ruleNumber - 1);
    }
    uint32_t GetPairCount() const { return Built().pairs.GetSize(); }
    const CStrPair& GetPair(uint32_t pairNumber) const {
        return Built().pairs.GetAt(pairNumber - 1);
    }
    uint16_t GetLastRuleReference() const { return lastRuleRef_; }
    uint8_t GetSearchStart() const { return searchStart_; }
    void SetSearchStart(uint8_t start) { searchStart_ = start; }

    // The attribute-pattern records (16 bytes each) and their count.
    const uint8_t* GetAttrPatternRecords() const;
    uint32_t GetAttrPatternCount() const;
    int16_t GetKeptValue() const { return content_->file.keptValue; }

    void AddRef() { ++refCount_; }
    // Returns the count after the release.
    int32_t Release() { return --refCount_; }
    void SetRefCount(int32_t n) { refCount_ = n; }

  protected:
    // Generation in three steps a language's GenerateForm can reuse.
    // BeginGenerate: the uninflected code, impersonal verbs and the prefix
    // (cleared); false when they settle the result.
    bool BeginGenerate(CStrDynLang& text, const CWordInfoVirtual& word, uint8_t category,
                       uint8_t column, bool& ok, CStrDyn& prefix);
    enum class ChainWalk { kNoForm, kEnd, kRule };
    // Selects the word's code and walks the category's chain in the column:
    // kRule with the record whose tokens (SlotTokens(record, tokenColumn))
    // make the form, kEnd when the chain ends first (the form is the word
    // itself), kNoForm otherwise (text released when the category has no
    // form).
    ChainWalk WalkFormChain(CStrDynLang& text, const CWordInfoVirtual& word, uint8_t category,
                            uint8_t column, int32_t& record, uint8_t& tokenColumn);
    enum class TokenMarker { kNoForm, kEmptyForm, kApply };
    // The markers "!", "!!" and a leading "&" (which doubles the working
    // word's last letter and is removed from the token).
    static TokenMarker ApplyTokenMarkers(CStrDynLang& rule, CStrDynLang& working);
    // The tokens of a slot's text, split once when the table is built; one
    // empty token for an empty slot.
    const CArrayDyn<CStrDyn>& SlotTokens(int32_t record, uint8_t column) const;
    // UndoTwoPartRule whose head replacement a language may take over:
    // `undoMarkerHead` (word, head position, rule head) returns true when it
    // has undone the head itself.
    using HeadMarkerUndo = std::function<bool(CStrDyn&, uint16_t, const CStrDyn&)>;
    bool UndoTwoPartRuleWith(CStrDyn& word, const CStrDyn& pairText, const CMorphRuleRecord& rule,
                             const HeadMarkerUndo& undoMarkerHead);

    // Undoes a rule's operator on a word whose pre-test has passed;
    // `pattern` is the text undone (the rule's, or what a language's
    // markers left of it). `samePairAllowed` waives the refusal of a pair
    // text equal to the pattern.
    bool UndoRuleOperator(const CMorphRuleRecord& rule, std::string_view pattern,
                          std::string_view word, bool samePairAllowed, CStrDyn& stem);
    // Files the keys under which UndoRuleOperator(rule, pattern, surface)
    // can succeed, for words made of the surface followed by `after`.
    static void IndexOperatorKeys(CMorphRuleIndex& index, uint32_t view,
                                  const CMorphRuleRecord& rule, std::string_view pattern,
                                  std::string_view after, uint32_t ruleNumber);
    // The pair text (folded) analysis turns a rule back into; empty for
    // none.
    const CStrDyn& RulePairText(const CMorphRuleRecord& rule) const;
    // New work data for the dictionaries' languages.
    int32_t DictSourceLanguage() const;
    int32_t DictTargetLanguage() const;
    // The table's attribute-pattern matcher fills in the noun genders and
    // morphology codes of looked-up lines.
    void FillNounAttributes(CDictionaryDataVirtual& data);
    // Walks category `category`'s chain in a column to its first real rule;
    // 0 when the chain has none. When the first rule is a "be" marker the
    // walk ends there with 0, `marker` holding its rule number (else 0).
    uint16_t FirstChainRule(uint8_t category, uint8_t column, uint16_t& marker);
    // The first rule (or "be" marker) of every category and column of a
    // code whose chain has one, in category and column order; built once
    // per part of speech and code.
    struct ChainCell {
        uint8_t category;
        uint8_t column;
        uint16_t rule;
        uint16_t marker;
    };
    const std::vector<ChainCell>& ChainCellsOf(uint8_t pos, uint8_t code);

    // The head-table entry at a position; false when out of range.
    bool HeadAt(int32_t position, int32_t& record) const;
    int32_t GetHeadBase() const { return headBase_; }

  private:
    bool ChainWord(int32_t record, uint32_t word, uint16_t& value) const;
    // What GetSlotText gives, without a copy.
    const CStrDyn& SlotText(int32_t record, uint8_t column) const;
    // VerifyLinesByRules with the rule numbers given as namedRules_ (each
    // number's flag set); `onlyNamed` false tries every rule.
    bool VerifyLinesByNamedRules(const CStrDyn& word, bool onlyNamed, CDictionaryDataVirtual& data);

    int32_t status_ = 0;
    std::shared_ptr<const CMorphTableContent> content_ = CMorphTableContent::Empty();
    mutable const CMorphTableBuilt* built_ = nullptr;  // content_'s, once asked for
    CPhysical* physical_;
    T_DICT* dictionaries_;
    CAttrPatternMatcher* attrPatternMatcher_ = nullptr;  // owned; reads this table
    uint8_t searchStart_ = 0;
    int32_t language_;
    int32_t headBase_ = 0;
    uint8_t selectedPos_ = 0;
    uint8_t selectedCode_ = 0;
    bool selectedResult_ = false;
    // The rules by what a word must show for their analysis step to
    // succeed; built on first use.
    CMorphRuleIndex ruleIndex_;
    bool ruleIndexBuilt_ = false;
    std::vector<uint32_t> wordRules_;
    // Kept by the analysis steps to reuse their room: the forms made for a
    // line, by category and rule, the rules named, by number, and the
    // stems of a word.
    struct MadeForm {
        uint8_t category;
        uint16_t rule;
        bool match;
        CStrDyn form;
    };
    std::vector<MadeForm> madeForms_;
    std::vector<uint8_t> namedRules_;  // 1 for a rule named
    std::vector<std::string> stems_;
    std::unordered_map<uint16_t, std::vector<ChainCell>> chainCells_;  // by pos << 8 | code
    uint32_t currentMap_ = 0;  // the selected code's map in the content's maps, 1-based; 0: none
    int32_t refCount_ = 0;
    uint16_t lastRuleRef_ = 0;
};

// Status of a handle without a body.
inline constexpr int32_t kMorphTableNoBody = 3000;

class CMorphTable {
  public:
    CMorphTable() = default;
    // Creates the language's table; a table whose load failed moves its
    // status into the handle (the body's status becomes 0).
    // The body comes from CreateMorphTableRep (the language's class).
    CMorphTable(CPhysical* physical, T_DICT* dictionaries, int32_t language);
    CMorphTable(const CMorphTable& other);
    CMorphTable& operator=(const CMorphTable& other);
    virtual ~CMorphTable();

    int32_t GetStatus() const { return status_; }
    CMorphTableRep* GetBody() const { return body_; }
    // 0 without a body.
    virtual uint8_t CountVowelClosings(const CStrDyn& word) const;

    // Every existing form of a headword, category by category and column
    // by column (prefix + form), into `out`. Nothing without a body; true.
    bool ListForms(const CStrDyn& headword, uint8_t pos, uint8_t code, const CDictAttrList& names,
                   CArrayDyn<CStrDyn>& out) const;
    // The forms that differ from the headword, as {0, category, column,
    // prefix + form}.
    bool CollectForms(const CStrDyn& headword, uint8_t pos, uint8_t code,
                      const CDictAttrList& names, CArrayDyn<CInflForm>& out) const;

  private:
    void ReleaseBody();

    int32_t status_ = kMorphTableNoBody;
    CMorphTableRep* body_ = nullptr;
};

// Calls visit(category, column, prefix + form, form) for every existing
// form of a headword, generated for a line of that part of speech, code
// and attribute names (its attribute set built from the names). The table's
// last rule reference is that of the form being visited.
using MorphFormVisitor =
    std::function<void(uint8_t, uint8_t, const CStrDyn& full, const CStrDyn& form)>;
void ForEachMorphForm(CMorphTableRep& table, const CStrDyn& headword, uint8_t pos, uint8_t code,
                      const CDictAttrList& names, const MorphFormVisitor& visit);

// The bytes of a text, as the rule index and the analysis steps read them.
inline std::string_view MorphTextView(const CStrDyn& text) {
    return {text.GetText(), text.GetLength()};
}

// The tail test of a two-part rule's pre-test: the word ends with the
// rule's tail part, or the tail part is "*" or empty.
bool EndsWithRuleTail(const CStrDyn& word, const CMorphRuleRecord& rule);

// Splits a text at "," keeping empty fields (an empty text is one empty
// field).
void SplitMorphTokens(const CStrDyn& text, CArrayDyn<CStrDyn>& out);

// The text folded for the language and upper-cased, as rule patterns and
// surface words are compared.
CStrDynLang FoldUpperMorphText(int32_t language, const CStrDyn& text);

// Whether FoldUpperMorphText maps the text byte for byte (FoldUpperByte):
// in every language but German, and in German for text in ASCII (German
// spells umlauts, the sharp s and the ligatures as two letters).
bool FoldsByteForByte(int32_t language, std::string_view text);
// A byte folded and upper-cased, where the text folds byte for byte.
inline char FoldUpperByte(char c) {
    return static_cast<char>(
        DynCharTables::UpperCaseTable[DynCharTables::BaseLetterTable[static_cast<uint8_t>(c)]]);
}

// The positions i where word[i] has the vowel flag and word[i + 1] has not.
uint8_t CountVowelClosingsOf(const CStrDyn& word);

// The attribute set whose bits are the named attributes of a part of
// speech (unknown names are skipped).
CDictAttrSet BuildAttrSetFromNames(uint8_t pos, const CDictAttrList& names);

// A new table of the language's class (1000-1005; any other code: an
// English table given language 999); null when it cannot be allocated.
CMorphTableRep* CreateMorphTableRep(CPhysical* physical, T_DICT* dictionaries, int32_t language);

}  // namespace MTBase
