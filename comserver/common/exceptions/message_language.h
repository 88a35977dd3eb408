// The message language: which user-interface language the program's own
// texts (exception messages, catalogue texts) are written in.
//
// Every process has a default kind, taken from the user's locale at start-up
// (InitMessageLanguage). A thread may set a kind of its own over that default
// (SetMessageLanguage, ScopedMessageLanguage); a request that sets its
// client's language therefore never changes what a concurrent request sees.
// A caller that formats texts on another thread sets the kind there.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace comserver {

// The numbers are fixed; 0 names no language.
using MessageLanguage = int32_t;

constexpr MessageLanguage kMessageLanguageNone = 0;
constexpr MessageLanguage kMessageLanguageArabic = 1;
constexpr MessageLanguage kMessageLanguageChinese = 2;
constexpr MessageLanguage kMessageLanguageDutch = 3;
constexpr MessageLanguage kMessageLanguageEnglish = 4;
constexpr MessageLanguage kMessageLanguageFarsi = 5;
constexpr MessageLanguage kMessageLanguageFrench = 6;
constexpr MessageLanguage kMessageLanguageGerman = 7;
constexpr MessageLanguage kMessageLanguageHebrew = 8;
constexpr MessageLanguage kMessageLanguageIndonesian = 9;
constexpr MessageLanguage kMessageLanguageItalian = 10;
constexpr MessageLanguage kMessageLanguageJapanese = 11;
constexpr MessageLanguage kMessageLanguageKorean = 12;
constexpr MessageLanguage kMessageLanguagePashto = 13;
constexpr MessageLanguage kMessageLanguagePolish = 14;
constexpr MessageLanguage kMessageLanguagePortuguese = 15;
constexpr MessageLanguage kMessageLanguageRussian = 16;
constexpr MessageLanguage kMessageLanguageSpanish = 17;
constexpr MessageLanguage kMessageLanguageTagalog = 18;
constexpr MessageLanguage kMessageLanguageTurkish = 19;
constexpr MessageLanguage kMessageLanguageUkrainian = 20;
constexpr MessageLanguage kMessageLanguageUrdu = 21;

// The kind of the user's locale: the first non-empty of the environment
// variables LC_ALL, LC_MESSAGES and LANG, read up to its first "_", "." or
// "@" ("fr_FR.UTF-8" is French). Only Chinese, Dutch, English, French,
// German, Italian, Portuguese and Spanish come from the locale; every other
// locale, "C" and an unset one give English.
MessageLanguage GetUserUiLanguage();

// Sets the process default to GetUserUiLanguage(). The program calls it once
// at start-up; until then the default is computed on first use the same way.
void InitMessageLanguage();

// The kind in force on the calling thread: its own kind when one is set,
// else the process default.
MessageLanguage GetMessageLanguage();

// Makes `kind` the calling thread's own kind; kMessageLanguageNone clears it,
// so that the thread follows the process default again.
void SetMessageLanguage(MessageLanguage kind);

// Sets the calling thread's kind for the guard's lifetime and restores the
// thread's earlier setting (its own kind, or none) on every way out. Must be
// destroyed on the thread that made it.
class ScopedMessageLanguage {
  public:
    explicit ScopedMessageLanguage(MessageLanguage kind);
    ~ScopedMessageLanguage();
    ScopedMessageLanguage(const ScopedMessageLanguage&) = delete;
    ScopedMessageLanguage& operator=(const ScopedMessageLanguage&) = delete;

  private:
    MessageLanguage m_previous;
};

// The kind of a two-letter code ("fr" is French), compared exactly and
// case-sensitively; English for any other text, "FR" and "fr-FR" included.
MessageLanguage LanguageCodeToKind(std::u16string_view code);

// The code of the kind in force for the languages that have localized
// resources; "en" for English, Farsi, Indonesian, Pashto, Tagalog, Turkish,
// Urdu and any number outside the table. The text lives as long as the
// program.
std::u16string_view GetMessageLanguageCode();

// The primary language id of a kind; 9 (English) for a number outside the
// table.
int32_t MessageLanguageToLangId(MessageLanguage kind);

}  // namespace comserver
