#include "mt/engine/component/parser/surface_yacc.h"

#include "mt/libraries/mtbase/lang/uni_str_lang.h"
#include "mt/libraries/mtbase/log_manager.h"
#include "mt/libraries/mtbase/mt_exception.h"
#include "platform/blank_units.h"

namespace SurfaceParser {

using namespace MTBase;

namespace {

constexpr int32_t kMaxProductionText = 20000;
constexpr int32_t kSentenceTooLong = 11750;
constexpr int32_t kEnglish = 1000;

// Upper-case letters of Windows-1252.
bool IsUpperCaseLetter(char16_t unit) {
    return (unit >= u'A' && unit <= u'Z') || (unit >= 0xC0 && unit <= 0xDE && unit != 0xD7) ||
           unit == 0x160 || unit == 0x152 || unit == 0x17D || unit == 0x178;
}

// A word that ends with a period after at least one more unit that is not
// a space.
bool EndsWithAttachedPeriod(const std::u16string& word) {
    return word.size() > 1 && word.back() == u'.' && word[word.size() - 2] != u' ';
}

std::u16string Fold(const std::u16string& word) {
    CUniStrLang folded(CUniStr(word.data(), static_cast<int32_t>(word.size()), true), kEnglish);
    folded.FoldForSearch();
    return std::u16string(folded.GetText(), static_cast<size_t>(folded.GetLength()));
}

std::u16string ToU16(const CUniStr& text) {
    return std::u16string(text.GetText(), static_cast<size_t>(text.GetLength()));
}

}  // namespace

CSurfaceYacc::CSurfaceYacc(const std::u16string& base, lr_parser::CDfaLexer& lexer,
                           const lr_parser::CLrTable& table)
    : CSurfaceYacc(
          base, lexer, table,
          LoadSurfaceConfiguration(CUniStr(std::u16string(base + u".cfg").c_str()).ToCStrLossy())) {
}

CSurfaceYacc::CSurfaceYacc(const std::u16string& base, lr_parser::CDfaLexer& lexer,
                           const lr_parser::CLrTable& table, CSurfaceConfiguration configuration)
    : CLrParser(lexer, table),
      m_languageCode(base.substr(0, 3)),
      m_configuration(std::move(configuration)),
      m_wordType(CSymbol::ConstructFromWide(u"Word")),
      m_punctType(CSymbol::ConstructFromWide(u"Punct")) {
    m_wordRules.resize(m_configuration.wordElements.size());
    for (size_t rule = 0; rule < m_wordRules.size(); ++rule) {
        for (size_t k = 0; k < m_configuration.wordElements[rule].size(); ++k) {
            const CSymbol& type = m_configuration.wordTypes[rule][k];
            const std::u16string name = ToU16(type.GetName());
            const bool concat = name.rfind(u"Concat", 0) == 0;
            m_wordRules[rule].push_back(
                {m_configuration.wordElements[rule][k],
                 concat ? CSymbol::ConstructFromWide(name.substr(6).c_str()) : type, concat});
        }
    }
}

bool CSurfaceYacc::Parse(CSentenceLexStringConsumer& input) {
    m_errorFlag = false;
    m_startQueue = {};
    m_sentences.clear();
    m_sentences.emplace_back();
    m_input = &input;
    m_pendingElement = nullptr;
    Lexer().SetConsumer(input);
    bool accepted = false;
    try {
        accepted = CLrParser::Parse();
    } catch (...) {
        SettlePending();
        throw;
    }
    SettlePending();
    return accepted;
}

void CSurfaceYacc::SettlePending() {
    if (m_pendingElement == nullptr) return;
    m_input->pending = m_pendingElement->text;
    m_pendingElement = nullptr;
}

void CSurfaceYacc::ClearPending() {
    m_pendingElement = nullptr;
    m_input->pending.clear();
}

std::unique_ptr<lr_parser::CLrStackElement> CSurfaceYacc::StackElement() {
    std::unique_ptr<lr_parser::CLrStackElement> element = TakeSpareElement();
    if (element == nullptr) return std::make_unique<CSurfaceStackElement>();
    if (element.get() == m_pendingElement) SettlePending();
    static_cast<CSurfaceStackElement&>(*element).text.clear();
    return element;
}

bool CSurfaceYacc::Error(uint32_t, int32_t) {
    m_errorFlag = true;
    m_sentences.back().words.push_back(SurfaceWord{u"", 0, 0, CSymbol()});
    return Recover();
}

bool CSurfaceYacc::NumberFollows(const SurfaceWord& word) const {
    const std::u16string& text = m_input->Text();
    if (word.start < 0 ||
        text.compare(static_cast<size_t>(word.start), word.text.size(), word.text) != 0) {
        return false;
    }
    size_t at = static_cast<size_t>(word.start) + word.text.size();
    while (at < text.size() && platform::IsBlankUnit(text[at]) && text[at] != u'\n' &&
           text[at] != u'\r' && text[at] != u'\f') {
        ++at;
    }
    return at < text.size() && text[at] >= u'0' && text[at] <= u'9';
}

bool CSurfaceYacc::IsPunctuationPeriod(const SurfaceWord& deciding) const {
    const std::u16string& word = deciding.text;
    if (NumberFollows(deciding)) return false;
    const bool listed = m_abbreviations.count(Fold(word)) != 0;
    if (word.size() == 2 && !IsUpperCaseLetter(word[0])) {
        if (m_languageCode == u"ger") return !listed;
        if (m_languageCode == u"eng" && word == u"p.") return !listed;
        return true;
    }
    return !listed;
}

void CSurfaceYacc::CloseSentence() {
    m_sentences.back().text += Pending();
    m_sentences.emplace_back();
    auto* first = static_cast<CSurfaceStackElement*>(ElementFromProduction(1));
    if (first != nullptr) {
        if (first == m_pendingElement) SettlePending();
        first->text.clear();
        first->lexemeText = {};
    }
}

void CSurfaceYacc::SplitAndClose(size_t index, size_t periods) {
    std::vector<SurfaceWord>& words = m_sentences.back().words;
    const std::u16string& word = words[index].text;
    const std::u16string rest = word.substr(0, word.size() - periods);
    if (rest.empty()) return;
    std::u16string punctuation = word.substr(rest.size());
    const int32_t start = words.back().start;
    words[index] = SurfaceWord{rest, start, 0, m_wordType};
    const int32_t punctuationStart = start + static_cast<int32_t>(words.back().text.size());
    words.insert(words.begin() + static_cast<std::ptrdiff_t>(index) + 1,
                 SurfaceWord{std::move(punctuation), punctuationStart, 0, m_punctType});
    CloseSentence();
}

// The trailing periods of a word.
static size_t TrailingPeriods(const std::u16string& word) {
    size_t count = 0;
    while (count < word.size() && word[word.size() - 1 - count] == u'.') ++count;
    return count;
}

void CSurfaceYacc::EndSentence() {
    const std::vector<SurfaceWord>& words = m_sentences.back().words;
    if (words.empty()) {
        CloseSentence();
    } else {
        size_t index = words.size() - 1;
        while (index > 0 && words[index].text == u".") --index;
        const std::u16string& word = words[index].text;
        if (!EndsWithAttachedPeriod(word)) {
            CloseSentence();
        } else if (IsPunctuationPeriod(words[index])) {
            SplitAndClose(index, TrailingPeriods(word));
        }
    }
    ClearPending();
}

void CSurfaceYacc::PossibleSentenceEnd() {
    const std::vector<SurfaceWord>& words = m_sentences.back().words;
    size_t index = words.size();
    while (index > 0 && words[index - 1].text.size() == 1) --index;
    if (index == 0) return;
    const std::u16string& word = words[index - 1].text;
    if (!EndsWithAttachedPeriod(word)) {
        CloseSentence();
        ClearPending();
        m_sentences.back().text.clear();
        return;
    }
    if (IsPunctuationPeriod(words[index - 1])) {
        const size_t before = m_sentences.size();
        SplitAndClose(index - 1, TrailingPeriods(word));
        // A closed sentence took the pending text; the new one starts empty.
        if (m_sentences.size() != before) ClearPending();
    }
    m_sentences.back().text = Pending();
}

std::unique_ptr<lr_parser::CLrStackElement> CSurfaceYacc::Reduce(uint32_t rule, uint32_t size) {
    // 1. Start queue.
    for (uint32_t i = 1; i <= size; ++i) {
        const lr_parser::CLrStackElement* element = ElementFromProduction(i);
        if (element->hasLexeme && !element->lexemeText.empty() &&
            !platform::IsBlankUnit(element->lexemeText[0])) {
            m_startQueue.push(element->lexeme.offset);
        }
    }
    if (rule >= m_wordRules.size()) {
        throw CMTSimpleException(kMTErrorBase,
                                 CUniStr(("production " + std::to_string(rule) +
                                          " lies outside the grammar configuration")
                                             .c_str()),
                                 "cparse", __LINE__);
    }
    // 2. Words.
    for (const WordRule& entry : m_wordRules[rule]) {
        const int32_t u = entry.element;
        if (u < 1 || static_cast<uint32_t>(u) > size) {
            CLogManager::Global().LogW(1,
                                       u"Grammar Error in Surface Parser:  Production %d tried to "
                                       u"access element %d, but only has %d elements\n",
                                       static_cast<int>(rule), u, static_cast<int>(size));
            continue;
        }
        const std::u16string_view x = ElementText(static_cast<uint32_t>(u));
        std::vector<SurfaceWord>& words = m_sentences.back().words;
        if (entry.concat && !words.empty()) {
            words.back().text += x;
            words.back().type = entry.type;
            continue;
        }
        int32_t start = -1;
        if (!m_startQueue.empty()) {
            start = m_startQueue.top();
            m_startQueue.pop();
        }
        words.push_back(SurfaceWord{std::u16string(x), start, 0, entry.type});
    }
    // 3. and 4. Sentence ends.
    if (m_configuration.sentenceFlags[rule] != 0) EndSentence();
    if (m_configuration.possibleSentenceFlags[rule] != 0) PossibleSentenceEnd();
    // 5. The production's text.
    std::unique_ptr<lr_parser::CLrStackElement> made = StackElement();
    auto* element = static_cast<CSurfaceStackElement*>(made.get());
    if (m_errorFlag) {
        SettlePending();
        m_input->pending += u" _???_ ";
        m_errorFlag = false;
    } else {
        size_t length = 0;
        for (uint32_t i = 1; i <= size; ++i) length += ElementText(i).size();
        if (length > kMaxProductionText) {
            throw CMTSimpleException(kSentenceTooLong, u"Sentence is too Long", "cparse", __LINE__);
        }
        for (uint32_t i = 1; i <= size; ++i) {
            // The elements are dropped after the reduction: the first one's
            // text changes place with the new element's empty one, so that a
            // left-recursive rule does not copy its growing text again on
            // each reduction and dropped elements keep their buffers. (When
            // it was the pending text, the new element's text takes its
            // place below.)
            auto* source = static_cast<CSurfaceStackElement*>(ElementFromProduction(i));
            if (i == 1 && !source->hasLexeme) {
                element->text.swap(source->text);
                element->text.reserve(length);
            } else {
                element->text += ElementText(i);
            }
        }
        m_pendingElement = element;
    }
    // 6.
    return made;
}

}  // namespace SurfaceParser
