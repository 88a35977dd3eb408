#include "mt/engine/server/parser/parser_client.h"

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "mt/libraries/mtbase/generic/symbol_table.h"
#include "mt/libraries/mtbase/mt_exception.h"
#include "mt/libraries/mtbase/strings/code_page.h"
#include "mt/libraries/objectstate/wstr_dyn.h"

using MTBase::CAlignmentRecord;
using MTBase::CArrayDyn;
using MTBase::CStrDyn;
using MTBase::CStrTripleList;

namespace {

// The characters a word token writes as an apostrophe.
constexpr std::u16string_view kApostrophes = u"\u0060\u0027\u00B4\u0091\u0092\u2019\u2018\u201B";

// The token classes the client knows, and the marker each quote class
// becomes (empty: the token's own text).
enum TokenClass : size_t {
    kWord,
    kNumber,
    kRDQuote,
    kLDQuote,
    kRQuote,
    kLQuote,
    kApostrophe,
    kDoubleQuote,
    kClassCount
};
constexpr std::array<const char16_t*, kClassCount> kClassNames = {
    u"Word",   u"Number", u"RDQuote",    u"LDQuote",
    u"RQuote", u"LQuote", u"Apostrophe", u"DoubleQuote"};
constexpr std::array<const char*, kClassCount> kClassMarkers = {"",   "",   "-\"", "\"-",
                                                                "-'", "'-", "'",   "\""};

// Interned once; an entry names one symbol for the process's life.
const std::array<uint32_t, kClassCount>& ClassEntries() {
    static const std::array<uint32_t, kClassCount> entries = [] {
        std::array<uint32_t, kClassCount> made;
        for (size_t i = 0; i < kClassCount; ++i)
            made[i] = MTBase::CGenericSymbolTable::Instance().Intern(kClassNames[i]);
        return made;
    }();
    return entries;
}

std::string Narrow(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char16_t unit : text) out += MTBase::WStrDynNarrowUnit(unit);
    return out;
}

// The text of a token that is not a quote.
std::string TokenText(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char16_t unit : text) {
        if (kApostrophes.find(unit) != std::u16string_view::npos) {
            out += '\'';
        } else if (unit == u'\u008B') {
            out += '<';
        } else if (unit == u'\u009B') {
            out += '>';
        } else if (unit == u'\u009C') {
            out += "oe";
        } else if (unit == u'\u008C') {
            out += "OE";
        } else {
            out += MTBase::WStrDynNarrowUnit(unit);
        }
    }
    return out;
}

CStrDyn ToStrDyn(const std::string& text) {
    return CStrDyn(text.data(), static_cast<uint32_t>(text.size()));
}

// What the client makes of a token-class symbol: its place among the
// known classes (kClassCount for another class) and its name.
struct ClassInfo {
    size_t cls = kClassCount;
    CStrDyn name;
};

// Looked up once per symbol entry; the client runs one thread at a time.
const ClassInfo& ClassOf(uint32_t type) {
    static const ClassInfo kNone;
    static std::unordered_map<uint32_t, ClassInfo> known;
    if (type == 0) return kNone;
    const auto found = known.find(type);
    if (found != known.end()) return found->second;
    ClassInfo info;
    const auto& entries = ClassEntries();
    for (size_t i = 0; i < kClassCount && info.cls == kClassCount; ++i) {
        if (type == entries[i]) info.cls = i;
    }
    const MTBase::CUniStr name = MTBase::CGenericSymbolTable::Instance().GetName(type);
    info.name = ToStrDyn(Narrow(std::u16string_view(name.GetText(), name.GetLength())));
    return known.emplace(type, std::move(info)).first->second;
}

// Collects the triples and their offsets in the given text.
class TokenSink {
  public:
    void AddWord(const SurfaceWord& word, int32_t offset) {
        const ClassInfo& info = ClassOf(word.type);
        const CStrDyn text = info.cls < kClassCount && kClassMarkers[info.cls][0] != '\0'
                                 ? CStrDyn(kClassMarkers[info.cls])
                                 : ToStrDyn(TokenText(word.text));
        Add(text, info.name, offset);
    }

    void AddStretch(std::u16string_view stretch, int32_t offset) {
        Add(ToStrDyn(Narrow(stretch)), CStrDyn(), offset);
    }

    CStrTripleList tokens;
    CArrayDyn<int32_t> offsets;

  private:
    void Add(const CStrDyn& text, const CStrDyn& cls, int32_t offset) {
        tokens.AddTriple(text, CStrDyn(), cls);
        offsets.Add(offset);
    }
};

// The parser of a language name; empty when the component has none for it
// or cannot build it.
SurfaceParserRef TryGetParser(const CParserComponentHandle& component, const std::u16string& name) {
    try {
        return component.GetLanguageParser(name);
    } catch (const MTBase::CMTException&) {
        return {};
    }
}

