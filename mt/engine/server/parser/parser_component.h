// The server's view of the surface-parser component: the records a parse
// gives, the abstract body the component implements, and the counted handle
// through which the server reaches it.
//
// The component lives above the server; it derives its body from
// CParserComponentRepBase and registers a factory
// (CParserComponentHandle::RegisterFactory) that CParserComponentHandle::Create
// calls. Bodies are reference-counted with locked counts (CBodyBase), so
// handles may be copied and dropped on any thread; calls into a body are
// the body's to guard.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "mt/libraries/mtbase/component/component.h"
#include "mt/libraries/mtbase/ref_count.h"

// One word of a parsed sentence. Its text views units that the sentence
// holding it keeps alive (SurfaceSentence::units): a word taken out of its
// sentence is valid only while that sentence, or a copy of it, lives.
struct SurfaceWord {
    std::u16string_view text;
    // The word's first unit in the parsed text; -1 when unknown.
    int32_t start = -1;
    // Left 0 by the component; the server takes the length of `text`.
    int32_t length = 0;
    // The word type ("Word", "Number", "LDQuote" ...) as its entry in the
    // process-wide symbol table (symbol_table.h), whose entries live as long
    // as the process; 0 for none.
    uint32_t type = 0;
};

// One sentence of a parse: its text and its words in order.
struct SurfaceSentence {
    std::u16string text;
    std::vector<SurfaceWord> words;
    // The units the words' texts view, shared by the sentences of one parse
    // and their copies; null when the words view units that outlive them.
    std::shared_ptr<const std::u16string> units;
};

// A language's parser inside the component body; the body owns it for its
// own lifetime.
class CSurfaceLanguageParser {
  public:
    virtual ~CSurfaceLanguageParser() = default;
};

// What GetParser gives and the parse operations take: the parser (null when
// there is none) and the message the operations leave.
struct SurfaceParserRef {
    CSurfaceLanguageParser* parser = nullptr;
    std::u16string message;
};

// The component body as the server calls it.
class CParserComponentRepBase : public MTBase::CComponentBodyBase {
  public:
    // The parser of a language name ("eng", "spa", "ger", "fre", "ita",
    // "por"). Throws CMTSimpleException 12402 when the language's parser
    // cannot be built.
    virtual SurfaceParserRef GetParser(const std::u16string& language) = 0;
    // The sentences of `text`; offsets count UTF-16 units of `text`. With an
    // empty reference: no sentences, and the reference's message is
    // "Called ParseSentence with null curParser". Parse failures never
    // throw: the message tells them, and the records made so far return.
    virtual std::vector<SurfaceSentence> ParseSentence(SurfaceParserRef& parser,
                                                       const std::u16string& text) = 0;
    // Adds words (folded: upper case, no accents) to the parser's
    // abbreviations; false (message set as above) with an empty reference.
    virtual bool AddAbbreviations(SurfaceParserRef& parser,
                                  const std::vector<std::u16string>& words) = 0;
};

// Creates a new component body, or null; may throw CMemoryError.
using ParserComponentFactory = CParserComponentRepBase* (*)();

// A counted handle on a component body; empty when there is none.
class CParserComponentHandle : public MTBase::CBodyHandle<CParserComponentRepBase> {
  public:
    using CBodyHandle::CBodyHandle;

    // The factory Create calls from now on (null: none). The component
    // registers it at start-up, before any session exists.
    static void RegisterFactory(ParserComponentFactory factory);
    // Binds the handle to a new body from the registered factory, releasing
    // the one held before; without a factory, or when it gives null, the
    // handle is left empty. A factory's exception passes through.
    void Create();

    // The parser of a language name; an empty reference without a body.
    // Throws what the body's GetParser throws.
    SurfaceParserRef GetLanguageParser(const std::u16string& language) const;
    // The body's ParseSentence; no sentences without a body.
    std::vector<SurfaceSentence> ParseSentence(const std::u16string& text,
                                               SurfaceParserRef& parser) const;
    // The body's AddAbbreviations; false without a body.
    bool AddAbbreviations(const std::vector<std::u16string>& words, SurfaceParserRef& parser) const;
};
