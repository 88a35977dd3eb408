// A stand-in engine library for the engine driver's tests. Built three
// ways: FAKE_ENGINE_VARIANT 0 is a working engine that notes its calls;
// 1 lacks the CreateMTobject export; 2 exports it but creates nothing.
//
// Its translation of a text is "ES:" followed by the text, unless the
// control block says otherwise; a text that begins with "SLOW:" takes two
// seconds (for tests that run the server as a process of its own), and so
// does making a user dictionary whose name begins with "SLOW" (one second).
// Its dictionary lookups answer from the control block's dictionary
// (fake_dictionary.h).
#include <lmdb.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "comserver/program/test_plugins/fake_engine_control.h"
#include "comserver/program/test_plugins/stub_translator.h"

namespace fake_engine {
namespace {

// Imitates an engine library: CreateMTobject hands out FakeEngine objects whose replies come from
// a single control block, which tests reach through an exported accessor. Control builds that
// block on first use, so all engines in the process share its counters, canned results, call log
// and dictionary. Its mutex is not recursive, and Note takes it too, so a method notes its call
// before it locks, or copies what it needs and lets go first. The folder, language letters and
// domain ids belong to each engine, while the last result belongs to the calling thread.
FakeEngineControl& Control() {
    static FakeEngineControl control;
    return control;
}

std::string Narrow(const char16_t* text) {
    std::string out;
    for (; text && *text; ++text) out.push_back(*text < 0x80 ? static_cast<char>(*text) : '?');
    return out;
}

// Operations not overridden here fall back to StubTranslator: they leave no line in `calls` and do
// not change what GetLastResult reports.
class FakeEngine final : public StubTranslator {
  public:
    int Release() override {
        Note("Release");
        {
            // The inner scope lets go of the mutex before the object is deleted.
            std::lock_guard<std::mutex> lock(Control().mutex);
            ++Control().releases;
        }
        // The engine frees itself, so it must come from `new` and must not be used after this
        // call. The result is a plain 0, and m_last keeps its earlier value.
        delete this;
        return 0;
    }
    int SetActiveLanguagePair(int source, int target) override {
        return Answer(
            0, "SetActiveLanguagePair " + std::to_string(source) + " " + std::to_string(target));
    }
    int LoadDomainDictionary(int source, int target, const char16_t* folder, uint32_t* domainId,
                             const char16_t* domain) override {
        // Noted before the lock below is taken; Note locks the same mutex and would deadlock
        // inside it.
        Note("LoadDomainDictionary " + std::to_string(source) + " " + std::to_string(target) + " " +
             Narrow(domain) + " " + Narrow(folder));
        std::lock_guard<std::mutex> lock(Control().mutex);
        // A refusal leaves *domainId as the caller had it and uses up no id. The domain name must
        // not be null here, although Narrow accepts null.
        if (Control().refusedDictionaries.count(domain)) return m_last = 116;
        *domainId = m_nextDomain++;
        m_domains[*domainId] = domain;
        return m_last = 0;
    }
    int LoadLanguagePair(int source, int target, const char16_t* folder) override {
        // Folder and letters are kept even when the control block makes this call fail. The folder
        // is later put straight in front of a file name, so it must end with its separator.
        m_folder = Narrow(folder);
        m_letters = {Letter(source), Letter(target)};
        int result;
        {
            // The result is copied out in a scope of its own because Answer locks the mutex again
            // through Note.
            std::lock_guard<std::mutex> lock(Control().mutex);
            result = Control().loadPairResult;
        }
        return Answer(result, "LoadLanguagePair " + std::to_string(source) + " " +
                                  std::to_string(target) + " " + Narrow(folder));
    }
    int UnloadAllLanguagePairs() override { return Answer(0, "UnloadAllLanguagePairs"); }
    int SetOptionValue(int option, int value) override {
        int result;
        {
            std::lock_guard<std::mutex> lock(Control().mutex);
            result = Control().setOptionResult;
        }
        return Answer(result,
                      "SetOptionValue " + std::to_string(option) + " " + std::to_string(value));
    }
    int SetDomainPriority(const uint32_t* ids, int count) override {
        std::string line = "SetDomainPriority";
        for (int i = 0; i < count; ++i) line += " " + std::to_string(ids[i]);
        // Only the first id matters later: AccessSessionSetting looks up its dictionary. An empty
        // list resets it to 0, an id that LoadDomainDictionary does not hand out at first, as ids
        // start at 101.
        m_first = count > 0 ? ids[0] : 0;
        return Answer(0, line);
    }
    int AttachUserDictionary(const char16_t* file, const char16_t* name) override {
        int result = 0;
        bool makeFiles;
        {
            std::lock_guard<std::mutex> lock(Control().mutex);
            // Each call uses up one queued result, whether it is a success or a failure. With
            // {116, 0} queued, the first call fails, the second succeeds, and later ones get the
            // default 0.
            if (!Control().attachResults.empty()) {
                result = Control().attachResults.front();
                Control().attachResults.pop_front();
            }
            makeFiles = Control().attachMakesFiles;
        }
        // A dictionary whose name begins with "SLOW" takes a second to make
        // (for tests whose client goes away meanwhile).
        if (Narrow(file).rfind("SLOW", 0) == 0)
            std::this_thread::sleep_for(std::chrono::seconds(1));
        if (result == 0 && makeFiles) {
            const std::string stem = Narrow(file) + ".CDS";
            // Makes one store for each direction. With letters "ES" and the name "Tech" these are
            // "ESTech.CDS" and "SETech.CDS" behind the folder. If the first fails, the second is
            // not tried, and the planned success turns into 116.
            if (!MakeStore(m_folder + m_letters + stem) ||
                !MakeStore(m_folder + m_letters.substr(1) + m_letters.substr(0, 1) + stem)) {
                result = 116;
            }
        }
        // The call is noted only now, after the wait and the files, so its line in `calls` means
        // that the work is done. Translate, by contrast, notes its call on entry.
        return Answer(result, "AttachUserDictionary " + Narrow(file) + " [" + Narrow(name) + "]");
    }
    // Leaves no line in `calls`. Goes from the first priority id to the name it was loaded with,
    // and from there to the count. An id this engine never gave out yields an empty name, and so
    // -7 unless the test has set a count for the empty name.
    int AccessSessionSetting(int* value) override {
        std::lock_guard<std::mutex> lock(Control().mutex);
        const auto count = Control().entryCounts.find(m_domains[m_first]);
        *value = count == Control().entryCounts.end() ? -7 : count->second;
        return m_last = 0;
    }
    int Translate(const char16_t* text, char16_t* out, uint32_t* length) override {
        // Noted before any delay, so a test can see that a slow translation has begun.
        Note("Translate " + Narrow(text));
        return m_last = TranslateInto(text, out, length);
    }
    int TranslateWithAlignment(const char16_t* text, char16_t* out, uint32_t* length,
                               int* sourceSpans, uint32_t* sourceCount, int* targetSpans,
                               uint32_t* targetCount, int* links, uint32_t* linkCount) override {
        Note("TranslateWithAlignment " + Narrow(text));
        // The text comes first: if it fails or does not fit, the spans, links and their counts
        // stay untouched.
        const int result = TranslateInto(text, out, length);
        if (result != 0) return m_last = result;
        std::vector<int> records;
        {
            // Copied under the lock so that the arrays can be filled without holding it.
            std::lock_guard<std::mutex> lock(Control().mutex);
            records = Control().alignment;
        }
        // A record has four numbers, two for each side, so each array needs half the total: two
        // records are 8 numbers and need 4 slots per array.
        const auto needed = static_cast<uint32_t>(records.size() / 2);
        // Checks targets, then sources, then links, and stops at the first array that is too
        // small, setting only that one's count. A caller with several short arrays therefore
        // learns their sizes over several calls. By now the text and its length have already been
        // written.
        for (auto [array, count] :
             {std::pair{targetSpans, targetCount}, std::pair{sourceSpans, sourceCount},
              std::pair{links, linkCount}}) {
            if (*count < needed) {
                *count = needed;
                array[0] = 0;
                return m_last = MTApi2::kResultBufferTooSmall;
            }
        }
        // Record i / 4 fills slots k and k + 1 of each array. The second record starts at i = 4,
        // so k = 2: numbers 4 and 5 go to target slots 2 and 3, numbers 6 and 7 to source slots 2
        // and 3.
        for (size_t i = 0; i + 3 < records.size(); i += 4) {
            const int k = static_cast<int>(i / 2);
            targetSpans[k] = records[i];
            targetSpans[k + 1] = records[i + 1];
            sourceSpans[k] = records[i + 2];
            sourceSpans[k + 1] = records[i + 3];
            // A side of length 0 gets -1 instead of the record's slot index. A first record of {0,
            // 3, 0, 0} has an empty source, so its links are 0 and -1.
            links[k] = records[i + 1] > 0 ? k : -1;
            links[k + 1] = records[i + 3] > 0 ? k : -1;
        }
        *sourceCount = *targetCount = *linkCount = needed;
        return m_last = 0;
    }
    int TranslateWord(const char16_t* request, char16_t* out, uint32_t* length) override {
        Note("TranslateWord " + Narrow(request));
        std::lock_guard<std::mutex> lock(Control().mutex);
        // An empty word list is a success with length 0, not an error.
        return m_last = ListReply(Control().wordList, out, length);
    }
    // The dictionary lookups; each notes its name and request.
    // The control block's find list when it has one, else the entries of
    // the headword.
    int FindTranslations(const char16_t* entry, char16_t* out, uint32_t* length) override {
        // The note also holds the buffer length passed in, so a test can tell a first try from a
        // repeat with a larger buffer.
        Note("FindTranslations " + Narrow(entry) + " " + std::to_string(*length));
        std::lock_guard<std::mutex> lock(Control().mutex);
        // A find list wins over everything below, including a failing findResult, and is given
        // whatever the headword is.
        if (!Control().findList.empty()) return m_last = ListReply(Control().findList, out, length);
        const FakeDictionaryControl& d = Control().dictionary;
        if (d.findResult != 0) return m_last = d.findResult;
        const std::u16string headword = FakeField(entry, u"headword=");
        std::vector<std::u16string> items;
        for (const FakeEntry& e : d.entries) {
            // The match is exact, and all entries that share the headword are listed, in stored
            // order.
            if (e.headword == headword) items.push_back(FakeEntryText(e));
        }
        if (items.empty()) return m_last = MTApi2::kResultNothingFound;
        return m_last = FakeListReply(items, out, length);
    }
    int GetEntryDetails(const char16_t* entry, char16_t* out, uint32_t* length) override {
        Note("GetEntryDetails " + Narrow(entry));
        std::lock_guard<std::mutex> lock(Control().mutex);
        const FakeDictionaryControl& d = Control().dictionary;
        if (d.detailsResult != 0) return m_last = d.detailsResult;
        const std::u16string word = FakeField(entry, u"word=");
        // With repeatHeadword on, the word asked about comes back as its own successor, so a walk
        // that follows the replies makes no progress. An empty word still goes to
        // FakeNextHeadword.
        const std::u16string next =
            d.repeatHeadword && !word.empty() ? word : FakeNextHeadword(d.entries, word);
        if (next.empty()) return m_last = MTApi2::kResultNothingFound;
        return m_last = FakeListReply({u"headword=" + next + u"\t"}, out, length);
    }
    // The forms of a word: the word, the word + "s", and the word again.
    int InflectWord(const char16_t* entry, char16_t* out, uint32_t* length) override {
        Note("InflectWord " + Narrow(entry));
        std::lock_guard<std::mutex> lock(Control().mutex);
        // A forced result is returned before the request is even parsed.
        if (Control().dictionary.inflectResult != 0) {
            return m_last = Control().dictionary.inflectResult;
        }
        const std::u16string word = FakeField(entry, u"word=");
        return m_last = FakeListReply(
                   {u"word=" + word + u"\t", u"word=" + word + u"s\t", u"word=" + word + u"\t"},
                   out, length);
    }
    int GetAvailableMorphologies(const char16_t* entry, char16_t* out, uint32_t* length) override {
        Note("GetAvailableMorphologies " + Narrow(entry));
        std::lock_guard<std::mutex> lock(Control().mutex);
        const FakeDictionaryControl& d = Control().dictionary;
        if (d.morphologiesResult != 0) return m_last = d.morphologiesResult;
        std::vector<std::u16string> items;
        // With no codes set, the reply is built from an empty list; there is no "nothing found"
        // answer here, unlike in FindTranslations.
        for (const std::u16string& code : d.morphologies) {
            items.push_back(u"morphology=" + code + u"\t");
        }
        return m_last = FakeListReply(items, out, length);
    }
    int CreateTranslation(const char16_t* entry) override {
        Note("CreateTranslation " + Narrow(entry));
        std::lock_guard<std::mutex> lock(Control().mutex);
        FakeDictionaryControl& d = Control().dictionary;
        if (d.createResult != 0) return m_last = d.createResult;
        FakeEntry added = FakeEntryFromText(entry);
        for (const FakeEntry& e : d.entries) {
            // An entry equal to a stored one is refused and the dictionary stays as it was. The
            // new entry is moved from only after this loop has compared it with all the others.
            if (e == added) return m_last = MTApi2::kResultEntryExists;
        }
        FakeInsert(d.entries, std::move(added));
        return m_last = 0;
    }
    // Removes the entry whose text is `entry` exactly.
    int DeleteTranslation(const char16_t* entry) override {
        Note("DeleteTranslation " + Narrow(entry));
        std::lock_guard<std::mutex> lock(Control().mutex);
        auto& entries = Control().dictionary.entries;
        for (auto e = entries.begin(); e != entries.end(); ++e) {
            // Compares with the same FakeEntryText form that FindTranslations lists, so the text
            // of an entry found there identifies it here.
            if (FakeEntryText(*e) == entry) {
                // Erasing invalidates the iterator, so the method returns at once; at most one
                // entry goes per call.
                entries.erase(e);
                return m_last = 0;
            }
        }
        return m_last = MTApi2::kResultDeleteRefused;
    }

