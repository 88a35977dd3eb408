/*
 * Checks the record codec against bytes written out by hand, by round trips, and with records
 * damaged on purpose. The Encode helper packs lines into an entry and returns the raw record; the
 * Decode helper loads raw bytes into a fresh codec and flattens the lines into one string, so a
 * test compares plain strings. Both set the version before doing anything else, because it selects
 * the header layout.
 */
#include "mt/engine/dictionary/isam/struct_sanitized_vantrel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "mt/engine/dictionary/wordinfo/word_info.h"
#include "mt/libraries/objectstate/dict_attr_list.h"

namespace MTBase {

namespace {

std::string Str(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

// Part of speech 1 and morphology code 2 are fixed; they appear as the two bytes after the
// headword in the expected records.
MTBase::CDictLineFull Line(const char* headword, const char* translation, const char* attrs = "",
                           const char* comment = "", const char* phrase = "") {
    MTBase::CDictLineFull line(headword, 1, 2, MTBase::CInflectionMap(), MTBase::CDictAttrSet(),
                               translation, comment, phrase);
    line.RefAttrNames() = MTBase::CDictAttrList::ConstructFromText(attrs);
    return line;
}

std::string Encode(int32_t language, const std::vector<MTBase::CDictLineFull>& lines,
                   const char* version, int32_t* status = nullptr) {
    CDictionaryDataFull entry(1, language, 1001);
    for (const auto& line : lines) entry.AddLine(line);
    CStructSanitizedVantrel codec(language, 1001);
    codec.SetVersion(version);
    codec.SetData(&entry);
    codec.Encode();
    if (status != nullptr) *status = codec.state;
    if (codec.GetBuffer() == nullptr || codec.state != 0) return "<none>";
    return std::string(reinterpret_cast<char*>(codec.GetBuffer()), codec.GetLength());
}

// "headword/translation/comment/phrase;" per line, or "damaged".
std::string Decode(int32_t language, const std::string& record, const char* version) {
    CStructSanitizedVantrel codec(language, 1001);
    codec.SetVersion(version);
    codec.ReserveBuffer(static_cast<uint32_t>(record.size()));
    std::memcpy(codec.GetBuffer(), record.data(), record.size());
    if (!codec.Decode()) return "damaged";
    CDictionaryDataFull entry;
    codec.GetData(&entry);
    std::string out;
    for (uint32_t i = 0; i < entry.GetLineCount(); ++i) {
        const auto& line = entry.GetLineRef(i);
        out += Str(line.GetHeadword()) + "/" + Str(line.GetTranslation()) + "/" +
               Str(line.GetComment()) + "/" + Str(line.GetPhrase()) + "/" +
               std::to_string(line.GetPartOfSpeech()) + ";";
    }
    return out;
}

std::string Bytes(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s.push_back(static_cast<char>(b));
    return s;
}

// The body is 27 bytes: 15 of text (4 + 5 + 4 + 1 + 1), 11 fixed bytes for the line and the end
// byte. The new header adds 8, giving 35; the old one adds 3, giving 30.
TEST(StructSanitizedVantrelTest, BothLayoutsAreByteExact) {
    const std::vector<MTBase::CDictLineFull> lines = {Line("bank", "banco", "+A+B", "c", "p")};
    const std::string body = Bytes({4, 'b', 'a', 'n', 'k', 1,   2, 5, 'b', 'a', 'n', 'c', 'o', 0,
                                    4, 0,   '+', 'A', '+', 'B', 0, 0, 1,   'c', 1,   'p', 0});
    EXPECT_EQ(Encode(1000, lines, "Vantrel CT1.02"), Bytes({35, 0, 0, 0, 1, 0, 0, 0}) + body);
    EXPECT_EQ(Encode(1000, lines, "CT1.03"), Bytes({35, 0, 0, 0, 1, 0, 0, 0}) + body);
    EXPECT_EQ(Encode(1000, lines, "Vantrel CT1.01"), Bytes({30, 0, 1}) + body);
    for (const char* version : {"Vantrel CT1.02", "7.00"}) {
        EXPECT_EQ(Decode(1000, Encode(1000, lines, version), version), "bank/banco/c/p/1;");
    }
}

// The placeholder's question marks are escaped in the expected string because two of them before a
// slash would form a trigraph. Its translation is a single space, hence the blank after the first
// slash.
TEST(StructSanitizedVantrelTest, ReadingRulesAndLineOrder) {
    const char* v = "Vantrel CT1.02";
    // No lines: the placeholder line.
    EXPECT_EQ(Decode(1000, Encode(1000, {}, v), v), "?\?\?/ ///17;");
    // Upper-case initials first; no line dropped; bracketed notes cut.
    EXPECT_EQ(Decode(1000, Encode(1000, {Line("bank", "banco"), Line("Bank", "*")}, v), v),
              "Bank/*///1;bank/banco///1;");
    // Cutting the note leaves the space before the bracket, and an empty translation reads back as
    // one space.
    EXPECT_EQ(Decode(1000, Encode(1000, {Line("bank", "orilla [river]"), Line("bank", "")}, v), v),
              "bank/orilla ///1;bank/ ///1;");
    // German tests every character.
    EXPECT_EQ(Decode(1002, Encode(1002, {Line("Bank", "bench"), Line("BANK", "b")}, v), v),
              "BANK/b///1;Bank/bench///1;");
}

// The two old-layout limits are hit separately: 256 short lines overflow the one-byte count while
// the record stays far below 65535 bytes.
TEST(StructSanitizedVantrelTest, RefusesOldRecordsBeyondTheirLimits) {
    int32_t status = 0;
    std::vector<MTBase::CDictLineFull> many(256, Line("a", "b"));
    EXPECT_EQ(Encode(1000, many, "CT1.01", &status), "<none>");
    EXPECT_EQ(status, CStructBigSyntVantrel::kStatusTooManyLines);
    const std::string big(255, 'x');
    // Here the count fits but the size does not: 130 * (255 + 255 + 11) + 4 = 67734 bytes. The
    // same lines fit the new layout's four-byte length.
    std::vector<MTBase::CDictLineFull> longLines(130, Line(big.c_str(), big.c_str()));
    EXPECT_TRUE(Encode(1000, longLines, "CT1.01", &status) == "<none>");
    EXPECT_EQ(status, CStructBigSyntVantrel::kStatusTooManyLines);
    EXPECT_EQ(Encode(1000, longLines, "CT1.02", &status).size(), 8u + 130 * (2 * 255 + 11) + 1);
}

TEST(StructSanitizedVantrelTest, FieldsThatLeaveTheRecordAreDamage) {
    const char* v = "CT1.02";
    const std::string whole = Encode(1000, {Line("bank", "banco", "A", "c", "p")}, v);
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        EXPECT_EQ(Decode(1000, whole.substr(0, cut), v), "damaged") << cut;
    }
    // Byte 4 is the low byte of the line count. The record has room for two lines of bare fixed
    // bytes, so the count check lets 2 pass and the damage shows only when the second line is
    // read.
    std::string badCount = whole;
    badCount[4] = 2;
    EXPECT_EQ(Decode(1000, badCount, v), "damaged");
    // Byte 8 is the first headword's length, the first byte after the header; 100 reaches past the
    // end of the record.
    std::string badText = whole;
    badText[8] = 100;
    EXPECT_EQ(Decode(1000, badText, v), "damaged");
    std::string noEnd = whole;
    noEnd.back() = 1;
    EXPECT_EQ(Decode(1000, noEnd, v), "damaged");
}

}  // namespace

}  // namespace MTBase
