/*
 * Joins dictionary lookup and morphological analysis in a shared body and gives callers counted
 * handles on it. A translation lookup goes from LookupInto to the cache, then to the normalised
 * lookup, and a hit is stored for next time. The splitting of unknown words instead runs through
 * TryDiminutive and AnalyseKnownWord, which asks the dictionaries first and then the inflector.
 * Errors travel in the body's status, not in the return values, so the status has to be read
 * before another operation overwrites it.
 */
#include "mt/engine/morphology/lexicon/lexicon.h"

#include <new>

#include "mt/engine/dictionary/entries/abbreviation.h"
#include "mt/engine/morphology/lexicon/lexicon_utils.h"

namespace MTBase {
namespace {

// kNoun and kVerb repeat the values in enclitics.cpp, which has its own copies; the two files must
// agree.
constexpr uint8_t kNoun = 1;
constexpr uint8_t kVerb = 3;
constexpr uint8_t kAdjective = 4;
constexpr uint8_t kAdverb = 5;
constexpr uint8_t kPrefix = 15;
constexpr uint8_t kSuffix = 16;
constexpr uint8_t kQuantifier = 20;

}  // namespace

// Members are initialised in the order the class declares them, so inflector_ is built before
// dictionaries_. It therefore has to take the parameter and not the member.
CLexiconRep::CLexiconRep(CPhysical* physical, int32_t language, int32_t otherLanguage,
                         T_DICT* dictionaries)
    : language_(language),
      otherLanguage_(otherLanguage),
      inflector_(dictionaries, physical, language),
      dictionaries_(dictionaries),
      physical_(physical) {
    // The error is moved, not copied: the inflector is cleared so that the body's status alone
    // reports it.
    if (inflector_.status != 0 && status == 0) {
        status = inflector_.status;
        inflector_.status = 0;
    }
    // The matcher works on the inflector's own morphology table, or on an empty one when the
    // language has no inflector.
    attrMatcher_.SetMorphTable(
        inflector_.GetBody() != nullptr ? inflector_.GetBody()->GetMorphTable() : CMorphTable());
    data_ = CLexiconData(language, otherLanguage);
    if (data_.state != 0) {
        // A work-area error replaces an inflector error taken just before.
        status = data_.state;
        data_.state = 0;
    }
}

CLexiconRep::~CLexiconRep() {
    delete dictionaries_;
    dictionaries_ = nullptr;
    lookupCache_.Clear();
}

bool CLexiconRep::HasDictionaryEntry(const CStrDyn& key) {
    if (dictionaries_ == nullptr) return false;
    const bool found = dictionaries_->HasEntry(key);
    // The status is overwritten even on success, so an earlier error is lost unless it was read
    // before this call.
    status = dictionaries_->TakeStatus();
    return found;
}

bool CLexiconRep::AnalyseKnownWord(const CStrDynLang& word, CLexiconData& result) {
    result.RemoveAllLines();
    // A word missing from the dictionaries still goes to the inflector, which may know it as an
    // inflected form; only an error stops here.
    if (!LookupInDictionaries(word, result) && status != 0) return false;
    CInflectorRep* inflector = inflector_.GetBody();
    // The inflector's answer alone decides the result. Without an inflector this is false even
    // when the dictionaries have filled `result`.
    return inflector != nullptr && inflector->AnalyseWord(word, result);
}

bool CLexiconRep::TryDiminutive(CStrDynLang& word, CStrDynLang& base, CLexiconData& result) {
    const uint32_t n = word.GetLength();
    if (n != 0 && word.GetCharAt(n - 1) == '*') return false;
    for (uint32_t i = 0; i < n; ++i) {
        if (word.GetCharAt(i) == ' ') return false;
    }
    if (SplitEncliticOrDiminutive(result, word, base)) return true;
    base.ReleaseText();
    return false;
}

bool CLexiconRep::IsCompoundPartUsable(CLexiconData& part, bool isLast, bool isFirst) {
    static constexpr uint8_t kLast[] = {kNoun, kAdjective, kVerb, kAdverb, kSuffix, kQuantifier};
    static constexpr uint8_t kFirst[] = {kNoun, kAdjective, kVerb, kAdverb, kPrefix, kQuantifier};
    static constexpr uint8_t kInner[] = {kNoun,   kAdjective, kVerb,      kAdverb,
                                         kPrefix, kSuffix,    kQuantifier};
    // isLast is tested first, so a part that is both first and last is judged as a last part. A
    // suffix may not come first nor a prefix last, while an inner part may be either.
    std::span<const uint8_t> order = isLast    ? std::span<const uint8_t>(kLast)
                                     : isFirst ? std::span<const uint8_t>(kFirst)
                                               : std::span<const uint8_t>(kInner);
    for (uint8_t pos : order) {
        // The first part of speech that FilterSuffixLines accepts ends the search, so the order in
        // the lists is a ranking.
        if (part.FilterSuffixLines(pos)) return true;
    }
    return false;
}

bool CLexiconRep::MakeHyphenPartLine(const CStrDynLang& whole, const CStrDynLang& part,
                                     int32_t* length, CLexiconData& result) {
    *length = 0;
    // The whole word stays the candidate only when the part has no hyphen but the same length.
    CStrDyn candidate = whole;
    const auto hyphenAt = [](const CStrDyn& s) {
        for (uint32_t i = 0; i < s.GetLength(); ++i) {
            if (s.GetCharAt(i) == '-') return static_cast<int64_t>(i);
        }
        return int64_t{-1};
    };
    if (hyphenAt(whole) < 0) return false;
    const int64_t p = hyphenAt(part);
    if (p >= 0) {
        // For the part "Nord-Süd" the hyphen is at 4, so the candidate is "Nord" and the length 4.
        // A part that starts with its hyphen gives an empty candidate and false.
        candidate = CStrDyn(part.GetText(), static_cast<uint32_t>(p));
    } else if (part.GetLength() != whole.GetLength()) {
        candidate = part;
    }
    *length = static_cast<int32_t>(candidate.GetLength());
    if (*length == 0) return false;
    result.ResetToWord(candidate);
    CStrDyn translation = candidate;
    // ResetToWord must already have run, because the text appended is the translation of the line
    // it made.
    translation.Append(result.GetLineTranslation(0));
    result.SetLineTranslation(0, translation);
    return true;
}

// The pronoun tables in enclitics.cpp are matched against this form, so a change in the folding or
// its order also affects which endings are recognised.
CStrDynLang CLexiconRep::MakeKey(const CStrDyn& word) const {
    CStrDynLang key(language_, word);
    key.Fold();
    key.MakeUpper();
    return key;
}

CLexicon::CLexicon(CPhysical* physical, int32_t language, int32_t otherLanguage,
                   T_DICT* dictionaries) {
    body_ = new (std::nothrow) CLexiconRep(physical, language, otherLanguage, dictionaries);
    // The handle has taken the dictionaries over, so they are deleted here when there is no body
    // to own them.
    if (body_ == nullptr) delete dictionaries;
}

CLexicon::CLexicon(const CLexicon& other)
    : CLexiconServices(), status(other.status), body_(other.body_) {
    if (body_ != nullptr) ++body_->refCount;
}

void CLexicon::Release() {
    // The handle's own status is kept; only the body pointer is cleared, which makes a second
    // Release harmless.
    if (body_ != nullptr && --body_->refCount == 0) delete body_;
    body_ = nullptr;
}

void CLexicon::Assign(const CLexicon& other) {
    if (this == &other) return;
    // The new reference is taken before the old one is given up: a body that both handles share
    // goes from 2 to 3 and back to 2 and is never deleted in between.
    if (other.body_ != nullptr) ++other.body_->refCount;
    Release();
    body_ = other.body_;
    status = other.status;
}

CArrayDyn<CStrDyn> CLexicon::GetAbbreviations() const {
    const CAbbreviation* set = nullptr;
    if (body_ != nullptr && body_->GetDictionaries() != nullptr) {
        set = body_->GetDictionaries()->GetAbbreviations();
    }
    if (set == nullptr) set = CAbbreviation::GetSharedEmpty();
    return set->CopyList();
}

CStrDyn CLexicon::GetFirstAbbreviation() const {
    const CArrayDyn<CStrDyn> list = GetAbbreviations();
    return list.GetSize() != 0 ? list.GetAt(0) : CStrDyn();
}

CStrDyn CLexicon::FindAbbreviationPartner(const CStrDyn& key) const {
    if (body_ == nullptr) return CStrDyn();
    const CArrayDyn<CStrDyn> list = GetAbbreviations();
    // The list is walked entry by entry, not in pairs: in {A, B, C} the key B gives C. The last
    // entry has no successor and is never compared, and writing i + 1 keeps the bound valid for an
    // empty list.
    for (uint32_t i = 0; i + 1 < list.GetSize(); ++i) {
        if (SameText(list.GetAt(i), key)) return list.GetAt(i + 1);
    }
    return CStrDyn();
}

void CLexicon::InflectNominal(const ::CTreeNode& node, const ::CTreeNode& root, CLexicon* source) {
    if (body_ == nullptr) return;
    body_->status = 0;
    body_->GetInflector().InflectNominal(node, root, this, source);
}

void CLexicon::InflectVerbForms(const ::CTreeNode& node, const ::CTreeNode& root,
                                CLexicon* source) {
    // Unlike InflectNominal this leaves the body's status alone, so an error from an earlier call
    // is still there afterwards.
    if (body_ != nullptr) body_->GetInflector().InflectVerb(node, root, this, source);
}

int32_t CLexicon::GetLanguage() const {
    return body_ != nullptr ? body_->GetLanguage() : 999;
}

bool CLexicon::LookupInto(const CStrDyn& word, CLexiconData& data, bool) {
    if (body_ == nullptr) return false;
    body_->status = 0;
    // Every translation a sentence chooses is looked up here: what was found
    // for this lexicon's own pair of languages is kept in the lookup cache
    // and handed out again, as a fresh lookup into empty data would fill it.
    // Its key sets the second flag, which the word lookups leave clear.
    constexpr uint8_t kTranslation = 1;
    // Data that already holds lines is not cached, since those lines would be stored as if they
    // belonged to this word.
    const bool cacheable = data.GetLineCount() == 0 &&
                           data.GetSourceLanguage() == body_->GetLanguage() &&
                           data.GetTargetLanguage() == body_->GetOtherLanguage();
    CWordLookupCache& cache = body_->GetLookupCache();
    if (cacheable && cache.Find(word, 0, kTranslation, data)) return true;
    CStrDynLang text(body_->GetLanguage(), word);
    if (!body_->LookupNormalised(text, data) || data.GetLineCount() == 0) return false;
    // The key is the word as passed in, because LookupNormalised may change `text`. Words not
    // found are not stored and are looked up again each time.
    if (cacheable) cache.Insert(word, 0, kTranslation, data);
    return true;
}

uint8_t CLexicon::CheckWordAttribute(const CStrDyn& word, uint8_t partOfSpeech, int32_t selector) {
    if (body_ == nullptr) return 0;
    body_->status = 0;
    return body_->GetAttrMatcher().ClassifyWord(word, partOfSpeech, GenderSelectorSet(selector));
}

}  // namespace MTBase
