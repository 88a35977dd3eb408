/*
 * Picks the language of messages and translates between its kind, its two-letter code and its
 * numeric id. A kind set for the calling thread wins; otherwise a process-wide default applies,
 * taken from the locale environment variables on first use or by InitMessageLanguage. Kinds are
 * looked up by position in one constant table, and whatever cannot be resolved falls back to
 * English.
 */
#include "comserver/common/exceptions/message_language.h"

#include <atomic>
#include <cstdlib>
#include <iterator>

namespace comserver {
namespace {

struct LanguageRow {
    // Must agree with the row's position, because FindRow indexes by kind and does not compare
    // this field.
    MessageLanguage kind;
    std::u16string_view code;
    int32_t langId;
    bool hasResources;  // localized module resources exist for the code
};

// In kind order; row i holds kind i + 1.
constexpr LanguageRow kLanguages[] = {
    {kMessageLanguageArabic, u"ar", 1, true},
    {kMessageLanguageChinese, u"zh", 4, true},
    {kMessageLanguageDutch, u"nl", 19, true},
    {kMessageLanguageEnglish, u"en", 9, true},
    {kMessageLanguageFarsi, u"fa", 41, false},
    {kMessageLanguageFrench, u"fr", 12, true},
    {kMessageLanguageGerman, u"de", 7, true},
    {kMessageLanguageHebrew, u"he", 13, true},
    {kMessageLanguageIndonesian, u"id", 33, false},
    {kMessageLanguageItalian, u"it", 16, true},
    {kMessageLanguageJapanese, u"ja", 17, true},
    {kMessageLanguageKorean, u"ko", 18, true},
    {kMessageLanguagePashto, u"ps", 99, false},
    {kMessageLanguagePolish, u"pl", 21, true},
    {kMessageLanguagePortuguese, u"pt", 22, true},
    {kMessageLanguageRussian, u"ru", 25, true},
    {kMessageLanguageSpanish, u"es", 10, true},
    {kMessageLanguageTagalog, u"tl", 177, false},  // the system's own number
    {kMessageLanguageTurkish, u"tr", 31, false},
    {kMessageLanguageUkrainian, u"uk", 34, true},
    {kMessageLanguageUrdu, u"ur", 32, false},
};

// Returns null for 0 and for kinds past the table's end. Kind 4 gives row 3, "en".
const LanguageRow* FindRow(MessageLanguage kind) {
    if (kind < 1 || kind > static_cast<MessageLanguage>(std::size(kLanguages))) return nullptr;
    return &kLanguages[kind - 1];
}

// 0 until the default has been computed.
std::atomic<MessageLanguage> g_processKind{kMessageLanguageNone};
// Every thread starts without a kind of its own and does not inherit one from its creator.
thread_local MessageLanguage t_threadKind = kMessageLanguageNone;

MessageLanguage ProcessKind() {
    MessageLanguage kind = g_processKind.load(std::memory_order_acquire);
    if (kind == kMessageLanguageNone) {
        MessageLanguage expected = kMessageLanguageNone;
        kind = GetUserUiLanguage();
        // If another thread stored a default first, the exchange fails and puts that value in
        // expected, so both threads return the same kind.
        if (!g_processKind.compare_exchange_strong(expected, kind, std::memory_order_acq_rel))
            kind = expected;
    }
    return kind;
}

}  // namespace

MessageLanguage GetUserUiLanguage() {
    const char* locale = nullptr;
    // The first variable that is set and not empty decides alone; a later one is not tried even if
    // its language is unknown.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && value[0] != '\0') {
            locale = value;
            break;
        }
    }
    if (locale == nullptr) return kMessageLanguageEnglish;
    std::string_view language(locale);
    // "de_DE.UTF-8" becomes "de"; with no separator the whole value is kept, so "C" matches no row
    // and gives English.
    language = language.substr(0, language.find_first_of("_.@"));

    struct LocaleRow {
        std::string_view language;
        MessageLanguage kind;
    };
    // A language outside this list gives English even when kLanguages has a row for it, as with
    // "ja".
    static constexpr LocaleRow kLocaleLanguages[] = {
        {"zh", kMessageLanguageChinese},    {"nl", kMessageLanguageDutch},
        {"en", kMessageLanguageEnglish},    {"fr", kMessageLanguageFrench},
        {"de", kMessageLanguageGerman},     {"it", kMessageLanguageItalian},
        {"pt", kMessageLanguagePortuguese}, {"es", kMessageLanguageSpanish},
    };
    for (const LocaleRow& row : kLocaleLanguages) {
        if (row.language == language) return row.kind;
    }
    return kMessageLanguageEnglish;
}

// Reads the environment again and replaces any earlier default; threads with their own kind keep
// it.
void InitMessageLanguage() {
    g_processKind.store(GetUserUiLanguage(), std::memory_order_release);
}

MessageLanguage GetMessageLanguage() {
    return t_threadKind != kMessageLanguageNone ? t_threadKind : ProcessKind();
}

// Affects the calling thread only. kMessageLanguageNone returns it to the process default.
void SetMessageLanguage(MessageLanguage kind) {
    t_threadKind = kind;
}

ScopedMessageLanguage::ScopedMessageLanguage(MessageLanguage kind) : m_previous(t_threadKind) {
    t_threadKind = kind;
}

// Must run on the thread that built the object, since the saved kind belongs to that thread. It
// also undoes any SetMessageLanguage made in between.
ScopedMessageLanguage::~ScopedMessageLanguage() {
    t_threadKind = m_previous;
}

// The match is exact and case-sensitive: "fr" is found, while "FR" and "fr-FR" give English.
MessageLanguage LanguageCodeToKind(std::u16string_view code) {
    for (const LanguageRow& row : kLanguages) {
        if (row.code == code) return row.kind;
    }
    return kMessageLanguageEnglish;
}

std::u16string_view GetMessageLanguageCode() {
    const LanguageRow* row = FindRow(GetMessageLanguage());
    // Turkish has a row but no resources, so it gives "en".
    return row != nullptr && row->hasResources ? row->code : u"en";
}

// Ignores hasResources, so Turkish still gives 31 here; the fallback 9 is the English row's id.
int32_t MessageLanguageToLangId(MessageLanguage kind) {
    const LanguageRow* row = FindRow(kind);
    return row != nullptr ? row->langId : 9;
}

}  // namespace comserver
