// The object's user-dictionary methods, called as a client calls them.
#include <gtest/gtest.h>

#include <atomic>

#include "comserver/catalogues/browsing/dictionary_sizes.h"
#include "comserver/program/translation_engine.h"
#include "comserver/program/user_dictionaries/dictionary_info.h"
#include "comserver/program/user_dictionaries/user_dictionary_testing.h"

namespace comserver {
namespace {

using platform::com::ComPtr;
using platform::com::DispParams;
using platform::com::Variant;

// Stands in for the count of live objects that a server would keep. Unlock returns the value after
// the decrement, and the atomic keeps the count right when objects are locked and unlocked on
// several threads.
class Counter : public ObjectCount {
  public:
    void Lock() override { ++count; }
    int32_t Unlock() override { return --count; }
    std::atomic<int32_t> count{0};
};

class UserDictionaryMethodsTest : public testing::UserDictionaryTest {
  protected:
    void SetUp() override {
        UserDictionaryTest::SetUp();
        void* raw = nullptr;
        // The new object arrives as a raw pointer that already carries a reference. Adopt takes
        // that reference over, so the Reset in TearDown is what releases it.
        ASSERT_EQ(CreateTranslationEngine(*m_holder, m_count, ITQSDictionaryBrowsing::kIid, &raw),
                  platform::S_OK);
        m_browsing =
            ComPtr<ITQSDictionaryBrowsing>::Adopt(static_cast<ITQSDictionaryBrowsing*>(raw));
    }
    void TearDown() override {
        // The object was created over *m_holder, so it has to go before the base class destroys
        // the holder.
        m_browsing.Reset();
        UserDictionaryTest::TearDown();
    }
    // Passes the texts in the order given, with the options first. The ids used below are 4 to
    // list the dictionaries with their sizes, 6 to create one and 7 to delete one.
    HRESULT Call(platform::com::DispId id, std::vector<std::u16string> texts, Variant* result) {
        DispParams params;
        for (const std::u16string& text : texts) params.args.push_back(Variant::Text(Bstr(text)));
        return m_browsing->Invoke(id, ITQSDictionaryBrowsing::kIid, platform::com::DISPATCH_METHOD,
                                  params, result, nullptr);
    }

    Counter m_count;
    ComPtr<ITQSDictionaryBrowsing> m_browsing;
};

TEST_F(UserDictionaryMethodsTest, CreateListDeleteThroughTheObject) {
    const std::u16string options =
        u"<t:Option Name=\"SourceLanguage\">en</t:Option>"
        u"<t:Option Name=\"TranslationLanguage\">es</t:Option>"
        u"<t:Option Name=\"UDFolders_0\"> </t:Option>";
    Variant result;
    ASSERT_EQ(Call(6, {options, u"My.Dict"}, &result), platform::S_OK);
    // The dot of "My.Dict" becomes an underscore, and en and es give the letters E and S, hence
    // "ES" + "My_Dict" + ".CDS".
    EXPECT_TRUE(Exists("enes/User Dictionaries/enes/ESMy_Dict.CDS"));
    ASSERT_EQ(Call(4, {options}, &result), platform::S_OK);
    DictionarySizeMap sizes;
    DictionarySizesFromXml(sizes, result.Text().ToWide());
    EXPECT_EQ(sizes.at(u"My_Dict"), u"0");
    ASSERT_EQ(Call(7, {options, u"My.Dict"}, &result), platform::S_OK);
    // Files() reports regular files only, so this shows that the marker and both dictionary files
    // are gone, while emptied folders may remain.
    EXPECT_TRUE(Files().empty());

    // Only the added folder option differs from the listing that succeeded above, so the refusal
    // is due to its path leading upwards.
    EXPECT_EQ(Call(4, {options + u"<t:Option Name=\"UDFolders_1\">../x</t:Option>"}, &result),
              platform::E_INVALIDARG);
    // Switched off, creating does nothing and answers S_OK.
    SetMachineSwitch("SupportsUserDictionaries", 0);
    EXPECT_EQ(Call(6, {options, u"Mine"}, &result), platform::S_OK);
    EXPECT_TRUE(Files().empty());
    // Listing may leave threads that still count entries through the holder, so they must end
    // before TearDown destroys it.
    EXPECT_TRUE(WaitForDictionarySizeThreads(std::chrono::seconds(5)));
}

}  // namespace
}  // namespace comserver