    // Gives the result of the last recording call on this thread, even if that call was made on
    // another FakeEngine.
    int GetLastResult() override { return m_last; }

  private:
    // Translate's reply: "ES:" + text unless the control block gives one.
    int TranslateInto(const char16_t* text, char16_t* out, uint32_t* length) {
        std::u16string reply;
        int result;
        int delayMs;
        {
            std::lock_guard<std::mutex> lock(Control().mutex);
            reply = Control().translateReply.empty() ? u"ES:" + std::u16string(text)
                                                     : Control().translateReply;
            result = Control().translateResult;
            delayMs = Control().translateDelayMs;
            // The prefix overrides the control block's delay, even a longer one.
            if (std::u16string_view(text).substr(0, 5) == u"SLOW:") delayMs = 2000;
            // Counts this call as running and keeps the peak. Two threads that wait below at the
            // same time bring translatesAtOnce to 2, and mostTranslatesAtOnce stays at 2 after
            // both have left.
            if (++Control().translatesAtOnce > Control().mostTranslatesAtOnce) {
                Control().mostTranslatesAtOnce = Control().translatesAtOnce;
            }
        }
        // Waits without the mutex; holding it would make translations run one by one, and the peak
        // could not rise above 1.
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        {
            std::lock_guard<std::mutex> lock(Control().mutex);
            // Counted down before the result is looked at, so failing calls leave the counter
            // right as well.
            --Control().translatesAtOnce;
        }
        if (result != 0) return result;
        // The length includes the closing NUL: "Hi" becomes "ES:Hi", 5 units, and needs a buffer
        // of 6. If it is too small, *length is set to 6 for the next try.
        if (reply.size() + 1 > *length) {
            *length = static_cast<uint32_t>(reply.size() + 1);
            out[0] = 0;
            return MTApi2::kResultBufferTooSmall;
        }
        reply.copy(out, reply.size());
        out[reply.size()] = 0;
        *length = static_cast<uint32_t>(reply.size() + 1);
        return 0;
    }
    // A list reply as the engine gives it: 109 and the length needed when
    // the buffer is too small.
    static int ListReply(const std::u16string& reply, char16_t* out, uint32_t* length) {
        // Unlike TranslateInto, this adds no NUL and counts none: the list must carry its own
        // terminators, and a buffer of exactly its size is enough.
        if (reply.size() > *length) {
            out[0] = 0;
            *length = static_cast<uint32_t>(reply.size());
            return MTApi2::kResultBufferTooSmall;
        }
        reply.copy(out, reply.size());
        *length = static_cast<uint32_t>(reply.size());
        return 0;
    }
    static char Letter(int language) {
        switch (language) {
            case 7:
                return 'G';
            case 10:
                return 'S';
            case 12:
                return 'F';
            case 16:
                return 'I';
            case 22:
                return 'P';
            // All other ids share "E", so a pair of two unlisted languages gives "EE", and both
            // store names of AttachUserDictionary are then the same.
            default:
                return 'E';
        }
    }
    // An empty keyed-store file, as the engine's table dictionaries are.
    static bool MakeStore(const std::string& path) {
        MDB_env* env = nullptr;
        if (mdb_env_create(&env) != 0) return false;
        // MDB_NOSUBDIR makes the path the data file itself; without it LMDB expects an existing
        // directory. A store that already exists is opened and also counts as made.
        const bool made = mdb_env_open(env, path.c_str(), MDB_NOSUBDIR, 0644) == 0;
        // The environment must be closed even when opening it failed, or the handle leaks.
        mdb_env_close(env);
        return made;
    }
    // Locks the control mutex itself, so the caller must not hold it.
    void Note(const std::string& line) {
        std::lock_guard<std::mutex> lock(Control().mutex);
        if (Control().noteCalls) Control().calls.push_back(line);
    }
    int Answer(int result, const std::string& line) {
        Note(line);
        return m_last = result;
    }

