#include "comserver/catalogues/browsing/field_ui_names_document.h"

#include <array>
#include <vector>

#include "comserver/catalogues/browsing/field_ui_name_map.h"
#include "comserver/catalogues/browsing/field_ui_name_texts.h"
#include "comserver/catalogues/field_vocabulary.h"
#include "comserver/common/exceptions/message_language.h"
#include "comserver/common/names/language_display_names.h"
#include "comserver/common/text/text_conversion.h"

namespace comserver {
namespace {

using WideRowTexts = std::array<std::u16string, kNameColumnCount>;

// The texts of FieldUINameRows() in UTF-16, row by row, converted once: the
// table and the ANSI code page never change while the program runs.
const std::vector<WideRowTexts>& WideTexts() {
    static const std::vector<WideRowTexts> texts = [] {
        std::vector<WideRowTexts> wide;
        wide.reserve(FieldUINameRows().size());
        for (const FieldUINameRow& row : FieldUINameRows()) {
            WideRowTexts& columns = wide.emplace_back();
            for (int column = 0; column < kNameColumnCount; ++column) {
                columns[column] = NarrowToWideAcp(row.texts[column]);
            }
        }
        return wide;
    }();
    return texts;
}

}  // namespace

std::u16string BuildFieldUINamesXml(const TranslationOptions& options) {
    const ScopedMessageLanguage language(LanguageCodeToKind(options.UILanguage()));
    const int column = static_cast<int>(NameColumnOf(GetMessageLanguage()));
    const bool withGender = options.SourceLanguage() != u"en";

    const std::span<const FieldUINameRow> rows = FieldUINameRows();
    const std::vector<WideRowTexts>& texts = WideTexts();
    FieldUINameMap names;
    for (size_t i = 0; i < rows.size(); ++i) {
        const FieldUINameRow& row = rows[i];
        if (row.field == kField_Gender && !withGender) continue;
        for (const std::u16string_view value : row.values) {
            if (!value.empty()) names.Insert(row.field, value, texts[i][column]);
        }
    }
    return names.ToXml();
}

}  // namespace comserver
