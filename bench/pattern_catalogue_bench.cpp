// The inflection-pattern catalogues: a session's first lookup of a German
// noun pattern, which builds the noun catalogue (104 entries) from the
// sections read once per process, beside 1,000 keyed lookups of the built
// catalogue. Building should cost no more than 100 lookups (ratio <= 0.1).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/side_by_side.h"
#include "comserver/catalogues/pattern_catalogue.h"
#include "comserver/catalogues/pattern_source.h"

namespace {

using namespace comserver;

constexpr size_t kLookups = 1000;

struct FirstLookupSides {
    // Codes 0x01 to 0x78 in turn, a few of them without an entry.
    std::vector<std::u16string> codes = [] {
        std::vector<std::u16string> made;
        for (uint32_t k = 0; k < kLookups; ++k) made.push_back(FormatPatternCode(1 + k % 0x78));
        return made;
    }();
    PatternCatalogueSet built = [] {
        PatternCatalogueSet set(u"de");
        set.BuildNounCatalogue();
        return set;
    }();

    void FirstLookup(size_t k) {
        PatternCatalogueSet session(u"de");
        benchmark::DoNotOptimize(session.InflectionPatternCodeToName(u"Noun", codes[k % kLookups]));
    }
    void KeyedLookups(size_t) {
        const PatternCatalogue& nouns = built.Catalogue(0);
        for (const std::u16string& code : codes) benchmark::DoNotOptimize(nouns.Find(code));
    }
};

const bool registered = [] {
    bench::RegisterSide("PatternFirstLookupGermanNoun", &FirstLookupSides::FirstLookup);
    bench::RegisterSide("PatternKeyedLookups1000", &FirstLookupSides::KeyedLookups);
    bench::RegisterPair("PatternFirstLookupOverKeyedLookups1000", 20,
                        &FirstLookupSides::FirstLookup, &FirstLookupSides::KeyedLookups)
        ->Iterations(400);
    return true;
}();

}  // namespace
