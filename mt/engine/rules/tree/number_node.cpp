/*
 * Lets a number take part in the rules as a word that is a cardinal. The constructor has the
 * feature setter derive three feature maps and a normalized text from the digits, and fills a
 * source and a target attribute table from the result. Rule queries are then answered from the
 * maps and the text, while attribute access goes to one of the two tables by side. Agreement looks
 * for a feature that the number and the other node have in common, and subtracting a feature
 * changes the maps for all later queries and agreement checks.
 */
#include "mt/engine/rules/tree/number_node.h"

#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/dictionary/features/infl_feature_services.h"

using MTBase::CAttrQuery;
using MTBase::CNodeAddress;
using MTBase::CStrDyn;
using MTBase::CVarDyn;
namespace Attr = MTBase::RuleAttr;

namespace {

constexpr uint8_t kCardinal = 20;
// In a feature query partOfSpeech selects the map: this value means the language features, any
// other the common ones.
constexpr uint8_t kLanguageFeatures = 1;
// Agreement features: singular and plural of the language features, and
// the two the common features are asked for under attribute code 65.
constexpr int32_t kSingular = 1;
constexpr int32_t kPlural = 2;
constexpr int32_t kCommonFirst = 16;
constexpr int32_t kCommonSecond = 19;
// Plays two parts in AgreesWithNode: as the attribute it switches to the common features, and as
// the flag it leaves the part of speech open, just like 64.
constexpr int32_t kCommonFeaturesCode = 65;
constexpr int32_t kAnyPosFlag = 64;

}  // namespace

CNumberNode::CNumberNode(const CStrDyn& numberText, int32_t numberLanguage)
    : text(numberText), language(numberLanguage) {
    bool ordinal = false;
    bool hour = false;
    // The setter may rewrite the text, so it must run before the text is copied into the tables:
    // "21st" has to be stored as "21", with ordinal set.
    MTBase::SetNumberFeatures(posFeatures, languageFeatures, commonFeatures, text, language,
                              ordinal, hour);
    const CVarDyn word = CVarDyn::ConstructStr(text);
    sourceAttrs.SetValue(Attr::Word, word);
    targetAttrs.SetValue(Attr::Word, word);
    targetAttrs.SetValue(Attr::TargetWord, word);
    MTBase::CWordAttrValuesRef* const tables[2] = {&sourceAttrs, &targetAttrs};
    for (MTBase::CWordAttrValuesRef* table : tables) {
        table->SetValue(Attr::SynthOrdinal, CVarDyn::ConstructInt(ordinal ? 1 : 0));
        table->SetValue(Attr::SynthHour, CVarDyn::ConstructInt(hour ? 1 : 0));
    }
}

int32_t CNumberNode::GetNodeType() const {
    return MTBase::RuleNodeType::WordNode;
}

CStrDyn CNumberNode::GetText() const {
    // Read from the table and not from the text member, so a later SetAttrValue on the target word
    // changes the node's text but neither its headword nor its debug text.
    return targetAttrs.GetValue(Attr::TargetWord).ToStrDyn();
}

bool CNumberNode::Test(const CAttrQuery& query) const {
    const bool cardinal = query.partOfSpeech == kCardinal;
    switch (query.code) {
        case MTBase::kAttrQueryPos:
            return cardinal;
        case MTBase::kAttrQueryAttrBit:
            // Bit 0 is the only attribute bit a number has.
            return cardinal && query.value.ToInt() == 0;
        case MTBase::kAttrQueryAttrName:
            return cardinal && query.value.ToStrDyn().CompareText(
                                   "Cardinal", MTBase::kStrDynExact) == MTBase::kStrDynEqual;
        case MTBase::kAttrQueryHeadword:
            return cardinal && text.Compare(query.value.ToStrDyn(), MTBase::kStrDynExact) ==
                                   MTBase::kStrDynEqual;
        case MTBase::kAttrQueryFeature:
            // Unlike the other codes, this one does not ask for a cardinal, because partOfSpeech
            // serves here to choose the map.
            return query.partOfSpeech == kLanguageFeatures
                       ? languageFeatures.MatchesAttrForLanguage(query.value.ToInt(), language)
                       : commonFeatures.MatchesAttr(query.value.ToInt(), language);
        case MTBase::kAttrQueryPosFeature:
            return cardinal &&
                   posFeatures.MatchesAttrForPos(kCardinal, query.value.ToInt(), language);
        default:
            return false;
    }
}

