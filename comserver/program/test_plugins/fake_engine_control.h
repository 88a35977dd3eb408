// What a test sees and steers of the fake engine library (fake_engine.cc):
// the library exports FakeEngineControlBlock, which gives its one control
// block. Lock `mutex` around every access.
#pragma once

#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "comserver/program/test_plugins/fake_dictionary.h"

namespace fake_engine {

struct FakeEngineControl {
    std::mutex mutex;
    // One line per engine call, in order: the operation's name and its
    // arguments, blank-separated ("LoadLanguagePair 9 10", "SetDomainPriority
    // 101 0", "Translate The house."). None are noted when `noteCalls` is off,
    // as it is when the environment variable FAKE_ENGINE_NOTES is "0" as the
    // engine is created (for benchmarks, where a server's notes would grow).
    std::vector<std::string> calls;
    bool noteCalls = true;
    int creates = 0;   // CreateMTobject calls
    int releases = 0;  // Release calls
    // Results to give; 0 by default.
    int loadPairResult = 0;
    int setOptionResult = 0;
    int translateResult = 0;
    // Dictionary names LoadDomainDictionary refuses (116).
    std::set<std::u16string> refusedDictionaries;
    // When not empty, every Translate answers this text.
    std::u16string translateReply;
    // TranslateWithAlignment's records, four numbers each: target start,
    // target length, source start, source length.
    std::vector<int> alignment;
    // The list replies (items each followed by two NULs) of TranslateWord
    // and FindTranslations; FindTranslations answers 123 for an empty one.
    std::u16string wordList;
    std::u16string findList;
    // Milliseconds each Translate takes; and the most calls seen at once.
    int translateDelayMs = 0;
    int translatesAtOnce = 0;
    int mostTranslatesAtOnce = 0;
    // The dictionary the lookups answer from (fake_dictionary.h); when the
    // environment variable FAKE_ENGINE_DICTIONARY names a TSV file as the
    // engine is created, its entries.
    FakeDictionaryControl dictionary;
    // Results of the next AttachUserDictionary calls, first first; 0 once
    // they are used up. A call answering 0 makes the dictionary's two
    // keyed-store files "<S><T><name>.CDS" and "<T><S><name>.CDS" in the
    // folder of the last LoadLanguagePair, unless `attachMakesFiles` is off.
    std::deque<int> attachResults;
    bool attachMakesFiles = true;
    // AccessSessionSetting puts here the count of the dictionary that the
    // last SetDomainPriority put first (by the name it was loaded with);
    // -7 for a dictionary it does not know.
    std::map<std::u16string, int> entryCounts;
};

using ControlBlockFunction = FakeEngineControl* (*)();
inline constexpr const char* kControlBlockExport = "FakeEngineControlBlock";

}  // namespace fake_engine
