// The engine library as a program uses it: opened by path, entered through
// its exports only.
#include "platform/engine_api/exports.h"

#include <dlfcn.h>
#include <elf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

const std::string kLibrary = std::string(VANTREL_TEST_DATA_DIR) + "/libVantrelEngineWrapper.so";

// The names of the symbols the library file defines in its dynamic symbol
// table (what another module can bind), sorted.
std::vector<std::string> DefinedDynamicSymbols(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    std::vector<std::string> names;
    if (bytes.size() < sizeof(Elf64_Ehdr)) return names;
    Elf64_Ehdr header;
    std::memcpy(&header, bytes.data(), sizeof header);
    for (uint16_t i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr section;
        std::memcpy(&section, bytes.data() + header.e_shoff + i * header.e_shentsize,
                    sizeof section);
        if (section.sh_type != SHT_DYNSYM) continue;
        Elf64_Shdr strings;
        std::memcpy(&strings, bytes.data() + header.e_shoff + section.sh_link * header.e_shentsize,
                    sizeof strings);
        for (size_t offset = 0; offset + sizeof(Elf64_Sym) <= section.sh_size;
             offset += sizeof(Elf64_Sym)) {
            Elf64_Sym symbol;
            std::memcpy(&symbol, bytes.data() + section.sh_offset + offset, sizeof symbol);
            const unsigned binding = ELF64_ST_BIND(symbol.st_info);
            if (symbol.st_shndx == SHN_UNDEF || (binding != STB_GLOBAL && binding != STB_WEAK)) {
                continue;
            }
            names.emplace_back(bytes.data() + strings.sh_offset + symbol.st_name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

class LoadedEngineTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        library_ = ::dlopen(kLibrary.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(nullptr, library_) << ::dlerror();
    }
    // The library stays loaded: its static objects may still be in use.

    template <class Function>
    static Function Bind(const char* name) {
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
    uint32_t length = 8;
    EXPECT_EQ(0, first->GetEngineVersion(version, &length));
    EXPECT_EQ(u"3.1", std::u16string(version));
    EXPECT_EQ(4u, length);

    // Two threads, two components: each reads what it stored on each.
    int results[2][2] = {};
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
    EXPECT_EQ(0, destroy(dynamic_cast<MTApi3::ZUvavezeravo3*>(first)));
    EXPECT_EQ(0, second->Release());
    EXPECT_EQ(0, destroy(dynamic_cast<MTApi3::ZUvavezeravo3*>(second))) << "frees the facade";
}

}  // namespace
