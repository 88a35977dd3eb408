// A session's word services over the sample installation: LookupWord of a
// few English words (known, inflected and unknown) through an
// English-Spanish session, beside the source lexicon's LookupSourceWord of
// the same words; and a cached attribute descriptor (GetAttribute of a
// part of speech asked before) beside building that part of speech's
// descriptor list afresh.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "bench/scratch_dir.h"
#include "bench/side_by_side.h"
#include "mt/engine/dictionary/attributes/name_table_texts.h"
#include "mt/engine/server/vantrel_server.h"

namespace {

using MTBase::CStrDyn;
using MTBase::CWStrDyn;

// Copies the sample data into a scratch folder, starts a server on it and opens one session for a
// language pair, then times that session's services against the direct calls in two pairs. Both
// word lookups work through the same session's lexicon. Each registered benchmark builds its own
// Sides, so the copy and start-up are repeated per benchmark but never timed. The call number k
// alone picks the input, which gives both halves of a pair the same words.
constexpr std::array<const char*, 8> kWords = {"house", "buy",  "houses", "dog",
                                               "Book",  "zqxv", "eat",    "friend"};
constexpr int32_t kEnglishId = 9;
constexpr int32_t kSpanishId = 10;

struct Sides {
    Sides() {
        std::filesystem::copy(VANTREL_BENCH_DATA_DIR, root.path(),
                              std::filesystem::copy_options::recursive);
        server.InitializeEngine(CWStrDyn(CStrDyn(root.path().c_str())));
        h = server.OpenSession();
        server.SetSessionLanguagePair(h, server.FindLanguagePair(kEnglishId, kSpanishId));
        lexicon = server.GetSession(h)->block.GetSourceLexicon();
        if (lexicon.GetBody() == nullptr) {
            std::fputs("session_services: English-Spanish did not load\n", stderr);
            std::abort();
        }
        for (size_t i = 0; i < kWords.size(); ++i) {
            narrow[i] = CStrDyn(kWords[i]);
            wide[i] = CWStrDyn(narrow[i]);
        }
        // Asks for each part of speech that Cached will use, so its first timed call is not the
        // first request. The range must stay in step with the 1 + k % 4 there.
        for (int32_t pos = 1; pos <= 4; ++pos) server.GetAttributeCount(h, pos);
    }

    void Session(size_t k) {
        benchmark::DoNotOptimize(server.LookupWord(h, wide[k % kWords.size()]));
    }
    void Lexicon(size_t k) {
        // The narrow and wide forms are made in the constructor, so no string conversion is timed
        // on either side.
        benchmark::DoNotOptimize(lexicon.LookupSourceWord(narrow[k % kWords.size()], 1, nullptr));
    }

    void Cached(size_t k) {
        benchmark::DoNotOptimize(server.GetAttribute(h, static_cast<int32_t>(1 + k % 4), 0));
    }
    void Fresh(size_t k) {
        // The list is local, so every call also pays for filling and freeing it.
        MTBase::CArrayDyn<MTBase::CStrIntFlag> list;
        MTBase::BuildWordAttrDescriptor(static_cast<uint8_t>(1 + k % 4), 1000, 1001, kEnglishId,
                                        list);
        benchmark::DoNotOptimize(list.GetAt(0));
    }

    // Members are destroyed in reverse order: the lexicon goes before the server, and the folder
    // goes last.
    bench::ScratchDir root{"session_services"};
    CVantrelServer server;
    int32_t h = -1;
    MTBase::CLexicon lexicon;
    std::array<CStrDyn, kWords.size()> narrow;
    std::array<CWStrDyn, kWords.size()> wide;
};

const bool registered = [] {
    bench::RegisterSide("SessionLookupWord", &Sides::Session);
    bench::RegisterSide("LexiconLookupSourceWord", &Sides::Lexicon);
    // A block of 64 calls goes through the 8 words 8 times, so every block does the same mix of
    // work.
    bench::RegisterPair("SessionLookupWordOverLookupSourceWord", 64, &Sides::Session,
                        &Sides::Lexicon)
        ->Iterations(400);
    bench::RegisterSide("CachedGetAttribute", &Sides::Cached);
    bench::RegisterSide("FreshBuildWordAttrDescriptor", &Sides::Fresh);
    bench::RegisterPair("CachedGetAttributeOverBuildWordAttrDescriptor", 64, &Sides::Cached,
                        &Sides::Fresh)
        ->Iterations(400);
    return true;
}();

}  // namespace
