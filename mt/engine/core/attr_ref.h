// CAttrRef: the rules' reference to what an attribute test or change
// concerns: a side of a translation pair, a part of a compound and the
// alternatives of a translation slot. The rule interpreter builds it; the
// dictionary layer reads the four fields below. A default reference (every
// field zero) names the source word, the last part of a compound (the first
// for the part rules that read 0 so) and all alternatives.
#pragma once

#include <cstdint>

namespace MTBase {

// Values of CAttrRef::partSelector besides n > 0 (part n, 1-based).
inline constexpr int32_t kPartFirst = -1;
inline constexpr int32_t kPartLast = -2;

// Values of CAttrRef::alternativeSelector besides n > 0 (alternative n,
// 1-based).
inline constexpr int32_t kAlternativesAll = 0;
inline constexpr int32_t kAlternativeFirst = -1;
inline constexpr int32_t kAlternativeLast = -2;
inline constexpr int32_t kAlternativesOfPos = -3;

struct CAttrRef {
    int32_t side = 0;                 // 0 the source word, otherwise the target
    int32_t partSelector = 0;         // kPartFirst, 0 / kPartLast, or n
    int32_t alternativeSelector = 0;  // kAlternatives..., or n
    uint8_t partOfSpeech = 0;         // for kAlternativesOfPos
};

}  // namespace MTBase
