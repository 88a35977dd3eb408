/*
 * Checks a session's current values, its lookups by name and its private renames against a small
 * option file held in memory. Every test builds its sessions from the fixture's pair_ and
 * afterwards looks at pair_ as well, since a rename must not reach it. The reference count of
 * pair_ shows whether a session still shares the set or has taken its own copy.
 */
#include "mt/engine/pipeline/options/session_options.h"

#include <gtest/gtest.h>

#include <string>

#include "mt/engine/pipeline/options/option_lines.h"
#include "mt/libraries/objectstate/testing/dyn_heap_fault.h"

using MTBase::CStrDyn;

namespace {

// Option 0 "Audience" (default 1), option 1 "Address" with English and
// Spanish names (default 0), option 2 "Var1" without values.
constexpr char kPairFile[] =
    "OptionFile\n1\n0\n"
    "optionDescription:\noptionName:\n{\nAudience\n1000\nP\xFA"
    "blico\n1001\n}\noptionValues:\n"
    "group\n{\nDirect Audience\n1000\n}\ngroup\n{\nIndirect Audience\n1000\n}\n"
    "end\ndefaultIndex:\n1\n"
    "optionDescription:\noptionName:\n{\nAddress\n1000\nTratamiento\n1001\n}\noptionValues:\n"
    "group\n{\nFormal\n1000\nUsted\n1001\n}\ngroup\n{\nFamiliar\n1000\nT\xFA\n1001\n}\n"
    "end\ndefaultIndex:\n0\n"
    "optionDescription:\noptionName:\n{\nVar1\n1000\n}\noptionValues:\nend\ndefaultIndex:\n0,1\n"
    "end\n";

class SessionOptionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        COptionLineReader lines(kPairFile);
        // A fatal failure here keeps the test body from running on a half-read set.
        ASSERT_EQ(pair_.ReadFile(lines), 0);
    }

    COptionSet pair_;
};

TEST_F(SessionOptionsTest, ValuesStartAtTheDefaultsAndStayInRange) {
    CSessionOptions session(pair_, 1001);
    EXPECT_EQ(session.GetValue(0), 1);
    EXPECT_EQ(session.GetValue(1), 0);
    EXPECT_EQ(session.GetValue(-1), -1);
    EXPECT_EQ(session.GetValue(3), -1);
    session.SetValue(0, 2);  // the value count
    session.SetValue(0, -1);
    session.SetValue(3, 0);
    session.SetValue(2, 0);  // an option without values
    EXPECT_EQ(session.GetValue(0), 1);
    // The 0 comes from the option's "defaultIndex:" line, not from the SetValue call above, which
    // is refused because the value count is 0.
    EXPECT_EQ(session.GetValue(2), 0);
    session.SetValue(1, 1);
    EXPECT_STREQ(session.GetCurrentValueName(1).GetText(), "T\xFA");
    EXPECT_STREQ(session.GetCurrentValueName(3).GetText(), "");
    EXPECT_STREQ(session.GetValueTextByName("Address").GetText(), "Familiar");
    // This lookup goes by English names even in a Spanish session, so the Spanish option name
    // finds nothing.
    EXPECT_STREQ(session.GetValueTextByName("Tratamiento").GetText(), "");
    // The option exists and its current value is 0, but it has no value 0 to name.
    EXPECT_STREQ(session.GetValueTextByName("Var1").GetText(), "");

    const CSessionOptions none;
    EXPECT_EQ(none.GetLanguage(), DefaultOptionLanguage);
    EXPECT_EQ(none.GetOptionSet().GetOptionCount(), 0);
    EXPECT_EQ(none.GetValue(0), -1);
}

TEST_F(SessionOptionsTest, TwoSessionsKeepSeparateValues) {
    CSessionOptions first(pair_, 1000);
    CSessionOptions second(pair_, 1000);
    first.SetValue(0, 0);
    // "Familiar" is a known value, so only the session's number changes and no copy of the set is
    // made.
    second.SetValueByName("Address", "Familiar");
    EXPECT_EQ(first.GetValue(0), 0);
    EXPECT_EQ(first.GetValue(1), 0);
    EXPECT_EQ(second.GetValue(0), 1);
    EXPECT_EQ(second.GetValue(1), 1);
    // The three holders are pair_, first and second.
    EXPECT_EQ(pair_.GetRefCount(), 3);
}