    // Static and per thread: engines on one thread share it, and a result on one thread does not
    // overwrite another's. A thread that has made no call reads 0.
    thread_local static int m_last;
    uint32_t m_nextDomain = 101;
    // Names by id, for this engine only; a new engine starts again at 101 with no names.
    std::map<uint32_t, std::u16string> m_domains;
    uint32_t m_first = 0;
    std::string m_folder;
    // Used if a dictionary is attached before any LoadLanguagePair; the folder is still empty
    // then, so the files go to the working directory.
    std::string m_letters = "ES";
};

thread_local int FakeEngine::m_last = 0;

// UTF-8 to UTF-16 for the characters up to U+FFFF; any other byte becomes
// "?".
std::u16string WidenUtf8(const std::string& text) {
    std::u16string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out.push_back(c);
        } else if ((c & 0xE0) == 0xC0 && i + 1 < text.size()) {
            // The lead byte gives 5 bits and the next one 6: C3 A9 becomes (3 << 6) | 0x29 = 0xE9.
            // The next byte is not checked to be a continuation byte.
            out.push_back(static_cast<char16_t>(((c & 0x1F) << 6) | (text[++i] & 0x3F)));
        } else if ((c & 0xF0) == 0xE0 && i + 2 < text.size()) {
            // Takes 4 + 6 + 6 bits: E2 82 AC becomes 0x2000 | 0x80 | 0x2C = 0x20AC.
            out.push_back(static_cast<char16_t>(((c & 0x0F) << 12) | ((text[i + 1] & 0x3F) << 6) |
                                                (text[i + 2] & 0x3F)));
            // Skips the two bytes just used; the loop's own step covers the lead byte.
            i += 2;
        } else {
            // Taken byte by byte, so a four-byte character turns into four "?". A sequence cut off
            // by the end of the text ends up here too.
            out.push_back(u'?');
        }
    }
    return out;
}

}  // namespace

