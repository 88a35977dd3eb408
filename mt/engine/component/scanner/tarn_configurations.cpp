/*
 * Turns the bytes of the configuration file into lookup tables keyed by configuration name. The
 * file loader opens the stream and passes it to the stream loader, which widens the bytes, parses
 * them into one bundle and walks its members. A member enters the tables only after its weights
 * and feature numbers pass the check, so each name in the list has an entry in all four maps.
 */
#include "mt/engine/component/scanner/tarn_configurations.h"

#include <new>
#include <string>

#include "mt/engine/component/scanner/configuration_keys.h"
#include "mt/libraries/mtbase/filespace/file_space_registry.h"
#include "mt/libraries/mtbase/generic/generic_text_reader.h"
#include "mt/libraries/mtbase/log_manager.h"
#include "mt/libraries/mtbase/mt_exception.h"

namespace MTTarn {

using namespace MTBase;

namespace {

// Each byte widened as Latin-1.
CUniStr WidenLatin1(const CStr& bytes) {
    std::u16string units(static_cast<size_t>(bytes.GetLength()), u'\0');
    const char* text = bytes.GetText();
    // The cast keeps bytes above 0x7F positive where char is signed: 0x92 becomes U+0092, not
    // U+FF92.
    for (size_t i = 0; i < units.size(); ++i) units[i] = static_cast<unsigned char>(text[i]);
    return CUniStr(units.data(), static_cast<int32_t>(units.size()), true);
}

// True when the model can evaluate the configuration: every feature number
// names a feature and there is one weight per feature plus the correction
// weight.
bool IsUsable(const CFeaturesRep& features, const std::vector<double>& weights) {
    for (int32_t number : features.GetFeatureNumbers()) {
        if (number < 1 || number > kTarnFeatureCount) return false;
    }
    // The extra one is the correction weight, so two features need three weights, and an empty
    // configuration fails with 0 against 1.
    return weights.size() == features.GetFeatureNumbers().size() + 1;
}

}  // namespace

CTarnConfigurations LoadTarnConfigurations(CXFile& stream) {
    CTarnConfigurations tables;
    const CGeneric file = MTGenericParse(WidenLatin1(stream.ReadAllText()));
    tables.bundle = file.AsBundle();
    for (auto it = tables.bundle.Begin(); it != tables.bundle.End(); ++it) {
        const CSymbol& name = it.GetName();
        const CAssociationBundle configuration = it.GetValue().AsBundle();
        auto* features = new (std::nothrow) CFeaturesRep(configuration);
        if (features == nullptr) throw CMemoryError();
        CBodyHandle<CFeaturesRep> featureSet(features);
        std::vector<double> weights = ReadNumberListKey(configuration, u"weights");
        // This check comes before the first table write, so a refused configuration leaves no
        // partial entry behind.
        if (!IsUsable(*features, weights)) {
            CLogManager::Global().LogW(
                1, u"tarn.cfg: configuration %s refused: its weights do not match its features\n",
                name.GetName().GetText());
            continue;
        }
        CUniStr potential = ReadStringKey(configuration, u"potential_chars");
        potential.AppendChar(u'\t');
        tables.names.push_back(name);
        tables.featureSets.emplace(name, std::move(featureSet));
        tables.divisors.emplace(name, ReadNumberKey(configuration, u"normal"));
        tables.potentialChars.emplace(name, potential);
        tables.weights.emplace(name, std::move(weights));
    }
    // Past this check the list has at least one name, so a caller may take the first one without
    // testing.
    if (tables.names.empty()) {
        throw CMTSimpleException(kMTErrorSyntax,
                                 u"tarn.cfg holds no usable sentence-scanner configuration", "tarn",
                                 __LINE__);
    }
    return tables;
}

CTarnConfigurations LoadTarnConfigurationFile() {
    CXFile stream =
        CXFileSpaceRegistry::Global().Open(0, CStr(kTarnConfigurationFile), false, 0, true, 0);
    return LoadTarnConfigurations(stream);
}

}  // namespace MTTarn
