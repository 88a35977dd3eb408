/*
 * Builds the browsing metadata by copying the constant text tables into a MetaDataRecord, taking
 * one language column from each row, and lets the record write itself as XML. Rows keep their
 * table order, and the texts stay narrow until the record's writers widen them.
 */
#include "comserver/catalogues/browsing/metadata_document.h"

#include <span>
#include <vector>

#include "comserver/catalogues/browsing/metadata_records.h"
#include "comserver/catalogues/browsing/metadata_texts.h"
#include "comserver/common/exceptions/message_language.h"
#include "comserver/common/names/language_display_names.h"

namespace comserver {
namespace {

void AppendChoices(std::span<const MetaDataChoiceRow> rows, int column,
                   std::vector<SearchChoice>& choices) {
    for (const MetaDataChoiceRow& row : rows) {
        choices.push_back(
            {std::u16string(row.name), row.texts[column], std::u16string(row.allowedFor)});
    }
}

}  // namespace

std::u16string BuildMetaDataXml(const TranslationOptions& options) {
    const ScopedMessageLanguage language(LanguageCodeToKind(options.UILanguage()));
    // Has to come after the language switch above: the column is taken from the thread's message
    // language, which before that line is still the caller's.
    const int column = static_cast<int>(NameColumnOf(GetMessageLanguage()));

    MetaDataRecord record;
    AppendChoices(SearchWhereChoiceRows(), column, record.SearchWhere);
    AppendChoices(SearchTypeChoiceRows(), column, record.SearchType);
    for (const MetaDataPosRow& row : PosAbbreviationRows()) {
        record.PartsOfSpeech.push_back({std::u16string(row.name), row.abbreviations[column]});
    }
    for (const MetaDataFieldRow& row : MetaDataFieldRows()) {
        record.Fields.push_back({std::u16string(row.name), row.texts[column],
                                 std::u16string(row.type), std::u16string(row.binding), row.column,
                                 row.shown});
    }
    return record.ToXml();
}

}  // namespace comserver
