// Reading a preference from an unchanged hive beside a stat of the hive
// file, the one system call such a read cannot avoid: the cost of a read is
// read as the ratio of its time to the stat's.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "comserver/common/settings/config_prefs.h"
#include "platform/registry_hive.h"

namespace {

constexpr char kPath[] = "Software\\Tessaro\\Configuration\\Bench";

// Scratch hives named through the environment, made once per process, with
// the value "User" in the user store and "Machine" in the machine store
// only.
const std::string& HiveFolder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/registry_bench_XXXXXX";
        std::string made = ::mkdtemp(pattern) != nullptr ? pattern : "/tmp";
        ::setenv("VERBATRIX_MACHINE_HIVE", (made + "/machine").c_str(), 1);
        ::setenv("VERBATRIX_USER_HIVE", (made + "/user").c_str(), 1);
        comserver::Registry(comserver::HKEY_LOCAL_MACHINE, kPath).WriteDword("Machine", 7);
        comserver::ConfigPrefs(kPath).WriteDword("User", 5);
        return made;
    }();
    return folder;
}

void BM_StatHiveFile(benchmark::State& state) {
    const std::string file = HiveFolder() + "/user/hive.txt";
    struct stat st;
    for (auto _ : state) benchmark::DoNotOptimize(::stat(file.c_str(), &st));
}

// 0: the value is in the user store; 1: only in the machine store, so both
// hives are looked at.
void BM_ConfigPrefsGetDword(benchmark::State& state) {
    HiveFolder();
    comserver::ConfigPrefs prefs(kPath);
    const char* name = state.range(0) == 0 ? "User" : "Machine";
    if (prefs.GetDword(name, 0) == 0) state.SkipWithError("the value is missing");
    for (auto _ : state) benchmark::DoNotOptimize(prefs.GetDword(name, 0));
}

BENCHMARK(BM_StatHiveFile);
BENCHMARK(BM_ConfigPrefsGetDword)->Arg(0)->Arg(1);

}  // namespace
