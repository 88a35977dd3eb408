// Test set-up of the rule-language front end: a menu text file whose
// section 9 names the parts of speech (each by its English name, and
// "Pos" and its number) and holds the parse-error texts, with the symbol
// table filled from it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "mt/libraries/objectstate/str_dyn.h"
#include "mt/libraries/objectstate/testing/scratch_dir.h"

namespace MTBase::testing {

// The parse-error texts of entries 390 to 465 in order.
extern const char* const kParseErrorTexts[];
extern const uint32_t kParseErrorTextCount;

// The listing of a stored procedure record: its kind and name on the first
// line ("12 XXXYYYZZZ"), then one instruction a line as DisassembleAt
// shows it; "bad record" when it does not read.
std::string RecordListing(const CStrDyn& record);

class RuleFrontTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    // The menu text file closed: every entry reads "***".
    static void CloseMenu();
    static void OpenMenu();

    static inline ScratchDir* dir_ = nullptr;
};

}  // namespace MTBase::testing
