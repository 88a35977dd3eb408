/*
 * Implements the bodies that hold a word's data: cloning them, testing and clearing features, and
 * filling a word from a dictionary line or from plain text. A sentence word carries three feature
 * maps: featureMap is its own, and featureMap2 and featureMap3 are filled along with it. TestAttr
 * reads all three, while ApplyAttr clears featureMap first and then narrows the other two by what
 * it still holds. Value 0 of attrValues keeps the text as found.
 */
#include "mt/engine/dictionary/wordinfo/word_info_rep.h"

#include <new>

#include "mt/engine/dictionary/attributes/attr_names.h"
#include "mt/engine/dictionary/features/infl_feature_services.h"
#include "mt/engine/dictionary/wordinfo/word_info.h"
#include "mt/libraries/objectstate/char_tables.h"

namespace MTBase {

// The static is one object for all bodies without the field, so a reference obtained here is good
// only until the next call, which empties it.
CStrDyn& CWordInfoVirtualRep::RefWord() {
    static CStrDyn fallback;
    return ResetFallback(fallback);
}
CStrDyn& CWordInfoVirtualRep::RefHeadword() {
    static CStrDyn fallback;
    return ResetFallback(fallback);
}
uint8_t& CWordInfoVirtualRep::RefMorphCode() {
    static uint8_t fallback;
    return ResetFallback(fallback);
}
CDictAttrSet& CWordInfoVirtualRep::RefAttrSet() {
    static CDictAttrSet fallback;
    return ResetFallback(fallback);
}
CDictAttrList& CWordInfoVirtualRep::RefAttrNames() {
    static CDictAttrList fallback;
    return ResetFallback(fallback);
}
CWordAttrValuesRef& CWordInfoVirtualRep::RefAttrValues() {
    static CWordAttrValuesRef fallback;
    return ResetFallback(fallback);
}
CInflectionMap& CWordInfoVirtualRep::RefFeatureMap2() {
    static CInflectionMap fallback;
    return ResetFallback(fallback);
}
CInflectionMap& CWordInfoVirtualRep::RefFeatureMap3() {
    static CInflectionMap fallback;
    return ResetFallback(fallback);
}
CInflectionMap& CWordInfoVirtualRep::RefFeatureMap() {
    static CInflectionMap fallback;
    return ResetFallback(fallback);
}
uint8_t& CWordInfoVirtualRep::RefPartOfSpeech() {
    static uint8_t fallback;
    return ResetFallback(fallback);
}
CArrayDyn<CInflForm>& CWordInfoVirtualRep::RefInflForms() {
    static CArrayDyn<CInflForm> fallback;
    return ResetFallback(fallback);
}

// Each concrete class needs its own override: an inherited Clone would build the base class and
// drop the derived fields, as a full line cloned as a CDictLineRep would lose its user and date.
CWordInfoVirtualRep* CWordInfoBaseRep::Clone() const {
    return new (std::nothrow) CWordInfoBaseRep(*this);
}
CWordInfoVirtualRep* CWordInfoRep::Clone() const {
    return new (std::nothrow) CWordInfoRep(*this);
}
CWordInfoVirtualRep* CDictLineRep::Clone() const {
    return new (std::nothrow) CDictLineRep(*this);
}
CWordInfoVirtualRep* CDictLineFullRep::Clone() const {
    return new (std::nothrow) CDictLineFullRep(*this);
}

namespace {

bool IsTextEqual(const CStrDyn& a, const CStrDyn& b) {
    return a.Compare(b, kStrDynExact) == kStrDynEqual;
}

// The cast keeps bytes from 128 up from becoming negative indexes where char is signed. Capitals
// and digits both give false.
bool ChangedByUpperCase(char c) {
    const uint8_t b = static_cast<uint8_t>(c);
    return DynCharTables::UpperCaseTable[b] != b;
}

}  // namespace

// A query with part of speech 0 stands for the word's own, so it passes each kind == own test and
// can never match kAttrQueryOtherHeadword.
bool CWordInfoRep::TestAttr(const CAttrQuery& query) const {
    const uint8_t own = partOfSpeech;
    const uint8_t kind = query.partOfSpeech != 0 ? query.partOfSpeech : own;
    // A name or headword query holds a text, which is not parsed as a number.
    const auto n = [&query] { return query.value.ToInt(); };
    switch (query.code) {
        case kAttrQueryPos:
            return kind == own;
        case kAttrQueryAttrBit: {
            if (kind != own) return false;
            if (attrSet.TestBit(static_cast<uint32_t>(n()))) return true;
            // An attribute may be listed by name while its bit is unset. Only the low five bits
            // pick the mask: 52 & 31 is 20, mask 0x100000, which for a noun yields "Proper".
            if (attrNames.GetSize() == 0) return false;
            const CStrDyn name =
                DescribeAttrMask(own, uint32_t{1} << (static_cast<uint32_t>(n()) & 31), false);
            return name.GetLength() >= 2 && attrNames.Contains(name);
        }
        case kAttrQueryAttrName:
            return kind == own && attrNames.GetSize() != 0 &&
                   attrNames.Contains(query.value.ToStrDyn());
        case kAttrQueryHeadword:
            return kind == own && IsTextEqual(headword, query.value.ToStrDyn());
        case kAttrQueryFeature:
            // This reads the raw part of speech, not kind: 1 picks the language's list on
            // featureMap2, any other value, 0 included, the common list on featureMap3.
            return query.partOfSpeech == 1 ? featureMap2.MatchesAttrForLanguage(n(), language)
                                           : featureMap3.MatchesAttr(n(), language);
        case kAttrQueryValue:
            return attrValues.GetValue(own).Equals(query.value);
        case kAttrQueryPosFeature:
            return kind == own && featureMap.MatchesAttrForPos(own, n(), language);
        case kAttrQueryOtherHeadword:
            return kind != own && IsTextEqual(headword, query.value.ToStrDyn());
        default:
            return false;
    }
}

bool CWordInfoRep::ApplyAttr(const CAttrQuery& query) {
    const uint8_t own = partOfSpeech;
    const bool applies = query.code == kAttrQueryFeature ||
                         (query.code == kAttrQueryPosFeature && query.partOfSpeech == own);
    if (!applies) return false;
    const int32_t n = query.value.ToInt();
    // featureMap goes first because both loops below test what is left in it. If a noun is
    // singular and plural, clearing singular leaves plural there, so the first loop spares it in
    // featureMap2.
    const bool cleared = featureMap.ClearAttrFeaturesForPos(own, n, language);
    featureMap2.ClearAttrFeaturesForLanguage(n, language);
    const bool nominal = own == 1 || own == 4 || own == 8 || own == 9 || own == 20;
    if (nominal) {
        for (int32_t attr : {1, 2, 0, 4, 5, 6, 38, 39, 43}) {
            if (!featureMap.MatchesAttrForPos(own, attr, language)) {
                featureMap2.ClearAttrFeaturesForLanguage(attr, language);
            }
        }
    }
    featureMap3.ClearAttrFeatures(n, language);
    // A verb (3) skips the first loop but not this one, so its featureMap2 loses just the asked
    // feature.
    if (nominal || own == 3) {
        for (int32_t attr : {14, 15, 16, 14, 17, 18, 19}) {
            if (!featureMap.MatchesAttrForPos(own, attr, language)) {
                featureMap3.ClearAttrFeatures(attr, language);
            }
        }
    }
    return cleared;
}

void CWordInfoRep::SetFromDictLine(const CStrDyn&, const CWordInfoVirtual& line, bool full,
                                   int32_t lang) {
    if (line.IsNull()) return;
    if (full) {
        word = line.GetWord();
        headword = line.GetHeadword();
        morphCode = line.GetMorphCode();
        partOfSpeech = line.GetPartOfSpeech();
        featureMap.Assign(line.GetFeatureMap());
        // Must precede the two Assign calls below, which take featureMap as their starting point,
        // so that both derived maps are worked out from the bits set here.
        if (lang == 1000 && partOfSpeech == 3) InflFeatureSetEnglishBe(featureMap, headword, word);
        language = lang;
        attrNames = line.GetAttrNames();
        attrSet = line.GetAttrSet();
        comment = line.GetComment();
        index = line.GetIndex();
        const CInflFeatureTable& table = GetInflectionFeatureTable(lang);
        featureMap2.Assign(featureMap);
        InflFeatureRewriteMap(table, partOfSpeech, featureMap2, attrSet);
        featureMap3.Assign(featureMap);
        InflFeatureCompleteMap(table, partOfSpeech, featureMap3, attrSet);
    } else {
        headword = line.GetTranslation();
        word = headword;
        partOfSpeech = line.GetPartOfSpeech();
        language = lang;
    }
    CStrDyn asFound = line.GetWord();
    // A capital that only the dictionary word has is dropped: "Bank" with the translation "bench"
    // is kept as "bank", with "Bench" it stays.
    if (!ChangedByUpperCase(asFound.GetCharAt(0)) && ChangedByUpperCase(headword.GetCharAt(0))) {
        asFound.MakeLower();
    }
    attrValues.SetValue(0, CVarDyn::ConstructStr(asFound));
}

// Attributes already present are kept, bits and names alike, except that an existing "Literal"
// loses its value. The flag matters for nouns only.
void CWordInfoRep::InitFromText(const CStrDyn& text, uint8_t pos, int32_t flag, int32_t lang) {
    word = text;
    headword = text;
    morphCode = kMorphCodeFromText;
    partOfSpeech = pos;
    if (pos == 1) {
        // Bit 20 is the "Proper" noun attribute (mask 0x100000).
        if (flag != 0) attrSet.SetBit(20, true);
        CDictAttrItem literal;
        literal.name = "Literal";
        attrNames.SetValue(literal);
    }
    attrValues.SetValue(0, CVarDyn::ConstructStr(text));
    language = lang;
    SetLanguageFeatureDefaults(featureMap2, featureMap3, featureMap, lang);
}

// Describes featureMap alone; differences in featureMap2 or featureMap3 do not show.
CStrDyn CWordInfoRep::DescribeAttributes() const {
    CStrDyn out;
    InflFeatureDescribe(GetInflectionFeatureTable(language), out, partOfSpeech, featureMap);
    return out;
}

}  // namespace MTBase
