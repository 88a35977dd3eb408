// A scratch installation with the English-Spanish user dictionary "demo",
// the fake engine with a small dictionary, and a browse sink that notes what
// it gets, for the tests of browsing, entry editing and private commands.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "comserver/program/callback_interfaces.h"
#include "comserver/program/engine_holder.h"
#include "comserver/program/testing/fake_engine_fixture.h"

namespace comserver::testing {

// The fake engine's dictionary: the entries of a TSV text (fake_dictionary.h).
void LoadFakeDictionary(std::u16string_view tsv);
// The fake dictionary's entries as TSV lines, in order.
std::vector<std::u16string> FakeDictionaryLines();

// A browse sink that notes each entry (the content of its "F" element,
// unescaped) and each Finished call.
class CollectingBrowseSink : public BrowseSinkObject {
  public:
    // `refuseEntry`: the number (from 1) of the AddEntry that fails with
    // `failure`; 0 none.
    explicit CollectingBrowseSink(size_t refuseEntry = 0, HRESULT failure = platform::E_FAIL)
        : m_refuseEntry(refuseEntry), m_failure(failure) {}
    HRESULT AddEntry(const Bstr& entry) override;
    HRESULT Finished(int32_t ok) override;

    std::vector<std::u16string> entries;  // the "F" elements as sent
    std::vector<int32_t> finished;
    // Runs at each AddEntry before it is noted.
    std::function<void()> onEntry;

  private:
    size_t m_refuseEntry;
    HRESULT m_failure;
};

// "<t:Option Name=\"name\">value</t:Option>"
std::u16string Opt(std::u16string_view name, std::u16string_view value);

class DictionaryAccessTest : public ::testing::Test {
  protected:
    // English-Spanish with the user dictionary "demo" (id 101; "System" is
    // 0), and the fake dictionary reset to the rows of kDemoDictionary.
    DictionaryAccessTest();

    // The fake dictionary's starting rows.
    static const std::u16string kDemoDictionary;
    // Options en->es with UDs_0 "demo".
    static const std::u16string kEnEsDemo;

    ScratchFolder m_install;
    EngineHolder m_holder;
};

}  // namespace comserver::testing
