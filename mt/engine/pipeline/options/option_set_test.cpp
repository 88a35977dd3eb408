/*
 * Tests reading, lookup, sharing and renaming of option sets. Small helpers build option files as
 * strings, from a text block up to a whole file, and Read parses them from memory; the
 * OptionSetFile tests go through the legacy file layer with scratch folders instead.
 */
#include "mt/engine/pipeline/options/option_set.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "mt/engine/pipeline/options/option_lines.h"
#include "mt/libraries/objectstate/legacy_file/mt_file_functions.h"
#include "mt/libraries/objectstate/testing/dyn_heap_fault.h"
#include "mt/libraries/objectstate/testing/scratch_dir.h"

using MTBase::CStrDyn;

namespace {

// A text block of English names, each its own pair.
std::string Block(const std::vector<std::string>& names) {
    // Block({"A"}) gives the four lines "{", "A", "1000" and "}"; several names give repeated
    // pairs of the same language.
    std::string block = "{\n";
    for (const std::string& name : names) block += name + "\n1000\n";
    return block + "}\n";
}

// An option whose name is the text block `name`.
std::string OptionNamed(const std::string& name, const std::vector<std::string>& values,
                        const std::string& defaultLine) {
    std::string option = "optionDescription:\noptionName:\n" + name + "optionValues:\n";
    // Each value becomes a group with a single English name. With no values "end" follows
    // "optionValues:" at once, which is a sound option.
    for (const std::string& value : values) option += "group\n" + Block({value});
    return option + "end\ndefaultIndex:\n" + defaultLine + "\n";
}

std::string Option(const std::string& name, const std::vector<std::string>& values,
                   const std::string& defaultLine) {
    return OptionNamed(Block({name}), values, defaultLine);
}

std::string File(const std::string& options) {
    return "OptionFile\n1\n0\n" + options + "end\n";
}

COptionSet Read(const std::string& bytes) {
    COptionSet set;
    COptionLineReader lines(bytes);
    set.ReadFile(lines);
    return set;
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text. Turning "\n" into "\r\n" would otherwise find
    // the new "\n" again and never end.
    for (size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// A file and what the set must hold after reading it. With `options` 0 the last two fields are not
// checked.
struct FileCase {
    const char* what;
    std::string bytes;
    int32_t status;
    int32_t options;
    int32_t defaultIndex;  // of option 0, when there is one
    bool listed;
};

TEST(OptionSetRead, FilesOfTheEdgeCases) {
    const std::string audience = Option("Audience", {"Direct", "Indirect", "None"}, "2");
    // A block reads at most 500 lines where a text or "}" may stand: 499 names and the brace fit,
    // while 500 names use them up before the brace is reached.
    std::vector<std::string> pairs499(499, "Name");
    std::vector<std::string> pairs500(500, "Name");
    // The sound file without its four characters "end\n", then a second option cut off before
    // "defaultIndex:". Its name and values read well, but the next line is empty, so it is dropped
    // and the first option stays.
    const std::string truncated =
        File(audience).substr(0, File(audience).size() - 4) +
        Option("Address", {"Formal"}, "0")
            .substr(0, Option("Address", {"Formal"}, "0").find("defaultIndex:"));
    // 4294967298 is 2^32 + 2: a conversion that wrapped would give 2, while the expected value is
    // 0. In "2,abc" the flag cannot be read, counts as 0 and so means not listed.
    const FileCase cases[] = {
        {"a sound file", File(audience), 0, 1, 2, true},
        {"blanks around the keyword", "  OptionFile \n1\n0\n" + audience + " end \n", 0, 1, 2,
         true},
        {"a keyword in another case", "optionfile\n1\n0\n" + audience + "end\n", 1, 0, 0, true},
        {"not listed", File(Option("Audience", {"A", "B", "C"}, "2,0")), 0, 1, 2, false},
        {"listed by a non-zero flag", File(Option("Audience", {"A"}, "1,7")), 0, 1, 1, true},
        {"a flag that is no number", File(Option("Audience", {"A"}, "2,abc")), 0, 1, 2, false},
        {"a default that is no number", File(Option("Audience", {"A"}, "x")), 0, 1, 0, true},
        {"a default too large for 32 bits", File(Option("Audience", {"A"}, "4294967298,1")), 0, 1,
         0, true},
        {"a negative default", File(Option("Audience", {"A"}, "-1")), 0, 1, -1, true},
        {"an option without values", File(Option("Var1", {}, "0")), 0, 1, 0, true},
        {"499 pairs and the closing line", File(OptionNamed(Block(pairs499), {"A"}, "0")), 0, 1, 0,
         true},
        {"500 pairs", File(OptionNamed(Block(pairs500), {"A"}, "0")), 1, 0, 0, true},
        {"ends after the second option's values", truncated, 1, 1, 2, true},
        {"no end line", File(audience).substr(0, File(audience).size() - 4), 1, 1, 2, true},
        {"CR line ends", Replace(File(audience), "\n", "\r"), 0, 1, 2, true},
        {"CR LF line ends", Replace(File(audience), "\n", "\r\n"), 0, 1, 2, true},
        {"no final line end", File(audience).substr(0, File(audience).size() - 1), 0, 1, 2, true},
        {"an empty file", "", 1, 0, 0, true},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.what);
        const COptionSet set = Read(c.bytes);
        EXPECT_EQ(set.GetStatus(), c.status);
        ASSERT_EQ(set.GetOptionCount(), c.options);
        EXPECT_EQ(set.GetDefaults().GetSize(), static_cast<uint32_t>(c.options));
        if (c.options == 0) continue;
        EXPECT_EQ(set.GetDefaults().GetAt(0), c.defaultIndex);
        EXPECT_EQ(set.GetListed(0), c.listed);
    }
}

TEST(OptionSetRead, NamesAndValuesOfASoundFile) {
    const COptionSet set =
        Read(File(Option("Audience", {"Direct", "Indirect"}, "1") + Option("Var1", {}, "0,0")));
    ASSERT_EQ(set.GetStatus(), 0);
    EXPECT_STREQ(set.GetOptionName(1, 1000).GetText(), "Var1");
    EXPECT_EQ(set.GetValueCount(0), 2);
    EXPECT_EQ(set.GetValueCount(1), 0);
    EXPECT_STREQ(set.GetValueName(0, 1, 1000).GetText(), "Indirect");
    EXPECT_EQ(set.FindOption("Var1", 1000), 1);
    EXPECT_EQ(set.FindOption("var1", 1000), -1);
    EXPECT_EQ(set.FindValue("Audience", "Indirect", 1000), 1);
    EXPECT_EQ(set.FindValue("Audience", "indirect", 1000), -1);
    EXPECT_EQ(set.FindValue("Var2", "Indirect", 1000), -1);
    // Numbers outside the lists.
    for (int32_t option : {-1, 2, 1000}) {
        EXPECT_TRUE(set.GetOptionName(option, 1000).GetLength() == 0);
        EXPECT_EQ(set.GetValueCount(option), 0);
        EXPECT_TRUE(set.GetListed(option));
    }
    for (int32_t value : {-1, 2}) EXPECT_EQ(set.GetValueName(0, value, 1000).GetLength(), 0u);
    // Without a body GetListed gives false, whereas a number outside an existing list gives true
    // above.
    const COptionSet none;
    EXPECT_EQ(none.GetOptionCount(), 0);
    EXPECT_FALSE(none.GetListed(0));
    EXPECT_EQ(none.FindOption("Var1", 1000), -1);
    EXPECT_EQ(none.GetDefaults().GetSize(), 0u);
}

TEST(OptionSetRead, NamesFallBackToEnglishThenToEmpty) {
    // Option 0 has an English and a Spanish name, option 1 only a Spanish one. Language 1002 has
    // no pair in either, so it reads "Address" from the first and an empty text from the second.
    const std::string name = "{\nAddress\n1000\nTratamiento\n1001\n}\n";
    const std::string spanishOnly = "{\nTratamiento\n1001\n}\n";
    const std::string values = "optionValues:\nend\ndefaultIndex:\n0\n";
    const COptionSet set = Read(File("optionDescription:\noptionName:\n" + name + values +
                                     "optionDescription:\noptionName:\n" + spanishOnly + values));
    ASSERT_EQ(set.GetStatus(), 0);
    EXPECT_STREQ(set.GetOptionName(0, 1001).GetText(), "Tratamiento");
    EXPECT_STREQ(set.GetOptionName(0, 1002).GetText(), "Address");
    EXPECT_STREQ(set.GetOptionName(1, 1001).GetText(), "Tratamiento");
    EXPECT_STREQ(set.GetOptionName(1, 1002).GetText(), "");
}

TEST(OptionSetRead, KeepsTabsAndBytesAndTrimsOnlyBlanks) {
    // The default line is trimmed to "0 , 0" and split at the comma into "0 " and " 0"; the number
    // parser skips the leading blank, so the flag is 0.
    const COptionSet set = Read(File(Option(" \tMarca \xE9 ", {"\t"}, " 0 , 0 ")));
    ASSERT_EQ(set.GetStatus(), 0);
    EXPECT_STREQ(set.GetOptionName(0, 1000).GetText(), "\tMarca \xE9");
    EXPECT_STREQ(set.GetValueName(0, 0, 1000).GetText(), "\t");
    EXPECT_FALSE(set.GetListed(0));
}

TEST(OptionText, SharedBodyIsCopiedBeforeSet) {
    const COptionText formal(1000, "Formal");
    COptionText copy = formal;
    // Language 1000 is already there, so its text is replaced; 1001 is new and is appended, which
    // makes 2 pairs and not 3.
    EXPECT_TRUE(copy.Set(1000, "Familiar"));
    EXPECT_TRUE(copy.Set(1001, "Familiar (t\xFA)"));
    EXPECT_STREQ(formal.Get(1000).GetText(), "Formal");
    EXPECT_EQ(formal.GetCount(), 1u);
    EXPECT_STREQ(copy.Get(1000).GetText(), "Familiar");
    EXPECT_STREQ(copy.Get(1001).GetText(), "Familiar (t\xFA)");
    EXPECT_EQ(copy.GetCount(), 2u);
}

class OptionSetFile : public ::testing::Test {
  protected:
    void SetUp() override { MTBase::MTFileInitDirectories((kind0_.Path() + "/").c_str()); }
    // The folder setting belongs to the file layer, not to the fixture, so it is cleared before
    // kind0_ is destroyed.
    void TearDown() override { MTBase::MTFileInitDirectories(""); }

    MTBase::testing::ScratchDir kind0_;
};

TEST_F(OptionSetFile, LooksInKindZeroBeforeKindSeven) {
    MTBase::testing::ScratchDir current;
    const std::filesystem::path saved = std::filesystem::current_path();
    // Kind 7 finds the file in the current folder here, so the test moves there. The first set is
    // read while the kind 0 folder is still empty, the second when both hold an ES.bop.
    std::filesystem::current_path(current.Path());
    current.Write("ES.bop", File(Option("Seven", {}, "0")));
    const COptionSet fromSeven(OptionFileName(1000, 1001));
    kind0_.Write("ES.bop", File(Option("Zero", {}, "0")));
    const COptionSet fromZero(OptionFileName(1000, 1001));
    // Put back before the checks and before `current` is destroyed, so later tests do not run in
    // its folder.
    std::filesystem::current_path(saved);

    EXPECT_STREQ(fromSeven.GetOptionName(0, 1000).GetText(), "Seven");
    EXPECT_STREQ(fromZero.GetOptionName(0, 1000).GetText(), "Zero");
    EXPECT_EQ(fromZero.GetStatus(), 0);
}

TEST_F(OptionSetFile, MissingFileGivesStatus3000) {
    const COptionSet set(CStrDyn("XY.bop"));
    EXPECT_EQ(set.GetStatus(), MTBase::kObjectStateNoMemory);
    EXPECT_EQ(set.GetOptionCount(), 0);
}

TEST_F(OptionSetFile, FailingAllocationGivesStatus3000WithoutLeak) {
    kind0_.Write("ES.bop", File(Option("Audience", {"Direct", "Indirect"}, "1") +
                                Option("Address", {"Formal", "Familiar"}, "0")));
    bool failed = false;
    // Each pass hands the fault a higher number, until a pass ends without a failed allocation;
    // 1000 only bounds the loop.
    for (int pass = 0; pass < 1000; ++pass) {
        SCOPED_TRACE(pass);
        MTBase::ScopedDynHeapFault fault(pass, 1);
        const COptionSet set(CStrDyn("ES.bop"));
        if (fault.Failures() == 0) {
            EXPECT_EQ(set.GetStatus(), 0);
            break;
        }
        // A counted string's body falls back to the allocator's reserve.
        if (set.GetStatus() == 0) {
            EXPECT_EQ(set.GetOptionCount(), 2);
            continue;
        }
        EXPECT_EQ(set.GetStatus(), MTBase::kObjectStateNoMemory);
        failed = true;
    }
    // Without this the test would also pass if no failure ever reached the status.
    EXPECT_TRUE(failed);
}

TEST(OptionSetSharing, CopiesShareTheBodyUntilTheLastRelease) {
    // substr(1) cuts the "O" from "OptionFile", which gives status 1; the assignment below must
    // replace that status as well as the body.
    COptionSet set = Read(File(Option("Audience", {"Direct"}, "0")).substr(1));
    ASSERT_EQ(set.GetStatus(), 1);
    set = Read(File(Option("Audience", {"Direct"}, "0")));
    COptionSet copy(set);
    COptionSet other;
    other.InitFrom(set);
    EXPECT_EQ(set.GetRefCount(), 3);
    EXPECT_EQ(other.GetStatus(), 0);
    set.Release();
    copy.Release();
    EXPECT_EQ(set.GetOptionCount(), 0);
    EXPECT_EQ(other.GetRefCount(), 1);
    EXPECT_STREQ(other.GetOptionName(0, 1000).GetText(), "Audience");

    // Forty characters end after "option" of "optionName:", so the option fails at its first
    // keyword. The copy must carry the status along.
    const COptionSet broken = Read(File(Option("Audience", {"Direct"}, "0")).substr(0, 40));
    const COptionSet brokenCopy(broken);
    EXPECT_EQ(brokenCopy.GetStatus(), 1);
}

TEST(OptionSetSharing, FirstValueRenameChangesOnlyThisHandlesBody) {
    const COptionSet file =
        Read(File(Option("Var1", {}, "0") + Option("Address", {"Formal"}, "0")));
    COptionSet own(file);
    // Option 0 has no values and gets its first one; option 1 has its value 0 replaced. The first
    // call clones the body shared with `file`, the second changes it in place.
    EXPECT_TRUE(own.SetFirstValueName(0, "libre"));
    EXPECT_TRUE(own.SetFirstValueName(1, "Usted"));
    EXPECT_FALSE(own.SetFirstValueName(2, "Usted"));
    EXPECT_EQ(own.GetRefCount(), 1);
    EXPECT_STREQ(own.GetValueName(0, 0, 1001).GetText(), "libre");
    for (const int32_t language : {1000, 1001, 1002, 1005}) {
        EXPECT_STREQ(own.GetValueName(1, 0, language).GetText(), "Usted") << language;
    }
    EXPECT_EQ(file.GetValueCount(0), 0);
    EXPECT_STREQ(file.GetValueName(1, 0, 1001).GetText(), "Formal");
}

TEST(OptionFileNames, LettersOfTheDirection) {
    EXPECT_STREQ(OptionFileName(1000, 1001).GetText(), "ES.bop");
    EXPECT_STREQ(OptionFileName(1002, 1000).GetText(), "GE.bop");
    // 999 is no known language, so its letter is a blank.
    EXPECT_STREQ(OptionFileName(1005, 999).GetText(), "P .bop");
}

}  // namespace
