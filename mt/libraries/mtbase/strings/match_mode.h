// Matching modes and comparison codes shared by the strings' comparison and
// search operations.
#pragma once

#include <cstdint>

namespace MTBase {

// Matching modes. Each folds both sides through one column of the character
// table before matching; a mode above 3 matches nothing.
constexpr int32_t kMTMatchExact = 0;
constexpr int32_t kMTMatchNoCase = 1;          // upper-case column
constexpr int32_t kMTMatchNoAccent = 2;        // accent-free column, case kept
constexpr int32_t kMTMatchNoCaseNoAccent = 3;  // upper accent-free column

// Results of the strings' Compare operations.
constexpr int32_t kMTCompareBadMode = 0;
constexpr int32_t kMTCompareLess = 1;
constexpr int32_t kMTCompareGreater = 2;
constexpr int32_t kMTCompareEqual = 3;

}  // namespace MTBase
