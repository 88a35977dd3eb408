// The normalised lookups of the lexicon body: one key, the longest prefix,
// a word as written (with its rejected forms, English spelling variants and
// cross-references), and the resolution of cross-reference lines
// ("@target" or "@target, form") into the lines of their target.
#include <span>

#include "mt/engine/morphology/lexicon/lexicon.h"
#include "mt/engine/morphology/lexicon/lexicon_utils.h"
#include "mt/libraries/objectstate/language_codes.h"

namespace MTBase {
namespace {

struct SpellingVariant {
    const char* from;
    const char* to;
};

// Tried in order; each works on the key as the ones before left it.
constexpr SpellingVariant kEnglishSpellingVariants[] = {
    {"OUR", "OR"}, {"ISE", "IZE"}, {"RED", "ERED"}, {"RED", "ERRED"}, {"RE", "ER"},
};

// Gives the byte offset of the first occurrence, or -1 so that callers can test for a negative
// value. Later occurrences are not seen, so a spelling variant changes one place only.
int64_t Find(const CStrDyn& text, const char* what) {
    const std::string_view hay(text.GetText(), text.GetLength());
    const size_t at = hay.find(what);
    return at == std::string_view::npos ? -1 : static_cast<int64_t>(at);
}

// The text with `count` characters at `start` replaced by `by`.
CStrDyn ReplaceSpan(const CStrDyn& text, uint32_t start, uint32_t count, const CStrDyn& by) {
    // The span must lie within the text, since the length of the tail is an unsigned subtraction
    // that would wrap. COLOUR with start 3, count 3 and OR gives COL + OR + an empty tail: COLOR.
    CStrDyn out(text.GetText(), start);
    out.Append(by);
    out.Append(CStrDyn(text.GetText() + start + count, text.GetLength() - start - count));
    return out;
}

bool StartsWith(const CStrDyn& text, char c) {
    return text.GetLength() != 0 && text.GetCharAt(0) == c;
}

}  // namespace

bool CLexiconRep::LookupInDictionaries(const CStrDyn& key, CLexiconData& data) {
    if (dictionaries_ == nullptr) return false;
    CDictionaryData found(data.GetSourceLanguage(), data.GetTargetLanguage());
    if (!dictionaries_->LookupWord(key, &found)) {
        // False stands for both a miss and a back-end error. Callers tell them apart by status,
        // which is written on this path only; a hit leaves an earlier value in place.
        status = dictionaries_->TakeStatus();
        return false;
    }
    data.ConvertFrom(found);
    // ResolveCrossReferences takes this key as the form when a reference names none.
    data.SetLookupKey(key);
    attrMatcher_.FillNounAttributes(data);
    return true;
}

bool CLexiconRep::LookupLongestPrefix(const CStrDyn& text, int32_t& matchedLength,
                                      CLexiconData& data) {
    if (dictionaries_ == nullptr) return false;
    CDictionaryData found(data.GetSourceLanguage(), data.GetTargetLanguage());
    if (!dictionaries_->LookupLongestPrefix(text, matchedLength, &found)) {
        status = dictionaries_->TakeStatus();
        return false;
    }
    // Unlike LookupInDictionaries, no lookup key is set here; LookupPrefixAndResolve does that
    // from the matched length.
    data.ConvertFrom(found);
    attrMatcher_.FillNounAttributes(data);
    return true;
}

bool CLexiconRep::LookupPrefixAndResolve(const CStrDyn& text, int32_t& matchedLength,
                                         CLexiconData& data) {
    // A miss with status 0 goes on and ends in true with no lines, so callers have to look at the
    // line count as well.
    if (!LookupLongestPrefix(text, matchedLength, data) && status != 0) return false;
    // A negative length counts as 0, and the key below is cut to the text's length, so it cannot
    // run past the text.
    const uint32_t n = matchedLength > 0 ? static_cast<uint32_t>(matchedLength) : 0;
    data.SetLookupKey(CStrDyn(text.GetText(), std::min(n, text.GetLength())));
    return ResolveCrossReferences(data);
}

bool CLexiconRep::LookupNormalised(CStrDynLang& word, CLexiconData& data) {
    const uint32_t n = word.GetLength();
    const char last = word.CharFromEnd(0);
    // "ab c*" is refused here, while "abc*" goes on and is looked up with its star.
    if (n != 0 && last == '*' && Find(word, " ") >= 0) return false;
    if (n != 0 && StartsWith(word, '[') && last == ']') return false;

    // word is also an output: it may become the shortened base or the variant's spelling. The form
    // passed in is kept for the variants and for the final lookup key.
    const CStrDynLang asWritten = word;
    CStrDynLang key = MakeKey(word);
    bool found = AnalyseKnownWord(key, data);
    CStrDynLang detached(language_, CStrDyn());
    if (!found) {
        // After a back-end error no further form is tried, so the error is not buried under later
        // lookups.
        if (status != 0) return false;
        // TryDiminutive works on a copy, so word changes only if the shortened form was found.
        CStrDynLang shortened = word;
        found = TryDiminutive(shortened, detached, data);
        if (found) word = shortened;
    }
    if (!found && language_ == kEnglish) {
        // The word as written takes each change too, in the case of the
        // letters it replaces, while it spells the key letter for letter.
        CStrDyn spelled = asWritten;
        for (const SpellingVariant& v : kEnglishSpellingVariants) {
            const int64_t at = Find(key, v.from);
            if (at < 0) continue;
            const uint32_t start = static_cast<uint32_t>(at);
            const uint32_t fromLength = static_cast<uint32_t>(std::string_view(v.from).size());
            key.SetText(ReplaceSpan(key, start, fromLength, CStrDyn(v.to)));
            // The offset found in the key is valid in spelled only if both had equal lengths
            // before this change. For "colour" that is 6 + 2 == 5 + 3, so "our" at 3 is replaced
            // there too.
            if (spelled.GetLength() + std::string_view(v.to).size() ==
                key.GetLength() + fromLength) {
                const CStrDyn replaced(spelled.GetText() + start, fromLength);
                const CStrDyn to(v.to);
                // "OUR" gives "OR"; "our" and a mixed "Our" both give "or".
                spelled = ReplaceSpan(spelled, start, fromLength,
                                      SameText(replaced, replaced.ToUpper()) ? to : to.ToLower());
            }
            found = AnalyseKnownWord(key, data);
            if (status != 0) return false;
            if (found) {
                // The lines are judged by the variant's spelling.
                if (spelled.GetLength() == key.GetLength()) word.SetText(spelled);
                break;
            }
        }
    }
    if (found) {
        found = ResolveCrossReferences(data);
        if (found) {
            // Done after the resolution, because a reference without a form still needs the key
            // under which the lines were found.
            data.SetLookupKey(asWritten);
            data.SetOriginalText(detached);
        }
    }
    return found;
}

bool CLexiconRep::ResolveCrossReferences(CLexiconData& data) {
    constexpr uint8_t kMarked = 1;
    CLexiconData work(language_, otherLanguage_);
    // i does not advance after an expansion. The inserted lines are visited next and passed over,
    // since target lines starting with '@' were filtered out; references are thus followed one
    // level deep and cannot loop.
    for (uint32_t i = 0; i < data.GetLineCount();) {
        const CStrDyn translation = data.GetLineTranslation(i);
        if (!StartsWith(translation, '@')) {
            ++i;
            continue;
        }
        // "@target" or "@target, form"; without a form the lookup key is it.
        const int64_t comma = Find(translation, ",");
        CStrDyn target;
        CStrDyn form;
        if (comma < 0) {
            target = CStrDyn(translation.GetText() + 1, translation.GetLength() - 1);
            form = data.GetLookupKey();
        } else {
            // For "@go, went" the comma is at 3: the target is the 2 characters from 1, "go", and
            // the form starts at 5, after the space: "went".
            const uint32_t c = static_cast<uint32_t>(comma);
            target = CStrDyn(translation.GetText() + 1, c - 1);
            uint32_t f = c + 1;
            if (f < translation.GetLength() && translation.GetCharAt(f) == ' ') ++f;
            form = CStrDyn(translation.GetText() + f, translation.GetLength() - f);
        }
        // The key folds "go" and "Go" together, so the target's own spelling is kept to pick the
        // right headword below.
        const CStrDyn targetAsWritten = target;
        const CStrDynLang targetKey = MakeKey(target);
        const CStrDynLang formKey = MakeKey(form);

        work.RemoveAllLines();
        const bool found = LookupInDictionaries(targetKey, work);
        CInflectorRep* inflector = inflector_.GetBody();
        CMorphTableRep* table =
            inflector != nullptr ? inflector->GetMorphTable().GetBody() : nullptr;
        const bool ok = table != nullptr && table->AnalyseWithRules(formKey, work, targetKey);
        // Three ways out: a back-end error and a failed work object both end with false, while a
        // target that is simply not there marks the reference for the final compaction.
        if (!(found && ok)) {
            if (status != 0) return false;
            if (work.state != 0) {
                data.state = work.state;
                return false;
            }
            data.SetLineFlag(i, kMarked);
            ++i;
            continue;
        }
        for (uint32_t j = 0; j < work.GetLineCount(); ++j) {
            if (StartsWith(work.GetLineTranslation(j), '@') ||
                !SameText(work.GetLineHeadword(j), targetAsWritten)) {
                work.SetLineFlag(j, kMarked);
            }
        }
        work.CompactLines();
        const uint32_t m = work.GetLineCount();
        // This ends the whole resolution, not just this reference: it and the lines after it stay
        // as they are, while lines marked earlier are still removed below.
        if (m == 0) break;
        const uint32_t n = data.GetLineCount();
        // Taken before the copies, which overwrite line i.
        const CStrDyn referring = data.GetLineHeadword(i);
        bool copied = true;
        for (uint32_t k = n + m - 2; k >= i + m; --k) {
            copied = copied && data.CopyLineFrom(k, data, k - m + 1);
        }
        for (uint32_t j = 0; j < m; ++j) {
            work.GetLineRef(j).SetSecondText(referring);
            copied = copied && data.CopyLineFrom(i + j, work, j);
            // A moved line that repeats the new one is dropped.
            for (uint32_t k = n + m - 2; k >= i + m; --k) {
                const CDictLine& moved = data.GetLineRef(k);
                const CDictLine& added = data.GetLineRef(i + j);
                // A line without a second text stands for its own headword, so a moved line of
                // "went" can match a target line reached from "went".
                CStrDyn compared = moved.GetSecondText();
                if (compared.GetLength() == 0) compared = moved.GetHeadword();
                if (SameText(moved.GetWord(), added.GetWord()) &&
                    moved.GetMorphCode() == added.GetMorphCode() &&
                    moved.GetPartOfSpeech() == added.GetPartOfSpeech() &&
                    SameText(compared, added.GetSecondText())) {
                    // Marked only; removing it now would shift the indexes both loops are using.
                    data.SetLineFlag(k, kMarked);
                }
            }
        }
        if (!copied) {
            // A copy can fail without leaving a state in data; the caller must still see a nonzero
            // status.
            status = data.state != 0 ? data.state : kObjectStateNoMemory;
            return false;
        }
    }
    data.CompactLines();
    return true;
}

}  // namespace MTBase
