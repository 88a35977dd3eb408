/*
 * Tests Registry and its helper functions on scratch hives, often checking through a second object
 * or the hive itself what the first one did. Most cases are scenarios in one table, run in order
 * within a single test; the hives are not reset between them, so they work under separate keys.
 * The last test covers copying and a hive that turns read-only.
 */
#include "comserver/common/settings/registry.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "comserver/common/testing/scratch_hives.h"

namespace comserver {
namespace {

using namespace std::string_literals;
using Names = std::vector<std::string>;

class RegistryTest : public testing::ScratchHivesTest {};

// Returns the path carried by the exception, or a text that is none of the tested paths, so that
// an exception for the empty path differs from no exception. Other exceptions pass through.
std::string ThrownPath(const std::function<void()>& action) {
    try {
        action();
    } catch (const RegistryKeyMissing& missing) {
        EXPECT_EQ(missing.GetMessage(), missing.Path());
        return missing.Path();
    }
    return "(nothing thrown)";
}

TEST_F(RegistryTest, KeyStoreBehaviours) {
    struct Scenario {
        const char* name;
        // A failed ASSERT returns only from its own lambda, so the remaining scenarios still run.
        std::function<void()> run;
    };
    const Scenario scenarios[] = {
        {"a missing key reads as defaults and is not created",
         [&] {
             Registry key(HKEY_CURRENT_USER, "Software\\Missing");
             std::string text = "kept";
             EXPECT_FALSE(key.ReadString("v", &text));
             // The failed read must leave the caller's text as it was.
             EXPECT_EQ(text, "kept");
             EXPECT_EQ(key.GetDword("v", 7), 7u);
             EXPECT_EQ(key.GetString("v", "dflt"), "dflt");
             EXPECT_TRUE(key.EnumValues().empty());
             EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, "Software\\Missing"));
         }},
        {"a write creates every key below the first, one-character ones too",
         [&] {
             Registry key(HKEY_CURRENT_USER, "Software\\A\\B\\C");
             ASSERT_EQ(key.WriteDword("n", 5), 0);
             EXPECT_EQ(key.GetDword("n", 0), 5u);
             // Another object, with path and name in other case, reaches the same value.
             EXPECT_EQ(Registry(HKEY_CURRENT_USER, "software\\a\\b\\c").GetDword("N", 0), 5u);
             // Only direct children are listed: B, but not the C below it.
             EXPECT_EQ(Registry(HKEY_CURRENT_USER, "Software\\A").EnumSubKeys(), Names{"B"});
         }},
        {"a deletion on a missing path creates it and finds no value",
         [&] {
             Registry key(HKEY_CURRENT_USER, "Software\\Fresh\\Key");
             // False because there is no such value, yet opening for writing has already created
             // the path, as the next line checks.
             EXPECT_FALSE(key.DeleteValue("absent"));
             EXPECT_TRUE(RegistryKeyExists(HKEY_CURRENT_USER, "Software\\Fresh\\Key"));
         }},
        {"paths that cannot be opened for writing name themselves",
         [&] {
             for (const char* path :
                  {"Bogus\\A", "Software\\A\\", "Software\\\\A", "\\Software", ""}) {
                 // The first path fails because "Bogus" does not exist in the hive; the others are
                 // empty or have an empty component.
                 Registry key(HKEY_CURRENT_USER, path);
                 EXPECT_EQ(ThrownPath([&] { key.WriteDword("n", 1); }), path);
             }
             // The refused write must not have created the missing first component.
             EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, "Bogus"));
         }},
        {"strings keep their bytes and terminating zero",
         [&] {
             Registry key(HKEY_CURRENT_USER, "Software\\Strings");
             ASSERT_EQ(key.WriteString("abc", "abc"s), 0);
             // A plain literal selects the overload without a status, while the s suffix above
             // selects the one that returns it.
             key.WriteString("empty", "");
             platform::HiveValue stored;
             ASSERT_TRUE(UserHive().GetValue("Software\\Strings", "abc", &stored));
             // The s suffix counts the written \0, so this expects four bytes, not three.
             EXPECT_EQ(stored.data, "abc\0"s);
             EXPECT_EQ(stored.type, REG_SZ);
             EXPECT_EQ(key.GetString("abc", ""), "abc");
             // Stored as a single zero byte, the value is found and read as empty, so the default
             // "x" is not used.
             EXPECT_EQ(key.GetString("empty", "x"), "");
         }},
        {"each read takes only its own type",
         [&] {
             Registry key(HKEY_CURRENT_USER, "Software\\Types");
             ASSERT_EQ(key.WriteBool("flag", true), 0);
             ASSERT_EQ(key.WriteString("one", "1"s), 0);
             ASSERT_EQ(key.WriteBinary("none", nullptr, 0), 0);
             const uint8_t bytes[] = {0, 1, 255};
             ASSERT_EQ(key.WriteBinary("three", bytes, 3), 0);
             EXPECT_EQ(key.GetDword("flag", 9), 1u);
             // The text "1" is not converted to a number, so the default comes back.
             EXPECT_FALSE(key.GetBool("one", false));
             EXPECT_EQ(key.GetDword("one", 9), 9u);
             std::vector<uint8_t> read = {42};
             // A binary value without bytes can be stored but reads as not found, and the vector
             // keeps its 42.
             EXPECT_FALSE(key.ReadBinary("none", &read));
             EXPECT_EQ(read, std::vector<uint8_t>{42});
             ASSERT_TRUE(key.ReadBinary("three", &read));
             EXPECT_EQ(read, (std::vector<uint8_t>{0, 1, 255}));
             EXPECT_EQ(key.GetString("three", "d"), "d");
         }},
        {"enumeration by prefix ignores case and passes over the default value",
         [&] {
             Registry key(HKEY_CURRENT_USER, "Software\\Enum");
             // Writing under the empty name sets the key's default value, which neither
             // enumeration may list.
             for (const char* name : {"ABC", "", "a", "abd", "xab"}) key.WriteString(name, "v");
             // "a" is shorter than the prefix and "xab" has it in the wrong place; the rest keep
             // their creation order.
             EXPECT_EQ(key.EnumValues("ab"), (Names{"ABC", "abd"}));
             EXPECT_EQ(key.EnumValues(), (Names{"ABC", "a", "abd", "xab"}));
         }},
        {"a SubKey is the child path under the same root",
         [&] {
             Registry parent(HKEY_LOCAL_MACHINE, "Software\\X");
             SubKey child(parent, "Y");
             EXPECT_EQ(child.GetKeyPath(), "Software\\X\\Y");
             ASSERT_EQ(child.WriteDword("n", 3), 0);
             EXPECT_TRUE(MachineHive().KeyExists("Software\\X\\Y"));
             // The child must stay in its parent's hive and leave no key in the user's.
             EXPECT_FALSE(UserHive().KeyExists("Software\\X"));
             EXPECT_EQ(parent.EnumSubKeys(), Names{"Y"});
             // The subkey was created as "Y": deletion ignores case as well.
             EXPECT_TRUE(parent.DeleteKey("y"));
             EXPECT_FALSE(MachineHive().KeyExists("Software\\X\\Y"));
         }},
        {"numbered values are deleted up to the first gap",
         [&] {
             Registry key(HKEY_CURRENT_USER, "Software\\Numbered");
             for (const char* name : {"File0", "File1", "File3"}) key.WriteString(name, "f");
             DeleteNumberedValues(key, "File");
             // File2 is the gap, so the loop ends there and never tries File3.
             EXPECT_EQ(key.EnumValues(), Names{"File3"});
         }},
        {"a key path is created once",
         [&] {
             EXPECT_FALSE(CreateRegistryKeyPath(HKEY_CURRENT_USER, "Software\\Made\\Here"));
             EXPECT_TRUE(RegistryKeyExists(HKEY_CURRENT_USER, "Software\\Made\\Here"));
             // False again, this time because the key exists; the result does not tell creating
             // from finding.
             EXPECT_FALSE(CreateRegistryKeyPath(HKEY_CURRENT_USER, "Software\\Made\\Here"));
             // True reports failure: the first component "Nowhere" is missing and is never
             // created.
             EXPECT_TRUE(CreateRegistryKeyPath(HKEY_CURRENT_USER, "Nowhere\\Here"));
         }},
    };
    for (const Scenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        scenario.run();
    }
}

TEST_F(RegistryTest, CopyOpensItsOwnKeyAndWritesFailOnReadOnlyHive) {
    Registry original(HKEY_LOCAL_MACHINE, "Software\\Copy");
    ASSERT_EQ(original.WriteDword("n", 4), 0);
    // Copied while the original is open for writing; the copy starts closed and, with only reads
    // below, opens for reading.
    Registry copy(original);
    EXPECT_EQ(copy.GetKeyPath(), "Software\\Copy");
    EXPECT_EQ(copy.GetDword("n", 0), 4u);

    MakeMachineHiveReadOnly();
    // This object has not opened its key yet, so its write has to open it first and fails there
    // with an exception, although the read before it works.
    Registry fresh(HKEY_LOCAL_MACHINE, "Software\\Copy");
    EXPECT_EQ(fresh.GetDword("n", 0), 4u);
    EXPECT_EQ(ThrownPath([&] { fresh.WriteDword("n", 5); }), "Software\\Copy");
    // A key opened for writing before keeps its status results.
    EXPECT_NE(original.WriteDword("n", 6), 0);
    // The failed writes of 5 and 6 left the stored 4 in place.
    EXPECT_EQ(copy.GetDword("n", 0), 4u);
}

}  // namespace
}  // namespace comserver
