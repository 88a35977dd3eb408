// The fixed English text of the pipeline's benchmarks,
// bench/data/english_sentences.txt, cut by the stand-in token cutter once,
// before timing, and the two sides every pipeline benchmark is held
// beside: tokenising a sentence with a new sentence builder, and looking
// its word tokens up with LookupSourceWord alone.
#pragma once

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "mt/engine/dictionary/isam/t_dict_isam.h"
#include "mt/engine/morphology/lexicon/lexicon.h"
#include "mt/engine/morphology/tables/physical.h"
#include "mt/engine/pipeline/builder/sentence_builder.h"
#include "mt/engine/pipeline/builder/token_classes.h"
#include "mt/engine/pipeline/testing/token_cutter.h"

namespace bench {

struct EnglishSentence {
    MTBase::CStrTripleList tokens;
    MTBase::CAlignmentInfo offsets;
    std::vector<MTBase::CStrDyn> words;  // the tokens the builder looks up
    int64_t sourceWords = 0;             // word and number tokens
};

// A lexicon over the installed sample dictionary `name`.
inline MTBase::CLexicon OpenSampleLexicon(MTBase::CPhysical& physical, const char* name,
                                          int32_t language, int32_t other) {
    const std::string path = std::string(VANTREL_BENCH_DATA_DIR) + "/" + name;
    return MTBase::CLexicon(&physical, language, other,
                            new MTBase::T_DICT_ISAM(language, other, path.c_str()));
}

inline std::vector<EnglishSentence> LoadEnglishSentences() {
    std::vector<EnglishSentence> sentences;
    std::ifstream in(std::string(VANTREL_BENCH_TEXT_DIR) + "/english_sentences.txt");
    for (std::string line; std::getline(in, line);) {
        EnglishSentence sentence;
        MTBase::CAlignmentRecord record;
        sentence.tokens = MTBase::testing::CutTokens(line, &record);
        sentence.offsets = record.GetAlignmentInfo();
        for (uint32_t i = 0; i < sentence.tokens.GetCount(); ++i) {
            const MTBase::CStrDyn token = sentence.tokens.GetFirstAt(static_cast<int32_t>(i));
            const auto kind = ClassifyTokenText(token);
            if (kind == kTokenWord) sentence.words.push_back(token);
            if (kind == kTokenWord || kind == kTokenNumber) ++sentence.sourceWords;
        }
        sentences.push_back(std::move(sentence));
    }
    return sentences;
}

// Builds the sentence's tree with a new English-Spanish sentence builder.
inline void TokeniseSentence(const MTBase::CLexicon& lexicon, const EnglishSentence& sentence) {
    MTBase::CAlignmentRecord record;
    record.SetAlignmentInfo(sentence.offsets);
    MTBase::CStrTripleList tokens = sentence.tokens;
    CSentenceBuilder builder = CSentenceBuilder::Create(1000, 1001, lexicon, &record);
    builder.GetRep()->Tokenise(tokens);
    benchmark::DoNotOptimize(builder.GetRep()->root.GetChildCount());
}

// Looks the sentence's word tokens up as the builder does.
inline void LookupSentenceWords(MTBase::CLexicon& lexicon, const EnglishSentence& sentence) {
    MTBase::CTokenCursorList cursors;
    uint8_t first = 1;
    for (const MTBase::CStrDyn& word : sentence.words) {
        MTBase::CArrayDyn<MTBase::CTranslationSlot> slots =
            lexicon.LookupSourceWord(word, first, &cursors);
        benchmark::DoNotOptimize(slots);
        first = 0;
    }
}

}  // namespace bench
