// Morphology table: GenerateForm over every cell of 1,000 sample words of
// the installation's tables, beside a reference that copies each headword
// and appends an ending once per cell (the least a form costs). Compare
// the two ns-per-form figures of one run.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "mt/engine/morphology/tables/morph_table.h"
#include "mt/engine/morphology/tables/physical.h"

namespace {

using namespace MTBase;

// The last two fields bound the cells to generate: categories times columns, both counted from 1.
struct Sample {
    int32_t language;
    const char* word;
    uint8_t pos, code, categories, columns;
};

constexpr Sample kSamples[] = {
    {1000, "house", 1, 1, 1, 4},     {1000, "city", 1, 2, 1, 4},   {1000, "walk", 3, 1, 1, 5},
    {1000, "stop", 3, 3, 1, 5},      {1000, "be", 3, 32, 1, 5},    {1000, "hot", 4, 2, 1, 3},
    {1002, "Haus", 1, 1, 6, 6},      {1002, "machen", 3, 1, 6, 6}, {1002, "anfangen", 3, 3, 6, 6},
    {1001, "hablar", 3, 1, 11, 6},   {1001, "dar", 3, 2, 11, 6},   {1001, "casa", 1, 1, 1, 4},
    {1003, "fatiguer", 3, 1, 10, 6}, {1004, "amare", 3, 1, 10, 6}, {1005, "falar", 3, 1, 12, 6},
    {1005, "ter", 3, 37, 12, 6},
};

// The table pointer is borrowed from Fixture::tables, which must outlive the word. The headword is
// kept beside the line because each cell starts from a new copy of it.
struct Word {
    CMorphTableRep* table;
    CDictLine line;
    CStrDyn headword;
    uint8_t categories, columns;
};

struct Fixture {
    CPhysical physical{VANTREL_BENCH_DATA_DIR};
    // Indexed by language minus 1000, so samples may use languages 1000 to 1005 only. They are
    // built without a dictionary.
    std::unique_ptr<CMorphTableRep> tables[6];
    std::vector<Word> words;
    size_t cells = 0;

    Fixture() {
        for (int32_t i = 0; i < 6; ++i) {
            tables[i] = std::make_unique<CMorphTableRep>(&physical, nullptr, 1000 + i);
        }
        for (size_t i = 0; words.size() < 1000; ++i) {
            const Sample& s = kSamples[i % std::size(kSamples)];
            words.push_back(
                {tables[s.language - 1000].get(),
                 CDictLine(s.word, s.pos, s.code, CInflectionMap(), CDictAttrSet(), "", "", ""),
                 s.word, s.categories, s.columns});
            // One round of the 16 samples has 534 cells. 1,000 words are 62 rounds plus the first
            // eight samples (98 cells), so the total is 62 * 534 + 98 = 33,206 forms per pass.
            cells += size_t{s.categories} * s.columns;
        }
    }
};

Fixture& GetFixture() {
    static Fixture fixture;
    return fixture;
}

void BM_MorphGenerateForm(benchmark::State& state) {
    Fixture& f = GetFixture();
    // Table 0 is language 1000. A non-zero status reports an error and leaves before the loop, so
    // no time is shown for tables that did not load.
    if (f.tables[0]->GetStatus() != 0) {
        state.SkipWithError("the sample tables were not found");
        return;
    }
    CStrDyn prefix;
    for (auto _ : state) {
        size_t found = 0;
        for (const Word& w : f.words) {
            // Both counters are uint8_t with an inclusive limit, so a limit of 255 would never end
            // the loop; the largest here is 12.
            for (uint8_t cat = 1; cat <= w.categories; ++cat) {
                for (uint8_t col = 1; col <= w.columns; ++col) {
                    // GenerateForm works on this text in place, so each cell needs a fresh
                    // headword; otherwise it would start from the form of the cell before.
                    CStrDynLang text(w.table->GetLanguage(), w.headword);
                    bool ok = false;
                    w.table->GenerateForm(text, w.line, cat, col, ok, prefix);
                    // Adds 1 for each cell that has a form. Cells without one still count as items
                    // below, since their call is timed too.
                    found += ok;
                    benchmark::DoNotOptimize(text.GetText());
                }
            }
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * f.cells));
}
BENCHMARK(BM_MorphGenerateForm);

// Walks the same words and cells as BM_MorphGenerateForm but consults no table. The ending is the
// same for every word, so the result need not be a real form: walk becomes walken.
void BM_MorphCopyAppendReference(benchmark::State& state) {
    Fixture& f = GetFixture();
    const CStrDyn ending("en");
    for (auto _ : state) {
        for (const Word& w : f.words) {
            for (uint8_t cat = 1; cat <= w.categories; ++cat) {
                for (uint8_t col = 1; col <= w.columns; ++col) {
                    CStrDyn text(w.headword.GetText(), w.headword.GetLength());
                    text.Append(ending);
                    benchmark::DoNotOptimize(text.GetText());
                }
            }
        }
    }
    // Uses the same cell count as the other benchmark, which is what makes the two per-item
    // figures comparable.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * f.cells));
}
BENCHMARK(BM_MorphCopyAppendReference);

}  // namespace
