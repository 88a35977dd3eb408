/*
 * Checks that counts move in step in the holder's map and in the per-user settings, that an
 * unknown count survives adjustments, and that the open test looks at the forward file. A count
 * stored before the first load serves as the starting value, so the tests set it up ahead of the
 * call they examine.
 */
#include "comserver/program/user_dictionaries/user_dictionary_counts.h"

#include <gtest/gtest.h>

#include "comserver/common/exceptions/tessaro_exception.h"
#include "comserver/program/user_dictionaries/user_dictionary_testing.h"

namespace comserver {
namespace {

class UserDictionaryCountsTest : public testing::UserDictionaryTest {};

TEST_F(UserDictionaryCountsTest, CountsAreStoredPerDirectionUnderTheProgramsKey) {
    EXPECT_EQ(GetProgramBaseName(), "comserver_program_tests");
    const TranslationOptions enFr = Options(u"en", u"fr");
    DictInfoCache(enFr).SetCount(u"Legal", 41);
    // Reads the setting directly, past DictInfoCache, to pin the key path and the value name:
    // direction, underscore, safe name, here enfr_Legal.
    Registry stored(HKEY_CURRENT_USER,
                    "Software\\Orvane\\Configuration\\comserver_program_tests\\DictionaryInfo");
    uint32_t value = 0;
    ASSERT_TRUE(stored.ReadDword("enfr_Legal", &value));
    EXPECT_EQ(value, 41u);
    EXPECT_EQ(StoredCount(Options(u"fr", u"en"), u"Legal"), std::nullopt);

    EngineLock lock = Lock(enFr);
    // The map has no entry yet, so this call loads the stored 41 and then makes it 42; the two
    // decrements below bring it to 40.
    IncrementUserDictionaryCount(lock.Session(), u"Legal");
    EXPECT_EQ(Count(u"Legal"), 42);
    EXPECT_EQ(StoredCount(enFr, u"Legal"), 42);
    DecrementUserDictionaryCount(lock.Session(), u"Legal");
    DecrementUserDictionaryCount(lock.Session(), u"Legal");
    EXPECT_EQ(Count(u"Legal"), 40);
    EXPECT_EQ(StoredCount(enFr, u"Legal"), 40);
}

TEST_F(UserDictionaryCountsTest, AnUnknownCountStaysUnknown) {
    const TranslationOptions enFr = Options(u"en", u"fr");
    EngineLock lock = Lock(enFr);
    // The client's name My.Dict becomes My_Dict. The -1 found in the store afterwards was written
    // by the load, not by the adjustment.
    IncrementUserDictionaryCount(lock.Session(), u"My.Dict");
    EXPECT_EQ(Count(u"My_Dict"), -1);
    EXPECT_EQ(StoredCount(enFr, u"My_Dict"), -1);
    DecrementUserDictionaryCount(lock.Session(), u"My_Dict");
    EXPECT_EQ(Count(u"My_Dict"), -1);
    EXPECT_EQ(StoredCount(enFr, u"My_Dict"), -1);
}

// The open test needs the forward file; a failure adds no entry, so the
// next call tries again.
TEST_F(UserDictionaryCountsTest, AFailedOpenTestLeavesNoEntry) {
    const TranslationOptions enFr = Options(u"en", u"fr");
    EXPECT_THROW(LoadUserDictHeadwordCache(*m_holder, u"Legal", enFr, true), SystemErrorException);
    // This is the reverse file of en–fr; its presence must not satisfy the open test.
    m_install.WriteFile("enfr/User Dictionaries/enfr/FELegal.CDS");
    EXPECT_THROW(LoadUserDictHeadwordCache(*m_holder, u"Legal", enFr, true), SystemErrorException);
    EXPECT_EQ(Count(u"Legal"), std::nullopt);
    EXPECT_EQ(StoredCount(enFr, u"Legal"), std::nullopt);

    m_install.WriteFile("enfr/User Dictionaries/enfr/EFLegal.CDS");
    LoadUserDictHeadwordCache(*m_holder, u"Legal", enFr, true);
    EXPECT_EQ(Count(u"Legal"), -1);
    EXPECT_EQ(StoredCount(enFr, u"Legal"), -1);
}

}  // namespace
}  // namespace comserver
