/*
 * Exercises the phrase list against real files in scratch folders, comparing raw bytes after
 * changes and parsed pairs after loads. A second list object on the same path stands for a later
 * run, as a loaded list does not read its file again. Refused changes, an unreadable file and a
 * process killed while saving must leave the old bytes in place. The last test reads the
 * installation's sample dictionary and changes nothing.
 */
#include "comserver/program/patch_phrase_list.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "comserver/common/exceptions/tessaro_exception.h"
#include "comserver/program/testing/fake_engine_fixture.h"

namespace comserver {
namespace {

using testing::ScratchFolder;

const auto Utf16Bytes = Utf16LeBytes;

// Binary and unparsed, so a byte-order mark or a stray CR would show up in a comparison.
std::string FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

using Pairs = std::vector<std::pair<std::u16string, std::u16string>>;

Pairs ListOf(const PatchPhraseList& list) {
    Pairs pairs;
    for (size_t i = 0; i < list.Phrases().size(); ++i) {
        pairs.emplace_back(list.Phrases()[i], list.Translations()[i]);
    }
    return pairs;
}

TEST(PatchPhraseListTest, FilesReadAsTheFormatSays) {
    ScratchFolder folder;
    struct Case {
        const char* name;
        std::string bytes;  // absent file when "-"
        Pairs expected;
    };
    // The NUL case gives its length explicitly, as a plain literal would end the string at the
    // embedded NUL; the pair after it, c and d, must not appear.
    const Case cases[] = {
        {"no mark",
         Utf16Bytes(u"New York\tNueva York\ncar\tcoche\n"),
         {{u"New York", u"Nueva York"}, {u"car", u"coche"}}},
        {"mark",
         "\xFF\xFE" + Utf16Bytes(u"New York\tNueva York\ncar\tcoche\n"),
         {{u"New York", u"Nueva York"}, {u"car", u"coche"}}},
        {"line without TAB, empty line", Utf16Bytes(u"junk\n\nx\ty\n"), {{u"x", u"y"}}},
        {"last line without LF, second TAB and CR kept",
         Utf16Bytes(u"a\tb\tc\r\nlast\tw\u00F6rd"),
         {{u"a", u"b\tc\r"}, {u"last", u"w\u00F6rd"}}},
        {"text ends at NUL", Utf16Bytes(std::u16string(u"a\tb\n\0c\td\n", 10)), {{u"a", u"b"}}},
        {"missing file", "-", {}},
    };
    for (const Case& c : cases) {
        const std::string path = folder.Path() + "list_PP.txt";
        // The cases share one path, so the file of the case before has to go; otherwise "missing
        // file" would read it.
        std::filesystem::remove(path);
        if (c.bytes != "-") folder.WriteFile("list_PP.txt", c.bytes);
        PatchPhraseList list(path);
        EXPECT_TRUE(list.Changed()) << c.name;
        list.Load();
        EXPECT_TRUE(list.Loaded()) << c.name;
        EXPECT_FALSE(list.Changed()) << c.name;
        EXPECT_EQ(ListOf(list), c.expected) << c.name;
    }
}

TEST(PatchPhraseListTest, ChangesRewriteTheWholeFile) {
    ScratchFolder folder;
    const std::string path = folder.Path() + "demo_PP.txt";
    folder.WriteFile("demo_PP.txt", "\xFF\xFE" + Utf16Bytes(u"a\t1\nb\t2\na\t3\n"));
    PatchPhraseList list(path);
    list.Set(u"a", u"one");  // the first of two
    // The second "a" keeps its 3, and the FF FE of the original is not written back.
    EXPECT_EQ(FileBytes(path), Utf16Bytes(u"a\tone\nb\t2\na\t3\n"));
    EXPECT_TRUE(list.Changed());
    list.Set(u"New", u"Nuevo");
    EXPECT_EQ(FileBytes(path), Utf16Bytes(u"a\tone\nb\t2\na\t3\nNew\tNuevo\n"));
    list.Remove(u"b");
    EXPECT_EQ(FileBytes(path), Utf16Bytes(u"a\tone\na\t3\nNew\tNuevo\n"));

    // Removing an absent phrase writes nothing but marks the list changed.
    PatchPhraseList again(path);
    again.Load();
    EXPECT_FALSE(again.Changed());
    // With the list loaded and its file gone, a write by Remove would bring the file back.
    std::filesystem::remove(path);
    again.Remove(u"absent");
    EXPECT_TRUE(again.Changed());
    EXPECT_FALSE(std::filesystem::exists(path));

    // What was written reads back the same, a phrase that begins with the
    // byte-order mark included.
    list.Set(u"\uFEFF", u"mark");
    // The list still holds both "a" entries in memory, so two removals are needed before U+FEFF is
    // the first phrase and Format doubles it.
    list.Remove(u"a");
    list.Remove(u"a");
    list.Remove(u"New");
    EXPECT_EQ(FileBytes(path), Utf16Bytes(u"\uFEFF\uFEFF\tmark\n"));
    PatchPhraseList reread(path);
    reread.Load();
    EXPECT_EQ(ListOf(reread), ListOf(list));
    EXPECT_EQ(reread.GetFileName(), path);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST(PatchPhraseListTest, RefusedChangesLeaveTheFileAsItWas) {
    ScratchFolder folder;
    const std::string path = folder.Path() + "demo_PP.txt";
    const std::string original = Utf16Bytes(u"keep\tme\n");
    folder.WriteFile("demo_PP.txt", original);

    PatchPhraseList list(path);
    // Each text goes in as phrase and as translation, since Set checks both before it reads or
    // writes anything.
    for (const std::u16string& bad : {std::u16string(u"a\tb"), std::u16string(u"a\nb"),
                                      std::u16string(u"a\rb"), std::u16string(u"a\0b", 3)}) {
        EXPECT_THROW(list.Set(bad, u"x"), StringException);
        EXPECT_THROW(list.Set(u"x", bad), StringException);
    }
    EXPECT_EQ(FileBytes(path), original);

    // Root can read a file whatever its mode, so the expected EACCES would not come.
    if (::geteuid() != 0) {
        // A file that exists but cannot be read is never overwritten.
        ASSERT_EQ(::chmod(path.c_str(), 0), 0);
        PatchPhraseList unreadable(path);
        unreadable.Load();
        EXPECT_FALSE(unreadable.Loaded());
        EXPECT_EQ(unreadable.ReadError(), EACCES);
        EXPECT_THROW(unreadable.Set(u"new", u"nuevo"), SystemErrorException);
        EXPECT_THROW(unreadable.Remove(u"keep"), SystemErrorException);
        ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
        EXPECT_EQ(FileBytes(path), original);
    }

    // A save that fails (no folder) raises and leaves nothing behind.
    PatchPhraseList homeless(folder.Path() + "missing/demo_PP.txt");
    EXPECT_THROW(homeless.Set(u"a", u"b"), SystemErrorException);
}

TEST(PatchPhraseListTest, ACrashWhileSavingLeavesTheOldFile) {
    ScratchFolder folder;
    const std::string path = folder.Path() + "demo_PP.txt";
    const std::string original = Utf16Bytes(u"keep\tme\n");
    folder.WriteFile("demo_PP.txt", original);
    // The process dies on its first write past 64 bytes, in the middle of
    // writing the new list.
    auto saveWithLittleRoom = [&path] {
        PatchPhraseList list(path);
        list.Load();
        // The new list is 62 units, 8 old and 54 new, or 124 bytes, so it cannot fit in 64.
        // EXPECT_EXIT runs this in a child process, which leaves the test's own limit alone.
        const rlimit limit{64, 64};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        list.Set(u"a long phrase of the list", u"una frase larga de la lista");
        ::_exit(0);
    };
    // Reaching _exit(0) would mean that the signal did not come, and fails the expectation.
    EXPECT_EXIT(saveWithLittleRoom(), ::testing::KilledBySignal(SIGXFSZ), "");
    EXPECT_EQ(FileBytes(path), original);
    PatchPhraseList list(path);
    // The killed save may have left up to 64 bytes in the temporary file; this one needs 24, so it
    // comes out right only when the old bytes are truncated.
    list.Set(u"b", u"c");
    EXPECT_EQ(FileBytes(path), Utf16Bytes(u"keep\tme\nb\tc\n"));
}

// The sample installation's user dictionary "demo", as the build wrote it.
TEST(PatchPhraseListTest, TheInstalledSampleReads) {
    const std::string engine =
        std::filesystem::path(VANTREL_VERBATRIX_PATH).parent_path().string() + "/";
    PatchPhraseList list(engine + "enes/User Dictionaries/demo_PP.txt");
    list.Load();
    ASSERT_TRUE(list.Loaded());
    // The order counts, as Parse keeps that of the lines.
    EXPECT_EQ(ListOf(list), (Pairs{{u"New York", u"Nueva York"},
                                   {u"Main Street", u"Calle Mayor"},
                                   {u"Vantrel Server", u"Servidor Vantrel"}}));
}

}  // namespace
}  // namespace comserver
