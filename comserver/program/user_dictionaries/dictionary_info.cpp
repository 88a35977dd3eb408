/*
 * Builds the size document from fixed tables and known counts, and has the engine supply the
 * missing ones in the background. BuildDictionaryInfo reads the holder's counts under its critical
 * section and starts a thread when some are unknown. That thread takes the engine lock and runs
 * CalculateUserDictionarySizes, which writes the results into the holder's map and the stored
 * cache. A shared tally of live thread objects lets the program wait for them before it ends.
 */
#include "comserver/program/user_dictionaries/dictionary_info.h"

#include <condition_variable>
#include <mutex>
#include <vector>

#include "comserver/catalogues/browsing/dictionary_sizes.h"
#include "comserver/catalogues/features/features_options.h"
#include "comserver/common/exceptions/tessaro_exception.h"
#include "comserver/common/options/option_text_constants.h"
#include "comserver/common/options/translation_options.h"
#include "comserver/common/settings/capability_flags.h"
#include "comserver/common/threads/call_thread.h"
#include "comserver/common/xml/xml_text.h"
#include "comserver/program/engine_holder.h"
#include "comserver/program/engine_lock.h"
#include "comserver/program/user_dictionaries/dict_info_cache.h"
#include "comserver/program/user_dictionaries/user_dictionary_counts.h"
#include "comserver/program/user_dictionaries/user_dictionary_paths.h"

namespace comserver {

namespace {

// The sizes of the dictionaries that come with each pair, in the order of
// kBuiltInNames.
struct BuiltInSizes {
    std::u16string_view source;
    std::u16string_view target;
    // Kept as text and handed on as they stand, including the leading space in " 9388".
    std::u16string_view sizes[5];
};
// The position ties a name to its size: index 3 is "legal", so en to fr gives it 8545. Reordering
// one table means reordering the other.
constexpr std::u16string_view kBuiltInNames[5] = {u"System", u"business", u"computer", u"legal",
                                                  u"medical"};
constexpr BuiltInSizes kBuiltInSizes[] = {
    {u"en", u"fr", {u"92826", u"27535", u"44874", u"8545", u"16091"}},
    {u"en", u"de", {u"95948", u"14628", u" 9388", u"5829", u"32224"}},
    {u"en", u"it", {u"103664", u"2794", u"2544", u"2500", u"2498"}},
    {u"en", u"pt", {u"91613", u"5306", u"2635", u"4650", u"6307"}},
    {u"en", u"es", {u"106047", u"28271", u"14529", u"13136", u"30794"}},
    {u"fr", u"en", {u"61343", u"14042", u"20193", u" 8709", u"16074"}},
    {u"de", u"en", {u"98576", u"15959", u"11159", u"6773", u"34217"}},
    {u"it", u"en", {u"58409", u"2717", u"2467", u"2510", u"2598"}},
    {u"pt", u"en", {u"57291", u"5256", u"3131", u"4353", u"6473"}},
    {u"es", u"en", {u"56424", u"18301", u"24178", u"6455", u"17775"}},
};

// Counts stored for the user dictionaries that come with the product.
struct PresetCount {
    std::u16string_view source;
    std::u16string_view target;
    std::u16string_view name;
    int32_t count;
};
constexpr PresetCount kPresetCounts[] = {
    {u"en", u"es", u"PelGen", 25542}, {u"en", u"es", u"QimInf", 8542},
    {u"en", u"es", u"PelWeb", 113},   {u"en", u"es", u"PelUsr", 430},
    {u"es", u"en", u"Nato", 848},     {u"es", u"en", u"Military Glossary", 10057},
    {u"es", u"en", u"PelGen", 28916},
};

// Does two separate things for the direction: fills the map from the size table, and writes the
// preset counts to the store without putting them in the map.
void AddBuiltInSizes(const TranslationOptions& options, DictionarySizeMap& map) {
    for (const BuiltInSizes& pair : kBuiltInSizes) {
        if (pair.source != options.SourceLanguage() || pair.target != options.TargetLanguage()) {
            continue;
        }
        for (size_t i = 0; i < std::size(kBuiltInNames); ++i) {
            AddDictionarySize(map, kBuiltInNames[i], pair.sizes[i]);
        }
    }
    std::optional<DictInfoCache> cache;
    for (const PresetCount& preset : kPresetCounts) {
        if (preset.source != options.SourceLanguage() ||
            preset.target != options.TargetLanguage()) {
            continue;
        }
        // Made at the first match only, so a direction without presets, such as en to fr, never
        // builds a cache here.
        if (!cache) cache.emplace(options);
        cache->SetCount(preset.name, preset.count);
    }
}

// Size threads that have not ended yet.
struct RunningSizeThreads {
    std::mutex mutex;
    std::condition_variable ended;
    int count = 0;
};

// One instance for the whole program, built on first use; the language makes that first use
// thread-safe.
RunningSizeThreads& Running() {
    static RunningSizeThreads running;
    return running;
}

class DoCalculateUserDictionarySizesThread : public Thread {
  public:
    // `names`: the keys that had no count (kept for the record; the run
    // counts every key still unknown then).
    DoCalculateUserDictionarySizesThread(EngineHolder& holder, std::vector<std::u16string> names,
                                         const TranslationOptions& options)
        : m_holder(holder), m_names(std::move(names)), m_options(options) {
        // Counted in the constructor, on the thread that asks for the run, and not in Run. A wait
        // that begins right after BuildDictionaryInfo returns therefore already sees the new
        // thread, even if it has not begun to work.
        std::lock_guard<std::mutex> lock(Running().mutex);
        ++Running().count;
    }

