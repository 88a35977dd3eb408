/*
 * Checks the name parser and the texts built from its fields, mostly through tables of cases. Each
 * case is parsed into a fresh name and compared field by field, with CStr values turned into
 * std::string so that failures print readable text. Valid names, invalid names, placing in a
 * folder and cutting the leaf are tested apart.
 */
#include "mt/libraries/mtbase/filespace/file_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace MTBase {
namespace {

std::string S(const CStr& text) {
    return std::string(text.GetText(), text.GetLength());
}

std::vector<std::string> Components(const CXFileName& name) {
    std::vector<std::string> out;
    for (const CStr& c : name.GetComponents()) out.push_back(S(c));
    return out;
}

CXFileName Parse(const char* text) {
    CXFileName name;
    name.ConstructFromPath(text);
    return name;
}

// One row of expected results. The full text has its own column because it often differs from the
// input: separators become "/", scheme words get their fixed spelling, and a pipe name gives an
// empty text.
struct ParseCase {
    const char* text;
    int32_t kind;
    const char* prefix;
    bool rooted;
    bool wildcard;
    std::vector<std::string> components;
    const char* fileName;
    const char* fullText;
};

// The rows cover each kind and the less obvious endings: "/" and "/dir/" get the leaf "*" with the
// wildcard flag, while the "*" in "socket:*:5000" is a plain host and sets no flag.
TEST(FileName, ValidNames) {
    const ParseCase cases[] = {
        {"/dir/file.txt", 0, "", true, false, {"dir"}, "file.txt", "/dir/file.txt"},
        {"\\dir\\sub\\file.txt",
         0,
         "",
         true,
         false,
         {"dir", "sub"},
         "file.txt",
         "/dir/sub/file.txt"},
        {"dir\\sub/file.txt", 0, "", false, false, {"dir", "sub"}, "file.txt", "dir/sub/file.txt"},
        {"langdef.txt", 0, "", false, false, {}, "langdef.txt", "langdef.txt"},
        {"x", 0, "", false, false, {}, "x", "x"},
        {"/", 0, "", true, true, {}, "*", "/*"},
        {"/dir/", 0, "", true, true, {"dir"}, "*", "/dir/*"},
        {"dir\\*.llr", 0, "", false, true, {"dir"}, "*.llr", "dir/*.llr"},
        {"a?c", 0, "", false, true, {}, "a?c", "a?c"},
        {"../up/\xE4\xC3\xA9.txt",
         0,
         "",
         false,
         false,
         {"..", "up"},
         "\xE4\xC3\xA9.txt",
         "../up/\xE4\xC3\xA9.txt"},
        {"socket:*:5000", 6, "socket", false, false, {"*"}, "5000", "socket:*:5000"},
        {"SOCKET:host", 6, "socket", false, false, {"host"}, "", "socket:host:"},
        {"TTPIPE:", 7, "TTPipe", false, false, {}, "", ""},
        {"ttPipe:any\\thing:x", 7, "TTPipe", false, false, {}, "any\\thing:x", ""},
        {"http://host/path/a.htm",
         4,
         "http",
         false,
         false,
         {},
         "host/path/a.htm",
         "http://host/path/a.htm"},
        {"FTP://h/f", 5, "ftp", false, false, {}, "h/f", "ftp://h/f"},
    };
    for (const ParseCase& c : cases) {
        // Names the input in every failure below, since the comparisons alone would not tell which
        // row failed.
        SCOPED_TRACE(c.text);
        const CXFileName name = Parse(c.text);
        EXPECT_TRUE(name.IsValid());
        EXPECT_EQ(name.GetKind(), c.kind);
        EXPECT_EQ(S(name.GetPrefix()), c.prefix);
        EXPECT_EQ(name.IsRooted(), c.rooted);
        EXPECT_EQ(name.HasWildcard(), c.wildcard);
        EXPECT_EQ(Components(name), c.components);
        EXPECT_EQ(S(name.GetFullText()), c.fullText);
    }
}

// Only the validity flag is checked, because an invalid name keeps whatever fields were filled
// before parsing stopped.
TEST(FileName, InvalidNames) {
    const char* const cases[] = {
        "",                      // empty
        "//server/share/a.txt",  // no network shares
        "\\\\s\\t",              // likewise with backslashes
        "C:\\dir\\x",            // no drive letters
        "dir//file",             // empty component
        "a\\\\b",                // likewise
        "*\\x.txt",              // wildcard before the last component
        "d?r/x",                 // likewise
        "a|b",                   // forbidden characters
        "a<b",
        "a\"b",
        "a;b",
        "a\tb",
        "a\x7F",
        "http:host",  // "//" required
        "ftp:/x",
    };
    for (const char* text : cases) {
        EXPECT_FALSE(Parse(text).IsValid()) << text;
    }
}

TEST(FileName, DirectoryTextAndCombining) {
    // The closing "/" matters: it makes "engine" a folder. Without it "engine" would be the leaf,
    // and the directory text would be "/opt/".
    const CXFileName directory = Parse("/opt/engine/");
    EXPECT_EQ(S(directory.GetDirectoryText()), "/opt/engine/");

    CXFileName relative = Parse("sub\\langdef.txt");
    relative.CombineWithDirectory(directory);
    // The rooted flag comes from the directory, as the name itself starts without a separator.
    EXPECT_TRUE(relative.IsRooted());
    EXPECT_EQ(S(relative.GetFullText()), "/opt/engine/sub/langdef.txt");
    EXPECT_EQ(S(relative.GetDirectoryText()), "/opt/engine/sub/");

    // A rooted name keeps its own path; other kinds are not placed.
    for (const char* kept : {"/etc/x.cfg", "socket:h:1", "http://h/x"}) {
        CXFileName name = Parse(kept);
        const std::string before = S(name.GetFullText());
        name.CombineWithDirectory(directory);
        EXPECT_EQ(S(name.GetFullText()), before);
    }

    // A relative folder places a relative name inside it.
    CXFileName inRelative = Parse("x.txt");
    // Placing in a folder that is not rooted leaves the result not rooted, so the expected text
    // has no leading "/".
    inRelative.CombineWithDirectory(Parse("data/"));
    EXPECT_EQ(S(inRelative.GetFullText()), "data/x.txt");
}

TEST(FileName, FileNameAndExtension) {
    struct Case {
        const char* text;
        const char* fileName;
        const char* withoutExtension;
    };
    const Case cases[] = {
        {"dir/a.b.txt", "a.b.txt", "a.b"}, {"plain", "plain", "plain"},
        {".hidden", ".hidden", ""},        {"http://host/dir/x.htm", "x.htm", "x"},
        {"http://host.org/x", "x", "x"},
    };
    for (const Case& c : cases) {
        const CXFileName name = Parse(c.text);
        EXPECT_EQ(S(name.GetFileName()), c.fileName) << c.text;
        EXPECT_EQ(S(name.GetFileNameWithoutExtension()), c.withoutExtension) << c.text;
    }
}

}  // namespace
}  // namespace MTBase
