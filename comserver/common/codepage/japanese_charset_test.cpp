/*
 * Checks Japanese text on its way from encoding detection to Shift-JIS and UTF-16. Short byte
 * strings go to the detector and to the two convertors on their own, and then through the mapper,
 * whose output must not depend on how its input was cut. The cell conversion beneath them is
 * compared with iconv over the whole 94 by 94 grid. Only the constant sample texts are shared; the
 * detectors, mappers and convertors are built anew for each use.
 */
#include "comserver/common/codepage/japanese_charset.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>
#include <vector>

namespace comserver {
namespace {

// Everything a mapper hands out for `text` put in the pieces that start at
// each of `cuts`, input ended.
std::string MapInPieces(const std::string& text, const std::vector<size_t>& cuts) {
    CharsetMapper2SJIS mapper;
    std::string out;
    size_t from = 0;
    auto drain = [&] {
        // Some samples give more than seven bytes, so a drain can take several Read calls; it ends
        // when Read returns 0.
        char block[7];
        while (size_t got = mapper.Read(block, sizeof block)) out.append(block, got);
    };
    for (size_t cut : cuts) {
        // The cuts must ascend and stay within the text, because cut - from is unsigned and would
        // wrap. Equal cuts put an empty piece.
        mapper.Put(text.data() + from, cut - from);
        drain();
        from = cut;
    }
    mapper.Put(text.data() + from, text.size() - from);
    mapper.EndInput();
    drain();
    EXPECT_TRUE(mapper.IsDrained());
    return out;
}

// The bytes of a text in the encodings the mapper reads, and its Shift-JIS.
struct Sample {
    const char* name;
    std::string bytes;
    std::string shiftJis;
};

// The jis sample enters two-byte mode twice, so cuts also fall inside escape sequences. The sjis
// sample must come out unchanged.
const std::vector<Sample>& Samples() {
    static const std::vector<Sample> samples = {
        {"jis", "ab\x1B$B0!$\"\x1B(B c\n\x1B$B$$\x1B(Bz", "ab\x88\x9F\x82\xA0 c\n\x82\xA2z"},
        {"euc", "x\xB0\xA1\xA4\xA2 \x8E\xB1\xF0\xA1!", "x\x88\x9F\x82\xA0 \xB1\xE8\x9F!"},
        {"sjis", "a\x88\x9F\x82\xA0\xB1z", "a\x88\x9F\x82\xA0\xB1z"},
    };
    return samples;
}

TEST(JapaneseCodeDetectorTest, Verdicts) {
    struct Case {
        std::string bytes;
        int32_t code;
        // The code page for the whole string, -1 without a verdict. The JIS escapes share 51932
        // with EUC-JP.
        int32_t sniffed;
    };
    // B0 A1 is one EUC-JP pair but also two half-width katakana in Shift-JIS, so it decides
    // nothing. In B0 F0 the second byte is no katakana, which leaves EUC-JP; 82 cannot begin an
    // EUC-JP character, which leaves Shift-JIS.
    const Case cases[] = {
        {"plain ascii\r\n", kCodeTypeNone, -1},
        {"a\x1B$B", kCodeTypeJisEscDollarB, 51932},
        {"\x1B$@", kCodeTypeJisEscDollarAt, 51932},
        {"\x1BK", kCodeTypeJisEscK, 51932},
        {"\x1B(B", kCodeTypeNone, -1},
        {"\xB0\xA1", kCodeTypeNone, -1},
        {"\xB0\xF0", kCodeTypeEucJp, 51932},
        {"\x8E\xB1", kCodeTypeNone, -1},
        {"\x8E\xE0", kCodeTypeShiftJis, 932},
        {"\x82\xA0", kCodeTypeShiftJis, 932},
        {"\xF0", kCodeTypeEucJp, 51932},
        {"\xE0\xFD", kCodeTypeEucJp, 51932},
        {"\xB0\xA0\x85", kCodeTypeShiftJis, 932},  // A0 leaves the pair undecided
    };
    for (const Case& c : cases) {
        JapaneseCodeDetector detector;
        for (char b : c.bytes) detector.Feed(static_cast<uint8_t>(b));
        EXPECT_EQ(detector.Code(), c.code) << c.bytes;
        EXPECT_EQ(detector.Done(), c.code != kCodeTypeNone) << c.bytes;
        EXPECT_EQ(SniffJapaneseCodePage(c.bytes.data(), c.bytes.size()), c.sniffed) << c.bytes;
    }
}

TEST(CharsetMapper2SJISTest, UndecidedTextWaitsBehindItsAsciiRun) {
    CharsetMapper2SJIS mapper;
    // B0 A1 fits both encodings, so only the three ASCII bytes before it can be read yet.
    mapper.Put("abc\xB0\xA1", 5);
    EXPECT_EQ(mapper.CodeType(), kCodeTypeNone);
    EXPECT_EQ(mapper.Available(), 3u);
    char out[8];
    EXPECT_EQ(mapper.Read(out, 2), 2u);
    EXPECT_EQ(mapper.Available(), 1u);
    EXPECT_FALSE(mapper.IsDrained());
    mapper.Put("\xB0", 1);
    mapper.Put("\xF0", 1);  // decides EUC-JP: everything waiting converts
    EXPECT_EQ(mapper.CodeType(), kCodeTypeEucJp);
    // The unread "c" and two converted pairs make 1 + 2 + 2 = 5 bytes.
    ASSERT_EQ(mapper.Available(), 5u);
    EXPECT_EQ(mapper.Read(out, sizeof out), 5u);
    EXPECT_EQ(std::string(out, 5), "c\x88\x9F\x88\xEE");
    mapper.EndInput();
    EXPECT_TRUE(mapper.IsDrained());

    CharsetMapper2SJIS ascii;
    // Pure ASCII needs no verdict and no EndInput to become readable.
    ascii.Put("only ascii", 10);
    EXPECT_EQ(ascii.Available(), 10u);
}

TEST(CharsetMapper2SJISTest, AnySplitGivesTheBytesOfTheWhole) {
    for (const Sample& s : Samples()) {
        const std::string whole = MapInPieces(s.bytes, {});
        EXPECT_EQ(whole, s.shiftJis) << s.name;
        for (size_t i = 0; i <= s.bytes.size(); ++i) {
            // Starting j at i, and letting both reach the size, also covers empty first, middle
            // and last pieces. The 7-byte sjis sample gives 8 * 9 / 2 = 36 splits.
            for (size_t j = i; j <= s.bytes.size(); ++j) {
                EXPECT_EQ(MapInPieces(s.bytes, {i, j}), whole) << s.name << " " << i << " " << j;
            }
        }
        std::vector<size_t> everyByte;
        for (size_t i = 1; i < s.bytes.size(); ++i) everyByte.push_back(i);
        EXPECT_EQ(MapInPieces(s.bytes, everyByte), whole) << s.name;
    }
}

TEST(ConvertorTest, BytesOfEachEncoding) {
    struct Case {
        bool jis;  // else EUC-JP
        std::string bytes;
        std::string shiftJis;
    };
    // Where the line end is taken as a cell, 0x0A + 0x7E = 0x88 gives the second output byte.
    const Case cases[] = {
        {true, "\x1B$B0!\x1B(B", "\x88\x9F"},
        {true, "\x1B$@0!", "\x88\x9F"},
        {true, "\x1B$B0\n", "\x88\x88"},         // a held byte pairs even with a line end
        {true, "\x1B$B0!\r0!", "\x88\x9F\r0!"},  // a line end leaves two-byte mode
        {true, "\x1BKab", "ab"},                 // K is dropped, no mode change
        {true, "\x1B$B0", ""},                   // a held byte with no partner is lost
        {false, "\xB0\xA1", "\x88\x9F"},
        {false, "\x8E\xB1", "\xB1"},
        {false, "\x8E!", "\x8E!"},
        {false, "\xB0!", "\xB0!"},
        {false, "\x8F\xB0\xA1", "\x8F\x88\x9F"},  // JIS X 0212 is not converted
        {false, "\xFF!", "\xFF!"},
    };
    for (const Case& c : cases) {
        SevenToShiftJISConvertor jis;
        EUCToShiftJISConvertor euc;
        // The cast gives both branches the base type; without it the two convertor classes have no
        // common type for the conditional.
        RealCodeTypeConvertor& convertor = c.jis ? static_cast<RealCodeTypeConvertor&>(jis) : euc;
        std::string out;
        convertor.Convert(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), out);
        EXPECT_EQ(out, c.shiftJis) << c.bytes;
    }
}

TEST(JisToShiftJisTest, AgreesWithTheCLibraryOnEveryCell) {
    iconv_t cd = iconv_open("CP932", "EUC-JP");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    int mapped = 0;
    for (int row = 0x21; row <= 0x7E; ++row) {
        for (int cell = 0x21; cell <= 0x7E; ++cell) {
            // EUC-JP is the JIS row and cell with the high bit set: 0x30 0x21 becomes B0 A1.
            char in[2] = {static_cast<char>(row | 0x80), static_cast<char>(cell | 0x80)};
            char out[8];
            char* inPtr = in;
            char* outPtr = out;
            size_t inLeft = 2, outLeft = sizeof out;
            // Returns the descriptor to its initial state, so that a rejected cell cannot affect
            // the next one.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) continue;
            ASSERT_EQ(sizeof out - outLeft, 2u) << row << " " << cell;
            ++mapped;
            // For 0x30 0x21 the lead is 0x81 + (0x30 - 0x21) / 2 = 0x88 and, the row being even,
            // the trail is 0x21 + 0x7E = 0x9F.
            const auto sjis = JisToShiftJis(static_cast<uint8_t>(row), static_cast<uint8_t>(cell));
            EXPECT_EQ(sjis.first, static_cast<uint8_t>(out[0])) << row << " " << cell;
            EXPECT_EQ(sjis.second, static_cast<uint8_t>(out[1])) << row << " " << cell;
        }
    }
    iconv_close(cd);
    // Cells that iconv rejects are skipped above, so without this count a library that rejected
    // them all would pass.
    EXPECT_EQ(mapped, 6879);
}

TEST(JapaneseToWideTest, Texts) {
    struct Case {
        std::string bytes;
        std::u16string text;
    };
    // The explicit length 5 keeps the zero byte inside the string; the expected text ends before
    // it.
    const Case cases[] = {
        {"plain text", u"plain text"},
        {"\x1B$B0!\x1B(B", u"\u4E9C"},
        {"\xA4\xA2\xA4\xA4", u"\u3042\u3044"},  // never decided: read as EUC-JP
        {"\xB0\xA1", u"\u4E9C"},                // the same
        {"\x8E\xB1", u"\uFF71"},                // half-width katakana
        {"\x82\xA0\x82\xA2", u"\u3042\u3044"},  // decided Shift-JIS passes
        {std::string("\xA4\xA2\0\xA4\xA4", 5), u"\u3042"},
        {"", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JapaneseToWide(c.bytes.data(), c.bytes.size()), c.text) << c.bytes;
    }
}

}  // namespace
}  // namespace comserver