  protected:
    ~DoCalculateUserDictionarySizesThread() override {
        std::lock_guard<std::mutex> lock(Running().mutex);
        --Running().count;
        Running().ended.notify_all();
    }
    void Run() override {
        // The session lives as long as this lock, so the whole calculation runs under it.
        EngineLock lock(m_holder, m_options);
        CalculateUserDictionarySizes(lock.Session());
    }

  private:
    // Only a reference, unlike the names and options, which are copies because the caller's may be
    // gone when the thread runs. The holder must outlive the thread.
    EngineHolder& m_holder;
    const std::vector<std::u16string> m_names;
    const TranslationOptions m_options;
};

// The engine's number of the loaded dictionary whose client name has the
// safe name `key`; -1 when none. The general dictionary (0) never counts.
int32_t FindUserDictionaryId(const EngineHolder& holder, std::u16string_view key) {
    for (const auto& [number, name] : holder.NamesByNumber()) {
        // The number -1 is skipped because it is this function's own answer for "not found". Names
        // are compared in their safe form, since that is what the count map uses as keys.
        if (number != 0 && number != -1 && MakeSafeDictionaryName(name) == key) return number;
    }
    return -1;
}

// Puts the set-up's dictionary order back when it goes.
class DomainPriorityRestorer {
  public:
    explicit DomainPriorityRestorer(EngineHolder& holder) : m_holder(holder) {}
    ~DomainPriorityRestorer() {
        // Without a call to Changed the engine is left alone, so a run that finds nothing to count
        // costs no engine call here.
        if (!m_changed) return;
        const std::vector<uint32_t>& numbers = m_holder.DictionaryNumbers();
        m_holder.Translator()->SetDomainPriority(numbers.data(), static_cast<int>(numbers.size()));
    }
    void Changed() { m_changed = true; }

  private:
    EngineHolder& m_holder;
    bool m_changed = false;
};

}  // namespace

std::u16string BuildDictionaryInfo(EngineHolder& holder, const TranslationOptions& options) {
    DictionarySizeMap map;
    // Comes first so that a built-in name is in the map before a user dictionary of the same name
    // can be added.
    AddBuiltInSizes(options, map);
    if (!ReadCapabilityFlags().userDictionaries ||
        options.GetList(kOption_UDFoldersPrefix).empty()) {
        return DictionarySizesToXml(map);
    }
    std::vector<std::u16string> names;
    if (!ListUserDictionariesChecked(options, holder.Folder(), &names)) {
        throw HResultException(platform::E_INVALIDARG);
    }
    std::vector<std::u16string> missing;
    {
        // The reference taken next points into the holder's own map, so the lock has to cover both
        // the loading and the reading of the counts.
        std::lock_guard<std::recursive_mutex> lock(holder.CriticalSection());
        const UserDictionaryEntryCounts& counts = holder.UserDictionaries().counts;
        for (const std::u16string& name : names) {
            const std::u16string key = MakeSafeDictionaryName(name);
            try {
                // Must precede the lookup below, which dereferences the result of find without
                // comparing it with end(): it relies on an entry for this key after a load that
                // did not throw.
                LoadUserDictHeadwordCache(holder, key, options, true);
            } catch (const TessaroException&) {
                continue;
            }
            const int32_t count = counts.find(key)->second;
            if (count == kUnknownEntryCount) {
                // The thread gets the safe name, the key of the count map, while the document
                // shows the client's name.
                missing.push_back(key);
            } else {
                AddDictionarySize(map, XmlEscapeName(name), IntToWide(count));
            }
        }
    }
    // Outside the block above, so the critical section has been released before the thread starts.
    if (!missing.empty()) {
        ThreadRef starter;
        starter.Start(
            new DoCalculateUserDictionarySizesThread(holder, std::move(missing), options));
    }
    return DictionarySizesToXml(map);
}

void CalculateUserDictionarySizes(EngineSession& session) {
    EngineHolder& holder = session.Holder();
    DictInfoCache cache(session.Options());
    DomainPriorityRestorer restorer(holder);
    // Iterates by reference, so assigning to count updates the holder's map itself. It takes every
    // key unknown at this moment, not just those found by the call that started the thread; a
    // later thread then skips what this one has filled in.
    for (auto& [key, count] : holder.UserDictionaries().counts) {
        if (count != kUnknownEntryCount) continue;
        const int32_t id = FindUserDictionaryId(holder, key);
        if (id == -1) continue;
        const uint32_t order[1] = {static_cast<uint32_t>(id)};
        // Marked before the engine call, so that the order is put back even if that very call
        // throws.
        restorer.Changed();
        holder.Translator()->SetDomainPriority(order, 1);
        int value = 1;
        // The call names no dictionary, so the right one must already stand alone in the engine's
        // order. The variable goes in as 1 and comes back as the entry count.
        holder.Translator()->AccessSessionSetting(&value);
        count = value;
        cache.SetCount(key, value);
    }
}

bool WaitForDictionarySizeThreads(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(Running().mutex);
    // Returns the state of the condition when the wait ends: true at once if nothing runs, even
    // with a limit of 0. The condition is tested again after each wake-up, so one of several
    // threads ending does not finish the wait.
    return Running().ended.wait_for(lock, limit, [] { return Running().count == 0; });
}

}  // namespace comserver
