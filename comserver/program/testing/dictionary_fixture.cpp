/*
 * Puts the fake engine and a scratch installation into a known state for each dictionary test and
 * lets the test read back what happened. The fixture's constructor writes the dictionary files,
 * then resets the engine and loads the demo rows. Those rows live in a control block shared with
 * the fake engine, so loading them and reading them back both take its mutex.
 */
#include "comserver/program/testing/dictionary_fixture.h"

#include "comserver/common/xml/xml_text.h"

namespace comserver::testing {

void LoadFakeDictionary(std::u16string_view tsv) {
    auto& control = ResetFakeEngine();
    auto entries = fake_engine::ParseFakeDictionary(tsv);
    // The reset has already happened here, so a text that does not parse leaves the engine with an
    // empty dictionary.
    if (!entries) throw std::invalid_argument("bad fake dictionary");
    std::lock_guard<std::mutex> lock(control.mutex);
    control.dictionary.entries = std::move(*entries);
}

std::vector<std::u16string> FakeDictionaryLines() {
    auto& control = CurrentFakeEngine();
    std::lock_guard<std::mutex> lock(control.mutex);
    std::vector<std::u16string> lines;
    for (const fake_engine::FakeEntry& e : control.dictionary.entries) {
        lines.push_back(e.headword + u"\t" + e.translation + u"\t" + e.partOfSpeech + u"\t" +
                        e.morphology + u"\t" + fake_engine::FakeDomainText(e.domain));
    }
    return lines;
}

HRESULT CollectingBrowseSink::AddEntry(const Bstr& entry) {
    if (onEntry) onEntry();
    // Counts the stored entries, not the calls: with 3, two are kept, then the third call and
    // those after it fail, as a refused entry is not added. 0 never matches, since the sum starts
    // at 1.
    if (entries.size() + 1 == m_refuseEntry) return m_failure;
    entries.push_back(XmlUnescape(XmlGetElement(entry.ToWide(), u"F")));
    return platform::S_OK;
}

HRESULT CollectingBrowseSink::Finished(int32_t ok) {
    finished.push_back(ok);
    return platform::S_OK;
}

std::u16string Opt(std::u16string_view name, std::u16string_view value) {
    return u"<t:Option Name=\"" + std::u16string(name) + u"\">" + std::u16string(value) +
           u"</t:Option>";
}

const std::u16string DictionaryAccessTest::kEnEsDemo =
    Opt(u"SourceLanguage", u"en") + Opt(u"TranslationLanguage", u"es") + Opt(u"UDs_0", u"demo");

// headword, translation, part of speech, pattern, domain [, phrase [, attribute]]
const std::u16string DictionaryAccessTest::kDemoDictionary =
    u"cable\tcable\t0x00010000\t0x00000000\t0\n"
    u"car\tcoche\t0x00010000\t0x00000000\t0\n"
    u"car\tauto\t0x00010000\t0x00000000\t101\n"
    u"card\ttarjeta\t0x00010000\t0x00000000\t0\n"
    u"care\tcuidar\t0x00020000\t0x00000000\t0\n"
    u"cat\tgato\t0x00010000\t0x00000000\t0\n"
    u"dog\tperro\t0x00010000\t0x00000000\t0\n";

// m_holder reads m_install.Path(), so m_install must stay declared before it in the class.
DictionaryAccessTest::DictionaryAccessTest() : m_holder(FakeEnginePath(), m_install.Path()) {
    m_install.WriteFile("blank.CDS", "template");
    m_install.WriteFile("enes/User Dictionaries/enes/ESdemo.CDS");
    LoadFakeDictionary(kDemoDictionary);
}

}  // namespace comserver::testing
