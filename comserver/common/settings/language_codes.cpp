/*
 * Holds the language code lists, built once per process and handed out by reference or as copies.
 * Every accessor reaches them through Lists(), which fills them first, so callers need no set-up
 * call.
 */
#include "comserver/common/settings/language_codes.h"

#include <algorithm>
#include <mutex>

namespace comserver {
namespace {

struct LanguageCodeLists {
    std::vector<std::u16string> secondary, all, primary;
};

std::once_flag g_filled;
LanguageCodeLists* g_lists = nullptr;  // never destroyed

const LanguageCodeLists& Lists() {
    // call_once returns only when the filling is complete and visible to this thread, so the plain
    // pointer can be read without a lock.
    FillLanguageCodeLists();
    return *g_lists;
}

}  // namespace

void FillLanguageCodeLists() {
    std::call_once(g_filled, [] {
        auto* lists = new LanguageCodeLists;
        lists->primary = {u"en", u"ar", u"zh", u"nl", u"fa", u"fr", u"de", u"he", u"id", u"it",
                          u"ja", u"ko", u"pl", u"pt", u"ru", u"es", u"tl", u"tr", u"uk"};
        lists->secondary = {u"af", u"sq", u"be", u"bg", u"ca", u"hr", u"cs", u"da", u"et",
                            u"fi", u"gl", u"el", u"ht", u"hi", u"hu", u"is", u"ga", u"lv",
                            u"lt", u"mk", u"ms", u"ml", u"mt", u"no", u"ro", u"sr", u"sk",
                            u"sl", u"sw", u"sv", u"th", u"vi", u"cy", u"yi"};
        lists->all = lists->secondary;
        lists->all.insert(lists->all.end(), lists->primary.begin(), lists->primary.end());
        // Set last, so the pointer never leads to half-filled lists. If an allocation throws
        // earlier, the flag stays unset and the next call tries again.
        g_lists = lists;
    });
}

const std::vector<std::u16string>& PrimaryLanguageCodes() {
    return Lists().primary;
}
const std::vector<std::u16string>& SecondaryLanguageCodes() {
    return Lists().secondary;
}
const std::vector<std::u16string>& AllLanguageCodes() {
    return Lists().all;
}

std::vector<std::u16string> GetLanguageCodes(bool all) {
    return all ? AllLanguageCodes() : SecondaryLanguageCodes();
}

std::vector<std::u16string> GetPrimaryLanguageCodes() {
    return PrimaryLanguageCodes();
}

// Compares exactly, so u"EN" is not found, and u"en" is found only when `all` is true.
bool IsListedLanguageCode(std::u16string_view code, bool all) {
    const std::vector<std::u16string>& codes = all ? AllLanguageCodes() : SecondaryLanguageCodes();
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

}  // namespace comserver
