// A stand-in engine library for the engine driver's tests. Built three
// ways: FAKE_ENGINE_VARIANT 0 is a working engine that notes its calls;
// 1 lacks the CreateMTobject export; 2 exports it but creates nothing.
//
// Its translation of a text is "ES:" followed by the text, unless the
// control block says otherwise; a text that begins with "SLOW:" takes two
// seconds (for tests that run the server as a process of its own), and so
// does making a user dictionary whose name begins with "SLOW" (one second).
#include <lmdb.h>

#include <chrono>
#include <map>
#include <string>
#include <string_view>
#include <thread>

#include "comserver/engine/test_plugins/fake_engine_control.h"
#include "comserver/engine/test_plugins/stub_translator.h"

namespace fake_engine {
namespace {

// One block for the whole loaded library, made on first use. Engines and the test reach the same
// object, so its fields are read and written under its mutex.
FakeEngineControl& Control() {
    static FakeEngineControl control;
    return control;
}

// Makes call lines plain ASCII: each UTF-16 unit from 0x80 up becomes one "?", so a surrogate pair
// gives two. Null gives an empty string.
std::string Narrow(const char16_t* text) {
    std::string out;
    for (; text && *text; ++text) out.push_back(*text < 0x80 ? static_cast<char>(*text) : '?');
    return out;
}

// Each operation notes a line in the control block and answers with the result a test has set
// there. The loaded folder, pair letters and domains belong to the object and carry over from one
// call to later ones, while the control block outlives every engine.
class FakeEngine final : public StubTranslator {
  public:
    int Release() override {
        // Note takes the control mutex itself, so it has to come before the lock below; calling it
        // with the mutex held would deadlock.
        Note("Release");
        {
            std::lock_guard<std::mutex> lock(Control().mutex);
            ++Control().releases;
        }
        // The object ends here, so the caller must not use its pointer after Release.
        delete this;
        return 0;
    }
    int SetActiveLanguagePair(int source, int target) override {
        return Answer(
            0, "SetActiveLanguagePair " + std::to_string(source) + " " + std::to_string(target));
    }
    int LoadDomainDictionary(int source, int target, const char16_t* folder, uint32_t* domainId,
                             const char16_t* domain) override {
        Note("LoadDomainDictionary " + std::to_string(source) + " " + std::to_string(target) + " " +
             Narrow(domain) + " " + Narrow(folder));
        std::lock_guard<std::mutex> lock(Control().mutex);
        // A refused dictionary leaves *domainId as it was and uses up no id, so the next one
        // accepted still gets the next number in the row from 101.
        if (Control().refusedDictionaries.count(domain)) return m_last = 116;
        *domainId = m_nextDomain++;
        m_domains[*domainId] = domain;
        return m_last = 0;
    }
    int LoadLanguagePair(int source, int target, const char16_t* folder) override {
        // Folder and letters are kept even when the answer is a failure. AttachUserDictionary
        // builds its file paths from them, so a pair has to be loaded before a dictionary is
        // attached with attachMakesFiles set.
        m_folder = Narrow(folder);
        m_letters = {Letter(source), Letter(target)};
        int result;
        {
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
        // The first id selects the domain whose entry count AccessSessionSetting reports; an empty
        // list sets it to 0, which is no id handed out here.
        m_first = count > 0 ? ids[0] : 0;
        return Answer(0, line);
    }
    // Takes at most one queued result per call; with the queue empty the call succeeds. The
    // settings are copied under the lock and the lock is dropped before the sleep, so a slow
    // dictionary does not hold up other threads that note calls.
    int AttachUserDictionary(const char16_t* file, const char16_t* name) override {
        int result = 0;
        bool makeFiles;
        {
            std::lock_guard<std::mutex> lock(Control().mutex);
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
            // One store for each direction: with letters "ES" and file "demo" these are
            // "ESdemo.CDS" and "SEdemo.CDS". The folder is joined without a separator, so it must
            // already end in one.
            if (!MakeStore(m_folder + m_letters + stem) ||
                !MakeStore(m_folder + m_letters.substr(1) + m_letters.substr(0, 1) + stem)) {
                result = 116;
            }
        }
        return Answer(result, "AttachUserDictionary " + Narrow(file) + " [" + Narrow(name) + "]");
    }
    int AccessSessionSetting(int* value) override {
        std::lock_guard<std::mutex> lock(Control().mutex);
        // Looks up the count by the name of the first domain in the priority order. A name without
        // a set count is answered with -7, so a test can tell it from a real count.
        const auto count = Control().entryCounts.find(m_domains[m_first]);
        *value = count == Control().entryCounts.end() ? -7 : count->second;
        return m_last = 0;
    }
    // On entry *length is the room in `out`, in characters with the terminating zero; on success
    // it becomes the size used, counted the same way. "ab" becomes "ES:ab", which needs 6.
    int Translate(const char16_t* text, char16_t* out, uint32_t* length) override {
        Note("Translate " + Narrow(text));
        std::u16string reply;
        int result;
        int delayMs;
        {
            std::lock_guard<std::mutex> lock(Control().mutex);
            reply = Control().translateReply.empty() ? u"ES:" + std::u16string(text)
                                                     : Control().translateReply;
            result = Control().translateResult;
            delayMs = Control().translateDelayMs;
            if (std::u16string_view(text).substr(0, 5) == u"SLOW:") delayMs = 2000;
            // Counts the calls now inside Translate and keeps the highest number seen, which lets
            // a test check whether translations overlap.
            if (++Control().translatesAtOnce > Control().mostTranslatesAtOnce) {
                Control().mostTranslatesAtOnce = Control().translatesAtOnce;
            }
        }
        // Sleeps without the mutex; if it were held, a second call could not enter the count
        // meanwhile and overlap would never show.
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        {
            std::lock_guard<std::mutex> lock(Control().mutex);
            --Control().translatesAtOnce;
        }
        // A set failure leaves `out` and *length untouched. It is tested after the count has gone
        // down again, so failed calls do not stay counted.
        if (result != 0) return m_last = result;
        // Reports the room needed and leaves an empty string, so the caller can enlarge its buffer
        // and ask again.
        if (reply.size() + 1 > *length) {
            *length = static_cast<uint32_t>(reply.size() + 1);
            out[0] = 0;
            return m_last = MTApi2::kResultBufferTooSmall;
        }
        reply.copy(out, reply.size());
        out[reply.size()] = 0;
        *length = static_cast<uint32_t>(reply.size() + 1);
        return m_last = 0;
    }
    int GetLastResult() override { return m_last; }

  private:
    // The letter of a language code in the store file names. Codes not listed share "E".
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
            default:
                return 'E';
        }
    }
    // An empty keyed-store file, as the engine's table dictionaries are.
    static bool MakeStore(const std::string& path) {
        MDB_env* env = nullptr;
        if (mdb_env_create(&env) != 0) return false;
        // MDB_NOSUBDIR makes the path the data file itself instead of a folder that holds it.
        const bool made = mdb_env_open(env, path.c_str(), MDB_NOSUBDIR, 0644) == 0;
        // The handle has to be closed even when opening failed; otherwise it would leak.
        mdb_env_close(env);
        return made;
    }
    void Note(const std::string& line) {
        std::lock_guard<std::mutex> lock(Control().mutex);
        Control().calls.push_back(line);
    }
    // Notes the call, then records the result for GetLastResult. The caller must not hold the
    // control mutex, since Note takes it.
    int Answer(int result, const std::string& line) {
        Note(line);
        return m_last = result;
    }

