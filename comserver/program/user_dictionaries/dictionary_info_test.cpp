/*
 * Builds the dictionary-information document for a language pair and checks what it lists, how
 * names and counts are spelt in it and which side effects building it has. Documents are read back
 * either with DictionarySizesFromXml or, where well-formedness matters, with libxml2 as an
 * independent strict parser. The fixture puts marker and dictionary files into the installation
 * folder, while counts come from the stored values or from the fake engine, whose calls are
 * logged. A count made in the background only shows in a later document, so such a test has to
 * wait for the counting threads between two builds.
 */
#include "comserver/program/user_dictionaries/dictionary_info.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <set>

#include "comserver/catalogues/browsing/browse_query.h"
#include "comserver/catalogues/browsing/dictionary_sizes.h"
#include "comserver/catalogues/features/feature_records.h"
#include "comserver/catalogues/features/features_document.h"
#include "comserver/common/exceptions/tessaro_exception.h"
#include "comserver/common/text/text_conversion.h"
#include "comserver/common/xml/xml_text.h"
#include "comserver/program/user_dictionaries/user_dictionary_paths.h"
#include "comserver/program/user_dictionaries/user_dictionary_testing.h"

namespace comserver {
namespace {

using testing::ResetFakeEngine;
using testing::TakeFakeEngineCalls;

// Relative to the installation folder and ending in a slash, so that folder and file names can be
// appended directly.
const std::string kUd = "enes/User Dictionaries/";

// The texts of every element `tag` of `document` as a strict XML 1.0 parser
// reads them; nullopt when the document is not well-formed.
std::optional<std::vector<std::u16string>> StrictRead(std::u16string_view document,
                                                      std::string_view tag) {
    // Code page 65001 is UTF-8; naming the same encoding in the parser call overrides what the
    // document itself declares.
    const std::string bytes = WideToNarrow(document, 65001);
    // The error flags only silence messages. No recovery option is set, so a document that is not
    // well-formed gives null instead of a repaired tree.
    xmlDocPtr doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, "UTF-8",
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (doc == nullptr) return std::nullopt;
    std::vector<std::u16string> texts;
    // Each entry is the head of a list of siblings; the inner loop walks that list and pushes the
    // children of its elements. Texts therefore need not come out in document order, which is why
    // callers with several results compare sets.
    std::vector<xmlNodePtr> pending = {xmlDocGetRootElement(doc)};
    while (!pending.empty()) {
        xmlNodePtr node = pending.back();
        pending.pop_back();
        for (; node != nullptr; node = node->next) {
            if (node->type != XML_ELEMENT_NODE) continue;
            if (tag == reinterpret_cast<const char*>(node->name)) {
                // libxml2 returns a copy with entities resolved, so R&amp;D arrives as R&D; the
                // caller owns the copy and must free it.
                xmlChar* content = xmlNodeGetContent(node);
                texts.push_back(NarrowToWide(reinterpret_cast<const char*>(content), 65001));
                xmlFree(content);
            }
            // An element without children pushes null, on which the inner loop ends at once.
            pending.push_back(node->children);
        }
    }
    xmlFreeDoc(doc);
    return texts;
}

class DictionaryInfoTest : public testing::UserDictionaryTest {
  protected:
    // A user dictionary of en→es as the listing and the open test find it:
    // its marker in `folder` (below the user-dictionary folder) and its
    // forward file under the key the document derives from its name.
    void AddDictionary(const std::string& folder, const std::string& name, const std::string& key) {
        // The marker keeps folder and name apart, while the dictionary file has them joined in its
        // key: Legal/Contracts.enes goes with enes/ESLegal_Contracts.CDS.
        m_install.WriteFile(kUd + folder + name + ".enes", "");
        m_install.WriteFile(kUd + "enes/ES" + key + ".CDS");
    }
    // Goes through the document text and back, so expected sizes are strings exactly as the
    // document carries them, leading blanks included.
    DictionarySizeMap Info(const TranslationOptions& options) {
        DictionarySizeMap sizes;
        DictionarySizesFromXml(sizes, BuildDictionaryInfo(*m_holder, options));
        return sizes;
    }
};

TEST_F(DictionaryInfoTest, BuiltInSizesBelongToTheTablesPairsAsSpelt) {
    const DictionarySizeMap enDe = Info(Options(u"en", u"de"));
    EXPECT_EQ(enDe, (DictionarySizeMap{{u"System", u"95948"},
                                       {u"business", u"14628"},
                                       {u"computer", u" 9388"},
                                       {u"legal", u"5829"},
                                       {u"medical", u"32224"}}));
    EXPECT_EQ(Info(Options(u"fr", u"en")).at(u"legal"), u" 8709");
    // EN differs from the listed en only in case, yet it must give the same document as an empty
    // size map, like the two pairs that have no sizes.
    for (const auto& [source, target] :
         {std::pair{u"EN", u"de"}, std::pair{u"fr", u"de"}, std::pair{u"en", u"en"}}) {
        EXPECT_EQ(BuildDictionaryInfo(*m_holder, Options(source, target)),
                  DictionarySizesToXml({}));
    }
    // Without user dictionaries there is nothing to count: the engine stays untouched, and a wait
    // of zero milliseconds must already succeed.
    EXPECT_TRUE(TakeFakeEngineCalls().empty());
    EXPECT_TRUE(WaitForDictionarySizeThreads(std::chrono::milliseconds(0)));
}

TEST_F(DictionaryInfoTest, PresetCountsAreStoredForTheirTwoPairs) {
    // Info is called for its side effect here: building the document is what stores the preset
    // counts. The en–fr pair is the counterexample that must get none.
    Info(Options(u"en", u"es"));
    Info(Options(u"es", u"en"));
    Info(Options(u"en", u"fr"));
    EXPECT_EQ(StoredCount(Options(u"en", u"es"), u"PelGen"), 25542);
    EXPECT_EQ(StoredCount(Options(u"en", u"es"), u"PelUsr"), 430);
    EXPECT_EQ(StoredCount(Options(u"es", u"en"), u"Military Glossary"), 10057);
    EXPECT_EQ(StoredCount(Options(u"es", u"en"), u"QimInf"), std::nullopt);
    EXPECT_EQ(StoredCount(Options(u"en", u"fr"), u"PelGen"), std::nullopt);
}

TEST_F(DictionaryInfoTest, UserDictionariesOfTheListedFolders) {
    AddDictionary("", "Mine", "Mine");
    AddDictionary("", "System", "System");
    AddDictionary("", "_sys_Base", "_sys_Base");
    AddDictionary("", "R&D", "R&D");
    AddDictionary("", "A<B", "A<B");
    AddDictionary("Legal/", "Contracts", "Legal_Contracts");
    // A marker without its forward file; it must stay out of the document although a count is
    // stored for it below.
    m_install.WriteFile(kUd + "NoFile.enes", "");
    const TranslationOptions enEs = Options(u"en", u"es");
    // Every name gets a stored count, so one that is absent from the document was left out for
    // another reason than an unknown count. The key is the safe name, Legal_Contracts, whereas the
    // document shows Legal\Contracts.
    for (const auto& [key, count] :
         {std::pair{u"Mine", 12}, std::pair{u"System", 3}, std::pair{u"_sys_Base", 4},
          std::pair{u"R&D", 5}, std::pair{u"A<B", 6}, std::pair{u"Legal_Contracts", 7},
          std::pair{u"NoFile", 8}}) {
        DictInfoCache(enEs).SetCount(key, count);
    }

    // With no folder option no user dictionary is listed, which leaves the five built-in sizes.
    const TranslationOptions withoutFolders = Options(u"en", u"es");
    EXPECT_EQ(Info(withoutFolders).size(), 5u);

    // The single blank selects the user-dictionary folder itself, where Mine lies; the second
    // option adds the subfolder Legal.
    const std::u16string document =
        BuildDictionaryInfo(*m_holder, Options(u"en", u"es",
                                               u"<t:Option Name=\"UDFolders_0\"> </t:Option>"
                                               u"<t:Option Name=\"UDFolders_1\">Legal</t:Option>"));
    EXPECT_NE(document.find(u"<Name>R&amp;D</Name>"), std::u16string::npos);
    EXPECT_EQ(document.find(u"A<B"), std::u16string::npos);
    DictionarySizeMap sizes;
    DictionarySizesFromXml(sizes, document);
    // DictionarySizesFromXml leaves names escaped, hence the key R&amp;D. System shows the
    // built-in 106047 and not the 3 stored for the user dictionary of that name, and _sys_Base is
    // not listed.
    EXPECT_EQ(sizes, (DictionarySizeMap{{u"Legal\\Contracts", u"7"},
                                        {u"Mine", u"12"},
                                        {u"R&amp;D", u"5"},
                                        {u"System", u"106047"},
                                        {u"business", u"28271"},
                                        {u"computer", u"14529"},
                                        {u"legal", u"13136"},
                                        {u"medical", u"30794"}}));
    EXPECT_TRUE(WaitForDictionarySizeThreads(std::chrono::milliseconds(0)));

    // With the machine switch off, even a folder option brings back no more than the five built-in
    // sizes.
    SetMachineSwitch("SupportsUserDictionaries", 0);
    EXPECT_EQ(Info(Options(u"en", u"es", u"<t:Option Name=\"UDFolders_0\"> </t:Option>")).size(),
              5u);
}

// An unknown count is left out of the document and counted in the
// background by the engine; the next document shows it. The count comes
// from the dictionary loaded under that name; one not loaded stays unknown.
TEST_F(DictionaryInfoTest, AMissingCountAppearsInALaterDocument) {
    AddDictionary("", "Fresh", "Fresh");
    AddDictionary("", "Other", "Other");
    {
        // Only Fresh gets a count in the fake engine. The block ends before the document is built,
        // so the mutex is not held while the counting runs.
        auto& control = ResetFakeEngine();
        std::lock_guard<std::mutex> guard(control.mutex);
        control.entryCounts[u"Fresh"] = 31;
    }
    // Both dictionaries lie in the listed folder, but only Fresh is also named as loaded, so Other
    // has no source for its count.
    const TranslationOptions options = Options(u"en", u"es",
                                               u"<t:Option Name=\"UDs_0\">Fresh</t:Option>"
                                               u"<t:Option Name=\"UDFolders_0\"> </t:Option>");
    // The first build leaves Fresh out and starts the counting; without the wait that follows, the
    // second build could still miss the 31.
    EXPECT_FALSE(Info(options).contains(u"Fresh"));
    ASSERT_TRUE(WaitForDictionarySizeThreads(std::chrono::seconds(5)));
    EXPECT_EQ(Info(options).at(u"Fresh"), u"31");
    EXPECT_EQ(StoredCount(options, u"Fresh"), 31);
    EXPECT_EQ(Count(u"Other"), -1);
    // Other was still unknown when the second document was built, so counting may have started
    // again; it has to end before the call log is taken.
    ASSERT_TRUE(WaitForDictionarySizeThreads(std::chrono::seconds(5)));

    // The set-up's order is back after the counting.
    std::vector<std::string> priorities;
    for (const std::string& call : TakeFakeEngineCalls()) {
        if (call.starts_with("SetDomainPriority")) priorities.push_back(call);
    }
    // The first order comes from the set-up. Counting then sets its own, seen as the last call but
    // one, and the final call must equal the first again.
    ASSERT_GE(priorities.size(), 3u);
    EXPECT_EQ(priorities[priorities.size() - 2], "SetDomainPriority 101");
    EXPECT_EQ(priorities.back(), priorities.front());
}

// User dictionaries with names that XML must escape, or cannot hold at all:
// every document naming them is well-formed, names them as they are and
// leaves out those with control characters.
TEST_F(DictionaryInfoTest, DocumentsStayWellFormedForHostileNames) {
    // The name &amp; is five literal characters. Its ampersand has to be escaped once more, as
    // &amp;amp;, or it would read back as a bare &.
    const std::set<std::u16string> listed = {u"R&D", u"Tom's \"best\"", u"&amp;", u"caf\u00E9;"};
    for (const std::u16string& name : listed) {
        const std::string file = WideToNarrow(name, 65001);
        AddDictionary("", file, WideToNarrow(MakeSafeDictionaryName(name), 65001));
    }
    // Of these only U+0007 is forbidden in XML 1.0; tab, line feed and U+0085 (the bytes C2 85)
    // would parse, but names with them are expected to be left out too.
    for (const char* unheld : {"Bell\x07", "Tab\tName", "Line\nBreak", "C1\xC2\x85"}) {
        AddDictionary("", unheld, "Unheld");
    }
    const TranslationOptions options =
        Options(u"en", u"es", u"<t:Option Name=\"UDFolders_0\"> </t:Option>");
    // Without a stored count a name would be missing from the first document merely because its
    // size is unknown.
    for (const std::u16string& name : listed) {
        DictInfoCache(options).SetCount(MakeSafeDictionaryName(name), 9);
    }

    const auto info = StrictRead(BuildDictionaryInfo(*m_holder, options), "Name");
    ASSERT_TRUE(info.has_value()) << "DictionaryInfo";
    std::set<std::u16string> named(info->begin(), info->end());
    // The built-in dictionaries share the Name element, so they are taken out before the user
    // dictionaries are compared.
    for (const std::u16string_view builtIn :
         {u"System", u"business", u"computer", u"legal", u"medical"}) {
        named.erase(std::u16string(builtIn));
    }
    EXPECT_EQ(named, listed);

    CapabilityFlags flags;
    flags.userDictionaries = true;
    const std::u16string document = BuildFeaturesXml(options, flags, m_holder->Folder());
    // The text of Features is itself markup, escaped once. One strict read therefore yields a
    // fragment in which the UD elements can be searched.
    const auto features = StrictRead(document, "Features");
    ASSERT_TRUE(features.has_value() && features->size() == 1) << "Features";
    FeatureSet read(u"", 0, 0);
    read.FromXml(document);
    EXPECT_EQ(std::set<std::u16string>(read.userDictionaries.begin(), read.userDictionaries.end()),
              listed);
    std::set<std::u16string> fromFragment;
    for (const std::u16string& item : XmlGetAllElements(features->front(), u"UD")) {
        // The item is still escaped; wrapping it in an element of its own makes it a document that
        // the strict parser can check and unescape.
        const auto entry = StrictRead(u"<UD>" + item + u"</UD>", "UD");
        ASSERT_TRUE(entry.has_value()) << "UD " << WideToNarrow(item, 65001);
        fromFragment.insert(entry->front());
    }
    EXPECT_EQ(fromFragment, listed);

    BrowseQuery query;
    query.Text = u"fish &amp; chips";
    for (const std::u16string& name : read.userDictionaries) query.Dictionaries.push_back(name);
    const auto search = StrictRead(query.ToXml(), "D");
    ASSERT_TRUE(search.has_value()) << "SearchParams";
    EXPECT_EQ(std::set<std::u16string>(search->begin(), search->end()), listed);
    BrowseQuery again;
    // Reading the query's own XML must give an equal query, so neither the text nor the names may
    // gain or lose a level of escaping on the way.
    again.ParseXml(query.ToXml());
    EXPECT_EQ(again, query);
}

TEST_F(DictionaryInfoTest, ARefusedFolderFailsTheWholeCall) {
    AddDictionary("", "Mine", "Mine");
    // Two paths climb with .., one is absolute and one is a wildcard. The blank folder listed
    // before them is acceptable by itself, so the refusal must come from the second option.
    for (const std::u16string_view folder : {u"../../etc", u"/var", u"a/../b", u"*"}) {
        try {
            BuildDictionaryInfo(*m_holder, Options(u"en", u"fr",
                                                   u"<t:Option Name=\"UDFolders_0\"> </t:Option>"
                                                   u"<t:Option Name=\"UDFolders_1\">" +
                                                       std::u16string(folder) + u"</t:Option>"));
            // Reached only when nothing was thrown; an exception of a type other than
            // HResultException leaves the loop and fails the test as well.
            ADD_FAILURE() << "no failure";
        } catch (const HResultException& e) {
            EXPECT_EQ(e.Result(), platform::E_INVALIDARG);
        }
    }
    // The refusal must come before any side effect: no settings key was made and no count entered
    // the holder's map.
    EXPECT_FALSE(UserHive().KeyExists("Software\\Orvane"));
    EXPECT_TRUE(m_holder->UserDictionaries().counts.empty());
}

}  // namespace
}  // namespace comserver
