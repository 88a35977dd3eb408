#include "comserver/catalogues/browsing/field_ui_names_document.h"

#include "comserver/catalogues/browsing/field_ui_name_map.h"
#include "comserver/catalogues/browsing/field_ui_name_texts.h"
#include "comserver/catalogues/field_vocabulary.h"
#include "comserver/common/exceptions/message_language.h"
#include "comserver/common/names/language_display_names.h"
#include "comserver/common/text/text_conversion.h"

namespace comserver {

std::u16string BuildFieldUINamesXml(const TranslationOptions& options) {
    const ScopedMessageLanguage language(LanguageCodeToKind(options.UILanguage()));
    const int column = static_cast<int>(NameColumnOf(GetMessageLanguage()));
    const bool withGender = options.SourceLanguage() != u"en";

    FieldUINameMap names;
    for (const FieldUINameRow& row : FieldUINameRows()) {
        if (row.field == kField_Gender && !withGender) continue;
        const std::u16string text = NarrowToWideAcp(row.texts[column]);
        for (const std::u16string_view value : row.values) {
            if (!value.empty()) names.Insert(row.field, value, text);
        }
    }
    return names.ToXml();
}

}  // namespace comserver
