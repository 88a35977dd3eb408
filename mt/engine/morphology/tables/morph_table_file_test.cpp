#include "mt/engine/morphology/tables/morph_table_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "mt/engine/morphology/tables/morph_table_source.h"
#include "mt/engine/morphology/testing/morph_fixture.h"
#include "mt/libraries/objectstate/legacy_file/mt_file_functions.h"

namespace MTBase {
namespace {

using testing::MorphFixture;

// Two parts of speech, two codes, a two-record chain, a "no form"
// category, an attribute pattern and a kept value.
const char kSource[] = R"(
kept -7
pos 0 base 0
code 1
pos 1 base 4 labels "Singular|Plural"
code 1 map 1=15 24=9
cat 1 chain $ _ s
+ y$ _ ies
cat 3 none
code 2 map 1=3
cat 1 chain "a" "b c" "#x2"
pattern -y pos 1 code 1 length 1
)";

MorphFileError ReadBytes(const std::string& bytes, CMorphTableFileData& out) {
    size_t at = 0;
    const MorphByteReader read = [&](void* buffer, uint32_t n) {
        if (bytes.size() - at < n) return false;
        std::memcpy(buffer, bytes.data() + at, n);
        at += n;
        return true;
    };
    return ReadMorphTableFile(read, static_cast<int64_t>(bytes.size()), out);
}

TEST(MorphTableFile, CompiledTableRoundTrips) {
    CMorphTableFileData data;
    std::string error;
    ASSERT_TRUE(CompileMorphTableSource(kSource, "t.txt", data, error)) << error;
    EXPECT_EQ(data.keptValue, -7);
    ASSERT_EQ(data.indexTable.size(), 6u);  // pos 1 base 4: codes 1, 2 are indexes 5, 6
    EXPECT_EQ(data.indexTable[0], 0);       // pos 0 code 1: no categories
    EXPECT_EQ(data.indexTable[4], 0);
    EXPECT_EQ(data.indexTable[5], 3);  // code 2's heads follow code 1's three
    EXPECT_EQ(data.indexTable[1], 4);  // unused indexes point past the head table
    ASSERT_EQ(data.headTable.size(), 4u);
    EXPECT_EQ(data.headTable[0], 1);
    EXPECT_EQ(data.headTable[1], 0);
    EXPECT_EQ(data.headTable[2], kMorphNoFormHead);
    EXPECT_EQ(data.headTable[3], 3);
    ASSERT_EQ(data.ChainCount(), 3u);
    EXPECT_EQ(data.chains[7], 2);        // record 1 continues with 2
    EXPECT_EQ(data.chains[15], 0xFFFF);  // record 2 ends the chain
    EXPECT_EQ(data.maps[4][1], 15);
    EXPECT_EQ(data.maps[4][24], 9);
    EXPECT_EQ(data.attrPatterns.size(), kMorphAttrPatternSize);

    std::string bytes;
    ASSERT_TRUE(WriteMorphTableFile(data, bytes));
    EXPECT_EQ(bytes[0], 38);
    EXPECT_EQ(std::string(bytes.data() + 1, 38), MorphTableVersionBanner);
    CMorphTableFileData back;
    ASSERT_EQ(ReadBytes(bytes, back), MorphFileError::kNone);
    std::string again;
    ASSERT_TRUE(WriteMorphTableFile(back, again));
    EXPECT_EQ(again, bytes);
    EXPECT_EQ(back.pos[1].labels, "Singular|Plural");
    EXPECT_EQ(back.pos[1].baseIndex, 4);
}

TEST(MorphTableFile, DamagedFilesAreRefused) {
    const std::string good = MorphFixture::Compile(kSource);
    CMorphTableFileData data;
    ASSERT_EQ(ReadBytes(good, data), MorphFileError::kNone);

    // A file cut at every array boundary, and inside the last map.
    const size_t boundaries[] = {
        0,
        kMorphHeaderSize - 1,
        kMorphHeaderSize,
        kMorphHeaderSize + data.indexTable.size() * 2,
        kMorphHeaderSize + (data.indexTable.size() + data.headTable.size()) * 2,
        good.size() - 27 * data.maps.size() - 2 - data.attrPatterns.size(),
        good.size() - 27 * data.maps.size() - 2,
        good.size() - 27 * data.maps.size(),
        good.size() - 1,
    };
    for (size_t cut : boundaries) {
        CMorphTableFileData out;
        EXPECT_EQ(ReadBytes(good.substr(0, cut), out), MorphFileError::kRead) << cut;
    }

    struct Damage {
        const char* what;
        size_t offset;  // from the start of the file
        uint32_t width;
        uint16_t value;
        MorphFileError error;
    };
    const size_t index = kMorphHeaderSize;
    const size_t head = index + data.indexTable.size() * 2;
    const size_t chains = head + data.headTable.size() * 2;
    const size_t pairs = chains + data.chains.size() * 2;
    const size_t rules = pairs + data.pairRefs.size() * 2;
    const Damage damages[] = {
        {"banner", 5, 1, 'X', MorphFileError::kVersion},
        {"banner length", 0, 1, 37, MorphFileError::kVersion},
        {"negative count", 42, 2, 0xFFFF, MorphFileError::kDamaged},
        {"index past heads", index + 2, 2, 5, MorphFileError::kDamaged},
        {"negative index", index, 2, 0xFFFF, MorphFileError::kDamaged},
        {"head names no record", head, 2, 4, MorphFileError::kDamaged},
        {"pair past pairs", chains, 2, 40, MorphFileError::kDamaged},
        {"rule past rules", chains + 4, 2, 40, MorphFileError::kDamaged},
        {"next names no record", chains + 14, 2, 9, MorphFileError::kDamaged},
        {"next of 0", chains + 14, 2, 0, MorphFileError::kDamaged},
        {"pair past pool", pairs, 2, MorphPackRef(4095, 3), MorphFileError::kDamaged},
        {"rule past pool", rules + 2, 2, MorphPackRef(0, 15), MorphFileError::kDamaged},
        {"label too long", kMorphPosRecordOffset + 6, 1, 126, MorphFileError::kDamaged},
    };
    for (const Damage& d : damages) {
        std::string bytes = good;
        bytes[d.offset] = static_cast<char>(d.value & 0xFF);
        if (d.width == 2) bytes[d.offset + 1] = static_cast<char>(d.value >> 8);
        CMorphTableFileData out;
        EXPECT_EQ(ReadBytes(bytes, out), d.error) << d.what;
    }
}

TEST(MorphTableFile, LoaderReportsAndRefuses) {
    MorphFixture fixture;
    // Missing file: status 3 and the folder's name in the message.
    EXPECT_EQ(fixture.Load(1000)->GetStatus(), kMorphTableNotLoaded);
    ASSERT_FALSE(MorphFixture::Messages().empty());
    EXPECT_EQ(MorphFixture::Messages()[0].rfind("Couldn't open ", 0), 0u);
    EXPECT_NE(MorphFixture::Messages()[0].find("ENGLISH.VER"), std::string::npos);

    std::string bytes = MorphFixture::Compile(kSource);
    bytes[10] ^= 1;
    fixture.WriteTable(1000, bytes);
    MorphFixture::Messages().clear();
    EXPECT_EQ(fixture.Load(1000)->GetStatus(), kMorphTableNotLoaded);
    EXPECT_EQ(MorphFixture::Messages(), std::vector<std::string>{"Table Version mismatch!"});

    // All counts 0 and no maps: the loader takes it, with empty arrays.
    CMorphTableFileData empty;
    std::string emptyBytes;
    ASSERT_TRUE(WriteMorphTableFile(empty, emptyBytes));
    EXPECT_EQ(emptyBytes.size(), kMorphHeaderSize + 2);
    fixture.WriteTable(1005, emptyBytes);
    CMorphTableRep probe(nullptr, nullptr, 1005);
    EXPECT_TRUE(fixture.Physical().LoadTable(probe));
    EXPECT_TRUE(probe.GetContent().file.indexTable.empty());
    EXPECT_EQ(probe.GetAttrPatternCount(), 0u);

    // When the resource folder lacks it, the bare name is found in the
    // alternative folder (kind 7) once that is set, never in the current
    // folder.
    CPhysical elsewhere("/nonexistent-folder");
    const std::filesystem::path saved = std::filesystem::current_path();
    std::filesystem::current_path(fixture.Folder());
    CMorphTableRep missing(nullptr, nullptr, 1005);
    EXPECT_FALSE(elsewhere.LoadTable(missing));
    std::filesystem::current_path(saved);
    MTFileSetKindDir7(CStrDyn(fixture.Folder().c_str()));
    CMorphTableRep viaBareName(nullptr, nullptr, 1005);
    EXPECT_TRUE(elsewhere.LoadTable(viaBareName));
    MTFileSetKindDir7(CStrDyn());
}

// Tables of one language read from the same bytes share one content, in
// whatever order they end; new bytes or another language build their own.
TEST(MorphTableFile, TablesOfALanguageShareTheContentOfTheSameBytes) {
    MorphFixture fixture;
    const std::string bytes = MorphFixture::Compile(kSource);
    fixture.WriteTable(1000, bytes);
    fixture.WriteTable(1001, bytes);
    auto first = fixture.Load(1000);
    auto second = fixture.Load(1000);
    auto spanish = fixture.Load(1001);
    ASSERT_EQ(first->GetStatus(), 0);
    EXPECT_EQ(&first->GetContent(), &second->GetContent());
    EXPECT_NE(&first->GetContent(), &spanish->GetContent());

    // The first table ends; the one still sharing its content works on, and
    // a table loaded now shares it too.
    const CMorphTableContent* shared = &first->GetContent();
    first.reset();
    EXPECT_EQ(testing::Generate(*second, "cat", 1, 1, 1, 2).second, "cats");
    EXPECT_EQ(&fixture.Load(1000)->GetContent(), shared);

    // Changed bytes are built anew; the table already loaded keeps its own.
    std::string changed = bytes;
    changed.back() ^= 1;
    fixture.WriteTable(1000, changed);
    auto third = fixture.Load(1000);
    ASSERT_EQ(third->GetStatus(), 0);
    EXPECT_NE(&third->GetContent(), shared);
    EXPECT_EQ(&second->GetContent(), shared);
}

TEST(MorphTableFile, CompilerRefusesWithFileAndLine) {
    struct Case {
        const char* source;
        const char* error;
    };
    const std::string longPool = [] {
        std::string s = "pos 1 base 0\ncode 1\ncat 1 chain $ x\n";
        for (int i = 0; i < 500; ++i) s += "+ $ r" + std::to_string(100000000 + i) + "\n";
        return s;
    }();
    const Case cases[] = {
        {"pos 1 base 0\ncode 1\ncat 1 chain $ abcdefghijklmnop\n",
         "t.txt:3: rule text over 15 characters"},
        {"pos 1 base 0\ncode 1\ncat 1 chain abcdefghijklmnop x\n",
         "t.txt:3: pair text over 15 characters"},
        {"pos 1 base 0\ncode 300\n", "t.txt:2: 300 is outside 1-254"},
        {"pos 22 base 0\n", "t.txt:1: 22 is outside 0-21"},
        {"pos 1 base 0\ncode 1\ncat 25 none\n", "t.txt:3: 25 is outside 1-24"},
        {"pos 1 base 0\ncode 2\npos 2 base 1\ncode 1\n",
         "t.txt:4: index 2 already taken on line 2"},
        {"pos 1 base 0\ncode 1\ncat 1 none\ncat 1 none\n", "t.txt:4: category 1 given twice"},
        {"code 1\n", "t.txt:1: code before any pos"},
        {"pos 1 base 0\n+ $ x\n", "t.txt:2: + continues no chain"},
        {"frobnicate\n", "t.txt:1: unknown statement: frobnicate"},
        {"pos 1 base 0\ncode 1\ncat 1 chain $ 1 2 3 4 5 6 7\n",
         "t.txt:3: a chain record has at most six columns"},
        {"pattern abcdefghijkl pos 1 code 1 length 2\n", "t.txt:1: pattern text over 11"},
        {"pos 1 base 0 labels \"a\n", "t.txt:1: unterminated quoted text"},
        {"pos 1 base 0\ncode 1 map 25=1\n", "t.txt:2: 25 is outside 0-24"},
        {"language 999\n", "t.txt:1: 999 is outside 1000-1005"},
        // German rules that analysis would read as markers they do not
        // write: A or G first once folded (\xE4 folds to AE), G first in
        // generation.
        {"language 1002\npos 3 base 0\ncode 1\ncat 1 chain angen$ \xE4ngt\n",
         "t.txt:4: analysis reads the rule \xE4ngt as the marker A"},
        {"language 1002\npos 3 base 0\ncode 1\ncat 1 chain en$ _ gt\n",
         "t.txt:4: analysis reads the rule gt as the marker G"},
        {"language 1002\npos 3 base 0\ncode 1\ncat 1 chain en$ Gt\n",
         "t.txt:4: the rule Gt begins with G, the ge- marker"},
    };
    for (const Case& c : cases) {
        CMorphTableFileData data;
        std::string error;
        EXPECT_FALSE(CompileMorphTableSource(c.source, "t.txt", data, error)) << c.source;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
    CMorphTableFileData data;
    std::string error;
    EXPECT_FALSE(CompileMorphTableSource(longPool, "big.txt", data, error));
    EXPECT_NE(error.find("string pool over 4096 bytes"), std::string::npos) << error;
}

// Markers written as <G> and <A>, and generation-only rules, pass; other
// languages read no markers.
TEST(MorphTableFile, GermanMarkersWrittenExplicitly) {
    const char* source =
        "language 1002\npos 3 base 0\ncode 1\n"
        "cat 1 chain en$ <G>t~16 \"\xE4ngt{ \" <A>l\n";
    CMorphTableFileData data;
    std::string error;
    ASSERT_TRUE(CompileMorphTableSource(source, "t.txt", data, error)) << error;
    std::string pool(data.pool.begin(), data.pool.end());
    EXPECT_NE(pool.find("Gt"), std::string::npos);
    EXPECT_NE(pool.find("Al"), std::string::npos);
    EXPECT_EQ(pool.find('<'), std::string::npos);
    EXPECT_TRUE(CompileMorphTableSource("pos 3 base 0\ncode 1\ncat 1 chain en$ angen gt\n", "t.txt",
                                        data, error))
        << error;
}

TEST(MorphTableFile, NoCategoryStartsAtRecord255) {
    std::string source = "pos 1 base 0\n";
    for (int code = 1; code <= 130; ++code) {
        source += "code " + std::to_string(code) + "\ncat 1 chain $ a\n+ $ b\n";
    }
    CMorphTableFileData data;
    std::string error;
    ASSERT_TRUE(CompileMorphTableSource(source, "t.txt", data, error)) << error;
    EXPECT_GT(data.ChainCount(), 255u);
    for (int16_t head : data.headTable) EXPECT_NE(head, 255);
    EXPECT_TRUE(CheckMorphTableFileData(data));
}

// The engine reads two categories of Spanish adjectives: a code given one
// still has a head for the second, empty, so that reading it never reaches
// the article code after it.
TEST(MorphTableFile, ACodeHasAHeadForEveryCategoryItsLanguageReads) {
    const std::string body =
        "pos 4 base 10 categories 1\ncode 1\ncat 1 chain o$ o a os as\n"
        "pos 9 base 20 categories 1\ncode 1\ncat 1 chain el! _ la los las\n";
    const struct {
        const char* language;
        std::vector<int16_t> heads;
    } cases[] = {
        {"language 1001\n", {1, 0, 2}},
        {"", {1, 2}},  // without a language only the categories given
    };
    for (const auto& c : cases) {
        CMorphTableFileData data;
        std::string error;
        ASSERT_TRUE(CompileMorphTableSource(c.language + body, "t.txt", data, error)) << error;
        EXPECT_EQ(data.headTable, c.heads) << c.language;
        EXPECT_EQ(data.indexTable[20], static_cast<int16_t>(c.heads.size() - 1));
    }
}

}  // namespace
}  // namespace MTBase
