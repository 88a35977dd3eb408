// Text translation through the program's engine session with the fake
// engine library of the tests (which answers "ES:" and the text), with a
// user dictionary of 50 patch phrases beside one without: the pair's
// "ratio" is the cost of protecting and restoring the phrases of a
// paragraph.
#include <dlfcn.h>

#include <fstream>
#include <memory>
#include <string>

#include "bench/scratch_dir.h"
#include "bench/side_by_side.h"
#include "comserver/common/options/translation_options.h"
#include "comserver/program/engine_holder.h"
#include "comserver/program/engine_lock.h"
#include "comserver/program/patch_phrase_list.h"
#include "comserver/program/test_plugins/fake_engine_control.h"

namespace {

using namespace comserver;

constexpr int kPairs = 200;

// Holds the five known phrases of SetUp seven times: New York and Main Street twice, the other
// three once. The remaining 45 phrases do not occur in it.
const std::u16string kParagraph =
    u"The city council of New York met on Main Street this morning to discuss the new "
    u"budget. Several members asked whether the public library and the river park would "
    u"receive enough money next year, and the mayor promised an answer before the summer. "
    u"Visitors from Boston and Chicago watched the meeting, which lasted three hours and "
    u"ended with a vote on the school buses. Most people in New York agreed that the "
    u"council had done a good job, although some shop owners on Main Street complained "
    u"about the noise of the building work near the old station.";

// The value of UDs_0 must match the file names written by SetUp, ESbench.CDS and bench_PP.txt.
// Without that option the dictionary is on disk but not asked for.
TranslationOptions Options(bool withDictionary) {
    TranslationOptions options;
    options.Parse(std::u16string(u"<t:Option Name=\"SourceLanguage\">en</t:Option>"
                                 u"<t:Option Name=\"TranslationLanguage\">es</t:Option>") +
                  (withDictionary ? u"<t:Option Name=\"UDs_0\">bench</t:Option>" : u""));
    return options;
}

// One engine set-up: its own installation and holder, the lock held.
struct SetUp {
    // Both set-ups write the same files and differ only in the options given to the lock, so the
    // ratio does not include a difference between installations.
    explicit SetUp(bool withDictionary) {
        const std::string folder = install.path() + "/";
        // Also creates the parent folder that bench_PP.txt goes into; an ofstream would not create
        // it.
        std::filesystem::create_directories(folder + "enes/User Dictionaries/enes");
        std::ofstream(folder + "enes/User Dictionaries/enes/ESbench.CDS") << "x";
        std::u16string phrases;
        const char16_t* known[] = {u"New York", u"Main Street", u"public library", u"river park",
                                   u"school buses"};
        for (int i = 0; i < 50; ++i) {
            // The filler phrases are distinct because the first letter cycles and the second
            // advances every 26: 5 gives "phrase number Fa", 26 gives "Ab" and 49 gives "Xb".
            const std::u16string phrase = i < 5 ? known[i]
                                                : u"phrase number " +
                                                      std::u16string(1, u'A' + i % 26) +
                                                      std::u16string(1, u'a' + i / 26);
            // One line per phrase: the phrase, a tab, and its replacement, here the phrase in
            // brackets, as in New York and [New York].
            phrases += phrase + u"\t[" + phrase + u"]\n";
        }
        // Binary mode leaves the UTF-16 bytes as they are. The temporary stream closes at the end
        // of the statement, so the file is complete before the holder is made.
        std::ofstream(folder + "enes/User Dictionaries/bench_PP.txt", std::ios::binary)
            << Utf16LeBytes(phrases);
        holder = std::make_unique<EngineHolder>(VANTREL_BENCH_FAKE_ENGINE, folder);
        lock = std::make_unique<EngineLock>(*holder, Options(withDictionary));
    }

    // Declared first so that it is destroyed last: the lock goes, then the holder it refers to,
    // then the folder they work in.
    bench::ScratchDir install{"patch_phrases_bench"};
    std::unique_ptr<EngineHolder> holder;
    std::unique_ptr<EngineLock> lock;
};

struct Sides {
    Sides() {
        // The fake engine notes every call; the benchmark drops the notes.
        void* library = ::dlopen(VANTREL_BENCH_FAKE_ENGINE, RTLD_NOW | RTLD_LOCAL);
        // Opening a library that is already loaded yields the same instance, so this control block
        // is the one the engine's calls are noted in. The handle is never closed, which keeps the
        // pointer valid.
        control = reinterpret_cast<fake_engine::ControlBlockFunction>(
            ::dlsym(library, fake_engine::kControlBlockExport))();
    }
    // Clears on every 256th k, so the list of notes stays bounded while most calls pay only for
    // the test. The mutex guards the list against the engine's own writes. Both sides call this,
    // so its cost falls on each alike.
    void Forget(size_t k) {
        if (k % 256 != 0) return;
        std::lock_guard<std::mutex> guard(control->mutex);
        control->calls.clear();
    }
    void WithPhrases(size_t k) {
        Forget(k);
        benchmark::DoNotOptimize(phrases.lock->TranslateText(kParagraph));
    }
    void WithoutPhrases(size_t k) {
        Forget(k);
        benchmark::DoNotOptimize(plain.lock->TranslateText(kParagraph));
    }

    fake_engine::FakeEngineControl* control = nullptr;
    // Both set-ups are built before the constructor body runs, and each keeps its lock for the
    // whole life of Sides, so taking a lock is not part of the timed calls.
    SetUp plain{false};
    SetUp phrases{true};
};

const bool registered = [] {
    bench::RegisterSide("TranslateTextWith50PatchPhrases", &Sides::WithPhrases);
    bench::RegisterSide("TranslateTextWithoutPatchPhrases", &Sides::WithoutPhrases);
    // Each half makes 20 translations, so 200 pairs come to 4,000 on each side.
    bench::RegisterPair("TranslateTextWith50PatchPhrasesOverWithout", 20, &Sides::WithPhrases,
                        &Sides::WithoutPhrases)
        ->Iterations(kPairs);
    return true;
}();

}  // namespace
