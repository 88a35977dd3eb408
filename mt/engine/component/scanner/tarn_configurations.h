// "tarn.cfg": the sentence scanner's configurations, one per language, read
// from the engine's data folder (root 0 of the file-space registry).
//
// The file is 8-bit text; each byte is widened as Latin-1 to one UTF-16
// unit (so the quotes 0x91-0x94 of Windows-1252 become U+0091-U+0094, as the
// engine's segmentation hands them to the scanner) and the text is parsed
// in the generic stream form (generic_text_reader.h). A zero byte ends it.
// The value is one bundle: each member is a configuration, its name (a
// symbol) the configuration name, its value a configuration bundle with the
// keys of features_rep.h and these:
//   "normal"           number: the divisor N of both class scores (0)
//   "potential_chars"  string: where a sentence may end; TAB is appended
//                      (empty, so TAB alone)
//   "weights"          list of numbers: one per feature number, in the same
//                      order, then the weight of the correction element
// Configurations are taken in the bundle's order (by first interning of
// their names); the first usable one is the initial current configuration.
//
// A configuration whose weight count is not its feature count + 1, or with
// a feature number outside 1 to 21, is refused: one error line naming it is
// logged, and it is in none of the tables (it stays in the bundle). A file
// whose value is not a bundle or that holds no usable configuration throws
// CMTSimpleException 10003 naming "tarn.cfg"; a missing file 11002 and a
// syntax error 10003, from the stream and generic layers.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "mt/engine/component/scanner/features_rep.h"
#include "mt/libraries/mtbase/generic/association_bundle.h"
#include "mt/libraries/mtbase/generic/symbol.h"
#include "mt/libraries/mtbase/ref_count.h"
#include "mt/libraries/mtbase/streams/xfile.h"
#include "mt/libraries/mtbase/strings/uni_str.h"

namespace MTTarn {

// The order of configuration names: by the entry index of the interned
// symbol, as CSymbolLess orders them, without its checks of the body's
// class (a CSymbol holds a symbol body or none; none comes first).
struct CConfigurationNameLess {
    bool operator()(const MTBase::CSymbol& a, const MTBase::CSymbol& b) const {
        return Index(a) < Index(b);
    }
    static int64_t Index(const MTBase::CSymbol& name) {
        const auto* rep = static_cast<const MTBase::CSymbolRep*>(name.GetRep());
        return rep != nullptr ? rep->GetIndex() : -1;
    }
};

template <class TValue>
using CConfigurationMap = std::map<MTBase::CSymbol, TValue, CConfigurationNameLess>;

// The parsed file and the tables built from it, keyed by configuration
// name. Never changed once loaded; a copy shares the bundle, the names and
// the feature sets.
struct CTarnConfigurations {
    MTBase::CAssociationBundle bundle;
    CConfigurationMap<MTBase::CBodyHandle<CFeaturesRep>> featureSets;
    CConfigurationMap<std::vector<double>> weights;
    CConfigurationMap<double> divisors;
    CConfigurationMap<MTBase::CUniStr> potentialChars;
    // The usable configuration names (symbols) in bundle order.
    std::vector<MTBase::CSymbol> names;
};

// The file's name in the data folder.
constexpr const char* kTarnConfigurationFile = "tarn.cfg";

// Opens "tarn.cfg" at root 0 read-only and loads it.
CTarnConfigurations LoadTarnConfigurationFile();
// Loads the rest of `stream` as the file.
CTarnConfigurations LoadTarnConfigurations(MTBase::CXFile& stream);

}  // namespace MTTarn