TEST_F(SessionOptionsTest, SetValueByNameFindsOrRenamesForThisSessionOnly) {
    CSessionOptions spanish(pair_, 1001);
    CSessionOptions other(pair_, 1001);
    spanish.SetValue(1, 1);

    spanish.SetValueByName("Tratamiento", "Usted");  // a known value
    EXPECT_EQ(spanish.GetValue(1), 0);
    // "Address" is an option only in English; this session searches in Spanish, so the call
    // changes nothing.
    spanish.SetValueByName("Address", "Usted");  // no option of this Spanish name
    spanish.SetValueByName("Formato", "Usted");
    // Still pair_, spanish and other: neither a found value nor an unknown option name makes a
    // copy.
    EXPECT_EQ(pair_.GetRefCount(), 3);

    // Making value 1 current first shows that the rename below touches value 0 and leaves the
    // choice alone.
    spanish.SetValue(1, 1);
    spanish.SetValueByName("Tratamiento", "Vos");  // an unknown value
    EXPECT_EQ(spanish.GetValue(1), 1);
    // This refers to the session's own set member, so it also shows the "Var1" rename made further
    // down.
    const COptionSet& own = spanish.GetOptionSet();
    EXPECT_STREQ(own.GetValueName(1, 0, 1001).GetText(), "Vos");
    EXPECT_STREQ(own.GetValueName(1, 1, 1001).GetText(), "T\xFA");
    EXPECT_STREQ(pair_.GetValueName(1, 0, 1001).GetText(), "Usted");
    EXPECT_STREQ(other.GetOptionSet().GetValueName(1, 0, 1001).GetText(), "Usted");
    const CSessionOptions later(pair_, 1001);
    EXPECT_STREQ(later.GetOptionSet().GetValueName(1, 0, 1001).GetText(), "Usted");

    spanish.SetValueByName("Var1", "texto libre");  // an option without values
    // With no value to rename, the text is added as value 0. The current value was already 0, so
    // the text shows at once.
    EXPECT_EQ(own.GetValueCount(2), 1);
    EXPECT_EQ(spanish.GetValue(2), 0);
    EXPECT_STREQ(spanish.GetCurrentValueName(2).GetText(), "texto libre");
    EXPECT_STREQ(spanish.GetValueTextByName("Var1").GetText(), "texto libre")
        << "the engine reads the value by the option's English name";
    EXPECT_EQ(pair_.GetValueCount(2), 0);
    EXPECT_EQ(spanish.GetStatus(), 0);
}

// Repeats the rename with the heap fault placed by the pass number, until a pass meets no failure
// and the rename goes through. When the session reports a failure, the old name and both values
// must still be there.
TEST_F(SessionOptionsTest, RenameOutOfMemoryLosesNothing) {
    bool failed = false;
    for (int pass = 0; pass < 100; ++pass) {
        SCOPED_TRACE(pass);
        CSessionOptions session(pair_, 1000);
        // Starts after the session is built, so the constructor's allocations are not disturbed.
        MTBase::ScopedDynHeapFault fault(pass, 1);
        session.SetValueByName("Address", "Polite");
        if (fault.Failures() == 0) {
            EXPECT_STREQ(session.GetOptionSet().GetValueName(1, 0, 1000).GetText(), "Polite");
            break;
        }
        // A failed allocation need not show in the session's status; such a pass is skipped, and
        // the check after the loop demands at least one that did.
        if (session.GetStatus() == 0) continue;
        failed = true;
        EXPECT_EQ(session.GetStatus(), MTBase::kObjectStateNoMemory);
        EXPECT_STREQ(session.GetOptionSet().GetValueName(1, 0, 1000).GetText(), "Formal");
        EXPECT_EQ(session.GetOptionSet().GetValueCount(1), 2);
    }
    EXPECT_TRUE(failed);
    EXPECT_STREQ(pair_.GetValueName(1, 0, 1000).GetText(), "Formal");
}

}  // namespace
