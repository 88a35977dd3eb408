// Dictionary browsing through the lexicon: whether a typed word is a
// headword or a known inflected form of one, and the headwords next to it
// in the dictionaries' order.
//
// Headwords are compared with CStrDyn::Compare mode 0, so that headwords
// differing only in case or accents are ordered among themselves. Every
// dictionary call is followed by taking the list's status into the body's
// status; a non-zero status ends the operation with false or empty.
#include <cstring>
#include <functional>

#include "mt/engine/morphology/lexicon/lexicon.h"
#include "mt/engine/morphology/lexicon/lexicon_utils.h"

namespace MTBase {
namespace {

CStrDyn Upper(const CStrDyn& text) {
    CStrDyn out = text;
    out.MakeUpper();
    return out;
}

int32_t Order(const CStrDyn& a, const CStrDyn& b) {
    return a.Compare(b, kStrDynExact);
}

using Offer = std::function<void(const CStrDyn&)>;

// Takes the list's status into the body; true while it is 0.
bool TakeListStatus(CLexiconRep& lexicon) {
    lexicon.status = lexicon.GetDictionaries()->TakeStatus();
    return lexicon.status == 0;
}

// The exact entry of a key: every line's headword is offered. False on a
// dictionary error.
bool OfferHeadwords(CLexiconRep& lexicon, const CStrDyn& key, const Offer& offer) {
    CDictionaryDataFull data(1, lexicon.GetLanguage(), lexicon.GetOtherLanguage());
    const bool found = lexicon.GetDictionaries()->LookupWord(key, &data);
    if (!TakeListStatus(lexicon)) return false;
    for (uint32_t i = 0; found && i < data.GetLineCount(); ++i) offer(data.GetLineHeadword(i));
    return true;
}

// The inflected-form candidates of a key: for each headword the inflection
// table names for it (a run of records with one headword taken once), the
// spellings the morphology table generates from that headword's lines and
// that reproduce the key. False on a dictionary error.
bool OfferInflectedForms(CLexiconRep& lexicon, const CStrDyn& key, const Offer& offer) {
    T_DICT* dictionaries = lexicon.GetDictionaries();
    const bool hasTable = dictionaries->HasInflectionTable();
    if (!TakeListStatus(lexicon)) return false;
    if (!hasTable) return true;
    T_DICT::CInflFormList records;
    dictionaries->LookupInflections(key, records);
    if (!TakeListStatus(lexicon)) return false;
    const CInflectorRep* inflector = lexicon.GetInflector().GetBody();
    CMorphTableRep* table = inflector != nullptr ? inflector->GetMorphTable().GetBody() : nullptr;
    for (uint32_t i = 0; i < records.GetSize(); ++i) {
        const CStrDyn headword = records.GetAt(i).form;
        if (i != 0 && Order(headword, records.GetAt(i - 1).form) == kStrDynEqual) continue;
        CDictionaryData found(lexicon.GetLanguage(), lexicon.GetOtherLanguage());
        const bool known = dictionaries->LookupWord(lexicon.MakeKey(headword), &found);
        if (!TakeListStatus(lexicon)) return false;
        if (!known) continue;
        CLexiconData lines(lexicon.GetLanguage(), lexicon.GetOtherLanguage());
        lines.ConvertFrom(found);
        lexicon.GetAttrMatcher().FillNounAttributes(lines);
        CArrayDyn<CStrDyn> forms;
        if (table != nullptr) table->CollectMatchingForms(key, records, lines, forms);
        for (uint32_t f = 0; f < forms.GetSize(); ++f) offer(forms.GetAt(f));
    }
    return true;
}

// The nearest headword on one side of a word (after it for direction 1,
// before it for -1).
CStrDyn FindNeighbour(CLexiconRep& lexicon, const CStrDyn& word, int direction) {
    lexicon.status = 0;
    if (lexicon.GetDictionaries() == nullptr) return CStrDyn();
    const int32_t beyond = direction > 0 ? kStrDynGreater : kStrDynLess;
    const int32_t nearer = direction > 0 ? kStrDynLess : kStrDynGreater;
    CStrDyn best;
    const auto consider = [&](const CStrDyn& candidate) {
        if (best.GetLength() == 0 || Order(candidate, best) == nearer) best = candidate;
    };
    const CStrDyn key = lexicon.MakeKey(word);
    const Offer beyondWord = [&](const CStrDyn& h) {
        if (Order(h, word) == beyond) consider(h);
    };
    if (!OfferHeadwords(lexicon, key, beyondWord)) return CStrDyn();
    if (best.GetLength() != 0) return best;
    if (!OfferInflectedForms(lexicon, key, beyondWord)) return CStrDyn();
    if (best.GetLength() != 0) return best;

    uint8_t kind = 0;
    T_DICT* dictionaries = lexicon.GetDictionaries();
    const CStrDyn next = direction > 0 ? dictionaries->GetNextWordForm(word, kind)
                                       : dictionaries->GetPrevWordForm(word, kind);
    if (!TakeListStatus(lexicon) || next.GetLength() == 0) return CStrDyn();
    // A neighbour's spelling sharing the word's key still has to lie on the
    // right side of the word itself.
    const Offer pastKey = [&](const CStrDyn& h) {
        const int c = CompareBytes(lexicon.MakeKey(h), key) * direction;
        if (c > 0 || (c == 0 && Order(h, word) == beyond)) consider(h);
    };
    const bool ok = kind != 0 ? OfferHeadwords(lexicon, next, pastKey)
                              : OfferInflectedForms(lexicon, next, pastKey);
    return ok ? best : CStrDyn();
}

}  // namespace

bool CLexiconRep::IsKnownWord(const CStrDyn& word) {
    status = 0;
    if (dictionaries_ == nullptr) return false;
    const CStrDyn upper = Upper(word);
    bool known = false;
    const Offer sameWord = [&](const CStrDyn& h) {
        if (Order(Upper(h), upper) == kStrDynEqual) known = true;
    };
    const CStrDyn key = MakeKey(word);
    if (!OfferHeadwords(*this, key, sameWord)) return false;
    if (known) return true;
    return OfferInflectedForms(*this, key, sameWord) && known;
}

CStrDyn CLexiconRep::FindBaseFormSimple(const CStrDyn& word) {
    return FindNeighbour(*this, word, 1);
}

CStrDyn CLexiconRep::FindBaseFormFull(const CStrDyn& word) {
    return FindNeighbour(*this, word, -1);
}

CStrDyn CLexiconRep::NormaliseHeadword(const CStrDyn& word) {
    if (IsKnownWord(word)) return word;
    if (status != 0) return CStrDyn();
    CStrDyn before = FindBaseFormFull(word);
    if (before.GetLength() != 0 || status != 0) return before;
    return FindBaseFormSimple(word);
}

bool CLexicon::IsKnownWord(const CStrDyn& word) {
    return body_ != nullptr && body_->IsKnownWord(word);
}

CStrDyn CLexicon::NormaliseHeadword(const CStrDyn& word) {
    return body_ != nullptr ? body_->NormaliseHeadword(word) : CStrDyn();
}

CStrDyn CLexicon::FindBaseFormSimple(const CStrDyn& word) {
    return body_ != nullptr ? body_->FindBaseFormSimple(word) : CStrDyn();
}

CStrDyn CLexicon::FindBaseFormFull(const CStrDyn& word) {
    return body_ != nullptr ? body_->FindBaseFormFull(word) : CStrDyn();
}

}  // namespace MTBase
