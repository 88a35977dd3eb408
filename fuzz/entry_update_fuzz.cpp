// Entry editing over the fake engine's small dictionary: the input (one
// unit per byte, or UTF-16LE after 0xFF) is an old and a new entry
// description separated by the first U+0001. Whatever the descriptions
// hold, every entry text that reaches the engine must carry each key once
// (a value cannot open a field of its own), and the update must end.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "fuzz/fake_engine_session.h"

namespace {

// The keys of an engine call's entry text as noted by the fake engine
// ("CreateTranslation headword=...\t..."): each at most once.
bool EachKeyOnce(const std::string& call) {
    const size_t start = call.find(' ');
    if (start == std::string::npos) return true;
    std::set<std::string> keys;
    size_t at = start + 1;
    while (at < call.size()) {
        size_t end = call.find('\t', at);
        if (end == std::string::npos) end = call.size();
        const std::string field = call.substr(at, end - at);
        const size_t equals = field.find('=');
        if (equals == std::string::npos || !keys.insert(field.substr(0, equals)).second) {
            return false;
        }
        at = end + 1;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::u16string units = fuzz::FuzzUnits(data, size);
    const size_t split = std::min(units.find(u'\x01'), units.size());
    const std::u16string oldEntry = units.substr(0, split);
    const std::u16string newEntry = split < units.size() ? units.substr(split + 1) : u"";
    fuzz::ResetFakeDictionary(false);
    try {
        comserver::TranslationOptions options;
        options.Parse(fuzz::kEnEsDemo);
        comserver::EngineLock lock(*fuzz::FakeSession().holder, options);
        // Counts stay out: they live in the settings hives.
        lock.Session().ApplyEntryUpdate(oldEntry, newEntry, false);
    } catch (...) {
    }
    fake_engine::FakeEngineControl& control = *fuzz::FakeSession().control;
    std::lock_guard<std::mutex> lock(control.mutex);
    for (std::string call : control.calls) {
        // FindTranslations notes the buffer's length after its request.
        if (call.starts_with("FindTranslations")) call.erase(call.rfind(' '));
        if (call.starts_with("CreateTranslation") || call.starts_with("DeleteTranslation") ||
            call.starts_with("FindTranslations") || call.starts_with("GetAvailableMorphologies")) {
            fuzz::FuzzCheck(EachKeyOnce(call), "each key once");
        }
    }
    return 0;
}
