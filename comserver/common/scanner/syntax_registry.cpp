/*
 * Builds the syntax lists of a language from its tagged resource text and keeps them by language
 * code for the life of the process. GetSyntax is the way in: under the mutex it looks the code up,
 * and on a miss loads the text, has ParseLists fill a new SyntaxLists and stores it. ParseLists
 * cuts each section out with ExtractSection, and both entry parsers walk a section through
 * ForEachEntry. The English abbreviations are also published through an atomic pointer, so they
 * can be read without the mutex.
 */
#include "comserver/common/scanner/syntax_registry.h"

#include <atomic>

#include "comserver/resources/resource_table.h"

namespace comserver {

namespace {

// Stored with release and loaded with acquire, so a thread that sees the pointer also sees the
// filled list behind it.
std::atomic<const AbbreviationList*> g_englishAbbreviations{nullptr};

// Calls `entry` with each "..."-quoted entry of a section: an entry runs from
// behind a double quote to the next quote-comma pair.
template <typename Entry>
void ForEachEntry(std::u16string_view section, Entry entry) {
    std::size_t quote = section.find(u'"');
    while (quote != std::u16string_view::npos) {
        const std::size_t start = quote + 1;
        // The search begins behind the opening quote, so the entry """, works: the quote at 1 is
        // followed by another quote, the pair is found at 2, and the entry is the single quote
        // between.
        const std::size_t pair = section.find(u"\",", start);
        // A last entry without its quote-comma pair is dropped.
        if (pair == std::u16string_view::npos) break;
        entry(section.substr(start, pair - start));
        // Skips the closing quote and comma; otherwise that quote would be taken as the opening of
        // the next entry.
        quote = section.find(u'"', pair + 2);
    }
}

}  // namespace

const AbbreviationList* EnglishAbbreviations() {
    return g_englishAbbreviations.load(std::memory_order_acquire);
}

std::u16string_view ExtractSection(std::u16string_view text, std::u16string_view tag) {
    // The tag is matched with its angle brackets, so ABBREVIATIONS does not match the longer tag
    // ABBREVIATIONSIGN.
    std::u16string opening = u"<";
    opening += tag;
    opening += u">";
    std::u16string closing = u"</";
    closing += tag;
    closing += u">";
    const std::size_t a = text.find(opening);
    if (a == std::u16string_view::npos) return {};
    const std::size_t body = a + opening.size();
    // Searched from the body on, so a closing tag that stands before the opening one is not paired
    // with it.
    const std::size_t b = text.find(closing, body);
    if (b == std::u16string_view::npos) return {};
    // The result is a view into `text` and is valid only as long as that text.
    return text.substr(body, b - body);
}

void SyntaxRegistry::ParseCharacterSet(std::u16string_view section,
                                       SyntaxLists::CharacterSet* set) {
    ForEachEntry(section, [set](std::u16string_view entry) {
        if (entry.size() == 1) {
            set->insert(entry[0]);
            return;
        }
        // "0x" and hexadecimal digits; reading stops at the first non-digit.
        // An empty entry is no character.
        if (entry.empty()) return;
        uint32_t value = 0;
        // Starts behind the two prefix characters, which are skipped unchecked.
        for (std::size_t k = 2; k < entry.size(); ++k) {
            const char16_t c = entry[k];
            uint32_t digit;
            if (c >= u'0' && c <= u'9') {
                digit = c - u'0';
            } else if (c >= u'a' && c <= u'f') {
                digit = c - u'a' + 10;
            } else if (c >= u'A' && c <= u'F') {
                digit = c - u'A' + 10;
            } else {
                break;
            }
            // For "0x2022" the value grows 0x2, 0x20, 0x202, 0x2022. The mask bounds longer runs,
            // and the cast below keeps the low 16 bits, so only the last four digits count.
            value = ((value << 4) | digit) & 0xFFFFFu;
        }
        set->insert(static_cast<char16_t>(value));
    });
}

void SyntaxRegistry::ParseAbbreviations(std::u16string_view section, AbbreviationList* list) {
    ForEachEntry(section, [list](std::u16string_view entry) { list->Add(entry); });
}

void SyntaxRegistry::ParseLists(std::u16string_view text, SyntaxLists* lists) {
    ParseCharacterSet(ExtractSection(text, u"WHITESPACE"), &lists->Blanks());
    ParseCharacterSet(ExtractSection(text, u"PUNCTUATION"), &lists->Punctuation());
    ParseCharacterSet(ExtractSection(text, u"LEFTBRACKET"), &lists->LeftBrackets());
    ParseCharacterSet(ExtractSection(text, u"RIGHTBRACKET"), &lists->RightBrackets());
    ParseCharacterSet(ExtractSection(text, u"QUOTES"), &lists->Quotes());
    ParseCharacterSet(ExtractSection(text, u"SENTENCEBEGIN"), &lists->SentenceBegins());
    ParseCharacterSet(ExtractSection(text, u"SENTENCEEND"), &lists->SentenceEnds());
    ParseCharacterSet(ExtractSection(text, u"ABBREVIATIONSIGN"), &lists->AbbreviationSigns());
    ParseCharacterSet(ExtractSection(text, u"CONTRACTIONSIGN"), &lists->ContractionSigns());
    ParseAbbreviations(ExtractSection(text, u"ABBREVIATIONS"), &lists->Abbreviations());
    lists->IndexSets();
}

std::u16string SyntaxRegistry::LoadSyntaxText(std::string_view language) {
    std::string name = "kSyntax_";
    name += language;
    return LoadResourceText("SYTX", name);
}

SyntaxRegistry& SyntaxRegistry::Instance() {
    // Created on first use, destroyed at exit with every SyntaxLists.
    static SyntaxRegistry registry;
    return registry;
}

const SyntaxLists& SyntaxRegistry::GetSyntax(const std::string& language) {
    // Held through loading and parsing, so threads that ask for the same new language build it
    // once and the later ones find it in the map.
    std::lock_guard<std::mutex> hold(m_mutex);
    auto found = m_lists.find(language);
    if (found != m_lists.end()) return *found->second;
    std::u16string text = LoadSyntaxText(language);
    // The language gets its own copy of the English lists under its own code. If the English text
    // is empty too, the lists are stored empty.
    if (text.empty() && language != "en") text = LoadSyntaxText("en");
    auto lists = std::make_unique<SyntaxLists>(language);
    ParseLists(text, lists.get());
    if (language == "en") {
        // The map owns the object through a unique_ptr, so this address stays good after the move
        // below.
        g_englishAbbreviations.store(&lists->Abbreviations(), std::memory_order_release);
    }
    // Taken before the move, which leaves `lists` null.
    const SyntaxLists& stored = *lists;
    m_lists.emplace(language, std::move(lists));
    return stored;
}

void SyntaxRegistry::LoadAll() {
    {
        // Released before the loop, because GetSyntax locks the same non-recursive mutex. A second
        // caller may therefore return while the first is still loading; GetSyntax then loads
        // whatever it asks for.
        std::lock_guard<std::mutex> hold(m_mutex);
        if (m_loadedAll) return;
        m_loadedAll = true;
    }
    for (const char* code : {"ar", "zh", "nl", "en", "fa", "fr", "de", "he", "it", "ja", "ko", "pl",
                             "pt", "ru", "es", "tr", "uk"}) {
        GetSyntax(code);
    }
}

std::size_t SyntaxRegistry::Size() {
    std::lock_guard<std::mutex> hold(m_mutex);
    return m_lists.size();
}

}  // namespace comserver
