/*
 * Pins the content and order of the language code lists and has several threads ask for them, and
 * for the program folder, at the same time.
 */
#include "comserver/common/settings/language_codes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "comserver/common/files/file_utilities.h"

namespace comserver {
namespace {

using Codes = std::vector<std::u16string>;

TEST(LanguageCodesTest, ListsHoldTheirCodesInOrder) {
    const Codes primary = {u"en", u"ar", u"zh", u"nl", u"fa", u"fr", u"de", u"he", u"id", u"it",
                           u"ja", u"ko", u"pl", u"pt", u"ru", u"es", u"tl", u"tr", u"uk"};
    const Codes secondary = {u"af", u"sq", u"be", u"bg", u"ca", u"hr", u"cs", u"da", u"et",
                             u"fi", u"gl", u"el", u"ht", u"hi", u"hu", u"is", u"ga", u"lv",
                             u"lt", u"mk", u"ms", u"ml", u"mt", u"no", u"ro", u"sr", u"sk",
                             u"sl", u"sw", u"sv", u"th", u"vi", u"cy", u"yi"};
    Codes all = secondary;
    all.insert(all.end(), primary.begin(), primary.end());
    EXPECT_EQ(GetPrimaryLanguageCodes(), primary);
    EXPECT_EQ(GetLanguageCodes(false), secondary);
    EXPECT_EQ(GetLanguageCodes(true), all);
    EXPECT_EQ(secondary.size(), 34u);

    EXPECT_TRUE(IsListedLanguageCode(u"en", true));
    // "en" is a primary code, so the secondary list alone does not hold it.
    EXPECT_FALSE(IsListedLanguageCode(u"en", false));
    EXPECT_TRUE(IsListedLanguageCode(u"yi", false));
    EXPECT_FALSE(IsListedLanguageCode(u"EN", true));
    EXPECT_FALSE(IsListedLanguageCode(u"", true));
}

TEST(StartUpStateTest, ConcurrentFirstUsersSeeOneFilling) {
    constexpr int kThreads = 8;
    // Sized before the threads start: each thread writes only its own element, so no lock is
    // needed and nothing is reallocated meanwhile.
    std::vector<std::string> folders(kThreads);
    std::vector<Codes> lists(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            folders[i] = GetProgramFolder();
            // Even threads copy the full list here; odd ones copy the secondary list and then
            // replace it from AllLanguageCodes, so both routes are raced and every slot ends with
            // 34 + 19 = 53 codes.
            lists[i] = GetLanguageCodes(i % 2 == 0);
            if (i % 2 != 0) lists[i] = AllLanguageCodes();
        });
    }
    // The results may be read only after every thread has finished.
    for (std::thread& thread : threads) thread.join();
    for (int i = 0; i < kThreads; ++i) {
        EXPECT_EQ(folders[i], GetProgramFolderUncached());
        EXPECT_EQ(lists[i].size(), 53u);
        // 53 distinct codes out of 53 rule out a list that was filled twice.
        EXPECT_EQ(std::set<std::u16string>(lists[i].begin(), lists[i].end()).size(), 53u);
    }
    EXPECT_EQ(PrimaryLanguageCodes().size(), 19u);
}

}  // namespace
}  // namespace comserver
