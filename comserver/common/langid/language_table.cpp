/*
 * Answers language lookups from one constant array scanned from the front, so a code matches only
 * in its exact spelling and case, and an unknown code yields null or the default length.
 */
#include "comserver/common/langid/language_table.h"

namespace comserver {

namespace {

constexpr LanguageRow kRows[] = {
    {"ar", {"arabic", false, 3}},    {"de", {"german", true, 3}},
    {"en", {"english", true, 3}},    {"es", {"spanish", true, 3}},
    {"fa", {"farsi", false, 3}},     {"fr", {"french", true, 3}},
    {"he", {"hebrew", false, 3}},    {"it", {"italian", true, 3}},
    {"ja", {"japanese", false, 1}},  {"ko", {"korean", false, 1}},
    {"nl", {"dutch", true, 3}},      {"pl", {"polish", true, 3}},
    {"pt", {"portuguese", true, 3}}, {"ru", {"russian", false, 3}},
    {"tr", {"turkish", false, 3}},   {"uk", {"ukrainian", false, 3}},
    {"zh_s", {"chinese", false, 1}}, {"zh_t", {"chinese", false, 1}},
};

}  // namespace

std::span<const LanguageRow> LanguageNameTable::Rows() {
    return kRows;
}

// The result points into the constant array, so it stays valid for the whole run and the caller
// must not free it.
const LanguageInfo* LanguageNameTable::Find(std::string_view code) {
    for (const LanguageRow& row : kRows) {
        if (row.code == code) return &row.info;
    }
    return nullptr;
}

int NgramLengthOf(std::string_view code) {
    const LanguageInfo* info = LanguageNameTable::Find(code);
    return info != nullptr ? info->ngramLength : 3;
}

}  // namespace comserver