bool CNumberNode::IsAttr(const CNodeAddress&, const CAttrQuery& query) {
    return Test(query);
}

bool CNumberNode::HasAttr(const CNodeAddress&, const CAttrQuery& query) {
    return Test(query);
}

// Only feature queries subtract; others are ignored. The feature is cleared in all three maps
// whichever one the query was aimed at, so a language feature query also changes later answers
// about the common features.
void CNumberNode::SubtractAttr(const CNodeAddress&, const CAttrQuery& query) {
    if (query.code != MTBase::kAttrQueryFeature &&
        !(query.code == MTBase::kAttrQueryPosFeature && query.partOfSpeech == kCardinal)) {
        return;
    }
    const int32_t feature = query.value.ToInt();
    posFeatures.ClearAttrFeaturesForPos(query.partOfSpeech, feature, language);
    languageFeatures.ClearAttrFeaturesForLanguage(feature, language);
    commonFeatures.ClearAttrFeatures(feature, language);
}

CVarDyn CNumberNode::GetAttrValue(const CNodeAddress& address, int32_t attr) {
    // Any side but 1, including values other than 0, means the source table; SetAttrValue follows
    // the same rule, so both reach the same value.
    return (address.side == 1 ? targetAttrs : sourceAttrs).GetValue(static_cast<uint32_t>(attr));
}

void CNumberNode::SetAttrValue(const CNodeAddress& address, int32_t attr, const CVarDyn& value) {
    (address.side == 1 ? targetAttrs : sourceAttrs).SetValue(static_cast<uint32_t>(attr), value);
}

bool CNumberNode::AgreesWith(const CTreeNode& other, int32_t flag, int32_t attr) {
    // The two numbers change places here: AgreesWithNode takes the attribute before the flag.
    return AgreesWithNode(other, attr, flag);
}

// Tries the two features of the chosen map in turn and agrees on the first one that both nodes
// have. A number with neither feature agrees with nothing, and the other node is then not even
// asked.
bool CNumberNode::AgreesWithNode(const CTreeNode& other, int32_t attr, int32_t flag) {
    CNodeAddress primary;
    primary.part = MTBase::kNodeAddressPrimary;
    // Any other flag is taken as a part of speech that narrows the question to that reading of the
    // other node's primary: flag 1 asks for the noun, 64 for whatever is there.
    if (flag != kAnyPosFlag && flag != kCommonFeaturesCode) {
        primary.translationIndex = MTBase::kNodeAddressByName;
        primary.nameIndex = static_cast<uint8_t>(flag);
    }
    CAttrQuery query;
    query.code = MTBase::kAttrQueryFeature;
    query.partOfSpeech = kLanguageFeatures;
    const bool common = attr == kCommonFeaturesCode;
    const MTBase::CInflectionMap& own = common ? commonFeatures : languageFeatures;
    const int32_t features[2] = {common ? kCommonFirst : kSingular,
                                 common ? kCommonSecond : kPlural};
    for (const int32_t feature : features) {
        // The number's own map is tested first, so the other node is asked only about features the
        // number really has.
        if (!own.MatchesAttrForLanguage(feature, language)) continue;
        query.value = CVarDyn::ConstructInt(feature);
        if (other.HasAttr(primary, query)) return true;
    }
    return false;
}

CStrDyn CNumberNode::GetDebugText(int32_t) {
    CStrDyn debug("Number(\"");
    debug.Append(text);
    debug.Append("\")");
    return debug;
}
