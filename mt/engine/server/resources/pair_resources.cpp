/*
 * Holds the fixed table of language pairs and hands it out by index, so callers can walk it from 0
 * up to the count. An index outside the table gives a pair of 999 codes instead of failing.
 */
#include "mt/engine/server/resources/pair_resources.h"

#include <array>

namespace {

constexpr int32_t kEnglish = 1000;
constexpr int32_t kSpanish = 1001;
constexpr int32_t kGerman = 1002;
constexpr int32_t kFrench = 1003;
constexpr int32_t kItalian = 1004;
constexpr int32_t kPortuguese = 1005;

// Each pair stands here once, in one order. The first language becomes languageA of the record
// loaded from it, so swapping an entry swaps its AB and BA sides.
constexpr std::array<std::pair<int32_t, int32_t>, 15> kBuiltinPairs{{
    {kEnglish, kSpanish},
    {kEnglish, kFrench},
    {kEnglish, kItalian},
    {kEnglish, kGerman},
    {kEnglish, kPortuguese},
    {kItalian, kSpanish},
    {kItalian, kFrench},
    {kItalian, kGerman},
    {kItalian, kPortuguese},
    {kGerman, kSpanish},
    {kGerman, kFrench},
    {kGerman, kPortuguese},
    {kFrench, kSpanish},
    {kFrench, kPortuguese},
    {kSpanish, kPortuguese},
}};

}  // namespace

int32_t GetBuiltinPairCount() {
    return static_cast<int32_t>(kBuiltinPairs.size());
}

std::pair<int32_t, int32_t> GetBuiltinPair(int32_t i) {
    // Tested before the cast, which would turn -1 into a huge index.
    if (i < 0 || i >= GetBuiltinPairCount()) return {999, 999};
    return kBuiltinPairs[static_cast<size_t>(i)];
}
