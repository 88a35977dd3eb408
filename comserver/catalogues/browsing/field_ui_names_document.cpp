#include "comserver/catalogues/browsing/field_ui_names_document.h"

#include <algorithm>
#include <array>
#include <span>
#include <tuple>
#include <vector>

#include "comserver/catalogues/browsing/field_ui_name_map.h"
#include "comserver/catalogues/browsing/field_ui_name_texts.h"
#include "comserver/catalogues/field_vocabulary.h"
#include "comserver/common/exceptions/message_language.h"
#include "comserver/common/names/language_display_names.h"
#include "comserver/common/text/text_conversion.h"

namespace comserver {
namespace {

// One (field, value) pair of FieldUINameRows() and its texts in UTF-16.
struct WideEntry {
    std::u16string_view field;
    std::u16string_view value;
    const std::array<std::u16string, kNameColumnCount>* texts;
};

// The table's texts converted once (the table and the ANSI code page never
// change while the program runs), and its pairs in the map's order, so that
// each one is inserted at the map's end.
struct WideTable {
    std::vector<std::array<std::u16string, kNameColumnCount>> texts;  // by row
    std::vector<WideEntry> entries;
};

const WideTable& Table() {
    static const WideTable table = [] {
        const std::span<const FieldUINameRow> rows = FieldUINameRows();
        WideTable wide;
        wide.texts.resize(rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            for (int column = 0; column < kNameColumnCount; ++column) {
                wide.texts[i][column] = NarrowToWideAcp(rows[i].texts[column]);
            }
            for (const std::u16string_view value : rows[i].values) {
                if (!value.empty()) wide.entries.push_back({rows[i].field, value, &wide.texts[i]});
            }
        }
        std::stable_sort(wide.entries.begin(), wide.entries.end(),
                         [](const WideEntry& a, const WideEntry& b) {
                             return std::tie(a.field, a.value) < std::tie(b.field, b.value);
                         });
        return wide;
    }();
    return table;
}

}  // namespace

std::u16string BuildFieldUINamesXml(const TranslationOptions& options) {
    const ScopedMessageLanguage language(LanguageCodeToKind(options.UILanguage()));
    const int column = static_cast<int>(NameColumnOf(GetMessageLanguage()));
    const bool withGender = options.SourceLanguage() != u"en";

    FieldUINameMap names;
    for (const WideEntry& entry : Table().entries) {
        if (entry.field == kField_Gender && !withGender) continue;
        names.Insert(entry.field, entry.value, (*entry.texts)[column]);
    }
    return names.ToXml();
}

}  // namespace comserver
