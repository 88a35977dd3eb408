/*
 * Checks the buffer writers and readers against fixed small results. Each output kind is wrapped
 * in a function of the same shape, which fills a buffer with a marker value, runs one writer at a
 * given capacity and returns the code, the reported size and the buffer. One table-driven test
 * then puts all the kinds through the same capacities, and marker values still in place show what
 * was not written. The other tests cover empty results, the model list code, refused arguments and
 * the input readers.
 */
#include "mt/engine/component/api_buffers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Vantrel {
namespace {

using MTApi3::TextRange;

// One output kind: writes a fixed result into a buffer of `capacity`
// elements (the buffer is pre-filled with 0x7777) and answers the code,
// the length or count afterwards and the buffer as UTF-16 units.
struct Written {
    int code;
    uint32_t size;
    std::u16string buffer;
};
using Writer = std::function<Written(uint32_t capacity)>;

// None of the fixed results contains this value, so finding it means the unit was not written. It
// fits in 16 bits and so survives the narrowing in ArrayOut and RangesOut.
constexpr char16_t kUntouched = 0x7777;

Written TextOut(uint32_t capacity) {
    std::u16string buffer(capacity + 1, kUntouched);  // one guard unit past the end
    uint32_t length = capacity;
    const int code = WriteTextOut(u"abc", buffer.data(), &length);
    return {code, length, buffer};
}

Written ListOut(uint32_t capacity) {
    std::u16string buffer(capacity + 1, kUntouched);
    uint32_t length = capacity;
    // The default too-small code is used here, which is the one that makes WriteListOut clear the
    // first unit.
    const int code = WriteListOut({u"ab", u"c"}, buffer.data(), &length);
    return {code, length, buffer};
}

Written ArrayOut(uint32_t capacity) {
    std::vector<uint32_t> buffer(capacity + 1, kUntouched);
    uint32_t count = capacity;
    const int code = WriteArrayOut(std::vector<uint32_t>{5, 6, 7}, buffer.data(), &count);
    // Elements are narrowed to UTF-16 units so that one comparison serves every kind; the small
    // values used lose nothing.
    return {code, count, std::u16string(buffer.begin(), buffer.end())};
}

// A capacity of 3 allocates 3 / 2 + 1 = 2 ranges, which is 4 units, and a capacity of 4 allocates
// 3 ranges, which is 6 units. Cutting to capacity + 1 units leaves one guard unit, as in the other
// kinds.
Written RangesOut(uint32_t capacity) {
    // Capacity in ints; the buffer holds whole ranges.
    std::vector<TextRange> buffer(capacity / 2 + 1, TextRange{kUntouched, kUntouched});
    uint32_t count = capacity;
    const int code = WriteRangesOut({{0, 2}, {3, 4}}, buffer.data(), &count);
    std::u16string units;
    for (const TextRange& r : buffer) {
        units += static_cast<char16_t>(r.start);
        units += static_cast<char16_t>(r.length);
    }
    return {code, count, units.substr(0, capacity + 1)};
}

struct KindCase {
    const char* kind;
    Writer write;
    uint32_t needed;         // the size the rule asks for
    std::u16string written;  // the buffer after a capacity of `needed`
};

// Every output kind with capacities needed - 1, needed, needed + 1 and 0.
TEST(ApiBuffersTest, EachOutputKindFitsOrAsksForWhatItNeeds) {
    const std::u16string u = std::u16string(1, kUntouched);
    // The explicit lengths keep the NULs inside the expected text; built from the pointer alone,
    // the string would stop at the first one.
    const std::vector<KindCase> cases = {
        {"text", TextOut, 4, std::u16string(u"abc\0", 4)},
        {"list", ListOut, 7, std::u16string(u"ab\0\0c\0\0", 7)},
        {"array", ArrayOut, 3, std::u16string(u"\x05\x06\x07")},
        {"ranges", RangesOut, 4, std::u16string(u"\x00\x02\x03\x04", 4)},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.kind);
        // One below the need is 3, 6, 2 and 3 for the four kinds, so there is always a first
        // element to clear.
        const Written small = c.write(c.needed - 1);
        EXPECT_EQ(MTApi2::kResultBufferTooSmall, small.code);
        EXPECT_EQ(c.needed, small.size);
        EXPECT_EQ(0, small.buffer[0]) << "the first element is cleared";

        // The larger capacity shows that the reported size is the need and not the capacity. The
        // unit at index needed is the guard in the exact case and spare room in the other.
        for (uint32_t capacity : {c.needed, c.needed + 1}) {
            const Written fits = c.write(capacity);
            EXPECT_EQ(MTApi2::kResultOk, fits.code);
            EXPECT_EQ(c.needed, fits.size);
            EXPECT_EQ(c.written, fits.buffer.substr(0, c.needed));
            EXPECT_EQ(kUntouched, fits.buffer[c.needed]) << "nothing past the result";
        }

        // The buffer still holds its guard unit, so the pointer is not NULL and the size check,
        // not the NULL check, gives the answer.
        const Written none = c.write(0);
        EXPECT_EQ(MTApi2::kResultBufferTooSmall, none.code);
        EXPECT_EQ(c.needed, none.size);
        EXPECT_EQ(u, none.buffer.substr(0, 1)) << "a capacity of 0 writes nothing";
    }
}