// The parser of the language, else the English one; an empty reference
// when neither can be had.
SurfaceParserRef FindParser(const CParserComponentHandle& component, int32_t languageCode) {
    const std::u16string name = ParserLanguageName(languageCode);
    SurfaceParserRef parser = TryGetParser(component, name);
    if (parser.parser == nullptr && name != u"eng") parser = TryGetParser(component, u"eng");
    return parser;
}

// Parses whole[begin, end) after dropping its leading blanks; every word's
// offset becomes its place in `whole`.
void ParsePart(const CParserComponentHandle& component, SurfaceParserRef& parser,
               const std::u16string& whole, size_t begin, size_t end, TokenSink& sink) {
    while (begin < end && whole[begin] == u' ') ++begin;
    if (begin == end) return;
    const bool all = begin == 0 && end == whole.size();
    const std::u16string part = all ? std::u16string() : whole.substr(begin, end - begin);
    for (const SurfaceSentence& sentence : component.ParseSentence(all ? whole : part, parser)) {
        for (const SurfaceWord& word : sentence.words) {
            // A word without a start keeps -1.
            sink.AddWord(word, word.start < 0 ? -1 : static_cast<int32_t>(begin) + word.start);
        }
    }
}

// Each Windows-1252 byte as its UTF-16 unit.
std::u16string Widen(const CStrDyn& text) {
    std::u16string out;
    out.reserve(text.GetLength());
    for (uint32_t i = 0; i < text.GetLength(); ++i) {
        out += MTBase::MTAnsiToUnicode(static_cast<uint8_t>(text.GetText()[i]));
    }
    return out;
}

}  // namespace

CParserComponentHandle& GetGlobalParserComponent() {
    static CParserComponentHandle handle;
    return handle;
}

void SetGlobalParserComponent(const CParserComponentHandle& handle) {
    CParserComponentHandle& global = GetGlobalParserComponent();
    if (&handle != &global) global.Reset(handle.Get());
}

bool InitParserTokenClasses() {
    CParserComponentHandle& component = GetGlobalParserComponent();
    if (!component) component.Create();
    if (!component) return false;
    try {
        component.GetLanguageParser(u"eng");
    } catch (const MTBase::CMTException&) {
        return false;
    }
    ClassEntries();
    return true;
}

std::u16string ParserLanguageName(int32_t languageCode) {
    static constexpr std::array<const char16_t*, 6> kNames = {u"eng", u"spa", u"ger",
                                                              u"fre", u"ita", u"por"};
    if (languageCode < 1000 || languageCode > 1005) return u"eng";
    return kNames[static_cast<size_t>(languageCode - 1000)];
}

void RegisterParserAbbreviations(int32_t languageCode, const CArrayDyn<CStrDyn>& abbreviations) {
    const CParserComponentHandle& component = GetGlobalParserComponent();
    SurfaceParserRef parser = TryGetParser(component, ParserLanguageName(languageCode));
    if (parser.parser == nullptr) return;
    std::vector<std::u16string> words;
    for (uint32_t i = 0; i < abbreviations.GetSize(); ++i) {
        const MTBase::CWStrDyn wide(abbreviations.GetAt(i));
        if (wide.GetLength() < 2) continue;
        words.emplace_back(wide.GetText(), wide.GetLength());
    }
    component.AddAbbreviations(words, parser);
}

CStrTripleList TokenizeWithParser(int32_t languageCode, const CStrDyn& text,
                                  CAlignmentRecord* alignment) {
    const CParserComponentHandle& component = GetGlobalParserComponent();
    SurfaceParserRef parser = FindParser(component, languageCode);
    if (parser.parser == nullptr) return {};

    const std::u16string whole = Widen(text);
    TokenSink sink;
    size_t base = 0;  // where the text still to cut starts
    for (;;) {
        const size_t open = whole.find(kOpeningMarker, base);
        if (open == std::u16string::npos) break;
        ParsePart(component, parser, whole, base, open, sink);
        const size_t close = whole.find(kClosingMarker, open);
        if (close == std::u16string::npos) {
            // No closing marker: the rest, opening marker included, is
            // ordinary text.
            base = open;
            break;
        }
        const size_t end = close + kClosingMarker.size();
        sink.AddStretch(std::u16string_view(whole).substr(open, end - open),
                        static_cast<int32_t>(open));
        base = end;
    }
    ParsePart(component, parser, whole, base, whole.size(), sink);

    if (alignment != nullptr) {
        // The record's own body: its map changes for this record alone.
        alignment->MakeUnique();
        MTBase::CArrayDyn<int32_t>& starts = alignment->GetAlignmentInfo().sourceUnitStarts;
        for (uint32_t i = 0; i < sink.offsets.GetSize(); ++i) starts.Add(sink.offsets.GetAt(i));
    }
    return sink.tokens;
}
