// Text translation, sentences, tokens and word alternatives in C form over
// the string-side operations.
#include <algorithm>
#include <string>
#include <vector>

#include "mt/engine/component/api_buffers.h"
#include "mt/engine/component/vantrel_component_rep.h"

namespace Vantrel {

using MTApi2::kResultException;
using MTApi2::kResultOk;
using MTBase::CTLockGuard;

namespace {

// Sentence ranges out: they fit only when the capacity exceeds their ints;
// otherwise the first int is cleared and *count = their ints + 1.
int WriteSentenceRangesOut(const std::vector<TextRange>& ranges, TextRange* out, uint32_t* count) {
    // The count is in ints, two to a range, so three ranges need 6.
    const uint32_t needed = static_cast<uint32_t>(ranges.size()) * 2;
    // A capacity equal to the need is refused as well: two ranges need 4, so a capacity of 4 fails
    // with *count = 5, while 5 succeeds and comes back as 4. With no ranges a capacity of 0 still
    // fails and asks for 1.
    if (*count <= needed) {
        // With a capacity of 0 there is no int to clear, so out is left alone.
        if (*count >= 1) out[0].start = 0;
        *count = needed + 1;
        return MTApi2::kResultBufferTooSmall;
    }
    std::copy(ranges.begin(), ranges.end(), out);
    *count = needed;
    return kResultOk;
}

// The refusal of a C form's input: 116 for a NULL text, buffer or length
// (the length, when there is one, set to 0); with `refuseEmpty` 108 for an
// empty text (length 0); else 0.
int RefusedTextIn(const char16_t* text, const void* out, uint32_t* length, bool refuseEmpty) {
    // The pointers are tested before text[0] is read below, and the contents of out are untouched
    // by either refusal.
    if (text == nullptr || out == nullptr || length == nullptr) {
        if (length != nullptr) *length = 0;
        return MTApi2::kResultNullArgument;
    }
    if (refuseEmpty && text[0] == 0) {
        *length = 0;
        return MTApi2::kResultEmptyText;
    }
    return kResultOk;
}

}  // namespace

// Common path of the C forms that give one text: `run` is the string-side operation and
// WriteTextOut applies the capacity rule. The lock is held from the argument check until the
// result has gone through Answer. TranslateWord3 takes the same lock again beneath TextToList, so
// it has to be one that its holding thread can re-enter.
int CVantrelComponentRep::TextToText(const char16_t* text, char16_t* out, uint32_t* length,
                                     int (CVantrelComponentRep::*run)(const std::u16string&,
                                                                      std::u16string&)) {
    const CTLockGuard guard(&EngineLock());
    // The test relies on kResultOk being 0: a nonzero refusal ends the call here.
    if (const int refused = RefusedTextIn(text, out, length, true)) return Answer(refused);
    try {
        std::u16string result;
        // The copy stops at the first NUL and may throw, which is why it is made inside the try.
        const int code = (this->*run)(std::u16string(text), result);
        // When the operation fails, out and *length keep what the caller passed; TextToList clears
        // them instead.
        if (code != kResultOk) return Answer(code);
        return Answer(WriteTextOut(result, out, length));
    } catch (...) {
        return Answer(kResultException);
    }
}

int CVantrelComponentRep::Translate(const char16_t* text, char16_t* out, uint32_t* length) {
    return TextToText(text, out, length, &CVantrelComponentRep::Translate3);
}

int CVantrelComponentRep::TranslateSegment(const char16_t* text, char16_t* out, uint32_t* length) {
    return TextToText(text, out, length, &CVantrelComponentRep::TranslateSegment3);
}

// Same sequence as TextToText, with `write` as a second parameter because the two range forms
// differ in their capacity rule. *count is a capacity in ints on entry, so an array of 4 ranges is
// passed as 8.
int CVantrelComponentRep::TextToRanges(const char16_t* text, TextRange* ranges, uint32_t* count,
                                       int (CVantrelComponentRep::*run)(const std::u16string&,
                                                                        std::vector<TextRange>&),
                                       int (*write)(const std::vector<TextRange>&, TextRange*,
                                                    uint32_t*)) {
    const CTLockGuard guard(&EngineLock());
    if (const int refused = RefusedTextIn(text, ranges, count, true)) return Answer(refused);
    try {
        std::vector<TextRange> found;
        const int code = (this->*run)(std::u16string(text), found);
        if (code != kResultOk) return Answer(code);
        return Answer(write(found, ranges, count));
    } catch (...) {
        return Answer(kResultException);
    }
}

// Sentences use the writer that wants one int more than the ranges fill; tokens go through
// WriteRangesOut.
int CVantrelComponentRep::SegmentText(const char16_t* text, TextRange* ranges, uint32_t* count) {
    return TextToRanges(text, ranges, count, &CVantrelComponentRep::SegmentText3,
                        &WriteSentenceRangesOut);
}

int CVantrelComponentRep::GetTokenRanges(const char16_t* text, TextRange* ranges, uint32_t* count) {
    return TextToRanges(text, ranges, count, &CVantrelComponentRep::GetTokenRanges3,
                        &WriteRangesOut);
}

// The list counterpart of TextToText. `run` also judges an empty text here, so its own result code
// is the one returned.
int CVantrelComponentRep::TextToList(
    const char16_t* text, char16_t* out, uint32_t* length,
    int (CVantrelComponentRep::*run)(const std::u16string&, std::vector<std::u16string>&)) {
    const CTLockGuard guard(&EngineLock());
    // An empty text is let through so that the failure branch below clears out for it too; a
    // refusal at this point would set only the length.
    if (const int refused = RefusedTextIn(text, out, length, false)) return Answer(refused);
    try {
        std::vector<std::u16string> items;
        const int code = (this->*run)(std::u16string(text), items);
        if (code != kResultOk) {
            // *length still holds the caller's capacity here, so it must be tested before it is
            // set to 0.
            if (*length >= 1) out[0] = 0;
            *length = 0;
            return Answer(code);
        }
        return Answer(WriteListOut(items, out, length));
    } catch (...) {
        return Answer(kResultException);
    }
}

int CVantrelComponentRep::GetTextTokens(const char16_t* text, char16_t* out, uint32_t* length) {
    return TextToList(text, out, length, &CVantrelComponentRep::GetTextTokens3);
}

int CVantrelComponentRep::TranslateWord(const char16_t* entry, char16_t* out, uint32_t* length) {
    return TextToList(entry, out, length, &CVantrelComponentRep::TranslateWord3);
}

}  // namespace Vantrel
