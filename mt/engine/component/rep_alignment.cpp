// Translation with word alignment: each sentence translated as plain text
// translation does it, then the server's alignment record of the sentence
// read and its word links turned into character ranges of the source text
// and of the translation.
//
// A link gives one element {target start, target length, source start,
// source length} when it has both word indexes; a word its side's table
// lacks leaves that side at -1. Positions count from the start of the text
// passed in and of the translation handed back: the leading blanks of a
// sentence, and the sentences and translations before it, are added.
//
// The C forms write the elements as three parallel int arrays, element k
// at ints 2k and 2k + 1: the source ranges, the target ranges, and the
// links, whose ints 2k (target) and 2k + 1 (source) hold 2k when that side
// of the element has a length above 0, else -1 (its range ints are then
// left as they were).
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "mt/engine/component/api_buffers.h"
#include "mt/engine/component/entries/entry_text.h"
#include "mt/engine/component/vantrel_component_rep.h"
#include "mt/engine/core/alignment_record.h"
#include "mt/engine/server/vantrel_server.h"
#include "mt/libraries/objectstate/str_dyn.h"

namespace Vantrel {

using MTApi2::kResultBufferTooSmall;
using MTApi2::kResultEmptyText;
using MTApi2::kResultException;
using MTApi2::kResultNoActivePair;
using MTApi2::kResultNullArgument;
using MTApi2::kResultOk;
using MTBase::CTLockGuard;

struct CVantrelComponentRep::AlignmentBuffers {
    char16_t* out;
    uint32_t* length;
    int* sourceRanges;
    uint32_t* sourceCount;
    int* targetRanges;
    uint32_t* targetCount;
    int* links;
    uint32_t* linkCount;
};

namespace {

// An array of `needed` ints fits: *count = needed, true. Otherwise its
// first int cleared (when it holds one), *count = needed, false.
bool FitArray(int* array, uint32_t* count, uint32_t needed) {
    const bool fits = *count >= needed;
    if (!fits && *count >= 1) array[0] = 0;
    *count = needed;
    return fits;
}

// Writes one side of element k: its range and its link, or -1 for a side
// without length.
void WriteSide(int* ranges, int* links, uint32_t k, int32_t start, int32_t length) {
    const uint32_t at = 2 * k;
    if (length <= 0) {
        *links = -1;
        return;
    }
    ranges[at] = start;
    ranges[at + 1] = length;
    *links = static_cast<int>(at);
}

}  // namespace

int CVantrelComponentRep::TranslateWithAlignment3(const std::u16string& text, std::u16string& out,
                                                  std::vector<WordAlignment>& alignment) {
    const CTLockGuard guard(&EngineLock());
    try {
        alignment.clear();
        return Answer(
            TranslateSentences(text, [&](int32_t start, const std::u16string& sentence) -> int {
                std::u16string translation;
                std::vector<WordAlignment> words;
                const int code = TranslateSegmentWithAlignment3(sentence, translation, words);
                if (code != kResultOk) return code;
                const auto shift = static_cast<int32_t>(out.size());
                for (WordAlignment& word : words) {
                    if (word.sourceStart != -1) word.sourceStart += start;
                    if (word.targetStart != -1) word.targetStart += shift;
                    alignment.push_back(word);
                }
                out += translation;
                return kResultOk;
            }));
    } catch (...) {
        return Answer(kResultException);
    }
}

int CVantrelComponentRep::TranslateSegmentWithAlignment3(const std::u16string& segment,
                                                         std::u16string& out,
                                                         std::vector<WordAlignment>& alignment) {
    const CTLockGuard guard(&EngineLock());
    try {
        alignment.clear();
        int32_t leading = -1;
        std::vector<KeptLineBreak> breaks;
        const int code = TranslateTrimmed(segment, out, &leading, &breaks);
        if (code != kResultOk || leading < 0) return Answer(code);
        MTBase::CAlignmentRecord record;
        Server().GetSessionAlignment(m_session, &record);
        const MTBase::CArrayDyn<MTBase::CAlignmentRange> ranges =
            record.GetCharacterRanges(leading);
        if (ranges.state != MTBase::kObjectStateSound) return Answer(kResultException);
        for (uint32_t i = 0; i < ranges.GetSize(); ++i) {
            const MTBase::CAlignmentRange& range = ranges.GetAt(i);
            int32_t target = -1;
            int32_t targetLength = range.targetLength;
            if (range.targetStart != -1) {
                const auto from = static_cast<size_t>(range.targetStart);
                const size_t start = ShiftedByLineBreaks(from, breaks);
                const size_t end = ShiftedByLineBreaks(
                    from + static_cast<size_t>(std::max(range.targetLength, 0)), breaks);
                targetLength = static_cast<int32_t>(end - start);
                target = static_cast<int32_t>(start) + leading;
            }
            alignment.push_back({target, targetLength, range.sourceStart, range.sourceLength});
        }
        return Answer(kResultOk);
    } catch (...) {
        return Answer(kResultException);
    }
}

int CVantrelComponentRep::AlignmentToBuffers(const char16_t* text, const AlignmentBuffers& b,
                                             AlignmentRun run, bool withText) {
    const CTLockGuard guard(&EngineLock());
    const struct {
        int* array;
        uint32_t* count;
    } arrays[] = {
        {b.targetRanges, b.targetCount}, {b.sourceRanges, b.sourceCount}, {b.links, b.linkCount}};
    bool missing = text == nullptr || b.out == nullptr || b.length == nullptr;
    for (const auto& array : arrays)
        missing = missing || array.array == nullptr || array.count == nullptr;
    if (missing) {
        if (b.length != nullptr) *b.length = 0;
        for (const auto& array : arrays) {
            if (array.count != nullptr) *array.count = 0;
        }
        return Answer(kResultNullArgument);
    }
    if (text[0] == 0) {
        // Only a buffer that holds one element gets one.
        if (*b.length >= 1) {
            b.out[0] = 0;
            *b.length = 1;
        }
        for (const auto& array : arrays) {
            if (*array.count >= 1) {
                array.array[0] = 0;
                *array.count = 1;
            }
        }
        return Answer(kResultEmptyText);
    }
    try {
        std::u16string translation;
        std::vector<WordAlignment> alignment;
        const int code = (this->*run)(std::u16string(text), translation, alignment);
        if (code != kResultOk) return Answer(code);
        if (withText) {
            const int written = WriteTextOut(translation, b.out, b.length);
            if (written != kResultOk) return Answer(written);
        } else {
            if (*b.length >= 1) b.out[0] = 0;
            *b.length = static_cast<uint32_t>(translation.size()) + 1;
        }
        const auto needed = static_cast<uint32_t>(alignment.size() * 2);
        for (const auto& array : arrays) {
            if (!FitArray(array.array, array.count, needed)) return Answer(kResultBufferTooSmall);
        }
        for (uint32_t k = 0; k < alignment.size(); ++k) {
            const WordAlignment& word = alignment[k];
            WriteSide(b.targetRanges, &b.links[2 * k], k, word.targetStart, word.targetLength);
            WriteSide(b.sourceRanges, &b.links[2 * k + 1], k, word.sourceStart, word.sourceLength);
        }
        return Answer(kResultOk);
    } catch (...) {
        return Answer(kResultException);
    }
}

int CVantrelComponentRep::TranslateWithAlignment(const char16_t* text, char16_t* out,
                                                 uint32_t* length, int* sourceRanges,
                                                 uint32_t* sourceCount, int* targetRanges,
                                                 uint32_t* targetCount, int* links,
                                                 uint32_t* linkCount) {
    return AlignmentToBuffers(
        text, {out, length, sourceRanges, sourceCount, targetRanges, targetCount, links, linkCount},
        &CVantrelComponentRep::TranslateWithAlignment3, true);
}

int CVantrelComponentRep::TranslateWithAlignmentEx(const char16_t* text, char16_t* out,
                                                   uint32_t* length, int* sourceRanges,
                                                   uint32_t* sourceCount, int* targetRanges,
                                                   uint32_t* targetCount, int* links,
                                                   uint32_t* linkCount) {
    return AlignmentToBuffers(
        text, {out, length, sourceRanges, sourceCount, targetRanges, targetCount, links, linkCount},
        &CVantrelComponentRep::TranslateWithAlignment3, false);
}

int CVantrelComponentRep::TranslateSegmentWithAlignment(const char16_t* text, char16_t* out,
                                                        uint32_t* length, int* sourceRanges,
                                                        uint32_t* sourceCount, int* targetRanges,
                                                        uint32_t* targetCount, int* links,
                                                        uint32_t* linkCount) {
    return AlignmentToBuffers(
        text, {out, length, sourceRanges, sourceCount, targetRanges, targetCount, links, linkCount},
        &CVantrelComponentRep::TranslateSegmentWithAlignment3, true);
}

int CVantrelComponentRep::BuildAlignmentRecords(const char16_t* text, char16_t* out,
                                                uint32_t* length) {
    const CTLockGuard guard(&EngineLock());
    if (text == nullptr || out == nullptr || length == nullptr) {
        if (length != nullptr) *length = 0;
        return Answer(kResultNullArgument);
    }
    try {
        const MTBase::CStrDyn narrow = WStringToStrDyn(text);
        if (!HasActivePair()) return Answer(kResultNoActivePair);
        MTBase::CArrayDyn<MTBase::CStrDyn> records;
        m_server->BuildAlignmentRecords(m_session, narrow, &records);
        std::vector<std::u16string> texts;
        for (uint32_t i = 0; i < records.GetSize(); ++i) {
            texts.push_back(StrDynToWString(records.GetAt(i)));
        }
        return Answer(WriteListOut(texts, out, length));
    } catch (...) {
        return Answer(kResultException);
    }
}

}  // namespace Vantrel
