// The English surface parser beside its lexer: each call either cuts the
// fixed English text bench/data/english_sentences.txt into realigned
// sentences and typed words (ParseBuffer over the sample installation's
// tables), or only runs the DFA lexer over the same text. The pair's ratio
// is what the grammar and its actions cost on top of the lexing they
// cannot avoid.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "bench/side_by_side.h"
#include "mt/engine/component/parser/parser_component_rep.h"
#include "mt/libraries/mtbase/filespace/file_space_registry.h"
#include "platform/lr_parser/dfa_lexer.h"
#include "platform/lr_parser/dfa_table.h"

namespace {

std::u16string EnglishText() {
    std::ifstream in(VANTREL_BENCH_TEXT_DIR "/english_sentences.txt", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.empty()) throw std::runtime_error("the English sentences cannot be read");
    std::u16string text;
    for (char byte : bytes) text.push_back(static_cast<unsigned char>(byte));
    return text;
}

SurfaceParser::CParserComponentRep& Component() {
    MTBase::CXFileSpaceRegistry::Global().SetRootDirectories(0,
                                                             MTBase::CStr(VANTREL_BENCH_DATA_DIR));
    static SurfaceParser::CParserComponentRep component;
    return component;
}

struct Sides {
    std::u16string text = EnglishText();
    SurfaceParser::CParserComponentRep& component = Component();
    SurfaceParserRef english = component.GetParser(u"eng");
    lr_parser::CDfaTable lexerTable =
        lr_parser::CDfaTable::Load(VANTREL_BENCH_DATA_DIR "/engSurface.dfa");
    lr_parser::CLexStringConsumer input{text};

    void ParseBuffer(size_t) {
        const std::vector<SurfaceSentence> records = component.ParseBuffer(english, text);
        benchmark::DoNotOptimize(records.data());
    }
    void Lex(size_t) {
        input.SetPosition(0);
        lr_parser::CDfaLexer lexer(input, lexerTable);
        lr_parser::CLexeme lexeme;
        int32_t tokens = 0;
        while (lexer.Next(&lexeme)) ++tokens;
        benchmark::DoNotOptimize(tokens);
    }
};

const bool registered = [] {
    bench::RegisterSide("SurfaceParseBuffer", &Sides::ParseBuffer);
    bench::RegisterSide("SurfaceLexer", &Sides::Lex);
    bench::RegisterPair("SurfaceParseBufferOverLexer", 4, &Sides::ParseBuffer, &Sides::Lex)
        ->Iterations(200);
    return true;
}();

}  // namespace
