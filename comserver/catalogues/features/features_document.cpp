/*
 * Assembles the Features reply by filling one FeatureSet and letting it write itself as XML. The
 * Add functions of features_options supply the groups and dictionary lists; this code decides
 * which of them run, from the capability flags. They share the thread's message language, which
 * has to be set before the first label is looked up.
 */
#include "comserver/catalogues/features/features_document.h"

#include "comserver/catalogues/features/feature_records.h"
#include "comserver/catalogues/features/features_elements.h"
#include "comserver/catalogues/features/features_options.h"
#include "comserver/common/exceptions/message_language.h"

namespace comserver {
namespace {

// Levels of the services the engine offers: alternate words "S" and
// dictionary browsing with editing "E".
constexpr int32_t kAlternateWordLevel = 1;
constexpr int32_t kBrowsingLevel = 2;
constexpr std::u16string_view kMaximumDictionaries = u"50";

}  // namespace

std::u16string BuildFeaturesXml(const TranslationOptions& options, const CapabilityFlags& flags,
                                const std::string& base) {
    // Must live until the return: the label lookups read the language from the thread, not from an
    // argument.
    const ScopedMessageLanguage language(LanguageCodeToKind(options.UILanguage()));

    FeatureSet features(kVendorCode_Harlan, kAlternateWordLevel, kBrowsingLevel);
    // With userDictionaries off and creatingUserDictionaries on, this is false, so creating and
    // deleting are both written as 0.
    const bool creating = flags.userDictionaries && flags.creatingUserDictionaries;
    features.supportCreatingUDs = creating;
    features.supportDeletingUDs = creating;
    AddInputGroup(features);
    AddOutputGroup(features, options.SourceLanguage(), options.TargetLanguage());
    features.topLevelFeatures.emplace(kFeatures_MaximumDictionaries, kMaximumDictionaries);
    features.topLevelFeatures.emplace(kFeatures_MaximumUserDictionaries, kMaximumDictionaries);
    if (flags.technicalDictionaries) AddTechnicalDictionaries(features, options, base);
    if (flags.userDictionaries) AddUserDictionaries(features, options, base);
    return features.ToXml();
}

std::u16string BuildFeaturesXml(const TranslationOptions& options) {
    CapabilityFlags flags;
    flags.userDictionaries = SupportsUserDictionaries();
    flags.creatingUserDictionaries = SupportsCreatingUserDictionaries();
    flags.technicalDictionaries = SupportsTechnicalDictionaries();
    return BuildFeaturesXml(options, flags, std::string());
}

}  // namespace comserver
