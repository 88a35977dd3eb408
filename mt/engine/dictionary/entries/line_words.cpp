/*
 * Finds the neighbours of a word among a dictionary's headwords. NextLineWord and PrevLineWord
 * share one scan that differs only in its direction, so the lines need not be sorted. Headwords
 * are ordered first by the bytes of their folded, upper-cased key and, where keys are equal, by
 * DictWordCompare.
 */
#include "mt/engine/dictionary/entries/line_words.h"

#include <string>
#include <string_view>

#include "mt/libraries/objectstate/str_dyn_lang.h"

namespace MTBase {

namespace {

constexpr char kSharpS = '\xDF';

CStrDyn DoubleSharpS(const CStrDyn& s) {
    std::string out;
    for (uint32_t i = 0; i < s.GetLength(); ++i) {
        out.push_back(s.GetText()[i]);
        if (s.GetText()[i] == kSharpS) out.push_back(kSharpS);
    }
    return CStrDyn(out.data(), static_cast<uint32_t>(out.size()));
}

// Reduced to exactly -1, 0 or 1 because the caller tests the result for equality with a direction;
// bytes compare as unsigned, so 0xDF sorts after ASCII.
int CompareBytes(const CStrDyn& a, const CStrDyn& b) {
    const int c = std::string_view(a.GetText(), a.GetLength())
                      .compare(std::string_view(b.GetText(), b.GetLength()));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// direction 1: the least headword after word; -1: the greatest before it.
CStrDyn LineWord(const CStrDyn& word, const MTBase::CDictionaryDataVirtual& data, int direction) {
    const int32_t language = data.GetSourceLanguage();
    const CStrDyn key = DictionaryKey(language, word);
    CStrDyn best;
    bool found = false;
    for (uint32_t i = 0; i < data.GetLineCount(); ++i) {
        const CStrDyn h = data.GetLineHeadword(i);
        // A headword with the same key as word still qualifies if DictWordCompare places it on the
        // wanted side; word itself gives 0 and is passed over.
        const int byKey = CompareBytes(DictionaryKey(language, h), key);
        const bool candidate =
            byKey == direction || (byKey == 0 && DictWordCompare(h, word) == direction);
        // With direction 1 a candidate replaces best when it is smaller, with -1 when it is
        // greater. The found flag admits the first candidate, since best starts empty; without any
        // candidate the empty text is returned.
        if (candidate && (!found || DictWordCompare(h, best) == -direction)) {
            best = h;
            found = true;
        }
    }
    return best;
}

}  // namespace

int32_t DictWordCompare(const CStrDyn& a, const CStrDyn& b) {
    if (a.Equals(b)) return 0;
    switch (DoubleSharpS(a).Compare(DoubleSharpS(b), MTBase::kStrDynExact)) {
        case MTBase::kStrDynLess:
            return -1;
        case MTBase::kStrDynGreater:
            return 1;
        default:
            return 0;
    }
}

CStrDyn DictionaryKey(int32_t language, const CStrDyn& word) {
    MTBase::CStrDynLang key(language, word);
    key.Fold();
    return key.ToUpper();
}

CStrDyn NextLineWord(const CStrDyn& word, const MTBase::CDictionaryDataVirtual& data) {
    return LineWord(word, data, 1);
}

CStrDyn PrevLineWord(const CStrDyn& word, const MTBase::CDictionaryDataVirtual& data) {
    return LineWord(word, data, -1);
}

}  // namespace MTBase
