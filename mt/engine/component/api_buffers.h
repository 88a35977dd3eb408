// The C-form buffer rules of the engine interfaces (see
// platform/engine_api/translator.h for the caller's side).
//
// Each writer answers the result code of the rule and never writes outside
// the capacity it is given: a terminator or a cleared first element only
// when the capacity is at least 1. A NULL buffer or length answers `nullCode`
// (116, or 18 in the families that use 18) and changes nothing else; the
// length or count is set to 0 when only the buffer is NULL.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine_api/result_codes.h"
#include "platform/engine_api/value_types.h"

namespace Vantrel {

// The text of a NUL-terminated input; empty for NULL.
std::u16string ReadTextIn(const char16_t* text);

// Text out: *length is the capacity, the NUL included. Fits: text and NUL
// written, *length = size + 1, 0. Otherwise out[0] = 0, *length = size + 1,
// 109.
int WriteTextOut(const std::u16string& text, char16_t* out, uint32_t* length,
                 int nullCode = MTApi2::kResultNullArgument);

// Array out: *count is the capacity in elements. Fits: the items written,
// *count = their number, 0. Otherwise items[0] = 0, *count = the number
// needed, 109.
int WriteArrayOut(const std::vector<uint32_t>& items, uint32_t* out, uint32_t* count,
                  int nullCode = MTApi2::kResultNullArgument);
int WriteArrayOut(const std::vector<int32_t>& items, int32_t* out, uint32_t* count,
                  int nullCode = MTApi2::kResultNullArgument);
// Ranges are counted in ints, two per range.
int WriteRangesOut(const std::vector<MTApi3::TextRange>& ranges, MTApi3::TextRange* out,
                   uint32_t* count);

// The characters a list out needs: each item and two NULs.
uint32_t ListLength(const std::vector<std::u16string>& items);
// List out: each item followed by two NULs. Fits (*length >= ListLength):
// written, *length = ListLength, 0; an empty list writes nothing. Otherwise
// out[0] = 0, *length = ListLength, `tooSmall` (109; the model lists use 14
// and leave the buffer alone).
int WriteListOut(const std::vector<std::u16string>& items, char16_t* out, uint32_t* length,
                 int tooSmall = MTApi2::kResultBufferTooSmall,
                 int nullCode = MTApi2::kResultNullArgument);

// List in: NUL-terminated texts ended by an empty one. 116 for NULL.
int ReadListIn(const char16_t* entries, std::vector<std::u16string>* items);

// Array in with a signed count: 116 for a negative count, or NULL with a
// count above 0.
int ReadArrayIn(const uint32_t* ids, int count, std::vector<uint32_t>* items);

// Count out: *count = value, 0; 116 for NULL.
int WriteCountOut(int value, int* count);

}  // namespace Vantrel
