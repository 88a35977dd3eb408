// The engine library as a program uses it: opened by path, entered through
// its exports only.
#include "platform/engine_api/exports.h"

#include <dlfcn.h>
#include <elf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "mt/libraries/objectstate/testing/scratch_dir.h"

namespace {

const std::string kLibrary = std::string(VANTREL_TEST_DATA_DIR) + "/libVantrelEngineWrapper.so";

// `size` bytes of the file from `offset`; fewer at its end.
std::string ReadAt(std::ifstream& file, uint64_t offset, uint64_t size) {
    // The buffer starts at the full size, is filled in place and is then cut to what was read, so
    // an offset past the end of the file gives an empty string.
    std::string bytes(size, '\0');
    file.seekg(static_cast<std::streamoff>(offset));
    file.read(bytes.data(), static_cast<std::streamsize>(size));
    bytes.resize(static_cast<size_t>(std::max<std::streamsize>(file.gcount(), 0)));
    // A read cut short by the end of the file sets failbit, which would make the next seekg fail,
    // so the stream is reset for the caller's further reads.
    file.clear();
    return bytes;
}

// The value is copied out rather than cast in place, since `offset` need not be aligned for T.
// When it does not fit in `bytes` the result is all zeros, so a cut-short file yields zero counts
// instead of a read past the end.
template <class T>
T Field(const std::string& bytes, size_t offset) {
    T value{};
    if (offset + sizeof value <= bytes.size())
        std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// The names of the symbols the library file defines in its dynamic symbol
// table (what another module can bind), sorted.
std::vector<std::string> DefinedDynamicSymbols(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const auto header = Field<Elf64_Ehdr>(ReadAt(file, 0, sizeof(Elf64_Ehdr)), 0);
    // Widening the count to 64 bits first keeps the product from overflowing int, as two 16-bit
    // factors can reach 65535 * 65535.
    const std::string sections =
        ReadAt(file, header.e_shoff, uint64_t{header.e_shnum} * header.e_shentsize);
    std::vector<std::string> names;
    for (uint16_t i = 0; i < header.e_shnum; ++i) {
        const auto section = Field<Elf64_Shdr>(sections, size_t{i} * header.e_shentsize);
        if (section.sh_type != SHT_DYNSYM) continue;
        // In a dynamic symbol table's header, sh_link is the index of the section that holds the
        // names; st_name is an offset into that section.
        const auto strings =
            Field<Elf64_Shdr>(sections, size_t{section.sh_link} * header.e_shentsize);
        const std::string symbols = ReadAt(file, section.sh_offset, section.sh_size);
        const std::string text = ReadAt(file, strings.sh_offset, strings.sh_size);
        for (size_t offset = 0; offset + sizeof(Elf64_Sym) <= symbols.size();
             offset += sizeof(Elf64_Sym)) {
            const auto symbol = Field<Elf64_Sym>(symbols, offset);
            const unsigned binding = ELF64_ST_BIND(symbol.st_info);
            // Left out are imports (SHN_UNDEF), local symbols, which other modules cannot bind,
            // and names whose offset lies outside the string table.
            if (symbol.st_shndx == SHN_UNDEF || (binding != STB_GLOBAL && binding != STB_WEAK) ||
                symbol.st_name >= text.size()) {
                continue;
            }
            names.emplace_back(text.c_str() + symbol.st_name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Opens the library once for the suite and looks its entry points up by name, so the tests reach
// the engine through pointers from dlsym, across the same boundary as a client.
class LoadedEngineTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // RTLD_NOW resolves the library's function references at once, so an unresolved one fails
        // here and not at some later call; RTLD_LOCAL keeps its symbols from serving libraries
        // loaded afterwards.
        library_ = ::dlopen(kLibrary.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(nullptr, library_) << ::dlerror();
    }
    // The library stays loaded: its static objects may still be in use.

    template <class Function>
    static Function Bind(const char* name) {
        // The cast is unchecked, so Function must match the exported signature. A name that is not
        // found gives null.
        return reinterpret_cast<Function>(::dlsym(library_, name));
    }

    static void* library_;
};

void* LoadedEngineTest::library_ = nullptr;

TEST_F(LoadedEngineTest, ExportsTheFourEntryPointsAndNothingElse) {
    EXPECT_EQ((std::vector<std::string>{"CreateMTobject", "CreateTranslator", "DeleteTranslator",
                                        "GetLibraryClass"}),
              DefinedDynamicSymbols(kLibrary));
    for (const char* name : {MTApi2::kCreateTranslatorExport, MTApi2::kCreateMTobjectExport,
                             MTApi2::kDeleteTranslatorExport, MTApi2::kGetLibraryClassExport}) {
        EXPECT_NE(nullptr, ::dlsym(library_, name)) << name;
    }
}

TEST_F(LoadedEngineTest, ComponentsKeepEachThreadsResultApart) {
    const auto create = Bind<MTApi2::CreateMTobjectFunction>(MTApi2::kCreateMTobjectExport);
    const auto destroy = Bind<MTApi2::DeleteTranslatorFunction>(MTApi2::kDeleteTranslatorExport);
    ASSERT_NE(nullptr, create);
    MTApi2::ZArazizuzido2* first = create();
    MTApi2::ZArazizuzido2* second = create();
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);

    int fresh = -1;
    std::thread([&] { fresh = first->GetLastResult(); }).join();
    EXPECT_EQ(0, fresh);

    char16_t version[8];
    // On entry this is the buffer's capacity in units, on return the units used with the closing
    // NUL: "3.1" gives 3 + 1 = 4.
    uint32_t length = 8;
    EXPECT_EQ(0, first->GetEngineVersion(version, &length));
    EXPECT_EQ(u"3.1", std::u16string(version));
    EXPECT_EQ(4u, length);

    // Two threads, two components: each reads what it stored on each.
    int results[2][2] = {};
    // Each thread writes its own row of `results`, and the rows are read after both joins, so no
    // lock is needed. Both calls come before both reads: a code kept per thread but not per
    // component would be overwritten by the second call and show up in the first read.
    auto run = [&](int t, int operation) {
        first->IsOperationSupported(operation);
        second->Reserved56();
        results[t][0] = first->GetLastResult();
        results[t][1] = second->GetLastResult();
    };
    std::thread a(run, 0, 1);
    std::thread b(run, 1, 0);
    a.join();
    b.join();
    // Thread a asks for operation 1 and reads 0, thread b asks for operation 0 and reads 101;
    // Reserved56 leaves 1 on the second component for both.
    EXPECT_EQ(0, results[0][0]);
    EXPECT_EQ(101, results[1][0]);
    EXPECT_EQ(1, results[0][1]);
    EXPECT_EQ(1, results[1][1]);
    EXPECT_EQ(0, first->GetLastResult()) << "this thread's own result on the first";

    // The program's sides are one object: deleting through either ends it.
    const auto translator = Bind<MTApi2::CreateTranslatorFunction>(MTApi2::kCreateTranslatorExport);
    MTApi3::ZUvavezeravo3* third = translator();
    ASSERT_NE(nullptr, third);
    EXPECT_EQ(u"3.1", third->GetEngineVersion3());
    EXPECT_EQ(0, destroy(third));
    // Deletion takes the MTApi3 side, so dynamic_cast crosses over from the MTApi2 side of the
    // same object.
    EXPECT_EQ(0, destroy(dynamic_cast<MTApi3::ZUvavezeravo3*>(first)));
    // Release must leave the object standing, since the next line still casts and deletes it.
    EXPECT_EQ(0, second->Release());
    EXPECT_EQ(0, destroy(dynamic_cast<MTApi3::ZUvavezeravo3*>(second))) << "frees the facade";
}

TEST_F(LoadedEngineTest, TranslatesATextSentenceBySentence) {
    const auto create = Bind<MTApi2::CreateMTobjectFunction>(MTApi2::kCreateMTobjectExport);
    const auto destroy = Bind<MTApi2::DeleteTranslatorFunction>(MTApi2::kDeleteTranslatorExport);
    MTApi2::ZArazizuzido2* api = create();
    ASSERT_NE(nullptr, api);
    // As the program sets a direction up: the pair loaded, then made active.
    const std::string folder = VANTREL_TEST_DATA_DIR;
    ASSERT_EQ(0,
              api->LoadLanguagePair(9, 10, std::u16string(folder.begin(), folder.end()).c_str()));
    ASSERT_EQ(0, api->SetActiveLanguagePair(9, 10));
    char16_t out[64];
    uint32_t length = 64;
    // Both sentences go in with one call. The blanks at either end come back unchanged, and the
    // returned length counts the closing NUL, hence size() + 1 below.
    EXPECT_EQ(0, api->Translate(u"  The house is big. Is the house red?  ", out, &length));
    const std::u16string translation = u"  La casa es grande. \u00BFEs la casa roja?  ";
    EXPECT_EQ(translation, std::u16string(out));
    EXPECT_EQ(translation.size() + 1, length);
    EXPECT_EQ(0, destroy(dynamic_cast<MTApi3::ZUvavezeravo3*>(api)));
}

// A copy of the installation in a folder that others may write to: an
// "engine.cfg" and a "Vantrel.cfg" beside the copy would steer an engine
// that looked above its own folder. The copy's library is opened by path
// and started as a client starts it, with nothing loaded by hand.
class InstalledCopyTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // `outer_` has to be set first, as Engine() builds its path from it. The copy and the two
        // configuration files around it are in place before dlopen, so they are there when the
        // first translator starts.
        outer_ = new MTBase::testing::ScratchDir;
        std::filesystem::copy(VANTREL_TEST_DATA_DIR, Engine(),
                              std::filesystem::copy_options::recursive);
        std::filesystem::create_directory(outer_->File("stolen"));
        const std::string stolen = outer_->File("stolen");
        outer_->Write("engine.cfg", "NOTRANSLATION /Q " + stolen + " /D " + stolen + "\n");
        outer_->Write("Vantrel.cfg", "unloadall\n");
        // The engine takes its root from the path of the file that holds its code, so opening the
        // copy makes Engine() its folder.
        library_ =
            ::dlopen((Engine() + "/libVantrelEngineWrapper.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(nullptr, library_) << ::dlerror();
    }
    // The library stays loaded: its static objects may still be in use.
    static void TearDownTestSuite() {
        delete outer_;
        outer_ = nullptr;
    }

    // Each test gets a fresh translator, but the copied folder is shared by the suite: files that
    // one test makes there can still be present in the next.
    void SetUp() override {
        const auto create = reinterpret_cast<MTApi2::CreateMTobjectFunction>(
            ::dlsym(library_, MTApi2::kCreateMTobjectExport));
        ASSERT_NE(nullptr, create);
        api_ = create();
        ASSERT_NE(nullptr, api_);
    }
    void TearDown() override {
        const auto destroy = reinterpret_cast<MTApi2::DeleteTranslatorFunction>(
            ::dlsym(library_, MTApi2::kDeleteTranslatorExport));
        // TearDown runs even after a fatal failure in SetUp, when api_ may still be null.
        if (api_ != nullptr) destroy(dynamic_cast<MTApi3::ZUvavezeravo3*>(api_));
    }

    static std::string Engine() { return outer_->File("engine"); }
    static std::u16string Wide(const std::string& text) {
        return std::u16string(text.begin(), text.end());
    }
    std::vector<std::pair<int, int>> Pairs() {
        // Source and target stand in turn, so 64 numbers have room for 32 pairs. `count` goes in
        // as the capacity and comes back as the numbers used: 20 of them make the loop below give
        // 10 pairs.
        int pairs[64];
        uint32_t count = 64;
        EXPECT_EQ(0, api_->GetLanguagePairs(pairs, &count));
        std::vector<std::pair<int, int>> list;
        for (uint32_t i = 0; i + 1 < count; i += 2) list.emplace_back(pairs[i], pairs[i + 1]);
        return list;
    }
    std::u16string Translate(const std::u16string& text) {
        char16_t out[256];
        uint32_t length = 256;
        EXPECT_EQ(0, api_->Translate(text.c_str(), out, &length));
        return out;
    }
    // The names in the folder around the copy.
    static std::set<std::string> OuterNames() {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(outer_->Path())) {
            const std::string path = entry.path().string();
            // Searching back from position 0 can match there alone, so this is a prefix test.
            // Paths that begin with the copy's path are left out, because the engine may write
            // there; the others are kept relative to the outer folder.
            if (path.rfind(Engine(), 0) != 0) names.insert(path.substr(outer_->Path().size()));
        }
        return names;
    }

    static MTBase::testing::ScratchDir* outer_;
    static void* library_;
    MTApi2::ZArazizuzido2* api_ = nullptr;
};

MTBase::testing::ScratchDir* InstalledCopyTest::outer_ = nullptr;
void* InstalledCopyTest::library_ = nullptr;

TEST_F(InstalledCopyTest, ANewTranslatorHasTheConfiguredPairsAndWorksInItsOwnFolder) {
    const std::set<std::string> around = OuterNames();
    const std::vector<std::pair<int, int>> pairs = Pairs();
    ASSERT_EQ(10u, pairs.size()) << "the five pairs of the copy's Vantrel.cfg, both ways";
    for (const int other : {10, 7, 12, 16, 22}) {
        EXPECT_NE(pairs.end(), std::find(pairs.begin(), pairs.end(), std::pair(9, other)));
        EXPECT_NE(pairs.end(), std::find(pairs.begin(), pairs.end(), std::pair(other, 9)));
    }
    ASSERT_EQ(0, api_->SetActiveLanguagePair(9, 10));
    char16_t name[32];
    uint32_t length = 32;
    EXPECT_EQ(0, api_->GetPartOfSpeechName(9, 0x10000, name, &length));
    EXPECT_EQ(u"Noun", std::u16string(name));
    EXPECT_EQ(u"La casa es grande.", Translate(u"The house is big.")) << "no switch from above";

    // A user dictionary lands in the engine's folder.
    EXPECT_EQ(0, api_->AttachUserDictionary(u"MINE", u" "));
    EXPECT_TRUE(std::filesystem::exists(Engine() + "/ESMINE.CDS"));
    EXPECT_TRUE(std::filesystem::exists(Engine() + "/SEMINE.CDS"));
    EXPECT_EQ(around, OuterNames()) << "nothing written beside the copy";
}

TEST_F(InstalledCopyTest, LoadingEverythingWithoutAPairActivatesTheFirst) {
    // A new translator already has the configured pairs, so they are unloaded first; otherwise the
    // list and the active pair would not show that LoadAllResources set them.
    ASSERT_EQ(0, api_->UnloadAllLanguagePairs());
    EXPECT_TRUE(Pairs().empty());
    EXPECT_EQ(0, api_->LoadAllResources(Wide(Engine()).c_str()));
    EXPECT_EQ(0, api_->GetLastResult());
    const std::vector<std::pair<int, int>> pairs = Pairs();
    ASSERT_FALSE(pairs.empty());
    int source = 0;
    int target = 0;
    EXPECT_EQ(0, api_->GetActiveLanguagePair(&source, &target));
    EXPECT_EQ(pairs.front(), std::pair(source, target));
    EXPECT_EQ(0, api_->SetActiveLanguagePair(9, 10));
    EXPECT_EQ(u"La casa es grande.", Translate(u"The house is big."));
}

// An entry added to dictionary 0, the general dictionary, lands in its
// customisation overlay (ESUSER) in the engine's folder: the main
// dictionary's files are left as they were, nothing is written beside the
// copy, and a translator started afterwards translates with the entry.
TEST_F(InstalledCopyTest, AnEntryForTheGeneralDictionaryLandsInItsOverlayInTheEnginesFolder) {
    const auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string idd = bytes(Engine() + "/ESGEN.IDD");
    const std::string iid = bytes(Engine() + "/ESGEN.IID");
    const std::set<std::string> around = OuterNames();
    // The folder is shared by the suite, so no earlier test may have made the overlay; if one had,
    // finding the file after the call would prove nothing.
    ASSERT_FALSE(std::filesystem::exists(Engine() + "/ESUSER.CDS"));
    ASSERT_EQ(0, api_->SetActiveLanguagePair(9, 10));
    // Each field is written as name=value and closed by a tab, the last one too.
    ASSERT_EQ(0, api_->CreateTranslation(u"headword=desk\ttranslation=escritorio\t"
                                         u"partofspeech=0x00010000\tmorphology=1\tdomain=0\t"));
    EXPECT_TRUE(std::filesystem::exists(Engine() + "/ESUSER.CDS"));
    EXPECT_EQ(idd, bytes(Engine() + "/ESGEN.IDD"));
    EXPECT_EQ(iid, bytes(Engine() + "/ESGEN.IID"));
    EXPECT_EQ(around, OuterNames());

    // Run by hand, the two steps replace api_ with a new translator over the same folder, so the
    // entry has to outlive the translator that added it. The framework's own TearDown later
    // deletes the new one.
    TearDown();
    SetUp();
    ASSERT_EQ(0, api_->SetActiveLanguagePair(9, 10));
    EXPECT_EQ(u"El escritorio es grande.", Translate(u"The desk is big."));
}

// Two components used on two threads, one of them ended and made again
// midway: the components share the engine's process-wide state, and every
// call still gives its own translation and result.
TEST_F(LoadedEngineTest, TwoTranslatorsOnTwoThreads) {
    const auto create = Bind<MTApi2::CreateMTobjectFunction>(MTApi2::kCreateMTobjectExport);
    const auto destroy = Bind<MTApi2::DeleteTranslatorFunction>(MTApi2::kDeleteTranslatorExport);
    const std::string folder = VANTREL_TEST_DATA_DIR;
    const std::u16string root(folder.begin(), folder.end());
    const auto make = [&] {
        MTApi2::ZArazizuzido2* api = create();
        if (api != nullptr) {
            api->LoadLanguagePair(9, 10, root.c_str());
            api->SetActiveLanguagePair(9, 10);
        }
        return api;
    };
    const auto end = [&](MTApi2::ZArazizuzido2* api) {
        destroy(dynamic_cast<MTApi3::ZUvavezeravo3*>(api));
    };
    const std::pair<std::u16string, std::u16string> sentences[] = {
        {u"The house is big.", u"La casa es grande."},
        {u"Is the house red?", u"\u00BFEs la casa roja?"},
    };
    constexpr int kTranslations = 500;
    MTApi2::ZArazizuzido2* translators[2] = {make(), make()};
    ASSERT_NE(nullptr, translators[0]);
    ASSERT_NE(nullptr, translators[1]);

    // Thread 0 uses the first component; thread 1 the second and, every
    // other call, the first too, and ends and remakes the second halfway.
    std::string faults[2];
    // Each thread records a fault in its own slot, which is checked after the joins. The loop ends
    // at the first fault, so the message names the first bad call.
    const auto run = [&](int t) {
        for (int i = 0; i < kTranslations && faults[t].empty(); ++i) {
            // This happens at i = 250. Thread 0 does not touch translators[1], so the pointer can
            // be replaced without a lock while thread 0 goes on translating with the first
            // component.
            if (t == 1 && i == kTranslations / 2) {
                end(translators[1]);
                translators[1] = make();
                if (translators[1] == nullptr) faults[t] = "no component made again";
                continue;
            }
            // For thread 1 an odd i picks the first component, where its calls meet those of
            // thread 0; an even i picks its own.
            MTApi2::ZArazizuzido2* api = translators[t == 1 && i % 2 == 1 ? 0 : t];
            // At the same i the threads take different sentences: i = 0 gives thread 0 the
            // statement and thread 1 the question, so an answer meant for the other thread can
            // show as a wrong translation.
            const auto& [text, translation] = sentences[(i + t) % 2];
            char16_t out[64];
            uint32_t length = 64;
            const int code = api->Translate(text.c_str(), out, &length);
            // The result is asked for on the thread that made the call, so calls of the other
            // thread on the shared component must not change it.
            if (code != 0 || api->GetLastResult() != 0 || translation != out) {
                faults[t] = "call " + std::to_string(i) + " answered " + std::to_string(code);
            }
        }
    };
    std::thread first(run, 0);
    std::thread second(run, 1);
    first.join();
    second.join();
    EXPECT_EQ("", faults[0]);
    EXPECT_EQ("", faults[1]);
    end(translators[0]);
    end(translators[1]);
}

}  // namespace
