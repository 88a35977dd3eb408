// Morphological analysis: AnalyseWord of inflected English and German
// words (the sample tables, a dictionary in memory), beside a reference that
// looks each word's stem up exactly in the same back end. The pair
// AnalyseWordOverStemLookup times 1,000 words of each side back to back.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "mt/engine/dictionary/t_dict.h"
#include "mt/engine/morphology/tables/morph_table.h"
#include "mt/engine/morphology/tables/physical.h"
#include "side_by_side.h"

namespace {

using namespace MTBase;

// Words under their keys; each lookup hands out lines of its own, as a
// stored record would.
class BenchDict : public T_DICT {
  public:
    explicit BenchDict(int32_t language) : T_DICT(language, 999) {}

    // Repeated calls with one key append to that key's vector, so WALK ends up with two lines (pos
    // 3, then pos 1) and a lookup returns both in that order.
    void Add(const char* key, const char* headword, uint8_t pos, uint8_t code, uint32_t attrs,
             const char* names) {
        CDictLine line(headword, pos, code, CInflectionMap(),
                       CDictAttrSet::ConstructFromBits(attrs), "", "", "");
        line.RefAttrNames() = CDictAttrList::ConstructFromText(names);
        entries_[key].push_back(line);
    }

    int32_t CountEntries(bool) override { return static_cast<int32_t>(entries_.size()); }
    // The search is by lower_bound, so it answers with the first key at or after the one asked
    // for. HOTTER is not stored, yet it returns true with the lines of HOUSE, the next key after
    // HOT; WALKED sorts after the last English key, WALK, and returns false. True therefore does
    // not prove the key exists; HasEntry tests that exactly.
    bool Lookup(CStrDyn key, CDictionaryData* data) override {
        auto it = entries_.lower_bound(key.GetText());
        if (it == entries_.end()) return false;
        for (const CDictLine& line : it->second) {
            CDictLine copy;
            copy.AssignCopy(line);
            data->AddLine(copy);
        }
        return true;
    }
    // Always a miss with a matched length of zero: this back end offers no prefix search.
    bool LookupLongestPrefix(CStrDyn, int32_t& matched, CDictionaryData*) override {
        matched = 0;
        return false;
    }
    bool HasEntry(const CStrDyn& key) override { return entries_.count(key.GetText()) != 0; }
    bool StepEntry(int32_t, uint8_t, CDictionaryData*) override { return false; }

  private:
    std::map<std::string, std::vector<CDictLine>> entries_;
};

// The language picks both the table and the dictionary. The surface goes to AnalyseWord, the stem
// only to the reference lookup, so a new sample also needs its stem added to that language's
// dictionary in Fixture.
struct Sample {
    int32_t language;
    const char* surface;  // folded, upper-cased
    const char* stem;     // the key of its headword
};

constexpr Sample kSamples[] = {
    {1000, "WALKED", "WALK"},         {1000, "WALKS", "WALK"},     {1000, "STOPPED", "STOP"},
    {1000, "CITIES", "CITY"},         {1000, "HOUSES", "HOUSE"},   {1000, "HOTTER", "HOT"},
    {1000, "LIKED", "LIKE"},          {1002, "GEMACHT", "MACHEN"}, {1002, "MACHTEN", "MACHEN"},
    {1002, "ANGEFANGEN", "ANFANGEN"}, {1002, "HAEUSER", "HAUS"},   {1002, "DUNKLER", "DUNKEL"},
};

// The tables are given pointers to physical and to the dictionaries, so those are declared first:
// members are destroyed in reverse order, and the tables go before what they point to.
struct Fixture {
    CPhysical physical{VANTREL_BENCH_DATA_DIR};
    BenchDict english{1000};
    BenchDict german{1002};
    std::unique_ptr<CMorphTableRep> englishTable;
    std::unique_ptr<CMorphTableRep> germanTable;
    std::vector<const Sample*> words;

    Fixture() {
        english.Add("WALK", "walk", 3, 1, 0, "");
        english.Add("WALK", "walk", 1, 1, 0, "");
        english.Add("STOP", "stop", 3, 3, 0, "");
        english.Add("CITY", "city", 1, 2, 0, "");
        english.Add("HOUSE", "house", 1, 1, 0, "");
        english.Add("HOT", "hot", 4, 2, 0, "");
        english.Add("LIKE", "like", 3, 2, 0, "");
        german.Add("MACHEN", "machen", 3, 1, 0, "");
        // The one entry with attribute bits and a named attribute; ANGEFANGEN is its sample, where
        // GE stands between the prefix AN and the rest of the word.
        german.Add("ANFANGEN", "anfangen", 3, 3, 0x40, "+Separable=an");
        german.Add("HAUS", "Haus", 1, 1, 0, "");
        german.Add("DUNKEL", "dunkel", 4, 2, 0, "");
        englishTable.reset(CreateMorphTableRep(&physical, &english, 1000));
        germanTable.reset(CreateMorphTableRep(&physical, &german, 1002));
        // Cycles through the 12 samples until there are 1,000 words: 83 full rounds and the first
        // four again, which gives 585 English and 415 German words.
        for (size_t i = 0; words.size() < 1000; ++i)
            words.push_back(&kSamples[i % std::size(kSamples)]);
    }
};

Fixture& GetFixture() {
    static Fixture fixture;
    return fixture;
}

// One word of each side, for input k (modulo the words).
struct Sides {
    Fixture& f = GetFixture();

    // The word and an empty result are built afresh on each call and so are part of the time. A
    // word without an analysis aborts the run, so a broken table or dictionary cannot pass for a
    // fast one.
    void Analyse(size_t k) {
        const Sample* s = f.words[k % f.words.size()];
        // Any language other than 1000 takes the German table, so samples of a third language
        // would need a branch here and in StemLookup.
        CMorphTableRep& table = s->language == 1000 ? *f.englishTable : *f.germanTable;
        CStrDynLang word(s->language, s->surface);
        CLexiconData result(s->language, 999);
        if (!table.AnalyseWord(word, result)) std::abort();
    }

    void StemLookup(size_t k) {
        const Sample* s = f.words[k % f.words.size()];
        BenchDict& dict = s->language == 1000 ? f.english : f.german;
        CDictionaryData data(s->language, 999);
        // The outcome is only kept from being optimised away, not checked, unlike in Analyse.
        benchmark::DoNotOptimize(dict.LookupWord(s->stem, &data));
    }
};

// Initialising this constant runs the lambda, which registers the benchmarks; the value itself is
// not used.
const bool registered = [] {
    bench::RegisterSide("MorphAnalyseWord", &Sides::Analyse);
    bench::RegisterSide("MorphStemLookupReference", &Sides::StemLookup);
    // 1,000 calls match the length of the word list, so a half with consecutive k covers each word
    // once and both halves see the same mix.
    bench::RegisterPair("AnalyseWordOverStemLookup", 1000, &Sides::Analyse, &Sides::StemLookup)
        ->Iterations(200);
    return true;
}();

}  // namespace
