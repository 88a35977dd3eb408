/*
 * Turns a text into sentence records with one language's tables. The constructor builds each part
 * before the ones that take references to it: input and lexer table before the lexer, and those
 * before the grammar. Parse puts the text into the shared input, lets the grammar fill its own
 * record list and moves that list out, or after a failure returns what was gathered and leaves a
 * message. RealignRecords works on plain texts alone and gives back what the lexer dropped.
 */
#include "mt/engine/component/parser/language_surface_parser.h"

#include <cstring>

#include "mt/libraries/mtbase/mt_exception.h"
#include "platform/lr_parser/parser_kit_exception.h"

namespace SurfaceParser {

using namespace MTBase;

namespace {

std::u16string Widen(const std::string& ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

std::u16string ToU16(const CUniStr& text) {
    return std::u16string(text.GetText(), static_cast<size_t>(text.GetLength()));
}

std::string Narrow(const std::u16string& text) {
    return CUniStr(text.c_str()).ToCStrLossy().GetText();
}

// text.find(piece, pos), comparing a candidate with memcmp: the records'
// texts are mostly long and found at once.
size_t FindFrom(std::u16string_view text, std::u16string_view piece, size_t pos) {
    if (piece.empty()) return pos <= text.size() ? pos : std::u16string_view::npos;
    const size_t bytes = piece.size() * sizeof(char16_t);
    // A candidate too near the end for the whole piece ends the search, which also keeps memcmp
    // inside the text.
    for (size_t at = text.find(piece[0], pos);
         at != std::u16string_view::npos && at + piece.size() <= text.size();
         at = text.find(piece[0], at + 1)) {
        if (std::memcmp(text.data() + at, piece.data(), bytes) == 0) return at;
    }
    return std::u16string_view::npos;
}

}  // namespace

CLanguageSurfaceParser::CLanguageSurfaceParser(const std::u16string& base,
                                               const std::string& folder) {
    try {
        const std::string path = folder + Narrow(base);
        m_lexerTable =
            std::make_unique<lr_parser::CDfaTable>(lr_parser::CDfaTable::Load(path + ".dfa"));
        // The lexer needs an input to refer to from the start. Parse later assigns to this same
        // object, so the reference stays valid.
        m_input = std::make_unique<lr_parser::CLexStringConsumer>(u"dummy");
        m_lexer = std::make_unique<lr_parser::CDfaLexer>(*m_input, *m_lexerTable);
        m_parserTable =
            std::make_unique<lr_parser::CLrTable>(lr_parser::CLrTable::Load(path + ".llr"));
        m_grammar = std::make_unique<CSurfaceYacc>(base, *m_lexer, *m_parserTable);
    } catch (const lr_parser::CParserKitException& e) {
        m_message = Widen(e.what());
    } catch (const CMemoryError&) {
        throw;
    } catch (const CMTException& e) {
        m_message = ToU16(e.GetMessage());
        // GetParser recognises a failed load by a message that is not empty, so an exception
        // without text must still leave one.
        if (m_message.empty()) m_message = u"failed";
    }
}

std::vector<SurfaceSentence> CLanguageSurfaceParser::Parse(const std::u16string& text,
                                                           bool realign) {
    m_message.clear();
    std::vector<SurfaceSentence>& records = m_grammar->Sentences();
    records.clear();
    try {
        const bool appended = text.empty() || (text.back() != u'\n' && text.back() != u'\r');
        std::u16string copy;
        copy.reserve(text.size() + 1);
        copy = text;
        if (appended) copy += u'\n';
        *m_input = lr_parser::CLexStringConsumer(std::move(copy));
        m_grammar->Parse(*m_input);
        if (appended) {
            // Empty records may follow the one that took the appended LF, so the search runs from
            // the back and removes a single LF.
            for (auto it = records.rbegin(); it != records.rend(); ++it) {
                if (!it->text.empty() && it->text.back() == u'\n') {
                    it->text.pop_back();
                    break;
                }
            }
        }
        if (realign) RealignRecords(&records, text);
        // The grammar starts its list again on the next parse.
        return std::move(records);
    } catch (const lr_parser::CParserKitException& e) {
        m_message = u"\r\nParser exception caught" + Widen(e.what()) + u"\r\n";
    } catch (const CMTException& e) {
        m_message = u"\r\nMT exception caught" + ToU16(e.GetMessage()) + u"\r\n";
    } catch (...) {
        m_message = u"\r\nUnknown exception caught\r\n";
    }
    // Control characters move up by 32 (0x01 becomes 0x21, "!"). This runs before the text is
    // added, so the caller's own characters stay unchanged.
    for (char16_t& unit : m_message) {
        if (unit <= 0x1F && unit != u'\t' && unit != u'\n' && unit != u'\r') unit += 32;
    }
    m_message += text + u"\r\n";
    for (const SurfaceSentence& record : records) m_message += record.text + u"\r\n";
    RealignRecords(&records, text);
    return std::move(records);
}

void RealignRecords(std::vector<SurfaceSentence>* records, const std::u16string& text) {
    std::vector<SurfaceSentence>& r = *records;
    // The records before index i already join to the first pos units of the text.
    size_t pos = 0;
    for (size_t i = 0; i < r.size();) {
        if (r[i].text.empty()) {
            ++i;
            continue;
        }
        const size_t found = FindFrom(text, r[i].text, pos);
        if (found != std::u16string::npos) {
            const size_t length = r[i].text.size();
            r[i].text.insert(0, text, pos, found - pos);
            pos = found + length;
            ++i;
            continue;
        }
        if (i + 1 == r.size()) {
            // The rest of the text takes the place of a last text that is
            // not in it, so that the records still join to the text.
            r[i].text.clear();
            break;
        }
        // With the text "a b c" and records "a", "X", "c", pos is 1 when "X" is missed. "c" is
        // found at 4, so "X" becomes " b " and pos moves to 4.
        const size_t next = FindFrom(text, r[i + 1].text, pos);
        if (next != std::u16string::npos) {
            r[i].text = text.substr(pos, next - pos);
            pos = next;
            ++i;
        } else {
            // The index stays, because the following record moves into this slot and is tried from
            // the same pos.
            r.erase(r.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // This also fills a last record cleared above. Without records there is nothing to hold the
    // text, and the list stays empty.
    if (!r.empty() && pos < text.size()) r.back().text += text.substr(pos);
}

}  // namespace SurfaceParser