// Runs for each engine created, not once per process. With a dictionary file set, each run that
// parses replaces all entries, including those added through an earlier engine. Notes are only
// ever switched off here, not back on.
void LoadSettingsFromEnvironment() {
    const char* notes = std::getenv("FAKE_ENGINE_NOTES");
    if (notes && std::string(notes) == "0") {
        std::lock_guard<std::mutex> lock(Control().mutex);
        Control().noteCalls = false;
    }
    const char* path = std::getenv("FAKE_ENGINE_DICTIONARY");
    if (!path) return;
    std::ifstream file(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    // Parsed before the lock is taken; if parsing gives nothing, the present entries stay.
    if (auto entries = ParseFakeDictionary(WidenUtf8(text))) {
        std::lock_guard<std::mutex> lock(Control().mutex);
        Control().dictionary.entries = std::move(*entries);
    }
}

}  // namespace fake_engine

extern "C" {

// The C linkage keeps the name unmangled, so a test can look it up by kControlBlockExport. The
// block stays the library's: the caller must not free it or use it after unloading the library.
__attribute__((visibility("default"))) fake_engine::FakeEngineControl* FakeEngineControlBlock() {
    return &fake_engine::Control();
}

#if FAKE_ENGINE_VARIANT != 1
__attribute__((visibility("default"))) MTApi2::ZArazizuzido2* CreateMTobject() {
    {
        // Counted before the variants part, so the variant that returns null counts its calls too.
        // The scope must end before LoadSettingsFromEnvironment, which locks the same mutex.
        std::lock_guard<std::mutex> lock(fake_engine::Control().mutex);
        ++fake_engine::Control().creates;
    }
    fake_engine::LoadSettingsFromEnvironment();
#if FAKE_ENGINE_VARIANT == 2
    return nullptr;
#else
    // The caller owns the engine and gives it back through Release, which deletes it.
    return new fake_engine::FakeEngine();
#endif
}
#endif
}
