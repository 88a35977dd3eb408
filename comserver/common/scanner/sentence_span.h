// The position of one sentence in a text, in UTF-16 code units: the gap
// before it, its start and length, and the gap after it.
#pragma once

#include <cstdint>

namespace comserver {

struct SentenceSpan {
    int32_t OrigStartWS = 0;
    int32_t Start = 0;
    int32_t Length = 0;
    int32_t OrigEndWS = 0;
};

}  // namespace comserver
