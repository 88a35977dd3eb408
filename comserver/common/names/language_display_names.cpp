/*
 * Converts between language codes and names by a linear search of one constant table, a row for
 * each language and a cell for each name column. Every conversion ends in Look, which treats the
 * code as one more column, so the callers differ only in the column they search and the one they
 * return. The localized conversions get their column from NameColumnOf and the calling thread's
 * message language; the English ones fix it. The table is never written, so threads can search it
 * together without a lock.
 */
#include "comserver/common/names/language_display_names.h"

#include <optional>

#include "comserver/common/text/text_conversion.h"

namespace comserver {
namespace {

// A language named in English in every column.
constexpr LanguageDisplayName EnglishOnly(const char* code, const char* name) {
    // The name is repeated once for each of the kNameColumnCount columns. When a column is added,
    // this list and the full rows must grow with it: a short list still compiles, but leaves null
    // pointers that Look would compare or turn into a string.
    return {code, {name, name, name, name, name, name, name, name}};
}

// The columns: English, Chinese, Dutch, French, German, Italian, Portuguese,
// Spanish.
constexpr LanguageDisplayName kLanguageNames[] = {
    {"ar", {"Arabic", "阿拉伯语", "Arabisch", "Arabe", "Arabisch", "Arabo", "Árabe", "Árabe"}},
    {"zh", {"Chinese", "中文", "Chineese", "Chinois", "Chinesisch", "Cinese", "Chinês", "Chino"}},
    {"zh_s",
     {"Chinese (Simplified)", "中文(简体)", "Chineese (Versimpeld)", "Chinois {Simplifié}",
      "Chinesisch {vereinfacht}", "Cinese {semplificato}", "Chinês (simplificado)",
      "Chino {simplificado}"}},
    {"zh_t",
     {"Chinese (Traditional)", "中文(繁体)", "Chinese (Traditioneel)", "Chinois {Traditionnel}",
      "Chinesisch {traditionell}", "Cinese {tradizionale}", "Chinês (tradicional)",
      "Chino {tradicional}"}},
    {"nl",
     {"Dutch", "荷兰语", "Nederlands", "Néerlandais", "Niederländisch", "Olandese", "Holandês",
      "Holandés"}},
    {"en", {"English", "英语", "Engels", "Anglais", "Englisch", "Inglese", "Inglês", "Inglés"}},
    {"fa", {"Persian", "波斯语", "Persisch", "Persan", "Persisch", "Persico", "Pérsico", "Persa"}},
    {"fr",
     {"French", "法语", "Frans", "Français", "Französisch", "Francese", "Francês", "Francés"}},
    {"de", {"German", "德语", "Duits", "Allemand", "Deutsch", "Tedesco", "Alemão", "Alemán"}},
    {"he",
     {"Hebrew", "希伯来语", "Hebreeuws", "Hébreu", "Hebräisch", "Ebraico", "Hebraico", "Hebreo"}},
    {"id",
     {"Indonesian", "印度尼西亚语", "Indonesisch", "Indonésien", "Indonesisch", "Indonesiano",
      "Indonésio", "Indonesio"}},
    {"it",
     {"Italian", "意大利语", "Italiaans", "Italien", "Italienisch", "Italiano", "Italiano",
      "Italiano"}},
    {"ja",
     {"Japanese", "日语", "Japans", "Japonais", "Japanisch", "Giapponese", "Japonês", "Japonés"}},
    {"ko", {"Korean", "韩语", "Koreaans", "Coréen", "Koreanisch", "Coreano", "Coreano", "Coreano"}},
    {"ps",
     {"Pashto", "普什图语", "Pashto", "Pachto", "Pashto (Afghanisch)", "Pashto", "Pashto",
      "Pashto"}},
    {"pl", {"Polish", "波兰语", "Pools", "Polonais", "Polnisch", "Polacco", "Polonês", "Polaco"}},
    {"pt",
     {"Portuguese", "葡萄牙语", "Portugees", "Portugais", "Portugiesisch", "Portoghese",
      "Português", "Portugués"}},
    {"ru", {"Russian", "俄语", "Russisch", "Russe", "Russisch", "Russo", "Russo", "Ruso"}},
    {"es",
     {"Spanish", "西班牙语", "Spaans", "Espagnol", "Spanisch", "Spagnolo", "Espanhol", "Español"}},
    {"tl",
     {"Tagalog", "塔加路语", "Tagalog", "Tagalog", "Tagalog", "Tagalog", "Arquivo Tag", "Tagalo"}},
    {"tr", {"Turkish", "土耳其语", "Turks", "Turc", "Türkisch", "Turco", "Turco", "Turco"}},
    {"ur", {"Urdu", "Urdu", "Urdu", "Urdu", "Urdu", "Urdu", "Urdu", "Urdu"}},
    {"uk",
     {"Ukrainian", "乌克兰语", "Oekraiens", "Ukrainien", "Ukrainisch", "Ucraino", "Ucraniano",
      "Ucraniano"}},
    // The remaining languages have their English name in every column.
    EnglishOnly("af", "Afrikaans"),
    EnglishOnly("sq", "Albanian"),
    EnglishOnly("be", "Belarus"),
    EnglishOnly("bg", "Bulgarian"),
    EnglishOnly("ca", "Catalan"),
    EnglishOnly("hr", "Croation"),
    EnglishOnly("cs", "Czech"),
    EnglishOnly("da", "Danish"),
    EnglishOnly("et", "Estonian"),
    EnglishOnly("fi", "Finnish"),
    EnglishOnly("gl", "Galician"),
    EnglishOnly("el", "Greek"),
    EnglishOnly("ht", "Haitian Creole"),
    EnglishOnly("hi", "Hindi"),
    EnglishOnly("hu", "Hungarian"),
    EnglishOnly("is", "Icelandic"),
    EnglishOnly("ga", "Irish"),
    EnglishOnly("lv", "Latvian"),
    EnglishOnly("lt", "Lithuanian"),
    EnglishOnly("mk", "Macedonian"),
    EnglishOnly("ms", "Malay"),
    EnglishOnly("ml", "Malayam"),
    EnglishOnly("mt", "Maltese"),
    EnglishOnly("no", "Norwegian"),
    EnglishOnly("ro", "Romanian"),
    EnglishOnly("sr", "Serbian"),
    EnglishOnly("sk", "Slovakian"),
    EnglishOnly("sl", "Slovenian"),
    EnglishOnly("sw", "Swahili"),
    EnglishOnly("sv", "Swedish"),
    EnglishOnly("th", "Thai"),
    EnglishOnly("vi", "Vietnamese"),
    EnglishOnly("cy", "Welsh"),
    EnglishOnly("yi", "Yiddish"),
};

// The first row whose cell in `from` (nullopt: the code) equals `text`
// yields its cell in `to` (nullopt: the code); no row yields `text`.
std::string Look(const std::string& text, std::optional<NameColumn> from,
                 std::optional<NameColumn> to) {
    // Picks the searched or the returned cell of a row. The enumerator's value is the index, so
    // the order of NameColumn and the order of the names in each row must change together.
    const auto cell = [](const LanguageDisplayName& row, std::optional<NameColumn> column) {
        return column ? row.names[static_cast<int>(*column)] : row.code;
    };
    // Codes and the names within a column are unique, so at most one row matches and the row order
    // does not affect the result. Searching "Allemand" from kFrench to nullopt passes the rows
    // before "de" and returns "de".
    for (const LanguageDisplayName& row : kLanguageNames) {
        // The comparison covers the whole text byte for byte: "EN" and " en" do not match "en",
        // and a text with a zero byte inside matches no cell.
        if (text == cell(row, from)) return cell(row, to);
    }
    // A miss is not reported in any other way, so a caller that must know has to compare the
    // result with its argument.
    return text;
}

}  // namespace

// The result is used directly as an array index, here and for the pair patterns, so each path must
// return a real column.
NameColumn NameColumnOf(MessageLanguage kind) {
    switch (kind) {
        case kMessageLanguageChinese:
            return NameColumn::kChinese;
        case kMessageLanguageDutch:
            return NameColumn::kDutch;
        case kMessageLanguageFrench:
            return NameColumn::kFrench;
        case kMessageLanguageGerman:
            return NameColumn::kGerman;
        case kMessageLanguageItalian:
            return NameColumn::kItalian;
        case kMessageLanguagePortuguese:
            return NameColumn::kPortuguese;
        case kMessageLanguageSpanish:
            return NameColumn::kSpanish;
        // Takes the kinds without a column, such as Japanese, and also numbers that are no known
        // kind, such as 99. A new column needs its own case above, or its language keeps reading
        // English.
        default:
            return NameColumn::kEnglish;
    }
}

// A view of the static array, not a copy. Its length comes from the array, so a new row needs no
// count changed here.
std::span<const LanguageDisplayName> LanguageDisplayNameTable() {
    return kLanguageNames;
}

// Searches the codes alone: a name passed as `code`, such as "German", comes back as it is.
std::string LanguageNameInColumn(const std::string& code, NameColumn column) {
    return Look(code, std::nullopt, column);
}

// Does not ask for the message language, so the result is the same on every thread.
std::string LanguageCodeToEnglishName(const std::string& code) {
    return LanguageNameInColumn(code, NameColumn::kEnglish);
}

// Searches the English column alone, so "German" gives "de" while "Allemand" comes back unchanged.
std::string EnglishNameToLanguageCode(const std::string& name) {
    return Look(name, NameColumn::kEnglish, std::nullopt);
}

std::string GetLocalizedLanguageName(const std::string& code) {
    return LanguageNameInColumn(code, NameColumnOf(GetMessageLanguage()));
}

// Undoes GetLocalizedLanguageName only while the message language stays the same. "Allemand",
// obtained in French, gives "de" in French but comes back as "Allemand" once the thread's language
// is German.
std::string LocalizedNameToLanguageCode(const std::string& name) {
    return Look(name, NameColumnOf(GetMessageLanguage()), std::nullopt);
}

// The codes in the table are narrow text, so the conversion has to come before the search. A code
// that is not found comes back in its narrow form.
std::string GetLocalizedLanguageNameFromWide(const std::u16string& code) {
    return GetLocalizedLanguageName(WideToNarrowAcp(code));
}

// The copy goes by length, so zero bytes inside the text are kept.
std::string CopyNarrowText(const std::string& text) {
    return text;
}

}  // namespace comserver
