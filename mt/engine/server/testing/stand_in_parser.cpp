/*
 * Cuts text into classed words and sentences for tests that need a parser component. A caller
 * first gets a parser reference for a language and passes it to the parse and abbreviation calls,
 * which answer a null parser with a message in the reference instead of an exception. Parsing
 * narrows the text one byte per unit, lets the token cutter split it, and uses the recorded start
 * offsets to point each word back into a shared copy of the UTF-16 text.
 */
#include "mt/engine/server/testing/stand_in_parser.h"

#include <memory>
#include <string>
#include <string_view>

#include "mt/engine/pipeline/testing/token_cutter.h"
#include "mt/engine/server/parser/parser_client.h"
#include "mt/libraries/mtbase/generic/symbol_table.h"
#include "mt/libraries/mtbase/mt_exception.h"
#include "mt/libraries/objectstate/wstr_dyn.h"

namespace MTBase::testing {
namespace {

bool IsDigits(std::string_view text) {
    // The loop below would accept an empty text as a number.
    if (text.empty()) return false;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

bool IsAsciiMark(char c) {
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    // Bytes from 0x80 up fail one of the two bounds whether char is signed or not, so a lone
    // typographic quote byte is classed as a word, not as a mark.
    return c > ' ' && c < '\x7F' && !alnum;
}

// The class of a cut token, and how many units of the text it covers.
const char16_t* ClassOf(std::string_view token, std::string_view tag, size_t* units) {
    *units = token.size();
    // These two-character tokens cover one unit of the text, the quote itself. Counting the hyphen
    // would make the word's slice take in the character after the quote.
    if (token == "\"-" || token == "-\"" || token == "'-" || token == "-'") {
        *units = 1;
        if (token == "\"-") return u"LDQuote";
        if (token == "-\"") return u"RDQuote";
        return token == "'-" ? u"LQuote" : u"RQuote";
    }
    // Tested before the digit and mark checks, so a token that carries a tag is not classed by its
    // characters.
    if (!tag.empty()) return u"AngleBracketTag";
    if (IsDigits(token)) return u"Number";
    if (token.size() == 1 && IsAsciiMark(token[0])) {
        return u"Punct";
    }
    return u"Word";
}

std::string_view View(const CStrDyn& text) {
    return {text.GetText(), text.GetLength()};
}

}  // namespace

StandInParserBody::StandInParserBody(std::vector<std::u16string> languages) {
    for (auto& language : languages) {
        // A language listed twice keeps its first parser, since emplace does not replace an
        // existing entry.
        parsers_.emplace(std::move(language), std::make_unique<StandInLanguageParser>());
    }
}

CUniStr StandInParserBody::GetComponentClassName() const {
    return u"ParserComponent";
}

SurfaceParserRef StandInParserBody::GetParser(const std::u16string& language) {
    StandInLanguageParser* parser = Find(language);
    if (parser == nullptr) {
        const std::u16string message = u"failed to initialize parser with language " + language;
        throw CMTSimpleException(12402, message.c_str(), nullptr, 0);
    }
    // The reference borrows the parser, which the body owns, so it must not be used after the body
    // is gone.
    return {parser, {}};
}

StandInLanguageParser* StandInParserBody::Find(const std::u16string& language) const {
    const auto found = parsers_.find(language);
    return found == parsers_.end() ? nullptr : found->second.get();
}

std::vector<SurfaceSentence> StandInParserBody::ParseSentence(SurfaceParserRef& parser,
                                                              const std::u16string& text) {
    if (parser.parser == nullptr) {
        parser.message = u"Called ParseSentence with null curParser";
        return {};
    }
    // Cleared so that the message of an earlier failed call is not taken for one of this call.
    parser.message.clear();
    if (recordTexts) parsedTexts.push_back(text);
    std::string narrow;
    narrow.reserve(text.size());
    for (const char16_t unit : text) narrow += WStrDynNarrowUnit(unit);

    CAlignmentRecord record;
    const CStrTripleList tokens = CutTokens(narrow, &record);
    const CAlignmentInfo& info = record.GetAlignmentInfo();
    // Words are views into this copy. Each sentence holds a share of it, so the views stay valid
    // after the caller's text is gone and when the vector moves its sentences.
    const auto parsed = std::make_shared<const std::u16string>(text);
    std::vector<SurfaceSentence> sentences;
    size_t sentenceStart = 0;
    size_t sentenceEnd = 0;
    for (uint32_t i = 0; i < tokens.GetCount(); ++i) {
        const CStrDyn token = tokens.GetFirstAt(static_cast<int32_t>(i));
        const CStrDyn tag = tokens.GetThirdAt(static_cast<int32_t>(i));
        const auto start = static_cast<size_t>(info.sourceUnitStarts.GetAt(i));
        size_t units = 0;
        const char16_t* cls = ClassOf(View(token), View(tag), &units);
        // A start of npos means the last sentence is closed. The next one opens only when another
        // token comes, so a text that ends in "." gets no empty sentence at its end.
        if (sentences.empty() || sentenceStart == std::u16string::npos) {
            sentences.emplace_back().units = parsed;
            sentenceStart = start;
        }
        SurfaceSentence& sentence = sentences.back();
        sentence.words.push_back({std::u16string_view(*parsed).substr(start, units),
                                  static_cast<int32_t>(start), 0,
                                  CGenericSymbolTable::Instance().Intern(cls)});
        sentenceEnd = start + units;
        // In "Hi. Go", with tokens at 0, 2 and 4, the first sentence's text is "Hi." and the next
        // one starts at 4, so the blank between them belongs to neither.
        if (View(token) == "." || View(token) == "!" || View(token) == "?") {
            sentence.text = text.substr(sentenceStart, sentenceEnd - sentenceStart);
            sentenceStart = std::u16string::npos;
        }
    }
    // A last sentence without an end mark gets its text here. The npos test is needed because
    // substr throws for a start beyond the text.
    if (!sentences.empty() && sentenceStart != std::u16string::npos) {
        sentences.back().text = text.substr(sentenceStart, sentenceEnd - sentenceStart);
    }
    return sentences;
}

bool StandInParserBody::AddAbbreviations(SurfaceParserRef& parser,
                                         const std::vector<std::u16string>& words) {
    if (parser.parser == nullptr) {
        parser.message = u"Called ParseSentence with null curParser";
        return false;
    }
    // The cast holds for references from this class's GetParser, whose map stores only
    // StandInLanguageParser objects.
    auto* own = static_cast<StandInLanguageParser*>(parser.parser);
    // The words are only collected for tests to look at, repeats included; ParseSentence does not
    // consult them when it ends a sentence.
    own->abbreviations.insert(own->abbreviations.end(), words.begin(), words.end());
    return true;
}

StandInParserBody* InstallStandInParser(std::vector<std::u16string> languages) {
    auto* body = new StandInParserBody(std::move(languages));
    // The handle takes the body over, so the caller must not delete the pointer it gets back.
    SetGlobalParserComponent(CParserComponentHandle(body));
    return body;
}

}  // namespace MTBase::testing
