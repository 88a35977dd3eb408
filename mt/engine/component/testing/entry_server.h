// Test support: a real server that records the dictionary operations' calls
// (entry stores and deletions, word lookups, inflection-pattern choices and
// inflections) and, where a test scripts it, answers in the server's place.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "mt/engine/server/vantrel_server.h"

namespace Vantrel::testing {

struct EntryServerRecord {
    // One call of StoreEntries or DeleteEntry: the dictionary, the headword
    // and each entry as "headword>translation".
    struct Edit {
        int32_t dictionary;
        std::string headword;
        std::vector<std::string> entries;
    };
    std::vector<Edit> stores;
    std::vector<Edit> deletes;
    // "word:" and the word of each LookupWord, "phrase:" and the text of
    // each phrase translation.
    std::vector<std::string> lookups;
    // {word, part of speech, gender} of every pattern-choice call (count,
    // choice and derived pattern alike).
    struct PatternCall {
        std::string word;
        int32_t partOfSpeech;
        int32_t gender;
        bool operator==(const PatternCall&) const = default;
    };
    std::vector<PatternCall> patternCalls;
    // {part of speech, category, value} of every Inflect.
    std::vector<std::array<int32_t, 3>> inflections;

    // Scripted answers. A store into a dictionary listed here answers its
    // code and stores nothing; a deletion answers deleteAnswer when it is
    // not 0.
    std::map<int32_t, int32_t> storeAnswers;
    int32_t deleteAnswer = 0;
    // When set, the pattern choices {description, code} and their count
    // (which may differ from the list's size), and the derived code.
    std::optional<std::vector<std::pair<std::string, uint8_t>>> choices;
    std::optional<int32_t> choiceCount;
    uint8_t derived = 0xFF;
};

class CEntryServer : public CVantrelServer {
  public:
    explicit CEntryServer(std::shared_ptr<EntryServerRecord> record)
        : m_record(std::move(record)) {}

    MTBase::CArrayDyn<MTBase::CTranslationSlot> LookupWord(int32_t h,
                                                           const MTBase::CWStrDyn& word) override;
    MTBase::CArrayDyn<MTBase::CTranslationSlot> TranslateWordInContext(
        int32_t h, const MTBase::CWStrDyn& text) override;
    int32_t AddEntryRecordAlt(int32_t h, int32_t dictionary, const MTBase::CWStrDyn& key,
                              const MTBase::CDictEntryList& entries) override;
    int32_t DeleteEntry(int32_t h, int32_t dictionary, const MTBase::CWStrDyn& key) override;
    int32_t GetAttributeValueCount(int32_t h, const MTBase::CWStrDyn& word, int32_t partOfSpeech,
                                   int32_t selector) override;
    MTBase::CStrFlag GetAttributeValue(int32_t h, const MTBase::CWStrDyn& word,
                                       int32_t partOfSpeech, int32_t selector, int32_t i) override;
    uint8_t CheckAttribute(int32_t h, const MTBase::CWStrDyn& word, int32_t partOfSpeech,
                           int32_t selector) override;
    void Inflect(int32_t h, MTBase::CWordInfo& word, int32_t a, int32_t b, int32_t c) override;

  private:
    std::shared_ptr<EntryServerRecord> m_record;
};

}  // namespace Vantrel::testing
