/*
 * Builds the display name of a code page by putting its number into a pattern chosen by page and
 * message language. GetEncodingDisplayName asks for the message language on each call, maps it to
 * a column, scans the constant table for the page's row and replaces the pattern's "%d" itself. A
 * page without a row gets its bare number as its name, so the function has no failure result. The
 * patterns are not printf formats: apart from that one marker their text is copied unchanged, and
 * a doubled percent sign would stay doubled.
 */
#include "comserver/common/names/encoding_display_names.h"

#include <string_view>

#include "comserver/common/exceptions/message_language.h"
#include "comserver/common/names/language_display_names.h"

namespace comserver {
namespace {

// One row of the table. The patterns must stand in the order of NameColumn, since position alone
// ties a text to its language. Every column must be filled: a row with too few patterns still
// compiles, but the remaining pointers are null, and making a string_view from a null pointer is
// undefined behaviour. The pointers refer to string literals, so nothing has to be freed.
struct EncodingDisplayName {
    int32_t codePage;
    // Indexed by NameColumn; each holds one "%d" for the number.
    const char* patterns[kNameColumnCount];
};

// A page with one pattern for every column.
constexpr EncodingDisplayName SameInAll(int32_t page, const char* pattern) {
    // The repetitions are written out, so their number must change together with kNameColumnCount.
    // Too few would leave null pointers in the last columns, while too many would not compile.
    return {page, {pattern, pattern, pattern, pattern, pattern, pattern, pattern, pattern}};
}

// The columns: English, Chinese, Dutch, French, German, Italian, Portuguese,
// Spanish.
constexpr EncodingDisplayName kEncodingNames[] = {
    SameInAll(2, "MAC (%d)"),
    {437,
     {"IBM PC United States code page (%d)", "IBM PC美国代码页 (%d)",
      "IBM PC VErenigde Staten code pagina (%d)", "IBM PC page de code Etats Unis(%d)",
      "IBM PC Codepage USA (%d)", "Tabella codici Stati Uniti PC IBM (%d)",
      "página de código IBM PC Estados Unidos (%d)",
      "Página de códigos para PC IBM de Estados Unidos (%d)"}},
    {850,
     {"Latin I - MS-DOS Multilingual (%d)", "拉丁语 I - MS-DOS 多语言 (%d)",
      "Latin I - MS-DOS Meertalig (%d)", "Latin I - MS-DOS Multilingue (%d)",
      "Lateinisch I - MS-DOS Mehrsprachig (%d)", "Latino I - MS-DOS multilingue (%d)",
      "Latino I - MS-DOS Multilíngüe (%d)", "Latino I - MS-DOS Multilingüe (%d)"}},
    {851,
     {"Latin II - MS-DOS Slavic (%d)", "拉丁语 II - MS-DOS 斯拉夫语 (%d)",
      "Latin II - MS-DOS Slavisch (%d)", "Latin II - MS-DOS Slave (%d)",
      " Lateinisch II - MS-DOS Slawisch (%d)", "Latino II - MS-DOS slavo (%d)",
      "Latino II - MS-DOS Eslavo (%d)", "Latino II - MS-DOS eslavo (%d)"}},
    {866,
     {"Russian - MS-DOS (%d)", "俄语 - MS-DOS (%d)", "Russisch- MS-DOS (%d)", "Russe - MS-DOS (%d)",
      "Russisch - MS-DOS (%d)", "Russo - MS-DOS (%d)", "Russo - MS-DOS (%d)",
      "Ruso - MS-DOS (%d)"}},
    {932,
     {"Japanese SJIS (%d)", "日语 SJIS (%d)", "Japans SJIS (%d)", "Japonais SJIS (%d)",
      "Japanisch SJIS (%d)", "Giapponese SJIS (%d)", "Japonês SJIS (%d)", "SJIS japonés (%d)"}},
    {936,
     {"Chinese {Simplified} (%d)", "中文 {简体} (%d)", "Chinese {Versimpeld} (%d)",
      "Chinois {Simplifié} (%d)", "Chinesisch {vereinfacht} (%d)", "Cinese {semplificato} (%d)",
      "Chinês {simplificado} (%d)", "Chino {simplificado} (%d)"}},
    {949,
     {"Korean (%d)", "韩语 (%d)", "Koreaans (%d)", "Coréen (%d)", "Koreanisch (%d)", "Coreano (%d)",
      "Coreano (%d)", "Coreano (%d)"}},
    {950,
     {"Chinese {Traditional} (%d)", "中文 {繁体} (%d)", "Chinees {Traditioneel} (%d)",
      "Chinois {Traditionnel} (%d)", "Chinesisch {traditionell} (%d)", "Cinese {tradizionale} (%d)",
      "Chinês {tradicional} (%d)", "Chino {tradicional} (%d)"}},
    {1200,
     {"Unicode {wide characters} (%d)", "Unicode {宽字符} (%d)", "Unicode {brede tekens} (%d)",
      "Unicode {caractères larges} (%d)", "Unicode {Wide Characters} (%d)",
      "Unicode {caratteri estesi} (%d)", "Unicode {caracteres largos} (%d)",
      "Unicode {caracteres anchos} (%d)"}},
    {1201,
     {"Unicode {wide characters - big endian} (%d)", "Unicode {宽字符 - 大字节序} (%d)",
      "Unicode {brede tekens - big-endian} (%d)", "Unicode {caractères larges – big endian} (%d)",
      "Unicode {Wide Characters - Big Endian} (%d)", "Unicode {caratteri estesi - big endian} (%d)",
      "Unicode {caracteres largos - bid endian} (%d)",
      "Unicode {caracteres anchos: big endian} (%d)"}},
    {1250,
     {"Eastern European (%d)", "东欧 (%d)", "Oost Europess (%d)", "Européen oriental(%d)",
      "Osteuropäisch (%d)", "Europa orientale (%d)", "Europa oriental (%d)",
      "Europa del este (%d)"}},
    {1251,
     {"Cyrillic (%d)", "西里尔 (%d)", "Cyrillisch (%d)", "Cyrillique (%d)", "Kyrillisch (%d)",
      "Cirillico (%d)", "Círilico (%d)", "Cirílico (%d)"}},
    {1252,
     {"Western European (%d)", "西欧 (%d)", "West Europees (%d)", "Européen occidental(%d)",
      "Westeuropäisch (%d)", "Europa occidentale (%d)", "Europa ocidental (%d)",
      "Europa occidental (%d)"}},
    {1253,
     {"Greek (%d)", "希腊语 (%d)", "Grieks (%d)", "Grec (%d)", "Griechisch (%d)", "Greco (%d)",
      "Grego (%d)", "Griego (%d)"}},
    {1254,
     {"Turkish (%d)", "土耳其语 (%d)", "Turks (%d)", "Turc (%d)", "Türkisch (%d)", "Turco (%d)",
      "Turco (%d)", "Turco (%d)"}},
    {1255,
     {"Hebrew (%d)", "希伯来语 (%d)", "Hebreeuws (%d)", "Hébreu (%d)", "Hebräisch (%d)",
      "Ebraico (%d)", "Hebraico (%d)", "Hebreo (%d)"}},
    {1256,
     {"Arabic (%d)", "阿拉伯语 (%d)", "Arabisch (%d)", "Arabe (%d)", "Arabisch (%d)", "Arabo (%d)",
      "Árabe (%d)", "Árabe (%d)"}},
    {1257,
     {"Baltic (%d)", "波罗的海 (%d)", "Baltisch (%d)", "Baltique (%d)", "Baltisch (%d)",
      "Baltico (%d)", "Báltico (%d)", "Báltico (%d)"}},
    {10000,
     {"Roman {Macintosh} (%d)", "罗马人 {Macintosh} (%d)", "Roman {Macintosh} (%d)",
      "Romain {Macintosh} (%d)", "Roman {Macintosh} (%d)", "Romano {Macintosh} (%d)",
      "Roman {Macintosh} (%d)", "Latino {Macintosh} (%d)"}},
    {10001,
     {"Japanese {Macintosh} (%d)", "日语 {Macintosh} (%d)", "Japans {Macintosh} (%d)",
      "Japonais {Macintosh} (%d)", "Japanisch {Macintosh} (%d)", "Giapponese {Macintosh} (%d)",
      "Japonês {Macintosh} (%d)", "Japonés {Macintosh} (%d)"}},
    {50220,
     {"Japanese JIS (%d)", "日语 JIS (%d)", "Japans JIS (%d)", "Japonais JIS (%d)",
      "Japanisch JIS (%d)", "Giapponese JIS (%d)", "Japonês JIS (%d)", "JIS japonés (%d)"}},
    SameInAll(65000, "Unicode {UTF-7} (%d)"),
    SameInAll(65001, "Unicode {UTF-8} (%d)"),
};

}  // namespace

std::string GetEncodingDisplayName(int32_t codePage) {
    const NameColumn column = NameColumnOf(GetMessageLanguage());
    // The fallback is a pattern too, so a page without a row passes through the same substitution
    // below: 1258 becomes "1258", and -1 becomes "-1".
    std::string_view pattern = "%d";
    // The scan does not depend on the rows being sorted. If a page were listed twice, the first
    // row would win.
    for (const EncodingDisplayName& row : kEncodingNames) {
        if (row.codePage == codePage) {
            // The column is used as an index without a range check, so NameColumnOf must return a
            // value below kNameColumnCount.
            pattern = row.patterns[static_cast<int>(column)];
            break;
        }
    }
    // Every pattern holds exactly one "%d".
    const size_t place = pattern.find("%d");
    // The position counts bytes, not characters, which matters for the patterns with accented or
    // Chinese text. Cutting there cannot split a character, because in UTF-8 the byte of "%" never
    // occurs inside a longer sequence. For page 437 in German the marker is at 21, so the name
    // starts with "IBM PC Codepage USA (", then takes "437" and the closing bracket.
    std::string name(pattern.substr(0, place));
    name += std::to_string(codePage);
    // Steps over the two bytes of the marker. A pattern without one would give npos, and adding 2
    // would wrap to 1: the name would then be the whole pattern, the number, and the pattern again
    // from its second byte. A new row therefore has to keep its "%d".
    name += pattern.substr(place + 2);
    return name;
}

}  // namespace comserver
