/*
 * Test server that notes each overridden call in a shared EntryServerRecord, then either returns a
 * scripted answer or passes the call on to CVantrelServer. The note is taken before the script is
 * consulted, so calls answered in the server's place are recorded too. The record is shared: a
 * test that keeps its own pointer can set answers in it and read the notes back. m_record is used
 * without a check, so the server needs a non-null record.
 */
#include "mt/engine/component/testing/entry_server.h"

namespace Vantrel::testing {

namespace {

// The length is passed explicitly, so the copy does not stop at an embedded zero character.
std::string Narrow(const MTBase::CWStrDyn& text) {
    const MTBase::CStrDyn narrow(text);
    return std::string(narrow.GetText(), static_cast<size_t>(narrow.GetLength()));
}

std::string Text(const MTBase::CStrDyn& text) {
    return std::string(text.GetText(), static_cast<size_t>(text.GetLength()));
}

// A null `entries` gives an edit with an empty list, which is how DeleteEntry records itself.
// Storing house with the translation casa in dictionary 2 gives {2, "house", {"house>casa"}}.
EntryServerRecord::Edit EditOf(int32_t dictionary, const MTBase::CWStrDyn& key,
                               const MTBase::CDictEntryList* entries) {
    EntryServerRecord::Edit edit{dictionary, Narrow(key), {}};
    for (uint32_t i = 0; entries != nullptr && i < entries->entries.GetSize(); ++i) {
        const MTBase::CDictEntry& entry = entries->entries.GetAt(i);
        edit.entries.push_back(Text(entry.GetHeadword()) + ">" + Text(entry.GetTranslation()));
    }
    return edit;
}

}  // namespace

MTBase::CArrayDyn<MTBase::CTranslationSlot> CEntryServer::LookupWord(int32_t h,
                                                                     const MTBase::CWStrDyn& word) {
    m_record->lookups.push_back("word:" + Narrow(word));
    return CVantrelServer::LookupWord(h, word);
}

MTBase::CArrayDyn<MTBase::CTranslationSlot> CEntryServer::TranslateWordInContext(
    int32_t h, const MTBase::CWStrDyn& text) {
    m_record->lookups.push_back("phrase:" + Narrow(text));
    return CVantrelServer::TranslateWordInContext(h, text);
}

int32_t CEntryServer::AddEntryRecordAlt(int32_t h, int32_t dictionary, const MTBase::CWStrDyn& key,
                                        const MTBase::CDictEntryList& entries) {
    m_record->stores.push_back(EditOf(dictionary, key, &entries));
    const auto scripted = m_record->storeAnswers.find(dictionary);
    // Presence in the map decides, not the value: a listed code of 0 still skips the real store.
    if (scripted != m_record->storeAnswers.end()) return scripted->second;
    return CVantrelServer::AddEntryRecordAlt(h, dictionary, key, entries);
}

int32_t CEntryServer::DeleteEntry(int32_t h, int32_t dictionary, const MTBase::CWStrDyn& key) {
    m_record->deletes.push_back(EditOf(dictionary, key, nullptr));
    // One answer covers deletions from every dictionary, unlike the store answers, which are
    // listed per dictionary.
    if (m_record->deleteAnswer != 0) return m_record->deleteAnswer;
    return CVantrelServer::DeleteEntry(h, dictionary, key);
}

int32_t CEntryServer::GetAttributeValueCount(int32_t h, const MTBase::CWStrDyn& word,
                                             int32_t partOfSpeech, int32_t selector) {
    m_record->patternCalls.push_back({Narrow(word), partOfSpeech, selector});
    // choiceCount wins over the list: with 2 choices and a choiceCount of 5 the answer is 5, and
    // indexes 2 to 4 then get the empty value from GetAttributeValue.
    if (m_record->choiceCount) return *m_record->choiceCount;
    if (m_record->choices) return static_cast<int32_t>(m_record->choices->size());
    return CVantrelServer::GetAttributeValueCount(h, word, partOfSpeech, selector);
}

MTBase::CStrFlag CEntryServer::GetAttributeValue(int32_t h, const MTBase::CWStrDyn& word,
                                                 int32_t partOfSpeech, int32_t selector,
                                                 int32_t i) {
    m_record->patternCalls.push_back({Narrow(word), partOfSpeech, selector});
    // A choiceCount alone does not script this call; without `choices` the real server answers.
    // The index i is not recorded.
    if (!m_record->choices) {
        return CVantrelServer::GetAttributeValue(h, word, partOfSpeech, selector, i);
    }
    if (i < 0 || static_cast<size_t>(i) >= m_record->choices->size()) return {};
    const auto& [text, code] = (*m_record->choices)[static_cast<size_t>(i)];
    return {MTBase::CStrDyn(text.c_str()), code};
}

uint8_t CEntryServer::CheckAttribute(int32_t h, const MTBase::CWStrDyn& word, int32_t partOfSpeech,
                                     int32_t selector) {
    m_record->patternCalls.push_back({Narrow(word), partOfSpeech, selector});
    // `derived` counts only while `choices` is set, be it to an empty list.
    if (m_record->choices) return m_record->derived;
    return CVantrelServer::CheckAttribute(h, word, partOfSpeech, selector);
}

// Inflections have no scripted answer, so the real server gets every call.
void CEntryServer::Inflect(int32_t h, MTBase::CWordInfo& word, int32_t a, int32_t b, int32_t c) {
    m_record->inflections.push_back({a, b, c});
    CVantrelServer::Inflect(h, word, a, b, c);
}

}  // namespace Vantrel::testing
