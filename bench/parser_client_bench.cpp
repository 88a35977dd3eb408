// The surface-parser client beside the parser it drives: each call takes
// one sentence of the fixed English text bench/data/english_sentences.txt
// and either cuts it with TokenizeWithParser (widening to UTF-16, the parse,
// the token triples and their offsets in an alignment record) over the
// stand-in parser body, or has the stand-in parse the same sentence, already
// widened, on its own. The pair's ratio is the client's overhead over the
// parse it cannot avoid.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "bench/side_by_side.h"
#include "mt/engine/server/parser/parser_client.h"
#include "mt/engine/server/testing/stand_in_parser.h"
#include "mt/libraries/objectstate/wstr_dyn.h"

namespace {

using namespace MTBase;

struct Text {
    testing::StandInParserBody* body = testing::InstallStandInParser();
    std::vector<CStrDyn> sentences;
    std::vector<std::u16string> wide;

    Text() {
        body->recordTexts = false;
        std::ifstream in(std::string(VANTREL_BENCH_TEXT_DIR) + "/english_sentences.txt");
        for (std::string line; std::getline(in, line);) {
            sentences.emplace_back(line.data(), static_cast<uint32_t>(line.size()));
            const CWStrDyn units(sentences.back());
            wide.emplace_back(units.GetText(), units.GetLength());
        }
    }
};

const Text& Shared() {
    static const Text text;
    return text;
}

struct Sides {
    const Text& text = Shared();

    void Tokenize(size_t k) {
        CAlignmentRecord record;
        CStrTripleList tokens =
            TokenizeWithParser(1000, text.sentences[k % text.sentences.size()], &record);
        benchmark::DoNotOptimize(tokens.GetCount());
    }

    void ParseSentence(size_t k) {
        SurfaceParserRef parser = text.body->GetParser(u"eng");
        std::vector<SurfaceSentence> parsed =
            text.body->ParseSentence(parser, text.wide[k % text.wide.size()]);
        benchmark::DoNotOptimize(parsed.data());
    }
};

const bool kRegistered = [] {
    bench::RegisterSide<Sides>("TokenizeWithParser", &Sides::Tokenize);
    bench::RegisterSide<Sides>("StandInParseSentence", &Sides::ParseSentence);
    bench::RegisterPair<Sides>("TokenizeWithParserOverParseSentence", 321, &Sides::Tokenize,
                               &Sides::ParseSentence);
    return true;
}();

}  // namespace
