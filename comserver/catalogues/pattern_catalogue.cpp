/*
 * Turns inflection-pattern codes into display texts and back, by binary search for codes and by a
 * scan for texts. A lookup maps the part-of-speech name to an index in kSources, fills the
 * catalogue at that index if it is still empty, then searches it. The fill copies codes and string
 * views from sections that are parsed once per process and shared by all sets, so the views stay
 * valid without owning any text. The standard pattern is answered before any catalogue is touched.
 */
#include "comserver/catalogues/pattern_catalogue.h"

#include <algorithm>
#include <mutex>

#include "comserver/catalogues/field_vocabulary.h"
#include "comserver/catalogues/pattern_source.h"
#include "comserver/catalogues/pattern_texts.h"
#include "comserver/common/exceptions/tessaro_exception.h"
#include "comserver/resources/resource_table.h"
#include "platform/debug_sink.h"

namespace comserver {

namespace {

// `file` is not opened: it only labels the parser's error messages, which start like "noun.txt:12:
// ". The text itself comes from `resource`.
struct CatalogueSource {
    std::u16string_view pos;
    const char* resource;
    const char* file;
};

// In the order of PatternCatalogueSet's catalogues.
constexpr CatalogueSource kSources[PatternCatalogueSet::kCount] = {
    {kPOS_Noun, "KPATTERNS_NOUN", "noun.txt"},
    {kPOS_Verb, "KPATTERNS_VERB", "verb.txt"},
    {kPOS_Adjective, "KPATTERNS_ADJECTIVE", "adjective.txt"},
    {kPOS_Adverb, "KPATTERNS_ADVERB", "adverb.txt"},
    {kPOS_Article, "KPATTERNS_ARTICLE", "article.txt"},
    {kPOS_Special, "KPATTERNS_SPECIAL", "special.txt"},
};

constexpr std::u16string_view kStandardCode = u"0x00000000";

// The index of the catalogue of `pos`, or kCount.
std::size_t CatalogueIndex(std::u16string_view pos) {
    std::size_t index = 0;
    while (index < PatternCatalogueSet::kCount && kSources[index].pos != pos) ++index;
    return index;
}

// The sections of one catalogue, read from its resource once per process. A
// damaged resource is reported to the debug sink and gives no sections.
const std::vector<PatternSourceSection>& Sections(std::size_t index) {
    // The outer array has a fixed size and each slot is assigned at most once, so the views that
    // catalogues take into these texts are not invalidated later.
    static std::array<std::vector<PatternSourceSection>, PatternCatalogueSet::kCount> sections;
    static std::array<std::once_flag, PatternCatalogueSet::kCount> read;
    std::call_once(read[index], [index] {
        const CatalogueSource& source = kSources[index];
        // Catching inside the callable matters: call_once then counts the read as done, and a
        // damaged resource is reported once and stays empty. An exception that left the callable
        // would reach the caller and make the next call read again. The slot is assigned only
        // after a complete parse, so no partial sections appear.
        try {
            sections[index] =
                ReadPatternSource(LoadResourceText("PTRN", source.resource), source.file);
        } catch (const TessaroException& failure) {
            platform::DebugSinkWrite(failure.GetMessage() + "\n");
        }
    });
    return sections[index];
}

}  // namespace

void PatternCatalogue::Insert(uint32_t code, std::u16string_view text) {
    // Codes that arrive in ascending order are appended without a search.
    if (m_entries.empty() || m_entries.back().code < code) {
        m_entries.push_back({code, text});
        return;
    }
    const auto at = std::lower_bound(m_entries.begin(), m_entries.end(), code,
                                     [](const Entry& e, uint32_t c) { return e.code < c; });
    // `at` cannot be the end here: the last entry's code is at least `code`, or the append above
    // would have run.
    if (at->code != code) m_entries.insert(at, {code, text});
}

const std::u16string_view* PatternCatalogue::Find(std::u16string_view code) const {
    const std::optional<uint32_t> value = ParsePatternCode(code);
    if (!value) return nullptr;
    const auto at = std::lower_bound(m_entries.begin(), m_entries.end(), *value,
                                     [](const Entry& e, uint32_t c) { return e.code < c; });
    // The pointer leads into m_entries, so a later Insert may invalidate it.
    return at != m_entries.end() && at->code == *value ? &at->text : nullptr;
}

std::u16string FindPatternCodeByText(const PatternCatalogue& catalogue, std::u16string_view text) {
    for (const PatternCatalogue::Entry& entry : catalogue.Entries()) {
        if (entry.text == text) return FormatPatternCode(entry.code);
    }
    return std::u16string(text);
}

void BuildPatternCatalogue(std::u16string_view pos, std::u16string_view language,
                           PatternCatalogue& catalogue) {
    const std::size_t index = CatalogueIndex(pos);
    // The index must be checked before Sections, which uses it unchecked on its arrays.
    if (!catalogue.Empty() || index == PatternCatalogueSet::kCount) return;
    for (const PatternSourceSection& section : Sections(index)) {
        if (section.language != language) continue;
        for (const PatternSourceEntry& entry : section.entries) {
            catalogue.Insert(entry.code, entry.text);
        }
        // The parser refuses a second section for one language, so no later section can match.
        return;
    }
}

PatternCatalogueSet::PatternCatalogueSet(std::u16string sourceLanguage)
    : m_sourceLanguage(std::move(sourceLanguage)) {}

void PatternCatalogueSet::Build(std::size_t index) {
    BuildPatternCatalogue(kSources[index].pos, m_sourceLanguage, m_catalogues[index]);
}

PatternCatalogue* PatternCatalogueSet::Select(std::u16string_view pos) {
    const std::size_t index = CatalogueIndex(pos);
    if (index == kCount) return nullptr;
    Build(index);
    return &m_catalogues[index];
}

std::u16string PatternCatalogueSet::InflectionPatternCodeToName(std::u16string_view pos,
                                                                std::u16string_view code) {
    // Tested before Select, so it holds for a part of speech without a catalogue too and builds
    // nothing.
    if (code == kStandardCode) return std::u16string(kPattern_Standard);
    const PatternCatalogue* catalogue = Select(pos);
    const std::u16string_view* text = catalogue ? catalogue->Find(code) : nullptr;
    // No catalogue, a malformed code and an absent code all end here with the input handed back.
    return std::u16string(text ? *text : code);
}

std::u16string PatternCatalogueSet::InflectionPatternNameToCode(std::u16string_view pos,
                                                                std::u16string_view text) {
    if (text == kPattern_Standard) return std::u16string(kStandardCode);
    const PatternCatalogue* catalogue = Select(pos);
    return catalogue ? FindPatternCodeByText(*catalogue, text) : std::u16string(text);
}

}  // namespace comserver
