// Option values read by name, as the engine reads them for every sentence:
// a session's GetValueTextByName of the nine options the sentence driver
// asks for, over the sample English-German option file, beside nine
// look-ups of the same texts in a std::map.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "bench/side_by_side.h"
#include "mt/engine/pipeline/options/option_set.h"
#include "mt/engine/pipeline/options/session_options.h"

namespace {

using MTBase::CStrDyn;

// Four of them are not in the file, as for a pair without them.
const char* const kNames[] = {"Author Gender", "Audience", "Old Spelling", "Address", "Var1",
                              "Var2",          "Var3",     "Var4",         "Var5"};

struct Sides {
    Sides()
        : set(StrDynConcat(VANTREL_BENCH_DATA_DIR "/", OptionFileName(1000, 1002))),
          session(set, 1000) {
        for (int32_t i = 0; i < set.GetOptionCount(); ++i) {
            values[set.GetOptionName(i, 1000).GetText()] =
                session.GetValueTextByName(set.GetOptionName(i, 1000)).GetText();
        }
        for (const char* name : kNames) {
            optionNames.emplace_back(name);
            mapNames.emplace_back(name);
        }
    }

    void Session(size_t) {
        for (const CStrDyn& name : optionNames) {
            const CStrDyn value = session.GetValueTextByName(name);
            benchmark::DoNotOptimize(value.GetText());
        }
    }

    void Map(size_t) {
        for (const std::string& name : mapNames) {
            const auto found = values.find(name);
            const std::string value = found != values.end() ? found->second : std::string();
            benchmark::DoNotOptimize(value.data());
        }
    }

    COptionSet set;
    CSessionOptions session;
    std::map<std::string, std::string> values;
    std::vector<CStrDyn> optionNames;
    std::vector<std::string> mapNames;
};

const bool registered = [] {
    bench::RegisterSide("SessionValueTextByName", &Sides::Session);
    bench::RegisterSide("MapValueTextByName", &Sides::Map);
    bench::RegisterPair("SessionOverMapValueTextByName", 256, &Sides::Session, &Sides::Map)
        ->Iterations(2000);
    return true;
}();

}  // namespace
