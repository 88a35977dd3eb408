// The backup copy of a user dictionary's store file (StoreCopyFile: the
// store's consistent copy into a temporary name, then a rename, as
// BackupUserDictionary copies each dictionary file) beside a plain copy of
// the same file, for a dictionary of 10,000 entries. The copy of a store
// file is held to at most twice the plain copy.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/scratch_dir.h"
#include "bench/side_by_side.h"
#include "platform/keyed_store.h"

namespace {

constexpr int kEntries = 10000;
constexpr int kKeyLength = 40;

struct Sides {
    bench::ScratchDir dir{"user_dictionary_backup_bench"};
    std::string source = dir.File("ESBench.CDS");

    Sides() {
        int superfile = -1, data = -1, index = -1;
        if (platform::StoreCreateSuperfile(source, &superfile) != platform::kStoreOk ||
            platform::StoreCreateData(source + "!ESBENCH.CDD", &data) != platform::kStoreOk ||
            platform::StoreCreateIndex(data, source + "!ESBENCH.CDI", kKeyLength, &index) !=
                platform::kStoreOk) {
            std::fprintf(stderr, "cannot make %s\n", source.c_str());
            std::abort();
        }
        // Entries about the size of a dictionary entry's record.
        for (int i = 0; i < kEntries; ++i) {
            std::string key = "HEADWORD" + std::to_string(i);
            key.resize(kKeyLength, ' ');
            const std::string record = "headword=word" + std::to_string(i) +
                                       "\ttranslation=palabra" + std::to_string(i) +
                                       "\tpartofspeech=0x00000001\tgender=0x00000002\t";
            uint32_t address = 0;
            platform::StoreWriteRecord(data, index, key.data(), record.data(),
                                       static_cast<uint32_t>(record.size()), &address);
        }
        for (int no : {index, data, superfile}) platform::StoreClose(no);
    }

    void StoreCopy(size_t) {
        if (platform::StoreCopyFile(source, dir.File("backup/ESBench.CDS")) != platform::kStoreOk) {
            std::abort();
        }
    }
    void PlainCopy(size_t) {
        std::filesystem::copy_file(source, dir.File("plain/ESBench.CDS"),
                                   std::filesystem::copy_options::overwrite_existing);
    }

    bool made = std::filesystem::create_directory(dir.File("backup")) &&
                std::filesystem::create_directory(dir.File("plain"));
};

const bool registered = [] {
    bench::RegisterSide("UserDictionaryStoreCopy", &Sides::StoreCopy);
    bench::RegisterSide("UserDictionaryPlainCopy", &Sides::PlainCopy);
    bench::RegisterPair("UserDictionaryBackupOverPlainCopy", 8, &Sides::StoreCopy,
                        &Sides::PlainCopy)
        ->Iterations(200);
    return true;
}();

}  // namespace
