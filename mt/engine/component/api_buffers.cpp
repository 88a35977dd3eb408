/*
 * Moves texts, numbers and lists between C++ containers and buffers the caller owns, each with a
 * length that is capacity on the way in and size on the way out. The writers that take a buffer
 * share one path: refuse NULL pointers, work out the size needed, then store that size either with
 * a too-small code or after copying the result. A caller can therefore ask with a capacity of 0
 * and call again with the size reported, though the buffer pointer must be non-NULL even then.
 * Nothing is kept between calls.
 */
#include "mt/engine/component/api_buffers.h"

#include <algorithm>

namespace Vantrel {

using MTApi2::kResultBufferTooSmall;
using MTApi2::kResultNullArgument;
using MTApi2::kResultOk;

namespace {

// Sets *size (when it can) and answers nullCode for a NULL buffer.
bool RefuseNull(const void* out, uint32_t* size, int nullCode, int* code) {
    // The size pointer is tested first because the next branch writes through it; with both NULL
    // only the code is set.
    if (size == nullptr) {
        *code = nullCode;
        return true;
    }
    if (out == nullptr) {
        *size = 0;
        *code = nullCode;
        return true;
    }
    return false;
}

template <class T>
int WriteElements(const std::vector<T>& items, T* out, uint32_t* count, int nullCode) {
    int code = kResultOk;
    if (RefuseNull(out, count, nullCode, &code)) return code;
    const uint32_t needed = static_cast<uint32_t>(items.size());
    if (*count < needed) {
        // The guard matters at capacity 0, where not even one element may be written. With three
        // items and a capacity of 2, out[0] becomes 0, out[1] stays as it was and *count becomes
        // 3.
        if (*count >= 1) out[0] = T{};
        *count = needed;
        return kResultBufferTooSmall;
    }
    std::copy(items.begin(), items.end(), out);
    *count = needed;
    return kResultOk;
}

}  // namespace

std::u16string ReadTextIn(const char16_t* text) {
    return text != nullptr ? std::u16string(text) : std::u16string();
}

int WriteTextOut(const std::u16string& text, char16_t* out, uint32_t* length, int nullCode) {
    int code = kResultOk;
    if (RefuseNull(out, length, nullCode, &code)) return code;
    // The NUL counts as part of the size, so "abc" needs 4 and a capacity of 3 is refused.
    const uint32_t needed = static_cast<uint32_t>(text.size()) + 1;
    if (*length < needed) {
        if (*length >= 1) out[0] = 0;
        *length = needed;
        return kResultBufferTooSmall;
    }
    std::copy(text.begin(), text.end(), out);
    out[text.size()] = 0;
    *length = needed;
    return kResultOk;
}

int WriteArrayOut(const std::vector<uint32_t>& items, uint32_t* out, uint32_t* count,
                  int nullCode) {
    return WriteElements(items, out, count, nullCode);
}

int WriteArrayOut(const std::vector<int32_t>& items, int32_t* out, uint32_t* count, int nullCode) {
    return WriteElements(items, out, count, nullCode);
}

int WriteRangesOut(const std::vector<MTApi3::TextRange>& ranges, MTApi3::TextRange* out,
                   uint32_t* count) {
    int code = kResultOk;
    if (RefuseNull(out, count, kResultNullArgument, &code)) return code;
    // Two ranges need 4, so a capacity of 3 is refused although one whole range would fit.
    const uint32_t needed = static_cast<uint32_t>(ranges.size()) * 2;
    if (*count < needed) {
        // One int cleared: a capacity of 1 holds half a range.
        if (*count >= 1) out[0].start = 0;
        *count = needed;
        return kResultBufferTooSmall;
    }
    std::copy(ranges.begin(), ranges.end(), out);
    *count = needed;
    return kResultOk;
}

uint32_t ListLength(const std::vector<std::u16string>& items) {
    uint32_t length = 0;
    // For "ab" and "c" this gives (2 + 2) + (1 + 2) = 7.
    for (const std::u16string& item : items) length += static_cast<uint32_t>(item.size()) + 2;
    return length;
}

int WriteListOut(const std::vector<std::u16string>& items, char16_t* out, uint32_t* length,
                 int tooSmall, int nullCode) {
    int code = kResultOk;
    if (RefuseNull(out, length, nullCode, &code)) return code;
    const uint32_t needed = ListLength(items);
    if (*length < needed) {
        // Clearing depends on the code passed in: with any other tooSmall value only the length
        // changes.
        if (tooSmall == kResultBufferTooSmall && *length >= 1) out[0] = 0;
        *length = needed;
        return tooSmall;
    }
    // The loop has no bounds test of its own; the check above on the total keeps the moving
    // pointer inside the capacity.
    for (const std::u16string& item : items) {
        out = std::copy(item.begin(), item.end(), out);
        *out++ = 0;
        *out++ = 0;
    }
    *length = needed;
    return kResultOk;
}

int ReadListIn(const char16_t* entries, std::vector<std::u16string>* items) {
    if (entries == nullptr) return kResultNullArgument;
    // Each step passes one text and its single NUL, and an empty text ends the list. WriteListOut
    // puts two NULs after each item, so its output read here would end after the first item. New
    // texts are appended to what items already holds.
    while (*entries != 0) {
        items->emplace_back(entries);
        entries += items->back().size() + 1;
    }
    return kResultOk;
}

int ReadArrayIn(const uint32_t* ids, int count, std::vector<uint32_t>* items) {
    // NULL with a count of 0 passes and leaves items empty, since assign replaces the earlier
    // contents.
    if (count < 0 || (ids == nullptr && count > 0)) return kResultNullArgument;
    items->assign(ids, ids + count);
    return kResultOk;
}

int WriteCountOut(int value, int* count) {
    if (count == nullptr) return kResultNullArgument;
    *count = value;
    return kResultOk;
}

}  // namespace Vantrel