TEST(ApiBuffersTest, EmptyResultsAndTheModelListRule) {
    // An empty list needs 0 characters, so a capacity of 0 already fits and the call succeeds.
    uint32_t length = 0;
    char16_t out[4] = {kUntouched, kUntouched, kUntouched, kUntouched};
    EXPECT_EQ(MTApi2::kResultOk, WriteListOut({}, out, &length));
    EXPECT_EQ(0u, length);
    EXPECT_EQ(kUntouched, out[0]) << "an empty list writes nothing";

    // An empty text still needs room for its NUL, unlike the empty list above.
    length = 1;
    EXPECT_EQ(MTApi2::kResultOk, WriteTextOut(u"", out, &length));
    EXPECT_EQ(1u, length);
    EXPECT_EQ(0, out[0]);

    // The model lists answer 14 and leave the buffer alone.
    out[0] = kUntouched;
    // "A" and "BC" need 3 + 4 = 7 characters, so 6 is one short.
    length = 6;
    EXPECT_EQ(MTApi2::kResultModelBufferTooSmall,
              WriteListOut({u"A", u"BC"}, out, &length, MTApi2::kResultModelBufferTooSmall));
    EXPECT_EQ(7u, length);
    EXPECT_EQ(kUntouched, out[0]);
}

TEST(ApiBuffersTest, NullPointersAndNegativeCountsAreRefused) {
    // Starting from 9 makes the later 0 proof that the writer reset the length.
    uint32_t length = 9;
    char16_t out[2];
    uint32_t ids[2];
    EXPECT_EQ(116, WriteTextOut(u"a", nullptr, &length));
    EXPECT_EQ(0u, length);
    EXPECT_EQ(116, WriteTextOut(u"a", out, nullptr));
    length = 9;
    EXPECT_EQ(18,
              WriteArrayOut(std::vector<uint32_t>{1}, nullptr, &length, MTApi2::kResultNullArray));
    EXPECT_EQ(0u, length);
    EXPECT_EQ(116, WriteListOut({u"a"}, nullptr, &length));
    // The NULL check comes before the size is worked out, so even an empty result is refused.
    EXPECT_EQ(116, WriteRangesOut({}, nullptr, &length));
    EXPECT_EQ(116, WriteCountOut(3, nullptr));

    std::vector<uint32_t> items;
    // The pointer is valid here, so the negative count alone causes the refusal, and the unset ids
    // are not read.
    EXPECT_EQ(116, ReadArrayIn(ids, -1, &items));
    EXPECT_EQ(116, ReadArrayIn(nullptr, 2, &items));
    EXPECT_EQ(0, ReadArrayIn(nullptr, 0, &items));
    EXPECT_TRUE(items.empty());
    std::vector<std::u16string> texts;
    EXPECT_EQ(116, ReadListIn(nullptr, &texts));
}

TEST(ApiBuffersTest, InputListsAndCounts) {
    std::vector<std::u16string> texts;
    // The reader steps 3 units past "ab", then 2 past "c", and stops at the second NUL before it
    // reaches the rest.
    EXPECT_EQ(0, ReadListIn(u"ab\0c\0\0ignored", &texts));
    EXPECT_EQ((std::vector<std::u16string>{u"ab", u"c"}), texts);
    // ReadListIn appends, so without this the old texts would still be there for the next check.
    texts.clear();
    EXPECT_EQ(0, ReadListIn(u"", &texts));
    EXPECT_TRUE(texts.empty());

    const uint32_t ids[] = {4, 5};
    std::vector<uint32_t> items;
    EXPECT_EQ(0, ReadArrayIn(ids, 2, &items));
    EXPECT_EQ((std::vector<uint32_t>{4, 5}), items);

    // A start value other than the result shows that the count was really stored.
    int count = -1;
    EXPECT_EQ(0, WriteCountOut(3, &count));
    EXPECT_EQ(3, count);
    EXPECT_EQ(u"", ReadTextIn(nullptr));
}

}  // namespace
}  // namespace Vantrel
