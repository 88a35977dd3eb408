// A browse of the fake engine's small dictionary for any search options:
// the input's first byte chooses whether the engine steps on from headword
// to headword, the rest (one unit per byte, or UTF-16LE after 0xFF) is the
// search-options text with its "Text", "W" lists and dictionary names.
// The walk must end, every entry sent must be one "F" element, and no
// reply of the engine may be read past its end (the sanitizer watches).
#include <cstddef>
#include <cstdint>

#include "comserver/program/callback_interfaces.h"
#include "comserver/program/dictionary_access/browse_thread.h"
#include "fuzz/fake_engine_session.h"

namespace {

class CountingSink : public comserver::BrowseSinkObject {
  public:
    platform::HRESULT AddEntry(const comserver::Bstr& entry) override {
        const std::u16string text = entry.ToWide();
        fuzz::FuzzCheck(text.starts_with(u"<F>") && text.ends_with(u"</F>\n"),
                        "an entry is one F element");
        ++entries;
        return platform::S_OK;
    }
    platform::HRESULT Finished(int32_t) override { return platform::S_OK; }
    size_t entries = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzBytes bytes(data, size);
    const bool repeat = bytes.TakeByte() & 1;
    const std::string_view rest = bytes.Rest();
    const std::u16string search =
        fuzz::FuzzUnits(reinterpret_cast<const uint8_t*>(rest.data()), rest.size());
    fuzz::ResetFakeDictionary(repeat);
    platform::com::ComPtr<CountingSink> sink(new CountingSink());
    comserver::BrowseSinkRef ref(sink.Get());
    try {
        comserver::EngineLock lock(*fuzz::FakeSession().holder, [] {
            comserver::TranslationOptions options;
            options.Parse(fuzz::kEnEsDemo);
            return options;
        }());
        lock.Browse(search, ref);
    } catch (...) {
    }
    // Six entries and a patch-phrase list at most, for each searched word.
    fuzz::FuzzCheck(sink->entries <= 8 * (search.size() + 1), "the walk ends");
    return 0;
}