    // The last result belongs to the thread, not to the engine object: GetLastResult answers for
    // the latest call made on the calling thread, and engines used on one thread share it.
    thread_local static int m_last;
    uint32_t m_nextDomain = 101;
    // Names by the ids given out in LoadDomainDictionary, needed because SetDomainPriority passes
    // ids alone while the control block counts entries by name.
    std::map<uint32_t, std::u16string> m_domains;
    uint32_t m_first = 0;
    std::string m_folder;
    std::string m_letters = "ES";
};

thread_local int FakeEngine::m_last = 0;

}  // namespace
}  // namespace fake_engine

extern "C" {

// C linkage and default visibility let a test find this by its plain name in the loaded library.
// The block stays the library's own: it must not be deleted, nor used after unloading.
__attribute__((visibility("default"))) fake_engine::FakeEngineControl* FakeEngineControlBlock() {
    return &fake_engine::Control();
}

#if FAKE_ENGINE_VARIANT != 1
__attribute__((visibility("default"))) MTApi2::ZArazizuzido2* CreateMTobject() {
    {
        std::lock_guard<std::mutex> lock(fake_engine::Control().mutex);
        // Counted before the variants part, so a creation that yields null is counted too.
        ++fake_engine::Control().creates;
    }
#if FAKE_ENGINE_VARIANT == 2
    return nullptr;
#else
    return new fake_engine::FakeEngine();
#endif
}
#endif
}
