/*
 * Splits parsed text into sentences and typed words while an LR parser reduces its productions.
 * The constructor flattens the configuration into per-production records; during a parse,
 * reductions add words, join text and close sentences, deciding whether a final period is
 * punctuation or part of an abbreviation. Text is held as spans, which point either into the input
 * or into a buffer of kept text, marked by the kKept bit. When the parse ends, even by an
 * exception, the spans are turned into sentence records that share ownership of one copy of the
 * text.
 */
#include "mt/engine/component/parser/surface_yacc.h"

#include <iterator>
#include <memory>

#include "mt/libraries/mtbase/generic/symbol_table.h"
#include "mt/libraries/mtbase/lang/uni_str_lang.h"
#include "mt/libraries/mtbase/log_manager.h"
#include "mt/libraries/mtbase/mt_exception.h"
#include "platform/blank_units.h"

namespace SurfaceParser {

using namespace MTBase;

namespace {

constexpr int32_t kSentenceTooLong = 11750;
constexpr int32_t kEnglish = 1000;

// Upper-case letters of Windows-1252.
bool IsUpperCaseLetter(char16_t unit) {
    // 0xD7, the multiplication sign, lies among the accented capitals and is cut out. The four
    // single values are capitals whose Unicode numbers fall outside Latin-1.
    return (unit >= u'A' && unit <= u'Z') || (unit >= 0xC0 && unit <= 0xDE && unit != 0xD7) ||
           unit == 0x160 || unit == 0x152 || unit == 0x17D || unit == 0x178;
}

// A word that ends with a period after at least one more unit that is not
// a space.
bool EndsWithAttachedPeriod(std::u16string_view word) {
    // True for "etc." and "..", false for a lone "." and for " .".
    return word.size() > 1 && word.back() == u'.' && word[word.size() - 2] != u' ';
}

// A word that may follow a sentence's end and still belong to it: a period,
// or a quote that closes the sentence ("He came.").
bool MayFollowTheEnd(std::u16string_view word) {
    return word == u"." || word == u"\"" || word == u"'" || word == u"\u201D" || word == u"\u2019";
}

// Gives the form in which IsPunctuationPeriod looks a word up among the abbreviations. The same
// language number is used whatever m_languageCode holds.
std::u16string Fold(const std::u16string& word) {
    CUniStrLang folded(CUniStr(word.data(), static_cast<int32_t>(word.size()), true), kEnglish);
    folded.FoldForSearch();
    return std::u16string(folded.GetText(), static_cast<size_t>(folded.GetLength()));
}

std::u16string ToU16(const CUniStr& text) {
    return std::u16string(text.GetText(), static_cast<size_t>(text.GetLength()));
}

}  // namespace

// For the base "engSurface" this loads "engSurface.cfg", and the other constructor takes "eng" as
// the language code.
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
      m_wordType(CGenericSymbolTable::Instance().Intern(u"Word")),
      m_punctType(CGenericSymbolTable::Instance().Intern(u"Punct")),
      m_closingQuoteTypes{CGenericSymbolTable::Instance().Intern(u"DoubleQuote"),
                          CGenericSymbolTable::Instance().Intern(u"RDQuote"),
                          CGenericSymbolTable::Instance().Intern(u"RQuote")} {
    m_productions.resize(configuration.wordElements.size());
    for (size_t rule = 0; rule < m_productions.size(); ++rule) {
        Production& production = m_productions[rule];
        // The word rules of all productions lie in one array. Each production owns the run of
        // wordRuleCount entries from firstWordRule, so its rules must be pushed before the next
        // production is handled.
        production.firstWordRule = static_cast<uint32_t>(m_wordRules.size());
        production.wordRuleCount = static_cast<uint32_t>(configuration.wordElements[rule].size());
        production.endsSentence = configuration.sentenceFlags[rule] != 0;
        production.mayEndSentence = configuration.possibleSentenceFlags[rule] != 0;
        for (size_t k = 0; k < configuration.wordElements[rule].size(); ++k) {
            const CSymbol& type = configuration.wordTypes[rule][k];
            const std::u16string name = ToU16(type.GetName());
            // A type such as "ConcatWord" is split into the plain type "Word" and a flag that
            // makes the reduction extend the last word instead of adding one.
            const bool concat = name.rfind(u"Concat", 0) == 0;
            m_wordRules.push_back(
                {configuration.wordElements[rule][k],
                 concat ? CGenericSymbolTable::Instance().Intern(name.substr(6).c_str())
                        : type.GetSymbolRep()->GetIndex(),
                 concat});
        }
        // Marks productions that end no sentence and add at most one plain word, taken from
        // element 2. The count is tested first because m_wordRules may still be empty; when it is
        // 1, back() is this production's own rule.
        production.appends = !production.endsSentence && !production.mayEndSentence &&
                             (production.wordRuleCount == 0 ||
                              (production.wordRuleCount == 1 && m_wordRules.back().element == 2 &&
                               !m_wordRules.back().concat));
        production.appendType = production.wordRuleCount != 0 ? m_wordRules.back().type : 0;
    }
}

bool CSurfaceYacc::Parse(lr_parser::CLexStringConsumer& input) {
    m_errorFlag = false;
    m_starts.clear();
    m_startHead = 0;
    // One open sentence always exists during a parse, so m_building.back() is valid from the first
    // reduction on.
    m_building.assign(1, Sentence{Span(), 0});
    m_words.clear();
    m_kept.clear();
    m_pending = Span();
    Lexer().SetConsumer(input);
    m_input = input.Text().data();
    bool accepted = false;
    try {
        accepted = ParseWith<CSurfaceYacc>();
    } catch (...) {
        // The records are built before the exception goes on, so the sentences found up to that
        // point can still be read by whoever catches it.
        BuildRecords();
        throw;
    }
    BuildRecords();
    return accepted;
}

void CSurfaceYacc::BuildRecords() {
    // The words view one copy of the input followed by the kept texts.
    const std::u16string& input = Lexer().Consumer().Text();
    // A kept offset is moved up by the input's length: with 100 input units, kept offset 5 becomes
    // 105. The views are taken only after both appends, since growing the string could move its
    // units.
    auto units = std::make_shared<std::u16string>();
    units->reserve(input.size() + m_kept.size());
    units->append(input).append(m_kept);
    const std::u16string_view all(*units);
    m_sentences.clear();
    m_sentences.resize(m_building.size());
    // Where the last sentence text from the input ended.
    uint32_t inputReached = 0;
    for (size_t s = 0; s < m_building.size(); ++s) {
        SurfaceSentence& record = m_sentences[s];
        const Span text = m_building[s].text;
        // Room for the units between this sentence and the one before, which
        // realigning the records (RealignRecords) puts in front of it.
        size_t room = 0;
        if ((text.offset & kKept) == 0 && text.length != 0) {
            // If the last sentence ended at 10 and this one starts at 13, room is 3. A start
            // before the reached position gives 0, as the unsigned subtraction would wrap.
            room = text.offset >= inputReached ? text.offset - inputReached : 0;
            inputReached = text.offset + text.length;
        }
        record.text.reserve(text.length + room);
        record.text = View(text);
        const Word* const first = m_words.data() + m_building[s].firstWord;
        // A sentence's words run up to the first word of the next sentence; the last sentence
        // takes all that remain.
        const Word* const end = s + 1 < m_building.size()
                                    ? m_words.data() + m_building[s + 1].firstWord
                                    : m_words.data() + m_words.size();
        std::vector<SurfaceWord>& words = record.words;
        words.reserve(static_cast<size_t>(end - first));
        for (const Word* word = first; word != end; ++word) {
            const size_t at = (word->text.offset & kKept) == 0
                                  ? word->text.offset
                                  : input.size() + (word->text.offset & ~kKept);
            words.push_back(SurfaceWord{std::u16string_view(all.data() + at, word->text.length),
                                        word->start, 0, word->type});
        }
        // Each record holds a share of the buffer, which keeps its word views valid for as long as
        // the record lives. The last one takes over the local pointer; moving that does not move
        // the string.
        record.units = s + 1 < m_building.size() ? units : std::move(units);
    }
}

// Stores text that is not in the input and returns its span. Offsets must stay below the kKept
// bit, which tells the two sources apart.
CSurfaceYacc::Span CSurfaceYacc::Keep(std::u16string_view text) {
    const auto at = static_cast<uint32_t>(m_kept.size());
    m_kept += text;
    return Span{at | kKept, static_cast<uint32_t>(text.size())};
}

void CSurfaceYacc::AppendToKept(const Span& span) {
    // A kept span is appended from the kept texts themselves, which the
    // string's own append allows.
    if ((span.offset & kKept) != 0) {
        m_kept.append(m_kept, span.offset & ~kKept, span.length);
    } else {
        m_kept += InputText(span);
    }
}

CSurfaceYacc::Span CSurfaceYacc::JoinApart(const Span& first, const Span& second) {
    // If the first span is the tail of the kept text, only the second is appended. With 10 units
    // kept, a first span at 6 of length 4 and a second of length 3, the result is at 6 with length
    // 7. Older spans stay correct because the buffer only grows during a parse and each span has
    // its own length.
    if ((first.offset & kKept) != 0 && (first.offset & ~kKept) + first.length == m_kept.size()) {
        AppendToKept(second);
        return Span{first.offset, first.length + second.length};
    }
    const auto at = static_cast<uint32_t>(m_kept.size());
    AppendToKept(first);
    AppendToKept(second);
    return Span{at | kKept, first.length + second.length};
}

// Leaves an empty word of type 0 where the error occurred. The flag stays set until
// ReduceInGeneral writes the error marker into the text and clears it.
bool CSurfaceYacc::Error(uint32_t, int32_t) {
    m_errorFlag = true;
    m_words.push_back(Word{Span(), 0, 0});
    return Recover();
}

bool CSurfaceYacc::NumberFollows(const Word& word) const {
    const std::u16string& text = Lexer().Consumer().Text();
    const std::u16string_view wordText = View(word.text);
    // A word put together from separate pieces may not match the input at its start; what follows
    // it cannot be told then, so the answer is false.
    if (word.start < 0 || text.compare(static_cast<size_t>(word.start), wordText.size(),
                                       wordText.data(), wordText.size()) != 0) {
        return false;
    }
    size_t at = static_cast<size_t>(word.start) + wordText.size();
    // Blanks are skipped but a line break is not: "No. 5" and "No.5" count as followed by a
    // number, "No." with the 5 on the next line does not.
    while (at < text.size() && platform::IsBlankUnit(text[at]) &&
           !platform::IsLineBreakUnit(text[at])) {
        ++at;
    }
    return at < text.size() && text[at] >= u'0' && text[at] <= u'9';
}

// Decides whether a word's final period ends the sentence (true) or belongs to the word (false). A
// number after it always means false, so "No. 5" stays together. Otherwise the folded word, period
// included, is looked up in the abbreviations.
bool CSurfaceYacc::IsPunctuationPeriod(const Word& deciding) const {
    const std::u16string_view word = View(deciding.text);
    if (NumberFollows(deciding)) return false;
    const bool listed =
        !m_abbreviations.empty() && m_abbreviations.count(Fold(std::u16string(word))) != 0;
    // For one unit that is not a capital plus a period, the abbreviation list counts only in
    // German and for the English "p."; an English "a." is punctuation even when listed. Capitals
    // such as "A." go by the list.
    if (word.size() == 2 && !IsUpperCaseLetter(word[0])) {
        if (m_languageCode == u"ger") return !listed;
        if (m_languageCode == u"eng" && word == u"p.") return !listed;
        return true;
    }
    return !listed;
}

// Gives the pending text to the open sentence and opens the next one after the last word. Clearing
// the first element's text stops the running reduction from carrying the closed text into the new
// sentence. m_pending is left for the caller to reset.
void CSurfaceYacc::CloseSentence() {
    m_building.back().text = Join(m_building.back().text, m_pending);
    m_building.push_back(Sentence{Span(), m_words.size()});
    if (lr_parser::CLrStackElement* first = ElementFromProduction(1)) first->text = Span();
}

// Cuts the periods off a word and closes the sentence. "end." at start 20 becomes "end" at 20 and
// "." at 23. A word made up of periods alone is left whole and nothing is closed, so callers
// cannot assume a new sentence.
void CSurfaceYacc::SplitAndClose(size_t index, size_t periods) {
    const Span word = m_words[index].text;
    if (word.length == periods) return;
    const uint32_t restLength = word.length - static_cast<uint32_t>(periods);
    const Span rest{word.offset, restLength};
    // Adding to the offset leaves the kKept bit in place, so the split works for input and kept
    // spans alike.
    const Span punctuation{word.offset + restLength, word.length - restLength};
    const int32_t start = m_words[index].start;
    m_words[index] = Word{rest, start, m_wordType};
    const int32_t punctuationStart = start + static_cast<int32_t>(restLength);
    // The insertion must come before CloseSentence, which takes m_words.size() as the new
    // sentence's first word; the period and any quotes behind it then stay in the closed sentence.
    m_words.insert(m_words.begin() + static_cast<std::ptrdiff_t>(index) + 1,
                   Word{punctuation, punctuationStart, m_punctType});
    CloseSentence();
}

// The trailing periods of a word.
static size_t TrailingPeriods(std::u16string_view word) {
    size_t count = 0;
    while (count < word.size() && word[word.size() - 1 - count] == u'.') ++count;
    return count;
}

bool CSurfaceYacc::IsClosingQuote(const Word& word) const {
    return std::find(std::begin(m_closingQuoteTypes), std::end(m_closingQuoteTypes), word.type) !=
           std::end(m_closingQuoteTypes);
}

void CSurfaceYacc::EndSentence() {
    const size_t first = CurrentFirstWord();
    if (m_words.size() == first) {
        CloseSentence();
    } else {
        size_t index = m_words.size() - 1;
        // Steps back over closing periods and quotes to the word that decides, stopping at the
        // sentence's first word. For "came." followed by a quote, the deciding word is "came.".
        while (index > first &&
               (MayFollowTheEnd(WordText(index)) || IsClosingQuote(m_words[index]))) {
            --index;
        }
        const std::u16string_view word = WordText(index);
        if (!EndsWithAttachedPeriod(word)) {
            CloseSentence();
        } else if (IsPunctuationPeriod(m_words[index])) {
            // When the period belongs to an abbreviation, nothing is closed: the sentence stays
            // open and later words join it.
            SplitAndClose(index, TrailingPeriods(word));
        }
    }
    m_pending = Span();
}

// Handles a production that may end a sentence. Words of one unit at the end are passed over, and
// the last longer word decides; with none, nothing changes. Without an attached period the
// sentence closes as it stands.
void CSurfaceYacc::PossibleSentenceEnd() {
    const size_t first = CurrentFirstWord();
    size_t index = m_words.size();
    while (index > first && m_words[index - 1].text.length == 1) --index;
    if (index == first) return;
    const std::u16string_view word = WordText(index - 1);
    if (!EndsWithAttachedPeriod(word)) {
        CloseSentence();
        m_pending = Span();
        m_building.back().text = Span();
        return;
    }
    if (IsPunctuationPeriod(m_words[index - 1])) {
        // The count shows whether SplitAndClose really closed the sentence; for a word like ".."
        // it returns without doing so, and the pending text must survive.
        const size_t before = m_building.size();
        SplitAndClose(index - 1, TrailingPeriods(word));
        // A closed sentence took the pending text; the new one starts empty.
        if (m_building.size() != before) m_pending = Span();
    }
    m_building.back().text = m_pending;
}

void CSurfaceYacc::ThrowSentenceTooLong() {
    throw CMTSimpleException(kSentenceTooLong, u"Sentence is too Long", "cparse", __LINE__);
}

void CSurfaceYacc::ThrowOutsideConfiguration(uint32_t rule) {
    throw CMTSimpleException(
        kMTErrorBase,
        CUniStr(("production " + std::to_string(rule) + " lies outside the grammar configuration")
                    .c_str()),
        "cparse", __LINE__);
}

// Carries out one reduction in a fixed order: starts, words, sentence ends, text. The rule must be
// below m_productions.size(), as it is used as an index unchecked. An empty production has size 0,
// and its elements are never read.
void CSurfaceYacc::ReduceInGeneral(uint32_t rule, uint32_t size, lr_parser::CLrStackElement& made) {
    const Production& production = m_productions[rule];
    lr_parser::CLrStackElement* const elements = ElementFromProduction(1);
    // 1. Start queue; and the text of the elements after the first, which
    // no sentence end below changes.
    Span rest;
    for (uint32_t i = 0; i < size; ++i) {
        const lr_parser::CLrStackElement& element = elements[i];
        if (GivesStart(element)) PushStart(element.lexeme.offset);
        if (i > 0) rest = Join(rest, element.text);
    }
    // 2. Words.
    const WordRule* const wordRules = m_wordRules.data() + production.firstWordRule;
    for (uint32_t k = 0; k < production.wordRuleCount; ++k) {
        const WordRule& entry = wordRules[k];
        const int32_t u = entry.element;
        // Elements count from 1. A wrong number in the configuration is logged and only this word
        // rule is skipped, so the parse goes on.
        if (u < 1 || static_cast<uint32_t>(u) > size) {
            CLogManager::Global().LogW(1,
                                       u"Grammar Error in Surface Parser:  Production %d tried to "
                                       u"access element %d, but only has %d elements\n",
                                       static_cast<int>(rule), u, static_cast<int>(size));
            continue;
        }
        const Span x = elements[u - 1].text;
        // Joining needs a word in the current sentence, so text never runs into a closed one;
        // without such a word the rule adds a new word. A joined word keeps its start and takes
        // the rule's type.
        if (entry.concat && m_words.size() != CurrentFirstWord()) {
            Word& last = m_words.back();
            last.text = Join(last.text, x);
            last.type = entry.type;
            continue;
        }
        m_words.push_back(Word{x, PopStart(), entry.type});
    }
    // 3. and 4. Sentence ends.
    if (production.endsSentence) EndSentence();
    // If both flags are set and EndSentence closed the sentence, the new one has no words yet and
    // PossibleSentenceEnd returns at once.
    if (production.mayEndSentence) PossibleSentenceEnd();
    // 5. The production's text.
    if (m_errorFlag) {
        // After an error the marker goes into the pending text in place of this production's own
        // text, and clearing the flag limits it to one reduction.
        m_pending = Join(m_pending, Keep(u" _???_ "));
        m_errorFlag = false;
        return;
    }
    // The first element's text is read only now because CloseSentence may have emptied it; after a
    // close, just the text of the later elements is passed on.
    SetProductionText(size != 0 ? elements[0].text : Span(), rest, made);
}

}  // namespace SurfaceParser
