#include "mt/engine/server/parser/parser_client.h"

#include <array>
#include <string>
#include <string_view>

#include "mt/libraries/mtbase/mt_exception.h"
#include "mt/libraries/mtbase/strings/code_page.h"
#include "mt/libraries/objectstate/wstr_dyn.h"

using MTBase::CAlignmentRecord;
using MTBase::CArrayDyn;
using MTBase::CStrDyn;
using MTBase::CStrTripleList;
using MTBase::CSymbol;

namespace {

constexpr std::u16string_view kOpeningMarker = u"^$%";
constexpr std::u16string_view kClosingMarker = u"%$^";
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

// Interned once; a symbol names one table entry for the process's life.
const std::array<CSymbol, kClassCount>& ClassSymbols() {
    static const std::array<CSymbol, kClassCount> symbols = [] {
        std::array<CSymbol, kClassCount> made;
        for (size_t i = 0; i < kClassCount; ++i)
            made[i] = CSymbol::ConstructFromWide(kClassNames[i]);
        return made;
    }();
    return symbols;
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

// Collects the triples and their offsets in the given text.
class TokenSink {
  public:
    void AddWord(const SurfaceWord& word, int32_t offset) {
        const auto& symbols = ClassSymbols();
        size_t cls = kClassCount;
        if (!word.type.IsNull()) {
            for (size_t i = 0; i < kClassCount && cls == kClassCount; ++i) {
                if (word.type == symbols[i]) cls = i;
            }
        }
        const std::string text = cls < kClassCount && kClassMarkers[cls][0] != '\0'
                                     ? std::string(kClassMarkers[cls])
                                     : TokenText(word.text);
        const CStrDyn name = word.type.IsNull() ? CStrDyn() : ToStrDyn(Narrow(NameOf(word.type)));
        Add(ToStrDyn(text), name, offset);
    }

    void AddStretch(std::u16string_view stretch, int32_t offset) {
        Add(ToStrDyn(Narrow(stretch)), CStrDyn(), offset);
    }

    CStrTripleList tokens;
    CArrayDyn<int32_t> offsets;

  private:
    static std::u16string NameOf(const CSymbol& symbol) {
        const MTBase::CUniStr name = symbol.GetName();
        return std::u16string(name.GetText(), static_cast<size_t>(name.GetLength()));
    }

    void Add(const CStrDyn& text, const CStrDyn& cls, int32_t offset) {
        tokens.AddTriple(text, CStrDyn(), cls);
        offsets.Add(offset);
    }
};

// The parser of the language, else the English one; an empty reference
// when neither can be had.
SurfaceParserRef FindParser(const CParserComponentHandle& component, int32_t languageCode) {
    const std::u16string name = ParserLanguageName(languageCode);
    SurfaceParserRef parser;
    try {
        parser = component.GetLanguageParser(name);
    } catch (const MTBase::CMTException&) {
        parser = {};
    }
    if (parser.parser == nullptr && name != u"eng") {
        try {
            parser = component.GetLanguageParser(u"eng");
        } catch (const MTBase::CMTException&) {
            parser = {};
        }
    }
    return parser;
}

// Parses `part`, which starts at `base` in the given text, after dropping
// its leading blanks; every word's offset becomes its place in that text.
void ParsePart(const CParserComponentHandle& component, SurfaceParserRef& parser,
               std::u16string_view part, size_t base, TokenSink& sink) {
    const size_t blanks = part.find_first_not_of(u' ');
    if (blanks == std::u16string_view::npos) return;
    const std::u16string text(part.substr(blanks));
    for (const SurfaceSentence& sentence : component.ParseSentence(text, parser)) {
        for (const SurfaceWord& word : sentence.words) {
            // A word without a start keeps -1.
            sink.AddWord(word,
                         word.start < 0 ? -1 : static_cast<int32_t>(base + blanks) + word.start);
        }
    }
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
    ClassSymbols();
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
    SurfaceParserRef parser;
    try {
        parser = component.GetLanguageParser(ParserLanguageName(languageCode));
    } catch (const MTBase::CMTException&) {
        return;
    }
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

    const MTBase::CWStrDyn wide(text);
    const std::u16string_view whole(wide.GetText(), wide.GetLength());
    TokenSink sink;
    size_t base = 0;  // where the text still to cut starts
    for (;;) {
        const std::u16string_view rest = whole.substr(base);
        const size_t open = rest.find(kOpeningMarker);
        if (open == std::u16string_view::npos) break;
        ParsePart(component, parser, rest.substr(0, open), base, sink);
        const size_t close = rest.find(kClosingMarker, open);
        if (close == std::u16string_view::npos) {
            // No closing marker: the rest, opening marker included, is
            // ordinary text.
            base += open;
            break;
        }
        const size_t end = close + kClosingMarker.size();
        sink.AddStretch(rest.substr(open, end - open), static_cast<int32_t>(base + open));
        base += end;
    }
    ParsePart(component, parser, whole.substr(base), base, sink);

    if (alignment != nullptr) {
        alignment->MakeUnique();
        MTBase::CAlignmentInfo info = alignment->GetAlignmentInfo();
        for (uint32_t i = 0; i < sink.offsets.GetSize(); ++i) {
            info.sourceUnitStarts.Add(sink.offsets.GetAt(i));
        }
        alignment->SetAlignmentInfo(info);
    }
    return sink.tokens;
}
